/*
 * Turns raw CD samples into PCM at the full, half or quarter rate and writes them to disk behind a
 * 44-byte header. The conversion unpacks to float, mixes, filters and decimates, and rounds only
 * once at the end, so no step adds its own rounding to whole numbers. The writer puts the header
 * before data that is already converted. Nothing checks that the two match, so the same WaveFormat
 * must be given to both.
 */
#include "platform/mci/wave_file.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string_view>

#include "platform/profile/profile.h"

namespace vyro::mci {

namespace {

// Low byte first, as RIFF wants it, whatever the machine's own byte order.
void put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// A low-pass filter for decimating by `factor`: a Blackman-windowed sinc with its cut-off a little
// below the new Nyquist frequency, its gain 1 at 0 Hz.
std::vector<double> lowPass(int factor) {
  // The odd count gives the filter a middle tap, so it can sit centred on an input sample: 97 taps
  // with the middle at 48 for factor 2, 193 and 96 for factor 4.
  const int taps = 48 * factor + 1;
  const double cutoff = 0.5 / factor * 0.92;  // cycles per input sample
  std::vector<double> h(static_cast<size_t>(taps));
  const int mid = taps / 2;
  double sum = 0;
  for (int i = 0; i < taps; ++i) {
    const double x = i - mid;
    // At x = 0 the quotient would be 0/0; its limit, twice the cut-off, is used instead.
    const double sinc = x == 0 ? 2 * cutoff : std::sin(2 * std::numbers::pi * cutoff * x) / (std::numbers::pi * x);
    const double w = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * i / (taps - 1)) +
                     0.08 * std::cos(4 * std::numbers::pi * i / (taps - 1));
    h[size_t(i)] = sinc * w;
    sum += h[size_t(i)];
  }
  for (double& v : h) v /= sum;
  return h;
}

}  // namespace

// ConvertCdAudio does not call this but relies on such a format: its factor comes from a
// whole-number division of 44100.
bool IsRecordableFormat(const WaveFormat& f) {
  return (f.bits == 8 || f.bits == 16) && (f.rate == 11025 || f.rate == 22050 || f.rate == 44100) &&
         (f.channels == 1 || f.channels == 2);
}

