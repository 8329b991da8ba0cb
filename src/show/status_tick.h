#pragma once
#include <string>

// The main window's status timer (Timer1, every 900 ms) as a step over a narrow interface: the
// position text under the video, the tool tips, the RealMedia details refresh, the "Loop Movie
// Previews" choice on both players, the animation stop while minimised, and at the end the stream
// statistics stage.
namespace vyro {

class Movie;

namespace show {

class StatusHost {
 public:
  virtual ~StatusHost() = default;
  virtual bool MiniMode() = 0;
  virtual bool MainVisible() = 0;
  virtual bool MainMinimised() = 0;
  virtual int EntryCount() = 0;
  // The current entry (the selected row's); fails when no row is selected.
  virtual Movie& CurrentEntry() = 0;
  virtual int CurrentIndex() = 0;
  virtual bool IsSelectedCDTrack() = 0;  // also true when the selection cannot be read
  virtual bool MinimalDetails() = 0;     // "Show Minimal Details" ticked
  virtual bool ToolTipsOn() = 0;         // Vyro2.ToolTipsOn
  virtual bool LoopPreviews() = 0;       // "Loop Movie Previews" ticked
  virtual bool DefaultStartupVidEmpty() = 0;
  // The preview player.
  virtual bool PreviewHoldsFile() = 0;
  virtual int PreviewDisplayUnit() = 0;
  virtual double PreviewPosition() = 0;
  virtual double PreviewDuration() = 0;
  virtual void PreviewSwitchesOff() = 0;  // members 23 and 26 False
  virtual int PreviewPlayCount() = 0;
  virtual void SetPreviewPlayCount(int count) = 0;
  virtual void SetPreviewToolTip(const std::string& text) = 0;
  // The players still hold an entry other than the current one (the row highlighted since was not
  // previewed yet): their position and length are not the current entry's.
  virtual bool PlayersHoldAnotherEntry() = 0;
  // The RealMedia control.
  virtual double RealPositionMs() = 0;
  virtual double RealLengthMs() = 0;
  virtual bool RealHasSource() = 0;
  virtual void SetRealLoop(bool on) = 0;
  virtual void RealRefresh() = 0;  // member 289, then 277 with True
  // The CD position text (MCIbas.CDStatus with "Y", track 0, advancing allowed).
  virtual std::string CDStatus() = 0;
  // Texts.
  virtual void SetPositionText(const std::string& text) = 0;  // Lbl_Pos
  virtual void SetPlaylistToolTip(const std::string& text) = 0;
  virtual void SetIconCaption(const std::string& text) = 0;   // frmIcon
  virtual std::string NameCaption() = 0;                      // Lbl_Name
  virtual std::string SelectedRowText() = 0;
  virtual void Displaymovieinfo(int index) = 0;
  virtual bool StreamInfoVisible() = 0;
  virtual void HideStreamInfo() = 0;
  virtual void StopAnimations() = 0;  // gAnimsStopped := -1, then EndAnim
  virtual void StreamStatistics() = 0;
};

// One tick. `statusTick` is the window's StatusTick. A step that fails is skipped; a test that
// cannot be evaluated counts as passed.
void StatusTick(int& statusTick, StatusHost& h);

// The position text written at once, as the tick writes it, for a media-player or RealMedia entry
// (nothing in mini mode, for a CD track, or for an entry the tick gives no text).
void PositionTextNow(StatusHost& h);

// The preview player's play count for the current entry `current` (nullptr: none), its count now
// being `now`: while "Loop Movie Previews" is ticked, a count of 1 or less becomes endless and any
// other stays; unticked, the entry's own (a looping entry repeats without end, any other plays once).
int PreviewPlayCount(bool loopPreviews, int now, const Movie* current);

}  // namespace show
}  // namespace vyro
