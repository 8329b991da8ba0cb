#pragma once
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace vyro::test {

// A small HTTP server on 127.0.0.1 for tests. It lives on the test's (window) thread: it answers
// while the code under test lets events run, as a transfer does while it waits or a test's
// waitFor does while a player fetches on its own thread. Each request's target is recorded.
//
// The answer to a target is the one routed to it, else the handler's, else 404. Answers may be
// hostile: late, never, without a length (the body ends when the connection closes), paced (a
// piece of the body per interval, as a stream arrives) or without end (as a stuck server
// trickles). Every answer closes its connection. A server that serves no byte ranges (the default)
// answers a request for a part with the whole body, as a plain file server does.
class LoopbackHttpServer {
 public:
  struct Answer {
    int status = 200;
    std::string reason = "OK";
    std::string body;
    std::string contentType = "text/plain; charset=ISO-8859-1";
    bool sendLength = true;  // a Content-Length header (else the body ends when the link closes)
    int delayMs = 0;         // wait before the status line
    bool hang = false;       // accept the request and never answer
    int intervalMs = 0;      // above 0: the body paced, `chunkBytes` of it per interval
    int chunkBytes = 1;
    bool endless = false;    // paced: the body over and over, never done (and no length)
    bool ranges = false;     // serves byte ranges ("Range: bytes=a-b" answered 206), as most servers do
  };
  using Handler = std::function<Answer(const std::string& target)>;

  explicit LoopbackHttpServer(Handler handler = {});
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  void setHandler(Handler handler) { handler_ = std::move(handler); }
  // The answer to requests for exactly `target` (path and query).
  void route(const std::string& target, Answer answer);

  // "127.0.0.1:port", to put after "http://".
  std::string hostPort() const;
  std::string url(const std::string& path = "/") const { return "http://" + hostPort() + path; }
  // The request targets received, in order ("/~cddb/cddb.cgi?cmd=...").
  const std::vector<std::string>& targets() const { return targets_; }
  // Whether `target` was asked for.
  bool asked(std::string_view target) const;

 private:
  void accept();
  Answer answerTo(const std::string& target) const;
  void respond(QTcpSocket* s, const Answer& a, const std::string& range = {});

  Handler handler_;
  std::map<std::string, Answer, std::less<>> routes_;
  std::unique_ptr<QTcpServer> server_;
  std::vector<QPointer<QTcpSocket>> sockets_;
  std::vector<std::string> targets_;
};

}  // namespace vyro::test
