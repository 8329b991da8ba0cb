#include "store/error_log_settings.h"

#include "store/error_log.h"

// Until the settings object exists the log keeps the two values itself.
namespace vyro::detail {
namespace {
std::string& StoredErrorLog() {
  static std::string value;
  return value;
}
}  // namespace
std::string ErrorLogSetting() { return StoredErrorLog(); }
void SetErrorLogSetting(const std::string& path) { StoredErrorLog() = path; }
std::string SupportSetting() { return SupportLine(); }
}  // namespace vyro::detail
