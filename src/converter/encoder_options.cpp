/*
 * Parses the encoder's words into options and plans the ffmpeg call that carries them out, without
 * starting a process itself. ParseArgs and ApplyParameterFile share ParseWords; the second writes
 * over the same options, so it has to run after the first for the file to win. ProbeArgs asks for
 * the stream facts that ParseProbe reads, and PlanEncoding joins those facts with the options into
 * arguments, notes and perhaps an error. Errors come back as text, where an empty string means
 * success.
 */
#include "converter/encoder_options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace vyro::encoder {

namespace {

const int kLayer1Rates[] = {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448};
const int kLayer2Rates[] = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};

bool IsLayerRate(int layer, int kbit) {
  const int* rates = layer == 1 ? kLayer1Rates : kLayer2Rates;
  return std::find(rates, rates + 14, kbit) != rates + 14;
}

std::optional<int> ToInt(const std::string& s) {
  // Nine digits at most stay below the int limit, so atoi cannot overflow. Signs are refused, so
  // "-5" is no number here.
  if (s.empty() || s.size() > 9) return std::nullopt;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return std::atoi(s.c_str());
}

// Parses option words into `o`; positional names go to `names` (nullptr: names are refused).
std::string ParseWords(const std::vector<std::string>& words, EncoderOptions& o,
                       std::vector<std::string>* names, bool allowParamFile) {
  // After "--" each non-empty word is a name, even "-" or one that looks like an option. The
  // options are changed as words are read, so an error leaves the earlier ones set.
  bool optionsEnded = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.empty()) return "an empty argument is not a file name";
    if (optionsEnded || w.empty() || w[0] != '-' || w == "-") {
      if (w == "-" && !optionsEnded) return "\"-\" is not a file name this encoder can read";
      if (!names) return "file names are not allowed here: \"" + w + "\"";
      names->push_back(w);
      continue;
    }
    if (w == "--") {
      optionsEnded = true;
      continue;
    }
    // Taking a value moves i, so the loop does not see that word again. The word is taken whatever
    // it looks like: "-p -x" names the file "-x".
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= words.size()) return std::nullopt;
      (void)what;
      return words[++i];
    };
    // Sets out on success alone, so a refused number leaves the option as it was. w stays bound to
    // the option's word after value() has moved i, which keeps the messages naming the option.
    auto number = [&](int low, int high, std::optional<int>& out) -> std::string {
      auto v = value("number");
      if (!v) return "option " + w + " needs a number";
      auto n = ToInt(*v);
      if (!n || *n < low || *n > high)
        return "option " + w + " takes a number from " + std::to_string(low) + " to " +
               std::to_string(high) + ", not \"" + *v + "\"";
      out = *n;
      return "";
    };
    std::string err;
    if (w == "-e") {
      o.ignoreErrors = true;
    } else if (w == "-j") {
      o.jointStereo = true;
    } else if (w == "-v") {
      o.videoCD = true;
    } else if (w == "-n") {
      o.videoOnly = true;
    } else if (w == "-p") {
      if (!allowParamFile) return "a parameter file cannot name another parameter file";
      auto v = value("name");
      if (!v || v->empty()) return "option -p needs a parameter file name";
      o.paramFile = *v;
    } else if (w == "-m") {
      std::optional<int> m;
      err = number(0, 4, m);
      if (m) o.motion = *m;
    } else if (w == "-s") {
      err = number(1, 100000, o.systemKbit);
    } else if (w == "-y") {
      err = number(0, 1000, o.vbv);
    } else if (w == "-c") {
      std::optional<int> cw, ch;
      err = number(0, 5000, cw);
      if (err.empty()) err = number(0, 5000, ch);
      if (err.empty()) o.crop = std::make_pair(*cw, *ch);
    } else if (w == "-f") {
      err = number(0, 5, o.frameRateCode);
    } else if (w == "-l") {
      err = number(1, 2, o.layer);
    } else if (w == "-a") {
      // Checks rough bounds; CheckAudioRate tests the exact rate after the last word, because "-l"
      // may come later than "-a".
      err = number(1, 448, o.audioKbit);
    } else {
      return "unknown option \"" + w + "\"";
    }
    if (!err.empty()) return err;
  }
  return "";
}

std::string CheckAudioRate(const EncoderOptions& o) {
  if (!o.audioKbit) return "";
  const int layer = o.layer.value_or(2);
  if (!IsLayerRate(layer, *o.audioKbit))
    return std::to_string(*o.audioKbit) + " kbit/s is not a Layer " + (layer == 1 ? "I" : "II") +
           " audio bit rate";
  return "";
}

