// The wave recorder "capture": see capture.h.
#include "platform/mci/capture.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/mci/mci.h"
#include "platform/mci/wave_file.h"

namespace vyro::mci::capture {

namespace {

using Clock = std::chrono::steady_clock;

int& savesWaiting() {
  static int n = 0;
  return n;
}

// Lets the window's pending events run once, on the thread of the application's event loop.
void RunWindowEvents() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return;
  ++savesWaiting();
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  --savesWaiting();
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The track (0-based) that absolute frame `f` lies in, and its end (the next start or the lead-out).
int trackIndexAt(const cd::Toc& toc, long f) {
  int t = 0;
  for (int i = 0; i < toc.trackCount(); ++i)
    if (toc.starts[size_t(i)].toFrames() <= f) t = i;
  return t;
}
long trackEnd(const cd::Toc& toc, int t) {
  return t + 1 < toc.trackCount() ? toc.starts[size_t(t + 1)].toFrames() : toc.leadOut.toFrames();
}

// The reading thread of a recording under the real player: it reads from `from` up to where the
// play clock has got (never past `end`), a second at a time, until told where the recording ends.
class Reader {
 public:
  Reader(std::string drive, long from, long end) : drive_(std::move(drive)), from_(from), end_(end) {
    anchorFrame_ = from;
    anchorTime_ = Clock::now();
    thread_ = std::thread([this] { run(); });
  }
  ~Reader() { finish(from_); }

  // The play clock heard `frame` now; `playing` says whether it goes on.
  void heard(long frame, bool playing) {
    std::lock_guard lock(m_);
    anchorFrame_ = frame;
    anchorTime_ = Clock::now();
    playing_ = playing;
    cv_.notify_all();
  }

