// The status timer (Timer1) on the main window: the position text, the tool tips, the RealMedia
// details refresh and the looping choice from the players, and its last stage, the stream
// statistics into the Stream Info window and the buffering label.
#include "show/show_part.h"

#include "base/colour.h"
#include "base/plain_text.h"
#include "base/strings.h"
#include "info/frm_stream_info.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/cd_audio.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "show/show_state.h"
#include "show/status_tick.h"
#include "show/stream_stats.h"
#include "store/collection.h"
#include "store/playlist.h"
#include "store/vyro2.h"
#include "transport/line_control.h"

#include <QDateTime>
#include <QListWidget>
#include <QLocale>

#include <optional>
#include <stdexcept>

namespace vyro::show {

namespace {

// A statistic the player cannot give fails its step, so its label keeps its text.
template <class T>
T Given(const std::optional<T>& v) {
  // Throwing, rather than returning a default, keeps a missing figure from passing for a real one
  // such as 0 or an empty text.
  if (!v) throw std::runtime_error("the player gives no such statistic");
  // Returned by value, so the result outlives the optional passed in, even a temporary one.
  return *v;
}

// Answers both interfaces from the live windows, players, collection and settings. It keeps
// nothing but the window reference, so it can be built on the stack for a single call. Whatever
// must last from one tick to the next has to live elsewhere, as the tick counter does on the main
// window.
class WindowStatus : public StatusHost, public StreamStatsHost {
 public:
  explicit WindowStatus(FrmFileOpen& w) : w_(w) {}

  // ---- StatusHost
  bool MiniMode() override { return gMiniMode; }
  bool MainVisible() override { return w_.isVisible(); }
  // Qt still reports a minimised window as visible, so this is a separate question from
  // MainVisible, and StatusTick asks it inside its visible branch.
  bool MainMinimised() override { return w_.WindowState() == 1; }
  int EntryCount() override { return gMovies.Count(); }
  // Looked up again on each call, so the steps of one tick follow a selection that changes between
  // them. The entry belongs to gMovies.
  Movie& CurrentEntry() override { return gMovies.Item(w_.iCurMov()); }
  int CurrentIndex() override { return w_.iCurMov(); }
  bool IsSelectedCDTrack() override { return SubMain::IsSelectedCDTrack(); }
  bool MinimalDetails() override { return w_.Checked(menus::mnu_AllDetOff); }
  bool ToolTipsOn() override { return gSettings.ToolTipsOn(); }
  bool LoopPreviews() override { return w_.Checked(menus::mnu_Looping); }
  bool DefaultStartupVidEmpty() override { return gSettings.DefaultStartupVid().empty(); }
  bool PreviewHoldsFile() override { return !w_.Med_Preview->FileName().isEmpty(); }
  int PreviewDisplayUnit() override { return w_.Med_Preview->DisplayMode(); }
  double PreviewPosition() override { return w_.Med_Preview->CurrentPosition(); }
  double PreviewDuration() override { return w_.Med_Preview->Duration(); }
  void PreviewSwitchesOff() override {
    w_.Med_Preview->setOption(23, false);
    w_.Med_Preview->setOption(26, false);
  }
  int PreviewPlayCount() override { return w_.Med_Preview->PlayCount(); }
  void SetPreviewPlayCount(int count) override { w_.Med_Preview->setPlayCount(count); }
  // Qt draws a tool tip that looks like markup as rich text, and an entry's name may hold such
  // characters, so the text goes through PlainToolTip first.
  void SetPreviewToolTip(const std::string& text) override {
    w_.Med_Preview->setToolTip(PlainToolTip(QString::fromStdString(text)));
  }
  bool PlayersHoldAnotherEntry() override { return ShowPart::PlayersHoldAnotherEntry(w_); }
  double RealPositionMs() override { return w_.RealAudio1->RmPosition(); }
  double RealLengthMs() override { return w_.RealAudio1->RmLength(); }
  bool RealHasSource() override { return !w_.RealAudio1->RmSource().isEmpty(); }
  void SetRealLoop(bool on) override { w_.RealAudio1->RmRepeat(on); }
  void RealRefresh() override {
    w_.RealAudio1->displayCall(289);
    w_.RealAudio1->dispatchCall(277, {true});
  }
  std::string CDStatus() override {
    // The string is both handed in and returned: it starts as "Y", and the result is whatever the
    // call leaves in it.
    std::string text = "Y";
    MCIbas::CDStatus(text, 0);
    return text;
  }
  void SetPositionText(const std::string& text) override { w_.Lbl_Pos->setText(QString::fromStdString(text)); }
  void SetPlaylistToolTip(const std::string& text) override { w_.filList->setToolTip(PlainToolTip(QString::fromStdString(text))); }
  void SetIconCaption(const std::string& text) override { IconForm().SetCaption(text); }
  std::string NameCaption() override { return w_.Lbl_Name->text().toStdString(); }
  std::string SelectedRowText() override {
    const QListWidgetItem* row = w_.filList->currentItem();
    // An empty text in place of the throw would differ from the name caption in StatusTick's
    // comparison and make it redraw the details with no row selected.
    if (!row) throw std::runtime_error("no playlist row is selected");
    return row->text().toStdString();
  }
  void Displaymovieinfo(int index) override { w_.Displaymovieinfo(int16_t(index)); }
  // The loaded test comes first, so the window is not asked for while it is not loaded.
  // HideStreamInfo has no such test and relies on its caller asking here before.
  bool StreamInfoVisible() override { return info::StreamInfoLoaded() && info::StreamInfoWindow().isVisible(); }
  void HideStreamInfo() override { info::StreamInfoWindow().hide(); }
  void StopAnimations() override {
    // Raised before EndAnim, so code run by that call already finds the flag set.
    gAnimsStopped = true;
    w_.EndAnim();
  }
  // The qualifier is needed: inside the class the plain name finds this member, which takes no
  // argument. The same object is handed on in its second role, as the StreamStatsHost.
  void StreamStatistics() override { show::StreamStatistics(*this); }

