/*
 * Helpers that build and take down the Qt pieces around a playback engine, and read the character
 * of a key press. They keep no state between calls: the caller gets back the picture or
 * full-screen window, while the readings window owns its parts and deletes itself.
 */
#include "platform/mediaplayer/player_widgets.h"

#include "platform/mediaplayer/engine.h"
#include "platform/mediaplayer/video_view.h"

#include "base/plain_text.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace vyro::media {

QWidget* endEngine(VideoView*& view, std::unique_ptr<Engine>& engine) {
  QWidget* surface = nullptr;
  if (view) {
    view->release();
    surface = view->widget();
    view = nullptr;
  }
  engine.reset();
  return surface;
}

QWidget* openFullScreen(QWidget* player, QWidget* picture, QObject* filter) {
  auto* window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window->setFocusPolicy(Qt::StrongFocus);
  window->installEventFilter(filter);
  QPalette pal = window->palette();
  pal.setColor(QPalette::Window, Qt::black);
  window->setPalette(pal);
  window->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  picture->setParent(window);
  layout->addWidget(picture);
  QScreen* s = player->screen() ? player->screen() : QGuiApplication::primaryScreen();
  // With no screen at all the window keeps its default geometry; it is returned hidden, for the
  // caller to show.
  if (s) window->setGeometry(s->geometry());
  return window;
}

void showReadings(QWidget* player, const QString& title, std::function<QStringList()> lines) {
  auto* w = new QWidget(player, Qt::Tool);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->setWindowTitle(title);
  auto* label = new PlainLabel(w);
  (new QVBoxLayout(w))->addWidget(label);
  auto refresh = [label, lines = std::move(lines)] {
    label->setText(lines().join(QLatin1Char('\n')));
  };
  // Filled once before the window shows, since the timer's first tick comes a second later. Label
  // and timer are children of `w`, so closing it ends the refreshes too.
  refresh();
  auto* timer = new QTimer(w);
  QObject::connect(timer, &QTimer::timeout, w, refresh);
  timer->start(1000);
  w->show();
}

std::optional<int> typedCharacter(const QKeyEvent* e) {
  if (e->text().isEmpty()) return std::nullopt;
  // Takes the first UTF-16 unit: "a" gives 97.
  return e->text().at(0).unicode();
}

}  // namespace vyro::media
