#pragma once
#include <string>

namespace vyro::inet {

// Why libcurl, or a function of it, could not be found; empty when nothing was missing.
std::string CurlLibraryProblem();

}  // namespace vyro::inet
