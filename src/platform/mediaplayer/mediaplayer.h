#pragma once
#include "base/sanitizer_build.h"
#include "platform/mediaplayer/clip_session.h"
#include "platform/mediaplayer/engine.h"

#include <QDateTime>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>


namespace vyro::inet {
struct Reply;
}

namespace vyro::media {

class VideoView;

// The media player control: a widget a window places like any other, that plays local files,
// ASX playlists and internet streams.
//
// Members carry the names the program uses for them, and are reachable by dispatch number too
// (dispatchGet / dispatchSet / dispatchCall). Several windows name the same member differently;
// each such name is an alias of one member below (for example FileName is ClipSource and
// CurrentPosition is PlayPosition). The full table of names and numbers is in mediaplayer.cpp.
//
// Conventions the program relies on:
// - setClipSource with a local name returns once the clip has loaded or failed (at most
//   kLocalOpenTimeoutMs), the program's events running meanwhile, the user's input held until
//   the command that set it has finished (Engine::waitForOpen); with an address it returns at once and DurationKnown,
//   BufferingPercent and the events follow while the stream connects. A source that cannot be
//   played reads "" afterwards, with PlayerErrorCode E_FAIL and PlayerErrorText saying why.
//   Only local files and http, https, mms, rtsp and rtmp addresses are opened.
// - Positions and durations are seconds, or frames while PositionUnit is 1. A position set
//   while not playing reads back exactly as set until playback moves it again.
// - Events (signals) always arrive through the event loop, never inside a member call. The end
//   event fires once per natural end (end of the span or the file, after the repeats), never on
//   stop, pause or a change of source.
// - PlayerVolume is in hundredths of a decibel, 0 the clip's own level, -10000 silence:
//   amplitude = 10^(PlayerVolume / 2000). PlayerBalance runs from -10000 (left only) over 0 to
//   10000 (right only): the far side's amplitude is scaled by 1 - |PlayerBalance| / 10000.
// - RepeatCount is the number of plays per start; 30000 or more plays without end.
// - Statistics the engine cannot give read as unavailable (an invalid QVariant from
//   dispatchGet, nullopt from the named member), never as an invented number.
class MediaPlayer : public QWidget, private ClipSession::Host {
  Q_OBJECT
 public:
  static constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);
  // 5 s; the sanitizer build opens a clip a few times slower.
  static constexpr int kLocalOpenTimeoutMs = 5000 * kOwnWorkBoundFactor;
  static constexpr int kEndlessRepeat = 30000;
  // ASX playlists fetched from an address: bounds of the whole fetch's time and of its size.
  static constexpr int kPlaylistFetchTimeoutMs = 9000;
  static constexpr qint64 kPlaylistMaxBytes = 1 << 20;

  explicit MediaPlayer(QWidget* parent = nullptr);
  ~MediaPlayer() override;

  // --- Transport (2001, 2003, 2002)
  void StartPlayback();
  void PausePlayback();
  void StopPlayback();
  // Whether the clip plays now: started, and neither paused, stopped, ended nor still opening.
  // However the program came to start or stop it, this is what the player does.
  bool Playing() const { return session_.state() == State::Playing; }
  void Play() { StartPlayback(); }
  void Pause() { PausePlayback(); }
  void Stop() { StopPlayback(); }

  // --- Clip (1026)
  QString ClipSource() const { return source_; }
  void setClipSource(const QString& source);
  QString FileName() const { return ClipSource(); }
  void setFileName(const QString& source) { setClipSource(source); }

