/*
 * Accepts loopback connections and, once a request's header is complete, answers with a 200 header
 * and then one chunk of the body per timer tick, closing the socket after the last. Two tables
 * keyed by socket hold the request read so far and the mark that its answer has begun. It all runs
 * from Qt signals, so the caller must keep an event loop turning.
 */
#pragma once
#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace vyro::test {

// A small HTTP server on 127.0.0.1 that serves one body slowly (chunk by chunk on a timer), for
// stream tests. Any path is answered with the body.
class SlowHttpServer : public QObject {
 public:
  SlowHttpServer(QByteArray body, QByteArray contentType, int chunkBytes, int intervalMs)
      : body_(std::move(body)), type_(std::move(contentType)), chunk_(chunkBytes),
        interval_(intervalMs) {
    // Port 0 lets the system pick a free port, which port() then reports.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) serve(s);
    });
  }
  quint16 port() const { return server_.serverPort(); }
  int requests() const { return requests_; }

 private:
  void serve(QTcpSocket* s) {
    s->setParent(this);
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
      QByteArray& req = pending_[s];
      req += s->readAll();
      // A header may come in several reads, joined here until its blank line. Bytes that come
      // later must not start a second answer.
      if (!req.contains("\r\n\r\n") || started_.contains(s)) return;
      started_.insert(s, true);
      ++requests_;
      s->write("HTTP/1.1 200 OK\r\nContent-Type: " + type_ + "\r\nContent-Length: " +
               QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n");
      auto* timer = new QTimer(s);
      auto sent = std::make_shared<qsizetype>(0);
      QObject::connect(timer, &QTimer::timeout, s, [this, s, timer, sent] {
        if (s->state() != QAbstractSocket::ConnectedState) {
          timer->stop();
          return;
        }
        // The last chunk is what is left: 10 bytes in chunks of 4 go as 4, 4 and 2.
        qsizetype n = std::min<qsizetype>(chunk_, body_.size() - *sent);
        s->write(body_.constData() + *sent, n);
        *sent += n;
        if (*sent >= body_.size()) {
          timer->stop();
          s->disconnectFromHost();
        }
      });
      timer->start(interval_);
    });
    QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
      pending_.remove(s);
      started_.remove(s);
      s->deleteLater();
    });
  }

  QTcpServer server_;
  QByteArray body_, type_;
  int chunk_, interval_;
  int requests_ = 0;
  QHash<QTcpSocket*, QByteArray> pending_;
  QHash<QTcpSocket*, bool> started_;
};

}  // namespace vyro::test
