#pragma once
// A subject: a stream of values handed synchronously to its subscribers in subscription order, until it
// completes.
//
//   engine::Subject<engine::Unit> pressed;
//   auto sub = pressed.Subscribe([](const engine::Unit&) { ... }, [] { /* no more values */ });
//   pressed.OnNext({});
//   pressed.OnCompleted();
//
// - A handler subscribed while a value is being delivered does not receive that value.
// - OnCompleted runs every subscriber's on-completed handler once, in subscription order, and drops them all.
//   Values pushed after completion are dropped; completing again does nothing; subscribing after completion
//   runs the on-completed handler at once and gives an ended subscription.
// - AsObservable() hands out the subscribing side only (a stream others may listen to but not push into).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/reactive/subscription.h"

namespace engine {

// The value of a stream that only says "it happened".
struct Unit {
  bool operator==(const Unit&) const = default;
};

template <class T>
class Observable;

template <class T>
class Subject {
 public:
  using Handler = std::function<void(const T&)>;
  using CompletedHandler = std::function<void()>;

  Subject() : core_(std::make_shared<Core>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;
  // A subject destroyed by one of its own handlers lives on until the delivery is over.
  ~Subject() {
    if (core_->depth > 0) core_->self = std::move(core_);
  }

  [[nodiscard]] Subscription Subscribe(Handler handler, CompletedHandler onCompleted = {}) {
    return Core::Subscribe(core_, std::move(handler), std::move(onCompleted));
  }

  void OnNext(const T& value) {
    Core& core = *core_;
    if (core.completed) return;
    const Delivering delivering(core);  // a handler that throws still ends the delivery
    // A handler that completes the subject ends every subscriber's slot, which stops the rest
    // of this delivery too.
    const size_t n = core.entries.size();
    for (size_t i = 0; i < n; ++i) {
      Entry* e = core.entries[i].get();
      if (e->alive) e->handler(value);
    }
  }

  void OnCompleted() {
    Core& core = *core_;
    if (core.completed) return;
    core.completed = true;
    const Delivering delivering(core);
    const size_t n = core.entries.size();
    for (size_t i = 0; i < n; ++i) {
      Entry* e = core.entries[i].get();
      if (!e->alive) continue;
      e->alive = false;
      core.dirty = true;
      if (e->onCompleted) {
        const auto done = std::move(e->onCompleted);
        done();
      }
    }
  }

  bool IsCompleted() const { return core_->completed; }
  // Handler slots held, live or removed but not yet compacted (removed ones go once no delivery
  // is under way).
  size_t SlotCount() const { return core_->entries.size(); }

  size_t ObserverCount() const {
    size_t n = 0;
    for (const auto& e : core_->entries) n += e->alive ? 1 : 0;
    return n;
  }

  Observable<T> AsObservable() const { return Observable<T>(core_); }

 private:
  friend class Observable<T>;
  struct Entry {
    uint64_t id;
    bool alive;  // next to the handler: a delivery reads both
    Handler handler;
    CompletedHandler onCompleted;
  };
  struct Core {
    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t nextId = 0;
    int depth = 0;
    bool dirty = false;
    bool completed = false;
    // Set when the subject goes while a delivery is under way: the core then keeps itself until
    // the outermost delivery is over (a handler may destroy the subject's owner).
    std::shared_ptr<Core> self;

    static Subscription Subscribe(const std::shared_ptr<Core>& core, Handler handler, CompletedHandler onCompleted) {
      if (core->completed) {
        if (onCompleted) onCompleted();
        Subscription ended;
        return ended;
      }
      const uint64_t id = ++core->nextId;
      core->entries.push_back(std::make_unique<Entry>(Entry{id, true, std::move(handler), std::move(onCompleted)}));
      std::weak_ptr<Core> weak = core;
      return Subscription([weak, id] {
        if (auto c = weak.lock()) c->Remove(id);
      });
    }
    void Remove(uint64_t id) {
      for (auto& e : entries) {
        if (e->id == id && e->alive) {
          e->alive = false;
          dirty = true;
          break;
        }
      }
      if (depth == 0 && dirty) Compact();
    }
    void Compact() {
      std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
      dirty = false;
    }
  };
  // Marks a delivery under way for as long as it lives, so that handlers removed meanwhile are
  // compacted away once the outermost delivery is over, also when a handler throws.
  struct Delivering {
    explicit Delivering(Core& c) : core(c) { ++core.depth; }
    ~Delivering() {
      if (--core.depth != 0) return;
      if (core.dirty) core.Compact();
      if (core.self) {
        const auto last = std::move(core.self);  // frees the core of a subject that went meanwhile
      }
    }
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;
    Core& core;
  };
  std::shared_ptr<Core> core_;
};

// The subscribing side of a subject. It stays usable after the subject is gone: a subject that completed
// before it went completes late subscribers at once; one that went without completing delivers nothing more.
template <class T>
class Observable {
 public:
  Observable() = default;

  [[nodiscard]] Subscription Subscribe(typename Subject<T>::Handler handler,
                                       typename Subject<T>::CompletedHandler onCompleted = {}) const {
    if (!core_) return Subscription();
    return Subject<T>::Core::Subscribe(core_, std::move(handler), std::move(onCompleted));
  }
  bool IsCompleted() const { return core_ && core_->completed; }

 private:
  friend class Subject<T>;
  explicit Observable(std::shared_ptr<typename Subject<T>::Core> core) : core_(std::move(core)) {}
  std::shared_ptr<typename Subject<T>::Core> core_;
};

}  // namespace engine
