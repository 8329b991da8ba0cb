#include "platform/singleinstance/singleinstance.h"

#include "support/test_support.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace vyro::singleinstance {
namespace {

namespace fs = std::filesystem;

constexpr const char* Caption = "Vyro Messenger1";
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif
// The user other local users are played by (as root).
constexpr uid_t Stranger = 65534;
// The bound on waits for a helper process to get somewhere; far beyond what any of them takes.
constexpr int HelperWaitMs = 60000;

sockaddr_un Address(const std::string& path) {
  sockaddr_un a {};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  return a;
}

bool Connect(int fd, const sockaddr_un& a) {
  return ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

// Blocking socket calls of a helper give up after this long.
void Bound(int fd, int seconds) {
  const timeval t{seconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
}

bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

// A hand-over as a sender makes it, with system calls only: true when the receipt came.
bool HandOverRaw(const sockaddr_un& a, const char* text) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Bound(fd, 10);
  const uint32_t n = uint32_t(std::strlen(text));
  const char header[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
  char answer = 0;
  const bool ok = Connect(fd, a) && SendAll(fd, header, 4) && SendAll(fd, text, n) && ::recv(fd, &answer, 1, 0) == 1 &&
                  answer == 'K';
  ::close(fd);
  return ok;
}

// The connections of `fds` the other end has not closed.
int StillOpen(const int* fds, int count) {
  int open = 0;
  for (int i = 0; i < count; ++i) {
    pollfd p{fds[i], POLLRDHUP, 0};
    open += ::poll(&p, 1, 0) == 0;
  }
  return open;
}

// Writes what a helper found to the test.
template <class T>
void Report(int out, const T& value) {
  [[maybe_unused]] const ssize_t n = ::write(out, &value, sizeof value);
}

// A helper process forked from the test: its body makes system calls only and writes what it
// found to the test (on its file 3, the only one of the test's files it keeps). It stays until the
// test ends it, so the connections it holds stay held.
class Forked {
 public:
  explicit Forked(const std::function<void(int out)>& body) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 3);
      ::close_range(4, ~0u, 0);
      body(3);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    in_ = fds[0];
  }
  ~Forked() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(in_);
  }
  // The helper's next finding, the test's events served meanwhile; false when none came in time.
  template <class T>
  bool next(T& out) {
    const bool ready = test::waitFor(
        [&] {
          pollfd p{in_, POLLIN, 0};
          return ::poll(&p, 1, 0) > 0;
        },
        HelperWaitMs);
    return ready && ::read(in_, &out, sizeof out) == ssize_t(sizeof out);
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
};

// While it lives, the test program can open only `spare` more files: the file-handle limit is
// lowered to the files open now, every free number below it is taken, and the limit is then raised
// by `spare`.
class FileLimit {
 public:
  explicit FileLimit(int spare) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    int highest = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd"))
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    fillers_.reserve(size_t(highest) + 1);
    rlimit low = saved_;
    low.rlim_cur = rlim_t(highest + 1);
    ::setrlimit(RLIMIT_NOFILE, &low);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) fillers_.push_back(fd);
    low.rlim_cur += rlim_t(spare);
    ::setrlimit(RLIMIT_NOFILE, &low);
  }
  ~FileLimit() {
    for (int fd : fillers_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }
  const rlimit& saved() const { return saved_; }

 private:
  rlimit saved_{};
  std::vector<int> fillers_;
};

bool OwnPrivateFolder(const fs::path& dir) {
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  return names;
}

// Each test gets a runtime folder of its own, so tests and a running program never meet.
class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = qgetenv("XDG_RUNTIME_DIR");
    ::chmod(dir_.path().c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir_.path().string()));
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", previous_); }

  // Sends from another thread while this one serves the mailbox's events, until the sender is
  // done (bounded by the sender's own time-out).
  SendResult sendWhileServing(const std::string& caption, const std::string& text) {
    auto result = std::async(std::launch::async, [&] { return SendText(caption, text, 3000); });
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    return result.get();
  }

  test::TempDir dir_;
  QByteArray previous_;
};

