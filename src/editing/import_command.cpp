// The media import: the one command through which media files, CD tracks, still pictures, web
// pages and internet streams enter the collection. Each name becomes an entry and a playlist row;
// its kind decides its player; the players measure it, or refuse it with a box.
#include "editing/editing_part.h"
#include "editing/editing_rules.h"
#include "editing/import_rules.h"
#include "editing/import_state.h"

#include "base/error.h"
#include "base/file_names.h"
#include "base/folders.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "base/variant.h"
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/clip_length.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "platform/system/system.h"
#include "playback/cd_audio.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/error_log.h"
#include "store/file_analysis.h"
#include "store/mod_file.h"
#include "store/playlist.h"
#include "show/show_state.h"
#include "tool_windows/tool_windows_state.h"

#include <QListWidget>
#include <QMenu>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>

namespace vyro::editing {
namespace {

constexpr int16_t kOn = -1;
constexpr int16_t kOff = 0;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The name an entry keeps: trimmed of blanks at both ends, except that a file whose name begins
// with blanks keeps them where the folder has a file of that name: the file named is the one added,
// never another that only reads alike.
std::string EntryName(const std::string& folder, const std::string& name) {
  const std::string trimmed = Trim(name);
  const std::string whole = RTrim(name);
  if (whole == trimmed || name.find("://") != std::string::npos) return trimmed;
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(folder + whole), ec) ? whole : trimmed;
}

// One call of the import, with the state that lives for the call only.
class ImportCall {
 public:
  explicit ImportCall(FrmFileOpen& w) : w_(w), budget_(&ImportNowMs) {}

  void Run(const std::string& FilesToAdd);

 private:
  // The steps of the call.
  void StartupWait();
  void StopAndReset();
  std::vector<std::string> AskForNames();
  void ClearPlayers();
  void BusyState();
  void AddName(const std::string& folder, const std::string& name);
  void Finish();
  void ErrorExit();
  void EmptyLayout();
  void ReportNotAdded();

  // Classification (of the last entry).
  void Classify();
  void ClassifyLocal(Movie& m);
  void ClassifyAddress(Movie& m);
  void FinishAddress();
  // Probing, completion or refusal.
  void RealLengthProbe(Movie& m);
  void CommonStep();
  void CdTrack(Movie& m);
  void QuickTime(const std::string& file);
  void Still(const std::string& file);
  void MediaPlayerProbe(Movie& m, const std::string& kind);
  // The last entry's row selected as the current one.
  void SelectLastRow();
  // Takes the last entry and the selected row out; `box` 1 to 3 is shown after (0: none), and the
  // file is named among those not added.
  void Refuse(int box);
  void Refuse(const Box& box);
  void TakeOutLast();
  void ShowBox(const Box& b);
  bool StayOnTop() { return w_.Checked(menus::mnu_StayOnTop); }
  Movie& Last() { return gMovies.Item(gMovies.Count()); }

