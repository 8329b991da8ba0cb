#pragma once
#include <cstdint>
#include <string>

#include "platform/mci/mcibas.h"

class QWidget;

// The main program's CD audio routines, on the device "cd" of platform/mci. They run on the
// window's thread, send the strings of MCIbas::SendCommand and read the replies by character
// position. PlayCDTrack sets gCDPlaying and gAudioDisplayOn; the CD stop MCIbas::StopCD, which the
// ripper shares (platform/mci/mcibas.h), clears them in this program (playback_state.cpp).
namespace MCIbas {

// Opens the drive of the current entry (a CD track's folder; otherwise the first drive) and plays
// from the start of track `Track` to the end of the disc. When the drive cannot be opened the
// failure is shown once and the routine returns with the CD stopped and both flags false.
void PlayCDTrack(int16_t Track);
// "pause cd" with a box; the flags are the caller's.
void PauseCD();
// "play cd" with a box: play goes on from where it was held; the flags are the caller's.
void ResumeCD();
// Whether the drive plays now (its mode, asked without a box): false for one held, stopped, not
// ready or not open.
bool CDPlaying();
// Move the disc `Seconds` back or forward from where it plays and play from there. The target is
// sent as it falls (the device refuses one off the disc and nothing moves; no box), and the time
// format is set back to tmsf whatever the device answered.
void RewindCD(int32_t Seconds, QWidget* CallbackWindow = nullptr);
void ForwardCD(int32_t Seconds, QWidget* CallbackWindow = nullptr);
// The track, minutes and seconds the disc plays at (0 where the device gave nothing).
void CDPosition(int16_t& Track, int16_t& Minutes, int16_t& Seconds);
// Text "Y": in, out "<m>m <s>s of <mm>m <ss>s" (position in the track and its length), and the
// playlist follows a disc that has played on past the selected entry's track. Text "D": out the
// length of track `Track`, "<mm>m <ss>"; left as it came when the disc has no such track.
void CDStatus(std::string& Text, int16_t Track);
// For an import or a collection load: a status query (the playlist may follow), the track
// started, then the playlist and the File menu enabled again.
void LoadCDTrack(int16_t Track);

}  // namespace MCIbas

namespace vyro::playback {

// What the follow rule of CDStatus reads and does: the main window, or a test's stand-in.
class CdFollowHost {
 public:
  virtual ~CdFollowHost() = default;
  virtual int SelectedIndex() = 0;                          // the current entry, 0 for none
  virtual int EntryCount() = 0;                             // entries in the collection
  virtual std::string EntryMovieName(int index) = 0;        // the file name of entry `index`
  virtual void SetListIndex(int row) = 0;                   // selects a playlist row; past the end: nothing
  virtual void PreviewMovie(int index) = 0;                 // previews entry `index`, not forced
};

// Installs `host` for CDStatus (nullptr: the main window) and hands back the one it replaces.
CdFollowHost* SetCdFollowHost(CdFollowHost* host);
// The host in force.
CdFollowHost& CurrentCdFollowHost();

// The track number in a CD entry's file name: the last two characters before its extension, as a
// number ("Track05.cda" gives 5).
int TrackOfName(const std::string& movieName);

// The follow rule: when the disc plays track `discTrack`, past the selected entry's track, and the
// collection holds 3 or more entries, the next row is selected and previewed (on the last row the
// selection stays and that entry is previewed again).
void FollowDisc(CdFollowHost& host, int discTrack);

}  // namespace vyro::playback
