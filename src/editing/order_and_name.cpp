// Moving the current entry up and down the playlist, and its display name.
#include "editing/editing_part.h"
#include "editing/editing_rules.h"

#include "base/strings.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/system/system.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "store/collection.h"

#include <QFontMetricsF>
#include <QListWidget>

#include <algorithm>
#include <cmath>

namespace vyro::editing {
namespace {

constexpr const char* kTitle = "Vyro Viewer";
constexpr double kNameLabelWidth = 4700;

// The name an entry is shown under in the name label: an address itself; a local file's name as
// the file system spells it, or "" when the file is not found.
std::string ShownName(const Movie& m) {
  if (UCase(m.MovieName()).find("://") != std::string::npos) return m.MovieName();
  const std::string& path = m.Path();
  const std::string full = (!path.empty() && path.back() == '/') ? path + m.MovieName() : path + "/" + m.MovieName();
  return system::FindFileName(full).value_or(std::string());
}

}  // namespace

// ---- Reordering

void EditingPart::mnu_Advmovie_Click() { MoveEntry(true); }
void EditingPart::mnu_RetMovie_Click() { MoveEntry(false); }

void EditingPart::MoveEntry(bool up) {
  try {
    TempMovie = std::make_unique<Movie>();
    const int row = w_.filList->currentRow();
    const int current = w_.iCurMov();
    const int neighbour = up ? row : row + 2;
    // The values go property by property through the setters; the neighbour is looked up before
    // anything of the current entry is written, so a move with no neighbour changes nothing.
    Movie& c = gMovies.Item(current);
    CopyProperties(c, *TempMovie);
    Movie& n = gMovies.Item(neighbour);
    CopyProperties(n, c);
    CopyProperties(*TempMovie, n);
    gSettings.IsDirty(true);
    TempMovie.reset();
    // The entry on the preview player keeps its place in the collection's order.
    w_.PreviewedEntry = PreviewedAfterMove(w_.PreviewedEntry, current, neighbour);
    // The two rows exchange their texts and the selection moves with the entry.
    const int other = up ? row - 1 : row + 1;
    QListWidgetItem* a = w_.filList->item(row);
    QListWidgetItem* b = w_.filList->item(other);
    if (!a || !b) return;
    const QString kept = b->text();
    b->setText(a->text());
    a->setText(kept);
    w_.filList->setCurrentRow(other);
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    // No neighbour, or no current entry: nothing has moved.
  }
}

// ---- Display name

void EditingPart::LayOutNameLabel(int entry) {
  Label* l = w_.Lbl_Name;
  l->setText("");
  const NameLabel layout = NameLabelOf(ShownName(gMovies.Item(entry)));
  QFont f = l->font();
  f.setPointSizeF(layout.points);
  l->setFont(f);
  l->setWordWrap(false);
  l->setText(QString::fromStdString(layout.text));
  // The label sizes itself to its text.
  const QFontMetricsF fm(f);
  double widthPx = 0;
  for (const QString& line : QString::fromStdString(layout.text).split('\n'))
    widthPx = std::max(widthPx, fm.horizontalAdvance(line));
  // The label sizes itself to its text, and never below its design width: the entry details
  // write other names into it later without sizing it again (its text is centred).
  const double width = std::max(PixelsToTwipsX(std::ceil(widthPx) + 4), kNameLabelWidth);
  const double height = layout.twoLines ? PixelsToTwipsY(std::ceil(fm.lineSpacing() * 2) + 2) : 330;
  shell::SetWidth(l, width);
  shell::SetHeight(l, height);
  shell::SetLeft(l, shell::Left(w_.Med_Preview) + shell::Width(w_.Med_Preview) / 2 - width / 2);
}

void EditingPart::PlaceNameLabel() {
  shell::SetTop(w_.Lbl_Name, shell::Top(w_.Med_Preview) - 1.5 * shell::Height(w_.Lbl_Name));
  w_.Lbl_Name->show();
}

void EditingPart::mnu_SectionName_Click() {
  try {
    if (gMovies.Count() == 0) return;
    const int entry = w_.iCurMov();
    Movie& m = gMovies.Item(entry);
    QListWidgetItem* row = w_.filList->currentItem();
    if (m.AltName() == " ") {
      const std::optional<std::string> answer = dialogs::InputBox("Please enter the display Name ", kTitle, "");
      if (!answer || answer->empty()) return;
      const std::string name = DisplayNameOf(*answer);
      if (row) row->setText(QString::fromStdString(name));
      LayOutNameLabel(entry);
      m.AltName(name);
    } else {
      if (w_.Checked(menus::mnu_StayOnTop)) w_.OnTop(0);
      const dialogs::Answer a = dialogs::MsgBox("Remove Display Name ?", dialogs::YesNo, "Remove the Display Name");
      if (w_.Checked(menus::mnu_StayOnTop)) w_.OnTop(-1);
      if (a != dialogs::Yes) return;
      m.AltName("");
      LayOutNameLabel(entry);
      if (row) row->setText(QString::fromStdString(NameLabelOf(ShownName(m)).oneLine));
    }
    // The collection now differs from its file.
    gSettings.IsDirty(true);
    PlaceNameLabel();
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    // No current entry: nothing to name.
  }
}

}  // namespace vyro::editing