TEST_F(SingleInstance, AHandOverReachesTheMailboxThroughTheSocket) {
  Mailbox box;
  ASSERT_TRUE(box.open("Vyro Messenger1"));
  EXPECT_EQ(box.path(), SocketPath("Vyro Messenger1"));
  EXPECT_EQ(box.path().rfind(dir_.path().string(), 0), 0u);
  int arrivals = 0;
  QObject::connect(&box, &Mailbox::arrived, [&] { ++arrivals; });
  EXPECT_EQ(sendWhileServing("Vyro Messenger1", "/media/films/a clip.mpg"), SendResult::Delivered);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(box.take(), "/media/films/a clip.mpg");
  EXPECT_TRUE(box.empty());
  EXPECT_EQ(box.take(), "");
}

TEST_F(SingleInstance, TextsArrivingBetweenTwoReadsAreQueuedInOrder) {
  Mailbox box;
  ASSERT_TRUE(box.open("Vyro Messenger1"));
  EXPECT_EQ(sendWhileServing("Vyro Messenger1", "/one.mpg"), SendResult::Delivered);
  EXPECT_EQ(sendWhileServing("Vyro Messenger1", ""), SendResult::Delivered);
  EXPECT_EQ(sendWhileServing("Vyro Messenger1", "/two.avi"), SendResult::Delivered);
  ASSERT_EQ(box.pending(), 3u);
  EXPECT_EQ(box.take(), "/one.mpg");
  EXPECT_EQ(box.take(), "");
  EXPECT_EQ(box.take(), "/two.avi");
}

TEST_F(SingleInstance, TheSocketIsForThisUserOnly) {
  Mailbox box;
  ASSERT_TRUE(box.open("Vyro Messenger1"));
  struct stat st {};
  ASSERT_EQ(::stat(box.path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0077, 0u);
  EXPECT_EQ(st.st_uid, ::getuid());
}

TEST_F(SingleInstance, WithNobodyListeningTheSenderIsToldSo) {
  EXPECT_FALSE(InstanceRunning("Vyro Messenger1", 200));
  EXPECT_EQ(SendText("Vyro Messenger1", "/a.mpg", 200), SendResult::NoInstance);
}

TEST_F(SingleInstance, ASecondMailboxUnderTheSameNameIsRefusedAndALeftoverFileIsReplaced) {
  Mailbox first;
  ASSERT_TRUE(first.open("Vyro Messenger1"));
  EXPECT_TRUE(InstanceRunning("Vyro Messenger1"));
  Mailbox second;
  std::string error;
  EXPECT_FALSE(second.open("Vyro Messenger1", &error));
  EXPECT_FALSE(error.empty());
  first.close();
  // What an instance that was killed leaves behind: a file nobody answers at.
  test::writeFile(SocketPath("Vyro Messenger1"), "");
  EXPECT_TRUE(second.open("Vyro Messenger1", &error)) << error;
}

// Peers that go before their text is whole: nothing of theirs
// reaches the mailbox, and the next hand-over gets through.
TEST_F(SingleInstance, PeersThatBreakOffTheirTextLeaveNothingBehind) {
  Mailbox box;
  ASSERT_TRUE(box.open(Caption));
  const sockaddr_un address = Address(box.path());
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"half a length", std::string("\0\0", 2)},
      {"a length and part of its text", std::string("\0\0\0\x10/partial", 12)},
  };
  for (const Case& c : cases) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Bound(fd, 10);
    ASSERT_TRUE(Connect(fd, address)) << c.what;
    ASSERT_TRUE(SendAll(fd, c.bytes.data(), c.bytes.size())) << c.what;
    ::close(fd);
  }
  EXPECT_EQ(sendWhileServing(Caption, "/after.mpg"), SendResult::Delivered);
  EXPECT_EQ(box.take(), "/after.mpg");
  EXPECT_TRUE(box.empty());
}

TEST_F(SingleInstance, TextsThatCannotBeACommandLineAreRefused) {
  Mailbox box;
  ASSERT_TRUE(box.open("Vyro Messenger1"));
  EXPECT_EQ(SendText("Vyro Messenger1", std::string("/a.mpg\0/b.mpg", 13), 200), SendResult::Failed);
  EXPECT_EQ(SendText("Vyro Messenger1", std::string(MaxTextBytes + 1, 'a'), 200), SendResult::Failed);
  QCoreApplication::processEvents();
  EXPECT_TRUE(box.empty());
}

