#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scoped_simulation.h"

class QDialog;
class QWidget;

// Message boxes, the input box, the common file, colour, font and folder dialogs, and the end of
// the program. Every box and dialog of the suite goes through here, so tests script the answers
// and see every call instead of a modal window or a real exit.
namespace vyro::dialogs {

// Button sets and icons of a message box, combined by adding them as the program's calls do
// (for example YesNo + Question).
enum Style : int32_t {
  OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
  Critical = 16, Question = 32, Exclamation = 48, Information = 64,
  DefaultButton2 = 256, DefaultButton3 = 512,
};
// The button the user chose.
enum Answer : int32_t { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The common dialogs' cancel: the program's dialog calls raise it as an error when the user
// cancels (callers that treat cancel as an error catch it); number 32755.
inline constexpr int32_t CancelErrorNumber = 32755;

struct FileDialogRequest {
  std::string title;
  // Filter text as the program writes it: "Description|*.ext;*.ext2|Description|*.x".
  std::string filter;
  int filterIndex = 1;          // 1-based
  std::string initialFolder;
  std::string fileName;         // initial name
  bool multiSelect = false;
  bool mustExist = true;        // open: the files must exist; save: ask before overwriting
  bool askCreate = false;       // save: ask before creating a file that does not exist
  // Save: the extension ("INI", without a dot) the dialog adds to a name typed without one
  // (WithDefaultExtension). The dialog hands back the completed name, and asks before
  // overwriting (mustExist) or creating (askCreate) about that name, as about one typed in full.
  std::string defaultExtension;
};
struct FileDialogResult {
  std::vector<std::string> files;  // absolute paths; one entry unless multiSelect chose several
  int filterIndex = 1;
};

struct FontChoice {
  std::string name;
  double size = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  int32_t colour = 0;
};

// Raised by the end hook of the simulated backend instead of ending the process; never caught by
// the program's own code (catch it only in tests and at the outermost frame).
class ProgramEnded : public std::exception {
 public:
  explicit ProgramEnded(int code) : code_(code) {}
  int code() const { return code_; }
  const char* what() const noexcept override { return "program ended"; }

 private:
  int code_;
};

// The backend. The real one shows Qt dialogs; the simulated one answers from a script and logs.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual Answer messageBox(const std::string& prompt, int32_t style, const std::string& title) = 0;
  // The input box: nullopt when cancelled.
  virtual std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText) = 0;
  // nullopt when cancelled.
  virtual std::optional<FileDialogResult> openFile(const FileDialogRequest& r) = 0;
  virtual std::optional<FileDialogResult> saveFile(const FileDialogRequest& r) = 0;
  virtual std::optional<int32_t> chooseColour(int32_t initial) = 0;
  virtual std::optional<FontChoice> chooseFont(const FontChoice& initial) = 0;
  virtual std::optional<std::string> chooseFolder(const std::string& title, const std::string& initial) = 0;
  // Ends the program with `code`; never returns.
  [[noreturn]] virtual void endProgram(int code) = 0;
  // Ends the program with `code` once the caller has returned into the event loop, where the
  // backend can; the default is endProgram.
  virtual void quitProgram(int code);
  // A small window with a caption, a prompt, a list of lines and a "Done" button, `selected`
  // preselected: the row chosen with Done, or nullopt when the window was closed without it.
  // The Qt backend shows a Qt dialog (list_choice.cpp); the default is nullopt.
  virtual std::optional<int> chooseFromList(const std::string& title, const std::string& prompt,
                                            const std::vector<std::string>& items, int selected);
  // Shows one of the program's own windows modally and returns when it has been hidden or closed.
  // The default runs the window's own loop (modal_window.cpp).
  virtual void runModal(QDialog& window);
};

