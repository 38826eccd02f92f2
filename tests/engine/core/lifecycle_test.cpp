/*
 * Drives a real application frame by frame and checks which component hooks run, and in what
 * order. Test components append a string to one shared vector from inside each hook; a test
 * changes the scene, runs frames and compares the vector, often clearing it first so that only the
 * step under test is counted. Other components look at the scene or change it from inside their
 * destruction hooks, which shows how far an end-of-frame pass has got at that moment. Requests to
 * destroy wait for the end of a frame or an explicit flush.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::kFrame;

namespace {

// Writes every lifecycle point it gets into a shared journal.
class Journal : public Component {
 public:
  // The vector is borrowed, so it must outlive the component. The name becomes the prefix of each
  // entry: "child" and Update give "child.Update", which keeps several journals in one vector
  // apart.
  explicit Journal(std::vector<std::string>* log, std::string name = "c") : log_(log), name_(std::move(name)) {}
  void Awake() override {
    Note("Awake");
    // Runs inside creation, before the component would be enabled, so neither OnEnable nor
    // OnDisable is expected to follow.
    if (disableOnAwake) SetEnabled(false);
  }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    // The entry is written before the throw, so the journal still shows that the hook was entered.
    if (throwOnUpdate) throw std::runtime_error("boom");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }
  bool disableOnAwake = false;
  bool throwOnUpdate = false;

 private:
  void Note(const char* what) { log_->push_back(name_ + "." + what); }
  std::vector<std::string>* log_;
  std::string name_;
};

// Matches whole entries, prefix included, and gives 0 for an entry that is absent. The cast lets
// tests compare with plain int literals.
int CountOf(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

class LifecycleTest : public ::testing::Test {
 protected:
  std::vector<std::string> log;  // outlives the application, whose teardown still writes to it
  Application app{testing_support::QuietOptions()};
  // Must stay below the application, because members are initialised in declaration order and this
  // one calls into it.
  Scene& scene = app.Scenes().CreateScene("Test");
};

TEST_F(LifecycleTest, FrameRunsHooksInEngineOrder) {
  // Awake and OnEnable run inside AddComponent when the object is active; Start waits for the next
  // frame.
  scene.CreateObject("A").AddComponent<Journal>(&log);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  log.clear();
  app.Frame(kFrame);  // 1/60 s with a 1/240 s step: four physics steps
  EXPECT_EQ(log, (std::vector<std::string>{"c.Start", "c.FixedUpdate", "c.FixedUpdate", "c.FixedUpdate",
                                           "c.FixedUpdate", "c.Update", "c.LateUpdate"}));
  log.clear();
  app.Frame(kFrame);
  EXPECT_EQ(CountOf(log, "c.Start"), 0);
  EXPECT_EQ(CountOf(log, "c.Update"), 1);
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivation) {
  SceneObject& obj = scene.CreateObject("A");
  obj.SetActive(false);
  // Adding to an inactive object runs no hook, and a whole frame does not change that. Awake is
  // held back until the first activation.
  obj.AddComponent<Journal>(&log);
  app.Frame(kFrame);
  EXPECT_TRUE(log.empty());
  obj.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  // A second round trip repeats only the enable pair: OnEnable reaches 2, counting the first
  // activation, while Awake stays at 1.
  obj.SetActive(false);
  obj.SetActive(true);
  EXPECT_EQ(CountOf(log, "c.Awake"), 1);
  EXPECT_EQ(CountOf(log, "c.OnEnable"), 2);
  EXPECT_EQ(CountOf(log, "c.OnDisable"), 1);
}

TEST_F(LifecycleTest, ComponentDisabledOnCreationWaitsForEnableBeforeStarting) {
  // Built by hand because the flag has to be set before Attach, which already runs Awake. After
  // the move the local pointer is empty, so the test goes on with the reference that Attach
  // returns.
  auto journal = std::make_unique<Journal>(&log);
  journal->disableOnAwake = true;
  Journal& c = static_cast<Journal&>(scene.CreateObject("A").Attach(std::move(journal), nullptr));
  app.RunFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake"}));
  c.SetEnabled(true);
  app.Frame(kFrame);
  EXPECT_EQ(CountOf(log, "c.Start"), 1);
  EXPECT_EQ(CountOf(log, "c.Update"), 1);
  // Each find gives the first match, so this says Start came before the first physics step of that
  // frame, not merely before Update.
  EXPECT_LT(std::find(log.begin(), log.end(), "c.Start"), std::find(log.begin(), log.end(), "c.FixedUpdate"));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildren) {
  SceneObject& parent = scene.CreateObject("P");
  SceneObject& child = scene.CreateObject("C", &parent.GetTransform());
  child.AddComponent<Journal>(&log, "child");
  // The child's own flag stays true; only its state in the hierarchy changes. OnDisable arrives
  // within this call, without waiting for a frame.
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_EQ(CountOf(log, "child.OnDisable"), 1);
  app.Frame(kFrame);
  EXPECT_EQ(CountOf(log, "child.Update"), 0);
  parent.SetActive(true);
  app.Frame(kFrame);
  // The log was not cleared, so a total of 1 also shows that the frame with the inactive parent
  // added nothing.
  EXPECT_EQ(CountOf(log, "child.Update"), 1);
}

TEST_F(LifecycleTest, DestructionTakesEffectAtTheEndOfTheFrame) {
  SceneObject& parent = scene.CreateObject("P");
  parent.SetTag("Ball");
  SceneObject& child = scene.CreateObject("C", &parent.GetTransform());
  Journal& pj = parent.AddComponent<Journal>(&log, "parent");
  child.AddComponent<Journal>(&log, "child");
  // After the frame the plain references dangle. A Ref turns false once its target is destroyed,
  // so it can still be asked.
  Ref<SceneObject> parentRef(&parent);
  Ref<Journal> childJournal(child.GetComponent<Journal>());
  app.Frame(kFrame);
  log.clear();

  // The same component is now asked for twice, directly and through its object, yet its OnDestroy
  // must run once.
  pj.Destroy();  // only the component
  parent.Destroy();
  EXPECT_TRUE(parentRef);
  EXPECT_EQ(app.FindWithTag("Ball"), &parent);  // still found until the frame ends
  app.Frame(kFrame);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childJournal);
  EXPECT_EQ(app.FindWithTag("Ball"), nullptr);
  EXPECT_EQ(scene.Objects().size(), 0u);
  EXPECT_EQ(CountOf(log, "parent.OnDestroy"), 1);
  EXPECT_EQ(CountOf(log, "child.OnDisable"), 1);
  EXPECT_EQ(CountOf(log, "child.OnDestroy"), 1);
  EXPECT_EQ(CountOf(log, "child.Update"), 1);  // the frame of the request still ran it
}

TEST_F(LifecycleTest, SearchesSeeActiveObjectsInCreationOrder) {
  for (const char* n : {"a", "b", "c", "d"}) scene.CreateObject(n).SetTag("Pinball");
  scene.FindObject("c")->SetActive(false);
  std::vector<std::string> names;
  for (SceneObject* o : app.FindObjectsWithTag("Pinball")) names.push_back(o->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "d"}));
  // The components are added in the same order as their objects were made, so the first search
  // result belongs to "a".
  scene.FindObject("a")->AddComponent<Journal>(&log, "x");
  scene.FindObject("d")->AddComponent<Journal>(&log, "y");
  ASSERT_EQ(app.FindObjectsOfType<Journal>().size(), 2u);
  EXPECT_EQ(&app.FindObjectsOfType<Journal>()[0]->Owner(), scene.FindObject("a"));
}

// Writes what a destruction hook sees: the scene's objects and the tag search, as each
// destruction of one end-of-frame pass is carried out; and when the component is freed.
class DestroyWitness : public Component {
 public:
  DestroyWitness(std::vector<std::string>* log, Scene* scene) : log_(log), scene_(scene) {}
  // Reads the owner's name, so a component has to be freed while its object still exists.
  ~DestroyWitness() override { log_->push_back("~" + Owner().Name()); }
  void OnDisable() override {
    log_->push_back(Owner().Name() + ".OnDisable");
    // Adds to the scene while a destruction pass is under way, so the pass has to cope with an
    // object list that grows under it.
    if (spawnOnDisable) scene_->CreateObject("E").SetTag("Pinball");
  }
  // Builds one entry per destruction, such as "D.OnDestroy objects: B C D tagged: B C D". The
  // object being destroyed is still in both lists at this point.
  void OnDestroy() override {
    std::string seen = Owner().Name() + ".OnDestroy objects:";
    for (const auto& o : scene_->Objects()) seen += " " + o->Name();
    seen += " tagged:";
    for (SceneObject* o : Owner().App().FindObjectsWithTag("Pinball")) seen += " " + o->Name();
    log_->push_back(seen);
  }
  bool spawnOnDisable = false;

 private:
  std::vector<std::string>* log_;
  Scene* scene_;
};

TEST_F(LifecycleTest, EachDestructionOfAPassSeesTheEarlierOnesCarriedOut) {
  SceneObject& a = scene.CreateObject("A");
  SceneObject& a1 = scene.CreateObject("A1", &a.GetTransform());
  SceneObject& b = scene.CreateObject("B");
  SceneObject& c = scene.CreateObject("C");
  SceneObject& d = scene.CreateObject("D");
  // A1 gets no tag, so it shows up among the objects but not in the tag search. C is tagged but
  // has no witness, and it survives.
  for (SceneObject* o : {&a, &b, &c, &d}) o->SetTag("Pinball");
  for (SceneObject* o : {&a, &a1, &b, &d}) o->AddComponent<DestroyWitness>(&log, &scene);
  b.GetComponent<DestroyWitness>()->spawnOnDisable = true;
  app.Frame(kFrame);
  log.clear();

  a.Destroy();  // asked for out of scene order
  d.Destroy();
  b.Destroy();
  app.Frame(kFrame);
  // Each request is finished before the next begins. For A the whole tree is disabled, then
  // OnDestroy runs parent first, then the memory goes child first. D therefore no longer sees A or
  // A1, and B no longer sees D but does see E, made moments before in its own OnDisable.
  EXPECT_EQ(log,
            (std::vector<std::string>{"A.OnDisable", "A1.OnDisable", "A.OnDestroy objects: A A1 B C D tagged: A B C D",
                                      "A1.OnDestroy objects: A A1 B C D tagged: A B C D", "~A1", "~A", "D.OnDisable",
                                      "D.OnDestroy objects: B C D tagged: B C D", "~D", "B.OnDisable",
                                      "B.OnDestroy objects: B C E tagged: B C E", "~B"}));
  std::vector<std::string> left;
  for (const auto& o : scene.Objects()) left.push_back(o->Name());
  EXPECT_EQ(left, (std::vector<std::string>{"C", "E"}));
  EXPECT_EQ(scene.FindObject("E"), scene.Objects()[1].get());
  EXPECT_EQ(scene.RootObjects().size(), 2u);

  // The objects left keep their places: destroying the first of them now leaves the other.
  scene.FindObject("C")->Destroy();
  app.Frame(kFrame);
  ASSERT_EQ(scene.Objects().size(), 1u);
  EXPECT_EQ(scene.Objects()[0]->Name(), "E");
}

TEST_F(LifecycleTest, HookThatThrowsIsLoggedAndTheFrameGoesOn) {
  scene.CreateObject("A").AddComponent<Journal>(&log, "a").throwOnUpdate = true;
  scene.CreateObject("B").AddComponent<Journal>(&log, "b");
  app.Frame(kFrame);
  // The exception stops only the hook that threw: B still gets its Update in the same frame, and A
  // itself still gets its LateUpdate.
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error, "boom"), 1u);
  EXPECT_EQ(CountOf(log, "b.Update"), 1);
  EXPECT_EQ(CountOf(log, "a.LateUpdate"), 1);
}

TEST_F(LifecycleTest, QuitRunsQuitHooksThenDestroysEverything) {
  scene.CreateObject("A").AddComponent<Journal>(&log);
  app.Frame(kFrame);
  log.clear();
  // Everything happens inside this call; no further frame is needed to carry out the destruction.
  app.Quit();
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnApplicationQuit", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, TimeScaleSlowsGameTimeButNotUnscaledTime) {
  app.GetTime().timeScale = 0.5;
  // Sixty frames of 1/60 s make 1 s unscaled and 60 x 1/60 x 0.5 = 0.5 s of game time. The
  // tolerance absorbs the rounding of the repeated sums.
  app.RunFrames(60);
  EXPECT_NEAR(app.GetTime().time, 0.5, 1e-9);
  EXPECT_NEAR(app.GetTime().unscaledTime, 1.0, 1e-9);
}

TEST_F(LifecycleTest, InstantiateWithoutRegisteredTypeLogsAndCopiesTheRest) {
  SceneObject& original = scene.CreateObject("Orig");
  original.SetTag("T");
  original.GetTransform().SetPosition({1, 2, 3});
  original.AddComponent<Journal>(&log);
  // Journal was never registered, so the copy is made without it and one error is logged. The tag
  // is carried over, while the position passed here replaces the original's.
  SceneObject& copy = app.Instantiate(original, Vec3(4, 5, 6), kIdentityRotation);
  EXPECT_EQ(copy.Tag(), "T");
  EXPECT_TRUE(ApproximatelyEqual(copy.GetTransform().Position(), Vec3(4, 5, 6)));
  EXPECT_EQ(copy.Components().size(), 0u);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 1u);
}

// Runs a piece of the test from its destruction hook.
class OnDestroyDoes : public Component {
 public:
  explicit OnDestroyDoes(std::function<void()> what) : what_(std::move(what)) {}
  void OnDestroy() override { what_(); }

 private:
  std::function<void()> what_;
};

TEST_F(LifecycleTest, ARequestForWhatAnEarlierDestructionFreedIsDropped) {
  SceneObject& holder = scene.CreateObject("O");
  Journal& held = holder.AddComponent<Journal>(&log, "held");
  Ref<Journal> fresh;
  // Captures locals by reference, so P has to be destroyed within this test body. Run at fixture
  // teardown, the hook would touch locals that are gone.
  scene.CreateObject("P").AddComponent<OnDestroyDoes>([&] {
    // Made after `held` is freed, so it may take its memory.
    fresh = Ref<Journal>(&scene.CreateObject("N").AddComponent<Journal>(&log, "fresh"));
  });
  app.Frame(kFrame);
  log.clear();

  // The requests come up in this order: O, which frees `held`; P, whose hook makes `fresh`; then
  // `held`. Recognising the last target by its address alone could destroy `fresh` instead.
  holder.Destroy();
  scene.FindObject("P")->Destroy();
  held.Destroy();  // carried out with its object, before this request comes up
  app.Frame(kFrame);
  EXPECT_EQ(CountOf(log, "held.OnDestroy"), 1);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(CountOf(log, "fresh.OnDestroy"), 0);
  ASSERT_EQ(scene.Objects().size(), 1u);
  EXPECT_EQ(scene.Objects()[0]->Name(), "N");
}

TEST_F(LifecycleTest, AComponentFreedBeforeItsFirstFrameIsNeverStarted) {
  SceneObject& early = scene.CreateObject("O");
  Journal& gone = early.AddComponent<Journal>(&log, "gone");
  gone.SetEnabled(false);
  gone.SetEnabled(true);  // waits for its start twice over
  early.Destroy();
  // Carries out the request now, before any frame could call Start. Both waiting entries for
  // `gone` must lapse, even if the next component takes over its memory.
  app.FlushDestroyed();
  scene.CreateObject("N").AddComponent<Journal>(&log, "fresh");
  log.clear();
  app.Frame(kFrame);
  EXPECT_EQ(CountOf(log, "gone.Start"), 0);
  EXPECT_EQ(CountOf(log, "fresh.Start"), 1);
}

}  // namespace
