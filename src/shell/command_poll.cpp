#include "shell/command_poll.h"

namespace vyro::shell {

void CommandTick(std::string& pendingCommand, CommandHost& host) {
  if (!pendingCommand.empty()) {
    host.PumpEvents();
    auto restartButtons = [&] {
      host.BuildButton("PAUSEON");
      host.BuildButton("PLAYON");
    };
    // The slot is emptied as the command is taken up, before it runs: a preview can show a box,
    // and a clip that ends while the box is up posts the next command, which the next tick carries
    // out instead of this one wiping it.
    if (pendingCommand == "REDO") {
      pendingCommand.clear();
      host.PreviewMovie(host.CurrentEntry());
      if (host.ShowSliderChecked()) host.ShowSliderStuff();
      restartButtons();
      return;
    }
    if (pendingCommand == "KILL") {
      if (host.LoopCollectionsChecked()) {
        pendingCommand.clear();
        host.SelectRow(0);
        host.PreviewMovie(1);
        if (host.ShowSliderChecked()) host.ShowSliderStuff();
        restartButtons();
      } else if (host.LoopPreviewsChecked()) {
        pendingCommand.clear();
        if (host.CurrentEntry() == host.PlaylistRows())
          host.PauseHotspot();
        else
          host.PlayHotspot();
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
