#include "platform/singleinstance/singleinstance.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The steps that run when the program has no file handle left. The undefined-behaviour checker
// tests an object's type through a pipe of its own, which it cannot open then, and so reports every
// call on a Qt object there as a call on no object: those steps are left out of that one check.
#if defined(__clang__)
#define VYRO_NO_TYPE_CHECK __attribute__((no_sanitize("vptr")))
#else
#define VYRO_NO_TYPE_CHECK
#endif

namespace vyro::singleinstance {
namespace {

// Frame: 4 bytes of length (big-endian), then the text. The receiver answers one byte.
constexpr char Receipt = 'K';
constexpr int ClientTimeoutMs = 5000;
// How often the running instance makes sure its server still listens at its socket file.
constexpr int ServerCheckMs = 1000;
// How long a sender waits before it asks a listener that is not there yet again.
constexpr unsigned long RetryMs = 10;

std::string frame(const std::string& text) {
  const auto n = static_cast<uint32_t>(text.size());
  std::string out{char((n >> 24) & 0xff), char((n >> 16) & 0xff), char((n >> 8) & 0xff), char(n & 0xff)};
  out += text;
  return out;
}

// The address of a socket file; false when the path does not fit in one.
bool Address(const std::string& path, sockaddr_un& a) {
  a = sockaddr_un{};
  a.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof a.sun_path) return false;
  std::memcpy(a.sun_path, path.data(), path.size());
  return true;
}

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return int(std::clamp<long long>(left, 0, 1 << 30));
}

// Waits until `fd` is ready for `events` or the deadline passes; true when it is ready.
bool WaitReady(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, RemainingMs(deadline));
    if (n > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
    if (n == 0 || errno != EINTR) return false;
  }
}

// A connection to the socket at `path` (non-blocking, closed on exec), tried again while its queue
// is full, and with `waitForListener` also while nobody listens there yet, until the deadline; -1
// when none was made.
int ConnectBefore(const std::string& path, Clock::time_point deadline, bool waitForListener) {
  sockaddr_un a;
  if (!Address(path, a)) return -1;
  for (;;) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return fd;
    const int e = errno;
    ::close(fd);
    if (Clock::now() >= deadline || (!waitForListener && e != EAGAIN && e != EINTR)) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int>(int(RetryMs), RemainingMs(deadline))));
  }
}

// The lock file beside a socket: the same name with ".lock" for ".socket".
std::string LockPath(const std::string& socketPath) {
  constexpr std::string_view suffix = ".socket";
  return socketPath.substr(0, socketPath.size() - suffix.size()) + ".lock";
}

// True when the other end of a connected local socket runs as this user.
bool SameUser(int fd) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == ::geteuid();
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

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
  stopListening();
  // With the lock held nobody else listens here: whatever is at the path was left by an instance
  // that ended.
  ::unlink(path_.c_str());
  sockaddr_un a;
  if (!Address(path_, a)) {
    SetError(error, path_ + ": the name is too long for a local socket");
    return false;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    SetError(error, std::string("local socket: ") + std::strerror(errno));
    return false;
  }
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
      // Only this user may connect, whatever the umask allows.
      ::chmod(path_.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    SetError(error, path_ + ": " + std::strerror(errno));
    ::close(fd);
    return false;
  }
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0) {
    socketDevice_ = st.st_dev;
    socketInode_ = st.st_ino;
  }
  listener_ = fd;
  incoming_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(incoming_, &QSocketNotifier::activated, this, &Mailbox::accept);
  return true;
}

// Closes the listening socket and removes its file, when the file is still this socket's.
VYRO_NO_TYPE_CHECK void Mailbox::stopListening() {
  if (incoming_) {
    incoming_->setEnabled(false);
    incoming_->deleteLater();
    incoming_ = nullptr;
  }
  if (listener_ < 0) return;
  ::close(listener_);
  listener_ = -1;
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && uint64_t(st.st_dev) == socketDevice_ &&
      uint64_t(st.st_ino) == socketInode_)
    ::unlink(path_.c_str());
}

