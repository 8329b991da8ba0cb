#pragma once
#include <cstdint>
#include <string>

#include "show/show_sequencer.h"

// The show player (Med_Saver on the show window frmCover): its set-up for an entry of a show, the
// set-up its window runs when it is loaded during a show, and its key commands. All three work on
// the player's members through a narrow interface, so they run the same on the real player and on
// a recording fake.
namespace vyro {

class Movie;

namespace show {

// Media player members by dispatch number, as the show uses them.
namespace member {
inline constexpr int ControlBar = 23;
inline constexpr int Switch1015 = 1015;
inline constexpr int Switch1017 = 1017;
inline constexpr int Repeat1018 = 1018;
inline constexpr int Stream1020 = 1020;
inline constexpr int Switch1021 = 1021;
}  // namespace member

// The show player's members. Positions and lengths in seconds (the position unit is set to 0);
// geometry in twips.
class ShowPlayerMembers {
 public:
  virtual ~ShowPlayerMembers() = default;
  virtual void SetSwitch(int member, bool on) = 0;
  virtual void SetPositionUnit(int unit) = 0;
  virtual void SetFileName(const std::string& name) = 0;
  virtual std::string FileName() = 0;
  virtual void SetRate(double rate) = 0;
  virtual void SetBalance(int32_t balance) = 0;
  virtual void SetVolume(int32_t volume) = 0;
  virtual void SetSelectionStart(double seconds) = 0;
  virtual double SelectionStart() = 0;
  virtual void SetSelectionEnd(double seconds) = 0;
  virtual void SetCurrentPosition(double seconds) = 0;
  virtual double Duration() = 0;
  virtual bool DurationValid() = 0;  // member 1059
  virtual void SetPlayCount(int32_t count) = 0;
  virtual void SetDisplaySize(int size) = 0;  // 0 the clip's own size, 4 the given box
  virtual double Width() = 0;
  virtual double Height() = 0;
  virtual void SetLeft(double twips) = 0;
  virtual void SetTop(double twips) = 0;
  virtual void SetWidth(double twips) = 0;
  virtual void SetHeight(double twips) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetMute(bool mute) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
};

// What the set-up uses around the player: the screen, the show window and its "Audio Playback"
// label, the main window's pointer and stay-on-top, and a clock the stream wait reads.
class ShowSurface {
 public:
  virtual ~ShowSurface() = default;
  virtual double ScreenWidth() = 0;   // twips
  virtual double ScreenHeight() = 0;
  virtual bool WindowVisible() = 0;
  virtual void ShowWindow() = 0;      // modeless
  virtual bool StayOnTop() = 0;
  virtual void OnTop(bool on) = 0;
  virtual void WaitPointer() = 0;     // the main window's hourglass while a stream connects
  // "Audio Playback" centred on the screen (shown) or parked at Left 20000 (hidden).
  virtual void AudioLabel(bool shown) = 0;
  virtual double NowSeconds() = 0;    // the clock of the stream wait; never wraps
  virtual void PumpEvents() = 0;
  // Whether the player is centred again whenever its size changes: a player at its clip's own size
  // takes the picture's size when the picture comes, and a stream's comes once it has connected,
  // which may be after the set-up centred the player.
  virtual void KeepCentred(bool on) = 0;
};

// Centres the player on the screen at the size it has now.
void CentreShowPlayer(ShowPlayerMembers& p, ShowSurface& surface);

// An entry the show plays as a stream: an address ("://") or a file of kind ASX. A local file
// whose folder merely contains the letters "ASX" is a local file.
bool IsShowStream(const Movie& m);
// Audio-only kinds: the player lies off-screen and "Audio Playback" shows. "PEG" (x.mpeg) is not.
bool IsAudioOnlyKind(const Movie& m);

// Sets the show player up for entry `m`, shows the show window and starts the entry. Returns false
// when the player holds no file afterwards (nothing is started then). A stream waits at most 5 s
// of the surface's clock for its length; it plays at rate 1, balance 0, the entry's volume, whole
// and once. A local file's LoopEnd not after its start becomes the clip's length (the entry is
// marked changed). A player centred at its clip's own size stays centred as that size comes; one
// the entry pans, one full screen or parked off the screen, or a square, stays where it is put.
bool SetUpShowPlayer(Movie& m, ShowPlayerMembers& p, ShowSurface& surface);

// The set-up the show window runs when it is loaded while the show timer runs, for the show's
// current entry (`entry` null when gCurMovieIdx is 0). A natural-size entry keeps Playsize 0 and is
// not marked changed. A failing member (a file that cannot be opened) throws.
void LoadTimeSetUp(ShowState& s, bool showTimerEnabled, int entryCount, Movie* entry, ShowPlayerMembers& p,
                   ShowSurface& surface);

// The message of a show entry whose file cannot be opened when the show window loads.
struct MissingMovieMessage {
  std::string lastErrorText;  // gLastErrorText
  std::string caption;
  std::string heading;
  std::string text;
};
MissingMovieMessage MissingMovie(const Movie& m, long errorNumber, const std::string& description);

// ---- Key commands of the show player --------------------------------------------------------

// The window's own view of pause, mute and repeat; each load starts with all three false.
struct CoverFlags {
  bool CoverPaused = false;
  bool CoverMuted = false;
  bool CoverRepeat = false;
};

// The remote control's step routines and the collection, as the keys use them.
class ShowKeyHost {
 public:
  virtual ~ShowKeyHost() = default;
  virtual void Rew1() = 0;
  virtual void Adv1() = 0;
  virtual void Rew5() = 0;
  virtual void Adv5() = 0;
  virtual void PumpEvents() = 0;
  virtual int EntryCount() = 0;
  virtual Movie& CurrentEntry() = 0;  // gMovies(gCurMovieIdx)
};

// One key press on the show player (character code), while gViewMode is 2; other modes and other
// codes do nothing. A command the player refuses changes nothing further and never ends the show:
// E on a clip shorter than a second leaves the position; X and Z keep the height within the screen.
void ShowKeyPress(int code, ShowState& s, CoverFlags& flags, ShowPlayerMembers& p, ShowSurface& surface,
                  ShowKeyHost& host);

}  // namespace show
}  // namespace vyro
