/*
 * Hands a message to the first taker of three: the innermost living capture, the installed shower,
 * or standard error. The codec prompt goes another way, asking through a message box and, on yes,
 * working the main window's preview player.
 */
#include "store/message_calls.h"

#include <atomic>
#include <iostream>

#include "platform/dialogs/dialogs.h"
#include "store/main_window.h"

namespace vyro {

namespace {

ScopedMessageCapture* g_capture = nullptr;

std::atomic<MessageWindowShower>& Shower() {
  static std::atomic<MessageWindowShower> shower{nullptr};
  return shower;
}

}  // namespace

void SetMessageWindowShower(MessageWindowShower shower) { Shower() = shower; }

// Captures form a stack linked through previous_, so they must end in the reverse order of their
// making, or g_capture is left pointing at a dead one.
ScopedMessageCapture::ScopedMessageCapture() : previous_(g_capture) { g_capture = this; }
ScopedMessageCapture::~ScopedMessageCapture() { g_capture = previous_; }

namespace SubMain {

void ShowMessageWindow(const std::string& message, const std::string& caption, const std::string& heading,
                       int16_t modeless) {
  if (g_capture) {
    g_capture->shown.push_back({message, caption, heading, modeless == 0});
    return;
  }
  // Read once into a local, so the pointer tested is the pointer called even if another thread
  // replaces it.
  if (MessageWindowShower show = Shower()) {
    show(message, caption, heading, modeless);
    return;
  }
  std::cerr << heading << "\n" << message << std::endl;
}

void PromptCodecDownload(const std::string& name, const std::string& errorText) {
  // The match is exact: this one text asks nothing, any other brings up the question.
  if (errorText == "Failed to set the property on this stream.") return;
  const std::string text = "An error has occurred while trying to load the Movie - <" + name + ">" + "\r\n" +
                           "The most probable cause of this error is that the CODEC required to play " + "\r\n" +
                           "this Movie is not installed on this Computer." + "\r\n" +
                           " If you wish, Vyro can now connect to the Internet and attempt to download this CODEC. " +
                           "\r\n" + "Do you wish Vyro to Download the Codec " + "\r\n";
  if (dialogs::MsgBox(text, dialogs::YesNo, "Vyro Warning - Download CODEC ") != dialogs::Yes) return;
  if (MainWindow* w = TheMainWindow()) {
    w->Med_Preview_Pause();
    w->Med_Preview_SetAutoCodecDownload(true);
  }
}

}  // namespace SubMain
}  // namespace vyro
