// The list choice: a small window that offers a few lines and takes one with its "Done" button.
#include "platform/dialogs/dialogs.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/plain_text.h"

namespace vyro::dialogs {

// Runs a modal dialog over parentWindow() and returns the chosen row, counted from 0; closing it
// any other way than by the button or a double click, such as with Escape, gives nullopt.
std::optional<int> ShowListChoice(const std::string& title, const std::string& prompt,
                                  const std::vector<std::string>& items, int selected) {
  QDialog dialog(parentWindow());
  dialog.setWindowTitle(QString::fromStdString(title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new PlainLabel(QString::fromStdString(prompt), &dialog);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 1.25);
  label->setFont(font);
  layout->addWidget(label);
  auto* list = new QListWidget(&dialog);
  for (const auto& item : items) list->addItem(QString::fromStdString(item));
  // An index outside the list, such as -1, selects nothing here instead of failing.
  if (selected >= 0 && selected < list->count()) list->setCurrentRow(selected);
  layout->addWidget(list);
  auto* done = new QPushButton(QObject::tr("Done"), &dialog);
  done->setDefault(true);
  layout->addWidget(done, 0, Qt::AlignHCenter);
  QObject::connect(done, &QPushButton::clicked, &dialog, &QDialog::accept);
  // The double click has already made its item current, so currentRow() below serves both ways of
  // accepting.
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  // The height grows with the list: 3 items give 172 + 72 = 244 pixels.
  dialog.resize(494, 172 + 24 * int(items.size()));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  int row = list->currentRow();
  // With no current row (-1) the answer is 0, for an empty list too, so 0 does not prove that a
  // line exists.
  return row < 0 ? 0 : row;
}

}  // namespace vyro::dialogs
