/*
 * Serves canned HTTP answers from the event loop of the thread that owns it. A new connection gets
 * a buffer that collects the request up to its blank line; the target is then recorded, its answer
 * looked up, and respond sends it at once, after a delay or piece by piece from a timer. Just the
 * target and a Range header influence the answer, and each connection serves one request.
 * Callbacks and timers are tied to their socket, so they end when it is deleted.
 */
#include "support/loopback_http_server.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace vyro::test {

LoopbackHttpServer::LoopbackHttpServer(Handler handler)
    : handler_(std::move(handler)), server_(std::make_unique<QTcpServer>()) {
  // Port 0 lets the system pick a free port, which hostPort reads back.
  server_->listen(QHostAddress::LocalHost, 0);
  QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { accept(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Live sockets are cut off while the members their callbacks use still exist; the QPointer is
  // null for those already deleted.
  for (auto& s : sockets_)
    if (s) s->abort();
}

void LoopbackHttpServer::route(const std::string& target, Answer answer) {
  // Replaces an earlier answer for the same target, from the next request on.
  routes_[target] = std::move(answer);
}

std::string LoopbackHttpServer::hostPort() const {
  return "127.0.0.1:" + std::to_string(server_->serverPort());
}

bool LoopbackHttpServer::asked(std::string_view target) const {
  return std::find(targets_.begin(), targets_.end(), target) != targets_.end();
}

LoopbackHttpServer::Answer LoopbackHttpServer::answerTo(const std::string& target) const {
  if (auto it = routes_.find(target); it != routes_.end()) return it->second;
  if (handler_) return handler_(target);
  Answer a;
  a.status = 404;
  a.reason = "Not Found";
  return a;
}

void LoopbackHttpServer::accept() {
  while (QTcpSocket* s = server_->nextPendingConnection()) {
    sockets_.push_back(s);
    // A request may arrive in several pieces, so the buffer is shared with the callback and lives
    // as long as the connection.
    auto request = std::make_shared<QByteArray>();
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, request] {
      if (request->contains("\r\n\r\n")) return;  // answered (or hung) already
      *request += s->readAll();
      if (!request->contains("\r\n\r\n")) return;
      const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
      // "GET /a?b=1 HTTP/1.1" yields "/a?b=1"; a line without a second word yields an empty
      // target.
      const std::string target = words.size() > 1 ? words[1].toStdString() : std::string();
      // Recorded before answering, so asked() is true for hung and delayed requests too.
      targets_.push_back(target);
      const Answer a = answerTo(target);
      if (a.hang) return;
      // The value of a Range header, if any.
      std::string range;
      for (const QByteArray& line : request->left(request->indexOf("\r\n\r\n")).split('\n')) {
        const QByteArray l = line.trimmed();
        // Header names ignore case, so the name is matched in lower case and the value taken from
        // the original line.
        if (l.toLower().startsWith("range:")) range = l.mid(6).trimmed().toStdString();
      }
      if (a.delayMs > 0)
        QTimer::singleShot(a.delayMs, s, [this, s, a, range] { respond(s, a, range); });
      else
        respond(s, a, range);
    });
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
  }
}

void LoopbackHttpServer::respond(QTcpSocket* s, const Answer& whole, const std::string& range) {
  Answer a = whole;
  QByteArray extra;
  if (a.ranges && !a.endless) {
    extra = "Accept-Ranges: bytes\r\n";
    // "bytes=first-" or "bytes=first-last" of a body of n bytes.
    const auto n = qsizetype(a.body.size());
    // A `first` of -1 means no usable range, and the whole body is sent. For a 10-byte body
    // "bytes=2-5" gives 2 to 5, "bytes=8-" gives 8 to 9, and "bytes=8-50" is cut to 8 to 9.
    qsizetype first = -1, last = n - 1;
    if (range.rfind("bytes=", 0) == 0) {
      const QByteArray spec = QByteArray::fromStdString(range.substr(6));
      const qsizetype dash = spec.indexOf('-');
      // The suffix form "bytes=-5" has its dash at 0 and so gets the whole body.
      bool ok = dash > 0;
      if (ok) first = spec.left(dash).toLongLong(&ok);
      if (ok && dash + 1 < spec.size()) last = std::min(n - 1, qsizetype(spec.mid(dash + 1).toLongLong(&ok)));
      if (!ok) first = -1;
    }
    if (first >= 0 && a.status == 200) {
      if (first >= n || first > last) {
        a.status = 416;
        a.reason = "Range Not Satisfiable";
        a.body.clear();
        extra += "Content-Range: bytes */" + QByteArray::number(n) + "\r\n";
      } else {
        a.status = 206;
        a.reason = "Partial Content";
        extra += "Content-Range: bytes " + QByteArray::number(first) + "-" + QByteArray::number(last) + "/" +
                 QByteArray::number(n) + "\r\n";
        a.body = a.body.substr(size_t(first), size_t(last - first + 1));
      }
    }
  }
  QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " " +
                    QByteArray::fromStdString(a.reason) + "\r\n";
  head += "Content-Type: " + QByteArray::fromStdString(a.contentType) + "\r\n";
  head += extra;
  if (a.sendLength && !a.endless)
    head += "Content-Length: " + QByteArray::number(qsizetype(a.body.size())) + "\r\n";
  head += "Connection: close\r\n\r\n";
  s->write(head);
  if (a.intervalMs <= 0) {
    s->write(QByteArray::fromStdString(a.body));
    // Qt sends what is still queued before it closes the connection.
    s->disconnectFromHost();
    return;
  }
  // Paced: a piece per interval; without end, the body over and over.
  const QByteArray body = a.endless && a.body.empty() ? QByteArray(" ") : QByteArray::fromStdString(a.body);
  // At least one byte per tick, or a paced body would never finish.
  const qsizetype chunk = std::max(1, a.chunkBytes);
  const bool endless = a.endless;
  // Shared, because the count must outlive this call and carry over from tick to tick.
  auto sent = std::make_shared<qsizetype>(0);
  // A child of the socket, so pacing stops when the client leaves and the socket is deleted.
  auto* timer = new QTimer(s);
  QObject::connect(timer, &QTimer::timeout, s, [s, timer, body, chunk, endless, sent] {
    if (endless) {
      // The index wraps round the body: "abc" in pieces of 2 goes out as "ab", "ca", "bc". The
      // space put in for an empty body keeps the divisor above zero.
      for (qsizetype k = 0; k < chunk; ++k) s->write(body.constData() + (*sent)++ % body.size(), 1);
      return;
    }
    // The last piece may be shorter: 10 bytes in pieces of 4 go out as 4, 4 and 2.
    const qsizetype n = std::min(chunk, body.size() - *sent);
    s->write(body.constData() + *sent, n);
    *sent += n;
    if (*sent >= body.size()) {
      timer->stop();
      s->disconnectFromHost();
    }
  });
  timer->start(a.intervalMs);
}

}  // namespace vyro::test
