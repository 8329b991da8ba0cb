/*
 * Routes the program's boxes, dialogs and program end through one exchangeable Backend, and works
 * out box layouts and file filters. Functions such as MsgBox and ShowOpen pass their call to the
 * backend in the slot, which comes from a registered maker or else is a text one. A cancelled
 * file, colour or font dialog is raised as an Error, while the input box, folder and list dialogs
 * return an empty optional. Actions registered with BeforeEnd run before the backend ends the
 * program. SimulatedBackend records its calls and takes its answers from queues filled beforehand.
 */
#include "platform/dialogs/dialogs.h"

#include "platform/backend_slot.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <algorithm>
#include <cctype>
#include <functional>
#include <stdexcept>
#include <vector>

#include "base/error.h"

namespace vyro::dialogs {

namespace {

// A static inside a function is made at its first use, so a maker can be registered even while
// other static objects are still being initialised.
std::atomic<RealBackendMaker>& realMaker() {
  static std::atomic<RealBackendMaker> maker{nullptr};
  return maker;
}

// The backend of a program without the Qt dialogs: a box is written to standard error and takes
// its default button, a dialog is cancelled, and the end is the process's end.
class TextBackend : public Backend {
 public:
  Answer messageBox(const std::string& prompt, int32_t style, const std::string& title) override {
    const BoxLayout l = LayoutOfStyle(style);
    std::cerr << title << "\n" << prompt << std::endl;
    // LayoutOfStyle keeps defaultIndex within the buttons, so this access needs no check of its
    // own.
    return l.buttons[size_t(l.defaultIndex)];
  }
  std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<FileDialogResult> openFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<FileDialogResult> saveFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<int32_t> chooseColour(int32_t) override { return std::nullopt; }
  std::optional<FontChoice> chooseFont(const FontChoice&) override { return std::nullopt; }
  std::optional<std::string> chooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
  [[noreturn]] void endProgram(int code) override {
    // Both the C++ streams and all C output streams are emptied before the exit. std::exit runs
    // the destructors of static objects but not those of locals on the stack.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::exit(code);
  }
};

std::unique_ptr<Backend> MakeRealBackend() {
  // The maker is read when this runs, so it has to be registered before the slot first calls for a
  // backend.
  if (RealBackendMaker make = realMaker()) return make();
  return std::make_unique<TextBackend>();
}

platform::BackendSlot<Backend>& slot() {
  static platform::BackendSlot<Backend> s(MakeRealBackend);
  return s;
}

const char* const kCancelText = "Cancel was selected.";

// IsCancelError knows this error by its number, so the text can change without harm to callers.
[[noreturn]] void raiseCancel() { throw vyro::Error(CancelErrorNumber, kCancelText); }

// The cast matters because isspace is undefined for negative values, which bytes above 127 are
// where char is signed. A string of blanks gives "".
std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Empty pieces are kept, so positions stay meaningful for pairs: "a||b" gives "a", "" and "b", a
// separator at the end adds an empty last piece, and "" gives one empty piece.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

// (description, pattern text) pairs of a filter; an incomplete last pair is dropped.
std::vector<std::pair<std::string, std::string>> filterPairs(const std::string& filter) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (filter.empty()) return pairs;
  auto items = split(filter, '|');
  // "Text|*.txt|All" splits into three items; the loop stops after the first pair because "All"
  // has no partner.
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    // A pair is skipped when both halves are blank. With one half filled it stays, and
    // NameFiltersOf supplies the other.
    if (trim(items[i]).empty() && trim(items[i + 1]).empty()) continue;
    pairs.emplace_back(items[i], items[i + 1]);
  }
  return pairs;
}

