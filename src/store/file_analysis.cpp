/*
 * Asks the system about a movie's file and turns the answer into the flags and texts a Movie
 * stores. Gathering and applying are separate steps: FileFactsOf fills a FileFacts without
 * touching a Movie, which lets AnalyseFilePaths gather on several threads, and ApplyFileFacts
 * later copies over the fields that were set. ApplyLocalFileInfo takes a shortcut and writes
 * straight to the Movie. The SubMain functions work by index and turn failures into log records.
 * DateTexts saves repeated date conversions and has no lock, so threads must not share one.
 */
#include "store/file_analysis.h"

#include <charconv>
#include <ctime>
#include <memory>

#include "base/error.h"
#include "platform/cd/cd.h"
#include "platform/system/system.h"
#include "store/batches.h"
#include "store/collection.h"
#include "store/error_log.h"

namespace vyro {

// Addresses and paths in a CD drive are not queried: their facts come back as constructed, with
// nothing filled in.
FileFacts AnalyseFilePath(const std::string& path) {
  if (system::IsAddress(path) || cd::IsInCdDrive(path)) return FileFacts();
  // This start value gives "Document" through KindText if the query leaves the kind alone.
  system::BinaryKind kind = system::BinaryKind::NotProgram;
  const std::optional<system::FileInfo> info = system::QueryFile(path, &kind);
  return FileFactsOf(info, kind);
}

std::string KindText(system::BinaryKind kind) {
  switch (kind) {
    case system::BinaryKind::Dos: return "DOS Application";
    case system::BinaryKind::Os2: return "OS/2 16-Bit Application";
    case system::BinaryKind::Win16: return "Win16 Application";
    default: return "Document";
  }
}

// The reference points into a kept slot that a later miss may overwrite, so copy the text before
// asking again.
const std::string& DateTexts::Local(std::time_t t) {
  // Two kept, the files' time and the time of the analysis, which take turns.
  for (int i = 0; i < 2; ++i)
    if (local_[i].made && local_[i].at == t) {
      recent_ = i;
      return local_[i].text;
    }
  // Say slot 1 holds file time A and slot 0 the clock time N. Asking for A sets recent_ to 1; when
  // the clock then gives N+1, the miss flips recent_ to 0 and replaces N, while A stays for the
  // next file.
  recent_ = 1 - recent_;  // the one not used last goes
  local_[recent_] = {true, t, system::LocalDateTimeText(t)};
  return local_[recent_].text;
}

const std::string& DateTexts::Utc(std::time_t t) {
  if (!utc_.made || utc_.at != t) {
    // The text is made before the time and flag are set, so a conversion that throws leaves the
    // old pair matching.
    utc_.text = system::UtcDateTimeText(t);
    utc_.at = t;
    utc_.made = true;
  }
  return utc_.text;
}

// Without `dates` the same texts are made directly.
FileFacts FileFactsOf(const std::optional<system::FileInfo>& info, system::BinaryKind kind, DateTexts* dates) {
  FileFacts facts;
  facts.FType = KindText(kind);
  if (info) {
    facts.AttribA = (info->attributes & system::Archive) != 0;
    facts.AttribC = (info->attributes & system::Compressed) != 0;
    facts.AttribH = (info->attributes & system::Hidden) != 0;
    facts.AttribRO = (info->attributes & system::ReadOnly) != 0;
    facts.AttribS = (info->attributes & system::System) != 0;
  }
  // A directory counts as not found, but its attributes, set above, and the type text stay in the
  // facts. Dates and size remain unset.
  if (!info || info->isDirectory) {
    facts.failed = true;
    facts.errorNumber = err::FileNotFound;
    facts.errorDescription = ErrorDescription(err::FileNotFound);
    return facts;
  }
  // Created and Modified both come from the modification time, in local time and UTC; Accessed is
  // the moment of this analysis.
  if (dates) {
    facts.Created = dates->Local(info->modified);
    facts.Accessed = dates->Local(std::time(nullptr));
    facts.Modified = dates->Utc(info->modified);
  } else {
    facts.Created = system::LocalDateTimeText(info->modified);
    facts.Accessed = system::LocalDateTimeText(std::time(nullptr));
    facts.Modified = system::UtcDateTimeText(info->modified);
  }
  facts.Size = std::to_string(info->size);
  return facts;
}

}  // namespace vyro