TEST_F(SingleInstance, CaptionsMapToDistinctSocketNames) {
  EXPECT_NE(SocketPath("Vyro Messenger1"), SocketPath("Vyro Messenger2"));
  EXPECT_EQ(SocketPath("Vyro Messenger1"), (dir_.path() / "vyro-vyro-messenger1.socket").string());
}


// ---- Starts at the same moment ----------------------------------------------------------------------

// Each start is a process of its own (the contender program), let go at the same moment.
TEST_F(SingleInstance, OfStartsAtTheSameMomentExactlyOneTakesTheMailboxAndTheOthersHandOver) {
  const QString program = QCoreApplication::applicationDirPath() + "/singleinstance_contender";
  constexpr int Rounds = 8, Starts = 3;
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::unique_ptr<QProcess>> starts;
    std::vector<std::string> out(Starts);
    std::vector<qint64> pids;
    for (int i = 0; i < Starts; ++i) {
      starts.push_back(std::make_unique<QProcess>());
      starts.back()->start(program, {Caption});
      ASSERT_TRUE(starts.back()->waitForStarted(HelperWaitMs));
      pids.push_back(starts.back()->processId());
    }
    auto lines = [&](int i) {
      out[i] += starts[i]->readAllStandardOutput().toStdString();
      std::vector<std::string> said;
      for (size_t at = 0, end; (end = out[i].find('\n', at)) != std::string::npos; at = end + 1)
        said.push_back(out[i].substr(at, end - at));
      return said;
    };
    auto all = [&](size_t count) {
      for (int i = 0; i < Starts; ++i)
        if (lines(i).size() < count) return false;
      return true;
    };
    ASSERT_TRUE(test::waitFor([&] { return all(1); }, HelperWaitMs));
    for (auto& p : starts) p->write("g");
    for (auto& p : starts) p->waitForBytesWritten(HelperWaitMs);
    // Each says what it did after its "ready".
    ASSERT_TRUE(test::waitFor([&] { return all(2); }, HelperWaitMs));
    int first = -1, firsts = 0;
    for (int i = 0; i < Starts; ++i) {
      const std::string verdict = lines(i)[1];
      if (verdict == "first") {
        first = i;
        ++firsts;
      } else {
        EXPECT_EQ(verdict, "handed") << "start " << i;
      }
    }
    EXPECT_EQ(firsts, 1);
    if (firsts == 1) {
      // The one that runs has each other's hand-over.
      EXPECT_TRUE(test::waitFor(
          [&] {
            const auto said = lines(first);
            for (int i = 0; i < Starts; ++i)
              if (i != first &&
                  std::find(said.begin(), said.end(), "got " + std::to_string(pids[i])) == said.end())
                return false;
            return true;
          },
          HelperWaitMs))
          << out[first];
    }
    for (auto& p : starts) p->closeWriteChannel();
    for (auto& p : starts) {
      if (!p->waitForFinished(HelperWaitMs)) {
        p->kill();
        p->waitForFinished(HelperWaitMs);
      }
    }
  }
}

// ---- The folder of the mailbox ----------------------------------------------------------------------

enum class Setting {
  OtherUsersRuntimeFolder,  // $XDG_RUNTIME_DIR belongs to another user
  OpenRuntimeFolder,        // $XDG_RUNTIME_DIR is world-writable
  LinkedRuntimeFolder,      // $XDG_RUNTIME_DIR is a link (to a private folder)
  FreshTemporaryFolder,     // no $XDG_RUNTIME_DIR; nothing of ours in the temporary folder yet
  OtherUsersOwnFolder,      // no $XDG_RUNTIME_DIR; another user made "vyro-<uid>" first
  OpenOwnFolder,            // no $XDG_RUNTIME_DIR; "vyro-<uid>" is world-writable
  LinkedOwnFolder,          // no $XDG_RUNTIME_DIR; "vyro-<uid>" is a link (to a private folder)
};

