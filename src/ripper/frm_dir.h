#pragma once
#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace vyro::ripper {

class Rip;

// The output folder dialog: a list of places (the drives of this system: the root, the home folder
// and the mounted volumes) and a folder tree. Closing it, by "&Done" or by its close box, stores the
// folder open in the tree into the ripper window's Label2, ending in "/".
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
  // Opens `folder` in the tree.
  void OpenFolder(const std::string& folder);

  void done(int r) override;

 private:
  Rip& owner_;
  QFileSystemModel* model_;
  bool stored_ = false;
};

}  // namespace vyro::ripper
