#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "base/error.h"
#include "store/main_window.h"

namespace vyro::test {

// A main window that records what the store asks of it; installed for the scope of a test.
class FakeMainWindow : public MainWindow {
 public:
  FakeMainWindow() { previous_ = SetMainWindow(this); }
  ~FakeMainWindow() override { SetMainWindow(previous_); }

  std::vector<std::string> rows;
  int listIndex = -1;
  bool failListIndex = false;
  std::string novidCaption;
  int firstRunShown = 0;
  std::vector<std::string> webShown;
  int webFailures = 0;  // the next N web window shows fail
  int paused = 0;
  bool autoCodecDownload = false;

  void filList_AddItem(const std::string& text) override { rows.push_back(text); }
  int filList_ListIndex() override {
    if (failListIndex) throw Error(5, "Invalid procedure call or argument");
    return listIndex;
  }
  void lbl_Novid_SetCaption(const std::string& caption) override { novidCaption = caption; }
  void frmreq_ShowModal() override { ++firstRunShown; }
  void frmVyroWeb_ShowModal(const std::string& url) override {
    webShown.push_back(url);
    if (webFailures > 0) {
      --webFailures;
      throw Error(7, "Out of memory");
    }
  }
  void Med_Preview_Pause() override { ++paused; }
  void Med_Preview_SetAutoCodecDownload(bool on) override { autoCodecDownload = on; }

 private:
  MainWindow* previous_ = nullptr;
};

}  // namespace vyro::test
