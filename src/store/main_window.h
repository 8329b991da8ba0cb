#pragma once
#include <string>
#include <vector>

// The calls the store makes of the main window. The shell installs its main window behind this
// interface when it starts; tests install a fake. With none installed the store behaves as with an
// empty, unselected playlist and shows nothing.
namespace vyro {

class MainWindow {
 public:
  virtual ~MainWindow() = default;

  // The playlist `filList`: append one row; the selected row (0-based), -1 when none is selected.
  virtual void filList_AddItem(const std::string& text) = 0;
  // Appends rows in one go (the fill of a whole collection); by default one at a time.
  virtual void filList_AddItems(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) filList_AddItem(t);
  }
  virtual int filList_ListIndex() = 0;

  // The add-media prompt `lbl_Novid`, which the collection writer uses for its progress text.
  virtual void lbl_Novid_SetCaption(const std::string& caption) = 0;

  // The first-run requirements window `frmreq`, shown modal; returns when it has closed.
  virtual void frmreq_ShowModal() = 0;

  // The web window `frmVyroWeb`, shown modal on the address `gWebURL`. May raise vyro::Error when
  // the window cannot be shown.
  virtual void frmVyroWeb_ShowModal(const std::string& gWebURL) = 0;

  // The preview player `Med_Preview`: pause it, and switch its fetching of missing codecs.
  virtual void Med_Preview_Pause() = 0;
  virtual void Med_Preview_SetAutoCodecDownload(bool on) = 0;
};

// Lets the window's pending events run now (the collection writer's progress text repaints
// between entries). The store's windows put the event loop's processing behind it in every program
// that links them; a program without them has no window to repaint, and nothing runs.
void SetPendingEventsRunner(void (*run)());
void RunPendingEvents();

// Installs the main window (nullptr removes it); returns the one it replaces.
MainWindow* SetMainWindow(MainWindow* window);
// The main window in force, or nullptr.
MainWindow* TheMainWindow();

}  // namespace vyro
