// The command strings of the CD device: parsing, the device's state and its replies.
#include "platform/backend_slot.h"
#include "platform/cd/cd.h"
#include "platform/mci/capture.h"
#include "platform/mci/mci.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

namespace vyro::mci {

// Turns one command string at a time into an operation on the single CD device and, for "status",
// a text reply. SendString passes the string to run, which splits it into words and gives it
// either to the wave recorder or to the CD handler for its verb. The handlers reckon in absolute
// frames; parsePosition and positionText convert at the edges, so the time format touches text
// alone. The device, the chosen drive and the last failure live in one shared State, and the sound
// comes from the Player in the slot. While a span plays the player knows the position, otherwise
// Device::held does, so code calls positionOf before it relies on the mode.
std::unique_ptr<Player> MakeMpvPlayer();  // mpv_player.cpp

namespace {

enum class Format { Msf, Tmsf, Ms };
enum class Mode { Stopped, Playing, Paused };

constexpr const char* kCdType = "cdaudio";

// A present toc has at least one track, because openDevice drops an empty one. The mode leaves
// Stopped through play alone, which needs a disc, so a device without a toc stays Stopped. The toc
// is not read again while the device is open.
struct Device {
  std::string alias;  // lower case
  std::string drive;  // the drive folder
  std::optional<cd::Toc> toc;  // read once when the device opens; none without a disc
  std::string noDisc;          // why there is no table of contents
  Format format = Format::Msf;
  Mode mode = Mode::Stopped;
  // Out of date while the mode is Playing; read the position through positionOf instead.
  long held = 0;    // the position while nothing plays (absolute frame)
  // Kept so that a later "play" can tell whether it asks for the rest of the paused span or for a
  // new one.
  long playTo = 0;  // the end of the span playing or paused
};

// The last failure outlives the device and later successes; the next failure replaces it.
struct State {
  std::optional<Device> cd;  // the one CD device
  std::string drivePath;     // from UseDrive
  int32_t lastCode = Ok;
  std::string lastText;
};

State& state() {
  static State s;
  return s;
}

platform::BackendSlot<Player>& slot() {
  static platform::BackendSlot<Player> s(MakeMpvPlayer);
  return s;
}

std::string lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
  // have.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The words of a command: runs of blanks separate them, and a double-quoted word may hold blanks.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::string w;
    // A quote counts only at the start of a word. save rec "my take.wav" gives three words, the
    // last without its quotes, and "" gives an empty word.
    if (text[i] == '"') {
      size_t end = text.find('"', i + 1);
      // An unclosed quote takes the rest of the text. The index then lands one past the size,
      // which ends the loop.
      if (end == std::string::npos) end = text.size();
      w = text.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) w += text[i++];
    }
    out.push_back(w);
  }
  return out;
}

// A failure: `text` becomes the text of `code` for ErrorText.
int32_t fail(int32_t code, std::string text) {
  // Hands the code back so that a caller can record the failure and return in one statement.
  state().lastCode = code;
  state().lastText = std::move(text);
  return code;
}

// Pads to two digits but cuts nothing: 7 gives "07" and 100 gives "100".
std::string two(long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02ld", v);
  return buf;
}

std::string msfText(long frames) {
  // 4500 frames are a minute (60 times 75). Frame 20000 gives 4 minutes, 266 % 60 = 26 seconds and
  // 50 frames, so "04:26:50".
  return two(frames / 4500) + ":" + two((frames / 75) % 60) + ":" + two(frames % 75);
}

// Multiplies before dividing so that just the final result is rounded down: 150 frames give 2000
// ms, 1 frame gives 13.
long msOf(long frames) { return frames * 40 / 3; }  // 1000 / 75

const char* formatName(Format f) {
  switch (f) {
    case Format::Tmsf: return "tmsf";
    case Format::Ms: return "milliseconds";
    default: return "msf";
  }
}

// Needs a toc with at least one track, as front() of an empty list is undefined.
long firstFrame(const cd::Toc& toc) { return toc.starts.front().toFrames(); }
long endFrame(const cd::Toc& toc) { return toc.leadOut.toFrames(); }

// The track (1-based) that absolute frame `f` lies in.
int trackAt(const cd::Toc& toc, long f) {
  // The last track that starts at or before f wins, which relies on the starts being in ascending
  // order. A frame before the first start counts as track 1, and the lead-out counts as the last
  // track.
  int t = 1;
  for (int i = 0; i < toc.trackCount(); ++i)
    if (toc.starts[size_t(i)].toFrames() <= f) t = i + 1;
  return t;
}

