#pragma once
#include <QObject>

#include <memory>
#include <string>
#include <vector>

class QMenu;

namespace vyro {
class FrmFileOpen;
class Movie;
namespace editing {

// The collection editing and the media import in the main window: the playlist and its title, the
// playlist's own key, mouse and double-click handlers, drops on the window and the playlist, the
// preview player's end and mouse events, the playlist buttons, and the File and Media menu
// commands that add, remove, reorder, rename, open and save entries and collections.
class EditingPart : public QObject {
 public:
  // Makes the part's controls on `window`.
  explicit EditingPart(FrmFileOpen& window);
  ~EditingPart() override;
  // Connects the part's handlers, once every part has made its controls and the menus exist.
  void Connect();

  // The playlist's own handlers (playlist_commands.cpp). A key released in the playlist acts once:
  // Alt with a letter through the window's Alt-letter table, any other key through this handler.
  void filList_KeyUp(int KeyCode, int Shift);
  void filList_MouseUp(int Button, int Shift);
  void filList_DblClick();
  // Files dropped on the window or on the playlist: full local paths, in the order of the drop.
  void Form_OLEDragDrop(const std::vector<std::string>& Files);
  void filList_OLEDragDrop(const std::vector<std::string>& Files);

  // The collection file commands (file_commands.cpp).
  void mnu_LoadShow_Click();
  void mnu_New_Click();
  void mnu_SaveShow_Click();

  // Reordering and the display name (order_and_name.cpp).
  void mnu_Advmovie_Click();
  void mnu_RetMovie_Click();
  void mnu_SectionName_Click();

  // Adding and removing, the playlist buttons and the preview's events (add_remove_commands.cpp).
  void Mnu_AddMovie_Click();
  void mnu_Remove_Click();
  void Removeit();
  void Image1_Click();
  void Image2_Click();
  void Image3_Click();
  void Image4_Click();
  void lbl_Novid_MouseUp(int Button, int Shift);
  void Med_Preview_EndOfStream();
  void Med_Preview_MouseUp(int Button);

  // The media import (import_command.cpp).
  void AddMoviesm(const std::string& FilesToAdd);

 // The playlist's title (the window's member PlaylistTitle).
  void PlaylistTitle();

 protected:
  // The playlist's key and mouse releases, and drops on the window and the playlist.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Runs `show` (a box) with the window out of the topmost state while "Stay On Top" is checked.
  template <class F>
  auto Bracketed(F&& show);
  void PopupFileMenu();
  // Writes the add-media prompt's caption and gives the prompt the height its lines need, about
  // the same centre.
  void SetPrompt(const std::string& caption);
  void Drop(const std::vector<std::string>& files, bool onWindow);
  void AfterFailedDrop();
  // The file commands' shared steps.
  void PlaylistRestore();
  void OpenFailure(bool cancelled, bool emptied);
  void NewFailure();
  void SaveAsFailure();
  // Reordering: exchanges the current entry with its neighbour above (up) or below.
  void MoveEntry(bool up);
  // The name label: the entry's shown name, laid out over the preview player.
  void LayOutNameLabel(int entry);
  void PlaceNameLabel();

  FrmFileOpen& w_;
  // The entry a move exchanges values through.
  std::unique_ptr<Movie> TempMovie;
};

}  // namespace editing
}  // namespace vyro
