#include "platform/mediaplayer/engine.h"

#include "platform/mediaplayer/mpv_engine.h"

namespace vyro::media {

namespace {
EngineFactory& factorySlot() {
  static EngineFactory f;
  return f;
}
}  // namespace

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