// The listener is closed when taking a connection fails (when the program has run out of file
// handles, say); its file may also be removed from outside. Either way the next start would not
// find this program: listen again.
void Mailbox::check() {
  if (lock_ < 0) return;
  struct stat st {};
  const bool listening = listener_ >= 0 && ::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
                         uint64_t(st.st_dev) == socketDevice_ && uint64_t(st.st_ino) == socketInode_;
  if (!listening) listen(nullptr);
}

void Mailbox::close() {
  check_.stop();
  while (!held_.empty()) drop(held_.begin());
  stopListening();
  if (lock_ >= 0) {
    ::close(lock_);
    lock_ = -1;
  }
  path_.clear();
}

bool Mailbox::isOpen() const { return listener_ >= 0; }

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

std::list<Mailbox::Held>::iterator Mailbox::find(int fd) {
  for (auto it = held_.begin(); it != held_.end(); ++it)
    if (it->fd == fd) return it;
  return held_.end();
}

// Lets a connection go without an answer; its sender sees the text refused.
void Mailbox::drop(std::list<Held>::iterator it) {
  heldBytes_ -= size_t(it->buffer.size());
  // The notifier may be the one whose signal runs now: it goes once the signal is done.
  it->notifier->setEnabled(false);
  it->notifier->deleteLater();
  it->timer->stop();
  it->timer->deleteLater();
  ::close(it->fd);
  held_.erase(it);
}

VYRO_NO_TYPE_CHECK void Mailbox::accept() {
  while (listener_ >= 0) {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      // Out of file handles, or the like: the connection waits in the queue and would wake the
      // loop again at once. The listener closes; the check listens again.
      stopListening();
      return;
    }
    if (!SameUser(fd)) {
      ::close(fd);
      continue;
    }
    if (held_.size() >= MaxHeldConnections) drop(held_.begin());
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    held_.push_back({fd, notifier, timer, {}});
    connect(notifier, &QSocketNotifier::activated, this, [this, fd] { read(fd); });
    connect(timer, &QTimer::timeout, this, [this, fd] {
      if (auto it = find(fd); it != held_.end()) drop(it);
    });
    timer->start(ClientTimeoutMs);
  }
}

void Mailbox::read(int fd) {
  auto it = find(fd);
  if (it == held_.end()) return;
  QByteArray& buffer = it->buffer;
  char chunk[16384];
  for (;;) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      buffer.append(chunk, qsizetype(n));
      heldBytes_ += size_t(n);
      // Read no further than the bound on what is kept allows; the checks below act on it.
      if (heldBytes_ + queuedBytes_ > MaxPendingBytes) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // The peer went (or the connection failed) before its text was whole.
    return drop(it);
  }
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
  // The receipt: one byte into an empty socket buffer always fits. The connection closes after it.
  [[maybe_unused]] const ssize_t sent = ::send(fd, &Receipt, 1, MSG_NOSIGNAL);
  drop(it);
  post(std::move(text));
}

SendResult SendText(const std::string& caption, const std::string& text, int timeoutMs) {
  if (text.size() > MaxTextBytes || text.find('\0') != std::string::npos) return SendResult::Failed;
  const std::string path = SocketPath(caption);
  if (path.empty()) return SendResult::NoInstance;
  const int fd = ConnectBefore(path, Clock::now() + std::chrono::milliseconds(timeoutMs), true);
  if (fd < 0) return SendResult::NoInstance;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // The text goes to nobody but this user's own program.
  if (!SameUser(fd)) return SendResult::Failed;
  const std::string bytes = frame(text);
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n > 0) {
      at += size_t(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitReady(fd, POLLOUT, deadline)) return SendResult::Failed;
    } else {
      return SendResult::Failed;
    }
  }
  deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    char answer = 0;
    const ssize_t n = ::recv(fd, &answer, 1, 0);
    if (n == 1) return answer == Receipt ? SendResult::Delivered : SendResult::Failed;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitReady(fd, POLLIN, deadline)) continue;
    return SendResult::Failed;
  }
}

bool InstanceRunning(const std::string& caption, int timeoutMs) {
  const std::string path = SocketPath(caption);
  if (path.empty()) return false;
  const int fd = ConnectBefore(path, Clock::now() + std::chrono::milliseconds(timeoutMs), false);
  if (fd < 0) return false;
  const bool up = SameUser(fd);
  ::close(fd);
  return up;
}

}  // namespace vyro::singleinstance
