// Streams previewed on libmpv through the main window: served slowly by the loopback server the
// stream plays without the box; a port nobody listens on gets the box once, within the waits.
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/process/process.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/program_state.h"
#include "store/collection.h"
#include "store/main_window.h"
#include "support/loopback_http_server.h"
#include "support/libmpv_window_fixture.h"
#include "support/test_support.h"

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

}  // namespace
}  // namespace vyro