struct FolderCase {
  const char* what;
  Setting setting;
  bool opens;  // else the program runs as the first instance, without a mailbox
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.what; }

const FolderCase kFolderCases[] = {
    {"another user's runtime folder", Setting::OtherUsersRuntimeFolder, true},
    {"a world-writable runtime folder", Setting::OpenRuntimeFolder, true},
    {"a runtime folder that is a link", Setting::LinkedRuntimeFolder, true},
    {"no runtime folder, a fresh temporary folder", Setting::FreshTemporaryFolder, true},
    {"no runtime folder, another user's folder in the temporary folder", Setting::OtherUsersOwnFolder, false},
    {"no runtime folder, a world-writable folder in the temporary folder", Setting::OpenOwnFolder, false},
    {"no runtime folder, a link in the temporary folder", Setting::LinkedOwnFolder, false},
};

class MailboxFolder : public SingleInstance, public ::testing::WithParamInterface<FolderCase> {
 protected:
  void SetUp() override {
    SingleInstance::SetUp();
    previousTmp_ = qgetenv("TMPDIR");
    hadTmp_ = qEnvironmentVariableIsSet("TMPDIR");
  }
  void TearDown() override {
    if (hadTmp_) qputenv("TMPDIR", previousTmp_);
    else qunsetenv("TMPDIR");
    SingleInstance::TearDown();
  }
  // A folder under the test's own, made with `mode` (and given to the other user when asked).
  fs::path Folder(const std::string& name, mode_t mode, bool stranger = false) {
    const fs::path p = dir_.path() / name;
    fs::create_directories(p);
    ::chmod(p.c_str(), mode);
    if (stranger) {
      EXPECT_EQ(::chown(p.c_str(), Stranger, Stranger), 0) << std::strerror(errno);
    }
    return p;
  }
  QByteArray previousTmp_;
  bool hadTmp_ = false;
};

TEST_P(MailboxFolder, TheSocketIsOnlyEverInAFolderOfThisUsersAlone) {
  const FolderCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "playing another user needs root";

  // A temporary folder shared by every user, as the system's is.
  const fs::path shared = Folder("shared", 01777);
  qputenv("TMPDIR", QByteArray::fromStdString(shared.string()));
  const fs::path own = shared / ("vyro-" + std::to_string(::geteuid()));
  const fs::path privateFolder = Folder("private", 0700);
  // The folder Qt's programs use without $XDG_RUNTIME_DIR belongs to another user too.
  const passwd* me = ::getpwuid(::geteuid());
  ASSERT_NE(me, nullptr);
  Folder("shared/runtime-" + std::string(me->pw_name), 0700, true);

  fs::path refused;  // the folder the mailbox must keep out of
  switch (c.setting) {
    case Setting::OtherUsersRuntimeFolder: refused = Folder("run-other", 0700, true); break;
    case Setting::OpenRuntimeFolder: refused = Folder("run-open", 0777); break;
    case Setting::LinkedRuntimeFolder:
      refused = privateFolder;
      fs::create_directory_symlink(privateFolder, dir_.path() / "run-link");
      break;
    case Setting::FreshTemporaryFolder: break;
    case Setting::OtherUsersOwnFolder: refused = Folder("shared/" + own.filename().string(), 0700, true); break;
    case Setting::OpenOwnFolder: refused = Folder("shared/" + own.filename().string(), 0777); break;
    case Setting::LinkedOwnFolder:
      refused = privateFolder;
      fs::create_directory_symlink(privateFolder, own);
      break;
  }
  switch (c.setting) {
    case Setting::OtherUsersRuntimeFolder:
    case Setting::OpenRuntimeFolder: qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(refused.string())); break;
    case Setting::LinkedRuntimeFolder:
      qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((dir_.path() / "run-link").string()));
      break;
    default: qunsetenv("XDG_RUNTIME_DIR"); break;
  }

  Mailbox box;
  std::string error;
  const bool opened = box.open(Caption, &error);
  EXPECT_EQ(opened, c.opens) << c.what << ": " << error;
  if (opened) {
    const fs::path folder = fs::path(box.path()).parent_path();
    EXPECT_TRUE(OwnPrivateFolder(folder)) << c.what << ": " << folder;
    EXPECT_NE(folder, shared) << c.what;
    EXPECT_EQ(sendWhileServing(Caption, "/a.mpg"), SendResult::Delivered) << c.what;
    EXPECT_EQ(box.take(), "/a.mpg") << c.what;
  } else {
    // The program runs as the first instance; a second start finds nobody to hand over to.
    EXPECT_EQ(box.path(), "") << c.what;
    EXPECT_EQ(SendText(Caption, "/a.mpg", 200), SendResult::NoInstance) << c.what;
    EXPECT_FALSE(InstanceRunning(Caption, 200)) << c.what;
  }
  if (!refused.empty()) {
    EXPECT_EQ(Entries(refused), std::vector<std::string>()) << c.what;
  }
  for (const std::string& name : Entries(shared))
    EXPECT_EQ(name.rfind("vyro-vyro", 0), std::string::npos) << c.what << ": " << name << " in the shared folder";
}

