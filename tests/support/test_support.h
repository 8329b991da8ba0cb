#pragma once
#include <filesystem>
#include <string>

namespace vyro::test {

// Folder of the generated media (VYRO_TEST_MEDIA); a test that needs a missing file fails.
std::filesystem::path mediaDir();
std::filesystem::path mediaFile(const std::string& name);

// A fresh private folder under the system temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& bytes);

}  // namespace vyro::test
