#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The converter front end's settings and the rules that need no window: the table of settings and
// their controls, reading and checking the controls' texts, the kbit/kbyte coupling, the audio
// method change, the output name and the encoder's command line.
namespace vyro::converter {

// Control ids of the converter dialog.
namespace id {
inline constexpr int InputAvi = 1000;
inline constexpr int OutputMpeg = 1001;
inline constexpr int BrowseInput = 1002;
inline constexpr int IgnoreErrors = 1003;
inline constexpr int VideoOnly = 1004;
inline constexpr int ForceFrameRate = 1005;
inline constexpr int FrameRate = 1006;
inline constexpr int Crop = 1007;
inline constexpr int CropWidth = 1008;
inline constexpr int CropHeight = 1009;
inline constexpr int AudioMethod = 1010;
inline constexpr int AudioBitrate = 1011;
inline constexpr int JointStereo = 1012;
inline constexpr int SystemKbit = 1013;
inline constexpr int SystemKbyte = 1014;
inline constexpr int VideoCD = 1015;
inline constexpr int UseParamFile = 1016;
inline constexpr int ParamFile = 1017;
inline constexpr int VbvBufferSize = 1018;
inline constexpr int MotionSearch = 1019;
inline constexpr int StartConversion = 1022;
inline constexpr int RestoreDefaults = 4;
inline constexpr int About = 3;
inline constexpr int Exit = 2;
}  // namespace id

// One value per setting; check boxes hold 0 and 1.
struct ConverterSettings {
  int32_t audioBitrateIndex = 7;
  std::string inputAvi;
  int32_t ignoreErrors = 1;
  int32_t systemKbit = 1200;
  int32_t systemKbyte = 150;
  int32_t crop = 0;
  uint32_t cropWidth = 0;
  uint32_t cropHeight = 0;
  int32_t forceFrameRate = 0;
  int32_t frameRateIndex = -1;
  int32_t jointStereo = 0;
  int32_t audioMethodIndex = 1;
  uint32_t motionSearch = 0;
  std::string outputMpeg;
  int32_t useParamFile = 0;
  std::string paramFile;
  uint32_t vbvBufferSize = 20;
  int32_t videoCD = 0;
  int32_t videoOnly = 0;

  bool operator==(const ConverterSettings&) const = default;
};

// How a setting is exchanged with its control.
enum class FieldKind {
  ListIndex,   // a drop-down list's chosen entry (-1 for none)
  Text,        // an edit's text, as typed
  Check,       // a check box, 0 or 1
  Signed,      // an edit holding a signed 32-bit number
  Unsigned,    // an edit holding an unsigned 32-bit number, within [low, high]
};

struct FieldSpec {
  int controlId;
  FieldKind kind;
  std::variant<int32_t ConverterSettings::*, uint32_t ConverterSettings::*,
               std::string ConverterSettings::*>
      member;
  uint32_t low = 0;
  uint32_t high = 0;
};

// The settings in the order they are exchanged with the controls.
const std::vector<FieldSpec>& FieldTable();

// The lists' entries when the dialog opens.
const std::vector<std::string>& FrameRateList();     // 1006
const std::vector<std::string>& AudioMethodList();   // 1010
// Audio bit rates in kbit/s by method (0 Layer I, 1 Layer II) and list index.
extern const int32_t AudioBitrateTable[2][14];
// The entries of the bitrate list (1011) for a method; an unknown method gives Layer II's.
std::vector<std::string> BitrateListFor(int32_t method);

// Reads the controls and writes them; the dialog supplies access to its controls by id.
struct ControlReader {
  std::function<int32_t(int)> listIndex;
  std::function<std::string(int)> text;
  std::function<int32_t(int)> check;
};
struct ControlWriter {
  std::function<void(int, int32_t)> listIndex;
  std::function<void(int, const std::string&)> text;  // leaves an equal text untouched
  std::function<void(int, int32_t)> check;
};

struct ExchangeFailure {
  int controlId = 0;
  std::string message;
};

// The standard message for a value that is not a whole number, or lies outside a range.
std::string NotANumberMessage();
std::string RangeMessage(uint32_t low, uint32_t high);

// Reads the controls into `s` from the first row to the last; stops at the first value that is
// not a number or lies outside its range: earlier rows keep their new values, later ones their
// old values.
std::optional<ExchangeFailure> ReadControls(ConverterSettings& s, const ControlReader& r);
void WriteControls(const ConverterSettings& s, const ControlWriter& w);

// Number parsing of the data exchange (blanks around the number are allowed).
std::optional<int32_t> ParseSigned(const std::string& text);
std::optional<uint32_t> ParseUnsigned(const std::string& text);

// The system-stream coupling: kbyte/s = kbit/s / 8 (fraction dropped); kbit/s = kbyte/s * 8,
// held within the 32-bit range.
int32_t KbyteFromKbit(int32_t kbit);
int32_t KbitFromKbyte(int32_t kbyte);

// The audio method change: the bitrate list's index goes to 5.
void ApplyAudioMethodChange(ConverterSettings& s);

// The output name for an input chosen by browsing: the extension of the file-name part (if any)
// is replaced by ".mpg"; a name without one gets ".mpg" added.
std::string OutputNameFor(const std::string& input);

// The checks made before a start; the message to show, or nullopt when the settings may start.
std::optional<std::string> CheckStart(const ConverterSettings& s);

inline constexpr const char* kEncoderName = "CorvidAviCompress";
inline constexpr const char* kBitrateMessage = "Bitrate bust be in range 80 - 4000.";
inline constexpr const char* kInputMessage = "Input AVI filename must be specified.";
inline constexpr const char* kParamFileMessage = "Parameter filename must be specified.";

// The encoder's command line: the text line as shown, and the argument vector it is started with
// (without the program itself). The two agree word for word except that a name keeps its blanks
// in the vector, and an empty output name is left out of it.
struct EncoderCommand {
  std::string line;
  std::vector<std::string> args;
};
EncoderCommand BuildCommand(const ConverterSettings& s);

// A name as it goes to the encoder: a relative name starting with "-" gets "./" in front, so it
// cannot read as an option.
std::string SafeName(const std::string& name);

// Why a start failed, and the message shown for it.
enum class LaunchFailure { NotFound, BadFormat, Other };
std::string LaunchFailureMessage(LaunchFailure f);

}  // namespace vyro::converter