INSTANTIATE_TEST_SUITE_P(Cases, MailboxFolder, ::testing::ValuesIn(kFolderCases),
                         [](const ::testing::TestParamInfo<FolderCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

// ---- Whom the text goes to, whom it comes from ------------------------------------------------------

TEST_F(SingleInstance, TheTextGoesToNoListenerOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "playing another user needs root";
  const std::string path = SocketPath(Caption);
  const sockaddr_un address = Address(path);
  // Another user's program listening where the mailbox would be.
  Forked stranger([&](int out) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::chmod(path.c_str(), 0666);
    // A socket that listens after the change of user is that user's.
    if (::setresgid(Stranger, Stranger, Stranger) != 0 || ::setresuid(Stranger, Stranger, Stranger) != 0) ::_exit(1);
    ::listen(fd, 4);
    const char listening = 'L';
    Report(out, listening);
    const int peer = ::accept(fd, nullptr, nullptr);
    Bound(peer, 10);
    int64_t received = 0;
    char buffer[256];
    for (ssize_t n; (n = ::recv(peer, buffer, sizeof buffer, 0)) > 0;) received += n;
    Report(out, received);
  });
  char listening = 0;
  ASSERT_TRUE(stranger.next(listening));
  EXPECT_EQ(SendText(Caption, "/home/me/private film.mpg", 2000), SendResult::Failed);
  int64_t received = -1;
  ASSERT_TRUE(stranger.next(received));
  EXPECT_EQ(received, 0) << "the other user's program was sent the text";
}

TEST_F(SingleInstance, AHandOverFromAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "playing another user needs root";
  Mailbox box;
  ASSERT_TRUE(box.open(Caption));
  // Modes that let the other user reach the socket (as a careless system might).
  ::chmod(dir_.path().c_str(), 0711);
  ::chmod(box.path().c_str(), 0666);
  const sockaddr_un address = Address(box.path());
  Forked stranger([&](int out) {
    int answered = -1;
    if (::setresgid(Stranger, Stranger, Stranger) == 0 && ::setresuid(Stranger, Stranger, Stranger) == 0)
      answered = HandOverRaw(address, "/from/another/user.mpg");
    Report(out, answered);
  });
  int answered = -1;
  ASSERT_TRUE(stranger.next(answered));
  EXPECT_EQ(answered, 0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(box.empty());
}

// ---- Floods -----------------------------------------------------------------------------------------

// What a flooding helper found: how many of its connections were made, how many of them the
// mailbox still holds, and whether a hand-over after them got its receipt.
struct FloodReport {
  int connected = 0;
  int held = 0;
  int answered = 0;
};

TEST_F(SingleInstance, AFloodOfSilentConnectionsNeitherClosesTheMailboxNorFillsIt) {
  Mailbox box;
  ASSERT_TRUE(box.open(Caption));
  struct stat before {};
  ASSERT_EQ(::lstat(box.path().c_str(), &before), 0);
  const sockaddr_un address = Address(box.path());
  constexpr int Flood = 300;
  // More connections than the program may open files: held all at once they would use them up.
  FileLimit limit(100);
  const rlimit helperLimit = limit.saved();
  Forked flood([&](int out) {
    ::setrlimit(RLIMIT_NOFILE, &helperLimit);
    int fds[Flood];
    FloodReport r;
    for (int i = 0; i < Flood; ++i) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      Bound(fd, 10);
      if (Connect(fd, address)) fds[r.connected++] = fd;
      else ::close(fd);
    }
    // The mailbox takes connections in order: the receipt of this one means it has dealt with all.
    r.answered = HandOverRaw(address, "/after/the/flood.mpg");
    r.held = StillOpen(fds, r.connected);
    Report(out, r);
  });
  FloodReport r;
  ASSERT_TRUE(flood.next(r));
  EXPECT_EQ(r.connected, Flood);
  EXPECT_TRUE(r.answered);
  EXPECT_LE(r.held, int(MaxHeldConnections));
  // The server never closed: the socket file is the one it started with.
  struct stat after {};
  ASSERT_EQ(::lstat(box.path().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  QCoreApplication::processEvents();
  EXPECT_EQ(box.take(), "/after/the/flood.mpg");
}

TEST_F(SingleInstance, TextsThatNeverEndCannotFillTheMemory) {
  Mailbox box;
  ASSERT_TRUE(box.open(Caption));
  const sockaddr_un address = Address(box.path());
  // Under AddressSanitizer the memory figure says nothing (below), and 200 MiB through its checks
  // takes minutes: a smaller flood still overruns the bound on pending bytes several times.
  constexpr int Flood = kAddressSanitizer ? 40 : 200;
  // Each connection announces a text of the largest size and sends all of it but the last byte.
  const std::string almost(MaxTextBytes - 1, 'x');
  rusage start {};
  ::getrusage(RUSAGE_SELF, &start);
  Forked flood([&](int out) {
    int fds[Flood];
    FloodReport r;
    const uint32_t n = uint32_t(MaxTextBytes);
    const char header[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    for (int i = 0; i < Flood; ++i) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      Bound(fd, 10);
      if (!Connect(fd, address)) {
        ::close(fd);
        continue;
      }
      fds[r.connected++] = fd;
      // A connection the mailbox lets go of takes no more.
      if (SendAll(fd, header, 4)) SendAll(fd, almost.data(), almost.size());
    }
    r.answered = HandOverRaw(address, "/after/the/flood.mpg");
    r.held = StillOpen(fds, r.connected);
    Report(out, r);
  });
  FloodReport r;
  ASSERT_TRUE(flood.next(r));
  rusage end {};
  ::getrusage(RUSAGE_SELF, &end);
  EXPECT_EQ(r.connected, Flood);
  EXPECT_TRUE(r.answered);
  EXPECT_LE(size_t(r.held) * MaxTextBytes, MaxPendingBytes);
  // The most the program's memory grew at any moment (kilobytes): the bound and some slack, far
  // below the 200 MiB sent. (AddressSanitizer keeps freed memory aside for a while, so under it the
  // figure says nothing.)
  if (!kAddressSanitizer) {
    EXPECT_LT(end.ru_maxrss - start.ru_maxrss, 64 * 1024);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(box.take(), "/after/the/flood.mpg");
}

TEST_F(SingleInstance, AServerClosedForWantOfFileHandlesListensAgain) {
  Mailbox box;
  ASSERT_TRUE(box.open(Caption));
  struct stat before {};
  ASSERT_EQ(::lstat(box.path().c_str(), &before), 0);
  const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  {
    FileLimit none(0);
    ASSERT_TRUE(Connect(client, Address(box.path())));
    // Taking the connection fails, and the server closes.
    EXPECT_TRUE(test::waitFor(
        [&] {
          struct stat now {};
          return !box.isOpen() || ::lstat(box.path().c_str(), &now) != 0 || now.st_ino != before.st_ino;
        },
        HelperWaitMs));
  }
  ::close(client);
  EXPECT_EQ(sendWhileServing(Caption, "/a.mpg"), SendResult::Delivered);
  EXPECT_TRUE(box.isOpen());
  EXPECT_EQ(box.take(), "/a.mpg");
}

}  // namespace
}  // namespace vyro::singleinstance
