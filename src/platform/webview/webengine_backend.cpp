// The real pages: one QWebEngineView per control. Built as the module libvyro_webengine.so, which
// the control opens when it makes its first page (webengine_loader.cpp).
#include "platform/webview/webview.h"

#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace vyro::webview {

namespace {

// The page asks its engine's control before it goes to another address on its own.
class Page : public QWebEnginePage {
 public:
  Page(Engine& engine, QObject* parent) : QWebEnginePage(parent), engine_(engine) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    // The control's own Navigate, Back, Forward and Refresh have been asked for already.
    if (!isMainFrame || type == NavigationTypeTyped || type == NavigationTypeBackForward ||
        type == NavigationTypeReload)
      return true;
    if (engine_.beforeNavigate && !engine_.beforeNavigate(url.toString(QUrl::FullyEncoded))) return false;
    // A link from a page on disk to another file: a page on disk may not reach other files itself
    // (its scripts would read them), so the click goes on as the control's own navigation.
    const QUrl here = this->url();
    if (type == NavigationTypeLinkClicked && url.isLocalFile() && here.isLocalFile() &&
        url.adjusted(QUrl::RemoveFragment) != here.adjusted(QUrl::RemoveFragment)) {
      QTimer::singleShot(0, this, [this, url] { load(url); });
      return false;
    }
    return true;
  }

 private:
  Engine& engine_;
};

class WebEngineEngine : public Engine {
 public:
  explicit WebEngineEngine(QWidget* parent) : view_(new QWebEngineView(parent)) {
    auto* page = new Page(*this, view_);
    // A page opened from disk reads no other file and no other site's pages: with Qt WebEngine's
    // defaults its scripts read any file the user can read.
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    view_->setPage(page);
    QObject::connect(view_, &QWebEngineView::loadStarted, view_, [this] { busy_ = true; });
    QObject::connect(view_, &QWebEngineView::loadFinished, view_, [this](bool) {
      busy_ = false;
      if (navigationComplete) navigationComplete(url());
      if (downloadComplete) downloadComplete();
    });
    // A page can name itself after its load has finished (a script, or a title the engine passes
    // on late on a loaded machine): the name that comes then is news of the finished page too.
    QObject::connect(view_, &QWebEngineView::titleChanged, view_, [this](const QString&) {
      if (busy_) return;
      if (downloadComplete) downloadComplete();
    });
    // A link to a place on the same page (and Back or Forward between such places) loads nothing:
    // the address changes with no load around it, and that navigation is complete at once.
    QObject::connect(view_, &QWebEngineView::urlChanged, view_, [this](const QUrl&) {
      if (busy_) return;
      if (navigationComplete) navigationComplete(url());
    });
  }
  ~WebEngineEngine() override { QObject::disconnect(view_, nullptr, nullptr, nullptr); }
  QWidget* view() override { return view_; }
  void navigate(const QString& url) override {
    const QUrl u = QUrl::fromUserInput(url);
    busy_ = true;
    view_->load(u);
  }
  void goBack() override { view_->back(); }
  void goForward() override { view_->forward(); }
  void reload() override { view_->reload(); }
  void stop() override {
    view_->stop();
    busy_ = false;
  }
  QString title() const override { return view_->title(); }
  QString url() const override { return view_->url().toString(); }
  bool busy() const override { return busy_; }

 private:
  QWebEngineView* view_;
  bool busy_ = false;
};

class WebEngineBackend : public Backend {
 public:
  std::unique_ptr<Engine> makeEngine(QWidget* parent) override { return std::make_unique<WebEngineEngine>(parent); }
};

}  // namespace

}  // namespace vyro::webview

// The module's one entry point; the caller owns the backend.
extern "C" __attribute__((visibility("default"))) vyro::webview::Backend* vyro_webengine_backend() {
  return new vyro::webview::WebEngineBackend;
}
