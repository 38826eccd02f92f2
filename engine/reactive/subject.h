#pragma once
// A subject: a stream of values handed synchronously to its subscribers in subscription order.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/reactive/subscription.h"

namespace engine {

template <class T>
class Subject {
 public:
  using Handler = std::function<void(const T&)>;

  Subject() : core_(std::make_shared<Core>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  // A handler subscribed while a value is being delivered does not receive that value.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const uint64_t id = ++core_->nextId;
    core_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(handler), true}));
    std::weak_ptr<Core> weak = core_;
    return Subscription([weak, id] {
      if (auto core = weak.lock()) core->Remove(id);
    });
  }

  void OnNext(const T& value) {
    Core& core = *core_;
    auto keepAlive = core_;  // a handler may destroy the subject's owner
    ++core.depth;
    const size_t n = core.entries.size();
    for (size_t i = 0; i < n; ++i) {
      Entry* e = core.entries[i].get();
      if (e->alive) e->handler(value);
    }
    if (--core.depth == 0 && core.dirty) core.Compact();
  }

  size_t ObserverCount() const {
    size_t n = 0;
    for (const auto& e : core_->entries) n += e->alive ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    uint64_t id;
    Handler handler;
    bool alive;
  };
  struct Core {
    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t nextId = 0;
    int depth = 0;
    bool dirty = false;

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
  std::shared_ptr<Core> core_;
};

}  // namespace engine