struct Rate {
  int num;
  int den;
  const char* text;
};
// The option code minus one is the index, so order and count are tied to the 0 to 5 range of "-f":
// code 4 is 30000/1001.
const Rate kMpegRates[] = {
    {24000, 1001, "23.976"}, {24, 1, "24"}, {25, 1, "25"}, {30000, 1001, "29.97"}, {30, 1, "30"}};

std::string RateText(int num, int den) {
  if (den <= 0) return "unknown";
  std::ostringstream s;
  s << static_cast<double>(num) / den;
  return s.str();
}

}  // namespace

// Stops at the first error, possibly with options partly filled, so callers look at error first.
// The output is not set when one name is given. The rate check runs before a parameter file is
// applied, so the command line must be valid by itself.
ParseResult ParseArgs(const std::vector<std::string>& args) {
  ParseResult r;
  std::vector<std::string> names;
  r.error = ParseWords(args, r.options, &names, true);
  if (!r.error.empty()) return r;
  if (names.empty()) {
    r.error = "no input AVI file named";
    return r;
  }
  if (names.size() > 2) {
    r.error = "too many file names (an input and an output are expected): \"" + names[2] + "\"";
    return r;
  }
  r.options.input = names[0];
  if (names.size() == 2) r.options.output = names[1];
  r.error = CheckAudioRate(r.options);
  return r;
}

// Splits at blanks with no quoting, so a value cannot contain one. A "#" starts a comment where it
// begins a word: "-s 1500 #note" gives two words, while "a#b" stays whole.
std::vector<std::string> ParameterWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
      if (w[0] == '#') break;
      words.push_back(w);
    }
  }
  return words;
}

// The rate is checked again on the merged options: "-l 1 -a 448" on the command line passes, but a
// file with "-l 2" then fails. Switches such as "-e" can be turned on by the file but not off.
// After an error the options may be partly changed.
std::string ApplyParameterFile(EncoderOptions& o, const std::string& text) {
  std::string err = ParseWords(ParameterWords(text), o, nullptr, false);
  if (err.empty()) err = CheckAudioRate(o);
  return err;
}

// Reads one stream per line. The first video and the first audio line win, matching the "0:v:0"
// and "0:a:0" maps in PlanEncoding, so the plan describes the streams that ffmpeg will take.
SourceInfo ParseProbe(const std::string& text) {
  SourceInfo info;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::string type, width, height, rate, avgRate, sampleRate, channels;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '|')) {
      const size_t eq = field.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = field.substr(0, eq), v = field.substr(eq + 1);
      if (key == "codec_type") type = v;
      else if (key == "width") width = v;
      else if (key == "height") height = v;
      else if (key == "r_frame_rate") rate = v;
      else if (key == "avg_frame_rate") avgRate = v;
      else if (key == "sample_rate") sampleRate = v;
      else if (key == "channels") channels = v;
    }
    if (type == "video" && !info.hasVideo) {
      info.hasVideo = true;
      info.width = std::atoi(width.c_str());
      info.height = std::atoi(height.c_str());
      // Takes the first usable fraction, r_frame_rate before avg_frame_rate: "0/0" is passed over,
      // and a plain "25" counts as 25/1. With neither usable the rate keeps its default.
      for (const std::string& r : {rate, avgRate}) {
        const size_t slash = r.find('/');
        const int num = std::atoi(r.substr(0, slash).c_str());
        const int den = slash == std::string::npos ? 1 : std::atoi(r.substr(slash + 1).c_str());
        if (num > 0 && den > 0) {
          info.fpsNum = num;
          info.fpsDen = den;
          break;
        }
      }
    } else if (type == "audio" && !info.hasAudio) {
      info.hasAudio = true;
      info.sampleRate = std::atoi(sampleRate.c_str());
      info.channels = std::atoi(channels.c_str());
    }
  }
  return info;
}

// Asks ffprobe for one line per stream in compact form; p=0 leaves out the section name, so the
// line starts with a key, as ParseProbe expects.
std::vector<std::string> ProbeArgs(const std::string& input) {
  return {"-v", "error", "-show_entries",
          "stream=codec_type,width,height,r_frame_rate,avg_frame_rate,sample_rate,channels",
          "-of", "compact=p=0", "--", FileUrl(input)};
}

std::string FileUrl(const std::string& path) {
  // "file:" alone already keeps the name a file; the absolute path is for ffmpeg's messages.
  std::filesystem::path p = path;
  std::error_code ec;
  if (!p.is_absolute()) {
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (!ec) p = cwd / p;
  }
  return "file:" + p.string();
}

