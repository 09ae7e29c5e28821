#include "server/validasi.hpp"

#include <algorithm>
#include <charconv>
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

// What each valid movement field becomes, for both readers.
std::array<double, 3> posisi_sah(const std::array<double, 3>& p) {
  return {std::clamp(p[0], -BATAS_DUNIA, BATAS_DUNIA), std::clamp(p[1], -BATAS_DUNIA, BATAS_DUNIA),
          std::clamp(p[2], -BATAS_DUNIA, BATAS_DUNIA)};
}
double arah_sah(double r) {
  return std::clamp(std::remainder(r, 2 * std::numbers::pi), -std::numbers::pi, std::numbers::pi);
}
std::string animasi_sah(std::string_view a) {
  for (const char* nama : ANIMASI)
    if (a == nama) return std::string(a);
  return "diam";
}

// A reader of the compact movement: each step takes one token at `i` or says no.
class BacaRingkas {
 public:
  explicit BacaRingkas(std::string_view s) : _s(s) {}
  bool habis() const { return _i == _s.size(); }
  bool makan(char c) {
    if (_i >= _s.size() || _s[_i] != c) return false;
    ++_i;
    return true;
  }
  // A number exactly as JSON writes one; long ones, and any the conversion cannot take
  // (out of range), are left to the general reader.
  bool angka(double& v) {
    const std::size_t awal = _i;
    std::size_t j = _i;
    bool bulat = true;
    auto digit = [&] {
      const std::size_t k = j;
      while (j < _s.size() && _s[j] >= '0' && _s[j] <= '9') ++j;
      return j > k;
    };
    if (j < _s.size() && _s[j] == '-') ++j;
    if (j < _s.size() && _s[j] == '0') ++j;
    else if (j >= _s.size() || _s[j] < '1' || _s[j] > '9' || !digit()) return false;
    if (j < _s.size() && _s[j] == '.') {
      bulat = false;
      ++j;
      if (!digit()) return false;
    }
    if (j < _s.size() && (_s[j] == 'e' || _s[j] == 'E')) {
      bulat = false;
      ++j;
      if (j < _s.size() && (_s[j] == '+' || _s[j] == '-')) ++j;
      if (!digit()) return false;
    }
    if (j - awal > 24) return false;
    auto [ujung, ec] = std::from_chars(_s.data() + awal, _s.data() + j, v);
    if (ec != std::errc{} || ujung != _s.data() + j || !std::isfinite(v)) return false;
    if (bulat) v += 0.0;  // "-0" reads as the integer 0
    _i = j;
    return true;
  }
  // Text of printable ASCII without escapes.
  bool teks(std::string_view& t) {
    if (!makan('"')) return false;
    const std::size_t awal = _i;
    while (_i < _s.size() && _s[_i] != '"') {
      const unsigned char c = static_cast<unsigned char>(_s[_i]);
      if (c < 0x20 || c >= 0x7F || c == '\\') return false;
      ++_i;
    }
    if (_i >= _s.size()) return false;
    t = _s.substr(awal, _i - awal);
    ++_i;
    return true;
  }

 private:
  std::string_view _s;
  std::size_t _i = 0;
};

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
    g.p = posisi_sah({(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>()});
  }
  if (auto it = d.find("r"); it != d.end() && angka_hingga(*it)) g.r = arah_sah(it->get<double>());
  if (auto it = d.find("a"); it != d.end() && it->is_string()) g.a = animasi_sah(it->get_ref<const std::string&>());
  return g;
}

std::optional<Gerak> baca_gerak_ringkas(std::string_view payload) {
  BacaRingkas b(payload);
  Gerak g;
  if (!b.makan('{')) return std::nullopt;
  if (b.makan('}')) return b.habis() ? std::optional(g) : std::nullopt;
  do {
    std::string_view kunci;
    if (!b.teks(kunci) || kunci.size() != 1 || !b.makan(':')) return std::nullopt;
    if (kunci == "p" && !g.p) {
      std::array<double, 3> p{};
      if (!b.makan('[') || !b.angka(p[0]) || !b.makan(',') || !b.angka(p[1]) || !b.makan(',') || !b.angka(p[2]) ||
          !b.makan(']'))
        return std::nullopt;
      g.p = posisi_sah(p);
    } else if (kunci == "r" && !g.r) {
      double r = 0;
      if (!b.angka(r)) return std::nullopt;
      g.r = arah_sah(r);
    } else if (kunci == "a" && !g.a) {
      std::string_view a;
      if (!b.teks(a)) return std::nullopt;
      g.a = animasi_sah(a);
    } else {
      return std::nullopt;  // another key, or one given twice
    }
  } while (b.makan(','));
  if (!b.makan('}') || !b.habis()) return std::nullopt;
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