  // --- Length and position (1003, 1027, 32, 1059, 15, 16)
  double ClipDuration() const;
  double Duration() const { return ClipDuration(); }
  double PlayPosition() const;
  void setPlayPosition(double value);
  double CurrentPosition() const { return PlayPosition(); }
  void setCurrentPosition(double value) { setPlayPosition(value); }
  // The same reads and seek in seconds whatever PositionUnit holds; PositionUnit stays as it is.
  double ClipDurationSeconds() const;
  double PlayPositionSeconds() const;
  void setPlayPositionSeconds(double seconds);
  // A count in PositionUnit as seconds (frames through the clip's frame rate; 0 while the clip has
  // none).
  double UnitToSeconds(double value) const;
  int PositionUnit() const { return unit_; }
  void setPositionUnit(int unit) { unit_ = unit == 1 ? 1 : 0; }
  int DisplayMode() const { return PositionUnit(); }
  void setDisplayMode(int unit) { setPositionUnit(unit); }
  bool DurationKnown() const;
  double SpanStart() const { return session_.spanStart(); }
  void setSpanStart(double seconds);
  double SpanEnd() const;
  void setSpanEnd(double seconds);
  double SelectionStart() const { return SpanStart(); }
  void setSelectionStart(double s) { setSpanStart(s); }
  double SelectionEnd() const { return SpanEnd(); }
  void setSelectionEnd(double s) { setSpanEnd(s); }

  // --- Playing (1028, 1030, 1017, 1018)
  double PlayRate() const { return rate_; }
  bool setPlayRate(double rate);  // false (and no change) for a rate that is not above 0
  double Rate() const { return PlayRate(); }
  bool setRate(double rate) { return setPlayRate(rate); }
  int RepeatCount() const { return repeatCount_; }
  void setRepeatCount(int count) { repeatCount_ = count; }
  int PlayCount() const { return RepeatCount(); }
  void setPlayCount(int count) { setRepeatCount(count); }
  bool StartOnLoad() const { return startOnLoad_; }
  void setStartOnLoad(bool on) { startOnLoad_ = on; }
  bool AutoStart() const { return StartOnLoad(); }
  void setAutoStart(bool on) { setStartOnLoad(on); }
  // At a natural end, go back to the span's start (true) or stay on the last picture.
  bool AutoRewind() const { return option(1018); }
  void setAutoRewind(bool on) { setOption(1018, on); }

  // --- Picture (1032, 1001, 1002, -500)
  int SizeMode() const { return sizeMode_; }
  void setSizeMode(int mode);  // 0 natural size, 4 fitted to the box, 5 full screen
  int DisplaySize() const { return SizeMode(); }
  void setDisplaySize(int mode) { setSizeMode(mode); }
  int ImageWidth() const;
  int ImageHeight() const;
  // With size mode 0, the widget takes the clip's natural picture size.
  bool AutoSize() const { return autoSize_; }
  void setAutoSize(bool on);

  // --- Sound (19, 20, 1089)
  int PlayerVolume() const { return volume_; }
  void setPlayerVolume(int hundredthsDb);
  int Volume() const { return PlayerVolume(); }
  void setVolume(int v) { setPlayerVolume(v); }
  int PlayerBalance() const { return balance_; }
  void setPlayerBalance(int balance);
  int Balance() const { return PlayerBalance(); }
  void setBalance(int b) { setPlayerBalance(b); }
  bool AudioMuted() const { return muted_; }
  void setAudioMuted(bool muted);
  bool Mute() const { return AudioMuted(); }
  void setMute(bool muted) { setAudioMuted(muted); }

  // --- State of the clip and the stream (1080, 1012, 1067, 1066, 1057, 2008, 2016)
  int BufferingPercent() const;
  bool Seekable() const;
  int32_t PlayerErrorCode() const { return errorCode_; }
  QString PlayerErrorText() const { return errorText_; }
  // Whether the last source was let go because it did not open within kLocalOpenTimeoutMs.
  bool OpenTimedOut() const { return openTimedOut_; }
  int StreamTotal() const;
  QString CodecText(int index) const;     // 1-based
  QString MediaInfoText(int item) const;  // 9 author, 10 copyright, 12 description
  std::optional<int32_t> ConnectedBandwidth() const;   // 1113
  std::optional<int32_t> ReceptionRate() const;        // 1037
  std::optional<int32_t> PacketsLost() const;          // 1041
  std::optional<QString> ChannelName() const;          // 1050
  std::optional<QString> ChannelDescription() const;   // 1051
  std::optional<QString> ChannelUrl() const;           // 1052
  std::optional<QString> ContactEmail() const;         // 1055
  std::optional<QDateTime> CreationDate() const;       // 1036

