#pragma once
#include <QObject>

#include <string>

namespace vyro {
class FrmFileOpen;
namespace editing {

// The collection editing and the media import in the main window: the playlist and its title, the
// playlist's own key, mouse and double-click handlers, the preview player's end event, and the File
// and Media menu commands that add, remove, reorder, rename, open and save entries and collections.
class EditingPart : public QObject {
 public:
  // Makes the part's controls on `window`.
  explicit EditingPart(FrmFileOpen& window);
  // Connects the part's handlers, once every part has made its controls and the menus exist.
  void Connect();

  // A key released in the playlist: the window's key-up handler first, then the playlist's own.
  // tableRan: the main window's handler has already given this key to the single-key table.
  void filList_KeyUp(int KeyCode, int Shift, bool tableRan = false);
  void filList_MouseUp(int Button, int Shift);
  void filList_DblClick();

  // Interim (interim_editing.cpp): the collection editing and media import replace them.
  void AddMoviesm(const std::string& FilesToAdd);
  void Med_Preview_EndOfStream();
  void Mnu_AddMovie_Click();
  void mnu_LoadShow_Click();
  void mnu_New_Click();
  void mnu_SaveShow_Click();
  void mnu_Remove_Click();
  void mnu_Advmovie_Click();
  void mnu_RetMovie_Click();
  void mnu_SectionName_Click();
  void Removeit();

 protected:
  // The playlist's key releases (key preview) and mouse releases.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  FrmFileOpen& w_;
};

}  // namespace editing
}  // namespace vyro