namespace vyro {

std::vector<FileFacts> AnalyseFilePaths(const std::vector<std::string>& paths) {
  // Sized in full before the threads start: each call writes its own element and nothing moves, so
  // no lock is needed.
  std::vector<FileFacts> out(paths.size());
  // Addresses and CD tracks are sorted out here, on the calling thread; the threads ask the file
  // system only, as the load's file tests do.
  std::vector<size_t> local;
  local.reserve(paths.size());
  // Keeps positions, not paths, so results land in input order. With an address at position 1 of
  // three paths, `local` is {0, 2} and k = 1 fills out[2].
  for (size_t i = 0; i < paths.size(); ++i)
    if (!system::IsAddress(paths[i]) && !cd::IsInCdDrive(paths[i])) local.push_back(i);
  store::ForEachInBatches(
      int(local.size()),
      [&] {
        // Each run of the outer lambda makes a separate date cache; copies of the inner lambda
        // share it through the pointer.
        return [&, dates = std::make_shared<DateTexts>()](int k) {
          const size_t i = local[size_t(k)];
          try {
            system::BinaryKind kind = system::BinaryKind::NotProgram;
            out[i] = FileFactsOf(system::QueryLocalFile(paths[i], &kind), kind, dates.get());
          } catch (...) {
            // Drops half-filled facts and records a failure, so one bad path does not stop the
            // others.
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
  // kindLater wins over a type text that is also set. Below, an unset field leaves the Movie's
  // value as it was.
  if (f.kindLater) m.ReadKindLater();
  else if (f.FType) m.FType(*f.FType);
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

// Expects the info of an existing file: unlike FileFactsOf, it has no directory test and reports
// no failure.
void ApplyLocalFileInfo(Movie& m, const system::FileInfo& info, DateTexts& dates) {
  m.ReadKindLater();
  m.AttribA((info.attributes & system::Archive) != 0);
  m.AttribC((info.attributes & system::Compressed) != 0);
  m.AttribH((info.attributes & system::Hidden) != 0);
  m.AttribRO((info.attributes & system::ReadOnly) != 0);
  m.AttribS((info.attributes & system::System) != 0);
  // In the order FileFactsOf makes them: the texts kept are those last asked for.
  m.Created(dates.Local(info.modified));
  m.Accessed(dates.Local(std::time(nullptr)));
  m.Modified(dates.Utc(info.modified));
  // A 64-bit number takes at most 20 characters, so 24 suffice. to_chars adds no terminator, hence
  // the string built up to `end`.
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, info.size);
  (void)ec;
  m.Size(std::string(digits, end));
}

}  // namespace vyro

namespace vyro::SubMain {

void AnalyseFile(int16_t index) {
  std::optional<FileFacts> facts;
  try {
    Movie& m = gMovies(index);
    // Path and name are joined as they are, so the path must bring its own separator. An exception
    // up to here is logged and leaves the movie unchanged.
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
    // Logged after applying, so a failed analysis still passes on the fields it did set.
    if (f.failed) {
      gLastErrorText = LoadResString(178) + std::to_string(f.errorNumber) + " " + f.errorDescription;
      LogError(gLastErrorText, false, false);
    }
  } catch (const Error& e) {
    gLastErrorText = LoadResString(178) + std::to_string(e.number()) + " " + e.description();
    LogError(gLastErrorText, false, false);
  } catch (const std::exception& e) {
    // A standard exception carries no error number, so 0 takes its place.
    gLastErrorText = LoadResString(178) + "0 " + e.what();
    LogError(gLastErrorText, false, false);
  }
}

}  // namespace vyro::SubMain
