#pragma once
// A subject: a stream of values handed synchronously to its subscribers in subscription order, until it
// completes.
//
//   engine::Subject<engine::Unit> pressed;
//   auto sub = pressed.Subscribe([](const engine::Unit&) { ... }, [] { /* no more values */ });
//   pressed.OnNext({});
//   pressed.OnCompleted();
//
// - A handler subscribed while a value is being delivered does not receive that value: it joins
//   once the delivery is over (the outermost one, when a handler delivers again to the same subject).
// - OnCompleted runs every subscriber's on-completed handler once, in subscription order, and drops them all.
//   Values pushed after completion are dropped; completing again does nothing; subscribing after completion
//   runs the on-completed handler at once and gives an ended subscription.
// - AsObservable() hands out the subscribing side only (a stream others may listen to but not push into).

#include <cstdint>
#include <functional>
#include <iterator>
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
    // Nothing moves the entries while a delivery is under way: handlers subscribed meanwhile
    // wait in the pending list, removed ones are only marked. A handler that completes the subject
    // ends every subscriber's slot, which stops the rest of this delivery too.
    Entry* e = core.entries.data();
    Entry* const end = e + core.entries.size();
    for (; e != end; ++e) {
      if (e->alive) e->handler(value);
    }
  }

  void OnCompleted() {
    Core& core = *core_;
    if (core.completed) return;
    core.completed = true;  // from here nothing subscribes: the lists below stay as they are
    const Delivering delivering(core);
    for (auto* list : {&core.entries, &core.pending}) {
      for (size_t i = 0; i < list->size(); ++i) {
        Entry& e = (*list)[i];
        if (!e.alive) continue;
        e.alive = false;
        core.dirty = true;
        if (e.onCompleted) {
          const auto done = std::move(e.onCompleted);
          done();
        }
      }
    }
  }

  bool IsCompleted() const { return core_->completed; }
  // Handler slots held, live or removed but not yet compacted (removed ones go once no delivery
  // is under way).
  size_t SlotCount() const { return core_->entries.size() + core_->pending.size(); }

  size_t ObserverCount() const {
    size_t n = 0;
    for (const auto* list : {&core_->entries, &core_->pending})
      for (const Entry& e : *list) n += e.alive ? 1 : 0;
    return n;
  }

  Observable<T> AsObservable() const { return Observable<T>(core_); }

 private:
  friend class Observable<T>;
  struct Entry {
    Handler handler;
    bool alive;  // next to the handler: a delivery reads both
    uint64_t id;
    CompletedHandler onCompleted;
  };
  struct Core {
    std::vector<Entry> entries;  // in subscription order, side by side for the deliveries
    std::vector<Entry> pending;  // subscribed during a delivery; joins the entries after it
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
      (core->depth > 0 ? core->pending : core->entries)
          .push_back(Entry{std::move(handler), true, id, std::move(onCompleted)});
      std::weak_ptr<Core> weak = core;
      return Subscription([weak, id] {
        if (auto c = weak.lock()) c->Remove(id);
      });
    }
    void Remove(uint64_t id) {
      const auto mark = [&](std::vector<Entry>& list) {
        for (Entry& e : list) {
          if (e.id != id || !e.alive) continue;
          e.alive = false;
          dirty = true;
          return true;
        }
        return false;
      };
      if (!mark(entries)) mark(pending);
      if (depth == 0 && dirty) Compact();
    }
    // Drops the removed entries; only while no delivery is under way.
    void Compact() {
      const auto removed = [](const Entry& e) { return !e.alive; };
      std::erase_if(entries, removed);
      std::erase_if(pending, removed);
      dirty = false;
    }
    // Once the outermost delivery is over: the removed entries go, the pending ones join.
    void Settle() {
      if (dirty) Compact();
      if (pending.empty()) return;
      entries.insert(entries.end(), std::make_move_iterator(pending.begin()), std::make_move_iterator(pending.end()));
      pending.clear();
    }
  };
  // Marks a delivery under way for as long as it lives, so that handlers removed meanwhile are
  // compacted away once the outermost delivery is over, also when a handler throws.
  struct Delivering {
    explicit Delivering(Core& c) : core(c) { ++core.depth; }
    ~Delivering() {
      if (--core.depth != 0) return;
      core.Settle();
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
