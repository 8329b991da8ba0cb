// Streams previewed on libmpv through the main window: served slowly by the loopback server the
// stream plays without the box; a port nobody listens on gets the box once, within the waits.
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/process/process.h"
#include "shell/frm_file_open.h"
#include "platform/realplayer/realplayer.h"
#include "shell/shell_state.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/program_state.h"
#include "store/collection.h"
#include "store/main_window.h"
#include "support/loopback_http_server.h"
#include "support/libmpv_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QAction>
#include <QHostAddress>
#include <QListWidget>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace vyro {
namespace {

class StreamsOnLibmpv : public test::LibmpvWindowTest {
 protected:
  // Previews the address as the first of two entries.
  void PreviewAddress(const std::string& address) {
    FrmFileOpen& f = MainForm();
    gMovies.Clear();
    f.filList->clear();
    for (const std::string& name : {address, test::mediaFile("clip.avi").string()}) {
      Movie m;
      m.MovieName(name);
      f.filList->addItem(QString::fromStdString(name));
      gMovies.Add(std::move(m));
    }
    f.PreviewMovie(1, false);
  }
  int Boxes() {
    int n = 0;
    for (const auto& c : dlg_->calls) n += c.kind == "MsgBox" && c.title == "Vyro - Error Playing Stream";
    return n;
  }
};

TEST_F(StreamsOnLibmpv, AStreamServedSlowlyPlaysWithoutTheBox) {
  test::LoopbackHttpServer server;
  server.route("/clip.mpg", {.body = test::readFile(test::mediaFile("clip.mpg")),
                             .contentType = "video/mpeg",
                             .intervalMs = 100,
                             .chunkBytes = 8192});
  const std::string url = server.url("/clip.mpg");
  PreviewAddress(url);
  FrmFileOpen& f = MainForm();
  EXPECT_EQ(Boxes(), 0);
  EXPECT_EQ(f.Med_Preview->ClipSource().toStdString(), url);
  EXPECT_TRUE(f.Med_Preview->DurationKnown());
  EXPECT_EQ(f.Med_Preview->ImageHeight(), 240);
  EXPECT_FALSE(f.Lbl_StreamInfo->isHidden());
  EXPECT_TRUE(f.Timer1.isActive());
  EXPECT_TRUE(f.Timer6.isActive());
  EXPECT_TRUE(server.asked("/clip.mpg"));
  // libmpv measures no connected bandwidth: the status line's buffering caption does without it.
  EXPECT_FALSE(f.Med_Preview->ConnectedBandwidth());
}

TEST_F(StreamsOnLibmpv, APortNobodyListensOnGetsTheBoxOnceWithinTheWaits) {
  quint16 port;
  {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port = probe.serverPort();
  }
  PreviewAddress("http://127.0.0.1:" + std::to_string(port) + "/none.mpg");
  EXPECT_EQ(Boxes(), 1);
  EXPECT_TRUE(MainForm().Med_Preview->ClipSource().isEmpty());
  EXPECT_TRUE(MainForm().filList->isEnabled());
  EXPECT_FALSE(MainForm().Timer2.isActive());
}

// Addresses whose body never holds a playable clip: a web page, and bytes of nothing. File > Add
// Internet Movie adds each (its kind is none the import lists, so the RealMedia player takes it);
// its preview then says why, in the box of a clip that does not open, once; Play says it again.
TEST_F(StreamsOnLibmpv, AnAddressThatHoldsNoClipSaysWhyWhenItIsPreviewed) {
  test::LoopbackHttpServer server;
  server.route("/page.mpg", {.body = "<!DOCTYPE html>\n<html><head><title>Moved</title></head>"
                                     "<body><p>This film has moved.</p></body></html>\n",
                             .contentType = "text/html"});
  std::string noise(64 * 1024, '\0');
  uint32_t x = 2463534242u;
  for (char& c : noise) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x & 0xFF);
  }
  server.route("/noise", {.body = noise, .contentType = "application/octet-stream"});
  gRealPlayerAvailable = true;
  gSettings.NoofUses(40);  // past the first uses' hint
  FrmFileOpen& f = MainForm();
  for (const std::string path : {"/page.mpg", "/noise"}) {
    SCOPED_TRACE(path);
    const std::string url = server.url(path);
    dlg_->calls.clear();
    dlg_->queueInput(url);
    f.Action(menus::mnu_Stream)->trigger();
    ASSERT_GE(gMovies.Count(), 1);
    const Movie& m = gMovies.Item(gMovies.Count());
    ASSERT_EQ(m.MovieName(), url);
    ASSERT_TRUE(m.IsTrueRM());
    const auto boxes = [&] {
      std::vector<std::string> out;
      for (const auto& c : dlg_->calls)
        if (c.kind == "MsgBox") out.push_back(c.prompt);
      return out;
    };
    ASSERT_TRUE(test::waitFor([&] { return !boxes().empty(); }, 20000)) << "nothing was said";
    EXPECT_TRUE(server.asked(path));
    // The failure's notices still queued say nothing more.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(dlg_->calls.back().title, "Vyro Viewer");
    const std::string said = boxes()[0];
    EXPECT_NE(said.find("\"" + url + "\" could not be played"), std::string::npos) << said;
    EXPECT_TRUE(f.RealAudio1->RmSource().isEmpty());

    // Play tries the address again, and says why again.
    dlg_->calls.clear();
    const size_t asked = server.targets().size();
    f.Img_Play_Click();
    ASSERT_TRUE(test::waitFor([&] { return !boxes().empty(); }, 20000)) << "Play said nothing";
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes(), std::vector<std::string>{said});
    EXPECT_GT(server.targets().size(), asked);
  }
}

}  // namespace
}  // namespace vyro