// The backend in force (the real one unless a test installed another).
Backend& current();
void install(std::unique_ptr<Backend> backend);   // nullptr restores the real backend
// Installs `backend` and hands back the one it replaces (null when the real one was in force).
std::unique_ptr<Backend> exchange(std::unique_ptr<Backend> backend);
// The window dialogs are centred on and modal to; may be null. Defined with the Qt dialogs.
void setParentWindow(QWidget* parent);
QWidget* parentWindow();
// What makes the real backend. Every program that links the Qt dialogs (platform_dialogs) has
// them put here before main() runs; a program with this layer's core only (platform_dialogs_core)
// answers boxes on standard error with their default button and cancels every dialog.
using RealBackendMaker = std::unique_ptr<Backend> (*)();
void SetRealBackendMaker(RealBackendMaker maker);
// How windows are shown modally by the real and by the simulated backend. The Qt dialogs put them
// here with the real backend's maker (modal_window.cpp); with the core only, nothing is shown.
class SimulatedBackend;
using ModalRunner = void (*)(QDialog& window);
using SimulatedModalRunner = void (*)(SimulatedBackend& backend, QDialog& window);
void SetModalRunners(ModalRunner real, SimulatedModalRunner simulated);

// Shorthands used throughout the program.
Answer MsgBox(const std::string& prompt, int32_t style = OKOnly, const std::string& title = "");
std::optional<std::string> InputBox(const std::string& prompt, const std::string& title = "",
                                    const std::string& defaultText = "");
[[noreturn]] void EndProgram(int code = 0);
// The end of the program by its own close: the work of BeforeEnd runs, then, with the real backend
// in the running event loop (RunEventLoop), the loop ends once the caller has returned into it and
// main returns `code`. Elsewhere (before the loop runs, with a simulated backend) it is EndProgram.
void QuitProgram(int code = 0);
// Runs the application's event loop until the program ends; its result is main's.
int RunEventLoop();
bool EventLoopRunning();
// Work the program must see finished before it ends (a thread still running, for one): run by
// EndProgram and QuitProgram, latest first, before the backend ends the program.
void BeforeEnd(std::function<void()> action);
// What a window that the program holds for its whole run (not a window's child) does at the end:
// run, latest first and each once however often it was given, while the application object still
// lives: when it is destroyed (the return from main), or by the real backend's EndProgram before
// the process ends. The process's exit handlers come after Qt's own have ended, too late for a
// window to go.
void AtApplicationEnd(void (*action)());
// Runs that work now (the real backend, before it ends the process).
void RunApplicationEnd();
std::optional<int> ChooseFromList(const std::string& title, const std::string& prompt,
                                  const std::vector<std::string>& items, int selected = 0);
// Shows a window of the program modally (through the backend); returns once it is hidden or closed.
void ShowModal(QDialog& window);

// The name a save dialog hands back for `path` typed under a default extension `ext`: a file name
// without any "." gets "." and `ext`; any other name is kept as typed ("show" -> "show.INI",
// "show.txt" and "my.show" stay). The rule of Qt's own dialog, which the real backend uses.
std::string WithDefaultExtension(const std::string& path, const std::string& ext);

// Before the program writes a file under a name that no save dialog has asked about (a name it
// completed, made, or took from a box), the question the save dialog asks: "<name> already
// exists." and "Do you want to replace it?" on the next line (for several names: the names, "already
// exist.", "them"), Yes and No with No preselected, the warning icon, titled `title`. Asked only
// about the names of files that exist (through a link, the file it leads to), never of a folder,
// which no write replaces. True when there is none, or when the user answered Yes.
bool AskBeforeReplacing(const std::vector<std::string>& paths, const std::string& title);
// That question's text for these file names (without folders).
std::string ReplaceQuestion(const std::vector<std::string>& names);

// The dialog calls whose cancel is an error: they raise vyro::Error(CancelErrorNumber,
// "Cancel was selected.") when the user cancels, so that the caller's failure path runs.
FileDialogResult ShowOpen(const FileDialogRequest& r);
FileDialogResult ShowSave(const FileDialogRequest& r);
int32_t ShowColor(int32_t initial);
FontChoice ShowFont(const FontChoice& initial);
// The folder dialog; nullopt when cancelled.
std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& initial = "");
// True for the error the calls above raise on cancel.
bool IsCancelError(const std::exception& e);

