#pragma once
#include <QObject>

#include <deque>
#include <memory>
#include <string>

class QLocalServer;

// The hand-over between two starts of the program. The running instance keeps a mailbox under a
// name (the messenger's caption, "Vyro Messenger1"); a second start finds it, hands over one text
// and ends. The mailbox is a local socket in the user's runtime folder that only this user can
// reach. A text handed over is data: the receiver reads file names from it and nothing else.
namespace vyro::singleinstance {

inline constexpr const char* MessengerCaption = "Vyro Messenger1";
// Texts longer than this are refused (a command line of file names is far shorter).
inline constexpr size_t MaxTextBytes = 1 << 20;

// The socket path for a caption: the user's runtime folder ($XDG_RUNTIME_DIR, or Qt's private
// runtime folder when that is unset) and a file name made from the caption.
std::string SocketPath(const std::string& caption);

// The running instance's mailbox. Texts that arrive between two reads are kept in order; none is
// overwritten by a later one.
class Mailbox : public QObject {
  Q_OBJECT
 public:
  explicit Mailbox(QObject* parent = nullptr);
  ~Mailbox() override;

  // Starts taking hand-overs under `caption`. A socket left behind by an instance that ended is
  // removed; one that answers belongs to a running instance and makes this fail.
  bool open(const std::string& caption, std::string* error = nullptr);
  void close();
  bool isOpen() const;
  std::string path() const;

  bool empty() const { return texts_.empty(); }
  size_t pending() const { return texts_.size(); }
  // The oldest text not yet taken, removed from the mailbox; "" when there is none.
  std::string take();
  // Puts a text into the mailbox as a hand-over would (also used in-process by tests).
  void post(std::string text);

 signals:
  void arrived();

 private:
  void accept();
  std::unique_ptr<QLocalServer> server_;
  std::deque<std::string> texts_;
};

enum class SendResult {
  Delivered,   // a running instance took the text
  NoInstance,  // nobody listens under that caption
  Failed,      // an instance answered but the text did not get through in time, or was refused
};

// The second start's side: hands `text` to the instance listening under `caption` and waits for
// its receipt, at most `timeoutMs` milliseconds.
SendResult SendText(const std::string& caption, const std::string& text, int timeoutMs = 3000);
// True when an instance listens under `caption` (the previous-instance test).
bool InstanceRunning(const std::string& caption, int timeoutMs = 1000);

}  // namespace vyro::singleinstance
