#pragma once
#include <QDialog>

#include <chrono>
#include <string>

class QPushButton;

namespace vyro {
class PictureBox;
namespace realplayer {
class RealPlayer;
}
namespace shell {
class Label;
}
namespace info {

// frmreq: the first-run notice, shown modally by the collection reader while it loads a file that
// still reads "NOT RUN". It says what plays each kind of media on this system and links to three
// pages; "Continue" lets the start go on, "Quit" ends the program, and a link opens its page in the
// web window and then asks for a new start.
class frmreq : public QDialog {
  Q_OBJECT
 public:
  enum class Link { MediaLibrary, QuickTime, RealMedia };
  static std::string PageOf(Link link);

  explicit frmreq(QWidget* parent = nullptr);
  ~frmreq() override;

  void Form_Load();
  void Form_Activate();
  bool ProbeRealPlayer();
  // The request to start again, then the end of the program.
  [[noreturn]] void Tellem();
  void Command1_Click();  // Continue
  void Command3_Click();  // Quit
  void Label4_Click() { OpenLink(Link::MediaLibrary); }
  void Picture2_Click() { OpenLink(Link::MediaLibrary); }
  void Label2_Click() { OpenLink(Link::QuickTime); }
  void Picture1_Click() { OpenLink(Link::QuickTime); }
  void Label7_Click() { OpenLink(Link::RealMedia); }
  void Image1_Click();
  // Hovering over a link label makes it italic (nullptr: over the background, all upright).
  void HoverOver(shell::Label* link);

  shell::Label *Label5 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label1 = nullptr, *Label2 = nullptr,
               *Lbl_RMInstalled = nullptr, *Label6 = nullptr, *Label7 = nullptr;
  shell::Label *Picture1 = nullptr, *Picture2 = nullptr, *Image1 = nullptr;
  realplayer::RealPlayer* RealAudio2 = nullptr;
  QPushButton *Command1 = nullptr, *Command3 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void OpenLink(Link link);
  bool activated_ = false;
  // Until when the RealMedia line waits for the media library's answer.
  std::chrono::steady_clock::time_point answerDeadline_ =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
};

}  // namespace info
}  // namespace vyro
