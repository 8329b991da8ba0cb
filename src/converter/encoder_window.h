#pragma once
#include <QTimer>
#include <QWidget>

#include <cstdint>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "converter/console_text.h"
#include "platform/process/process.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vyro::converter {

// One run of the encoder in a window of its own: what the encoder writes as it runs (its
// progress), and how it ended. A failure (an exit status other than 0) also shows a box with the
// encoder's error words and the status. While the encoder runs the window's button stops it;
// closing the window stops it too.
class EncoderWindow : public QWidget {
  Q_OBJECT

 public:
  // The window of a run about to start, writing `output` with the command line `commandLine`.
  EncoderWindow(const std::string& output, const std::string& commandLine);
  ~EncoderWindow() override;

  // The Watch to start the encoder with; then Started with the run, once it started.
  process::Watch MakeWatch();
  void Started(std::unique_ptr<process::WatchedRun> run);

  bool Running() const { return run_ && !exitCode_; }
  std::optional<int> ExitCode() const { return exitCode_; }
  std::string Console() const;   // the output as shown
  // What the window keeps of the output, and of the encoder's standard error for its box.
  const ConsoleText& KeptOutput() const { return console_; }
  const ConsoleText& KeptErrors() const { return errors_; }
  std::string Status() const;    // the line under it
  QPushButton* Button() const { return button_; }
  // Once the user closed it (it goes when the event loop next deletes what was closed).
  bool IsClosed() const { return closed_; }

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void output(const std::string& text, bool fromErrorStream);
  void ended(int exitCode);
  void showOutput();

  static constexpr size_t kConsoleLines = 2000;
  static constexpr int kRefreshMs = 40;

  std::string output_;
  std::string program_;
  ConsoleText console_{kConsoleLines};
  ConsoleText errors_{kConsoleLines};
  uint64_t shownEnded_ = 0;  // the lines of console_ ended when the window last took them in
  QTimer refresh_;
  std::unique_ptr<process::WatchedRun> run_;
  std::optional<int> exitCode_;
  bool closed_ = false;
  QPlainTextEdit* text_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* button_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyro::converter
