#pragma once
#include "platform/singleinstance/runtime_folder.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>

class QSocketNotifier;

// The hand-over between two starts of the program. The running instance keeps a mailbox under a
// name (the messenger's caption, "Vyro Messenger1"); a second start finds it, hands over one text
// and ends. The mailbox is a local (AF_UNIX) socket in a folder that belongs to this user alone,
// served by the window's event loop, and only a peer running as this same user is answered (the
// system's word for who is at the other end, not a mode that may be changed); beside it a
// lock file, locked by the running instance for as long as it runs, decides which start is the
// running instance. A text handed over is data: the receiver reads file names from it and nothing
// else.
namespace vyro::singleinstance {

inline constexpr const char* MessengerCaption = "Vyro Messenger1";
// Texts longer than this are refused (a command line of file names is far shorter).
inline constexpr size_t MaxTextBytes = 1 << 20;
// The most connections the mailbox holds at once; a new one past it makes the oldest give way.
// Senders write their text right after connecting, so only a silent connection is ever that old.
inline constexpr size_t MaxHeldConnections = 16;
// The most bytes the mailbox keeps for texts still arriving and texts not yet taken, together.
// Past it the oldest connections still arriving give way; texts already received are kept.
inline constexpr size_t MaxPendingBytes = 8u << 20;

// The socket path for a caption: the runtime folder and a file name made from the caption; ""
// when there is no runtime folder.
std::string SocketPath(const std::string& caption);

enum class Claim {
  Opened,       // this program holds the mailbox: it is the running instance
  Taken,        // another program holds it: hand over to it
  Unavailable,  // there is no safe place for a mailbox: run without one
};

// The running instance's mailbox. Texts that arrive between two reads are kept in order; none is
// overwritten by a later one.
class Mailbox : public QObject {
  Q_OBJECT
 public:
  explicit Mailbox(QObject* parent = nullptr);
  ~Mailbox() override;

  // Takes the mailbox under `caption` if no other program holds it, in one step: of two starts
  // at the same moment exactly one gets it. A socket file left by an instance that ended is
  // replaced. Taking a mailbox this one already holds changes nothing. While it is held, a server
  // that stops listening (or whose socket file goes) is opened again within a second.
  Claim claim(const std::string& caption, std::string* error = nullptr);
  bool open(const std::string& caption, std::string* error = nullptr) {
    return claim(caption, error) == Claim::Opened;
  }
  void close();
  bool isOpen() const;
  std::string path() const { return path_; }

  bool empty() const { return texts_.empty(); }
  size_t pending() const { return texts_.size(); }
  // The oldest text not yet taken, removed from the mailbox; "" when there is none.
  std::string take();
  // Puts a text into the mailbox as a hand-over would (also used in-process by tests).
  void post(std::string text);

 signals:
  void arrived();

 private:
  // A connection whose text is still arriving.
  struct Held {
    int fd;
    QSocketNotifier* notifier;
    QTimer* timer;  // a peer that never finishes its text is dropped
    QByteArray buffer;
  };
  bool listen(std::string* error);
  void stopListening();
  void check();
  void accept();
  void read(int fd);
  void drop(std::list<Held>::iterator it);
  std::list<Held>::iterator find(int fd);

  std::string path_;
  int lock_ = -1;
  int listener_ = -1;
  QSocketNotifier* incoming_ = nullptr;
  uint64_t socketDevice_ = 0, socketInode_ = 0;
  QTimer check_;
  std::list<Held> held_;
  size_t heldBytes_ = 0, queuedBytes_ = 0;
  std::deque<std::string> texts_;
};

enum class SendResult {
  Delivered,   // a running instance took the text
  NoInstance,  // nobody listens under that caption
  Failed,      // an instance answered but the text did not get through in time, or was refused,
               // or the listener is not this user's
};

// The second start's side: hands `text` to the instance listening under `caption` and waits for
// its receipt. A listener that is not there yet (an instance that has just taken the mailbox, or
// is opening it again) is asked again until `timeoutMs` milliseconds have passed; each later wait
// (sending, the receipt) is bounded by `timeoutMs` too. The text goes only to a listener of this
// same user.
SendResult SendText(const std::string& caption, const std::string& text, int timeoutMs = 3000);
// True when an instance of this user listens under `caption`.
bool InstanceRunning(const std::string& caption, int timeoutMs = 1000);

}  // namespace vyro::singleinstance