  // ---- StreamStatsHost
  long Bandwidth() override { return Given(w_.Med_Preview->ConnectedBandwidth()); }
  long ReceptionRate() override { return Given(w_.Med_Preview->ReceptionRate()); }
  // The player gives a plain number here, not an optional, so this one needs no Given.
  long BufferingProgress() override { return w_.Med_Preview->BufferingPercent(); }
  long PacketsLost() override { return Given(w_.Med_Preview->PacketsLost()); }
  std::string ChannelDescription() override { return Given(w_.Med_Preview->ChannelDescription()).toStdString(); }
  std::string ChannelName() override { return Given(w_.Med_Preview->ChannelName()).toStdString(); }
  std::string ChannelURL() override { return Given(w_.Med_Preview->ChannelUrl()).toStdString(); }
  std::string ContactEmail() override { return Given(w_.Med_Preview->ContactEmail()).toStdString(); }
  std::string CreationDate() override {
    const QDateTime d = Given(w_.Med_Preview->CreationDate());
    // Only the day is kept, in the short form of the system's locale, so the same clip can read
    // differently on two machines.
    return QLocale::system().toString(d.date(), QLocale::ShortFormat).toStdString();
  }
  std::string MediaInfo(int which) override { return w_.Med_Preview->MediaInfoText(which).toStdString(); }
  int CodecCount() override { return w_.Med_Preview->StreamTotal(); }
  std::string CodecDescription(int index) override { return w_.Med_Preview->CodecText(index).toStdString(); }
  bool Seekable() override { return w_.Med_Preview->Seekable(); }
  void SetInfoLabel(std::string_view label, const std::string& text) override {
    info::StreamInfoWindow().SetValue(label, text);
  }
  void SetProgressBar(double value) override { info::StreamInfoWindow().SetProgress(value); }
  bool CurrentIsRealMedia() override { return CurrentEntry().IsTrueRM(); }
  bool IsASFASXStream() override { return w_.IsASFASXStream(); }
  // The visibility questions on the labels and the slider use isHidden, which tells whether the
  // control itself was hidden. isVisible would also be false while the main window is hidden, and
  // StatusTick runs the statistics stage in that state too.
  bool SliderTrackVisible() override { return !w_.Line1->isHidden(); }
  bool ClickStripVisible() override { return !w_.Lbl_Line->isHidden(); }
  void HideSliderTrack() override {
    w_.Line1->hide();
    w_.SweepDone = true;  // no thumb sweep
  }
  void SliderOff() override {
    // The menu item is cleared along with the slider, and before it, so that code reading the menu
    // during ShowSliderStuff finds the choice already off.
    w_.SetChecked(menus::mnu_ShowSlider, false);
    w_.ShowSliderStuff(false);
  }
  bool StreamInfoLinkVisible() override { return !w_.Lbl_StreamInfo->isHidden(); }
  std::string PositionText() override { return w_.Lbl_Pos->text().toStdString(); }
  bool PositionVisible() override { return !w_.Lbl_Pos->isHidden(); }
  double PositionTop() override { return shell::Top(w_.Lbl_Pos); }
  double PositionLeft() override { return shell::Left(w_.Lbl_Pos); }
  double PositionWidth() override { return shell::Width(w_.Lbl_Pos); }
  double BufferingHeight() override { return shell::Height(w_.Lbl_Buff); }
  void PlaceBuffering(double top, double left, bool displayColour) override {
    shell::SetTop(w_.Lbl_Buff, top);
    shell::SetLeft(w_.Lbl_Buff, left);
    // Grey is the colour unless the caller asks for the display colour; without that request the
    // setting is not even read.
    int32_t colour = 0x808080;
    // The label has already been moved when this throws, so with an unreadable colour setting it
    // stands in its new place in its former colour.
    if (displayColour && !ColourFromText(gSettings.DisplayColor(), colour))
      throw std::runtime_error("the display colour is no colour");
    w_.Lbl_Buff->setForeColour(colour);
  }
  bool BufferingVisible() override { return !w_.Lbl_Buff->isHidden(); }
  void ShowBuffering(bool shown) override { w_.Lbl_Buff->setVisible(shown); }
  std::string BufferingCaption() override { return w_.Lbl_Buff->text().toStdString(); }
  void SetBufferingText(const std::string& text) override { w_.Lbl_Buff->setText(QString::fromStdString(text)); }

