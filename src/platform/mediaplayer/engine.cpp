#include "platform/mediaplayer/engine.h"

#include "platform/mediaplayer/held_input.h"
#include "platform/mediaplayer/mpv_engine.h"

#include <QCoreApplication>

#include <set>

namespace vyro::media {

namespace {
EngineFactory& factorySlot() {
  static EngineFactory f;
  return f;
}
// Every engine alive, for the level meter (all on the user-interface thread).
std::set<Engine*>& liveEngines() {
  static std::set<Engine*> engines;
  return engines;
}
// The players waiting for an open now, one inside the other where a handler run meanwhile opens a
// clip of its own (user-interface thread only).
int openWaits = 0;
// How long one pass of the events may take before the wait looks at the open again.
constexpr int kEventPassMs = 10;
}  // namespace

void RunEventsWhileOpening() {
  if (!QCoreApplication::instance()) return;
  // The user's input is held by the program itself, not by the window system's queue: that queue
  // lets it go at the next pass of any loop, a box's among them, where a click on the window the
  // box blocks and the window manager's close are dropped.
  HoldInput hold;
  ++openWaits;
  QCoreApplication::processEvents(QEventLoop::AllEvents, kEventPassMs);
  --openWaits;
}

bool OpenWaiting() { return openWaits > 0; }

Engine::Engine() { liveEngines().insert(this); }
Engine::~Engine() { liveEngines().erase(this); }

std::optional<double> PlayingPeakDecibels() {
  std::optional<double> peak;
  for (Engine* e : liveEngines())
    if (std::optional<double> db = e->peakDecibels(); db && (!peak || *db > *peak)) peak = db;
  return peak;
}

std::unique_ptr<Engine> createEngine() {
  if (factorySlot()) return factorySlot()();
  return std::make_unique<MpvEngine>();
}

EngineFactory setEngineFactory(EngineFactory factory) {
  EngineFactory old = std::move(factorySlot());
  factorySlot() = std::move(factory);
  return old;
}

bool customEngineFactory() { return bool(factorySlot()); }

bool isAddress(const QString& source) { return source.contains(QLatin1String("://")); }

bool isAcceptableSource(const QString& source) {
  if (source.trimmed().isEmpty()) return false;
  if (!isAddress(source)) return true;
  const QString scheme = source.left(source.indexOf(QLatin1String("://"))).toLower();
  static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                      QStringLiteral("mms"), QStringLiteral("rtsp"),
                                      QStringLiteral("rtmp")};
  return allowed.contains(scheme);
}

}  // namespace vyro::media