// The caller must have checked for a disc, since the toc is dereferenced unasked. In Tmsf, with
// track 2 starting at 20000, frame 24575 is 4575 frames into the track and reads "02:01:01:00".
std::string positionText(const Device& d, long f) {
  const cd::Toc& toc = *d.toc;
  switch (d.format) {
    case Format::Tmsf: {
      int t = trackAt(toc, f);
      // A frame ahead of track 1 would give a negative offset; it reads as the track's start.
      long rel = std::max(0L, f - toc.starts[size_t(t - 1)].toFrames());
      return two(t) + ":" + msfText(rel);
    }
    case Format::Ms: return std::to_string(msOf(f));
    default: return msfText(f);
  }
}

// A length belongs to no track, so Tmsf gives it as minutes, seconds and frames just like Msf.
std::string lengthText(const Device& d, long frames) {
  return d.format == Format::Ms ? std::to_string(msOf(frames)) : msfText(frames);
}

std::string discName(const Device& d) { return d.drive; }

// A number of the command, with an optional sign; nullopt when the text is not one.
std::optional<long long> numberOf(const std::string& s, bool* tooLarge) {
  long long v = 0;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  // from_chars takes a minus sign but not a plus, so the plus is stepped over here.
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  // Reported apart from text that is no number, so that callers can answer OutOfRange rather than
  // BadParameter. The flag is only ever raised here; the caller clears it first.
  if (ec == std::errc::result_out_of_range) {
    *tooLarge = true;
    return std::nullopt;
  }
  // The whole text has to be used up: "12x" and an empty text are both refused.
  if (ec != std::errc() || p != e || b == e) return std::nullopt;
  return v;
}