 private:
  FrmFileOpen& w_;
};

}  // namespace

// Compares the entry last previewed with the selected one. With PreviewedEntry 3 and row 5
// selected the result is true; with 3 and 3, or with 0 and 5, it is false. The row change and the
// status timer both use it, so they agree on when the position text must be empty.
bool ShowPart::PlayersHoldAnotherEntry(FrmFileOpen& window) {
  // Nothing previewed yet (the start-up clip, or the entry previewed was removed): the players'
  // own figures stand.
  return window.PreviewedEntry >= 1 && window.PreviewedEntry != window.iCurMov();
}

// Clears the old entry's figures at once instead of leaving them up until the next timer tick. The
// tick then keeps the label empty by the same test until the players hold the selected entry.
void ShowPart::filList_RowChanged() {
  if (PlayersHoldAnotherEntry(w_)) w_.Lbl_Pos->setText("");
}

// The counter is passed by reference from the window because the status object is gone after this
// call.
void ShowPart::Timer1_Timer() {
  WindowStatus status(w_);
  StatusTick(w_.StatusTick, status);
}

// Writes the position text outside the timer's rhythm and leaves the tick counter alone. The
// qualifier picks the free function over this member of the same name.
void ShowPart::PositionTextNow() {
  WindowStatus status(w_);
  show::PositionTextNow(status);
}

}  // namespace vyro::show
