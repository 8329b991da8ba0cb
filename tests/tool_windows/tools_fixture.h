#pragma once
// The main window started on an empty collection, with helpers that set the collection and
// drive the tools' modal windows.
#include "store/playlist.h"
#include "support/main_window_fixture.h"
#include "tool_windows/modal.h"
#include "tool_windows/tool_windows_state.h"

#include <QDialog>
#include <QListWidget>

#include <functional>
#include <utility>

namespace vyro::test {

class ToolsWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_FALSE(Start());
    dlg_->calls.clear();
  }
  void TearDown() override {
    tool_windows::SetModalHook({});
    MainWindowTest::TearDown();
  }

  // Replaces the collection by entries (folder ending in "/", file name) and selects `row`.
  void SetCollection(const std::vector<std::pair<std::string, std::string>>& entries, int row = 0) {
    FrmFileOpen& f = MainForm();
    gMovies.Clear();
    for (const auto& [folder, name] : entries) {
      Movie m;
      m.Path(folder);
      m.MovieName(name);
      gMovies.Add(std::move(m));
    }
    f.filList->clear();
    SubMain::FillPlayList();
    f.filList->setCurrentRow(row);
  }

  // The next modal window of the tools is driven by `drive` (as the window of type W).
  template <class W>
  void Drive(std::function<void(W&)> drive) {
    tool_windows::SetModalHook([drive, this](QDialog& d) {
      auto* w = dynamic_cast<W*>(&d);
      ASSERT_NE(w, nullptr) << "another window opened: " << d.objectName().toStdString();
      ++modalShows_;
      drive(*w);
    });
  }

  int modalShows_ = 0;
};

}  // namespace vyro::test
