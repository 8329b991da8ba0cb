#include "store/file_analysis.h"

#include <ctime>

#include "base/error.h"
#include "platform/cd/cd.h"
#include "platform/system/system.h"
#include "store/batches.h"
#include "store/collection.h"
#include "store/error_log.h"

namespace vyro {

FileFacts AnalyseFilePath(const std::string& path) {
  if (system::IsAddress(path) || cd::IsInCdDrive(path)) return FileFacts();
  system::BinaryKind kind = system::BinaryKind::NotProgram;
  const std::optional<system::FileInfo> info = system::QueryFile(path, &kind);
  return FileFactsOf(info, kind);
}

FileFacts FileFactsOf(const std::optional<system::FileInfo>& info, system::BinaryKind kind) {
  FileFacts facts;
  // The kind: only the old DOS, Win16 and OS/2 program headers have a name of their own.
  switch (kind) {
    case system::BinaryKind::Dos: facts.FType = "DOS Application"; break;
    case system::BinaryKind::Os2: facts.FType = "OS/2 16-Bit Application"; break;
    case system::BinaryKind::Win16: facts.FType = "Win16 Application"; break;
    default: facts.FType = "Document"; break;
  }
  if (info) {
    facts.AttribA = (info->attributes & system::Archive) != 0;
    facts.AttribC = (info->attributes & system::Compressed) != 0;
    facts.AttribH = (info->attributes & system::Hidden) != 0;
    facts.AttribRO = (info->attributes & system::ReadOnly) != 0;
    facts.AttribS = (info->attributes & system::System) != 0;
  }
  if (!info || info->isDirectory) {
    facts.failed = true;
    facts.errorNumber = err::FileNotFound;
    facts.errorDescription = ErrorDescription(err::FileNotFound);
    return facts;
  }
  facts.Created = system::LocalDateTimeText(info->modified);
  facts.Accessed = system::LocalDateTimeText(std::time(nullptr));
  facts.Modified = system::UtcDateTimeText(info->modified);
  facts.Size = std::to_string(info->size);
  return facts;
}

}  // namespace vyro

namespace vyro {

std::vector<FileFacts> AnalyseFilePaths(const std::vector<std::string>& paths) {
  std::vector<FileFacts> out(paths.size());
  // Addresses and CD tracks are sorted out here, on the calling thread; the threads ask the file
  // system only, as the load's file tests do.
  std::vector<size_t> local;
  local.reserve(paths.size());
  for (size_t i = 0; i < paths.size(); ++i)
    if (!system::IsAddress(paths[i]) && !cd::IsInCdDrive(paths[i])) local.push_back(i);
  store::ForEachInBatches(
      int(local.size()),
      [&] {
        return [&](int k) {
          const size_t i = local[size_t(k)];
          try {
            system::BinaryKind kind = system::BinaryKind::NotProgram;
            out[i] = FileFactsOf(system::QueryLocalFile(paths[i], &kind), kind);
          } catch (...) {
            out[i] = FileFacts();
            out[i].failed = true;
            out[i].errorNumber = err::FileNotFound;
            out[i].errorDescription = ErrorDescription(err::FileNotFound);
          }
        };
      },
      [](int) { return true; });
  return out;
}

void ApplyFileFacts(Movie& m, const FileFacts& f) {
  if (f.FType) m.FType(*f.FType);
  if (f.AttribA) m.AttribA(*f.AttribA);
  if (f.AttribC) m.AttribC(*f.AttribC);
  if (f.AttribH) m.AttribH(*f.AttribH);
  if (f.AttribRO) m.AttribRO(*f.AttribRO);
  if (f.AttribS) m.AttribS(*f.AttribS);
  if (f.Created) m.Created(*f.Created);
  if (f.Accessed) m.Accessed(*f.Accessed);
  if (f.Modified) m.Modified(*f.Modified);
  if (f.Size) m.Size(*f.Size);
}

}  // namespace vyro

namespace vyro::SubMain {

void AnalyseFile(int16_t index) {
  std::optional<FileFacts> facts;
  try {
    Movie& m = gMovies(index);
    facts = AnalyseFilePath(m.Path() + m.MovieName());
  } catch (const Error& e) {
    gLastErrorText = LoadResString(178) + std::to_string(e.number()) + " " + e.description();
    LogError(gLastErrorText, false, false);
    return;
  } catch (const std::exception& e) {
    gLastErrorText = LoadResString(178) + "0 " + e.what();
    LogError(gLastErrorText, false, false);
    return;
  }
  ApplyFileFacts(index, *facts);
}

void ApplyFileFacts(int16_t index, const FileFacts& f) {
  try {
    vyro::ApplyFileFacts(gMovies(index), f);
    if (f.failed) {
      gLastErrorText = LoadResString(178) + std::to_string(f.errorNumber) + " " + f.errorDescription;
      LogError(gLastErrorText, false, false);
    }
  } catch (const Error& e) {
    gLastErrorText = LoadResString(178) + std::to_string(e.number()) + " " + e.description();
    LogError(gLastErrorText, false, false);
  } catch (const std::exception& e) {
    gLastErrorText = LoadResString(178) + "0 " + e.what();
    LogError(gLastErrorText, false, false);
  }
}

}  // namespace vyro::SubMain
