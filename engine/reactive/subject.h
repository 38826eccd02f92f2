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

#include <cstddef>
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
    if (core_->depth == 0) return;
    core_->unsettled = true;
    core_->self = std::move(core_);
  }

  [[nodiscard]] Subscription Subscribe(Handler handler, CompletedHandler onCompleted = {}) {
    return Core::Subscribe(core_, std::move(handler), std::move(onCompleted));
  }

  void OnNext(const T& value) {
    Core& core = *core_;
    if (core.completed) return;
    const Delivering delivering(core);  // a handler that throws still ends the delivery
    // Nothing moves the slots while a delivery is under way: handlers subscribed meanwhile
    // wait in the pending list, removed ones are only marked. A handler that completes the subject
    // ends every subscriber's slot, which stops the rest of this delivery too.
    Slot* s = core.entries.slots.data();
    Slot* const end = s + core.entries.slots.size();
    for (; s != end; ++s) {
      if (s->alive) s->handler(value);
    }
  }

  void OnCompleted() {
    Core& core = *core_;
    if (core.completed) return;
    core.completed = true;  // from here nothing subscribes: the lists below stay as they are
    const Delivering delivering(core);
    core.unsettled = true;
    for (auto* list : {&core.entries, &core.pending}) {
      for (size_t i = 0; i < list->slots.size(); ++i) {
        if (!list->slots[i].alive) continue;
        list->slots[i].alive = false;
        if (auto& onCompleted = list->tickets[i].onCompleted) {
          const auto done = std::move(onCompleted);
          done();
        }
      }
    }
  }

  bool IsCompleted() const { return core_->completed; }
  // Handler slots held, live or removed but not yet compacted (removed ones go once no delivery
  // is under way).
  size_t SlotCount() const { return core_->entries.slots.size() + core_->pending.slots.size(); }

  size_t ObserverCount() const {
    size_t n = 0;
    for (const auto* list : {&core_->entries, &core_->pending})
      for (const Slot& s : list->slots) n += s.alive ? 1 : 0;
    return n;
  }

  Observable<T> AsObservable() const { return Observable<T>(core_); }

 private:
  friend class Observable<T>;
  // What a delivery reads of a subscriber, side by side with the next one's.
  struct Slot {
    Handler handler;
    bool alive;
  };
  // The rest of a subscriber, which only subscribing, removing and completing read.
  struct Ticket {
    uint64_t id;
    CompletedHandler onCompleted;
  };
  // Subscribers in subscription order: slot i and ticket i are the same subscriber.
  struct List {
    std::vector<Slot> slots;
    std::vector<Ticket> tickets;

    void Add(Handler handler, uint64_t id, CompletedHandler onCompleted) {
      slots.push_back(Slot{std::move(handler), true});
      tickets.push_back(Ticket{id, std::move(onCompleted)});
    }
    // Marks the live subscriber with this id removed; false when it is not in this list.
    bool Mark(uint64_t id) {
      for (size_t i = 0; i < tickets.size(); ++i) {
        if (tickets[i].id != id) continue;
        if (!slots[i].alive) return false;
        slots[i].alive = false;
        return true;
      }
      return false;
    }
    void EraseRemoved() {
      size_t kept = 0;
      for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].alive) continue;
        if (kept != i) {
          slots[kept] = std::move(slots[i]);
          tickets[kept] = std::move(tickets[i]);
        }
        ++kept;
      }
      slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(kept), slots.end());
      tickets.erase(tickets.begin() + static_cast<std::ptrdiff_t>(kept), tickets.end());
    }
    void Append(List& other) {
      slots.insert(slots.end(), std::make_move_iterator(other.slots.begin()),
                   std::make_move_iterator(other.slots.end()));
      tickets.insert(tickets.end(), std::make_move_iterator(other.tickets.begin()),
                     std::make_move_iterator(other.tickets.end()));
      other.slots.clear();
      other.tickets.clear();
    }
  };
  struct Core {
    List entries;  // what deliveries walk
    List pending;  // subscribed during a delivery; joins the entries after it
    uint64_t nextId = 0;
    int depth = 0;
    // Something waits for the outermost delivery to be over: removed slots to drop, pending
    // subscribers to join, or the core of a subject that went meanwhile to free.
    bool unsettled = false;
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
      if (core->depth > 0) {
        core->pending.Add(std::move(handler), id, std::move(onCompleted));
        core->unsettled = true;
      } else {
        core->entries.Add(std::move(handler), id, std::move(onCompleted));
      }
      std::weak_ptr<Core> weak = core;
      return Subscription([weak, id] {
        if (auto c = weak.lock()) c->Remove(id);
      });
    }
    void Remove(uint64_t id) {
      if (!entries.Mark(id) && !pending.Mark(id)) return;
      if (depth > 0) {
        unsettled = true;
      } else {
        entries.EraseRemoved();
      }
    }
    // Once the outermost delivery is over: the removed slots go, the pending ones join. Out of
    // line, so that a delivery with nothing to settle stays small.
    [[gnu::noinline]] void Settle() {
      unsettled = false;
      entries.EraseRemoved();
      pending.EraseRemoved();
      entries.Append(pending);
    }
  };
  // Marks a delivery under way for as long as it lives, so that handlers removed meanwhile are
  // compacted away once the outermost delivery is over, also when a handler throws.
  struct Delivering {
    explicit Delivering(Core& c) : core(c) { ++core.depth; }
    ~Delivering() {
      if (--core.depth != 0 || !core.unsettled) return;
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
