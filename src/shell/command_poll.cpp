#include "shell/command_poll.h"

namespace vyro::shell {

void CommandTick(std::string& pendingCommand, CommandHost& host) {
  if (!pendingCommand.empty()) {
    host.PumpEvents();
    auto restartButtons = [&] {
      host.BuildButton("PAUSEON");
      host.BuildButton("PLAYON");
    };
    if (pendingCommand == "REDO") {
      host.PreviewMovie(host.CurrentEntry());
      if (host.ShowSliderChecked()) host.ShowSliderStuff();
      restartButtons();
      pendingCommand.clear();
      return;
    }
    if (pendingCommand == "KILL") {
      if (host.LoopCollectionsChecked()) {
        host.SelectRow(0);
        host.PreviewMovie(1);
        pendingCommand.clear();
        if (host.ShowSliderChecked()) host.ShowSliderStuff();
        restartButtons();
      } else if (host.LoopPreviewsChecked()) {
        if (host.CurrentEntry() == host.PlaylistRows())
          host.PauseHotspot();
        else
          host.PlayHotspot();
        pendingCommand.clear();
      }
      // Otherwise "KILL" stays pending, and the mailbox is read all the same.
    }
  }
  if (host.MailboxEmpty()) return;
  const std::string text = host.TakeMailbox();
  if (text.empty()) return;
  host.AddMoviesm(text);
  host.CollectionTotTime();
  host.ClearRM();
  host.Med_previewClear();
  host.ShowSliderStuff();
  host.PreviewMovie(host.EntryCount());
}

}  // namespace vyro::shell
