#include "platform/mediaplayer/video_view.h"

#include "platform/mediaplayer/mpv_engine.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPainter>

namespace vyro::media {

namespace {

// Paints the engine's software-rendered picture.
class SoftwareView : public QWidget, public VideoView {
 public:
  SoftwareView(Engine* engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    QObject::connect(engine, &Engine::frameReady, this, [this] { update(); });
  }
  QWidget* widget() override { return this; }
  bool usesOpenGL() const override { return false; }
  void showPicture(bool on) override { setVisible(on); }
  void release() override {
    if (engine_) QObject::disconnect(engine_, nullptr, this, nullptr);
    engine_ = nullptr;
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (engine_) engine_->setFrameSize(size() * devicePixelRatioF());
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QImage frame(size() * devicePixelRatioF(), QImage::Format_RGB32);
    if (engine_ && !frame.isNull() && engine_->renderTo(frame)) {
      frame.setDevicePixelRatio(devicePixelRatioF());
      p.drawImage(QPoint(0, 0), frame);
    } else {
      p.fillRect(rect(), Qt::black);
    }
  }

 private:
  Engine* engine_;
};

// Draws through libmpv's OpenGL renderer.
class OpenGLView : public QOpenGLWidget, public VideoView {
 public:
  OpenGLView(MpvEngine* engine, QWidget* parent) : QOpenGLWidget(parent), engine_(engine) {
    setMouseTracking(true);
    QObject::connect(engine, &Engine::frameReady, this, [this] { update(); });
  }
  ~OpenGLView() override {
    // QOpenGLWidget's own destructor destroys the context after this part of the object is gone:
    // the context's last signal must not reach it.
    QObject::disconnect(contextGone_);
    release();
  }
  QWidget* widget() override { return this; }
  bool usesOpenGL() const override { return true; }
  void showPicture(bool on) override {
    show();
    if (on == pictureShown_) return;
    pictureShown_ = on;
    update();
  }
  void release() override {
    if (!engine_) return;
    QObject::disconnect(engine_, nullptr, this, nullptr);
    detach(false);
    engine_ = nullptr;
  }

 protected:
  void initializeGL() override {
    if (!engine_) return;
    engine_->attachOpenGL(
        [](void*, const char* name) -> void* {
          QOpenGLContext* c = QOpenGLContext::currentContext();
          return c ? reinterpret_cast<void*>(c->getProcAddress(name)) : nullptr;
        },
        nullptr);
    // The context goes away when the widget moves to another window: free the renderer first
    // (the software renderer stands in until the new context is made).
    QObject::disconnect(contextGone_);
    contextGone_ = QObject::connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
                                    [this] { detach(true); }, Qt::DirectConnection);
    engine_->setOpenGLRedraw([this] {
      makeCurrent();
      paintGL();
      doneCurrent();
    });
  }
  void paintGL() override {
    // libmpv holds each new frame back until it has been drawn, so it is drawn even while no
    // picture is to be seen, and painted over.
    if (engine_ && engine_->usesOpenGL()) {
      qreal r = devicePixelRatioF();
      engine_->renderOpenGL(int(defaultFramebufferObject()), int(width() * r), int(height() * r));
    }
    if (!pictureShown_ || !engine_ || !engine_->usesOpenGL()) {
      QOpenGLFunctions* f = context()->functions();
      f->glClearColor(0, 0, 0, 1);
      f->glClear(GL_COLOR_BUFFER_BIT);
    }
  }

 private:
  void detach(bool fallBackToSoftware) {
    if (!engine_ || !engine_->usesOpenGL()) return;
    engine_->setOpenGLRedraw(nullptr);
    makeCurrent();
    engine_->detachOpenGL(fallBackToSoftware);
    doneCurrent();
  }
  MpvEngine* engine_;
  bool pictureShown_ = false;
  QMetaObject::Connection contextGone_;
};

// Puts off the choice between the OpenGL surface and the software view until the picture area is
// first shown: finding out whether OpenGL works loads the display's GL driver, which would
// otherwise slow down every window that holds a player, shown or not.
class DeferredView : public QWidget, public VideoView {
 public:
  DeferredView(Engine* engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    setMouseTracking(true);
  }
  QWidget* widget() override { return this; }
  bool usesOpenGL() const override { return inner_ && inner_->usesOpenGL(); }
  void showPicture(bool on) override {
    pictureOn_ = on;
    show();  // the area stays in place (a move to another window hides it); the view inside decides
    if (on) realise();
    if (inner_) inner_->showPicture(on);
  }
  void release() override {
    if (inner_) inner_->release();
    engine_ = nullptr;
  }

 protected:
  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    realise();
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (inner_) inner_->widget()->setGeometry(rect());
  }

 private:
  void realise() {
    if (inner_ || !engine_) return;
    auto* mpv = qobject_cast<MpvEngine*>(engine_);
    if (mpv && drawsThroughOpenGL()) inner_ = new OpenGLView(mpv, this);
    else inner_ = new SoftwareView(engine_, this);
    inner_->widget()->setGeometry(rect());
    inner_->showPicture(pictureOn_);
  }

  Engine* engine_;
  VideoView* inner_ = nullptr;  // a child widget
  bool pictureOn_ = false;
};

// The renderer of the context openGLAvailable() made, when it made one.
QString& probedRenderer() {
  static QString renderer;
  return renderer;
}

}  // namespace

bool openGLAvailable() {
  static const bool available = [] {
    finishOpenGLWarmUp();
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland") &&
        platform != QLatin1String("eglfs"))
      return false;
    QOpenGLContext probe;
    if (!probe.create()) return false;
    QOffscreenSurface surface;
    surface.setFormat(probe.format());
    surface.create();
    bool ok = probe.makeCurrent(&surface);
    if (ok) {
      if (const GLubyte* name = probe.functions()->glGetString(GL_RENDERER))
        probedRenderer() = QString::fromLatin1(reinterpret_cast<const char*>(name));
      probe.doneCurrent();
    }
    return ok;
  }();
  return available;
}

bool isSoftwareRenderer(const QString& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
  return false;
}

bool drawsThroughOpenGL() {
  // The renderer the warm-up found tells a software one without a context on this thread; where
  // there was no warm-up, the check makes one.
  static const bool software = [] {
    const QString found = warmUpRenderer();
    if (!found.isEmpty()) return isSoftwareRenderer(found);
    return openGLAvailable() && isSoftwareRenderer(probedRenderer());
  }();
  if (software && !mpvSettings().softwareOpenGL) return false;
  return openGLAvailable();
}

VideoView* makeVideoView(Engine* engine, QWidget* parent) {
  if (qobject_cast<MpvEngine*>(engine)) return new DeferredView(engine, parent);
  return new SoftwareView(engine, parent);
}

}  // namespace vyro::media
