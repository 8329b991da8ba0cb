#pragma once
#include "base/sanitizer_build.h"
#include "platform/mediaplayer/clip_session.h"
#include "platform/mediaplayer/engine.h"

#include <QVariant>
#include <QWidget>

#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vyro::media {
class VideoView;
}

// The RealPlayer control: a widget that plays RealMedia files and streams (FFmpeg reads the
// format, through the same engines as the media player control). Positions and lengths are
// milliseconds. Members carry the program's names and are reachable by dispatch number.
namespace vyro::realplayer {

// End of a clip, in this order, through the event loop after the clip has played through (the
// last of its repeats while a loop switch is on):
//   1. RmPosition reads RmLength + 1 (the clip has run past its end) and event 26
//      (ClipFinished) fires: the show window's end handler acts on "position past the length";
//   2. unless a handler of event 26 changed or emptied the source, the clip is stopped at its
//      start, RmPosition reads exactly 0, and event 11 (ClipRewound) fires: the preview's end
//      handler acts on "position 0".
// Neither fires on RmStop, RmPause or a change of source.
//
// Loop switches: RmRepeat (231) makes the clip start again at its end; RmRepeatMode (223) is
// switched with it by its callers and is stored only. RmPlayCount (227) bounds the plays while
// RmRepeat is on (never set: without bound).
//
// Other events: 28 a click on the picture (ClickedPicture), 29 the pointer moving over it,
// 31 a key pressed over it.
class RealPlayer : public QWidget, private media::ClipSession::Host {
  Q_OBJECT
 public:
  // 5 s; the sanitizer build opens a clip a few times slower.
  static constexpr int kLocalOpenTimeoutMs = 5000 * kOwnWorkBoundFactor;

  explicit RealPlayer(QWidget* parent = nullptr);
  ~RealPlayer() override;

  // The availability probe: true when an engine can be made and it reads RealMedia.
  static bool available();
  // The same probe, put off: it runs when its answer is first read, so a window can come up
  // before libmpv loads. libmpv's answer is found once and shared.
  static std::shared_future<bool> availableLater();
  // The same probe on a thread of its own, started by the first call, so that the caller's thread
  // goes on while libmpv loads; reading the answer waits for it. Both calls give the one answer.
  // (Engines made by a test's factory answer on the reader's thread, as availableLater.)
  static std::shared_future<bool> availableInBackground();

  QString RmSource() const { return source_; }            // 102
  void setRmSource(const QString& source);
  void RmPlay();                                          // 257
  void RmPause();                                         // 258
  void RmStop();                                          // 202
  void RmPlayPause();                                     // 201
  int32_t RmPosition() const;                             // 259
  int32_t RmLength() const;                               // 261
  void RmSeek(int32_t ms);                                // 269
  bool RmPlayable() const;                                // 267
  bool RmPausable() const;                                // 268
  bool RmTogglable() const;                               // 205
  bool RmStoppable() const;                               // 206
  int RmNaturalWidth() const;                             // 265
  int RmNaturalHeight() const;                            // 266
  void RmSoundOff(bool muted);                            // 229
  bool soundOff() const { return muted_; }
  void RmRepeat(bool on) { repeat_ = on; }                // 231
  bool repeat() const { return repeat_; }
  void RmRepeatMode(bool on) { repeatMode_ = on; }        // 223
  bool repeatMode() const { return repeatMode_; }
  void RmPlayCount(int16_t count) { playCount_ = count; } // 227
  std::optional<int> playCount() const { return playCount_; }
  void setRmViewFlag(bool on) { viewFlag_ = on; }         // 106
  bool RmViewFlag() const { return viewFlag_; }
  void RmStatistics(bool show);                           // 283
  bool RmProbe(bool on);                                  // 235: false when RealMedia cannot play
  QString RmVersion() const;                              // 329
  // Members called by name.
  // The picture keeps its proportions inside the control (true) or fills it.
  void MainTainAspect(bool on);
  bool maintainAspect() const { return keepAspect_; }
  void SetAutoplay(bool on) { autoplay_ = on; }
  bool autoplay() const { return autoplay_; }

  // Display calls (275, 277, 297, 299, 307 with a truth value; 289 and 293 without): recorded,
  // in order, with their argument (invalid when none). After 297 with true, 289 gives the control
  // the natural size of its clip (in pixels), at once or as soon as the clip has opened. 293 shows
  // the picture alone over the whole screen until Escape (or LeaveFullScreen) brings it back.
  void displayCall(int number, const QVariant& arg = {});
  const std::vector<std::pair<int, QVariant>>& displayCalls() const { return displayCalls_; }
  bool isFullScreen() const { return fullScreen_ != nullptr; }
  void LeaveFullScreen();

  QVariant dispatchGet(int number) const;
  bool dispatchSet(int number, const QVariant& value);
  // Invalid QVariant: an unknown number or a call that failed (the probe without RealMedia).
  QVariant dispatchCall(int number, const QVariantList& args = {});

  QString errorText() const { return errorText_; }
  media::Engine* engine() const { return engine_.get(); }
  bool waitUntilSettled(int timeoutMs) { return engine_->waitForSeek(timeoutMs); }

 signals:
  void ClipRewound();        // 11
  void ClipFinished();       // 26
  void ClickedPicture();     // 28
  void PointerMoved(int x, int y);  // 29
  void KeyPressed(int code); // 31
  // The clip failed to open or broke off (errorText() says why); the source now reads "".
  void Failed();
  void Event(int number, const QVariantList& args);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void enterFullScreen();
  using State = media::ClipSession::State;
  void onOpened();
  std::optional<int> playsPerStart() const override;
  void playedOut() override;
  void fail(const QString& text);
  void post(int number, const QVariantList& args, std::function<void()> emitter);
  void fitToNatural();

  std::unique_ptr<media::Engine> engine_;
  media::ClipSession session_;  // positions set while not playing are kept in ms
  media::VideoView* view_ = nullptr;
  QWidget* fullScreen_ = nullptr;  // the full-screen window while 293 is in force
  QString source_;
  QString errorText_;
  bool pastEnd_ = false;
  bool muted_ = false, repeat_ = false, repeatMode_ = false, viewFlag_ = false;
  bool keepAspect_ = true, autoplay_ = false;
  bool naturalSizeOn_ = false;  // display call 297
  bool fitPending_ = false;     // 289 came before the clip's picture size was known
  std::optional<int> playCount_;
  std::vector<std::pair<int, QVariant>> displayCalls_;
};

}  // namespace vyro::realplayer
