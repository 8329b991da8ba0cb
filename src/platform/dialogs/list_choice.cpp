// The list choice: a small window that offers a few lines and takes one with its "Done" button.
#include "platform/dialogs/dialogs.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vyro::dialogs {

std::optional<int> Backend::chooseFromList(const std::string& title, const std::string& prompt,
                                           const std::vector<std::string>& items, int selected) {
  QDialog dialog(parentWindow());
  dialog.setWindowTitle(QString::fromStdString(title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(QString::fromStdString(prompt), &dialog);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 1.25);
  label->setFont(font);
  layout->addWidget(label);
  auto* list = new QListWidget(&dialog);
  for (const auto& item : items) list->addItem(QString::fromStdString(item));
  if (selected >= 0 && selected < list->count()) list->setCurrentRow(selected);
  layout->addWidget(list);
  auto* done = new QPushButton(QObject::tr("Done"), &dialog);
  done->setDefault(true);
  layout->addWidget(done, 0, Qt::AlignHCenter);
  QObject::connect(done, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  dialog.resize(494, 172 + 24 * int(items.size()));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  int row = list->currentRow();
  return row < 0 ? 0 : row;
}

std::optional<int> ChooseFromList(const std::string& title, const std::string& prompt,
                                  const std::vector<std::string>& items, int selected) {
  return current().chooseFromList(title, prompt, items, selected);
}

void SimulatedBackend::queueChoice(std::optional<int> row) { choices_.push_back(row); }

std::optional<int> SimulatedBackend::chooseFromList(const std::string& title, const std::string& prompt,
                                                    const std::vector<std::string>& items, int selected) {
  calls.push_back({"Choice", prompt, title, 0, {}});
  choiceLists.push_back(items);
  if (choices_.empty()) return selected;
  std::optional<int> row = choices_.front();
  choices_.erase(choices_.begin());
  if (row && (*row < 0 || *row >= int(items.size())))
    throw std::logic_error("scripted row " + std::to_string(*row) + " is not a line of the list \"" +
                           title + "\"");
  return row;
}

}  // namespace vyro::dialogs
