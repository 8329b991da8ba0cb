#pragma once
// The media library's log (libavutil's av_log), the program's one place for it.
//
// libavutil has one log callback for the whole process, and libmpv sets its own there: it hands
// the library's messages to its players' logs, or to the terminal when no player is left. This program defines av_log_set_callback itself, and the
// executables export it, so that libmpv's call comes here: the callback someone sets is kept as
// where messages go on to, while libavutil calls our router. The router hands a message logged on
// a thread that holds a LogCapture to that capture, and every other message to that callback, as
// before. So a join that runs in the middle of the program, or the check of a clip's start for
// damage (damage_check.h), keeps its messages to itself (out of the terminal and out of the
// players' logs), and the players hear everything else as they did.
#include <cstdarg>
#include <string>
#include <vector>

namespace vyro::media {

class LogCapture {
 public:
  // From here on the media library's messages logged on this thread are kept here, not passed on.
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The error lines kept since the last Clear (the library's own words for what went wrong), the
  // last few of them, in order, joined by blanks; empty when there were none.
  std::string Errors() const;
  // `reason` with the library's own words for it after a colon, where it gave any.
  std::string Explained(const std::string& reason) const;
  void Clear();

  // Whether a capture takes this thread's messages: false where the program cannot take the
  // library's log without taking it from libmpv as well (an executable that does not export
  // av_log_set_callback). A capture then keeps nothing and the messages go where they went.
  static bool Works();

  // While one lives, this thread's messages go where they would without a capture (the window's
  // events, run in the middle of a join, are none of the join's business).
  class Pause {
   public:
    Pause();
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    LogCapture* paused_;
  };

  // One message (or a piece of one) for this capture: what the router calls.
  void Add(int level, const char* format, va_list args);

 private:
  LogCapture* outer_;
  std::vector<std::string> errors_;
  std::string partial_;  // an error line whose end has not come yet
};

}  // namespace vyro::media
