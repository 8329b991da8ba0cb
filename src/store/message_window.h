#pragma once
#include <QDialog>
#include <QLabel>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/plain_text.h"
#include "store/message_calls.h"

class QCheckBox;
class QPushButton;

// The player's own message window (`frmMsg`), the question window for the outside movie viewer
// (`QuestionFrm`) and the codec prompt.
namespace vyro {

// A picture that acts as a button: it reports a click on mouse release.
class PictureButton : public PlainLabel {
  Q_OBJECT
 public:
  explicit PictureButton(QWidget* parent = nullptr) : PlainLabel(parent) {}
  void click() { emit clicked(); }
 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// The message window: a heading, a message, a button to continue and one to open the help page.
class frmMsg : public QDialog {
  Q_OBJECT
 public:
  explicit frmMsg(QWidget* parent = nullptr);

  QLabel* Lbl_Heading;
  QLabel* Lbl_Msg;
  PictureButton* Image2;  // continue
  PictureButton* Image3;  // view the read-me page
  QLabel* Image1;         // logo

  // Sets the heading: sized to its text and centred.
  void SetHeading(const std::string& heading);
  // Continue: hides the window, lets pending events run and closes it (a modal show returns).
  void Image2_Click();
  // The help page "Vyrohlp.htm" of the program folder in the web window, tried twice.
  void Image3_Click();
  // Centres the window on the screen.
  void Form_Activate();

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override { Image2_Click(); }  // Escape continues
};

// The answers of the question window, for the current run only.
extern bool gUseMovViewer;
extern bool gMovQuestionOff;

// Asks whether a QuickTime movie or still is to be viewed with the outside movie viewer.
class QuestionFrm : public QDialog {
  Q_OBJECT
 public:
  explicit QuestionFrm(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Image1;
  QCheckBox* Check1;
  QPushButton* Command1;  // "&Yes"
  QPushButton* Command2;  // "&No"

  void Check1_Click();
  void Command1_Click();
  void Command2_Click();

 protected:
  void showEvent(QShowEvent* e) override;
  // Made wider than its design (for its title), the window keeps its controls in its middle.
  void resizeEvent(QResizeEvent* e) override;

 private:
  int shifted_ = 0;  // how far right of their design places the controls stand
};

// Shows the message window on the screen (no screen: the message goes to standard error). Put
// behind SubMain::ShowMessageWindow in every program that links this library.
void ShowFrmMsg(const std::string& message, const std::string& caption, const std::string& heading,
                int16_t modeless);

}  // namespace vyro