  // --- Switches with no effect here, stored and read back (codec download 1020, the player's
  // own controls 23, and the other display options by number).
  bool CodecDownloadAllowed() const { return option(1020); }
  void setCodecDownloadAllowed(bool on) { setOption(1020, on); }
  bool ShowControls() const { return option(23); }
  void setShowControls(bool on) { setOption(23, on); }
  bool option(int number) const;
  void setOption(int number, bool on);

  // Opens the player's own window: 1 statistics, 2 options (2033).
  void ShowPlayerDialog(int kind);

  // --- Dispatch by number. Get/Set return an invalid QVariant / false for an unknown number or
  // a member the engine cannot answer; Call returns the member's result (invalid when none).
  QVariant dispatchGet(int number, const QVariantList& args = {}) const;
  bool dispatchSet(int number, const QVariant& value);
  QVariant dispatchCall(int number, const QVariantList& args = {});

  // --- For tests and benchmarks: waits (without running the event loop) until a position set
  // has been carried out by the engine; false when the wait ran out.
  bool waitUntilSettled(int timeoutMs);
  Engine* engine() const { return engine_.get(); }
  // Whether the picture is drawn through OpenGL (false: the software renderer).
  bool usesOpenGL() const;

 signals:
  void ClipEnded();                                              // 10
  void KeyPressed(int charCode);                                 // 13
  void PointerMoved(int button, int shift, int x, int y);        // 14
  void ButtonPressed(int button, int shift, int x, int y);       // 16
  void ButtonReleased(int button, int shift, int x, int y);      // 17
  void Clicked(int button, int shift, int x, int y);             // after a release over the player
  void PlayerError();                                            // 23
  // Every event again, by number, with its arguments.
  void Event(int number, const QVariantList& args);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  using State = ClipSession::State;

  double durationIn(int unit) const;
  double positionIn(int unit) const;
  void moveToIn(double value, int unit);
  void openEntry(int index);
  void onOpened();
  void onOpenFailed();
  std::optional<int> playsPerStart() const override;
  void playedOut() override;
  void failSource(const QString& text);
  double frameRate() const;
  void post(int number, const QVariantList& args, std::function<void()> emitter);
  void layoutVideo();
  void applyGain();
  void fetchPlaylist(const QString& address);
  void fetched(quint64 generation, const inet::Reply& reply);
  // A button released over `area` (the player, or the full-screen window) after a press there
  // is a click.
  void releasedOver(QMouseEvent* e, const QRect& area);
  bool loadPlaylistText(const QByteArray& text, const QString& base);

  std::unique_ptr<Engine> engine_;
  ClipSession session_;  // positions set while not playing are kept with their unit
  VideoView* view_ = nullptr;
  QWidget* fullScreen_ = nullptr;
  // The fetch of a playlist from an address, on a thread of its own (libcurl, opened when first
  // used): the window's thread never waits for the server.
  struct Fetch;
  std::unique_ptr<Fetch> fetch_;
  void stopFetch();

  QString source_;
  std::vector<QString> entries_;  // what the source plays: itself, or a playlist's entries
  int entry_ = 0;
  int32_t errorCode_ = 0;
  QString errorText_;
  bool openTimedOut_ = false;
  int unit_ = 0;
  double rate_ = 1;
  int repeatCount_ = 1;
  bool startOnLoad_ = true;
  int sizeMode_ = 4;
  bool autoSize_ = true;
  int volume_ = 0;
  int balance_ = 0;
  bool muted_ = false;
  std::map<int, bool> options_;
  Qt::MouseButton pressed_ = Qt::NoButton;
};

}  // namespace vyro::media
