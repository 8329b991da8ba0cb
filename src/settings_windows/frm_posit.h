#pragma once
#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>

#include "settings_windows/settings_rules.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace vyro {
class FrmFileOpen;
class Movie;
class AudMovies;
namespace shell {
class Label;
}
namespace settings_windows {

// Frm_Posit: the position-and-size editor. Its four bars move and size one player of the main
// window (the current entry's preview or RealMedia player, or the audio-animation player) and
// store the geometry in the entry or the clip; Done keeps it for this one or copies it to all.
class FrmPosit : public QDialog {
 public:
  explicit FrmPosit(FrmFileOpen& main);
  ~FrmPosit() override;

  void Form_Activate();
  void Form_Unload();
  void FigureMovie();
  void HScroll1_Change();
  void HScroll2_Change();
  void VScroll1_Change();
  void VScroll2_Change();
  void Command2_Click();  // Done
  // Dragging the background (X, Y twips inside the window).
  void Form_MouseDown(int button, double X, double Y);
  void Form_MouseMove();
  void Form_MouseUp();
  void Form_LostFocus() { Form_MouseUp(); }

  // The rounded-shape property: setting it applies the rounded region and keeps the value.
  int32_t RoundedShape() const { return roundedShape_; }
  void SetRoundedShape(int32_t v);
  // The region last applied, in pixels.
  RegionSize AppliedRegion() const { return region_; }

  bool Dragging = false;
  float DragOffsetX = 0, DragOffsetY = 0;
  bool Loading = false;
  bool Unloaded() const { return unloaded_; }

  QLabel* picLogo = nullptr;
  QFrame *Frame1 = nullptr, *Frame3 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QLabel *Label4 = nullptr, *Label3 = nullptr, *Label1 = nullptr;
  QScrollBar *HScroll1 = nullptr, *HScroll2 = nullptr, *VScroll1 = nullptr, *VScroll2 = nullptr;
  std::array<QRadioButton*, 2> Option2{};
  QPushButton* Command2 = nullptr;

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void reject() override {}

 private:
  enum class Target { Animation, MediaPlayer, RealMedia };
  Target target() const;
  QWidget* player() const;
  Movie* currentEntry() const;
  AudMovies* currentClip() const;
  bool localEntry() const;
  void leftEdgeRule();
  void markDirty();
  void applyBar(QScrollBar* bar, const Bar& b);
  Bar barOf(const QScrollBar* bar) const;

  FrmFileOpen& main_;
  int32_t roundedShape_ = 0;
  RegionSize region_;
  bool applying_ = false;  // the set-up is filling the bars
  bool unloaded_ = false;
  bool activatedSinceShow_ = false;
};

// The editor as the rest of the program reaches it: loaded on first showing, unloaded by Done or
// by the main window.
class PositionEditorWindow {
 public:
  void Show();       // modeless
  void ShowModal();  // modal, through the settings hooks
  void Hide();
  void Unload();
  bool Loaded() const { return window_ != nullptr; }
  bool Visible() const;
  FrmPosit* Window() const { return window_; }

 private:
  FrmPosit* load();
  QPointer<FrmPosit> window_;
};

PositionEditorWindow& Frm_Posit();

}  // namespace settings_windows
}  // namespace vyro
