#pragma once
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

// What the player widgets (MediaPlayer, RealPlayer) share besides their clip session.
namespace vyro::media {

class Engine;
class VideoView;

// Ends a player's engine in the order libmpv needs: the view frees the renderer while its
// OpenGL context is current, then the engine ends. Returns the picture widget (null without a
// view), which the caller deletes after. Leaves `view` and `engine` empty.
QWidget* endEngine(VideoView*& view, std::unique_ptr<Engine>& engine);

// A small window over `player` that shows `lines()` and reads them again every second; it goes
// when closed.
void showReadings(QWidget* player, const QString& title, std::function<QStringList()> lines);

// Makes the borderless black window a player shows its picture in full screen: `picture` moves
// into it, `filter` watches its events, and it covers the screen `player` is on (by its own
// geometry as well, for when there is no window manager to honour the full-screen state).
QWidget* openFullScreen(QWidget* player, QWidget* picture, QObject* filter);

// The character code of a key press that types text; nullopt for other keys.
std::optional<int> typedCharacter(const QKeyEvent* e);

}  // namespace vyro::media
