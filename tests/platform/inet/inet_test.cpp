/*
 * Runs the HTTP client against a loopback server whose handler scripts each answer: a normal
 * reply, an error page, silence, an oversized body or a slow one. Some tests call Get, which hands
 * back failure, status and body in one result. Others use an Inet object, whose OpenURL returns
 * only text, so the outcome is read afterwards from last(), ResponseCode and ResponseInfo. Options
 * and the StateChanged handler are set before OpenURL, because the call returns only once the
 * transfer has ended.
 */
#include "platform/inet/inet.h"
#include "support/loopback_http_server.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>

using vyro::inet::Failure;
using vyro::inet::Options;
using vyro::test::LoopbackHttpServer;

namespace {

// The connect limit stays at 2 s while the total varies, so a test can shorten or lengthen the
// whole transfer alone.
Options quick(long totalMs = 15000) {
  Options o;
  o.connectTimeoutMs = 2000;
  o.totalTimeoutMs = totalMs;
  o.maxReplyBytes = 64 * 1024;
  return o;
}

}  // namespace

TEST(Inet, GetReturnsBodyStatusAndSendsTheTarget) {
  LoopbackHttpServer server([](const std::string&) {
    LoopbackHttpServer::Answer a;
    a.body = "200 rock 0901c002 Artist / Title\r\n";
    return a;
  });
  auto r = vyro::inet::Get(server.url("/~cddb/cddb.cgi?cmd=cddb+query+0901c002"), quick());
  EXPECT_EQ(r.failure, Failure::None);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "200 rock 0901c002 Artist / Title\r\n");
  // Stops the test here if no request arrived, since the next line indexes the first target.
  ASSERT_EQ(server.targets().size(), 1u);
  EXPECT_EQ(server.targets()[0], "/~cddb/cddb.cgi?cmd=cddb+query+0901c002");
}

TEST(Inet, ServerErrorPageIsAReplyButNotOk) {
  LoopbackHttpServer server([](const std::string&) {
    LoopbackHttpServer::Answer a;
    a.status = 500;
    a.reason = "Internal Server Error";
    a.contentType = "text/html";
    a.body = "<html><body>500 oops</body></html>";
    return a;
  });
  vyro::inet::Inet it;
  it.options = quick();
  std::vector<int> states;
  it.StateChanged = [&](int s) { states.push_back(s); };
  EXPECT_EQ(it.OpenURL(server.url()), "");
  EXPECT_EQ(it.ResponseCode(), 500);
  EXPECT_EQ(it.ResponseInfo(), "Internal Server Error");
  EXPECT_EQ(it.last().body, "<html><body>500 oops</body></html>");
  // An HTTP 500 still ends as a completed response, reported once; only the returned text is
  // empty, while last() keeps the page.
  EXPECT_EQ(states, std::vector<int>{vyro::inet::Inet::StateResponseCompleted});
}

TEST(Inet, HungServerEndsAtTheTimeout) {
  LoopbackHttpServer server([](const std::string&) {
    LoopbackHttpServer::Answer a;
    a.hang = true;
    return a;
  });
  vyro::inet::Inet it;
  it.options = quick(400);
  std::vector<int> states;
  it.StateChanged = [&](int s) { states.push_back(s); };
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(it.OpenURL(server.url()), "");
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(it.last().failure, Failure::Timeout);
  EXPECT_EQ(it.ResponseCode(), 0);
  // The 400 ms limit is worded as 1 second, not 0.
  EXPECT_EQ(it.ResponseInfo(), "The server did not answer within 1 second.");
  EXPECT_EQ(states, std::vector<int>{vyro::inet::Inet::StateError});
  EXPECT_LT(took, std::chrono::seconds(10));  // a safety net against an unbounded wait, not a speed check
}

TEST(Inet, RefusedConnectionIsAConnectFailure) {
  quint16 port;
  {
    QTcpServer probe;
    // Port 0 lets the system pick a free port, read back before the probe closes.
    probe.listen(QHostAddress::LocalHost, 0);
    port = probe.serverPort();
  }  // closed again: nothing listens there now
  auto r = vyro::inet::Get("http://127.0.0.1:" + std::to_string(port) + "/", quick());
  EXPECT_EQ(r.failure, Failure::Connect);
  EXPECT_NE(r.error.find("could not be reached"), std::string::npos) << r.error;
  EXPECT_TRUE(r.body.empty());
}

TEST(Inet, RepliesOverTheCapAreRefusedWithOrWithoutALength) {
  // With a length the client can refuse from the header; without one only the bytes received show
  // the size. The body is 4 MB, 64 times the 64 KB cap.
  for (bool sendLength : {true, false}) {
    LoopbackHttpServer server([sendLength](const std::string&) {
      LoopbackHttpServer::Answer a;
      a.body = std::string(4 * 1024 * 1024, 'x');
      a.sendLength = sendLength;
      return a;
    });
    auto r = vyro::inet::Get(server.url(), quick());
    EXPECT_EQ(r.failure, Failure::TooLarge) << "sendLength " << sendLength;
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(r.error, "The server's reply is larger than 64 KB and was refused.");
  }
}

TEST(Inet, SlowReplyWithinTheTimeoutArrivesWholeWhileEventsRun) {
  LoopbackHttpServer server([](const std::string&) {
    LoopbackHttpServer::Answer a;
    a.body = "line one\r\nline two\r\nline three\r\n.\r\n";
    a.delayMs = 50;
    a.intervalMs = 30;
    // The body has 35 bytes, sent as 9 + 9 + 9 + 8.
    a.chunkBytes = 9;  // in four pieces
    return a;
  });
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  auto r = vyro::inet::Get(server.url(), quick());
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.body, "line one\r\nline two\r\nline three\r\n.\r\n");
  EXPECT_GT(ticks, 0) << "the window's timers must run while the transfer waits";
}

TEST(Inet, CancelFromAnEventHandlerStopsTheTransfer) {
  LoopbackHttpServer server([](const std::string&) {
    LoopbackHttpServer::Answer a;
    a.hang = true;
    return a;
  });
  vyro::inet::Inet it;
  it.options = quick(20000);
  // This timer can fire only if OpenURL runs events while it waits. The 20 s total keeps the
  // timeout from ending the transfer first.
  QTimer::singleShot(50, [&] { it.Cancel(); });
  EXPECT_EQ(it.OpenURL(server.url()), "");
  EXPECT_EQ(it.last().failure, Failure::Cancelled);
  EXPECT_FALSE(it.busy());
}

TEST(Inet, OnlyWebAddressesAreFetched) {
  // Covers two other schemes, an address with no scheme, and empty text.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "127.0.0.1/", ""}) {
    auto r = vyro::inet::Get(url, quick());
    EXPECT_EQ(r.failure, Failure::BadUrl) << url;
  }
}
