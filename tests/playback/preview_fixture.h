#pragma once
// The main window started on the simulated players, with helpers to lay out a collection of
// entries, trace the preview's steps and run the preview's waits on the players' virtual time.
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"

#include <QCoreApplication>
#include <QListWidget>

#include <set>
#include <string>
#include <vector>

namespace vyro::test {

class PreviewTest : public StartedWindowTest {
 protected:
  void SetUp() override {
    StartedWindowTest::SetUp();
    FrmFileOpen& f = MainForm();
    f.PreviewStepHook = [this](const std::string& name) {
      trace.push_back(name);
      if (name == failStep) throw std::runtime_error("step failed");
    };
    // The waits read the virtual clock; every pass lets 10 ms of it go by.
    f.SetPreviewClock([this] { return clockOrigin + world_.now(); },
                      [this] {
                        world_.advance(10);
                        QCoreApplication::processEvents();
                        const std::string c = MainForm().lbl_Novid->text().toStdString();
                        if (captions.empty() || captions.back() != c) captions.push_back(c);
                      });
    dlg_->calls.clear();
  }
  void TearDown() override {
    if (MainFormLoaded()) {
      MainForm().PreviewStepHook = {};
      MainForm().SetPreviewClock({}, {});
      MainForm().AskViewerQuestion = {};
    }
    UnloadCover();
    StartedWindowTest::TearDown();
  }

  // Makes these entries the collection and its playlist.
  void SetEntries(std::vector<Movie> entries) {
    FrmFileOpen& f = MainForm();
    gMovies.Clear();
    f.filList->clear();
    for (Movie& m : entries) {
      f.filList->addItem(QString::fromStdString(m.MovieName()));
      gMovies.Add(std::move(m));
    }
  }
  Movie Local(const std::string& name) {
    Movie m;
    m.Path(media_.string() + "/");
    m.MovieName(name);
    return m;
  }
  static Movie Address(const std::string& address) {
    Movie m;
    m.MovieName(address);
    return m;
  }

  // Previews entry `index` with the trace emptied first.
  std::vector<std::string> Preview(int16_t index, bool forced = false) {
    trace.clear();
    MainForm().PreviewMovie(index, forced);
    return trace;
  }

  // The window's timers that run.
  std::set<std::string> RunningTimers() {
    FrmFileOpen& f = MainForm();
    std::set<std::string> on;
    const std::pair<const char*, QTimer*> timers[] = {{"Timer1", &f.Timer1}, {"Timer2", &f.Timer2},
                                                      {"Timer3", &f.Timer3}, {"Timer4", &f.Timer4}, {"Timer5", &f.Timer5},
                                                      {"Timer6", &f.Timer6}, {"Timer7", &f.Timer7},
                                                      {"Timer8", &f.Timer8}, {"TimePlayShow", &f.TimePlayShow}};
    for (const auto& [name, t] : timers)
      if (t->isActive()) on.insert(name);
    return on;
  }

  std::vector<std::string> trace;
  std::vector<std::string> captions;
  std::string failStep;
  int64_t clockOrigin = 0;
};

}  // namespace vyro::test