// How a message box style is shown: its buttons in order, the one preselected, its icon (0, or
// Critical, Question, Exclamation or Information) and the answer Escape gives (nullopt: Escape
// and the close box do nothing, as in a Yes/No or Abort/Retry/Ignore box).
struct BoxLayout {
  std::vector<Answer> buttons;
  int defaultIndex = 0;            // into `buttons`
  int32_t icon = 0;
  std::optional<Answer> escape;
};
BoxLayout LayoutOfStyle(int32_t style);
// The caption of a button ("OK", "Cancel", "&Yes", ...).
std::string ButtonText(Answer a);

// A filter text as the program writes it ("Desc|*.a;*.b|Desc2|*.c") as the dialog's name filters:
// one "Desc (*.a *.b)" per pair. A trailing "(...)" of a description is replaced by the real
// patterns, "*.*" matches every name, and an incomplete last pair is dropped.
std::vector<std::string> NameFiltersOf(const std::string& filter);
// The patterns of each pair, in order (["*.a", "*.b"], ["*.c"]).
std::vector<std::vector<std::string>> FilterPatterns(const std::string& filter);

// The simulated backend: answers are queued by tests; each call is logged. A call with no scripted
// answer takes the default answer (the first button: OK, Yes, Abort or Retry; cancel for dialogs)
// and is logged all the same.
class SimulatedBackend : public Backend {
 public:
  struct Call {
    std::string kind;    // "MsgBox", "InputBox", "Open", "Save", "Colour", "Font", "Folder", "End",
                         // "Choice" (its lines in `choiceLists`)
    std::string prompt;  // prompt, or the dialog's title
    std::string title;   // title, or the dialog's filter
    int32_t style = 0;   // the box's style; the initial colour of "Colour"; the code of "End"
    FileDialogRequest request;  // the request of a file dialog ("Open", "Save")
  };
  std::vector<Call> calls;
  // The lines offered by each list choice, in order.
  std::vector<std::vector<std::string>> choiceLists;

  void queueAnswer(Answer a);
  void queueInput(std::optional<std::string> text);
  void queueOpen(std::optional<FileDialogResult> r);
  void queueSave(std::optional<FileDialogResult> r);
  void queueColour(std::optional<int32_t> c);
  void queueFont(std::optional<FontChoice> f);
  void queueFolder(std::optional<std::string> f);
  // A row for the next list choice; nullopt closes the window without Done. Unscripted, the
  // preselected row is taken.
  void queueChoice(std::optional<int> row);

  Answer messageBox(const std::string& prompt, int32_t style, const std::string& title) override;
  std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override;
  std::optional<FileDialogResult> openFile(const FileDialogRequest& r) override;
  std::optional<FileDialogResult> saveFile(const FileDialogRequest& r) override;
  std::optional<int32_t> chooseColour(int32_t initial) override;
  std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
  std::optional<std::string> chooseFolder(const std::string& title, const std::string& initial) override;
  [[noreturn]] void endProgram(int code) override;
  std::optional<int> chooseFromList(const std::string& title, const std::string& prompt,
                                    const std::vector<std::string>& items, int selected) override;
  // The window is shown and the test's `onModal` works it (call "Window", prompt: the window's
  // object name); a window still up when it returns is hidden, as the user would close it.
  void runModal(QDialog& window) override;
  std::function<void(QDialog&)> onModal;

  // Messages shown, in order (prompts of MsgBox calls only).
  std::vector<std::string> messages() const;

 private:
  std::vector<Answer> answers_;
  std::vector<std::optional<std::string>> inputs_;
  std::vector<std::optional<FileDialogResult>> opens_, saves_;
  std::vector<std::optional<int32_t>> colours_;
  std::vector<std::optional<FontChoice>> fonts_;
  std::vector<std::optional<std::string>> folders_;
  std::vector<std::optional<int>> choices_;
};

// Installs a SimulatedBackend for the scope of a test and restores the previous one after.
using ScopedSimulation = platform::ScopedSimulation<SimulatedBackend, Backend, &exchange>;

}  // namespace vyro::dialogs
