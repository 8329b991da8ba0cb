/*
 * Checks how a second start of the program hands its text to the running one through a socket in
 * the user's runtime folder. The fixture points XDG_RUNTIME_DIR at a temporary folder before a
 * mailbox opens, since the socket path is derived from it. A test opens a Mailbox, sends to it by
 * caption and reads the queued texts with take(). The mailbox receives only while its thread runs
 * the Qt event loop, so deliveries go through sendWhileServing, whereas sends expected to fail are
 * called directly.
 */
#include "platform/singleinstance/singleinstance.h"

#include "support/test_support.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <future>
#include <thread>

namespace vyro::singleinstance {
namespace {

// Each test gets a runtime folder of its own, so tests and a running program never meet.
class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = qgetenv("XDG_RUNTIME_DIR");
    ::chmod(dir_.path().c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir_.path().string()));
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", previous_); }

  // Sends from another thread while this one serves the mailbox's events, until the sender is
  // done (bounded by the sender's own time-out).
  SendResult sendWhileServing(const std::string& caption, const std::string& text) {
    // The lambda borrows both arguments by reference; they outlive it because the function returns
    // only after the sender has finished.
    auto result = std::async(std::launch::async, [&] { return SendText(caption, text, 3000); });
    // A wait of 0 ms only polls, so the loop keeps serving events in slices of at most 20 ms
    // instead of blocking on the sender.
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // One more round handles events still queued when the sender finished, so callers can check
    // arrivals at once.
    QCoreApplication::processEvents();
    return result.get();
  }

  test::TempDir dir_;
  QByteArray previous_;
};

TEST_F(SingleInstance, AHandOverReachesTheMailboxThroughTheSocket) {
  Mailbox box;
  ASSERT_TRUE(box.open("Vyro Messenger1"));
  EXPECT_EQ(box.path(), SocketPath("Vyro Messenger1"));
  // rfind with position 0 finds the folder only at the very start of the path, so this is a prefix
  // test.
  EXPECT_EQ(box.path().rfind(dir_.path().string(), 0), 0u);
  int arrivals = 0;
  QObject::connect(&box, &Mailbox::arrived, [&] { ++arrivals; });
  EXPECT_EQ(sendWhileServing("Vyro Messenger1", "/media/films/a clip.mpg"), SendResult::Delivered);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(box.take(), "/media/films/a clip.mpg");
  EXPECT_TRUE(box.empty());
  EXPECT_EQ(box.take(), "");
}

TEST_F(SingleInstance, TextsArrivingBetweenTwoReadsAreQueuedInOrder) {
  Mailbox box;
  ASSERT_TRUE(box.open("Vyro Messenger1"));
  EXPECT_EQ(sendWhileServing("Vyro Messenger1", "/one.mpg"), SendResult::Delivered);
  // An empty text is a message too and takes its place in the queue. As take() also returns "" on
  // an empty queue, pending() or empty() has to tell the two apart.
  EXPECT_EQ(sendWhileServing("Vyro Messenger1", ""), SendResult::Delivered);
  EXPECT_EQ(sendWhileServing("Vyro Messenger1", "/two.avi"), SendResult::Delivered);
  ASSERT_EQ(box.pending(), 3u);
  EXPECT_EQ(box.take(), "/one.mpg");
  EXPECT_EQ(box.take(), "");
  EXPECT_EQ(box.take(), "/two.avi");
}

TEST_F(SingleInstance, TheSocketIsForThisUserOnly) {
  Mailbox box;
  ASSERT_TRUE(box.open("Vyro Messenger1"));
  struct stat st {};
  ASSERT_EQ(::stat(box.path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  // The mask covers all group and other permission bits, and none may be set.
  EXPECT_EQ(st.st_mode & 0077, 0u);
  EXPECT_EQ(st.st_uid, ::getuid());
}

TEST_F(SingleInstance, WithNobodyListeningTheSenderIsToldSo) {
  EXPECT_FALSE(InstanceRunning("Vyro Messenger1", 200));
  EXPECT_EQ(SendText("Vyro Messenger1", "/a.mpg", 200), SendResult::NoInstance);
}

TEST_F(SingleInstance, ASecondMailboxUnderTheSameNameIsRefusedAndALeftoverFileIsReplaced) {
  Mailbox first;
  ASSERT_TRUE(first.open("Vyro Messenger1"));
  EXPECT_TRUE(InstanceRunning("Vyro Messenger1"));
  Mailbox second;
  std::string error;
  EXPECT_FALSE(second.open("Vyro Messenger1", &error));
  EXPECT_FALSE(error.empty());
  first.close();
  // What an instance that was killed leaves behind: a file nobody answers at.
  test::writeFile(SocketPath("Vyro Messenger1"), "");
  EXPECT_TRUE(second.open("Vyro Messenger1", &error)) << error;
}

TEST_F(SingleInstance, TextsThatCannotBeACommandLineAreRefused) {
  Mailbox box;
  ASSERT_TRUE(box.open("Vyro Messenger1"));
  // The length is passed because the text holds a NUL: 6 + 1 + 6 characters make 13, while the
  // plain literal would stop at "/a.mpg".
  EXPECT_EQ(SendText("Vyro Messenger1", std::string("/a.mpg\0/b.mpg", 13), 200), SendResult::Failed);
  // One byte above the limit is the smallest length that must be refused.
  EXPECT_EQ(SendText("Vyro Messenger1", std::string(MaxTextBytes + 1, 'a'), 200), SendResult::Failed);
  // Gives anything sent by mistake a chance to arrive; without it an empty mailbox would prove
  // nothing.
  QCoreApplication::processEvents();
  EXPECT_TRUE(box.empty());
}

TEST_F(SingleInstance, CaptionsMapToDistinctSocketNames) {
  EXPECT_NE(SocketPath("Vyro Messenger1"), SocketPath("Vyro Messenger2"));
  // The caption is lowercased, its space becomes a hyphen, and "vyro-" and ".socket" are put
  // around it.
  EXPECT_EQ(SocketPath("Vyro Messenger1"), (dir_.path() / "vyro-vyro-messenger1.socket").string());
}

}  // namespace
}  // namespace vyro::singleinstance