// A position of a command in the device's time format, as an absolute frame. Positions off the
// disc give OutOfRange; text that is not a position gives BadParameter.
int32_t parsePosition(const Device& d, const std::string& text, long& frame) {
  const cd::Toc& toc = *d.toc;
  // Built up front because several checks below answer with it.
  const std::string range = "The position \"" + text + "\" is not on the disc in " + discName(d) +
                            ", which runs from " + positionText(d, firstFrame(toc)) + " to " +
                            positionText(d, endFrame(toc)) + ".";
  std::vector<std::string> fields;
  if (d.format == Format::Ms) {
    fields.push_back(text);
  } else {
    // Splits at each colon and keeps empty fields, so "5::3" has an empty middle field that
    // numberOf then refuses.
    size_t start = 0;
    for (;;) {
      size_t colon = text.find(':', start);
      fields.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  // This is an upper limit; fields left out at the end count as zero. In Tmsf "5" is therefore the
  // start of track 5.
  const size_t maxFields = d.format == Format::Tmsf ? 4 : d.format == Format::Msf ? 3 : 1;
  std::vector<long long> v;
  for (const auto& f : fields) {
    bool tooLarge = false;
    auto n = numberOf(f, &tooLarge);
    if (tooLarge) return fail(OutOfRange, range);
    if (!n || fields.size() > maxFields)
      return fail(BadParameter, "\"" + text + "\" is not a position in the time format " +
                                    formatName(d.format) + ".");
    v.push_back(*n);
  }
  // No disc runs for a day: larger numbers are off it (and kept from overflowing below).
  for (size_t i = 0; i < v.size(); ++i)
    if ((i > 0 && v[i] < 0) || v[i] > 100000000LL || v[i] < -100000000LL) return fail(OutOfRange, range);
  long long f = 0;
  switch (d.format) {
    case Format::Ms:
      if (v[0] < 0) return fail(OutOfRange, range);
      // Rounds down to a whole frame: 2500 ms gives 2 * 75 + 500 * 75 / 1000 = 150 + 37 = 187.
      f = v[0] / 1000 * 75 + (v[0] % 1000) * 75 / 1000;
      break;
    case Format::Msf:
      // Seconds and frames are not held to 59 and 74: "0:62" gives 4650, the same frame as
      // "1:2:0".
      f = v[0] * 4500 + (v.size() > 1 ? v[1] * 75 : 0) + (v.size() > 2 ? v[2] : 0);
      break;
    case Format::Tmsf: {
      // Has to come before the lookup below, which uses the track number as an index.
      if (v[0] < 1 || v[0] > toc.trackCount()) return fail(OutOfRange, range);
      // The offset may run past the end of the named track into the next; the check after the
      // switch bounds it by the disc alone.
      f = toc.starts[size_t(v[0] - 1)].toFrames() + (v.size() > 1 ? v[1] * 4500 : 0) +
          (v.size() > 2 ? v[2] * 75 : 0) + (v.size() > 3 ? v[3] : 0);
      break;
    }
  }
  // The end frame itself is accepted, since "to" may name the end of the disc; play refuses it as
  // a "from".
  if (v[0] < 0 || f < firstFrame(toc) || f > endFrame(toc)) return fail(OutOfRange, range);
  frame = long(f);
  return Ok;
}

Player& player() { return slot().current(); }

// The position now; a span that has played out leaves the device stopped at its end.
long positionOf(Device& d) {
  if (d.mode != Mode::Playing) return d.held;
  Player::Progress p = player().progress();
  // The player reports the end of a span only when asked, so this is where Playing turns into
  // Stopped. Any call may therefore change d.mode.
  if (p.finished) {
    d.mode = Mode::Stopped;
    d.held = p.frame;
  }
  return p.frame;
}

// Ends what plays or is held; the position stays where the sound was.
void halt(Device& d) {
  if (d.mode == Mode::Stopped) return;
  if (d.mode == Mode::Playing) d.held = positionOf(d);
  // positionOf may just have found the span finished and set Stopped; the player is then not told
  // to stop.
  if (d.mode != Mode::Stopped) player().stop();
  d.mode = Mode::Stopped;
}

void closeCd() {
  State& s = state();
  if (!s.cd) return;
  // Clears the device before the player's close, so HearCd finds no device from here on. With none
  // open the player is left alone.
  s.cd.reset();
  player().close();
}

// Handlers call this before they dereference d.toc. It repeats the reason noted when the device
// was opened.
int32_t needDisc(const Device& d) {
  if (d.toc) return Ok;
  return fail(NoMedia, d.noDisc.empty() ? "There is no disc in the CD drive " + discName(d) + "."
                                        : d.noDisc);
}

int32_t openDevice(const std::vector<std::string>& w, const std::string& command) {
  State& s = state();
  if (w.size() < 2) return fail(BadParameter, "\"" + command + "\" names no device to open.");
  if (lower(w[1]) != kCdType)
    return fail(BadParameter, "The device \"" + w[1] + "\" cannot be opened: only the CD device (\"" +
                                  kCdType + "\") is known.");
  std::string alias = kCdType;
  for (size_t i = 2; i < w.size(); ++i) {
    std::string k = lower(w[i]);
    if (k == "shareable") continue;
    // An "alias" with no word after it falls through to the failure below.
    if (k == "alias" && i + 1 < w.size()) {
      alias = lower(w[++i]);
      continue;
    }
    return fail(BadParameter, "\"" + w[i] + "\" is not understood in \"" + command + "\".");
  }
  // Comes before the drives are looked up, so a second open leaves the first device as it is.
  if (s.cd)
    return fail(AlreadyOpen, "The CD device is open already, under the name \"" + s.cd->alias + "\".");
  cd::Backend& discs = cd::current();
  std::string drive;
  if (!s.drivePath.empty()) {
    auto d = discs.driveOf(s.drivePath);
    if (!d)
      return fail(NoDrive, "The CD drive of \"" + s.drivePath + "\" cannot be opened: it is not in a CD drive.");
    drive = *d;
  } else {
    auto all = discs.drives();
    if (all.empty()) return fail(NoDrive, "The CD device cannot be opened: no CD drive was found.");
    drive = all.front();
  }
  Device d;
  d.alias = alias;
  d.drive = drive;
  std::string why;
  d.toc = discs.readToc(drive, &why);
  // A table without tracks counts as no disc; otherwise firstFrame would read the front of an
  // empty list.
  if (d.toc && d.toc->trackCount() == 0) d.toc.reset();
  // Opening without a disc still succeeds. The reason is stored, and commands that need the disc
  // fail with it later.
  if (!d.toc) d.noDisc = why.empty() ? "There is no disc in the CD drive " + drive + "." : why;
  if (d.toc) d.held = firstFrame(*d.toc);
  s.cd = std::move(d);
  return Ok;
}

int32_t status(Device& d, const std::vector<std::string>& w, std::string& reply) {
  std::string item;
  // Joins the words with single blanks, so the comparisons below hold for any spacing or letter
  // case.
  for (size_t i = 2; i < w.size(); ++i) item += (item.empty() ? "" : " ") + lower(w[i]);
  if (item == "media present" || item == "ready") {
    reply = d.toc ? "true" : "false";
    return Ok;
  }
  if (item == "time format") {
    reply = formatName(d.format);
    return Ok;
  }
  if (item == "mode") {
    // Called for its effect on the mode: a span that has played out must read "stopped".
    positionOf(d);
    reply = !d.toc ? "not ready" : d.mode == Mode::Playing ? "playing" : d.mode == Mode::Paused ? "paused" : "stopped";
    return Ok;
  }
  if (int32_t rc = needDisc(d)) return rc;
  const cd::Toc& toc = *d.toc;
  // Takes what follows the prefix as the track number. "position track 3 4" leaves "3 4", which is
  // not a number, and a missing number never matches the prefix with its trailing blank.
  auto trackArg = [&](const std::string& prefix, int& track) -> int32_t {
    std::string n = item.substr(prefix.size());
    bool tooLarge = false;
    auto v = numberOf(n, &tooLarge);
    if (!v && !tooLarge) return fail(BadParameter, "\"" + n + "\" is not a track number.");
    if (tooLarge || *v < 1 || *v > toc.trackCount())
      return fail(OutOfRange, "There is no track " + n + " on the disc in " + discName(d) + ", which has " +
                                  std::to_string(toc.trackCount()) + " tracks.");
    track = int(*v);
    return Ok;
  };
  if (item == "position") {
    reply = positionText(d, positionOf(d));
  } else if (item == "start position") {
    reply = positionText(d, firstFrame(toc));
  } else if (item.rfind("position track ", 0) == 0) {
    int t = 0;
    if (int32_t rc = trackArg("position track ", t)) return rc;
    reply = positionText(d, toc.starts[size_t(t - 1)].toFrames());
  } else if (item == "length") {
    reply = lengthText(d, endFrame(toc) - firstFrame(toc));
  } else if (item.rfind("length track ", 0) == 0) {
    int t = 0;
    if (int32_t rc = trackArg("length track ", t)) return rc;
    reply = lengthText(d, toc.lengths[size_t(t - 1)].toFrames());
  } else if (item == "number of tracks") {
    reply = std::to_string(toc.trackCount());
  } else if (item == "current track") {
    reply = std::to_string(trackAt(toc, positionOf(d)));
  } else {
    return fail(BadParameter, "\"" + item + "\" is not a status item of the CD device.");
  }
  return Ok;
}

int32_t setFormat(Device& d, const std::vector<std::string>& w, const std::string& command) {
  // The five words are "set", the device, "time", "format" and the format's name; "wait" and
  // "notify" are gone by now.
  if (w.size() != 5 || lower(w[2]) != "time" || lower(w[3]) != "format")
    return fail(BadParameter, "\"" + command + "\" is not a setting of the CD device; it knows the time format only.");
  std::string f = lower(w[4]);
  if (f == "tmsf") d.format = Format::Tmsf;
  else if (f == "msf") d.format = Format::Msf;
  else if (f == "milliseconds" || f == "ms") d.format = Format::Ms;
  else return fail(BadParameter, "\"" + w[4] + "\" is not a time format (tmsf, msf or milliseconds).");
  return Ok;
}

int32_t seek(Device& d, const std::vector<std::string>& w, const std::string& command) {
  if (w.size() != 4 || lower(w[2]) != "to")
    return fail(BadParameter, "\"" + command + "\" does not say where to seek (\"to\" and a position).");
  if (int32_t rc = needDisc(d)) return rc;
  long target = 0;
  std::string where = lower(w[3]);
  if (where == "start") target = firstFrame(*d.toc);
  else if (where == "end") target = endFrame(*d.toc);
  else if (int32_t rc = parsePosition(d, w[3], target)) return rc;
  // Halts only after the position has parsed, so a bad seek leaves the sound going. The target is
  // stored afterwards because halt may overwrite held.
  halt(d);
  d.held = target;
  return Ok;
}

int32_t play(Device& d, const std::vector<std::string>& w, const std::string& command) {
  if (int32_t rc = needDisc(d)) return rc;
  const cd::Toc& toc = *d.toc;
  std::optional<long> from, to;
  for (size_t i = 2; i < w.size(); ++i) {
    std::string k = lower(w[i]);
    if ((k == "from" || k == "to") && i + 1 < w.size()) {
      long f = 0;
      if (int32_t rc = parsePosition(d, w[++i], f)) return rc;
      (k == "from" ? from : to) = f;
      continue;
    }
    return fail(BadParameter, "\"" + w[i] + "\" is not understood in \"" + command + "\".");
  }
  // Without "from", play goes on from the present position. Asking for it may also turn a finished
  // span to Stopped, which the resume test below depends on.
  const long start = from ? *from : positionOf(d);
  const long end = to ? *to : endFrame(toc);
  if (from && *from >= endFrame(toc))
    return fail(OutOfRange, "The CD in " + discName(d) + " cannot play from its end.");
  if (to && *to <= start)
    return fail(OutOfRange, "The CD in " + discName(d) + " cannot play from " + positionText(d, start) +
                                " to " + positionText(d, *to) + ": the end comes before the start.");
  // With "to" checked above, this is reached just when no "from" was given and the device stands
  // at the end of the disc. That succeeds without a sound.
  if (start >= end) {  // played out: nothing is left to play
    if (d.mode == Mode::Playing) positionOf(d);
    return Ok;
  }
  const int track = trackAt(toc, start);
  // Looks at the track that holds the start. An empty audio list says nothing about the tracks, so
  // the check is skipped.
  if (!toc.audio.empty() && !toc.audio[size_t(track - 1)])
    return fail(NotAudio, "Track " + std::to_string(track) + " of the disc in " + discName(d) +
                              " holds data, not sound.");
  std::string why;
  bool started;
  // Resumes only when the request is exactly the rest of the paused span. After "play cd from 2000
  // to 9000" and "pause cd", a plain "play cd" runs to the end of the disc, so it starts a new
  // span.
  if (d.mode == Mode::Paused && start == d.held && end == d.playTo) {
    started = player().resume(&why);
  } else {
    started = player().play(cd::current(), d.drive, start, end, &why);
  }
  if (!started) {
    // The mode still describes the earlier span, so halt ends that one and keeps its position.
    halt(d);
    return fail(PlayFailed, "The CD in " + discName(d) + " cannot be played: " + why);
  }
  d.mode = Mode::Playing;
  d.playTo = end;
  return Ok;
}

int32_t run(const std::string& command, std::string& reply) {
  std::vector<std::string> w = wordsOf(command);
  // "wait" and "notify" may follow any command; nothing waits here and nothing is notified.
  w.erase(std::remove_if(w.begin() + std::min<size_t>(w.size(), 2), w.end(),
                         [](const std::string& x) {
                           // The search starts at the third word, so the verb and the device name
                           // stay whatever they are; the min covers shorter commands.
                           std::string k = lower(x);
                           return k == "wait" || k == "notify";
                         }),
          w.end());
  if (w.empty()) return fail(UnknownCommand, "An empty command was sent to the CD device.");
  const std::string verb = lower(w[0]);
  // The wave recorder has commands of its own.
  if ((verb == "open" && w.size() >= 2 && lower(w[1]) == "new") || (w.size() >= 2 && capture::Owns(lower(w[1])))) {
    // Comes ahead of the CD verbs because "set", "stop", "pause" and "close" exist for both
    // devices and the name decides.
    capture::Outcome o = verb == "open" ? capture::Open(w, command) : capture::Run(w, command);
    // Goes through fail so that ErrorText finds the recorder's text as well.
    return o.code == Ok ? Ok : fail(o.code, o.text);
  }
  // These verbs belong to the recorder, so a name it does not own gives NotOpen rather than
  // UnknownCommand.
  if ((verb == "record" || verb == "save") && w.size() >= 2)
    return fail(NotOpen, "The device \"" + w[1] + "\" is not open.");
  if (verb == "open") return openDevice(w, command);
  static const char* const verbs[] = {"close", "set", "status", "seek", "play", "pause", "resume", "stop"};
  if (std::find(std::begin(verbs), std::end(verbs), verb) == std::end(verbs))
    return fail(UnknownCommand, "\"" + command + "\" is not a command of the CD device.");
  if (w.size() < 2) return fail(BadParameter, "\"" + command + "\" names no device.");
  State& s = state();
  const std::string name = lower(w[1]);
  // Comes before the name lookup, so "close all" succeeds with nothing open.
  if (verb == "close" && name == "all") {
    capture::Close();
    closeCd();
    return Ok;
  }
  if (!s.cd || (name != s.cd->alias && name != kCdType))
    return fail(NotOpen, "The device \"" + w[1] + "\" is not open.");
  Device& d = *s.cd;
  if (verb == "close") {
    if (w.size() != 2) return fail(BadParameter, "\"" + command + "\" is not understood.");
    closeCd();
    return Ok;
  }
  if (verb == "set") return setFormat(d, w, command);
  if (verb == "status") return status(d, w, reply);
  if (verb == "seek") return seek(d, w, command);
  if (verb == "play") return play(d, w, command);
  if (w.size() != 2) return fail(BadParameter, "\"" + command + "\" is not understood.");
  // Settles a span that has played out, so that "pause" finds it Stopped and does nothing. Pausing
  // or resuming in any other mode succeeds without effect.
  positionOf(d);
  if (verb == "pause") {
    if (d.mode == Mode::Playing) {
      // The player's own frame is stored, as it is the exact point a later play is compared with.
      d.held = player().pause();
      d.mode = Mode::Paused;
    }
  } else if (verb == "resume") {
    if (d.mode == Mode::Paused) {
      std::string why;
      if (!player().resume(&why)) {
        halt(d);
        return fail(PlayFailed, "The CD in " + discName(d) + " cannot be played on: " + why);
      }
      d.mode = Mode::Playing;
    }
  } else {  // stop
    halt(d);
  }
  return Ok;
}

std::string generalText(int32_t code) {
  switch (code) {
    case Ok: return "The command succeeded.";
    case UnknownCommand: return "The command is not a command of the CD device.";
    case BadParameter: return "The command holds a word or number the CD device does not understand.";
    case NotOpen: return "The CD device is not open.";
    case AlreadyOpen: return "The CD device is open already.";
    case NoDrive: return "The CD drive cannot be opened.";
    case NoMedia: return "There is no disc in the CD drive.";
    case OutOfRange: return "The position is not on the disc.";
    case PlayFailed: return "The CD cannot be played.";
    case NotAudio: return "The track holds data, not sound.";
    case NothingRecorded: return "Nothing was recorded.";
    case ReadFailed: return "The recording could not be read from the disc.";
    case WriteFailed: return "The recording could not be written.";
    case Busy: return "The wave recorder is still saving a recording.";
    default: return "The CD device reported error " + std::to_string(code) + ".";
  }
}

}  // namespace

int32_t SendString(const std::string& command, std::string* reply, int replyLength) {
  // Comes first, so the player hears even the commands refused below as Busy.
  player().heard(command);
  // Sent by an event that ran while a save waits for the drive: the devices are not to be touched.
  if (capture::Saving())
    return fail(Busy, "\"" + command + "\" came while the wave recorder was still saving a recording.");
  std::string text;
  // The recorder sees the device both before and after the command, so it can note what the
  // command changed.
  capture::Observe();
  int32_t rc = run(command, text);
  capture::Observe();
  // Written on success alone; a command without an answer sets it to an empty text. A negative
  // length counts as zero, which would otherwise turn into a huge size.
  if (rc == Ok && reply) *reply = text.substr(0, size_t(std::max(0, replyLength)));
  return rc;
}

std::string ErrorText(int32_t code) {
  const State& s = state();
  // One failure is remembered. After OutOfRange and then NotOpen, asking for OutOfRange gives the
  // general text.
  if (code != Ok && code == s.lastCode && !s.lastText.empty()) return s.lastText;
  return generalText(code);
}

// Nothing is checked here; an open device keeps its drive, and a wrong path shows at the next
// open.
void UseDrive(const std::string& path) { state().drivePath = path; }

void Reset() {
  // The recorder goes first, while the CD device it listens to is still open.
  capture::Close();
  closeCd();
  state().drivePath.clear();
}

Player& current() { return player(); }

std::optional<capture::Hearing> capture::HearCd() {
  State& s = state();
  if (!s.cd) return std::nullopt;
  Device& d = *s.cd;
  capture::Hearing h;
  h.drive = d.drive;
  h.toc = d.toc;
  if (d.toc) {
    // The frame has to be read before the mode, because positionOf may find the span finished and
    // change it. Without a disc the defaults stand: not playing, frame 0.
    h.frame = positionOf(d);
    h.playing = d.mode == Mode::Playing;
  }
  return h;
}

std::unique_ptr<Player> exchange(std::unique_ptr<Player> p) {
  // Closing before the swap lets the old player release its engine and keeps the new one from
  // meeting a device that believes a span is playing.
  capture::Close();
  closeCd();
  return slot().exchange(std::move(p));
}

}  // namespace vyro::mci
