#pragma once
#include <QObject>

#include <cstdint>

namespace vyro {
class FrmFileOpen;
namespace playback {

// The player back ends and the preview in the main window: the two players, the labels that name
// the entry and tell of its stream, and the members that preview an entry and release the players.
class PreviewPart : public QObject {
 public:
  // Makes the part's controls on `window`: it makes them last, so the players lie over the rest.
  explicit PreviewPart(FrmFileOpen& window);
  // Connects the part's handlers, once every part has made its controls and the menus exist.
  void Connect();

  // Interim (interim_preview.cpp): the player back ends and the preview replace them (choice of
  // back end, layout by kind, stream waits).
  int16_t PreviewMovie(int16_t Indexno, bool IsForced);
  void ClearRM();
  void Med_previewClear();
  bool IsASFASXStream();

 private:
  FrmFileOpen& w_;
};

}  // namespace playback
}  // namespace vyro
