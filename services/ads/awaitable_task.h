#pragma once
// A small awaitable task: completes once with a result. Callers read it when IsCompleted,
// chain a continuation with Then, or co_await it inside an engine::Routine (a completed task
// resumes the routine at once; otherwise the routine waits for the completion frame by frame).
//
//   engine::Routine ShowReward() {
//     auto result = co_await OrvFakeAdsManager::Instance()->ShowRewardedAdAsync();
//     if (result->IsCompleted) ...
//   }

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

template <class T>
class AwaitableTaskSource;

template <class T>
class AwaitableTask {
  struct State;

 public:
  // A task that already holds its result.
  static AwaitableTask FromResult(T result) {
    AwaitableTask task;
    task.state_->Complete(std::move(result));
    return task;
  }

  bool IsCompleted() const { return state_->result.has_value(); }
  // Throws std::logic_error while the task is not completed.
  const T& Result() const {
    if (!IsCompleted()) throw std::logic_error("the task has no result yet");
    return *state_->result;
  }
  // Runs `fn` with the result: at once when completed, else when the task completes.
  void Then(std::function<void(const T&)> fn) const {
    if (IsCompleted()) {
      fn(*state_->result);
    } else {
      state_->continuations.push_back(std::move(fn));
    }
  }

  struct Awaiter {
    std::shared_ptr<const State> state;
    bool await_ready() const noexcept { return state->result.has_value(); }
    void await_suspend(engine::Routine::Handle h) {
      h.promise().wait = {engine::WaitKind::Until, 0.0, [s = state] { return s->result.has_value(); }};
    }
    const T& await_resume() const { return *state->result; }
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  friend class AwaitableTaskSource<T>;
  struct State {
    std::optional<T> result;
    std::vector<std::function<void(const T&)>> continuations;
    void Complete(T value) {
      if (result) throw std::logic_error("the task is already completed");
      result = std::move(value);
      auto run = std::move(continuations);
      continuations.clear();
      for (auto& fn : run) fn(*result);
    }
  };
  AwaitableTask() : state_(std::make_shared<State>()) {}
  std::shared_ptr<State> state_;
};

// The completing side of a task, for managers whose shows end later.
template <class T>
class AwaitableTaskSource {
 public:
  AwaitableTask<T> Task() const { return task_; }
  // Throws std::logic_error when the task is already completed.
  void SetResult(T result) { task_.state_->Complete(std::move(result)); }

 private:
  AwaitableTask<T> task_;
};
