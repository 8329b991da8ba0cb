#pragma once
#include "shell/windows.h"

// A stand-in for the position-and-size editor until the settings windows build it: it keeps only
// whether it is loaded and shown.
namespace vyro::settings_windows {

// Frm_Posit: the modeless position-and-size editor.
class PositionEditorWindow : public SubWindow {
 public:
  void Show() override {
    loaded_ = true;
    SubWindow::Show();
  }
  // Closes the window: hidden and no longer loaded.
  void Unload() {
    visible_ = false;
    loaded_ = false;
  }
  bool Loaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

PositionEditorWindow& Frm_Posit();

}  // namespace vyro::settings_windows
