#pragma once
#include <string>

// The two settings the error log reads: the log's path (Vyro2.ErrorLog) and the support line
// (Vyro2.Support).
namespace vyro::detail {
std::string ErrorLogSetting();
void SetErrorLogSetting(const std::string& path);
std::string SupportSetting();
}  // namespace vyro::detail