std::vector<uint8_t> ConvertCdAudio(std::vector<uint8_t> pcm, const WaveFormat& f) {
  // Four bytes make a stereo frame; bytes of an incomplete last frame are dropped.
  const size_t frames = pcm.size() / 4;
  const int channels = f.channels == 1 ? 1 : 2;
  if (f.bits == 16 && f.rate == 44100 && channels == 2) {
    pcm.resize(frames * 4);
    return pcm;
  }
  // The channels as numbers, mixed down to one when asked.
  std::vector<std::vector<float>> ch(static_cast<size_t>(channels), std::vector<float>(frames));
  for (size_t i = 0; i < frames; ++i) {
    // Joined as unsigned first, then reread as signed, so that FF FF becomes -1 and not 65535.
    const auto l = int16_t(uint16_t(pcm[i * 4] | (pcm[i * 4 + 1] << 8)));
    const auto r = int16_t(uint16_t(pcm[i * 4 + 2] | (pcm[i * 4 + 3] << 8)));
    if (channels == 1) {
      ch[0][i] = (float(l) + float(r)) / 2;
    } else {
      ch[0][i] = l;
      ch[1][i] = r;
    }
  }
  // Frees the input before the filter allocates its output, which matters for long recordings.
  pcm = {};
  const int factor = 44100 / (f.rate > 0 ? f.rate : 44100);
  // Input frames left over at the end give no output: 44101 frames at half rate make 22050.
  const size_t outFrames = frames / size_t(factor);
  if (factor > 1) {
    const std::vector<double> hd = lowPass(factor);
    const std::vector<float> h(hd.begin(), hd.end());
    const long taps = long(h.size()), mid = taps / 2;
    for (auto& x : ch) {
      std::vector<float> y(outFrames);
      for (size_t k = 0; k < outFrames; ++k) {
        // Output sample k is centred on input sample k * factor, so the filter adds no delay. For
        // factor 4 the first full window is at k = 24, where the centre is 96.
        const long centre = long(k) * factor;
        if (centre - mid >= 0 && centre + mid < long(frames)) {
          // Inside the signal: four sums side by side.
          const float* in = x.data() + (centre - mid);
          float a0 = 0, a1 = 0, a2 = 0, a3 = 0;
          long j = 0;
          for (; j + 4 <= taps; j += 4) {
            a0 += h[size_t(j)] * in[j];
            a1 += h[size_t(j + 1)] * in[j + 1];
            a2 += h[size_t(j + 2)] * in[j + 2];
            a3 += h[size_t(j + 3)] * in[j + 3];
          }
          // The tap count is a multiple of four plus one, so a single tap is left for this loop.
          for (; j < taps; ++j) a0 += h[size_t(j)] * in[j];
          y[k] = (a0 + a1) + (a2 + a3);
        } else {
          // At the edges the signal counts as silence outside.
          float acc = 0;
          const long lo = std::max(0L, centre - mid), hi = std::min(long(frames) - 1, centre + mid);
          for (long j = lo; j <= hi; ++j) acc += h[size_t(j - centre + mid)] * x[size_t(j)];
          y[k] = acc;
        }
      }
      x = std::move(y);
    }
  }
  std::vector<uint8_t> out;
  out.reserve(outFrames * size_t(channels) * size_t(f.bits / 8));
  for (size_t k = 0; k < outFrames; ++k)
    for (int c = 0; c < channels; ++c) {
      const double v = ch[size_t(c)][k];
      if (f.bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128. The loudest input, 32767, rounds to
        // 256 and needs the clamp to 255; -32768 gives 0.
        const long q = std::lround(v / 256.0) + 128;
        out.push_back(uint8_t(std::clamp(q, 0L, 255L)));
      } else {
        // The filter can overshoot its input's peaks; without the clamp such a sample would wrap
        // to the opposite sign.
        const long q = std::clamp(std::lround(v), -32768L, 32767L);
        out.push_back(uint8_t(uint16_t(q) & 0xFF));
        out.push_back(uint8_t(uint16_t(q) >> 8));
      }
    }
  return out;
}

std::string WaveFileHeader(const WaveFormat& f, size_t dataBytes) {
  std::string s;
  const uint32_t pad = dataBytes & 1;
  s += "RIFF";
  // 36 is the rest of the header after this field. The pad byte counts here but not in the data
  // chunk's own size: 3 data bytes give 40 here and 3 there.
  put32(s, uint32_t(36 + dataBytes + pad));
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);  // PCM
  put16(s, uint32_t(f.channels));
  put32(s, uint32_t(f.rate));
  put32(s, uint32_t(f.byteRate()));
  put16(s, uint32_t(f.blockAlign()));
  put16(s, uint32_t(f.bits));
  s += "data";
  put32(s, uint32_t(dataBytes));
  return s;
}

bool WriteWaveFile(const std::string& path, const WaveFormat& f, const std::vector<uint8_t>& data,
                   std::string* error) {
  if (data.size() > 0xFFFFFFF0u) {
    if (error) *error = "the recording is too long for a WAV file.";
    return false;
  }
  const std::string header = WaveFileHeader(f, data.size());
  std::string why;
  const bool written = profile::ReplaceWithTemporary(
      path, kWaveTempPrefix,
      [&](const std::function<bool(std::string_view)>& write) {
        // The first failed write stops the chain. Odd data gets one zero byte after it, since RIFF
        // chunks start at even offsets.
        return write(header) && write({reinterpret_cast<const char*>(data.data()), data.size()}) &&
               ((data.size() & 1) == 0 || write(std::string_view("\0", 1)));
      },
      &why);
  if (!written && error) *error = "\"" + path + "\" cannot be written: " + why + ".";
  return written;
}

}  // namespace vyro::mci
