#include "store/error_log_settings.h"

#include "store/collection.h"

// The error log reads and fills the settings object's values.
namespace vyro::detail {
std::string ErrorLogSetting() { return gSettings.ErrorLog(); }
void SetErrorLogSetting(const std::string& path) { gSettings.ErrorLog(path); }
std::string SupportSetting() { return gSettings.Support(); }
}  // namespace vyro::detail
