#include "server/validasi.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "mesin/inti/utf8.hpp"

namespace server {
namespace {

bool kendali(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

// Characters that draw nothing or reorder what follows: with them one player can pass for
// another ("Adi" and "A\u202Eid" look alike), so they never reach a name or a chat line.
constexpr std::pair<char32_t, char32_t> TAK_TERLIHAT[] = {
    {0x00AD, 0x00AD},    // soft hyphen
    {0x034F, 0x034F},    // combining grapheme joiner
    {0x061C, 0x061C},    // Arabic letter mark
    {0x115F, 0x1160},    // Hangul fillers
    {0x17B4, 0x17B5},    // Khmer inherent vowels
    {0x180B, 0x180F},    // Mongolian selectors and vowel separator
    {0x200B, 0x200F},    // zero-width space/joiners, LRM, RLM
    {0x202A, 0x202E},    // bidirectional embeddings and overrides
    {0x2060, 0x206F},    // word joiner, invisible operators, isolates, deprecated format controls
    {0x3164, 0x3164},    // Hangul filler
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFEFF, 0xFEFF},    // zero-width no-break space
    {0xFFA0, 0xFFA0},    // half-width Hangul filler
    {0xFFF9, 0xFFFB},    // interlinear annotation
    {0x1D173, 0x1D17A},  // musical formatting
    {0xE0000, 0xE0FFF},  // tags and variation selectors supplement
};

// Spaces of other widths count as a plain space, so a name of them alone is empty.
constexpr char32_t SPASI[] = {0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
                              0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

bool tak_terlihat(char32_t c) {
  for (auto [a, b] : TAK_TERLIHAT)
    if (c >= a && c <= b) return true;
  return false;
}

bool spasi(char32_t c) { return std::find(std::begin(SPASI), std::end(SPASI), c) != std::end(SPASI); }

std::size_t panjang_utf8(std::string_view s, std::size_t i) { return mesin::utf8::urai(s.substr(i)).panjang; }

bool angka_hingga(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

}  // namespace

std::string rapikan_teks(std::string_view s, std::size_t maks) {
  std::string bersih;
  bersih.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto k = mesin::utf8::urai(s.substr(i));
    if (k.panjang == 0) {
      ++i;
      continue;
    }
    if (spasi(k.titik)) bersih.push_back(' ');
    else if (!kendali(k.titik) && !tak_terlihat(k.titik)) bersih.append(s.substr(i, k.panjang));
    i += k.panjang;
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
