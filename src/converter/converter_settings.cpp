/*
 * Moves values between a settings struct and the dialog's controls by walking one table, checks
 * the numbers typed, and turns the settings into the encoder's command line. ReadControls and
 * WriteControls follow the same rows from FieldTable, so one row covers both directions, and they
 * reach the controls through callbacks. BuildCommand repeats none of the checks in CheckStart, so
 * a caller that wants them runs CheckStart first. List positions double as encoder option values
 * and must stay in step with the encoder's tables.
 */
#include "converter/converter_settings.h"

#include "converter/encoder_options.h"

#include <cctype>
#include <climits>
#include <cstdint>

namespace vyro::converter {

namespace {
using S = ConverterSettings;
}  // namespace

// Row order is behaviour: ReadControls stops at the first bad row, so the order decides which
// message appears and which settings have already changed. A row's kind must match its member's
// type, or std::get throws std::bad_variant_access. An Unsigned row needs its bounds, since the
// defaults 0 and 0 would accept nothing but 0.
const std::vector<FieldSpec>& FieldTable() {
  static const std::vector<FieldSpec> table = {
      {id::AudioBitrate, FieldKind::ListIndex, &S::audioBitrateIndex},
      {id::InputAvi, FieldKind::Text, &S::inputAvi},
      {id::IgnoreErrors, FieldKind::Check, &S::ignoreErrors},
      {id::SystemKbit, FieldKind::Signed, &S::systemKbit},
      {id::SystemKbyte, FieldKind::Signed, &S::systemKbyte},
      {id::Crop, FieldKind::Check, &S::crop},
      {id::CropWidth, FieldKind::Unsigned, &S::cropWidth, 0, 5000},
      {id::CropHeight, FieldKind::Unsigned, &S::cropHeight, 0, 5000},
      {id::ForceFrameRate, FieldKind::Check, &S::forceFrameRate},
      {id::FrameRate, FieldKind::ListIndex, &S::frameRateIndex},
      {id::JointStereo, FieldKind::Check, &S::jointStereo},
      {id::AudioMethod, FieldKind::ListIndex, &S::audioMethodIndex},
      {id::MotionSearch, FieldKind::Unsigned, &S::motionSearch, 0, 4},
      {id::OutputMpeg, FieldKind::Text, &S::outputMpeg},
      {id::UseParamFile, FieldKind::Check, &S::useParamFile},
      {id::ParamFile, FieldKind::Text, &S::paramFile},
      {id::VbvBufferSize, FieldKind::Unsigned, &S::vbvBufferSize, 0, 1000},
      {id::VideoCD, FieldKind::Check, &S::videoCD},
      {id::VideoOnly, FieldKind::Check, &S::videoOnly},
  };
  return table;
}

// BuildCommand sends the position plus one as the frame rate code, so the order must match
// kMpegRates: index 3, "29.97", goes out as "-f 4".
const std::vector<std::string>& FrameRateList() {
  static const std::vector<std::string> list = {"23.976", "24", "25", "29.97", "30"};
  return list;
}

const std::vector<std::string>& AudioMethodList() {
  static const std::vector<std::string> list = {"Layer I", "Layer II"};
  return list;
}

// The encoder refuses a rate outside its own layer table, so these rows must agree with it. One
// index means different rates by row: index 7 is 256 in row 0 and 128 in row 1.
const int32_t AudioBitrateTable[2][14] = {
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
};

std::vector<std::string> BitrateListFor(int32_t method) {
  const int row = method == 0 ? 0 : 1;
  std::vector<std::string> list;
  for (int32_t rate : AudioBitrateTable[row]) list.push_back(std::to_string(rate));
  return list;
}

std::string NotANumberMessage() { return "Enter a whole number."; }

std::string RangeMessage(uint32_t low, uint32_t high) {
  return "Enter a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ".";
}

namespace {

// The digits of a number with blanks around it and an optional sign; nullopt for anything else.
std::optional<std::pair<bool, std::string>> NumberParts(const std::string& text, bool allowMinus) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  bool negative = false;
  if (b < e && (text[b] == '+' || text[b] == '-')) {
    negative = text[b] == '-';
    if (negative && !allowMinus) return std::nullopt;
    ++b;
  }
  if (b == e) return std::nullopt;
  for (size_t i = b; i < e; ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  // Keeps the last digit, so "000" becomes "0"; zeros in front do not count towards the length
  // limit.
  size_t first = b;
  while (first + 1 < e && text[first] == '0') ++first;
  // Ten digits are enough for every 32-bit value and keep std::stoll from overflowing. The callers
  // check the exact range, as 9999999999 still gets through here.
  if (e - first > 10) return std::nullopt;
  return std::make_pair(negative, text.substr(first, e - first));
}

}  // namespace

std::optional<int32_t> ParseSigned(const std::string& text) {
  auto parts = NumberParts(text, true);
  if (!parts) return std::nullopt;
  int64_t v = std::stoll(parts->second);
  if (parts->first) v = -v;
  // The sign is applied in 64 bits, so -2147483648 passes while 2147483648 is refused.
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

std::optional<uint32_t> ParseUnsigned(const std::string& text) {
  auto parts = NumberParts(text, false);
  if (!parts) return std::nullopt;
  int64_t v = std::stoll(parts->second);
  if (v > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(v);
}

std::optional<ExchangeFailure> ReadControls(ConverterSettings& s, const ControlReader& r) {
  for (const FieldSpec& f : FieldTable()) {
    switch (f.kind) {
      case FieldKind::ListIndex:
        s.*std::get<int32_t S::*>(f.member) = r.listIndex(f.controlId);
        break;
      case FieldKind::Check:
        s.*std::get<int32_t S::*>(f.member) = r.check(f.controlId) ? 1 : 0;
        break;
      case FieldKind::Text:
        s.*std::get<std::string S::*>(f.member) = r.text(f.controlId);
        break;
      case FieldKind::Signed: {
        auto v = ParseSigned(r.text(f.controlId));
        // Returns before the assignment, so the failing setting keeps its old value too.
        if (!v) return ExchangeFailure{f.controlId, NotANumberMessage()};
        s.*std::get<int32_t S::*>(f.member) = *v;
        break;
      }
      case FieldKind::Unsigned: {
        auto v = ParseUnsigned(r.text(f.controlId));
        // Text that is no number gets the range message as well. Both bounds are allowed values:
        // motion search takes 4 but not 5.
        if (!v || *v < f.low || *v > f.high)
          return ExchangeFailure{f.controlId, RangeMessage(f.low, f.high)};
        s.*std::get<uint32_t S::*>(f.member) = *v;
        break;
      }
    }
  }
  return std::nullopt;
}

void WriteControls(const ConverterSettings& s, const ControlWriter& w) {
  for (const FieldSpec& f : FieldTable()) {
    switch (f.kind) {
      case FieldKind::ListIndex:
        w.listIndex(f.controlId, s.*std::get<int32_t S::*>(f.member));
        break;
      case FieldKind::Check:
        w.check(f.controlId, s.*std::get<int32_t S::*>(f.member));
        break;
      case FieldKind::Text:
        w.text(f.controlId, s.*std::get<std::string S::*>(f.member));
        break;
      case FieldKind::Signed:
        w.text(f.controlId, std::to_string(s.*std::get<int32_t S::*>(f.member)));
        break;
      case FieldKind::Unsigned:
        w.text(f.controlId, std::to_string(s.*std::get<uint32_t S::*>(f.member)));
        break;
    }
  }
}

// Drops the remainder, so the pair does not round-trip: 1207 gives 150, and KbitFromKbyte turns
// that into 1200.
int32_t KbyteFromKbit(int32_t kbit) { return kbit / 8; }

int32_t KbitFromKbyte(int32_t kbyte) {
  // Widened before multiplying: 300000000 * 8 is 2400000000, which would overflow 32 bits, so the
  // result is held at 2147483647.
  const int64_t v = static_cast<int64_t>(kbyte) * 8;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

void ApplyAudioMethodChange(ConverterSettings& s) { s.audioBitrateIndex = 5; }

std::string OutputNameFor(const std::string& input) { return encoder::DefaultOutputName(input); }

// The order of the tests decides which message shows when several fail. An empty output name
// passes, since BuildCommand can leave it out.
std::optional<std::string> CheckStart(const ConverterSettings& s) {
  if (s.systemKbit < 80 || s.systemKbit > 4000) return std::string(kBitrateMessage);
  if (s.inputAvi.empty()) return std::string(kInputMessage);
  if (s.useParamFile && s.paramFile.empty()) return std::string(kParamFileMessage);
  return std::nullopt;
}

std::string SafeName(const std::string& name) {
  if (!name.empty() && name[0] == '-') return "./" + name;
  return name;
}

namespace {

// Picks the row by the same rule as BitrateListFor, so the rate sent matches the entry listed. An
// index of -1, no choice, is held at 0 and gives 32.
int32_t AudioBitrate(int32_t method, int32_t index) {
  const int row = method == 0 ? 0 : 1;
  if (index < 0) index = 0;
  if (index > 13) index = 13;
  return AudioBitrateTable[row][index];
}

class CommandBuilder {
 public:
  explicit CommandBuilder(EncoderCommand& c) : c_(c) {}
  // An option with its values; each part ends with one blank in the line.
  void option(const std::string& flag, std::initializer_list<std::string> values = {}) {
    c_.line += flag + " ";
    c_.args.push_back(flag);
    for (const std::string& v : values) {
      c_.line += v + " ";
      c_.args.push_back(v);
    }
  }

 private:
  EncoderCommand& c_;
};

}  // namespace

EncoderCommand BuildCommand(const ConverterSettings& s) {
  EncoderCommand c;
  c.line = std::string(kEncoderName) + " ";
  CommandBuilder b(c);
  if (s.ignoreErrors) b.option("-e");
  if (s.useParamFile) b.option("-p", {SafeName(s.paramFile)});
  if (!s.videoOnly && s.jointStereo) b.option("-j");
  b.option("-m", {std::to_string(s.motionSearch)});
  if (s.videoCD) {
    b.option("-v");
  } else {
    b.option("-s", {std::to_string(s.systemKbit)});
    b.option("-y", {std::to_string(s.vbvBufferSize)});
    if (s.crop) b.option("-c", {std::to_string(s.cropWidth), std::to_string(s.cropHeight)});
    if (s.videoOnly) {
      b.option("-n");
      // No choice, -1, becomes 0, which the encoder accepts as keeping the input's rate.
      if (s.forceFrameRate) b.option("-f", {std::to_string(s.frameRateIndex + 1)});
    } else {
      b.option("-l", {std::to_string(s.audioMethodIndex + 1)});
      b.option("-a", {std::to_string(AudioBitrate(s.audioMethodIndex, s.audioBitrateIndex))});
    }
  }
  const std::string input = SafeName(s.inputAvi);
  const std::string output = SafeName(s.outputMpeg);
  c.line += input + " " + output;
  c.args.push_back(input);
  // ParseWords refuses an empty argument, so an empty name is dropped and the encoder gets the
  // input name alone.
  if (!output.empty()) c.args.push_back(output);
  return c;
}

std::string LaunchFailureMessage(LaunchFailure f) {
  switch (f) {
    case LaunchFailure::NotFound:
      return "The encoding executable \"CorvidAviCompress.exe\" not found.";
    case LaunchFailure::BadFormat:
      return "Bad format of executable \"CorvidAviCompress.exe\"";
    case LaunchFailure::Other:
      break;
  }
  return "Cannot exec \"CorvidAviCompress.exe\"";
}

}  // namespace vyro::converter
