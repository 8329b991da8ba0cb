#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/scoped_simulation.h"

// The WebBrowser control: one page at a time with its own back and forward history, its title
// and address, whether it is busy, and the events of a finished download and a completed
// navigation. The real backend is Qt WebEngine; the simulated one loads scripted pages on a
// virtual clock. Called on the user-interface thread.
namespace vyro::webview {

// The search page GoSearch opens.
inline constexpr const char* kSearchPage = "https://www.vyroplex.example/search.htm";

// One browser's engine, made by the backend for each control.
class Engine {
 public:
  virtual ~Engine() = default;
  // The widget that shows the page (owned by the engine's control).
  virtual QWidget* view() = 0;
  virtual void navigate(const QString& url) = 0;
  virtual void goBack() = 0;
  virtual void goForward() = 0;
  virtual void reload() = 0;
  virtual void stop() = 0;
  virtual QString title() const = 0;
  virtual QString url() const = 0;
  virtual bool busy() const = 0;
  // Set by the control: a page finished loading (ok or not), after its navigation completed.
  std::function<void(const QString& url)> navigationComplete;
  std::function<void()> downloadComplete;
  // Set by the control: asked before the page itself goes to another address (a link, a script,
  // a form); the page stays where it is when it answers false.
  std::function<bool(const QString& url)> beforeNavigate;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::unique_ptr<Engine> makeEngine(QWidget* parent) = 0;
};

Backend& current();
void install(std::unique_ptr<Backend> backend);  // nullptr restores the real backend
std::unique_ptr<Backend> exchange(std::unique_ptr<Backend> backend);
// True once the real backend's module (and Qt WebEngine with it) has been loaded: the first page
// the real backend makes loads it. Without the module its pages say why they cannot be shown.
bool WebEngineLoaded();

// The control.
class WebBrowser : public QWidget {
  Q_OBJECT
 public:
  explicit WebBrowser(QWidget* parent = nullptr);
  ~WebBrowser() override;

  void Navigate(const QString& url);
  void GoBack();
  void GoForward();
  void GoHome();
  void GoSearch();
  void Refresh();
  void Stop();
  QString LocationName() const;  // the page's title
  QString LocationURL() const;
  bool Busy() const;
  // The page GoHome opens.
  QString HomePage;
  Engine* engine() const { return engine_.get(); }

 signals:
  void DownloadComplete();
  void NavigateComplete2(const QString& url);
  // Before the page goes to `url` on its own (a link, a script, a form): a receiver (connected
  // directly) that sets *cancel keeps the page where it is.
  void BeforeNavigate2(const QString& url, bool* cancel);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  std::unique_ptr<Engine> engine_;
};

// Scripted pages: a navigation loads for the page's time on the virtual clock, then completes on
// the page's final address with its title. An address with no page loads as an error page whose
// title is the address. History is kept as a browser keeps it.
class SimulatedBackend : public Backend {
 public:
  struct Page {
    QString title;
    QString finalUrl;  // empty: the address itself
    int loadMs = 100;
  };
  std::map<QString, Page> pages;
  // Every call on every engine: "navigate url", "back", "forward", "reload", "stop".
  QStringList calls;

  SimulatedBackend() = default;
  ~SimulatedBackend() override;
  std::unique_ptr<Engine> makeEngine(QWidget* parent) override;
  // Moves the virtual clock on; loads that end meanwhile complete (their events run).
  void advance(int ms);
  qint64 now() const { return now_; }

  class SimEngine;

 private:
  friend class SimEngine;
  qint64 now_ = 0;
  std::vector<SimEngine*> engines_;
};

using ScopedSimulation = platform::ScopedSimulation<SimulatedBackend, Backend, &exchange>;

}  // namespace vyro::webview
