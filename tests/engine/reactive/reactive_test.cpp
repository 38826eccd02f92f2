#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/reactive/message_broker.h"
#include "engine/reactive/subscription.h"
#include "engine/reactive/timers.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

struct Base {
  virtual ~Base() = default;
};
struct Derived : Base {
  int value = 0;
};
struct Other {};
struct Named {
  static constexpr std::string_view kEventName = "Named.Event";
  int n = 3;
  void WriteTraceFields(nlohmann::ordered_json& j) const { j["n"] = n; }
};

TEST(MessageBrokerTest, DeliversByExactTypeInSubscriptionOrder) {
  MessageBroker broker;
  std::vector<std::string> got;
  auto a = broker.Subscribe<Derived>([&](const Derived& d) { got.push_back("a" + std::to_string(d.value)); });
  auto b = broker.Subscribe<Derived>([&](const Derived& d) { got.push_back("b" + std::to_string(d.value)); });
  auto base = broker.Subscribe<Base>([&](const Base&) { got.push_back("base"); });
  auto d = std::make_shared<Derived>();
  d->value = 7;
  broker.Publish<Derived>(d);
  EXPECT_EQ(got, (std::vector<std::string>{"a7", "b7"}));
  broker.Publish<Other>(std::make_shared<Other>());  // nobody listens: nothing happens
}

TEST(MessageBrokerTest, NestedPublicationIsDeliveredBeforeTheOuterReturns) {
  MessageBroker broker;
  std::vector<std::string> got;
  auto outer = broker.Subscribe<Derived>([&](const Derived&) {
    got.push_back("outer-start");
    broker.Publish<Other>(std::make_shared<Other>());
    got.push_back("outer-end");
  });
  auto inner1 = broker.Subscribe<Other>([&](const Other&) { got.push_back("inner1"); });
  auto inner2 = broker.Subscribe<Other>([&](const Other&) { got.push_back("inner2"); });
  broker.Publish<Derived>(std::make_shared<Derived>());
  got.push_back("returned");
  EXPECT_EQ(got, (std::vector<std::string>{"outer-start", "inner1", "inner2", "outer-end", "returned"}));
}

TEST(MessageBrokerTest, HandlersMayUnsubscribeAndSubscribeDuringAPublication) {
  MessageBroker broker;
  std::vector<std::string> got;
  Subscription second;
  Subscription late;
  auto first = broker.Subscribe<Derived>([&](const Derived&) {
    got.push_back("first");
    second.Dispose();  // the next handler is gone for this and later publications
    late = broker.Subscribe<Derived>([&](const Derived&) { got.push_back("late"); });
  });
  second = broker.Subscribe<Derived>([&](const Derived&) { got.push_back("second"); });
  broker.Publish<Derived>(std::make_shared<Derived>());
  EXPECT_EQ(got, (std::vector<std::string>{"first"}));  // a handler added now waits for the next one
  first.Dispose();
  got.clear();
  broker.Publish<Derived>(std::make_shared<Derived>());
  EXPECT_EQ(got, (std::vector<std::string>{"late"}));
}

TEST(MessageBrokerTest, ObserverSeesNameAndFields) {
  MessageBroker broker;
  std::string seen;
  broker.SetObserver([&](const PublishedEvent& p) {
    nlohmann::ordered_json j;
    j["event"] = p.name;
    if (p.writeFields) p.writeFields(p.event, j);
    seen = j.dump();
  });
  broker.Publish<Named>(std::make_shared<Named>());
  EXPECT_EQ(seen, R"({"event":"Named.Event","n":3})");
}

// An event the publisher holds itself reaches the observer and the handlers as that very
// object, not a copy of it.
TEST(MessageBrokerTest, AnEventPublishedByValueIsHandedOnAsItIs) {
  MessageBroker broker;
  Named event;
  event.n = 7;
  std::vector<const void*> seenAt;
  std::string fields;
  broker.SetObserver([&](const PublishedEvent& p) {
    seenAt.push_back(p.event);
    nlohmann::ordered_json j;
    p.writeFields(p.event, j);
    fields = j.dump();
  });
  auto sub = broker.Subscribe<Named>([&](const Named& e) { seenAt.push_back(&e); });
  broker.Publish<Named>(event);
  EXPECT_EQ(seenAt, (std::vector<const void*>{&event, &event}));
  EXPECT_EQ(fields, R"({"n":7})");
}

