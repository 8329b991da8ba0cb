// The real message box, fitted to the screen, its text shown as typed.
#include "platform/dialogs/message_box.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/dialogs/title_room.h"

namespace vyro::dialogs {

namespace {

QMessageBox::ButtonRole roleOf(Answer a) {
  // Only OK and Cancel carry the roles Qt takes an Escape button from; the escape answer of a
  // box is set explicitly below, so a Yes/No box cannot be closed without an answer.
  switch (a) {
    case OK: return QMessageBox::AcceptRole;
    case Yes: return QMessageBox::YesRole;
    case Cancel: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
  }
}

QMessageBox::Icon iconOf(int32_t icon) {
  switch (icon) {
    case Critical: return QMessageBox::Critical;
    case Question: return QMessageBox::Question;
    case Exclamation: return QMessageBox::Warning;
    case Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

const QString kCut = QStringLiteral("\u2026");

}  // namespace

QFont WindowTitleFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  return font;
}

int WidthForTitle(const QString& title, const QFont& font, int widest) {
  const QFontMetrics fm(font);
  // The bar is about a line of its font high with a few pixels above and below; its buttons are
  // squares of that height, and the bar's own padding and edges take about one more line's height.
  constexpr int kButtons = 4, kBarPadding = 8;
  const int room = kButtons * (fm.height() + kBarPadding) + fm.height();
  return std::min(fm.horizontalAdvance(title) + room, widest);
}

int WidestWindow(const QRect& workArea) { return std::max(0, workArea.width() - kFrameEdges); }

BoxText FittedForBox(const QString& text, const QFontMetrics& fm, const QRect& screen) {
  // Qt's box wraps its text at half the screen's width (500 pixels at most), of which its icon
  // and its margins take part: what it cannot wrap within that it cuts off, or widens the box with
  // past the screen. Its text may take up to half the screen's height.
  constexpr int kIconAndMargins = 120;
  const int widest = std::max(100, std::min(screen.width() / 2, 500) - kIconAndMargins);
  const int mostRows = std::max(3, screen.height() / 2 / std::max(1, fm.lineSpacing()));
  const QChar mayBreak(0x200B);  // a zero-width space: a place to break a line, unseen
  BoxText out;
  QString fitted;
  static const QRegularExpression run(QStringLiteral("\\S+"));
  qsizetype at = 0;
  for (QRegularExpressionMatchIterator it = run.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    fitted += text.mid(at, m.capturedStart() - at);
    at = m.capturedEnd();
    const QString word = m.captured();
    if (fm.horizontalAdvance(word) <= widest) {
      fitted += word;
      continue;
    }
    QStringList parts = word.split(QLatin1Char('/'));
    for (QString& part : parts) {
      if (fm.horizontalAdvance(part + QLatin1Char('/')) <= widest) continue;
      part = fm.elidedText(part, Qt::ElideMiddle, widest - fm.horizontalAdvance(QLatin1Char('/')));
      out.shortened = true;
    }
    fitted += parts.join(QString(QLatin1Char('/')) + mayBreak);
  }
  fitted += text.mid(at);

  // The rows the lines take once wrapped, counted as if each row were filled to the box's width.
  const int budget = mostRows - 1;
  QStringList lines = fitted.split(QLatin1Char('\n'));
  if (lines.size() > budget) {
    // More lines than rows: the first and the last half of what fits, the lines between them cut.
    const qsizetype tail = budget / 2, head = budget - 1 - tail;
    lines = lines.mid(0, head) + QStringList{kCut} + lines.mid(lines.size() - tail);
    out.shortened = true;
  }
  auto rowsOf = [&](const QString& line) { return std::max(1, (fm.horizontalAdvance(line) + widest - 1) / widest); };
  std::vector<int> rows;
  for (const QString& line : lines) rows.push_back(rowsOf(line));
  // Lines that wrap to more rows than the box holds: the longest is shortened in its middle to
  // the rows the others leave it, and so on until they fit; no line is left out for them.
  for (int total = std::accumulate(rows.begin(), rows.end(), 0); total > budget;) {
    const size_t longest = size_t(std::max_element(rows.begin(), rows.end()) - rows.begin());
    const int left = std::max(1, budget - (total - rows[longest]));
    if (rows[longest] <= left) break;
    QString& line = lines[qsizetype(longest)];
    // A line's end of line ("\r" of "\r\n") stays at its end.
    const bool carriageReturn = line.endsWith(QLatin1Char('\r'));
    if (carriageReturn) line.chop(1);
    line = fm.elidedText(line, Qt::ElideMiddle, left * widest);
    if (carriageReturn) line += QLatin1Char('\r');
    out.shortened = true;
    total -= rows[longest];
    rows[longest] = std::min(left, rowsOf(line));
    total += rows[longest];
  }
  out.shown = lines.join(QLatin1Char('\n'));
  return out;
}

void SetFittedText(QMessageBox& box, const QString& prompt) {
  // The text is shown as typed: a name that looks like markup is not formatted, holds no link and
  // makes the box open no file.
  box.setTextFormat(Qt::PlainText);
  MakeRoomForTitlesInEveryWindow();
  // A text larger than the screen (a long file name, a long list of them) keeps the box inside
  // the screen: what the box cannot show of it, it holds whole in its details, to be read in
  // full, scrolled and copied.
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    box.setText(prompt);
    return;
  }
  const BoxText text = FittedForBox(prompt, QFontMetrics(box.font()), screen->availableGeometry());
  box.setText(text.shown);
  if (text.shortened) box.setDetailedText(QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

Answer ShowMessageBox(QWidget* parent, const QString& prompt, int32_t style, const QString& title) {
  const BoxLayout l = LayoutOfStyle(style);
  QMessageBox box(parent);
  box.setWindowTitle(title);
  SetFittedText(box, prompt);
  box.setIcon(iconOf(l.icon));
  std::vector<std::pair<QAbstractButton*, Answer>> buttons;
  for (Answer a : l.buttons)
    buttons.emplace_back(box.addButton(QString::fromStdString(ButtonText(a)), roleOf(a)), a);
  box.setDefaultButton(static_cast<QPushButton*>(buttons[size_t(l.defaultIndex)].first));
  if (l.escape) {
    for (auto& [b, a] : buttons)
      if (a == *l.escape) box.setEscapeButton(b);
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (auto& [b, a] : buttons)
    if (b == clicked) return a;
  return l.escape ? *l.escape : l.buttons.front();
}

}  // namespace vyro::dialogs
