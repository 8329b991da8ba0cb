#pragma once
#include <string>

namespace vyro::inet {

// Why libcurl could not be opened; empty when it was (or has not been needed yet).
std::string CurlLibraryProblem();

}  // namespace vyro::inet
