#pragma once
// A read of a file through the media library on a thread of its own, for a caller that goes on
// meanwhile (a player that opens the clip, an import that waits for the player): the read's answer
// comes within its time bound, and letting the read go stops it. Its owner waits for the thread no
// longer than that bound: a thread that is still in a read then (a file system that does not
// answer) is left to end by itself as soon as the read returns, holding nothing of its owner's.
#include "base/sanitizer_build.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace vyro::media {

template <class Answer>
class BoundedRead {
 public:
  using Clock = std::chrono::steady_clock;
  // The work: reads until it has its answer, `*stop` is set or `deadline` has passed.
  using Work = std::function<Answer(const std::atomic<bool>* stop, Clock::time_point deadline)>;

  BoundedRead() noexcept = default;  // no read
  // Starts `work` on a thread named `threadName` (15 characters at most), its answer due within
  // `bound`; not valid when no thread could be had.
  BoundedRead(const char* threadName, std::chrono::milliseconds bound, Work work)
      : state_(std::make_shared<State>(Clock::now() + bound)) {
    try {
      state_->thread = std::thread([s = state_, threadName, work = std::move(work)] {
        pthread_setname_np(pthread_self(), threadName);
        Answer answer = work(&s->stop, s->deadline);
        {
          std::lock_guard<std::mutex> lock(s->mutex);
          s->answer = std::move(answer);
          s->done = true;
        }
        s->ended.notify_all();
      });
    } catch (const std::system_error&) {
      state_.reset();
    }
  }
  BoundedRead(BoundedRead&&) noexcept = default;
  BoundedRead& operator=(BoundedRead&& other) noexcept {
    if (this != &other) {
      release();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~BoundedRead() { release(); }

  bool valid() const { return state_ != nullptr; }
  // Its answer once it has come to one, without waiting (nullopt for no read).
  std::optional<Answer> answerNow() const {
    if (!state_) return std::nullopt;
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->answer;
  }
  // Waits for its answer (no longer than its bound from its start) and lets the read go; nullopt
  // for no read, and for one that had no answer by then.
  std::optional<Answer> take() {
    if (!state_) return std::nullopt;
    state_->settle(state_->deadline);
    std::optional<Answer> answer = answerNow();
    release();
    return answer;
  }

 private:
  // A read that is let go is given this long to see its stop, even past its own time bound: a
  // thread between two reads ends at once, and only one held in a read is left behind.
  static constexpr std::chrono::milliseconds kLetGoGrace{100 * kOwnWorkBoundFactor};

  struct State {
    explicit State(Clock::time_point due) : deadline(due) {}
    std::atomic<bool> stop{false};
    const Clock::time_point deadline;  // the answer's bound: past it the owner waits no more
    mutable std::mutex mutex;
    std::condition_variable ended;
    std::optional<Answer> answer;
    bool done = false;  // the thread has let the file go and is about to end
    std::thread thread;

    // Waits until the thread is done or `until` has passed; then the thread is joined when it is
    // done, and otherwise left to end by itself (it holds this state, and nothing of its owner's).
    void settle(Clock::time_point until) {
      if (!thread.joinable()) return;
      bool finished;
      {
        std::unique_lock<std::mutex> lock(mutex);
        finished = ended.wait_until(lock, until, [this] { return done; });
      }
      if (finished)
        thread.join();
      else
        thread.detach();
    }
  };

  void release() {
    if (!state_) return;
    state_->stop = true;
    state_->settle(std::max(state_->deadline, Clock::now() + kLetGoGrace));
    state_.reset();
  }

  std::shared_ptr<State> state_;  // shared with its thread
};

}  // namespace vyro::media
