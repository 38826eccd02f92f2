#pragma once
// Finds the level scenes of the build by name, loads levels by number, moves to the next
// level (skipping tutorials after the first pass) and announces level loads and unloads.
// A level whose scene cannot be loaded is logged, reported on OhcLevelLoadStatus and passed
// over as the next button passes over a level; when no level of the build loads, the saved
// record is put back as it was before the first failure and the status says so.

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/services/orv_global_singleton_base.h"
#include "engine/reactive/subscription.h"
#include "level/ohc_level_scene.h"
#include "level/services/i_ohc_level_info_service.h"
#include "level/services/i_ohc_level_load_service.h"

class OhcLevelLoadService : public OrvGlobalSingletonBase<IOhcLevelLoadService, OhcLevelLoadService>,
                            public virtual IOhcLevelLoadService {
 public:
  static constexpr const char* kAllTutorialError = "All levels is tutorial and you're trying to skip.";

  // deps[0]: the level info service. Reads the progress record and discovers the level scenes.
  void Construct(const OrvObjects& deps) override;
  // Before the first frame: construct with the level info service, listen to the scene
  // manager, and load the current level.
  void Start() override;
  void OnDestroy() override;

  void LoadLevel(int levelIndex) override;
  // Raises std::runtime_error(kAllTutorialError) when every level is a tutorial and the
  // player has gone once around the list.
  void LoadNextLevel() override;
  void RestartLevel() override;

  // Tutorial levels are skipped once the player has gone past as many levels as there are.
  bool willSkipTutorialLevelsTheNextTime = true;

  template <class B>
  static void Reflect(B& t) {
    t.Field("willSkipTutorialLevelsTheNextTime", &OhcLevelLoadService::willSkipTutorialLevelsTheNextTime);
  }

 protected:
  virtual const std::string& LevelScenePrefix() const { return levelScenePrefix_; }
  virtual const std::string& LevelSceneLevelIndexRegex() const { return levelSceneLevelIndexRegex_; }
  virtual const std::string& TutorialLevelScenePrefix() const { return tutorialLevelScenePrefix_; }

  virtual void RegisterEventHandlers();
  virtual void UnRegisterEventHandlers();
  virtual void HandleOnSceneManagerSceneUnloaded(engine::Scene& scene);
  virtual void HandleOnSceneManagerSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
  // Moves to the next position; false when it wrapped to the first level's number.
  virtual bool IncreaseCurrentLevelIndex();
  virtual void BootSceneLoaderConfiguration() {}

  const std::vector<OhcLevelScene>& LevelScenes() const { return levelScenes_; }
  // Null once the service's object is gone.
  IOhcLevelInfoService* LevelInfoService() const { return levelInfoService_.Get(); }
  void SetLevelInfoService(IOhcLevelInfoService* service) { levelInfoService_ = engine::RefToInterface(service); }

  bool isAllTutorialLevelScenes = false;

 private:
  void Discover();
  void HandleOnSceneManagerSceneLoadFailed(const engine::SceneLoadFailedEvent& e);
  void GiveUp(const std::string& error);
  void BringCurrentLevelIntoRange();
  const OhcLevelScene* FindByLevelIndex(int levelIndex) const;
  const OhcLevelScene* FindByBuildIndex(int buildIndex) const;
  const OhcLevelScene* AtPosition(int position) const;

  std::vector<OhcLevelScene> levelScenes_;
  engine::Ref<IOhcLevelInfoService> levelInfoService_;
  engine::SubscriptionBag sceneManagerSubscriptions_;
  // The level scenes that failed to load since the last one that loaded, and the record
  // (CurrentLevelIndex, FakeLevelIndex) from before the first of them.
  std::set<int> failedBuildIndexes_;
  std::optional<std::pair<int, int>> recordBeforeFailures_;
  std::string levelScenePrefix_ = "Level";
  std::string levelSceneLevelIndexRegex_ = "\\d+$";
  std::string tutorialLevelScenePrefix_ = "TutorialLevel";
};