  FrmFileOpen& w_;
  PollBudget budget_;
  bool cdMark_ = false;
  bool savedAutoAnim_ = false;
  std::string current_;                 // the file being added (for the closing box)
  std::vector<std::string> notAdded_;   // refused or failed, in order
};

void ImportCall::Run(const std::string& FilesToAdd) {
  savedAutoAnim_ = gSettings.CDAutoAnim();
  try {
    StartupWait();
    StopAndReset();
    std::vector<std::string> lists = {FilesToAdd};
    if (FilesToAdd.empty()) lists = AskForNames();
    ClearPlayers();
    std::vector<NameList> names;
    for (const std::string& list : lists) {
      names.push_back(ParseNameList(list));
      gSettings.LoadFrom(names.back().folder);
    }
    w_.FraDetsONOFF(kOff);
    BusyState();
    for (const NameList& group : names)
      for (const std::string& name : group.names) AddName(group.folder, name);
    Finish();
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception& e) {
    if (!dialogs::IsCancelError(e)) SubMain::LogError("Adding media failed: " + std::string(e.what()), false, false);
    ErrorExit();
  }
}

// While the start-up clip plays, its finishing tick runs first (directly: waiting for the timer's
// next tick would only cost its period), then the wait makes sure the timer is off.
void ImportCall::StartupWait() {
  if (!(gStartupClipPlaying && w_.IntroEnder.isActive())) return;
  gStartupClipPlaying = false;
  w_.IntroEnder_Timer();
  while (w_.IntroEnder.isActive()) {
    if (!budget_.Spend()) break;
    if (budget_.Polls() % 10 == 0) ImportPump();
  }
  w_.IntroEnder.stop();
  w_.SetChecked(menus::mnu_ShowSlider, false);
  w_.ShowSliderStuff(false);
  shell::SetTop(w_.Lbl_Pos, 3500);
  shell::SetLeft(w_.Lbl_Pos, 4150);
}

void ImportCall::StopAndReset() {
  w_.EndAnim();
  gAnimsStopped = true;
  cdMark_ = false;
  gCDIdentDone = false;
  gSettings.CDAutoAnim(false);
  w_.Timer4.stop();
  MCIbas::StopCD();
}

// The open dialog; its cancel raises the cancel error. Returns the chosen names in the NUL form.
std::vector<std::string> ImportCall::AskForNames() {
  gAddingMedia = true;
  dialogs::FileDialogRequest r;
  r.title = kAddDialogTitle;
  r.filter = AddFilterText();
  r.filterIndex = kAddFilterIndex;
  r.initialFolder = DialogStartFolder(gSettings.LoadFrom(), HomeFolder().string() + "/");
  r.multiSelect = true;
  r.mustExist = true;
  const dialogs::FileDialogResult chosen = dialogs::ShowOpen(r);
  ImportPump();
  return NameListsOfChosen(chosen.files);
}

void ImportCall::ClearPlayers() {
  w_.ClearRM();
  media::MediaPlayer* p = w_.Med_Preview;
  shell::SetLeft(p, 20000);
  p->setClipSource("");
  p->hide();
  w_.Lbl_Pos->hide();
  w_.filList->setEnabled(false);
  w_.mnu_Dummy->setEnabled(false);
}

void ImportCall::BusyState() {
  w_.Med_Preview->hide();
  w_.Timer1.stop();
  w_.Timer4.stop();
  w_.Timer2.stop();
  w_.setCursor(Qt::WaitCursor);
  w_.lbl_Novid->hide();
  w_.lbl_Novid->setText("Loading.. Please Wait");
  w_.PosNoVid();
  w_.lbl_Novid->show();
  shell::SetLeft(w_.RealAudio1, 20000);
  w_.Timer2.start();
  w_.DisabAll(kOff);
}

// One name. A failure takes out the entry it left half made (and its row), is logged, and the
// next name follows; the names not added are named in one box at the end.
void ImportCall::AddName(const std::string& folder, const std::string& name) {
  const int entriesBefore = gMovies.Count();
  const int rowsBefore = w_.filList->count();
  const std::string kept = EntryName(folder, name);
  current_ = name.find("://") != std::string::npos ? kept : folder + kept;
  try {
    Movie m;
    m.MovieName(kept);
    m.Path(folder);
    m.Orderinplaylist(int16_t(gMovies.Count() + 1));
    shell::Skip([&] { w_.PlaylistTitle(); });
    gMovies.Add(std::move(m));
    Classify();
    if (gMovies.Count() > entriesBefore) Trace("added " + Last().Path() + Last().MovieName());
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception& e) {
    shell::Skip([&] {
      while (gMovies.Count() > entriesBefore) gMovies.Remove(gMovies.Count());
    });
    shell::Skip([&] {
      while (w_.filList->count() > rowsBefore) delete w_.filList->takeItem(w_.filList->count() - 1);
    });
    SubMain::LogError("Adding media: " + current_ + " was not added: " + e.what(), false, false);
    notAdded_.push_back(current_);
  }
  w_.setCursor(Qt::WaitCursor);
  ImportPump();
  ImportPump();
}

// ---- Classification --------------------------------------------------------------------------------

void ImportCall::Classify() {
  Movie& m = Last();
  if (IsInternetAddress(m.Path(), m.MovieName()))
    ClassifyAddress(m);
  else
    ClassifyLocal(m);
}

void ImportCall::ClassifyLocal(Movie& m) {
  const std::string file = m.Path() + m.MovieName();
  std::string row = system::FindFileName(file).value_or("");
  const bool found = !row.empty() || system::FindFileName(Trim(m.Path()) + Trim(m.MovieName())).has_value();
  if (row.empty()) row = system::FindFileName(Trim(m.Path()) + Trim(m.MovieName())).value_or("");
  w_.filList->addItem(Q(row));
  const LocalKind kind = LocalKindOf(KindOf(m.MovieName()));
  if (kind == LocalKind::Other) return CommonStep();
  // The RealMedia and web kinds get no probe of the media player: a file that is not there is
  // refused here, before the RealMedia control or the web window is given it.
  if (!found) {
    SelectLastRow();
    return Refuse(3);
  }
  if (kind == LocalKind::RealMedia) {
    m.IsTrueRM(true);
    RealLengthProbe(m);
  } else {
    m.IsHTML(true);
  }
  CommonStep();
}

void ImportCall::ClassifyAddress(Movie& m) {
  m.Path("");
  w_.filList->addItem(Q(Trim(m.Path()) + Trim(m.MovieName())));
  switch (AddressKindOf(Trim(KindOf(m.MovieName())))) {
    case AddressKind::RealMedia:
      m.IsTrueRM(true);
      return CommonStep();
    case AddressKind::MediaPlayer:
      return CommonStep();
    case AddressKind::Web:
      m.IsHTML(true);
      return CommonStep();
    case AddressKind::QuickTime:
      m.IsTrueQT4(true);
      return CommonStep();
    case AddressKind::Unlisted:
      if (gAddingWebPage)
        m.IsHTML(true);
      else
        m.IsTrueRM(true);
      gAddingWebPage = false;
      return FinishAddress();
  }
}

void ImportCall::FinishAddress() {
  SelectLastRow();
  w_.Med_Preview->setEnabled(false);
  shell::SetLeft(w_.Med_Preview, 10000);
  SubMain::AnalyseFile(int16_t(gMovies.Count()));
}

// ---- Probing ----------------------------------------------------------------------------------------

void ImportCall::RealLengthProbe(Movie& m) {
  realplayer::RealPlayer* rm = w_.RealAudio1;
  rm->setRmSource(NameToQString(Trim(m.Path() + m.MovieName())));
  rm->RmPlay();
  while (!(rm->RmLength() > 0)) {
    if (!budget_.Spend()) break;
    ImportPump();
  }
  rm->RmPlayPause();
  ImportPump();
  rm->RmSoundOff(false);
  m.DurationTime(Variant(NumberText(double(rm->RmLength()) / 1000.0)));
  rm->RmStop();
  rm->setRmSource("");
  w_.RMEndCount = 0;
}

void ImportCall::SelectLastRow() {
  QListWidget* list = w_.filList;
  list->setCurrentRow(list->count() - 1);
  gSettings.IsDirty(true);
  list->setCurrentRow(list->currentRow());
}

void ImportCall::CommonStep() {
  SelectLastRow();
  w_.Med_Preview->setEnabled(false);
  shell::SetLeft(w_.Med_Preview, 10000);
  SubMain::AnalyseFile(int16_t(gMovies.Count()));
  Movie& m = Last();
  if (SubMain::IsSelectedCDTrack()) return CdTrack(m);
  m.Path(Trim(m.Path()));
  const std::string file = Trim(m.Path() + m.MovieName());
  const std::string kind = KindOf(m.MovieName());
  switch (ProbePathOfName(m.MovieName())) {
    case ProbePath::QuickTime:
      return QuickTime(file);
    case ProbePath::Still:
      return Still(file);
    case ProbePath::Complete:
      return;
    case ProbePath::MediaPlayer:
      return MediaPlayerProbe(m, kind);
  }
}

void ImportCall::CdTrack(Movie& m) {
  // A track of a disc that cannot be played (an image that cannot be read, an empty drive, a
  // track the disc lacks) is refused here, once, with the reason: the device would refuse every
  // command that follows, each with its box.
  if (const std::string why = cd::WhyNoTrack(Trim(m.Path() + m.MovieName())); !why.empty())
    return Refuse(TrackRefusalBox(why));
  cdMark_ = true;
  const std::string digits = Right(ModFile::StripExtension(m.MovieName()), 2);
  if (digits.size() != 2 || !std::isdigit(static_cast<unsigned char>(digits[0])) ||
      !std::isdigit(static_cast<unsigned char>(digits[1])))
    throw Error(err::TypeMismatch, "The CD track's name does not end in its number: " + m.MovieName());
  const int16_t track = int16_t(std::stoi(digits));
  MCIbas::LoadCDTrack(track);
  m.Resolution(Variant("N/A"));
  std::string length = "D";
  MCIbas::CDStatus(length, track);
  m.DurationTime(Variant(length));
  m.LoopStart(Variant::Integer(0));
  m.LoopEnd(Variant(length));
  m.LoopForever(false);
  m.DurationFrames(Variant("N/A"));
  m.Size("N/A");
}

void ImportCall::QuickTime(const std::string& file) {
  MCIbas::StopCD();
  media::MediaPlayer* p = w_.Med_Preview;
  p->setStartOnLoad(false);
  p->setClipSource(w_.Checked(menus::mnu_Movpref) ? NameToQString(file) : QString());
  p->hide();
  if (p->PlayerErrorText().isEmpty() && p->Duration() > 0) return MediaPlayerProbe(Last(), "MOV");
  if (w_.PreviewQT4OnAdd(file)) {
    if (!w_.DidPlayAdd()) Refuse(0);
  } else {
    Refuse(1);
  }
}

void ImportCall::Still(const std::string& file) {
  w_.SetChecked(menus::mnu_ShowSlider, false);
  w_.ShowSliderStuff(false);
  if (w_.PreviewQT4OnAdd(file)) {
    if (!w_.DidPlayAdd()) Refuse(0);
  } else {
    w_.mnu_Dummy->setEnabled(true);
    Refuse(2);
  }
}

void ImportCall::MediaPlayerProbe(Movie& m, const std::string& kind) {
  media::MediaPlayer* p = w_.Med_Preview;
  const bool address = IsInternetAddress(m.Path(), m.MovieName());
  if (address) {
    p->setCodecDownloadAllowed(true);
    p->setStartOnLoad(true);
  } else {
    // The probe loads the file out of sight: it is measured, not played.
    p->setStartOnLoad(false);
  }
  shell::SetLeft(p, 20000);
  if (!gSettings.DefaultStartupVid().empty()) p->setStartOnLoad(false);
  // A local clip whose length the library only guesses at the open is read through meanwhile: its
  // length is the same however far the player has read by the time it is measured.
  media::LengthRead exactLength;
  if (!address) exactLength = media::LengthRead(m.Path() + m.MovieName());
  p->setClipSource(NameToQString(m.Path() + m.MovieName()));
  if (p->OpenTimedOut()) return Refuse(SlowOpenBox(media::MediaPlayer::kLocalOpenTimeoutMs / 1000));
  if (!p->PlayerErrorText().isEmpty()) return Refuse(3);
  if (kind != "ASF" && kind != "ASX" && !(p->Duration() > 0) && !address) {
    if (StayOnTop()) w_.OnTop(kOff);
    if (kind == "MP3") {
      m.IsTrueRM(true);
    } else {
      const Box b = RefusalBox(4);
      dialogs::MsgBox(b.text, b.style, b.title);
    }
    if (StayOnTop()) w_.OnTop(kOn);
    w_.filList->setEnabled(true);
  }
  if (w_.Checked(menus::mnu_DefZoom200)) {
    m.Playsize(8496);
    m.ZoomLevel(Variant("200%"));
  }
  if (w_.Checked(menus::mnu_DefZoom300)) {
    m.Playsize(12896);
    m.ZoomLevel(Variant("300%"));
  }
  // The picture size of the loaded clip, in pixels (0x0 for sound only).
  m.Resolution(Variant(std::to_string(p->ImageWidth()) + "x" + std::to_string(p->ImageHeight())));
  p->setPositionUnit(0);
  const std::optional<double> length = exactLength.take();
  const double seconds = length.value_or(p->Duration());
  m.DurationTime(Variant::Double(seconds));
  m.LoopStart(Variant::Integer(0));
  m.LoopEnd(Variant::Double(seconds));
  m.LoopForever(false);
  p->setPositionUnit(1);
  const double frameTime = p->UnitToSeconds(1);
  m.DurationFrames(Variant::Double(length ? (frameTime > 0 ? std::round(*length / frameTime) : 0) : p->Duration()));
  p->setPositionUnit(0);
  w_.mnu_Dummy->setEnabled(true);
  w_.lbl_Novid->hide();
}

void ImportCall::TakeOutLast() {
  gMovies.Remove(gMovies.Count());
  const int row = w_.filList->currentRow();
  if (row >= 0) delete w_.filList->takeItem(row);
}

void ImportCall::Refuse(int box) {
  if (box == 0) return TakeOutLast();
  Refuse(RefusalBox(box));
}

void ImportCall::Refuse(const Box& box) {
  TakeOutLast();
  notAdded_.push_back(current_);
  ShowBox(box);
}

void ImportCall::ShowBox(const Box& b) {
  if (StayOnTop()) w_.OnTop(kOff);
  dialogs::MsgBox(b.text, b.style, b.title);
  if (StayOnTop()) w_.OnTop(kOn);
}

// ---- The ends of a call ---------------------------------------------------------------------------

void ImportCall::Finish() {
  const bool startupLayout = !gSettings.DefaultStartupVid().empty();
  media::MediaPlayer* p = w_.Med_Preview;
  w_.DisabAll(kOn);
  w_.unsetCursor();
  w_.lbl_Novid->hide();
  w_.Timer2.stop();
  if (savedAutoAnim_) gSettings.CDAutoAnim(true);
  w_.filList->setEnabled(true);
  shell::SetLeft(p, 20000);
  const int16_t count = int16_t(gMovies.Count());
  if (count == 0) {
    // Every name was refused on an empty collection: the window shows its empty state.
    EmptyLayout();
    w_.EnabledMenus();
    gAddingMedia = false;
    gAddingWebPage = false;
    ReportNotAdded();
    return;
  }
  if (!startupLayout) {
    shell::SetHeight(p, 2155);
    shell::SetWidth(p, 3700);
    p->setDisplaySize(4);
    w_.PreviewMovie(count, true);
    w_.CollectionTotTime();
    w_.ShowSliderStuff(false);
  } else {
    shell::SetTop(w_.Lbl_Pos, 200);
    shell::SetLeft(w_.Lbl_Pos, 1100);
    w_.SetChecked(menus::mnu_AllDetOff, true);
    const Movie& last = gMovies.Item(count);
    if (!last.IsTrueRM() && !IsSoundKind(KindOf(last.MovieName()))) {
      p->PausePlayback();
      p->hide();
      p->setDisplaySize(4);
      shell::SetHeight(p, 3232.5);
      shell::SetWidth(p, 5550);
      p->show();
      p->StartPlayback();
      if (shell::Height(p) > 3232.5) w_.PreviewMovie(count, true);
      shell::SetTop(p, w_.Height() / 2 - shell::Height(p) / 2);
      shell::SetLeft(p, w_.Width() / 2 - shell::Width(p) / 2 + 200);
      p->show();
    } else {
      w_.PreviewMovie(count, true);
    }
    w_.SetChecked(menus::mnu_ShowSlider, true);
    w_.SweepDone = true;
    w_.ShowSliderStuff(false);
  }
  gAddingMedia = false;
  w_.unsetCursor();
  w_.Timer1.start();
  p->setMute(w_.Checked(menus::mnu_Audio));
  w_.EnabledMenus();
  w_.filList->update();
  w_.filList->setEnabled(true);
  if (!startupLayout) {
    shell::SetHeight(p, 2155);
    shell::SetWidth(p, 3700);
    p->setDisplaySize(4);
    if (!w_.Checked(menus::mnu_AllDetOff)) {
      const double nameHeight = shell::Height(w_.Lbl_Name);
      shell::SetTop(p, shell::Top(w_.Lbl_Name) + nameHeight + nameHeight / 2);
      const double marker = shell::Left(w_.LblMarker);
      shell::SetLeft(p, (w_.Width() - marker) / 2 + marker - shell::Width(p) / 2);
    } else {
      shell::SetTop(p, w_.Height() / 2 - shell::Height(p) / 2);
      shell::SetLeft(p, w_.Width() / 2 - shell::Width(p) / 2);
    }
  } else {
    w_.SetChecked(menus::mnu_ShowSlider, false);
  }
  if (cdMark_) {
    w_.CDIdentTried = false;
    w_.mnu_CDDBIDNow_Click();
    gCDIdentDone = true;
  }
  if (startupLayout) w_.CollDetsONOFF(kOff);
  gAddingWebPage = false;
  ReportNotAdded();
}

// The empty collection: the pulsing prompt, no playlist, no totals.
void ImportCall::EmptyLayout() {
  const auto step = [](auto&& f) { shell::Skip(f); };
  media::MediaPlayer* p = w_.Med_Preview;
  step([&] { w_.lbl_Novid->setText("Right Click to Add Media"); });
  step([&] { w_.lbl_Novid->show(); });
  step([&] { w_.unsetCursor(); });
  step([&] { w_.Timer2.start(); });
  step([&] { p->setClipSource(""); });
  step([&] { p->hide(); });
  step([&] { w_.filList->hide(); });
  step([&] { w_.Label12->setText(""); });
  step([&] { w_.Label15->setText(""); });
  step([&] { p->setMute(w_.Checked(menus::mnu_Audio)); });
  step([&] { w_.mnu_Dummy->setEnabled(true); });
  step([&] { w_.Updatecoldets(); });
  step([&] {
    if (w_.Checked(menus::mnu_Easy))
      RemoteControl().Show();
    else
      RemoteControl().Hide();
  });
  step([&] { w_.filList->update(); });
  step([&] { gAddingMedia = false; });
  step([&] { w_.Lbl_Pos->hide(); });
}

void ImportCall::ErrorExit() {
  const auto step = [](auto&& f) { shell::Skip(f); };
  media::MediaPlayer* p = w_.Med_Preview;
  step([&] { w_.unsetCursor(); });
  step([&] { w_.lbl_Novid->hide(); });
  step([&] { w_.Timer2.stop(); });
  step([&] { w_.DisabAll(kOn); });
  step([&] { w_.EnabledMenus(); });
  step([&] {
    if (savedAutoAnim_) gSettings.CDAutoAnim(true);
  });
  if (gMovies.Count() == 0) {
    EmptyLayout();
  } else {
    step([&] { w_.lbl_Novid->hide(); });
    step([&] { w_.lbl_Novid->setText("Add Media - Right Click to Add Media"); });
    step([&] { w_.Timer2.stop(); });
    step([&] { w_.unsetCursor(); });
    step([&] {
      for (int n : {1021, 1108, 27, 29, 1020, 1107, 23, 24, 1086, 1088, 26}) p->setOption(n, false);
    });
    step([&] { p->setToolTip("Right Click to Add Media."); });
    step([&] { w_.filList->setToolTip("Right Click to Add Media."); });
    step([&] { w_.filList->setEnabled(true); });
    step([&] { w_.mnu_Dummy->setEnabled(true); });
    step([&] { p->setMute(w_.Checked(menus::mnu_Audio)); });
    step([&] {
      if (w_.Checked(menus::mnu_Easy))
        RemoteControl().Show();
      else
        RemoteControl().Hide();
    });
    step([&] { gAddingMedia = false; });
  }
  gAddingWebPage = false;
  step([&] { ReportNotAdded(); });
}

void ImportCall::ReportNotAdded() {
  if (notAdded_.empty()) return;
  ShowBox(NotAddedBox(notAdded_));
}

}  // namespace

// The window's import command.
void EditingPart::AddMoviesm(const std::string& FilesToAdd) {
  ImportCall call(w_);
  call.Run(FilesToAdd);
}

}  // namespace vyro::editing