// Order is kept and repeats are dropped: "*.c, *.h;*.c" gives "*.c" and "*.h".
std::vector<std::string> patternsOf(const std::string& text) {
  std::vector<std::string> out;
  for (auto& item : split(text, ';')) {
    // A pattern list may also be separated by commas or blanks.
    std::string cur;
    auto flush = [&] {
      std::string p = trim(cur);
      cur.clear();
      if (p.empty()) return;
      // Taken as a glob, "*.*" would demand a dot in the name.
      if (p == "*.*") p = "*";  // every name, with or without an extension
      if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    };
    for (char c : item) {
      if (c == ',' || c == ' ' || c == '\t') flush();
      else cur += c;
    }
    // The last pattern of an item has no separator behind it, so it is stored here.
    flush();
  }
  return out;
}

}  // namespace

Backend& current() { return slot().current(); }
void install(std::unique_ptr<Backend> backend) { slot().exchange(std::move(backend)); }
// The caller becomes the owner of the former backend and can put it back later; install lets it go
// instead.
std::unique_ptr<Backend> exchange(std::unique_ptr<Backend> backend) { return slot().exchange(std::move(backend)); }

void SetRealBackendMaker(RealBackendMaker maker) { realMaker() = maker; }

namespace {
// Until SetModalRunners is called both are null, and ShowModal then returns without running the
// window.
ModalRunner g_modal = nullptr;
SimulatedModalRunner g_simulatedModal = nullptr;
}  // namespace

void SetModalRunners(ModalRunner real, SimulatedModalRunner simulated) {
  g_modal = real;
  g_simulatedModal = simulated;
}

void Backend::runModal(QDialog& window) {
  if (g_modal) g_modal(window);
}

// The simulated runner also receives the backend, so it can work with that object's state while it
// handles the window.
void SimulatedBackend::runModal(QDialog& window) {
  if (g_simulatedModal) g_simulatedModal(*this, window);
}

void ShowModal(QDialog& window) { current().runModal(window); }

// A backend without a list dialog answers as if it were cancelled; TextBackend relies on this.
std::optional<int> Backend::chooseFromList(const std::string&, const std::string&,
                                           const std::vector<std::string>&, int) {
  return std::nullopt;
}

Answer MsgBox(const std::string& prompt, int32_t style, const std::string& title) {
  // A box that only tells something is never shown again on top of itself: events that run while
  // it waits for its OK (a timer, a hand-over) and ask for the same box get the OK it will give.
  static std::vector<std::pair<std::string, std::string>> telling;
  // Boxes with a choice are not held back, because the answer to a second one cannot be known in
  // advance.
  const bool tellsOnly = LayoutOfStyle(style).buttons == std::vector<Answer>{OK};
  // The style is not part of the comparison: the same prompt and title with another icon still
  // count as the same box.
  const std::pair<std::string, std::string> box{prompt, title};
  if (tellsOnly) {
    if (std::find(telling.begin(), telling.end(), box) != telling.end()) return OK;
    telling.push_back(box);
  }
  // The destructor takes the entry off even when messageBox throws, which would otherwise silence
  // that box for good. Nested boxes end in reverse order, so the last entry is the one of this
  // call.
  struct Done {
    bool on;
    ~Done() {
      if (on) telling.pop_back();
    }
  } done{tellsOnly};
  return current().messageBox(prompt, style, title);
}

std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                    const std::string& defaultText) {
  return current().inputBox(prompt, title, defaultText);
}

namespace {
std::vector<std::function<void()>>& endActions() {
  static std::vector<std::function<void()>> actions;
  return actions;
}

void RunEndActions() {
  // The action registered last runs first, so it can still use what earlier ones will tear down.
  // An action must not register another one, since that may invalidate the iterators of this loop.
  for (auto it = endActions().rbegin(); it != endActions().rend(); ++it) (*it)();
}
}  // namespace

void BeforeEnd(std::function<void()> action) { endActions().push_back(std::move(action)); }

void EndProgram(int code) {
  // The actions come first because the backend's endProgram need not return.
  RunEndActions();
  current().endProgram(code);
  throw ProgramEnded(code);  // a backend that returned anyway still never returns into the caller
}

void QuitProgram(int code) {
  RunEndActions();
  // Unlike EndProgram, nothing is thrown afterwards, so this returns to the caller if the backend
  // does.
  current().quitProgram(code);
}

