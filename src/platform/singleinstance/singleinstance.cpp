#include "platform/singleinstance/singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace vyro::singleinstance {
namespace {

// Frame: 4 bytes of length (big-endian), then the text. The receiver answers one byte.
constexpr char Receipt = 'K';
constexpr int ClientTimeoutMs = 5000;

QByteArray frame(const std::string& text) {
  QByteArray out;
  const auto n = static_cast<uint32_t>(text.size());
  out.append(char((n >> 24) & 0xff)).append(char((n >> 16) & 0xff));
  out.append(char((n >> 8) & 0xff)).append(char(n & 0xff));
  out.append(text.data(), qsizetype(text.size()));
  return out;
}

QString runtimeFolder() {
  QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir;
}

}  // namespace

std::string SocketPath(const std::string& caption) {
  std::string name = "vyro-";
  for (char ch : caption) {
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    name += plain ? char(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch) : '-';
  }
  name += ".socket";
  return (runtimeFolder() + QLatin1Char('/') + QString::fromStdString(name)).toStdString();
}

Mailbox::Mailbox(QObject* parent) : QObject(parent) {}
Mailbox::~Mailbox() { close(); }

bool Mailbox::open(const std::string& caption, std::string* error) {
  close();
  const QString path = QString::fromStdString(SocketPath(caption));
  // Listening replaces a socket file at the path, so ask first whether somebody answers there.
  if (InstanceRunning(caption, 500)) {
    if (error) *error = "another instance is running";
    return false;
  }
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(path)) {
    // A socket file left by an instance that ended: remove it and try once more.
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
      if (error) *error = server->errorString().toStdString();
      return false;
    }
  }
  // Only this user may connect, whatever the umask and the folder allow.
  ::chmod(path.toLocal8Bit().constData(), S_IRUSR | S_IWUSR);
  connect(server.get(), &QLocalServer::newConnection, this, &Mailbox::accept);
  server_ = std::move(server);
  return true;
}

void Mailbox::close() {
  if (server_) {
    server_->close();
    server_.reset();
  }
}

bool Mailbox::isOpen() const { return server_ && server_->isListening(); }
std::string Mailbox::path() const { return server_ ? server_->fullServerName().toStdString() : ""; }

std::string Mailbox::take() {
  if (texts_.empty()) return {};
  std::string t = std::move(texts_.front());
  texts_.pop_front();
  return t;
}

void Mailbox::post(std::string text) {
  texts_.push_back(std::move(text));
  emit arrived();
}

void Mailbox::accept() {
  while (QLocalSocket* socket = server_ ? server_->nextPendingConnection() : nullptr) {
    auto* buffer = new QByteArray;
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    // A peer that never finishes its text is dropped.
    connect(timer, &QTimer::timeout, socket, [socket] { socket->abort(); });
    timer->start(ClientTimeoutMs);
    connect(socket, &QLocalSocket::disconnected, socket, [socket, buffer] {
      delete buffer;
      socket->deleteLater();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
      buffer->append(socket->readAll());
      if (buffer->size() < 4) return;
      const auto* b = reinterpret_cast<const unsigned char*>(buffer->constData());
      const uint32_t n = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
      if (n > MaxTextBytes) {
        socket->abort();
        return;
      }
      if (buffer->size() < qsizetype(4 + n)) return;
      std::string text(buffer->constData() + 4, n);
      buffer->clear();
      // A command line cannot hold a NUL; a text that does is not a hand-over.
      if (text.find('\0') != std::string::npos) {
        socket->abort();
        return;
      }
      socket->write(&Receipt, 1);
      socket->flush();
      socket->disconnectFromServer();
      post(std::move(text));
    });
  }
}

SendResult SendText(const std::string& caption, const std::string& text, int timeoutMs) {
  if (text.size() > MaxTextBytes || text.find('\0') != std::string::npos) return SendResult::Failed;
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(SocketPath(caption)));
  if (!socket.waitForConnected(timeoutMs)) return SendResult::NoInstance;
  socket.write(frame(text));
  if (!socket.waitForBytesWritten(timeoutMs)) return SendResult::Failed;
  if (!socket.waitForReadyRead(timeoutMs)) return SendResult::Failed;
  const QByteArray answer = socket.read(1);
  socket.disconnectFromServer();
  return answer.size() == 1 && answer[0] == Receipt ? SendResult::Delivered : SendResult::Failed;
}

bool InstanceRunning(const std::string& caption, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(SocketPath(caption)));
  const bool up = socket.waitForConnected(timeoutMs);
  if (up) socket.abort();
  return up;
}

}  // namespace vyro::singleinstance
