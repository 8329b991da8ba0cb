// The menus and the details of the main window kept in step with the collection: the menu
// decision applied, the caption labels greyed and restored, the collection totals, the add-media
// prompt's pulse.
#include "show/show_part.h"

#include "base/strings.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "show/details_text.h"
#include "show/menu_rules.h"
#include "show/status_text.h"
#include "store/collection.h"
#include "store/mod_file.h"

#include <QAction>
#include <QFont>
#include <QListWidget>
#include <QMenu>

namespace vyro::show {

namespace {
int g_pulse = 0;  // the prompt's pulse counter: kept between ticks and across timer stops
}

// Gathers counts, selection and mode into one MenuInputs, lets DecideMenus choose, then touches
// only what the decision marks as changed. The facts about the entry itself are filled in only
// when the chosen number lies within the collection.
void ShowPart::EnabledMenus() {
  gWindowDragging = false;
  MenuInputs in;
  in.entries = gMovies.Count();
  in.rows = w_.filList->count();
  in.selectedRow = w_.filList->currentRow();
  in.miniMode = gMiniMode;
  in.minimalDetails = w_.Checked(menus::mnu_AllDetOff);
  in.playlistVisible = w_.filList->isVisible();
  if (in.entries > 0) {
    // Rows count from 0 and entries from 1, so row 2 reads entry 3. With no row selected (-1),
    // entry 1 stands in. A list longer than the collection could give a number past its end, which
    // the next test rejects.
    const int cur = in.selectedRow >= 0 ? in.selectedRow + 1 : 1;
    if (cur >= 1 && cur <= in.entries) {
      const Movie& m = gMovies.Item(cur);
      in.viewerEntry = m.IsTrueQT4();
      in.realMedia = m.IsTrueRM();
      in.kind = UCase(ModFile::ExtensionOf(m.MovieName()));
    }
  }
  const MenuDecision d = DecideMenus(in);
  // The decision is not made again after this selection; with nothing selected it already rested
  // on entry 1, which is the entry of row 0.
  if (d.selectFirstRow && w_.filList->count() > 0) w_.filList->setCurrentRow(0);
  for (size_t i = 0; i < MenuControlCount; ++i) {
    const Change c = d.menus[i];
    // Unchanged keeps the control's present state; without this skip it would be treated as off
    // below.
    if (c == Change::Unchanged) continue;
    const auto control = MenuControl(i);
    const bool on = c == Change::On;
    QMenu* top = control == MenuControl::mnu_Dummy     ? w_.mnu_Dummy
                 : control == MenuControl::mnu_Media   ? w_.mnu_Media
                 : control == MenuControl::Mnu_Dummy46 ? w_.Mnu_Dummy46
                 : control == MenuControl::mnu_Help    ? w_.mnu_Help
                                                       : nullptr;
    // The four top-level menus are members of the window; the other controls are actions found by
    // name.
    if (top)
      top->setEnabled(on);
    else
      w_.Action(MenuControlName(control))->setEnabled(on);
  }
  Label* buttons[PlaylistButtonCount] = {w_.Image1, w_.Image2, w_.Image3, w_.Image4};
  for (size_t i = 0; i < PlaylistButtonCount; ++i)
    if (d.buttons[i] != Change::Unchanged && buttons[i]) buttons[i]->setVisible(d.buttons[i] == Change::On);
}

// Greys the same ten labels that EnableAll restores. The two lists must stay alike: a label added
// only here would stay grey.
void ShowPart::DisableAll() {
  for (Label* l : {w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped, w_.Lbl_Zoom, w_.Lbl_Volume,
                   w_.Lbl_Res, w_.lbl_Bal, w_.Lbl_Active})
    l->setEnabled(false);
}

void ShowPart::EnableAll() {
  for (Label* l : {w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped, w_.Lbl_Zoom, w_.Lbl_Volume,
                   w_.Lbl_Res, w_.lbl_Bal, w_.Lbl_Active})
    l->setEnabled(true);
}

// An empty collection blanks the totals and the details values and leaves the prompt alone;
// otherwise only the three totals and the prompt are written.
void ShowPart::Updatecoldets() {
  if (gMovies.Count() == 0) {
    for (Label* l : {w_.Label12, w_.Label15, w_.Label11, w_.Lbl_Zoomo, w_.Lbl_Volo, w_.Lbl_Reso, w_.Lbl_Balo,
                     w_.Lbl_Acto, w_.Lbl_Duro, w_.Lbl_Frameo, w_.Lbl_Speedo, w_.Lbl_Sizeo, w_.Lbl_Loopo})
      l->setText("");
    return;
  }
  const CollectionTotals t = TotalsOf(gMovies);
  w_.Label11->setText(QString::fromStdString(t.frames));
  w_.Label12->setText(QString::fromStdString(t.time));
  w_.lbl_Novid->setText("Add Media - Right Click to Add Media");
  w_.Label15->setText(QString::fromStdString(t.clips));
}

void ShowPart::Timer2_Timer() {
  if (w_.Picture4 && w_.Picture4->isVisible()) w_.Picture4->hide();
  Label* l = w_.lbl_Novid;
  // The counter moves on first; the place uses the label's size before this tick's step.
  const PulseStep step = NextPulse(g_pulse);
  // The new caption is derived from the one now shown, so each tick builds on the last.
  l->setText(QString::fromStdString(PromptCaption(l->text().toStdString())));
  QFont f = l->font();
  f.setFamily(PromptFontName);
  l->setFont(f);
  const PromptPlace place =
      PlacePrompt(w_.filList->isVisible(), shell::Left(w_.filList), shell::Width(w_.filList), w_.Width(), w_.Height(),
                  shell::Width(l), shell::Height(l));
  shell::SetLeft(l, place.left);
  shell::SetTop(l, place.top);
  // Both fields are optional: having a value means a change, so an italic of false still acts and
  // turns the slant off.
  if (step.italic || step.points) {
    // The label sizes itself to its text in its new font.
    QFont pf = l->font();
    if (step.italic) pf.setItalic(*step.italic);
    if (step.points) pf.setPointSizeF(*step.points);
    l->setFont(pf);
  }
  if (step.white) l->setForeColour(0xFFFFFF);
}

}  // namespace vyro::show
