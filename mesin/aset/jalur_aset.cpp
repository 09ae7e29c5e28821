/*
 * Turns packaged paths into files: a path is checked as text, then joined to the tree's root. The
 * root is looked up anew on each call, so a change made by ganti_akar applies from the next lookup
 * on.
 */
#include "mesin/aset/jalur_aset.hpp"

#include <cstdlib>
#include <mutex>
#include <string>

#ifndef TELVIRA_ASET_DIR
#define TELVIRA_ASET_DIR "paket"
#endif

namespace mesin {

namespace {
// Read by loader workers too, so it is guarded.
std::mutex kunci_akar;
std::filesystem::path akar_ganti;
}  // namespace

std::filesystem::path JalurAset::akar() {
  {
    std::lock_guard lk(kunci_akar);
    if (!akar_ganti.empty()) return akar_ganti;
  }
  if (const char* e = std::getenv("TELVIRA_ASET"); e && *e) return e;
  return TELVIRA_ASET_DIR;
}

void JalurAset::ganti_akar(const std::filesystem::path& akar) {
  std::lock_guard lk(kunci_akar);
  akar_ganti = akar;
}

std::optional<std::filesystem::path> JalurAset::berkas(std::string_view jalur) {
  if (jalur.empty()) return std::nullopt;
  std::filesystem::path p{std::string(jalur)};
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return std::nullopt;
  // A step must equal ".." to be refused: "kota/../x.glb" gives nothing, "a..b.glb" passes.
  for (const auto& bagian : p)
    if (bagian == "..") return std::nullopt;
  return akar() / p;
}

bool JalurAset::ada(std::string_view jalur) {
  auto f = berkas(jalur);
  // With an error code a failed lookup counts as false instead of throwing.
  std::error_code ec;
  return f && std::filesystem::is_regular_file(*f, ec);
}

}  // namespace mesin
