#pragma once
#include "platform/mediaplayer/engine.h"

#include <QMap>
#include <QStringList>

#include <utility>
#include <vector>

// A simulated playback engine on a virtual clock, for tests of every window that holds a player.
//
//   vyro::media::sim::World world;            // from now on every player widget made in this
//                                             // process plays simulated clips
//   sim::Clip clip;                           // 2 s, 25 fps, 320 x 240, seekable
//   clip.duration = 10;
//   world.addClip("/media/a.mpg", clip);      // the name as the program will give it
//   player.setClipSource("/media/a.mpg");     // loads at once (a local name)
//   player.StartPlayback();
//   world.advance(4000);                      // 4 s pass; handlers of the players' events run
//   EXPECT_TRUE(world.called("play"));
//
// Names that were not added fail to open ("does not exist"), like a missing file. Addresses
// open after `openDelayMs` of virtual time and buffer along `buffering`.
namespace vyro::media::sim {

struct Clip {
  double duration = 2.0;          // seconds
  double frameRate = 25;          // 0 for sound only
  int width = 320;                // 0 x 0 for sound only
  int height = 240;
  bool hasAudio = true;
  bool seekable = true;
  int durationDelayMs = 0;        // virtual time after loading until the duration is known;
                                  // negative: never known
  int openDelayMs = 0;            // virtual time an open takes (local names ignore it unless it is
                                  // longer than the player's wait, which then gives up)
  bool failsToOpen = false;       // the open fails with `errorText`
  QString errorText = QStringLiteral("The clip cannot be played.");
  // Buffering curve of an address: (virtual ms after loading, percent) steps in time order.
  // Empty: 100 at once.
  std::vector<std::pair<int, int>> buffering;
  QStringList tracks = {QStringLiteral("video: mpeg1video"), QStringLiteral("audio: mp2")};
  QMap<QString, QString> metadata;
  std::optional<double> receptionRate, connectedBandwidth, packetsLost;
};

// One recorded engine call: which engine (numbered from 1 in order of creation), the operation
// ("open", "close", "play", "pause", "seek", "speed", "gain", "mute", "balance", "aspect", or "set" for a
// member set by number on the engine's player) and its argument as text ("" when none; seconds
// and factors with three decimals; "number=value" for "set").
struct Call {
  int engine = 0;
  QString op;
  QString arg;
};

class SimEngine;

class World {
 public:
  // Installs the simulation as the engine factory for the whole process; the destructor puts
  // back the factory that was there before. One World at a time.
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void addClip(const QString& name, Clip clip);

  // Moves the virtual clock on by `ms`, in steps of at most 10 ms. Playing engines move on,
  // clips end, buffering and durations progress; after each step the Qt events posted by the
  // players (their events to the program) are delivered.
  void advance(int ms);
  qint64 now() const { return now_; }

  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // Whether any engine made call `op` (with `arg` when given).
  bool called(const QString& op, const QString& arg = QString()) const;
  int count(const QString& op) const;
  // The members set by number on the players (their dispatchSet), in order, as "number=value"
  // ("1017=true", "1028=1.5"): recorded as calls "set" beside the engine calls.
  QStringList dispatchSets() const;
  int engineCount() const { return int(engines_.size()); }

  // Container formats the simulated engines read; clear it to play a machine without a reader
  // for RealMedia.
  QStringList demuxers = {QStringLiteral("mpeg"), QStringLiteral("avi"), QStringLiteral("mp3"),
                          QStringLiteral("wav"), QStringLiteral("rm"), QStringLiteral("asf")};

 private:
  friend class SimEngine;
  const Clip* find(const QString& name) const;
  void record(int engine, const QString& op, const QString& arg = QString());

  QMap<QString, Clip> clips_;
  std::vector<SimEngine*> engines_;
  std::vector<Call> calls_;
  qint64 now_ = 0;
  int made_ = 0;
  EngineFactory previous_;
};

// The engine the World hands out.
class SimEngine : public Engine {
  Q_OBJECT
 public:
  SimEngine(World& world, int number);
  ~SimEngine() override;

  void open(const QString& source) override;
  LoadState waitForOpen(int timeoutMs) override;
  void close() override;
  LoadState loadState() const override { return state_; }
  QString errorText() const override { return error_; }
  ClipInfo info() const override;

  void setPaused(bool paused) override;
  bool paused() const override { return paused_; }
  void seek(double seconds) override;
  double position() const override { return position_; }
  bool seeking() const override { return false; }
  bool waitForSeek(int) override { return true; }
  bool atEnd() const override { return atEnd_; }

  void setSpeed(double rate) override;
  void setGain(double gain) override;
  void setMute(bool muted) override;
  void setBalance(double pan) override;
  void setKeepAspect(bool on) override;
  double speed() const { return speed_; }
  double gain() const { return gain_; }
  bool muted() const { return muted_; }
  double balance() const { return pan_; }

  int bufferingPercent() const override;
  std::optional<double> statistic(Statistic which) const override;
  int trackCount() const override;
  QString trackDescription(int index) const override;
  std::optional<QString> metadata(const QString& key) const override;
  bool renderTo(QImage& target) override;
  bool canDemux(const QString& format) const override;
  void noteDispatchSet(int number, const QVariant& value) override;
  QString versionText() const override { return QStringLiteral("simulated engine"); }

  int number() const { return number_; }
  // The clip the last prepare() named ("" when none, or no prepare()): the simulation opens
  // nothing ahead.
  void prepare(const QString& firstClip = QString()) override { preparedClip_ = firstClip; }
  const QString& preparedClip() const { return preparedClip_; }

 private:
  friend class World;
  QString preparedClip_;
  void tick(int ms);
  void finishOpen();
  void updateBuffering();

  World& world_;
  bool orphaned_ = false;  // the world went first: nothing of it may be touched
  int number_;
  LoadState state_ = LoadState::Empty;
  QString source_, error_;
  Clip clip_;
  qint64 openedAt_ = 0;    // virtual time the open started
  qint64 loadedAt_ = 0;
  bool durationKnown_ = false;
  bool paused_ = true;
  bool atEnd_ = false;
  double position_ = 0;
  double speed_ = 1, gain_ = 1, pan_ = 0;
  bool muted_ = false;
  int buffering_ = 100;
};

}  // namespace vyro::media::sim
