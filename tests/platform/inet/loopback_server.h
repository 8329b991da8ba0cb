#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A small HTTP server on 127.0.0.1 for tests. It lives on the test's (window) thread: it answers
// while the code under test lets events run, as a transfer does while it waits. Each request's
// target is recorded; the handler decides the answer, including hostile ones.
namespace vyro::test {

class LoopbackHttpServer {
 public:
  struct Answer {
    int status = 200;
    std::string reason = "OK";
    std::string body;
    std::string contentType = "text/plain; charset=ISO-8859-1";
    bool sendLength = true;   // a Content-Length header (else the body ends when the link closes)
    int delayMs = 0;          // wait before the status line
    bool hang = false;        // accept the request and never answer
    int trickleChunks = 0;    // send the body in this many pieces ...
    int trickleMs = 0;        // ... this far apart
  };
  using Handler = std::function<Answer(const std::string& target)>;

  explicit LoopbackHttpServer(Handler handler = {}) : handler_(std::move(handler)) {
    server_ = std::make_unique<QTcpServer>();
    server_->listen(QHostAddress::LocalHost, 0);
    QObject::connect(server_.get(), &QTcpServer::newConnection, [this] { accept(); });
  }
  ~LoopbackHttpServer() {
    for (auto& s : sockets_)
      if (s) s->abort();
  }

  void setHandler(Handler h) { handler_ = std::move(h); }
  // "127.0.0.1:port", to put after "http://".
  std::string hostPort() const { return "127.0.0.1:" + std::to_string(server_->serverPort()); }
  std::string url(const std::string& path = "/") const { return "http://" + hostPort() + path; }
  // The request targets received, in order ("/~cddb/cddb.cgi?cmd=...").
  const std::vector<std::string>& targets() const { return targets_; }

 private:
  void accept() {
    while (QTcpSocket* s = server_->nextPendingConnection()) {
      sockets_.push_back(s);
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
        buffer->append(s->readAll());
        int end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        QList<QByteArray> words = buffer->left(buffer->indexOf("\r\n")).split(' ');
        buffer->clear();
        std::string target = words.size() > 1 ? words[1].toStdString() : std::string();
        targets_.push_back(target);
        Answer a = handler_ ? handler_(target) : Answer{};
        if (a.hang) return;
        if (a.delayMs > 0)
          QTimer::singleShot(a.delayMs, s, [this, s, a] { respond(s, a); });
        else
          respond(s, a);
      });
      QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
  }

  void respond(QTcpSocket* s, const Answer& a) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " " +
                      QByteArray::fromStdString(a.reason) + "\r\n";
    head += "Content-Type: " + QByteArray::fromStdString(a.contentType) + "\r\n";
    if (a.sendLength) head += "Content-Length: " + QByteArray::number(qsizetype(a.body.size())) + "\r\n";
    head += "Connection: close\r\n\r\n";
    s->write(head);
    if (a.trickleChunks <= 1) {
      s->write(QByteArray::fromStdString(a.body));
      s->disconnectFromHost();
      return;
    }
    auto body = std::make_shared<std::string>(a.body);
    size_t piece = (body->size() + a.trickleChunks - 1) / a.trickleChunks;
    auto sent = std::make_shared<size_t>(0);
    auto timer = new QTimer(s);
    QPointer<QTcpSocket> guard(s);
    QObject::connect(timer, &QTimer::timeout, s, [guard, timer, body, piece, sent] {
      if (!guard) return;
      size_t n = std::min(piece, body->size() - *sent);
      guard->write(body->data() + *sent, qint64(n));
      *sent += n;
      if (*sent >= body->size()) {
        timer->stop();
        guard->disconnectFromHost();
      }
    });
    timer->start(a.trickleMs);
  }

  Handler handler_;
  std::unique_ptr<QTcpServer> server_;
  std::vector<QPointer<QTcpSocket>> sockets_;
  std::vector<std::string> targets_;
};

}  // namespace vyro::test