  // The recording ends at `last`: reads the rest up to it and ends the thread. The sectors read
  // (from the start), or false with `error`. With `runEvents`, the window's events run while the
  // drive catches up.
  bool finish(long last, std::vector<uint8_t>* pcm = nullptr, std::string* error = nullptr, bool runEvents = false) {
    {
      std::lock_guard lock(m_);
      if (!finalSet_) {
        final_ = std::clamp(last, from_, end_);
        finalSet_ = true;
      }
      cv_.notify_all();
    }
    // Every sector of the recording must be in the file, so the save waits for the thread to read
    // the rest; a drive that cannot give it in a generous time fails the save instead.
    const long span = std::max(0L, final_ - from_);
    const auto limit = std::chrono::seconds(30 + 4 * span / cd::FramesPerSecond);
    const Clock::time_point deadline = Clock::now() + limit;
    {
      std::unique_lock lock(m_);
      while (!done_) {
        if (Clock::now() >= deadline) {
          cancelled_ = true;
          if (error_.empty())
            error_ = "reading the recording from " + drive_ + " did not finish within " +
                     std::to_string(limit.count()) + " seconds.";
          break;
        }
        if (cv_.wait_for(lock, std::chrono::milliseconds(20), [&] { return done_; }) || !runEvents) continue;
        lock.unlock();
        RunWindowEvents();
        lock.lock();
      }
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(m_);
    if (!error_.empty()) {
      if (error) *error = error_;
      return false;
    }
    if (pcm) *pcm = std::move(data_);
    return true;
  }

 private:
  // Where the thread may read up to now.
  long limitLocked() const {
    if (finalSet_) return final_;
    long f = anchorFrame_;
    if (playing_) {
      const double s = std::chrono::duration<double>(Clock::now() - anchorTime_).count();
      f += long(s * cd::FramesPerSecond);
    }
    return std::clamp(f, from_, end_);
  }

  void run() {
    struct Done {
      Reader& r;
      ~Done() {
        std::lock_guard lock(r.m_);
        r.done_ = true;
        r.cv_.notify_all();
      }
    } done{*this};
    std::string why;
    std::unique_ptr<cd::SectorReader> reader = cd::current().openReader(drive_, &why);
    long next = from_;
    for (;;) {
      long limit;
      {
        std::unique_lock lock(m_);
        if (!reader) {
          error_ = why.empty() ? "the disc in " + drive_ + " cannot be read." : why;
          return;
        }
        cv_.wait_for(lock, std::chrono::milliseconds(100), [&] { return finalSet_ || limitLocked() >= next + 75; });
        limit = limitLocked();
        if (cancelled_ || (finalSet_ && next >= final_)) return;
      }
      const long n = std::min(75L, limit - next);
      if (n <= 0) continue;
      std::vector<uint8_t> chunk;
      if (!reader->read(next - 150, n, chunk, &why)) {
        std::lock_guard lock(m_);
        error_ = why;
        return;
      }
      std::lock_guard lock(m_);
      data_.insert(data_.end(), chunk.begin(), chunk.end());
      next += n;
    }
  }

  std::string drive_;
  long from_, end_;
  std::mutex m_;
  std::condition_variable cv_;
  long anchorFrame_;
  Clock::time_point anchorTime_;
  bool playing_ = true;
  bool finalSet_ = false;
  long final_ = 0;
  bool done_ = false;       // the thread has ended
  bool cancelled_ = false;  // the save gave up waiting for it

  std::vector<uint8_t> data_;
  std::string error_;
  std::thread thread_;
};

struct Recorder {
  std::string alias = "capture";
  WaveFormat format{8, 11025, 1};  // the device's own start settings
  bool recording = false;
  bool started = false;  // the CD device has been heard since "record"
  bool ended = false;    // it was paused or stopped since
  std::string drive;
  cd::Toc toc;
  long first = 0, last = 0;  // the frames heard first and last
  long played = 0;           // frames heard in all
  double wallPlayed = 0;     // seconds the device was heard playing, by the steady clock
  Clock::time_point heardAt;
  bool wasPlaying = false;
  long wasFrame = 0;
  int track = 0;    // 0-based, the track the recording started in
  long from = 0;    // where the recording's sound begins
  std::unique_ptr<Reader> reader;
};

std::optional<Recorder>& recorder() {
  static std::optional<Recorder> r;
  return r;
}

std::atomic<bool>& holding() {
  static std::atomic<bool> h{false};
  return h;
}

bool simulated() { return dynamic_cast<SimulatedPlayer*>(&current()) != nullptr; }

void stopReader(Recorder& r) {
  if (r.reader) r.reader.reset();
  holding() = false;
}

// The CD device was heard playing for the first time since "record".
void begin(Recorder& r, const Hearing& h) {
  r.started = true;
  r.drive = h.drive;
  r.toc = *h.toc;
  r.first = r.last = h.frame;
  r.heardAt = Clock::now();
  r.track = trackIndexAt(r.toc, h.frame);
  const long start = r.toc.starts[size_t(r.track)].toFrames();
  r.from = h.frame - start <= cd::FramesPerSecond ? start : h.frame;
  if (!simulated()) {
    r.reader = std::make_unique<Reader>(r.drive, r.from, trackEnd(r.toc, r.track));
    r.reader->heard(h.frame, true);
    holding() = true;
  }
}

void look(Recorder& r) {
  if (!r.recording || r.ended) return;
  const std::optional<Hearing> h = HearCd();
  const bool playing = h && h->playing && h->toc;
  if (!r.started) {
    if (playing) begin(r, *h);
  } else if (r.wasPlaying && h && h->drive == r.drive) {
    const long frame = h->frame;
    if (frame > r.wasFrame) r.played += frame - r.wasFrame;
    const Clock::time_point now = Clock::now();
    r.wallPlayed += std::chrono::duration<double>(now - r.heardAt).count();
    r.heardAt = now;
    r.last = std::max(r.last, frame);
    if (!playing) r.ended = true;
    if (r.reader) r.reader->heard(r.last, playing);
  } else if (r.wasPlaying) {
    r.ended = true;  // the device was closed
  }
  r.wasPlaying = playing;
  r.wasFrame = h ? h->frame : 0;
}

Outcome bad(const std::string& text) { return {BadParameter, text}; }

Outcome save(Recorder& r, const std::string& file) {
  look(r);
  r.recording = false;
  if (!r.started) {
    stopReader(r);
    return {NothingRecorded, "Nothing was recorded for \"" + file + "\": no CD track played while the recorder recorded."};
  }
  const long start = r.toc.starts[size_t(r.track)].toFrames();
  const long end = trackEnd(r.toc, r.track);
  long last = std::min(r.last, end);
  // What played counts from where the recording's sound begins: a recording snapped back to its
  // track's start holds that second too. The real player's clock (the media engine's) can fall
  // behind while the machine is busy although the device played all along; the recorder reads the
  // disc itself, so the time the device was heard playing counts as well.
  long played = r.played + (r.first - r.from);
  if (r.reader) played = std::max(played, long(r.wallPlayed * cd::FramesPerSecond));
  if (played >= (end - start) - 2 * cd::FramesPerSecond) last = end;
  std::vector<uint8_t> pcm;
  std::string why;
  bool ok;
  if (r.reader) {
    ok = r.reader->finish(last, &pcm, &why, true);
    stopReader(r);
  } else {
    std::unique_ptr<cd::SectorReader> reader = cd::current().openReader(r.drive, &why);
    ok = reader && (last <= r.from || reader->read(r.from - 150, last - r.from, pcm, &why));
  }
  if (!ok) return {ReadFailed, "The recording for \"" + file + "\" cannot be read from the disc: " + why};
  if (pcm.empty())
    return {NothingRecorded, "Nothing was recorded for \"" + file + "\": the CD device played no sound."};
  if (!WriteWaveFile(file, r.format, ConvertCdAudio(std::move(pcm), r.format), &why))
    return {WriteFailed, "The recording cannot be saved: " + why};
  return {};
}

}  // namespace

bool Owns(const std::string& name) {
  return recorder() && (name == recorder()->alias || name == "waveaudio");
}

bool HoldsDrive() { return holding(); }

bool Saving() { return savesWaiting() > 0; }

Outcome Open(const std::vector<std::string>& w, const std::string& command) {
  // open new type waveaudio alias <name>
  std::string alias;
  bool wave = false;
  for (size_t i = 2; i < w.size(); ++i) {
    const std::string k = lower(w[i]);
    if (k == "type" && i + 1 < w.size() && lower(w[i + 1]) == "waveaudio") {
      wave = true;
      ++i;
    } else if (k == "alias" && i + 1 < w.size()) {
      alias = lower(w[++i]);
    } else if (k != "shareable") {
      return bad("\"" + w[i] + "\" is not understood in \"" + command + "\".");
    }
  }
  if (!wave) return bad("\"" + command + "\" opens no wave-audio device.");
  if (alias.empty()) alias = "waveaudio";
  if (alias == "cd" || alias == "cdaudio" || alias == "all")
    return bad("\"" + alias + "\" cannot name the wave recorder.");
  if (recorder()) return {AlreadyOpen, "The wave recorder is open already, under the name \"" + recorder()->alias + "\"."};
  recorder().emplace();
  recorder()->alias = alias;
  return {};
}

Outcome Run(const std::vector<std::string>& w, const std::string& command) {
  Recorder& r = *recorder();
  const std::string verb = lower(w[0]);
  if (verb == "close") {
    if (w.size() != 2) return bad("\"" + command + "\" is not understood.");
    Close();
    return {};
  }
  if (verb == "set") {
    if (r.recording) return bad("The recorder's format cannot change while it records.");
    if (w.size() < 4 || w.size() % 2 != 0) return bad("\"" + command + "\" is not a setting of the wave recorder.");
    WaveFormat f = r.format;
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
      const std::string k = lower(w[i]);
      int v = 0;
      try {
        size_t used = 0;
        v = std::stoi(w[i + 1], &used);
        if (used != w[i + 1].size()) throw std::invalid_argument("");
      } catch (const std::exception&) {
        return bad("\"" + w[i + 1] + "\" is not a number.");
      }
      if (k == "bitspersample") f.bits = v;
      else if (k == "samplespersec") f.rate = v;
      else if (k == "channels") f.channels = v;
      else return bad("\"" + w[i] + "\" is not a setting of the wave recorder.");
    }
    if (!IsRecordableFormat(f))
      return bad("The recorder records 8 or 16 bits, at 11025, 22050 or 44100 samples a second, on 1 or 2 channels.");
    r.format = f;
    return {};
  }
  if (verb == "record") {
    if (w.size() != 2) return bad("\"" + command + "\" is not understood.");
    stopReader(r);
    const std::string alias = r.alias;
    const WaveFormat f = r.format;
    r = Recorder{};
    r.alias = alias;
    r.format = f;
    r.recording = true;
    look(r);
    return {};
  }
  if (verb == "save") {
    if (w.size() != 3) return bad("\"" + command + "\" names no file: a name with blanks goes in double quotes.");
    return save(r, w[2]);
  }
  if (verb == "stop" || verb == "pause") {
    look(r);
    r.ended = r.ended || r.started;
    if (!r.started) r.recording = false;
    return {};
  }
  return {UnknownCommand, "\"" + command + "\" is not a command of the wave recorder."};
}

void Close() {
  if (!recorder()) return;
  stopReader(*recorder());
  recorder().reset();
}

void Observe() {
  if (recorder()) look(*recorder());
}

}  // namespace vyro::mci::capture
