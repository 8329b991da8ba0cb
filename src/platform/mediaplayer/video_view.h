#pragma once
#include <QWidget>

namespace vyro::media {

class Engine;

// The picture area inside a player widget. Made by makeVideoView: an OpenGL surface when the
// engine is libmpv and the display has OpenGL, otherwise a widget that paints the software
// renderer's picture. Mouse and key events pass through to the player widget.
class VideoView {
 public:
  virtual ~VideoView() = default;
  virtual QWidget* widget() = 0;
  virtual bool usesOpenGL() const = 0;
  // Frees what the view holds of the engine; call before the engine goes.
  virtual void release() = 0;
};

VideoView* makeVideoView(Engine* engine, QWidget* parent);

// Whether this process can draw through OpenGL (a real display with a working GL context).
bool openGLAvailable();

}  // namespace vyro::media
