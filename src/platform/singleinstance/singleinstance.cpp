#include "platform/singleinstance/singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vyro::singleinstance {
namespace {

// Frame: 4 bytes of length (big-endian), then the text. The receiver answers one byte.
constexpr char Receipt = 'K';
constexpr int ClientTimeoutMs = 5000;
// How often the running instance makes sure its server still listens at its socket file.
constexpr int ServerCheckMs = 1000;
// How long a sender waits before it asks a listener that is not there yet again.
constexpr unsigned long RetryMs = 10;

QByteArray frame(const std::string& text) {
  QByteArray out;
  const auto n = static_cast<uint32_t>(text.size());
  out.append(char((n >> 24) & 0xff)).append(char((n >> 16) & 0xff));
  out.append(char((n >> 8) & 0xff)).append(char(n & 0xff));
  out.append(text.data(), qsizetype(text.size()));
  return out;
}

// A folder of this user's alone: a real folder (lstat: a link is not one), owned by the user,
// which nobody else may read, write or enter.
bool PrivateFolder(const std::string& dir) {
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}

// The lock file beside a socket: the same name with ".lock" for ".socket".
std::string LockPath(const std::string& socketPath) {
  constexpr std::string_view suffix = ".socket";
  return socketPath.substr(0, socketPath.size() - suffix.size()) + ".lock";
}

// True when the other end of a connected local socket runs as this user.
bool SameUser(qintptr fd) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  return fd >= 0 && ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == ::geteuid();
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

std::string RuntimeFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.startsWith('/') && PrivateFolder(runtime.toStdString())) return runtime.toStdString();
  // The temporary folder is shared by every user: the mailbox gets a folder of its own in it. One
  // that is there already is used only when it passes the same test (another user may have made
  // it first).
  const std::string own = QDir::tempPath().toStdString() + "/vyro-" + std::to_string(::geteuid());
  if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return PrivateFolder(own) ? own : std::string();
}

std::string SocketPath(const std::string& caption) {
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return {};
  std::string name = "vyro-";
  for (char ch : caption) {
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    name += plain ? char(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch) : '-';
  }
  return folder + "/" + name + ".socket";
}

Mailbox::Mailbox(QObject* parent) : QObject(parent) {
  connect(&check_, &QTimer::timeout, this, &Mailbox::check);
}

Mailbox::~Mailbox() { close(); }

Claim Mailbox::claim(const std::string& caption, std::string* error) {
  const std::string path = SocketPath(caption);
  if (lock_ >= 0 && !path.empty() && path == path_) return Claim::Opened;
  close();
  if (path.empty()) {
    SetError(error, "no folder of this user's own for the hand-over socket");
    return Claim::Unavailable;
  }
  const std::string lockPath = LockPath(path);
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    SetError(error, lockPath + ": " + std::strerror(errno));
    return Claim::Unavailable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    SetError(error, lockPath + ": not a lock file of this user's");
    return Claim::Unavailable;
  }
  // The lock is the test for a running instance and the claim at once; the instance that holds it
  // keeps it until it ends (the system lets go of it however the program ends).
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) {
      SetError(error, "another instance is running");
      return Claim::Taken;
    }
    SetError(error, lockPath + ": " + std::strerror(e));
    return Claim::Unavailable;
  }
  lock_ = fd;
  path_ = path;
  check_.start(ServerCheckMs);
  // This program is the running instance even when its server cannot listen yet: the check
  // tries again, and senders wait for it meanwhile.
  listen(error);
  return Claim::Opened;
}

bool Mailbox::listen(std::string* error) {
  server_.reset();
  const QString path = QString::fromStdString(path_);
  // With the lock held nobody else listens here: whatever is at the path was left by an instance
  // that ended.
  QLocalServer::removeServer(path);
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(path)) {
    SetError(error, server->errorString().toStdString());
    return false;
  }
  // Only this user may connect, whatever the umask allows.
  ::chmod(path_.c_str(), S_IRUSR | S_IWUSR);
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0) {
    socketDevice_ = st.st_dev;
    socketInode_ = st.st_ino;
  }
  connect(server.get(), &QLocalServer::newConnection, this, &Mailbox::accept);
  server_ = std::move(server);
  return true;
}

// The server closes itself when taking a connection fails (when the program has run out of file
// handles, say) and removes its socket file; the file may also be removed from outside. Either
// way the next start would not find this program: listen again.
void Mailbox::check() {
  if (lock_ < 0) return;
  struct stat st {};
  const bool listening = server_ && server_->isListening() && ::lstat(path_.c_str(), &st) == 0 &&
                         S_ISSOCK(st.st_mode) && uint64_t(st.st_dev) == socketDevice_ &&
                         uint64_t(st.st_ino) == socketInode_;
  if (!listening) listen(nullptr);
}

