#pragma once
#include <QDialog>
#include <QListWidget>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vyro {
class FrmFileOpen;
namespace tool_windows {

// The joiner's folder chooser: the open folder's ancestors from "/" down, then its sub-folders in
// name order; activating a row opens that folder.
class FolderList : public QListWidget {
  Q_OBJECT
 public:
  explicit FolderList(QWidget* parent);
  // The open folder (no "/" at its end, except "/" itself).
  const std::string& Path() const { return path_; }
  // Opens `folder`; false (nothing changed) when it cannot be read.
  bool SetPath(const std::string& folder);
  // Opens the highlighted row's folder (as leaving the list does).
  void OpenHighlighted();

 signals:
  void Changed();

 protected:
  void focusOutEvent(QFocusEvent* e) override;

 private:
  std::string path_;
};

// FrmFileJoin: joins MPEG files of one folder, in the file list's order, into one new ".mpg" file
// in that folder, with timestamps that run on from part to part. The join runs in this program
// (mpegjoin::JoinFiles), with the window's events running: "&Cancel" stops it. "VyroCopy.bat" in
// the program folder keeps the copy command line of the last join as a record.
class FrmFileJoin : public QDialog {
 public:
  explicit FrmFileJoin(QWidget* parent);

  void Form_Load();
  void Form_Activate();
  void dirList_Change();
  void filList_Click();
  void cmd_Next_Click();  // &Join
  void cmdExit_Click();   // &Cancel; during a join it stops the join, and then closes the window
  // The close box and Escape: during a join they stop it, and the window closes once it has.
  void reject() override;
  // A join is under way.
  bool Joining() const { return joining_; }

  // The files of the open folder shown by the file list, in its order, as the file system names
  // them.
  std::vector<std::string> Files() const;
  // Selects file rows by name (as the user does with Shift and Ctrl).
  void SelectFiles(const std::vector<std::string>& names);
  // The file list's pattern ("*" lists every file).
  const std::string& Pattern() const { return pattern_; }

  FolderList* dirList = nullptr;
  QListWidget* filList = nullptr;
  QLineEdit* txtSearchSpec = nullptr;
  QLabel *lblCriteria = nullptr, *Label1 = nullptr;
  QPushButton *cmd_Next = nullptr, *cmdExit = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void fillFiles();
  std::string pattern_ = "*";
  bool activated_ = false;
  bool joining_ = false;
  bool stopRequested_ = false;
  bool cancelRequested_ = false;
};

}  // namespace tool_windows
}  // namespace vyro