void Backend::quitProgram(int code) { endProgram(code); }

FileDialogResult ShowOpen(const FileDialogRequest& r) {
  auto res = current().openFile(r);
  // An answer without files counts as cancelled too. raiseCancel does not return, so the optional
  // holds a value on the next line.
  if (!res || res->files.empty()) raiseCancel();
  return *res;
}

FileDialogResult ShowSave(const FileDialogRequest& r) {
  auto res = current().saveFile(r);
  if (!res || res->files.empty()) raiseCancel();
  return *res;
}

int32_t ShowColor(int32_t initial) {
  auto res = current().chooseColour(initial);
  if (!res) raiseCancel();
  return *res;
}

FontChoice ShowFont(const FontChoice& initial) {
  auto res = current().chooseFont(initial);
  if (!res) raiseCancel();
  return *res;
}

std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& initial) {
  // Cancelling is no error here: the empty optional is passed on to the caller.
  return current().chooseFolder(title, initial);
}

std::string WithDefaultExtension(const std::string& path, const std::string& ext) {
  // Just the last part of the path is searched for a dot, so "/a.b/notes" with "txt" becomes
  // "/a.b/notes.txt".
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Any dot in the name counts as an extension, so ".profile" and "notes." stay as they are. So
  // does a path that ends in a slash, as it has no name.
  if (ext.empty() || name.empty() || name.find('.') != std::string::npos) return path;
  // "txt" and ".txt" give the same result.
  return path + "." + (ext.front() == '.' ? ext.substr(1) : ext);
}

std::string ReplaceQuestion(const std::vector<std::string>& names) {
  std::string listed;
  // Two names "a" and "b" read "a, b already exist." The caller has to pass at least one name.
  for (const std::string& n : names) listed += (listed.empty() ? "" : ", ") + n;
  if (names.size() == 1) return listed + " already exists.\nDo you want to replace it?";
  return listed + " already exist.\nDo you want to replace them?";
}

bool AskBeforeReplacing(const std::vector<std::string>& paths, const std::string& title) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const std::string& p : paths) {
    std::error_code ec;
    // Through a link, the file it leads to is the one replaced; one that leads nowhere loses nothing.
    const fs::file_status st = fs::status(p, ec);
    // A path where nothing exists, or where a folder is, has no file to be replaced and raises no
    // question.
    if (!fs::exists(st) || fs::is_directory(st)) continue;
    const std::string name = fs::path(p).filename().string();
    // The question shows bare file names, so equal names from different folders are listed once.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  if (names.empty()) return true;
  // The second button, No, is the default, so pressing Enter replaces nothing, and the text
  // backend, which takes the default, declines.
  return MsgBox(ReplaceQuestion(names), YesNo + Exclamation + DefaultButton2, title) == Yes;
}

bool IsCancelError(const std::exception& e) {
  // The pointer form of the cast gives null for other exception types instead of throwing.
  auto* err = dynamic_cast<const vyro::Error*>(&e);
  return err && err->number() == CancelErrorNumber;
}

// ---- message box layout ----

BoxLayout LayoutOfStyle(int32_t style) {
  BoxLayout l;
  // The low three bits choose the buttons. escape is set just for sets that hold Cancel and for
  // the lone OK; the other sets leave it at its initial value.
  switch (style & 7) {
    case OKCancel: l.buttons = {OK, Cancel}; l.escape = Cancel; break;
    case AbortRetryIgnore: l.buttons = {Abort, Retry, Ignore}; break;
    case YesNoCancel: l.buttons = {Yes, No, Cancel}; l.escape = Cancel; break;
    case YesNo: l.buttons = {Yes, No}; break;
    case RetryCancel: l.buttons = {Retry, Cancel}; l.escape = Cancel; break;
    default: l.buttons = {OK}; l.escape = OK; break;  // OKOnly, and unknown sets
  }
  switch (style & 0x70) {
    // The icon is stored as the style bits themselves; a combination that matches none of the four
    // means no icon.
    case Critical: case Question: case Exclamation: case Information: l.icon = style & 0x70; break;
    default: l.icon = 0; break;
  }
  int wanted = (style & 0x300) == DefaultButton2 ? 1 : (style & 0x300) == DefaultButton3 ? 2 : 0;
  // A default button that the box lacks falls back to the first: DefaultButton3 on a Yes/No box
  // wants index 2 of 2 buttons and gets 0.
  l.defaultIndex = wanted < int(l.buttons.size()) ? wanted : 0;
  return l;
}