void Mailbox::close() {
  check_.stop();
  while (!held_.empty()) drop(held_.begin());
  server_.reset();  // removes the socket file
  if (lock_ >= 0) {
    ::close(lock_);
    lock_ = -1;
  }
  path_.clear();
}

bool Mailbox::isOpen() const { return server_ && server_->isListening(); }

std::string Mailbox::take() {
  if (texts_.empty()) return {};
  std::string t = std::move(texts_.front());
  texts_.pop_front();
  queuedBytes_ -= std::min(queuedBytes_, t.size());
  return t;
}

void Mailbox::post(std::string text) {
  queuedBytes_ += text.size();
  texts_.push_back(std::move(text));
  emit arrived();
}

std::list<Mailbox::Held>::iterator Mailbox::find(QLocalSocket* socket) {
  for (auto it = held_.begin(); it != held_.end(); ++it)
    if (it->socket == socket) return it;
  return held_.end();
}

// Lets a connection go without an answer; its sender sees the text refused.
void Mailbox::drop(std::list<Held>::iterator it) {
  QLocalSocket* socket = it->socket;
  heldBytes_ -= size_t(it->buffer.size());
  held_.erase(it);
  socket->abort();
  socket->deleteLater();
}

void Mailbox::accept() {
  while (QLocalSocket* socket = server_ ? server_->nextPendingConnection() : nullptr) {
    // The connection outlives a server that is replaced.
    socket->setParent(this);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      if (auto it = find(socket); it != held_.end()) {
        heldBytes_ -= size_t(it->buffer.size());
        held_.erase(it);
      }
      socket->deleteLater();
    });
    if (!SameUser(socket->socketDescriptor())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    if (held_.size() >= MaxHeldConnections) drop(held_.begin());
    held_.push_back({socket, {}});
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    // A peer that never finishes its text is dropped.
    connect(timer, &QTimer::timeout, this, [this, socket] {
      if (auto it = find(socket); it != held_.end()) return drop(it);
      socket->abort();  // answered, but the peer does not go
      socket->deleteLater();
    });
    timer->start(ClientTimeoutMs);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
  }
}

void Mailbox::read(QLocalSocket* socket) {
  auto it = find(socket);
  if (it == held_.end()) return;
  const QByteArray data = socket->readAll();
  QByteArray& buffer = it->buffer;
  buffer.append(data);
  heldBytes_ += size_t(data.size());
  if (buffer.size() < 4) return;
  const auto* b = reinterpret_cast<const unsigned char*>(buffer.constData());
  const uint32_t n = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
  if (n > MaxTextBytes) return drop(it);
  // Within the bound on what is kept, the oldest other connections give way first.
  for (auto other = held_.begin(); heldBytes_ + queuedBytes_ > MaxPendingBytes && other != held_.end();) {
    if (other == it) {
      ++other;
    } else {
      drop(other);
      other = held_.begin();
    }
  }
  if (heldBytes_ + queuedBytes_ > MaxPendingBytes) return drop(it);
  if (buffer.size() < qsizetype(4 + n)) return;
  std::string text(buffer.constData() + 4, n);
  // A command line cannot hold a NUL; a text that does is not a hand-over.
  if (text.find('\0') != std::string::npos) return drop(it);
  heldBytes_ -= size_t(buffer.size());
  held_.erase(it);
  socket->write(&Receipt, 1);
  socket->flush();
  socket->disconnectFromServer();
  post(std::move(text));
}

SendResult SendText(const std::string& caption, const std::string& text, int timeoutMs) {
  if (text.size() > MaxTextBytes || text.find('\0') != std::string::npos) return SendResult::Failed;
  const std::string path = SocketPath(caption);
  if (path.empty()) return SendResult::NoInstance;
  QLocalSocket socket;
  const QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    socket.connectToServer(QString::fromStdString(path));
    if (socket.waitForConnected(int(std::max<qint64>(0, deadline.remainingTime())))) break;
    socket.abort();
    if (deadline.hasExpired()) return SendResult::NoInstance;
    QThread::msleep(RetryMs);
  }
  // The text goes to nobody but this user's own program.
  if (!SameUser(socket.socketDescriptor())) {
    socket.abort();
    return SendResult::Failed;
  }
  socket.write(frame(text));
  if (!socket.waitForBytesWritten(timeoutMs)) return SendResult::Failed;
  if (!socket.waitForReadyRead(timeoutMs)) return SendResult::Failed;
  const QByteArray answer = socket.read(1);
  socket.disconnectFromServer();
  return answer.size() == 1 && answer[0] == Receipt ? SendResult::Delivered : SendResult::Failed;
}

bool InstanceRunning(const std::string& caption, int timeoutMs) {
  const std::string path = SocketPath(caption);
  if (path.empty()) return false;
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(path));
  const bool up = socket.waitForConnected(timeoutMs) && SameUser(socket.socketDescriptor());
  socket.abort();
  return up;
}

}  // namespace vyro::singleinstance
