#include "server/validasi.hpp"

#include <cmath>
#include <numbers>

#include "mesin/inti/utf8.hpp"

namespace server {
namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is malformed.
std::size_t panjang_utf8(std::string_view s, std::size_t i) { return mesin::utf8::urai(s.substr(i)).panjang; }

bool kendali(std::string_view s, std::size_t i, std::size_t n) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (n == 1) return c < 0x20 || c == 0x7F;
  if (n == 2 && c == 0xC2) return static_cast<unsigned char>(s[i + 1]) < 0xA0;  // C1 controls
  return false;
}

bool angka_hingga(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

}  // namespace

std::string rapikan_teks(std::string_view s, std::size_t maks) {
  std::string bersih;
  bersih.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = panjang_utf8(s, i);
    if (n == 0) {
      ++i;
      continue;
    }
    if (!kendali(s, i, n)) bersih.append(s.substr(i, n));
    i += n;
  }
  auto a = bersih.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  bersih.erase(0, a);
  // Cut to `maks` code points, then trim the end.
  std::size_t titik = 0, i = 0;
  while (i < bersih.size() && titik < maks) {
    i += panjang_utf8(bersih, i);
    ++titik;
  }
  bersih.resize(i);
  while (!bersih.empty() && bersih.back() == ' ') bersih.pop_back();
  return bersih;
}

bool id_perangkat_sah(std::string_view id) {
  if (id.size() < ID_PERANGKAT_MIN || id.size() > ID_PERANGKAT_MAKS) return false;
  for (unsigned char c : id)
    if (c < 0x21 || c > 0x7E) return false;  // printable ASCII only
  return true;
}

Gerak baca_gerak(const nlohmann::json& d) {
  Gerak g;
  if (!d.is_object()) return g;
  if (auto it = d.find("p"); it != d.end() && it->is_array() && it->size() == 3 && angka_hingga((*it)[0]) &&
                             angka_hingga((*it)[1]) && angka_hingga((*it)[2])) {
    std::array<double, 3> p{};
    for (int k = 0; k < 3; ++k) p[k] = std::clamp((*it)[k].get<double>(), -BATAS_DUNIA, BATAS_DUNIA);
    g.p = p;
  }
  if (auto it = d.find("r"); it != d.end() && angka_hingga(*it)) {
    double r = std::remainder(it->get<double>(), 2 * std::numbers::pi);
    g.r = std::clamp(r, -std::numbers::pi, std::numbers::pi);
  }
  if (auto it = d.find("a"); it != d.end() && it->is_string()) {
    const auto& a = it->get_ref<const std::string&>();
    g.a = "diam";
    for (const char* nama : ANIMASI)
      if (a == nama) g.a = a;
  }
  return g;
}

std::optional<std::array<int, 6>> baca_avatar(const nlohmann::json& d) {
  if (!d.is_object()) return std::nullopt;
  std::array<int, 6> av{};
  for (std::size_t k = 0; k < KUNCI_AVATAR.size(); ++k) {
    auto it = d.find(KUNCI_AVATAR[k]);
    if (it == d.end() || !angka_hingga(*it)) continue;
    double v = std::trunc(it->get<double>());
    av[k] = static_cast<int>(std::clamp(v, 0.0, static_cast<double>(BATAS_AVATAR[k] - 1)));
  }
  return av;
}

nlohmann::json avatar_json(const std::array<int, 6>& av) {
  nlohmann::json j = nlohmann::json::object();
  for (std::size_t k = 0; k < KUNCI_AVATAR.size(); ++k) j[KUNCI_AVATAR[k]] = av[k];
  return j;
}

}  // namespace server
