#include "support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vyro::test {

std::filesystem::path mediaDir() {
  const char* dir = std::getenv("VYRO_TEST_MEDIA");
  if (!dir || !*dir) throw std::runtime_error("VYRO_TEST_MEDIA is not set");
  return dir;
}

std::filesystem::path mediaFile(const std::string& name) {
  auto p = mediaDir() / name;
  if (!std::filesystem::exists(p)) throw std::runtime_error("missing test media " + p.string());
  return p;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vyro-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace vyro::test
