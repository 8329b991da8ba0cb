// The real backend, from the module libvyro_webengine.so: Qt WebEngine maps some forty libraries
// and relocates more than half a million addresses as it loads, which a start that shows no page
// should not pay for. The module is looked for beside the program, then in the build tree's
// program folder (for the test and benchmark programs, which live beside it).
#include "base/plain_text.h"
#include "base/shared_library.h"
#include "platform/webview/webview.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLContext>
#include <QPointer>
#include <QTimer>

// Qt's context that the windows' OpenGL contexts share, which Qt WebEngine draws through (QtGui
// exports these two for it).
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace vyro::webview {

namespace {

constexpr const char* kModule = "libvyro_webengine.so";

SharedLibrary& Module() {
  static SharedLibrary* lib = [] {
    std::vector<std::string> names;
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& folder : {here, here + "/../bin"})
      names.push_back((folder + "/" + kModule).toStdString());
    return new SharedLibrary(std::move(names));
  }();
  return *lib;
}

// Without the module every page is an error page that says why; navigations still complete, as
// a failed load does in the real backend.
class MissingEngine : public Engine {
 public:
  MissingEngine(QWidget* parent, QString why) : view_(new PlainLabel(parent)), why_(std::move(why)) {
    view_->setWordWrap(true);
    view_->setAlignment(Qt::AlignCenter);
    view_->setText(why_);
  }
  QWidget* view() override { return view_; }
  void navigate(const QString& url) override {
    if (url.isEmpty()) return;
    history_.resize(size_t(index_ + 1));
    history_.push_back(url);
    ++index_;
    complete();
  }
  void goBack() override {
    if (index_ > 0) --index_, complete();
  }
  void goForward() override {
    if (index_ + 1 < int(history_.size())) ++index_, complete();
  }
  void reload() override {
    if (index_ >= 0) complete();
  }
  void stop() override {}
  QString title() const override { return why_; }
  QString url() const override { return index_ >= 0 ? history_[size_t(index_)] : QString(); }
  bool busy() const override { return false; }

 private:
  void complete() {
    QTimer::singleShot(0, view_, [this, view = QPointer<QLabel>(view_)] {
      if (!view) return;
      if (navigationComplete) navigationComplete(url());
      if (downloadComplete) downloadComplete();
    });
  }
  QLabel* view_;
  QString why_;
  std::vector<QString> history_;
  int index_ = -1;
};

class MissingBackend : public Backend {
 public:
  explicit MissingBackend(QString why) : why_(std::move(why)) {}
  std::unique_ptr<Engine> makeEngine(QWidget* parent) override {
    return std::make_unique<MissingEngine>(parent, why_);
  }

 private:
  QString why_;
};

}  // namespace

std::unique_ptr<Backend> MakeWebEngineBackend() {
  // Qt WebEngine needs the shared context before it loads. A program on an X display does not ask
  // Qt for it at its start (Qt::AA_ShareOpenGLContexts), which would load the display's OpenGL
  // driver before its first window shows: it is made here, when the first page is. (Where no
  // context can be made, as offscreen, the program asks for sharing at its start instead.)
  if (!qt_gl_global_share_context() && QGuiApplication::instance()) {
    auto* context = new QOpenGLContext;
    if (context->create()) qt_gl_set_global_share_context(context);
    else delete context;
  }
  using Entry = Backend* (*)();
  if (auto entry = reinterpret_cast<Entry>(Module().Symbol("vyro_webengine_backend")))
    if (Backend* backend = entry()) return std::unique_ptr<Backend>(backend);
  return std::make_unique<MissingBackend>(
      QStringLiteral("Web pages cannot be shown: %1").arg(QString::fromStdString(Module().Error())));
}

bool WebEngineLoaded() { return Module().Loaded(); }

}  // namespace vyro::webview
