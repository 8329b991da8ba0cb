// The frame's own controls (the caption strip, the layout anchor, the side menu bar and the toolbar
// strip), the window's labels by name, and the handlers of the shell's commands on every part's
// controls: the close, minimise and mode hot spots, the details panels' captions, the side menu
// words, the stream link and the toolbar strip.
#include "shell/frm_file_open.h"

#include "art/art.h"
#include "base/colour.h"
#include "base/twips.h"
#include "store/logo.h"

#include <QCursor>
#include <QPalette>

namespace vyro {

using shell::SetTwipsGeometry;

Label* FrmFileOpen::MakeLabel(const char* name, const QString& caption, double l, double t, double w, double h) {
  auto* lab = new Label(this, name, caption);
  SetTwipsGeometry(lab, l, t, w, h);
  labels_[name] = lab;
  return lab;
}

Label* FrmFileOpen::LabelNamed(std::string_view name) const {
  const auto it = labels_.find(name);
  return it == labels_.end() ? nullptr : it->second;
}

void FrmFileOpen::buildShellControls() {
  // The caption strip along the left edge.
  picLogo = new PictureBox(this);
  picLogo->setObjectName("picLogo");
  {
    QFont f("Arial");
    f.setPointSizeF(16.5);
    f.setItalic(true);
    picLogo->setFont(f);
    QPalette p = picLogo->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    picLogo->setPalette(p);
  }
  SetTwipsGeometry(picLogo, 0, 0, 420, 6150);

  LblMarker = MakeLabel("LblMarker", ".", 3540, 3900, 60, 200);
  LblMarker->hide();

  // Side menu bar.
  const std::pair<Label**, const char*> side[] = {{&Label4, "File"},  {&Label5, "Media"}, {&Label6, "Create"},
                                                   {&Label7, "Tools"}, {&Label8, "Prefs"}, {&Label9, "Help"}};
  int i = 4;
  for (const auto& [ptr, text] : side) {
    const std::string name = "Label" + std::to_string(i++);
    Label* l = MakeLabel(name.c_str(), text, 0, 0, 612, 312);
    shell::SetArialFont(l, name == "Label4" ? 10.5 : 9.75, true);
    l->setForeColour(Rgb(0xff, 0xff, 0xff));
    l->setCursor(Qt::PointingHandCursor);
    *ptr = l;
  }

  // The toolbar strip of mini mode and full screen, parked below the normal window.
  Img_Toolbar = MakeLabel("Img_Toolbar", "", 0, 7440, 7500, 420);
  Img_Toolbar->setScaledContents(true);
  Img_Toolbar->setPixmap(QPixmap::fromImage(art::SkinPicture(art::pic::MiniToolbar)));
  Img_Toolbar->setToolTipText("DoubleClick The Toolbar for the Remote Control");
  Img_Toolbar->lower();
}

void FrmFileOpen::connectShellHandlers() {
  connect(&Timer6, &QTimer::timeout, this, &FrmFileOpen::Timer6_Timer);
  connect(&IntroEnder, &QTimer::timeout, this, &FrmFileOpen::IntroEnder_Timer);
  connect(Label16, &Label::Click, this, &FrmFileOpen::Label16_Click);
  connect(Label19, &Label::Click, this, &FrmFileOpen::Label19_Click);
  connect(Lbl_MiniMode, &Label::Click, this, &FrmFileOpen::Lbl_MiniMode_Click);
  connect(Lbl_MinMax, &Label::Click, this, &FrmFileOpen::Lbl_MinMax_Click);
  connect(Lbl_MinDets, &Label::Click, this, &FrmFileOpen::Lbl_MinDets_Click);
  connect(Lbl_MinDets, &Label::DblClick, this, &FrmFileOpen::Lbl_MinDets_DblClick);
  connect(Lbl_SliderMiniMode, &Label::Click, this, &FrmFileOpen::Lbl_SliderMiniMode_Click);
  connect(Label3, &Label::Click, this, &FrmFileOpen::Label3_Click);
  connect(Lbl_StreamInfo, &Label::Click, this, &FrmFileOpen::Lbl_StreamInfo_Click);
  connect(Lbl_Buff, &Label::Click, this, &FrmFileOpen::Lbl_StreamInfo_Click);
  connect(Lbl_Volume, &Label::DblClick, this, &FrmFileOpen::Lbl_Volume_DblClick);
  for (Label* c : {Lbl_Zoom, Lbl_Active, Lbl_Duration, Lbl_Frames, Label14, Lbl_Size, Lbl_Looped})
    connect(c, &Label::Click, this, [this, c] { DetailCaption_Click(c); });
  connect(Label20, &Label::Click, this, &FrmFileOpen::Mnu_AddMovie_Click);
  for (Label* l : {Label4, Label5, Label6, Label7, Label8, Label9})
    connect(l, &Label::Click, this, [this, l] { SideMenu_Click(l); });
  // The toolbar strip moves the window like the background, and has its own right-click actions.
  connect(Img_Toolbar, &Label::MouseDown, this, [this](int button, int) {
    const QPoint p = mapFromGlobal(QCursor::pos());
    dragDown(button, PixelsToTwipsX(p.x()), PixelsToTwipsY(p.y()));
  });
  connect(Img_Toolbar, &Label::MouseMove, this, [this] { dragMove(false); });
  connect(Img_Toolbar, &Label::MouseUp, this, [this](int button, int shift) {
    if (button == 2) toolbarRightClick(shift);
    dragUp();
  });
  connect(Img_Toolbar, &Label::DblClick, this, &FrmFileOpen::toolbarDoubleClick);
}

}  // namespace vyro