TEST(SubscriptionTest, BagAndSlotDisposeWhatTheyHold) {
  int disposed = 0;
  auto make = [&] { return Subscription([&] { ++disposed; }); };
  SubscriptionBag bag;
  bag.Add(make());
  bag.Add(make());
  Subscription copy = make();
  bag.Add(copy);
  copy.Dispose();
  bag.Dispose();
  EXPECT_EQ(disposed, 3);  // a copy disposed earlier is not disposed twice
  bag.Add(make());         // a disposed bag ends what it is given at once
  EXPECT_EQ(disposed, 4);

  SubscriptionSlot slot;
  slot.Set(make());
  slot.Set(make());
  EXPECT_EQ(disposed, 5);
  slot.Dispose();
  EXPECT_EQ(disposed, 6);
  EXPECT_TRUE(slot.IsEmpty());
}

TEST(TimersTest, OneShotTimersFireOnceUnlessDisposed) {
  Application app(testing_support::QuietOptions());
  int fired = 0, unscaledFired = 0, cancelledFired = 0;
  auto keep = app.GetTimers().After(0, 0.75, TimeKind::Scaled, [&] { ++fired; });
  auto unscaled = app.GetTimers().After(0, 0.75, TimeKind::Unscaled, [&] { ++unscaledFired; });
  auto cancel = app.GetTimers().After(0, 0.5, TimeKind::Scaled, [&] { ++cancelledFired; });
  cancel.Dispose();
  app.GetTime().timeScale = 0.5;
  app.RunFrames(45);  // 0.75 s of real time, 0.375 s of game time
  EXPECT_EQ(unscaledFired, 1);
  EXPECT_EQ(fired, 0);
  app.RunFrames(60);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(unscaledFired, 1);
  EXPECT_EQ(cancelledFired, 0);
}

TEST(TimersTest, EveryThrowingTimerIsLoggedAndTheOthersStillFire) {
  Application app(testing_support::QuietOptions());
  int fired = 0;
  auto first = app.GetTimers().After(0, 0.1, TimeKind::Scaled, [] { throw std::runtime_error("first broke"); });
  auto good = app.GetTimers().After(0, 0.1, TimeKind::Scaled, [&] { ++fired; });
  auto second = app.GetTimers().After(0, 0.1, TimeKind::Scaled, [] { throw std::runtime_error("second broke"); });
  app.RunFrames(12);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error, "A timer failed: first broke"), 1u);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error, "A timer failed: second broke"), 1u);
  EXPECT_EQ(app.GetTimers().Pending(), 0u);
}

TEST(TimersTest, AFiredTimerEndsItsSubscriptionAndABagLetsGoOfIt) {
  Application app(testing_support::QuietOptions());
  SubscriptionBag bag;
  int disposedLive = 0;
  bag.Add(Subscription([&] { ++disposedLive; }));  // a live subscription among the timers
  int fired = 0;
  for (int i = 0; i < 500; ++i) {
    Subscription timer = app.GetTimers().After(app.GetTime().time, 0.0, TimeKind::Scaled, [&] { ++fired; });
    bag.Add(timer);
    EXPECT_EQ(app.GetTimers().Held(), 1u);
    app.RunFrames(1);
    EXPECT_TRUE(timer.IsDisposed());
  }
  EXPECT_EQ(fired, 500);
  EXPECT_EQ(app.GetTimers().Held(), 0u);
  EXPECT_EQ(app.GetTimers().Pending(), 0u);
  EXPECT_EQ(bag.Count(), 1u);
  EXPECT_LE(bag.Kept(), 32u);
  bag.Dispose();
  EXPECT_EQ(disposedLive, 1);

  // A handle kept without disposing holds a pending timer until it fires.
  auto pending = app.GetTimers().After(app.GetTime().time, 10.0, TimeKind::Scaled, [] {});
  EXPECT_EQ(app.GetTimers().Held(), 1u);
  pending.Dispose();
  EXPECT_EQ(app.GetTimers().Held(), 0u);
}

}  // namespace

