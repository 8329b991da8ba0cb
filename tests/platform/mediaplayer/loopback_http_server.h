#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace vyro::test {

// A small HTTP server on 127.0.0.1 with a reply per path; other paths get 404. A reply may come
// whole, without its length (ended by closing the connection), slowly (a chunk per interval,
// as a stream arrives), or without end (the body over and over, as a stuck server trickles).
class LoopbackHttpServer : public QObject {
 public:
  struct Reply {
    QByteArray body;
    QByteArray type = "application/octet-stream";
    bool sendLength = true;
    int intervalMs = 0;  // above 0: `chunkBytes` of the body per interval
    int chunkBytes = 1;
    bool endless = false;  // with an interval: the body over and over, never done
  };

  LoopbackHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) serve(s);
    });
  }
  void route(const QByteArray& path, Reply reply) { routes_.insert(path, std::move(reply)); }
  QString url(const QByteArray& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QString::fromLatin1(path));
  }
  // Paths asked for, in order.
  const QStringList& requested() const { return requested_; }

 private:
  void serve(QTcpSocket* s) {
    s->setParent(this);
    auto request = std::make_shared<QByteArray>();
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, request] {
      if (request->contains("\r\n\r\n")) return;  // answered already
      *request += s->readAll();
      if (!request->contains("\r\n\r\n")) return;
      const QByteArray path = request->split(' ').value(1);
      requested_ << QString::fromLatin1(path);
      auto it = routes_.constFind(path);
      if (it == routes_.constEnd()) {
        s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        s->disconnectFromHost();
        return;
      }
      const Reply& r = *it;
      QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + r.type + "\r\n";
      if (r.sendLength && !r.endless)
        head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
      s->write(head + "Connection: close\r\n\r\n");
      if (r.intervalMs <= 0) {
        s->write(r.body);
        s->disconnectFromHost();
        return;
      }
      auto* timer = new QTimer(s);
      auto sent = std::make_shared<qsizetype>(0);
      const QByteArray body = r.body.isEmpty() ? QByteArray(" ") : r.body;
      const qsizetype chunk = std::max(1, r.chunkBytes);
      const bool endless = r.endless;
      QObject::connect(timer, &QTimer::timeout, s, [s, timer, body, sent, chunk, endless] {
        if (endless) {
          for (qsizetype k = 0; k < chunk; ++k) s->write(body.constData() + (*sent)++ % body.size(), 1);
          return;
        }
        const qsizetype n = std::min(chunk, body.size() - *sent);
        s->write(body.constData() + *sent, n);
        *sent += n;
        if (*sent >= body.size()) {
          timer->stop();
          s->disconnectFromHost();
        }
      });
      timer->start(r.intervalMs);
    });
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
  }

  QTcpServer server_;
  QHash<QByteArray, Reply> routes_;
  QStringList requested_;
};

}  // namespace vyro::test