// Expects a bare file name, since the dot goes in front of the whole text. The result fits nameMax
// bytes when that is at least 8: with 255, up to 247 bytes of the name remain beside the dot and
// the 7-byte suffix.
std::string TemporaryNameTemplate(const std::string& outputName, size_t nameMax) {
  const std::string suffix = ".XXXXXX";
  std::string name = outputName;
  const size_t room = nameMax > suffix.size() + 1 ? nameMax - suffix.size() - 1 : 0;
  if (name.size() > room) {
    size_t cut = room;
    // Back off over UTF-8 continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return "." + name + suffix;
}

std::string DefaultOutputName(const std::string& input) {
  const size_t slash = input.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = input.rfind('.');
  // The dot must lie beyond the name's first character: "clip.avi" gives "clip.mpg", but ".hidden"
  // gives ".hidden.mpg" and "a.b/clip" gives "a.b/clip.mpg".
  if (dot != std::string::npos && dot > nameStart) return input.substr(0, dot) + ".mpg";
  return input + ".mpg";
}

// ffmpeg applies options to the next file named, so input options must precede "-i" and output
// options must stand between the input and the target. An error may leave a half-built argument
// list that must not be run; notes do not stop the plan.
Plan PlanEncoding(const EncoderOptions& o, const SourceInfo& src, const std::string& target,
                  bool haveTwolame) {
  Plan p;
  auto& a = p.ffmpegArgs;
  auto note = [&](const std::string& n) { p.notes.push_back(n); };

  if (!src.hasVideo && !src.hasAudio) {
    p.error = "the input holds neither video nor audio that can be read";
    return p;
  }
  if (o.videoOnly && !src.hasVideo) {
    p.error = "a video-only MPEG file was asked for, but the input holds no video";
    return p;
  }
  const bool video = src.hasVideo;
  const bool audio = src.hasAudio && !o.videoOnly;
  if (!video) note("the input holds no video: the MPEG file holds the audio only");
  if (!src.hasAudio && !o.videoOnly) note("the input holds no audio: the MPEG file holds the video only");

  a = {"-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
  if (o.ignoreErrors)
    a.insert(a.end(), {"-err_detect", "ignore_err", "-fflags", "+discardcorrupt"});
  else
    a.push_back("-xerror");
  a.insert(a.end(), {"-i", FileUrl(o.input)});
  if (video) a.insert(a.end(), {"-map", "0:v:0"});
  if (audio) a.insert(a.end(), {"-map", "0:a:0"});

  // Joint stereo needs two channels and the libtwolame encoder.
  auto jointStereoArgs = [&](int channels) {
    // Returns true when it has chosen the audio encoder itself; otherwise that choice is left to
    // the caller.
    if (!o.jointStereo || !audio) return false;
    if (channels != 2) {
      note("joint stereo needs two audio channels; the audio is mono: it is encoded as mono");
      return false;
    }
    if (!haveTwolame) {
      note("joint stereo is not available (this ffmpeg has no libtwolame encoder): plain stereo");
      return false;
    }
    a.insert(a.end(), {"-c:a", "libtwolame", "-mode", "joint_stereo"});
    return true;
  };

  const std::string motionRange =
      o.motion > 0 ? std::to_string(16 << (o.motion - 1)) : std::string();

  if (o.videoCD) {
    // Rates strictly between 24.5 and 25.5 count as PAL; film rates such as 24, and an unknown
    // rate, go to the NTSC form.
    const bool pal = src.fpsNum > 0 &&
                     std::abs(static_cast<double>(src.fpsNum) / src.fpsDen - 25.0) < 0.5;
    if (!video) {
      p.error = "a Video-CD MPEG file needs video, but the input holds none";
      return p;
    }
    a.insert(a.end(), {"-target", pal ? "pal-vcd" : "ntsc-vcd"});
    note(std::string("Video-CD form: ") + (pal ? "352x288 at 25" : "352x240 at 29.97") +
         " frames/s, video 1150 kbit/s, Layer II audio 224 kbit/s");
    if (o.systemKbit || o.vbv || o.crop || o.frameRateCode || o.layer || o.audioKbit)
      note("Video-CD fixes the bit rates, buffer, size, frame rate and audio layer: those options are not used");
    if (!motionRange.empty()) a.insert(a.end(), {"-me_range", motionRange});
    if (audio) {
      // Passes 2 because the VCD target makes two-channel audio whatever the input has. The result
      // is ignored, as -target has already picked an encoder, which these later arguments
      // override.
      jointStereoArgs(2);
    } else {
      a.push_back("-an");
    }
    a.insert(a.end(), {"-f", "vcd", FileUrl(target)});
    return p;
  }

  // Audio.
  int audioKbit = 0;
  if (audio) {
    const int layer = o.layer.value_or(2);
    audioKbit = o.audioKbit.value_or(128);
    if (layer == 1) {
      note("Layer I audio cannot be written here: Layer II is used");
      if (!IsLayerRate(2, audioKbit)) {
        // The table rises, so the last rate not above the request is kept: 448 becomes 384 and 288
        // becomes 256.
        int lower = kLayer2Rates[0];
        for (int r : kLayer2Rates)
          if (r <= audioKbit) lower = r;
        note(std::to_string(audioKbit) + " kbit/s is not a Layer II rate: " + std::to_string(lower) +
             " kbit/s is used");
        audioKbit = lower;
      }
    }
    // A count of 0 is raised to 1. The channel count is settled before jointStereoArgs runs, so
    // stereo brought down to mono by a low rate gets no joint stereo.
    int channels = std::clamp(src.channels, 1, 2);
    if (src.channels > 2) note("the audio has " + std::to_string(src.channels) + " channels: it is mixed down to two");
    // MPEG-1 Layer II ties some rates to a channel count, so the rate is kept and the channels
    // change: mono at 224 becomes two channels, stereo at 80 becomes mono.
    if (channels == 1 && audioKbit > 192) {
      note(std::to_string(audioKbit) + " kbit/s is a Layer II rate for two channels: the mono audio is encoded as two channels");
      channels = 2;
    } else if (channels == 2 && (audioKbit == 32 || audioKbit == 48 || audioKbit == 56 || audioKbit == 80)) {
      note(std::to_string(audioKbit) + " kbit/s is a Layer II rate for one channel: the audio is mixed down to mono");
      channels = 1;
    }
    if (!jointStereoArgs(channels)) a.insert(a.end(), {"-c:a", "mp2"});
    a.insert(a.end(), {"-b:a", std::to_string(audioKbit) + "k", "-ac", std::to_string(channels)});
    if (src.sampleRate != 32000 && src.sampleRate != 44100 && src.sampleRate != 48000) {
      note("the audio's sample rate " + std::to_string(src.sampleRate) +
           " Hz is not an MPEG-1 rate: it is resampled to 44100 Hz");
      a.insert(a.end(), {"-ar", "44100"});
    }
  } else if (o.jointStereo) {
    note("joint stereo is not used: the MPEG file holds no audio");
  }
  if (!audio && (o.layer || o.audioKbit) && !o.videoOnly)
    note("the audio layer and bit rate are not used: there is no audio");

  // Video.
  if (video) {
    // Frame rate.
    int num = src.fpsNum, den = src.fpsDen;
    if (o.frameRateCode && *o.frameRateCode > 0) {
      const Rate& r = kMpegRates[*o.frameRateCode - 1];
      num = r.num;
      den = r.den;
    } else {
      if (o.frameRateCode) note("no frame rate was chosen: the input's rate is kept");
      const double fps = den > 0 && num > 0 ? static_cast<double>(num) / den : 0;
      const Rate* best = &kMpegRates[2];
      double bestDiff = 1e9;
      for (const Rate& r : kMpegRates) {
        const double d = std::abs(static_cast<double>(r.num) / r.den - fps);
        if (d < bestDiff) {
          bestDiff = d;
          best = &r;
        }
      }
      // The margin hides rounding, such as 2997/100 for 29.97, yet still tells 24 from 23.976.
      if (bestDiff > 0.01)
        note("the input's frame rate " + RateText(num, den) + " is not an MPEG-1 rate: " +
             best->text + " frames/s is used");
      // In both branches num and den now come from kMpegRates, so the division by num below cannot
      // meet a zero.
      num = best->num;
      den = best->den;
    }
    // Size and crop.
    int w = src.width, h = src.height;
    if (o.crop) {
      int cw = o.crop->first, ch = o.crop->second;
      if (cw == 0) cw = src.width;
      if (ch == 0) ch = src.height;
      if (cw > src.width) {
        note("crop width " + std::to_string(cw) + " is wider than the picture (" + std::to_string(src.width) + "): the full width is kept");
        cw = src.width;
      }
      if (ch > src.height) {
        note("crop height " + std::to_string(ch) + " is taller than the picture (" + std::to_string(src.height) + "): the full height is kept");
        ch = src.height;
      }
      w = cw;
      h = ch;
    }
    // yuv420p halves the colour planes in both directions, so both sides must be even; 721x480
    // becomes 720x480. The test covers uncropped pictures too.
    if (w % 2 || h % 2) {
      note("the picture size " + std::to_string(w) + "x" + std::to_string(h) +
           " is cut to even numbers: " + std::to_string(w & ~1) + "x" + std::to_string(h & ~1));
      w &= ~1;
      h &= ~1;
    }
    if (w < 2 || h < 2) {
      p.error = "the picture is too small to encode";
      return p;
    }
    if (w != src.width || h != src.height)
      a.insert(a.end(), {"-vf", "crop=" + std::to_string(w) + ":" + std::to_string(h)});

    // Bit rates: the system stream's rate less about 3% for packing, less the audio.
    const int systemKbit = o.systemKbit.value_or(1200);
    // Integer arithmetic with the product first: 1200 gives 1164, and 128 for the audio leaves
    // 1036.
    int videoKbit = systemKbit * 97 / 100 - audioKbit;
    if (videoKbit < 32) {
      note("the system bit rate " + std::to_string(systemKbit) +
           " kbit/s leaves too little for the video after the audio's " + std::to_string(audioKbit) +
           " kbit/s: the video gets 32 kbit/s and the stream runs above the chosen rate");
      videoKbit = 32;
    }
    a.insert(a.end(), {"-c:v", "mpeg1video", "-pix_fmt", "yuv420p", "-r",
                       std::to_string(num) + "/" + std::to_string(den), "-b:v",
                       std::to_string(videoKbit) + "k"});
    if (o.vbv && *o.vbv > 0) {
      // The buffer must hold at least one frame at the video's rate.
      long long bits = static_cast<long long>(*o.vbv) * 16384;
      // Bits per frame, rounded up: 1036 kbit/s at 25 frames/s needs 41440. A buffer of 2 units
      // holds 32768, so it is raised to 3 units, 49152.
      const long long needed = (static_cast<long long>(videoKbit) * 1000 * den + num - 1) / num;
      if (bits < needed) {
        const long long units = (needed + 16383) / 16384;
        note("a VBV buffer of " + std::to_string(*o.vbv) + " is too small for " +
             std::to_string(videoKbit) + " kbit/s of video: " + std::to_string(units) + " is used");
        bits = units * 16384;
      }
      a.insert(a.end(), {"-maxrate", std::to_string(videoKbit) + "k", "-bufsize", std::to_string(bits)});
    }
    if (!motionRange.empty()) a.insert(a.end(), {"-me_range", motionRange});
  }
  // The format is named because the target's name need not have an extension that ffmpeg can
  // recognise.
  a.insert(a.end(), {"-f", "mpeg", FileUrl(target)});
  return p;
}

// The numbers in this text are typed by hand; they must follow the ranges in ParseWords and the
// defaults in PlanEncoding, 1200 and 128, when those change.
std::string Usage() {
  return
      "Usage: CorvidAviCompress [options] INPUT.avi [OUTPUT.mpg]\n"
      "Makes an MPEG-1 system stream (video and Layer II audio) from an AVI file with ffmpeg.\n"
      "  -e          ignore decoding errors in the input (else the first error stops)\n"
      "  -p FILE     read more options from FILE (they win over the command line)\n"
      "  -j          joint-stereo audio (libtwolame; used in the frames that need it)\n"
      "  -m N        motion search magnitude 0-4 (0: the encoder's own; 1-4: 16-128 pixels)\n"
      "  -v          Video-CD form (fixes size, rates and audio; -s -y -c -f -l -a unused)\n"
      "  -s KBIT     system stream bit rate in kbit/s (default 1200)\n"
      "  -y N        VBV buffer size in units of 16 kbit (0: the encoder's own)\n"
      "  -c W H      crop the picture to W x H around its centre (0: keep that side)\n"
      "  -n          video only, no audio\n"
      "  -f N        frame rate 1-5: 23.976, 24, 25, 29.97, 30 (0: keep the input's)\n"
      "  -l N        audio layer 1 or 2 (Layer I is written as Layer II)\n"
      "  -a KBIT     audio bit rate in kbit/s, one of the layer's rates (default 128)\n"
      "Without OUTPUT the output is INPUT with the extension .mpg.\n"
      "Exit codes: 0 done, 2 bad options, 3 bad input, 4 ffmpeg missing, 5 encoding failed.\n";
}

}  // namespace vyro::encoder
