#include "tools/mpeg_join.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vyro::mpegjoin {

namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string Reason(int err) { return std::strerror(err); }

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* data, size_t n, int* err) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return false;
    }
    data += w;
    n -= size_t(w);
  }
  return true;
}

// Appends the whole of `in` to `out`: in the kernel where it can, else through a buffer.
bool CopyWhole(int in, int out, std::vector<char>& buffer, int64_t& total, int* err,
               const std::function<void()>& pump) {
  bool kernelCopy = true;
  for (;;) {
    ssize_t n;
    if (kernelCopy) {
      n = ::copy_file_range(in, nullptr, out, nullptr, 8 << 20, 0);
      if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                    errno == EBADF)) {
        kernelCopy = false;
        continue;
      }
    } else {
      n = ::read(in, buffer.data(), buffer.size());
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return false;
    }
    if (n == 0) return true;
    if (!kernelCopy && !WriteAll(out, buffer.data(), size_t(n), err)) return false;
    total += n;
    if (pump) pump();
  }
}

}  // namespace

std::string CopyLine(const std::string& folder, const std::vector<std::string>& fileNames,
                     const std::string& outputName) {
  std::string sources;
  for (const auto& name : fileNames) {
    if (!sources.empty()) sources += '+';
    sources += WithSlash(folder) + name;
  }
  const std::string outFolder = fileNames.empty() ? std::string() : WithSlash(folder);
  return "Copy /b " + sources + " " + outFolder + outputName + ".mpg";
}

bool WriteRecord(const std::string& batchFile, const std::string& line) {
  ::unlink(batchFile.c_str());
  std::FILE* f = std::fopen(batchFile.c_str(), "wb");
  if (!f) return false;
  const std::string text = line + "\r\n";
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

Result JoinFiles(const std::vector<std::string>& sources, const std::string& output,
                 const std::function<void()>& pump) {
  Result r;
  const size_t slash = output.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string("./") : output.substr(0, slash + 1);
  std::string tmpl = folder + ".vyrojoin.XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  Fd out(::mkostemp(name.data(), O_CLOEXEC));
  if (out.get() < 0) {
    r.file = output;
    r.reason = Reason(errno);
    return r;
  }
  const std::string tmp(name.data());
  auto fail = [&](const std::string& file, int err) {
    ::unlink(tmp.c_str());
    r.ok = false;
    r.file = file;
    r.reason = Reason(err);
    return r;
  };
  // The output gets the permissions a new file of the user gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(out.get(), 0666 & ~mask);

  std::vector<char> buffer(1 << 20);
  for (const std::string& source : sources) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return fail(source, errno);
    struct stat st {};
    if (::fstat(in.get(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(source, EISDIR);
    int err = 0;
    int64_t before = r.bytes;
    if (!CopyWhole(in.get(), out.get(), buffer, r.bytes, &err, pump)) {
      // A read error names the source; a write error (a full disk) names the output.
      struct stat now {};
      const bool writeSide = err == ENOSPC || err == EDQUOT || err == EFBIG ||
                             (::fstat(out.get(), &now) == 0 && now.st_size < before);
      return fail(writeSide ? output : source, err);
    }
  }
  if (::close(out.release()) != 0) return fail(output, errno);
  if (::rename(tmp.c_str(), output.c_str()) != 0) return fail(output, errno);
  r.ok = true;
  return r;
}

}  // namespace vyro::mpegjoin
