// The message window, the question window and the codec prompt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "base/folders.h"
#include "fake_main_window.h"
#include "platform/dialogs/dialogs.h"
#include "store/message_window.h"
#include "support/test_support.h"

using namespace vyro;

namespace {

// Runs `act` on the message window once it has become the active modal window.
void WhenModal(std::function<void(frmMsg*)> act) {
  // The timer lives on the heap because `act` runs later, inside the event loop of the modal show,
  // when this function has long returned. An interval of 0 makes it fire on every pass of that
  // loop until a frmMsg is the active modal widget.
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* w = qobject_cast<frmMsg*>(QApplication::activeModalWidget())) {
      // Stopped before `act` runs, so a later pass of the loop cannot run it a second time. The
      // deletion is deferred because this code is called from the timer's own signal.
      timer->stop();
      timer->deleteLater();
      act(w);
    }
  });
  timer->start();
}

TEST(MessageWindow, ModalShowReturnsWhenContinued) {
  std::string heading, message, caption;
  bool wasModal = false;
  // Armed before the show, since a modal ShowMessageWindow blocks until the window is dismissed.
  // Capturing locals by reference works because they outlive that blocking call.
  WhenModal([&](frmMsg* w) {
    wasModal = w->isModal() && w->isVisible();
    heading = w->Lbl_Heading->text().toStdString();
    message = w->Lbl_Msg->text().toStdString();
    caption = w->windowTitle().toStdString();
    // This click ends the modal show; without it the call below would not return. The texts are
    // therefore read first, into plain strings.
    w->Image2->click();
  });
  SubMain::ShowMessageWindow("Something went wrong\r\nTwo lines", "Vyroplex Viewer", "<<ERR006>> - Heading ", 0);
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(heading, "<<ERR006>> - Heading ");
  EXPECT_EQ(message, "Something went wrong\r\nTwo lines");
  EXPECT_EQ(caption, "Vyroplex Viewer");
  QApplication::processEvents();
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<frmMsg*>(w) && w->isVisible());
}

TEST(MessageWindow, ModelessShowReturnsAtOnce) {
  // The last argument picks the mode: 0 waits for the user, 1 shows the window and returns. No
  // helper is needed here, and the window is looked up among the top-level widgets.
  SubMain::ShowMessageWindow("text", "caption", "heading", 1);
  frmMsg* shown = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<frmMsg*>(w); m && m->isVisible()) shown = m;
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->isModal());
  EXPECT_EQ(shown->Lbl_Msg->text(), "text");
  // 15 twips make one pixel: 8655 / 15 = 577 and 6060 / 15 = 404.
  EXPECT_EQ(shown->size(), QSize(577, 404));  // 8655 x 6060 twips
  shown->Image2->click();
  EXPECT_FALSE(shown->isVisible());
}

TEST(MessageWindow, ReadMeOpensTheHelpPageAndTriesTwice) {
  test::TempDir dir;
  // The program folder is global state, so it is put back at the end for the tests that follow.
  const auto previous = ProgramFolder();
  SetProgramFolder(dir.path());
  {
    test::FakeMainWindow main;
    frmMsg w;
    w.Image3->click();
    ASSERT_EQ(main.webShown.size(), 1u);
    EXPECT_EQ(main.webShown[0], ProgramFolderText() + "Vyrohlp.htm");

    main.webShown.clear();
    main.webFailures = 1;  // fails once, shown on the second try
    w.Image3_Click();
    // Failed attempts are recorded too: one failure and one success make two entries.
    EXPECT_EQ(main.webShown.size(), 2u);

    main.webShown.clear();
    main.webFailures = 5;  // fails both times: given up quietly
    EXPECT_NO_THROW(w.Image3_Click());
    EXPECT_EQ(main.webShown.size(), 2u);
  }
  SetProgramFolder(previous);
}

TEST(MessageWindow, CaptureRecordsInsteadOfShowing) {
  // With a capture in scope even a modal request returns at once, so nothing has to click the
  // window away.
  ScopedMessageCapture capture;
  SubMain::ShowMessageWindow("m", "c", "h", 0);
  ASSERT_EQ(capture.shown.size(), 1u);
  EXPECT_EQ(capture.shown[0].heading, "h");
  EXPECT_TRUE(capture.shown[0].modal);
}

TEST(QuestionWindow, AnswersAndTheStopQuestionBox) {
  gUseMovViewer = false;
  gMovQuestionOff = false;
  QuestionFrm q;
  EXPECT_EQ(q.windowTitle(), "Attempt Viewing through Vyro MOV Viewer");
  q.show();
  q.Command1->click();
  EXPECT_TRUE(gUseMovViewer);
  EXPECT_FALSE(q.isVisible());

  q.show();
  q.Check1->click();  // ticked
  EXPECT_TRUE(gMovQuestionOff);
  q.Command2->click();
  EXPECT_FALSE(gUseMovViewer);
  EXPECT_TRUE(q.Check1->isChecked());  // hidden, not closed: the box keeps its state
  q.Check1->click();                   // unticked again
  EXPECT_FALSE(gMovQuestionOff);
}

TEST(CodecPrompt, AsksAndActsOnYesOnly) {
  test::FakeMainWindow main;
  {
    // This error text does not lead to the question, so no answer is queued and no dialog call is
    // expected.
    dialogs::ScopedSimulation sim;
    SubMain::PromptCodecDownload("clip.avi", "Failed to set the property on this stream.");
    EXPECT_TRUE(sim->calls.empty());
  }
  {
    dialogs::ScopedSimulation sim;
    // The answer is queued first because the prompt takes it during the call.
    sim->queueAnswer(dialogs::No);
    SubMain::PromptCodecDownload("clip.avi", "Cannot play back the file");
    ASSERT_EQ(sim->calls.size(), 1u);
    EXPECT_EQ(sim->calls[0].title, "Vyro Warning - Download CODEC ");
    EXPECT_EQ(sim->calls[0].style, dialogs::YesNo);
    EXPECT_EQ(sim->calls[0].prompt,
              "An error has occurred while trying to load the Movie - <clip.avi>\r\n"
              "The most probable cause of this error is that the CODEC required to play \r\n"
              "this Movie is not installed on this Computer.\r\n"
              " If you wish, Vyro can now connect to the Internet and attempt to download this CODEC. \r\n"
              "Do you wish Vyro to Download the Codec \r\n");
    // `main` is shared by the three blocks, so the untouched state after No has to be checked
    // before the Yes block changes it.
    EXPECT_EQ(main.paused, 0);
    EXPECT_FALSE(main.autoCodecDownload);
  }
  {
    dialogs::ScopedSimulation sim;
    sim->queueAnswer(dialogs::Yes);
    SubMain::PromptCodecDownload("clip.avi", "Cannot play back the file");
    EXPECT_EQ(main.paused, 1);
    EXPECT_TRUE(main.autoCodecDownload);
  }
}

}  // namespace
