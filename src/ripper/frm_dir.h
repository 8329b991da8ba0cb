#pragma once
#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace vyro::ripper {

class Rip;

// The output folder dialog: a list of places (the drives of this system: the root, the home folder
// and the mounted volumes) and a folder tree. A folder is opened by a double click (or Enter) on
// it, or by choosing a place; a single click only highlights it. Closing the dialog, by "&Done" or
// by its close box, stores the open folder (not the highlighted one) into the ripper window's
// Label2, ending in "/".
class frmDir : public QDialog {
 public:
  explicit frmDir(Rip& owner);

  QComboBox* Drive1;
  QTreeView* Dir1;
  QPushButton* Command1;

  void Drive1_Change();
  void Command1_Click();
  // The folder open in the tree.
  std::string CurrentFolder() const;
  // Opens `folder` in the tree: it becomes the current folder, shown expanded and in bold.
  void OpenFolder(const std::string& folder);

  void done(int r) override;

 protected:
  // Made wider than its design (for its title), the window's lists and button take the width.
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Expands the way to the open folder and scrolls to it.
  void showOpened();

  Rip& owner_;
  QFileSystemModel* model_;
  QString opened_;  // the open folder's path
  bool stored_ = false;
};

}  // namespace vyro::ripper