// In Qt button texts the "&" marks the letter that works as the shortcut.
std::string ButtonText(Answer a) {
  switch (a) {
    case OK: return "OK";
    case Cancel: return "Cancel";
    case Abort: return "&Abort";
    case Retry: return "&Retry";
    case Ignore: return "&Ignore";
    case Yes: return "&Yes";
    case No: return "&No";
  }
  return "";
}

// ---- filters ----

std::vector<std::vector<std::string>> FilterPatterns(const std::string& filter) {
  std::vector<std::vector<std::string>> out;
  // The lists follow the same pairs in the same order as NameFiltersOf, so one index fits both
  // results. A blank pattern text gives an empty list here, where NameFiltersOf writes "*".
  for (auto& [desc, pat] : filterPairs(filter)) out.push_back(patternsOf(pat));
  return out;
}

std::vector<std::string> NameFiltersOf(const std::string& filter) {
  std::vector<std::string> out;
  for (auto& [descText, pat] : filterPairs(filter)) {
    std::string desc = trim(descText);
    // The description's own "(*.x;*.y)" tail is replaced by the patterns actually used.
    if (!desc.empty() && desc.back() == ')') {
      // "Text (*.txt)|*.txt;*.*" loses its tail and comes out as "Text (*.txt *)".
      size_t open = desc.rfind('(');
      if (open != std::string::npos) desc = trim(desc.substr(0, open));
    }
    auto pats = patternsOf(pat);
    if (pats.empty()) pats.push_back("*");
    std::string joined;
    for (auto& p : pats) joined += (joined.empty() ? "" : " ") + p;
    // A pair without a description is named after its patterns: "|*.x" gives "*.x (*.x)".
    if (desc.empty()) desc = joined;
    out.push_back(desc + " (" + joined + ")");
  }
  return out;
}

// ---- simulated backend ----

namespace {

// An empty queue and a queued cancel both come back as nullopt, so a dialog without a scripted
// answer is a cancelled one.
template <class T>
std::optional<T> takeFront(std::vector<std::optional<T>>& q) {
  if (q.empty()) return std::nullopt;
  std::optional<T> v;
  if (q.front()) v.emplace(std::move(*q.front()));
  q.erase(q.begin());
  return v;
}

const char* answerName(Answer a) {
  switch (a) {
    case OK: return "OK";
    case Cancel: return "Cancel";
    case Abort: return "Abort";
    case Retry: return "Retry";
    case Ignore: return "Ignore";
    case Yes: return "Yes";
    case No: return "No";
  }
  return "?";
}

}  // namespace

// Each kind of dialog has its own queue, used up from the front. Queuing an empty optional scripts
// a cancel; a message box needs one of its buttons instead.
void SimulatedBackend::queueAnswer(Answer a) { answers_.push_back(a); }
void SimulatedBackend::queueInput(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }
void SimulatedBackend::queueOpen(std::optional<FileDialogResult> r) { opens_.push_back(std::move(r)); }
void SimulatedBackend::queueSave(std::optional<FileDialogResult> r) { saves_.push_back(std::move(r)); }
void SimulatedBackend::queueColour(std::optional<int32_t> c) { colours_.push_back(c); }
void SimulatedBackend::queueFont(std::optional<FontChoice> f) { fonts_.push_back(std::move(f)); }
void SimulatedBackend::queueFolder(std::optional<std::string> f) { folders_.push_back(std::move(f)); }

