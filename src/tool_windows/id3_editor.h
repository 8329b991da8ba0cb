#pragma once
#include <QDialog>

#include <memory>
#include <string>

#include "tools/mp3_file.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vyro {
class FrmFileOpen;
namespace tool_windows {

// frmID3Edit: shows and edits the ID3v1 tag of the current entry's MP3 file and the facts of its
// first frame header, through one cIDV3. The main window's preview player lets go of the file
// around every write and plays it again afterwards.
class frmID3Edit : public QDialog {
 public:
  explicit frmID3Edit(FrmFileOpen& main);

  // The load event: reads the current entry's file.
  void Form_Load();
  void cmdSave_Click();
  void cmdRemove_Click();
  void cmdCancel_Click();

  QLineEdit *txtFilename = nullptr, *txtTitle = nullptr, *txtArtist = nullptr, *txtAlbum = nullptr,
            *txtYear = nullptr, *txtComment = nullptr;
  QComboBox* cboGenre = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLabel* lblInfo = nullptr;
  QPushButton *cmdSave = nullptr, *cmdRemove = nullptr, *cmdCancel = nullptr;

  const cIDV3& Tag() const { return *tag_; }

 private:
  cIDV3& tag();
  // Releases the preview player's file, runs `write`, and gives the file back; a failed write of
  // an existing file is reported with its reason.
  template <class F>
  void writeReleased(F&& write, const char* what);

  FrmFileOpen& main_;
  std::unique_ptr<cIDV3> tag_;
  // The user chose a genre from the list (an untouched list keeps the genre byte the file has).
  bool genreChosen_ = false;
  // The file had no tag: Save writes every box.
  bool newTag_ = false;
  bool loading_ = false;
};

}  // namespace tool_windows
}  // namespace vyro
