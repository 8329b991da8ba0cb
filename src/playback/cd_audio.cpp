// The main program's CD audio routines (MCIbas) and the playlist's following of the disc.
#include "playback/cd_audio.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "platform/mci/mci.h"
#include "playback/playback_state.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "store/mod_file.h"
#include "store/playlist.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>

#include <cmath>

namespace vyro::playback {
namespace {

// The main window as the follow rule sees it.
class WindowFollowHost : public CdFollowHost {
 public:
  int SelectedIndex() override { return SubMain::SelectedIndex(); }
  int EntryCount() override { return gMovies.Count(); }
  std::string EntryMovieName(int index) override {
    return index >= 1 && index <= gMovies.Count() ? gMovies.Item(index).MovieName() : std::string();
  }
  void SetListIndex(int row) override {
    if (!MainFormLoaded()) return;
    QListWidget* list = MainForm().filList;
    if (row >= 0 && row < list->count()) list->setCurrentRow(row);
  }
  void PreviewMovie(int index) override {
    if (MainFormLoaded()) MainForm().PreviewMovie(int16_t(index), false);
  }
};

CdFollowHost*& installedHost() {
  static CdFollowHost* host = nullptr;
  return host;
}

}  // namespace

CdFollowHost& CurrentCdFollowHost() {
  static WindowFollowHost window;
  return installedHost() ? *installedHost() : window;
}

CdFollowHost* SetCdFollowHost(CdFollowHost* host) {
  CdFollowHost* previous = installedHost();
  installedHost() = host;
  return previous;
}

int TrackOfName(const std::string& movieName) {
  try {
    return int(Val(Right(ModFile::StripExtension(movieName), 2)));
  } catch (const std::exception&) {
    return 0;
  }
}

void FollowDisc(CdFollowHost& host, int discTrack) {
  const int entry = host.SelectedIndex();
  const int entryTrack = TrackOfName(host.EntryMovieName(entry));
  if (discTrack <= entryTrack || host.EntryCount() < 3) return;
  host.SetListIndex(entry);  // the row below the entry's
  host.PreviewMovie(host.SelectedIndex());
}

}  // namespace vyro::playback

namespace MCIbas {

using namespace vyro;

namespace {

constexpr int kReplyLength = 30;
constexpr int kStepReplyLength = 40;

QWidget* mainWindow() { return MainFormLoaded() ? &MainForm() : nullptr; }

// A query: the reply read into a buffer of `length` blanks; a failing query leaves it blank.
std::string query(const std::string& command, int length = kReplyLength) {
  std::string reply(size_t(length), ' ');
  mci::SendString(command, &reply, length);
  return reply;
}

int field(const std::string& reply, long start) {
  return int(Val(Mid(reply, start, 2)));
}

// A number as the old runtime's Str writes it: a blank in place of the sign of a positive one.
std::string numberText(long n) { return (n >= 0 ? " " : "") + std::to_string(n); }

// The CD folder of the entry being played: the current entry's when it is a CD track.
std::string driveOfCurrentEntry() {
  const int cur = SubMain::SelectedIndex();
  if (cur < 1 || cur > gMovies.Count()) return "";
  const Movie& m = gMovies.Item(cur);
  return UCase(ModFile::ExtensionOf(m.MovieName())) == "CDA" ? m.Path() : "";
}

void stepBy(long deltaMs, QWidget* callbackWindow) {
  SendCommand("set cd time format milliseconds", true, callbackWindow);
  const long p = std::lround(Val(query("status cd position wait", kStepReplyLength)));
  // Sent as it falls: the device refuses a target off the disc and nothing moves; no box.
  mci::SendString("play cd from " + std::to_string(p + deltaMs));
  SendCommand("set cd time format tmsf", true, callbackWindow);
}

}  // namespace

void PlayCDTrack(int16_t Track) {
  QWidget* cb = mainWindow();
  mci::UseDrive(driveOfCurrentEntry());
  SendCommand("close all", false, cb);
  if (!SendCommand("open cdaudio alias cd wait shareable", true, cb)) {
    // No drive, or not this one: the box above says so; the preview goes on with the CD stopped.
    StopCD();
    return;
  }
  SendCommand("set cd time format tmsf wait", true, cb);
  bool present = false;
  if (ParseTruth(Trim(query("status cd media present")), present) && present) {
    SendCommand("seek cd to " + numberText(Track), true, cb);
    QCoreApplication::processEvents();
  }
  SendCommand("play cd", true, cb);
  gCDPlaying = true;
  gAudioDisplayOn = true;
}

void PauseCD() { SendCommand("pause cd", true, mainWindow()); }

void ResumeCD() { SendCommand("play cd", true, mainWindow()); }

bool CDPlaying() { return Trim(query("status cd mode")) == "playing"; }

void RewindCD(int32_t Seconds, QWidget* CallbackWindow) { stepBy(-long(Seconds) * 1000, CallbackWindow); }

void ForwardCD(int32_t Seconds, QWidget* CallbackWindow) { stepBy(long(Seconds) * 1000, CallbackWindow); }

void CDPosition(int16_t& Track, int16_t& Minutes, int16_t& Seconds) {
  const std::string r = query("status cd position");
  Track = int16_t(field(r, 1));
  Minutes = int16_t(field(r, 4));
  Seconds = int16_t(field(r, 7));
}

void CDStatus(std::string& Text, int16_t Track) {
  auto trackTable = [] {
    const int n = field(query("status cd number of tracks wait"), 1);
    std::vector<std::string> rows;
    for (int i = 1; i <= n; ++i) rows.push_back(query("status cd length track " + std::to_string(i)));
    return rows;
  };
  if (Text == "Y") {
    std::string r = query("status cd position");
    Text = std::to_string(field(r, 4)) + "m " + std::to_string(field(r, 7)) + "s";
    const std::vector<std::string> rows = trackTable();
    r = query("status cd position");
    const int t = field(r, 1);
    if (t >= 1 && t <= int(rows.size())) {
      const std::string& row = rows[size_t(t - 1)];
      Text += " of " + Mid(row, 1, 2) + "m " + Mid(row, 4, 2) + "s";
    }
    playback::FollowDisc(playback::CurrentCdFollowHost(), t);
  } else if (Text == "D") {
    const std::vector<std::string> rows = trackTable();
    if (Track >= 1 && Track <= int(rows.size())) {
      const std::string& row = rows[size_t(Track - 1)];
      Text = Mid(row, 1, 2) + "m " + Mid(row, 4, 2);
    }
  }
}

void LoadCDTrack(int16_t Track) {
  std::string status = "Y";
  CDStatus(status, 0);
  PlayCDTrack(Track);
  if (!MainFormLoaded()) return;
  MainForm().filList->setEnabled(true);
  MainForm().mnu_Dummy->setEnabled(true);
}

}  // namespace MCIbas
