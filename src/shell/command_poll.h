#pragma once
#include <string>

// The command timer's work (Timer6, every 650 ms): first the end-of-clip command a player has
// posted ("REDO" or "KILL"), then the hand-over mailbox of a second start.
namespace vyro::shell {

// What a tick needs of the main window.
class CommandHost {
 public:
  virtual ~CommandHost() = default;
  virtual void PumpEvents() = 0;
  virtual int CurrentEntry() = 0;            // iCurMov
  virtual int PlaylistRows() = 0;
  virtual int EntryCount() = 0;
  virtual bool ShowSliderChecked() = 0;
  virtual bool LoopCollectionsChecked() = 0;
  virtual bool LoopPreviewsChecked() = 0;
  virtual void SelectRow(int row) = 0;
  virtual void PreviewMovie(int index) = 0;  // not forced
  virtual void ShowSliderStuff() = 0;        // with ReSizeMarks False
  virtual void BuildButton(const std::string& key) = 0;
  virtual void PauseHotspot() = 0;           // as a click on Lbl_PauseGraphic
  virtual void PlayHotspot() = 0;            // as a click on Lbl_PlayGraphic
  // The mailbox: the oldest text handed over, "" when it is empty.
  virtual bool MailboxEmpty() = 0;
  virtual std::string TakeMailbox() = 0;
  virtual void AddMoviesm(const std::string& files) = 0;
  virtual void CollectionTotTime() = 0;
  virtual void ClearRM() = 0;
  virtual void Med_previewClear() = 0;
};

// One tick. `pendingCommand` is the window's PendingCommand. A "KILL" that stays pending does not
// keep the mailbox from being read; a "REDO" ends the tick before the mailbox.
void CommandTick(std::string& pendingCommand, CommandHost& host);

}  // namespace vyro::shell
