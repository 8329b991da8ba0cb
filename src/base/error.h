#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vyro {

// A run-time error of the system's own kind: a number, a source and a description. Failure texts
// quote the number and description of the last error raised and not yet cleared (see LastError).
class Error : public std::runtime_error {
 public:
  Error(int32_t number, std::string description, std::string source = {});
  int32_t number() const { return number_; }
  const std::string& description() const { return description_; }
  const std::string& source() const { return source_; }

 private:
  int32_t number_;
  std::string description_;
  std::string source_;
};

// Standard error numbers the program raises and tests for.
namespace err {
inline constexpr int32_t InvalidCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t FileAlreadyOpen = 55;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t PathNotFound = 76;
}  // namespace err

// The error most recently raised and not yet cleared: number 0 and an empty description when none.
struct LastErrorInfo {
  int32_t number = 0;
  std::string description;
  std::string source;
};
LastErrorInfo& LastError();
void SetLastError(const Error& e);
void ClearLastError();

// Description for a standard error number ("Overflow", "Type mismatch", ...); "" when unknown.
std::string ErrorDescription(int32_t number);

}  // namespace vyro
