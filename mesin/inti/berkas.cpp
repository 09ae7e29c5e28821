/*
 * Replaces a whole file by way of a temporary one, which is renamed over the target only after a
 * full write, flush and close. tulis_bila_berubah compares the contents first and goes on to
 * tulis_atomik only when they differ.
 */
#include "mesin/inti/berkas.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace mesin {

bool tulis_atomik(const std::filesystem::path& jalur, std::string_view isi, unsigned izin) {
  std::error_code ec;
  // An error is not looked at here, because a folder that is still absent makes the open below
  // fail.
  if (jalur.has_parent_path()) std::filesystem::create_directories(jalur.parent_path(), ec);
  std::filesystem::path sementara = jalur;
  // The process number keeps two processes from writing the same temporary file.
  sementara += ".tmp-" + std::to_string(::getpid());
  int fd = ::open(sementara.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(izin));
  if (fd < 0) return false;
  const char* p = isi.data();
  std::size_t sisa = isi.size();
  bool baik = true;
  while (sisa > 0) {
    ssize_t n = ::write(fd, p, sisa);
    if (n < 0) {
      if (errno == EINTR) continue;
      baik = false;
      break;
    }
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
    p += n;
    sisa -= static_cast<std::size_t>(n);
  }
  baik = baik && ::fsync(fd) == 0;
  // The close stands first in the expression so that it also runs after a failed write.
  baik = (::close(fd) == 0) && baik;
  if (baik) baik = ::rename(sementara.c_str(), jalur.c_str()) == 0;
  if (!baik) ::unlink(sementara.c_str());
  return baik;
}

namespace {

bool sama_dengan_berkas(const std::filesystem::path& jalur, std::string_view isi) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(jalur, ec) || std::filesystem::file_size(jalur, ec) != isi.size()) return false;
  std::ifstream f(jalur, std::ios::binary);
  const std::string lama((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return lama == isi;
}

}  // namespace

bool tulis_bila_berubah(const std::filesystem::path& jalur, std::string_view isi, unsigned izin) {
  if (isi.empty()) return false;
  if (sama_dengan_berkas(jalur, isi)) return true;
  return tulis_atomik(jalur, isi, izin);
}

}  // namespace mesin
