/*
 * Forwards a browser widget's calls to an engine made by the current backend, and turns the
 * engine's callbacks back into Qt signals. A widget takes its engine at construction and keeps it,
 * so installing another backend affects only widgets made afterwards. The simulated engines load
 * from a table of pages on a virtual clock: a request only records what is pending, and advance()
 * ticks the engines, which then finish due loads, update title, address and history, and fire the
 * callbacks.
 */
#include "platform/webview/webview.h"

#include "platform/backend_slot.h"

#include <QResizeEvent>

namespace vyro::webview {

std::unique_ptr<Backend> MakeWebEngineBackend();  // webengine_loader.cpp

namespace {
platform::BackendSlot<Backend>& Slot() {
  static platform::BackendSlot<Backend> slot(&MakeWebEngineBackend);
  return slot;
}
}  // namespace

Backend& current() { return Slot().current(); }
void install(std::unique_ptr<Backend> backend) { Slot().exchange(std::move(backend)); }
std::unique_ptr<Backend> exchange(std::unique_ptr<Backend> backend) { return Slot().exchange(std::move(backend)); }

// ---- The control ---------------------------------------------------------------------------------

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent), engine_(current().makeEngine(this)) {
  engine_->navigationComplete = [this](const QString& url) { emit NavigateComplete2(url); };
  engine_->downloadComplete = [this] { emit DownloadComplete(); };
  // The answer is read as soon as the emit returns, through a pointer to a local, so a queued
  // receiver would be too late. With no receiver the page goes on.
  engine_->beforeNavigate = [this](const QString& url) {
    bool cancel = false;
    emit BeforeNavigate2(url, &cancel);
    return !cancel;
  };
  if (QWidget* v = engine_->view()) v->setGeometry(rect());
}

WebBrowser::~WebBrowser() {
  // The engine is a member and outlives this body, so its callbacks are cleared first: none may
  // emit from a half-destroyed widget.
  engine_->navigationComplete = nullptr;
  engine_->downloadComplete = nullptr;
  engine_->beforeNavigate = nullptr;
}

void WebBrowser::Navigate(const QString& url) { engine_->navigate(url); }
void WebBrowser::GoBack() { engine_->goBack(); }
void WebBrowser::GoForward() { engine_->goForward(); }
void WebBrowser::GoHome() {
  if (!HomePage.isEmpty()) engine_->navigate(HomePage);
}
void WebBrowser::GoSearch() { engine_->navigate(QString::fromLatin1(kSearchPage)); }
void WebBrowser::Refresh() { engine_->reload(); }
void WebBrowser::Stop() { engine_->stop(); }
QString WebBrowser::LocationName() const { return engine_->title(); }
QString WebBrowser::LocationURL() const { return engine_->url(); }
bool WebBrowser::Busy() const { return engine_->busy(); }

void WebBrowser::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (QWidget* v = engine_->view()) v->setGeometry(rect());
}

// ---- Simulation ----------------------------------------------------------------------------------

class SimulatedBackend::SimEngine : public Engine {
 public:
  SimEngine(SimulatedBackend& b, QWidget* parent) : b_(&b), view_(new QWidget(parent)) { b_->engines_.push_back(this); }
  ~SimEngine() override {
    if (b_) std::erase(b_->engines_, this);
  }
  // The backend went first (a test's simulation ended before a window it made).
  void detach() { b_ = nullptr; }

  QWidget* view() override { return view_; }
  void navigate(const QString& url) override {
    if (!b_) return;
    b_->calls << "navigate " + url;
    start(url, true);
  }
  void goBack() override {
    if (!b_) return;
    b_->calls << "back";
    // The index moves at once, while title and address stay those of the old page until tick()
    // completes the load.
    if (index_ > 0) {
      --index_;
      start(history_[size_t(index_)], false);
    }
  }
  void goForward() override {
    if (!b_) return;
    b_->calls << "forward";
    if (index_ + 1 < int(history_.size())) {
      ++index_;
      start(history_[size_t(index_)], false);
    }
  }
  void reload() override {
    if (!b_) return;
    b_->calls << "reload";
    if (!url_.isEmpty()) start(url_, false);
  }
  void stop() override {
    if (b_) b_->calls << "stop";
    loading_ = false;
  }
  QString title() const override { return title_; }
  QString url() const override { return url_; }
  bool busy() const override { return loading_; }

  void tick() {
    if (!b_ || !loading_ || b_->now_ < doneAt_) return;
    loading_ = false;
    const auto it = b_->pages.find(pending_);
    const QString final = it != b_->pages.end() && !it->second.finalUrl.isEmpty() ? it->second.finalUrl : pending_;
    title_ = it != b_->pages.end() ? it->second.title : pending_;
    url_ = final;
    if (newEntry_) {
      // A new page drops the forward entries: with A, B, C and index 0, loading D leaves A, D and
      // index 1.
      if (index_ + 1 < int(history_.size())) history_.resize(size_t(index_ + 1));
      history_.push_back(final);
      index_ = int(history_.size()) - 1;
    } else if (index_ >= 0) {
      // Back, forward and reload rewrite the current entry with the final address and add none.
      history_[size_t(index_)] = final;
    }
    // State is settled before the callbacks run, so a handler reads the new page and may start
    // another load.
    if (navigationComplete) navigationComplete(final);
    if (downloadComplete) downloadComplete();
  }

 private:
  void start(const QString& url, bool newEntry) {
    const auto it = b_->pages.find(url);
    pending_ = url;
    newEntry_ = newEntry;
    loading_ = true;
    // A second start replaces the pending load, so only the latest completes.
    doneAt_ = b_->now_ + (it != b_->pages.end() ? it->second.loadMs : 100);
  }
  SimulatedBackend* b_;
  QWidget* view_;
  std::vector<QString> history_;
  int index_ = -1;
  QString title_, url_, pending_;
  bool loading_ = false, newEntry_ = false;
  qint64 doneAt_ = 0;
};

std::unique_ptr<Engine> SimulatedBackend::makeEngine(QWidget* parent) {
  return std::make_unique<SimEngine>(*this, parent);
}

SimulatedBackend::~SimulatedBackend() {
  for (SimEngine* e : engines_) e->detach();
}

void SimulatedBackend::advance(int ms) {
  const qint64 end = now_ + ms;
  while (now_ < end) {
    // Steps are at most 10 ms: advance(25) from 0 stops at 10, 20 and 25, and a 15 ms load
    // completes at 20.
    now_ = std::min(end, now_ + 10);
    // Callbacks may create or destroy engines, so the loop walks a copy and skips those no longer
    // registered.
    const std::vector<SimEngine*> engines = engines_;
    for (SimEngine* e : engines)
      if (std::find(engines_.begin(), engines_.end(), e) != engines_.end()) e->tick();
  }
}

}  // namespace vyro::webview