namespace {

TEST(SubjectTest, AHandlerThatThrowsLeavesTheSubjectCleaningUpRemovedHandlers) {
  engine::Subject<int> subject;
  engine::Subscription thrower = subject.Subscribe([](const int&) { throw std::runtime_error("boom"); });
  EXPECT_THROW(subject.OnNext(1), std::runtime_error);
  thrower.Dispose();
  for (int i = 0; i < 10; ++i) subject.Subscribe([](const int&) {}).Dispose();
  EXPECT_EQ(subject.ObserverCount(), 0u);
  EXPECT_EQ(subject.SlotCount(), 0u);  // nothing left behind: the failed delivery ended
  int seen = 0;
  engine::Subscription counter = subject.Subscribe([&](const int& v) { seen += v; });
  subject.OnNext(2);
  EXPECT_EQ(seen, 2);
  counter.Dispose();
}

}  // namespace

namespace {

// A handler may destroy the subject it hears (its owner goes): the value still reaches the
// handlers after it, and the next publication of a new subject is unaffected.
TEST(SubjectTest, AHandlerThatDestroysItsSubjectLetsTheDeliveryFinish) {
  auto subject = std::make_unique<engine::Subject<int>>();
  std::vector<std::string> heard;
  engine::SubscriptionBag bag;
  bag += subject->Subscribe([&](const int& v) { heard.push_back("first " + std::to_string(v)); });
  bag += subject->Subscribe([&](const int&) {
    heard.push_back("destroyer");
    subject.reset();
  });
  bag += subject->Subscribe([&](const int& v) { heard.push_back("last " + std::to_string(v)); });
  subject->OnNext(7);
  EXPECT_EQ(subject, nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 7", "destroyer", "last 7"}));
  bag.Dispose();  // the handles outlive the subject: disposing them does nothing

  // The same from a completion handler, and from a nested delivery of the same subject.
  subject = std::make_unique<engine::Subject<int>>();
  int completed = 0;
  engine::SubscriptionBag second;
  second += subject->Subscribe([](const int&) {}, [&] { ++completed; });
  second += subject->Subscribe([](const int&) {},
                               [&] {
                                 ++completed;
                                 subject.reset();
                               });
  second += subject->Subscribe([](const int&) {}, [&] { ++completed; });
  subject->OnCompleted();
  EXPECT_EQ(subject, nullptr);
  EXPECT_EQ(completed, 3);

  subject = std::make_unique<engine::Subject<int>>();
  std::vector<int> values;
  engine::SubscriptionBag third;
  third += subject->Subscribe([&](const int& v) {
    values.push_back(v);
    if (v == 1) subject->OnNext(2);
    if (v == 2) subject.reset();
  });
  third += subject->Subscribe([&](const int& v) { values.push_back(10 * v); });
  subject->OnNext(1);
  EXPECT_EQ(subject, nullptr);
  EXPECT_EQ(values, (std::vector<int>{1, 2, 20, 10}));
}

}  // namespace

namespace {

// Handlers subscribed during a delivery wait until it is over, also through a nested delivery of
// the same subject; one disposed before then never hears anything; completing the subject from a
// handler completes the waiting ones too.
TEST(SubjectTest, HandlersSubscribedDuringADeliveryJoinWhenItIsOver) {
  engine::Subject<int> subject;
  std::vector<std::string> heard;
  engine::Subscription joiner, quitter;
  engine::Subscription first = subject.Subscribe([&](const int& v) {
    heard.push_back("first " + std::to_string(v));
    if (v != 1) return;
    joiner = subject.Subscribe([&](const int& w) { heard.push_back("joiner " + std::to_string(w)); },
                               [&] { heard.push_back("joiner done"); });
    quitter = subject.Subscribe([&](const int& w) { heard.push_back("quitter " + std::to_string(w)); });
    subject.OnNext(2);  // nested: the two new handlers are not in yet
    quitter.Dispose();
  });
  EXPECT_EQ(subject.ObserverCount(), 1u);
  subject.OnNext(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "first 2"}));
  EXPECT_EQ(subject.ObserverCount(), 2u);
  EXPECT_EQ(subject.SlotCount(), 2u);  // the disposed one left no slot behind

  heard.clear();
  subject.OnNext(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 3", "joiner 3"}));

  // Completing from a handler reaches a handler subscribed earlier in the same delivery.
  engine::Subject<int> other;
  engine::Subscription late;
  bool lateDone = false;
  engine::Subscription completer = other.Subscribe([&](const int&) {
    late = other.Subscribe([](const int&) {}, [&] { lateDone = true; });
    other.OnCompleted();
  });
  other.OnNext(0);
  EXPECT_TRUE(lateDone);
  EXPECT_EQ(other.SlotCount(), 0u);
}

}  // namespace