Answer SimulatedBackend::messageBox(const std::string& prompt, int32_t style, const std::string& title) {
  // The call is recorded before the answer is looked up, so it is in the list even when the check
  // below throws.
  calls.push_back({"MsgBox", prompt, title, style, {}});
  BoxLayout layout = LayoutOfStyle(style);
  // Without a script the first button is taken, not the default one: a Yes/No box with
  // DefaultButton2 answers Yes.
  if (answers_.empty()) return layout.buttons.front();
  Answer a = answers_.front();
  answers_.erase(answers_.begin());
  // The answer has already left the queue here, so after the throw the next box takes the one
  // behind it.
  if (std::find(layout.buttons.begin(), layout.buttons.end(), a) == layout.buttons.end())
    throw std::logic_error(std::string("scripted answer ") + answerName(a) +
                           " is not a button of the box \"" + prompt + "\"");
  return a;
}

std::optional<std::string> SimulatedBackend::inputBox(const std::string& prompt, const std::string& title,
                                                      const std::string& defaultText) {
  calls.push_back({"InputBox", prompt, title, 0, {}});
  return takeFront(inputs_);
}

std::optional<FileDialogResult> SimulatedBackend::openFile(const FileDialogRequest& r) {
  // The recorded fields depend on the kind: here the title stands where a message box has its
  // prompt, and the filter where it has its title.
  calls.push_back({"Open", r.title, r.filter, 0, r});
  return takeFront(opens_);
}

std::optional<FileDialogResult> SimulatedBackend::saveFile(const FileDialogRequest& r) {
  calls.push_back({"Save", r.title, r.filter, 0, r});
  // The scripted answer is the name typed; the dialog hands it back completed.
  std::optional<FileDialogResult> res = takeFront(saves_);
  if (res)
    for (std::string& f : res->files) f = WithDefaultExtension(f, r.defaultExtension);
  return res;
}

std::optional<int32_t> SimulatedBackend::chooseColour(int32_t initial) {
  calls.push_back({"Colour", "", "", initial, {}});
  return takeFront(colours_);
}

std::optional<FontChoice> SimulatedBackend::chooseFont(const FontChoice& initial) {
  calls.push_back({"Font", initial.name, "", 0, {}});
  return takeFront(fonts_);
}

std::optional<std::string> SimulatedBackend::chooseFolder(const std::string& title, const std::string& initial) {
  calls.push_back({"Folder", title, initial, 0, {}});
  return takeFront(folders_);
}

void SimulatedBackend::endProgram(int code) {
  calls.push_back({"End", "", "", code, {}});
  // The exception stands in for the process's end: it unwinds to whoever catches it and carries
  // the exit code.
  throw ProgramEnded(code);
}

std::vector<std::string> SimulatedBackend::messages() const {
  std::vector<std::string> out;
  for (auto& c : calls)
    if (c.kind == "MsgBox") out.push_back(c.prompt);
  return out;
}

std::optional<int> ChooseFromList(const std::string& title, const std::string& prompt,
                                  const std::vector<std::string>& items, int selected) {
  return current().chooseFromList(title, prompt, items, selected);
}

void SimulatedBackend::queueChoice(std::optional<int> row) { choices_.push_back(row); }

std::optional<int> SimulatedBackend::chooseFromList(const std::string& title, const std::string& prompt,
                                                    const std::vector<std::string>& items, int selected) {
  calls.push_back({"Choice", prompt, title, 0, {}});
  choiceLists.push_back(items);
  // Without a script the row selected at the start is returned as it was passed, with no range
  // check.
  if (choices_.empty()) return selected;
  std::optional<int> row = choices_.front();
  choices_.erase(choices_.begin());
  // For three items the rows 0 to 2 are accepted; an empty optional is a cancel and needs no
  // check.
  if (row && (*row < 0 || *row >= int(items.size())))
    throw std::logic_error("scripted row " + std::to_string(*row) + " is not a line of the list \"" +
                           title + "\"");
  return row;
}

}  // namespace vyro::dialogs
