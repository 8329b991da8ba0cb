#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

// HTTP GET for the program's online look-ups. A transfer runs on the calling (window) thread and
// lets pending window events run while it waits, so the window stays responsive; it is bounded by a
// connect time-out, a total time-out and a cap on the size of the reply.
namespace vyro::inet {

// Why a transfer did not give a reply.
enum class Failure {
  None,        // a reply arrived (any HTTP status)
  BadUrl,      // not an http:// or https:// address
  Connect,     // the server could not be reached
  Timeout,     // no complete reply within the time allowed
  TooLarge,    // the reply passed the size cap; what arrived is dropped
  Cancelled,   // Cancel() was called while the transfer ran
  Other,       // any other transfer error
};

struct Options {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  size_t maxReplyBytes = 1024 * 1024;
};

struct Reply {
  Failure failure = Failure::None;
  long status = 0;           // HTTP status code; 0 when no reply arrived
  std::string statusText;    // the reason words of the status line ("Internal Server Error")
  std::string body;          // raw bytes of the body (empty on failure)
  std::string error;         // a sentence for the user on failure; empty otherwise
  bool ok() const { return failure == Failure::None && status == 200; }
};

// The transfer control: one GET at a time, as the program's online look-up uses it.
class Inet {
 public:
  // State numbers of StateChanged: 11 an error, 12 the response is complete.
  static constexpr int StateError = 11;
  static constexpr int StateResponseCompleted = 12;

  Inet() = default;
  Inet(const Inet&) = delete;
  Inet& operator=(const Inet&) = delete;

  Options options;
  // Called when a transfer ends: state 12 when a reply arrived, 11 otherwise.
  std::function<void(int state)> StateChanged;

  // Fetches the URL and returns the body of a reply with status 200; "" otherwise (see
  // ResponseCode and ResponseInfo, and last()).
  std::string OpenURL(const std::string& url);
  // The HTTP status of the last reply; 0 when no reply arrived.
  long ResponseCode() const { return responseCode_; }
  // The status line's reason words, or a sentence saying why the transfer failed.
  const std::string& ResponseInfo() const { return responseInfo_; }
  // The whole outcome of the last transfer.
  const Reply& last() const { return last_; }
  // Stops a running transfer (from an event handler that runs while it waits); harmless otherwise.
  void Cancel() { cancel_ = true; }
  bool busy() const { return busy_; }

 private:
  Reply last_;
  long responseCode_ = 0;
  std::string responseInfo_;
  std::atomic<bool> cancel_{false};
  bool busy_ = false;
};

// One GET with the given bounds. `cancel`, when given, is read while the transfer runs (it may be
// set from another thread). On a thread of its own a transfer runs no window events.
Reply Get(const std::string& url, const Options& options, const std::atomic<bool>* cancel = nullptr);

}  // namespace vyro::inet
