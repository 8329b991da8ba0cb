#pragma once
#include <QWidget>

namespace vyro::media {

class Engine;

// The picture area inside a player widget. Made by makeVideoView: an OpenGL surface when the
// engine is libmpv and the display has OpenGL, otherwise a widget that paints the software
// renderer's picture; with libmpv the choice is made when the area is first shown or given a
// picture. Mouse and key events pass through to the player widget.
class VideoView {
 public:
  virtual ~VideoView() = default;
  virtual QWidget* widget() = 0;
  virtual bool usesOpenGL() const = 0;
  // Whether the clip's picture is on show. A software view hides itself without one; an OpenGL
  // view stays in place and paints black, so that its context (and libmpv's renderer in it)
  // exists from the moment the window first shows, before any clip is opened.
  virtual void showPicture(bool on) = 0;
  // Frees what the view holds of the engine (the OpenGL renderer, with its context current).
  // Call before the engine goes; the widget itself goes after the engine.
  virtual void release() = 0;
};

VideoView* makeVideoView(Engine* engine, QWidget* parent);

// Whether this process can draw through OpenGL (a real display with a working GL context).
bool openGLAvailable();

// Whether libmpv's pictures are drawn through OpenGL here: where OpenGL is available and its
// renderer is not a software one, or mpvSettings().softwareOpenGL asks for it anyway. Elsewhere
// libmpv's own software renderer draws them, and the window's thread makes no GL context.
bool drawsThroughOpenGL();

// Whether an OpenGL renderer of this name (GL_RENDERER) draws on the processor: Mesa's llvmpipe,
// softpipe or swrast.
bool isSoftwareRenderer(const QString& renderer);

// Starts loading the display's OpenGL driver on a thread of its own (under X, once), so that the
// first drawsThroughOpenGL() or OpenGL view later does not load it on the window's thread; the
// thread also reads which renderer the display has.
void prepareOpenGL();
// Waits for what prepareOpenGL started (at most a few seconds); nothing when it was not started.
void finishOpenGLWarmUp();
// Whether what prepareOpenGL started is still going on.
bool openGLWarmingUp();
// The renderer prepareOpenGL found (its GL_RENDERER), once it has ended; empty when it was not
// started or made no context.
QString warmUpRenderer();

}  // namespace vyro::media
