#include "converter/encoder_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "converter/converter_dialog.h"
#include "base/plain_text.h"
#include "converter/converter_settings.h"
#include "platform/dialogs/dialogs.h"

namespace vyro::converter {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

EncoderWindow::EncoderWindow(const std::string& output, const std::string& commandLine)
    : QWidget(nullptr, Qt::Window), output_(output), program_(kEncoderName) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(q(program_ + " - " + output_));
  auto* line = new PlainLabel(q(commandLine), this);
  line->setWordWrap(true);
  line->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text_->setUndoRedoEnabled(false);
  // The kept lines and the line being written: the window drops the oldest as new ones come.
  text_->setMaximumBlockCount(int(kConsoleLines) + 1);
  text_->setMinimumSize(560, 200);
  status_ = new PlainLabel(this);
  status_->setWordWrap(true);
  status_->setText(q("Converting to \"" + output_ + "\"..."));
  button_ = new QPushButton("&Stop", this);
  connect(button_, &QPushButton::clicked, this, &QWidget::close);
  refresh_.setSingleShot(true);
  refresh_.setInterval(kRefreshMs);
  connect(&refresh_, &QTimer::timeout, this, &EncoderWindow::showOutput);
  auto* row = new QHBoxLayout;
  row->addWidget(status_, 1);
  row->addWidget(button_);
  auto* top = new QVBoxLayout(this);
  top->addWidget(line);
  top->addWidget(text_, 1);
  top->addLayout(row);
}

EncoderWindow::~EncoderWindow() { *alive_ = false; }

process::Watch EncoderWindow::MakeWatch() {
  // The watch may outlive the window by a moment (its run ends as the window goes): it then does
  // nothing.
  process::Watch w;
  w.output = [this, alive = alive_](const std::string& text, bool fromErrorStream) {
    if (*alive) output(text, fromErrorStream);
  };
  w.ended = [this, alive = alive_](int exitCode) {
    if (*alive) ended(exitCode);
  };
  return w;
}

void EncoderWindow::Started(std::unique_ptr<process::WatchedRun> run) { run_ = std::move(run); }

std::string EncoderWindow::Console() const {
  // The last line of the window is the line being written, also while it is still empty.
  std::string shown = text_->toPlainText().toStdString();
  if (!shown.empty() && shown.back() == '\n') shown.pop_back();
  return shown;
}
std::string EncoderWindow::Status() const { return status_->text().toStdString(); }

void EncoderWindow::output(const std::string& text, bool fromErrorStream) {
  console_.feed(text);
  if (fromErrorStream) errors_.feed(text);
  // However fast the encoder writes, the window takes in what came at most once a refresh.
  if (!refresh_.isActive()) refresh_.start();
}

void EncoderWindow::showOutput() {
  refresh_.stop();
  // The window's last line is the line that was being written; the lines ended since replace it
  // and follow it, and the line being written now comes last.
  const std::deque<std::string>& lines = console_.lines();
  const uint64_t fresh = console_.ended() - shownEnded_;
  QString added;
  if (fresh > lines.size()) {
    text_->setPlainText(QString());
    for (const std::string& line : lines) added += q(line) + '\n';
  } else {
    for (size_t i = lines.size() - size_t(fresh); i < lines.size(); ++i) added += q(lines[i]) + '\n';
  }
  added += q(console_.current());
  shownEnded_ = console_.ended();
  QTextCursor end(text_->document());
  end.movePosition(QTextCursor::End);
  end.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  if (end.selectedText() == added) return;
  end.insertText(added);
  text_->verticalScrollBar()->setValue(text_->verticalScrollBar()->maximum());
}

void EncoderWindow::ended(int exitCode) {
  showOutput();
  exitCode_ = exitCode;
  button_->setText("&Close");
  if (exitCode == 0) {
    status_->setText(q("Ended: the conversion to \"" + output_ + "\" is done."));
    setWindowTitle(q(program_ + " - ended - " + output_));
    return;
  }
  const std::string status = "exit status " + std::to_string(exitCode);
  status_->setText(q("Failed with " + status + "."));
  setWindowTitle(q(program_ + " - failed - " + output_));
  const std::string words = trimmed(errors_.text());
  const std::string box = "The conversion to \"" + output_ + "\" failed: " + program_ + " ended with " + status +
                          (words.empty() ? "." : ":\n\n" + words);
  // The box shows once the run's own report is done, so nothing the user does meanwhile (closing
  // this window) takes the run away under it; it shows also when this window has gone by then.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [box] { dialogs::MsgBox(box, dialogs::OKOnly + dialogs::Critical, kProgramTitle); }, Qt::QueuedConnection);
}

void EncoderWindow::closeEvent(QCloseEvent* e) {
  // Closing the window of a running encoder stops it; it reports nothing more.
  run_.reset();
  e->accept();
  closed_ = true;
  emit Closed();
}

}  // namespace vyro::converter
