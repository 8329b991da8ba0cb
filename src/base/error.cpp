/*
 * Builds numbered errors and keeps a record of the last one for each thread. Constructing an Error
 * does not touch that record: SetLastError copies the error into it, and it stays until the next
 * SetLastError or ClearLastError.
 */
#include "base/error.h"

#include <utility>

namespace vyro {

// The base class is initialised first and copies the description, so moving the text into
// description_ afterwards is harmless. An empty description is replaced by the standard text:
// number 6 gives "Overflow".
Error::Error(int32_t number, std::string description, std::string source)
    : std::runtime_error(description.empty() ? ErrorDescription(number) : description),
      number_(number),
      description_(description.empty() ? ErrorDescription(number) : std::move(description)),
      source_(std::move(source)) {}

LastErrorInfo& LastError() {
  thread_local LastErrorInfo last;
  return last;
}

void SetLastError(const Error& e) {
  LastErrorInfo& last = LastError();
  last.number = e.number();
  last.description = e.description();
  last.source = e.source();
}

void ClearLastError() { LastError() = LastErrorInfo{}; }

std::string ErrorDescription(int32_t number) {
  switch (number) {
    case err::InvalidCall: return "Invalid procedure call or argument";
    case err::Overflow: return "Overflow";
    case err::OutOfMemory: return "Out of memory";
    case err::SubscriptOutOfRange: return "Subscript out of range";
    case err::DivisionByZero: return "Division by zero";
    case err::TypeMismatch: return "Type mismatch";
    case 52: return "Bad file name or number";
    case err::FileNotFound: return "File not found";
    case err::FileAlreadyOpen: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 68: return "Device unavailable";
    case err::PermissionDenied: return "Permission denied";
    case 71: return "Disk not ready";
    case 75: return "Path/File access error";
    case err::PathNotFound: return "Path not found";
    case 91: return "Object variable not set";
    case 380: return "Invalid property value";
    // An Error made with an unlisted number and no description therefore has an empty text.
    default: return {};
  }
}

}  // namespace vyro
