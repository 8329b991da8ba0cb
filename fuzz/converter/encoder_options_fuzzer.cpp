// Hostile encoder arguments, parameter files and probe output: parsing must end, and every plan
// the adapter would run keeps the input, as a file, behind "-i" and writes only to its own target.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "converter/converter_settings.h"
#include "converter/encoder_options.h"

using namespace vyro::encoder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The input as an argument vector (NUL-separated) and as a parameter file.
  std::vector<std::string> args;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  ParseResult parsed = ParseArgs(args);
  EncoderOptions o = parsed.options;
  ApplyParameterFile(o, text);
  if (parsed.ok() && o.input.empty()) std::abort();

  const SourceInfo src = ParseProbe(text);
  const Plan plan = PlanEncoding(o, src, "/target.mpg", size % 2 == 0);
  if (plan.ok()) {
    const auto& a = plan.ffmpegArgs;
    if (a.empty() || a.back() != "file:/target.mpg") std::abort();
    // The input goes to ffmpeg as a file, never as one of its protocols.
    bool inputAfterI = false;
    for (size_t i = 0; i + 1 < a.size(); ++i)
      if (a[i] == "-i" && a[i + 1] == FileUrl(o.input) && a[i + 1].rfind("file:", 0) == 0)
        inputAfterI = true;
    if (!inputAfterI) std::abort();
  }

  // The front end's number reading and its command line.
  vyro::converter::ConverterSettings s;
  if (auto v = vyro::converter::ParseSigned(text)) s.systemKbit = *v;
  if (auto v = vyro::converter::ParseUnsigned(text)) s.cropWidth = *v;
  s.inputAvi = text;
  s.outputMpeg = text;
  s.audioBitrateIndex = static_cast<int32_t>(size) - 3;
  const auto command = vyro::converter::BuildCommand(s);
  if (!text.empty() && (command.args.empty() || command.args.back()[0] == '-')) std::abort();
  return 0;
}
