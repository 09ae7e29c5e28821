/*
 * Keeps settings as named sections of key and value pairs and turns them to and from text. For
 * loading, muat_teks cuts the text into lines, joins the lines of a value that is still open, has
 * Pembaca read it through baca_nilai and stores it with atur. For saving, sebagai_teks writes the
 * same layout, with tulis visiting each value. The getters look a key up through _cari and fall
 * back on the caller's default. Loading replaces what was held before, and a failed load leaves no
 * sections at all.
 */
#include "mesin/inti/setelan.hpp"

#include "mesin/inti/utf8.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace mesin {

namespace {

// Writes only escapes that Pembaca::teks reads back. Line breaks are escaped too, so a written
// string stays on one line.
void tulis_teks(std::string& keluar, std::string_view s) {
  keluar += '"';
  // Read as unsigned, since a negative char would pass the `< 0x20` test below and break up UTF-8
  // sequences.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        keluar += "\\\"";
        break;
      case '\\':
        keluar += "\\\\";
        break;
      case '\n':
        keluar += "\\n";
        break;
      case '\r':
        keluar += "\\r";
        break;
      case '\t':
        keluar += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          keluar += buf;
        } else {
          keluar += static_cast<char>(c);  // UTF-8 passes through as it is
        }
    }
  }
  keluar += '"';
}

// Lists and maps call back into this function for their elements, so nesting needs no extra state.
void tulis(std::string& keluar, const Nilai& n) {
  struct Penulis {
    std::string& k;
    void operator()(std::monostate) const { k += "null"; }
    void operator()(bool b) const { k += b ? "true" : "false"; }
    void operator()(std::int64_t v) const { k += std::to_string(v); }
    void operator()(double v) const {
      // These words are spelled out to match what `kata` accepts; left to the code below, they
      // would gain a ".0" and no longer be readable.
      if (std::isnan(v)) {
        k += "nan";
        return;
      }
      if (std::isinf(v)) {
        k += v > 0 ? "inf" : "-inf";
        return;
      }
      char buf[32];
      auto [akhir, ec] = std::to_chars(buf, buf + sizeof buf, v);  // shortest exact form
      // For example, 3.0 comes out as "3" and becomes "3.0", while 1e+20 already holds an 'e' and
      // stays as it is.
      std::string s(buf, akhir);
      // A real always shows it is one, so it reads back as a real.
      if (s.find_first_of(".eE") == std::string::npos) s += ".0";
      k += s;
    }
    void operator()(const std::string& s) const { tulis_teks(k, s); }
    void operator()(const Daftar& d) const {
      k += '[';
      for (std::size_t i = 0; i < d.size(); ++i) {
        if (i) k += ", ";
        tulis(k, d[i]);
      }
      k += ']';
    }
    void operator()(const Peta& p) const {
      k += '{';
      bool pertama = true;
      for (auto& [kunci, nilai] : p) {
        if (!pertama) k += ", ";
        pertama = false;
        tulis_teks(k, kunci);
        k += ": ";
        tulis(k, nilai);
      }
      k += '}';
    }
  };
  std::visit(Penulis{keluar}, n.isi);
}

// A strict recursive reader; any fault makes the whole value unreadable.
class Pembaca {
 public:
  explicit Pembaca(std::string_view s) : _s(s) {}

  // Picks the reader by the first character after white space. The outermost value has depth 0 and
  // each bracket adds one, so an element inside 65 nested lists is refused; the limit keeps deep
  // input from using up the stack.
  std::optional<Nilai> nilai(int kedalaman = 0) {
    if (kedalaman > 64) return std::nullopt;
    lewati_spasi();
    if (_i >= _s.size()) return std::nullopt;
    char c = _s[_i];
    if (c == '"') {
      auto t = teks();
      if (!t) return std::nullopt;
      return Nilai(std::move(*t));
    }
    if (c == '[') return daftar(kedalaman);
    if (c == '{') return peta(kedalaman);
    return kata();
  }

  // Trailing white space is allowed, but nothing else may follow a value.
  bool habis() {
    lewati_spasi();
    return _i >= _s.size();
  }

 private:
  void lewati_spasi() {
    while (_i < _s.size() && (_s[_i] == ' ' || _s[_i] == '\t' || _s[_i] == '\n' || _s[_i] == '\r')) ++_i;
  }

  // Expects `_i` on the opening quote and leaves it just past the closing one. Raw line breaks
  // inside the quotes are kept, which lets a string span lines.
  std::optional<std::string> teks() {
    ++_i;  // opening quote
    std::string k;
    while (_i < _s.size()) {
      char c = _s[_i++];
      if (c == '"') return k;
      if (c != '\\') {
        k += c;
        continue;
      }
      if (_i >= _s.size()) return std::nullopt;
      char e = _s[_i++];
      switch (e) {
        case '"':
          k += '"';
          break;
        case '\\':
          k += '\\';
          break;
        case '/':
          k += '/';
          break;
        case 'n':
          k += '\n';
          break;
        case 'r':
          k += '\r';
          break;
        case 't':
          k += '\t';
          break;
        case 'u': {
          // The length is checked before four digits are read, so a cut-off escape cannot run past
          // the end of the text.
          if (_i + 4 > _s.size()) return std::nullopt;
          std::uint32_t cp = 0;
          auto [p, ec] = std::from_chars(_s.data() + _i, _s.data() + _i + 4, cp, 16);
          // The end pointer must be checked as well: from_chars stops quietly at the first
          // character that is not a hex digit, so "00g1" would pass as 0.
          if (ec != std::errc() || p != _s.data() + _i + 4) return std::nullopt;
          _i += 4;
          utf8::tambah(k, cp);
          break;
        }
        default:
          return std::nullopt;
      }
    }
    return std::nullopt;  // unterminated
  }

  std::optional<Nilai> daftar(int kedalaman) {
    ++_i;
    Daftar d;
    lewati_spasi();
    // The empty list is handled apart because the loop below asks for a value before it looks for
    // ']'. For the same reason "[1,]" is refused: `kata` finds an empty word after the comma.
    if (_i < _s.size() && _s[_i] == ']') {
      ++_i;
      return Nilai(std::move(d));
    }
    for (;;) {
      auto n = nilai(kedalaman + 1);
      if (!n) return std::nullopt;
      d.push_back(std::move(*n));
      lewati_spasi();
      if (_i >= _s.size()) return std::nullopt;
      char c = _s[_i++];
      if (c == ']') return Nilai(std::move(d));
      if (c != ',') return std::nullopt;
    }
  }

  std::optional<Nilai> peta(int kedalaman) {
    ++_i;
    Peta p;
    lewati_spasi();
    if (_i < _s.size() && _s[_i] == '}') {
      ++_i;
      return Nilai(std::move(p));
    }
    for (;;) {
      lewati_spasi();
      // Keys must be quoted. This also refuses a comma before the closing brace, since '}' is not
      // a quote.
      if (_i >= _s.size() || _s[_i] != '"') return std::nullopt;
      auto kunci = teks();
      if (!kunci) return std::nullopt;
      lewati_spasi();
      if (_i >= _s.size() || _s[_i] != ':') return std::nullopt;
      ++_i;
      auto n = nilai(kedalaman + 1);
      if (!n) return std::nullopt;
      // When a key is repeated within one map, the last value wins.
      p.insert_or_assign(std::move(*kunci), std::move(*n));
      lewati_spasi();
      if (_i >= _s.size()) return std::nullopt;
      char c = _s[_i++];
      if (c == '}') return Nilai(std::move(p));
      if (c != ',') return std::nullopt;
    }
  }

  // Reads a bare word up to a separator and leaves the separator unread: in "[1,2]" it takes "1"
  // and `daftar` then consumes the comma.
  std::optional<Nilai> kata() {
    std::size_t awal = _i;
    while (_i < _s.size() && _s[_i] != ',' && _s[_i] != ']' && _s[_i] != '}' && _s[_i] != ' ' && _s[_i] != '\t' &&
           _s[_i] != '\n' && _s[_i] != '\r')
      ++_i;
    std::string_view w = _s.substr(awal, _i - awal);
    // The fixed words are tested before the number rules, because "true" and "false" contain an
    // 'e' and would be taken for reals.
    if (w == "true") return Nilai(true);
    if (w == "false") return Nilai(false);
    if (w == "null") return Nilai();
    if (w == "nan") return Nilai(std::nan(""));
    if (w == "inf") return Nilai(HUGE_VAL);
    if (w == "-inf") return Nilai(-HUGE_VAL);
    if (w.empty()) return std::nullopt;
    const char* a = w.data();
    const char* b = w.data() + w.size();
    // The spelling decides the type: "3" is a whole number and "3.0" a real, as `tulis` writes
    // them. A whole number too large for 64 bits is refused rather than turned into a real.
    if (w.find_first_of(".eE") == std::string_view::npos) {
      std::int64_t v = 0;
      auto [p, ec] = std::from_chars(a, b, v);
      if (ec != std::errc() || p != b) return std::nullopt;
      return Nilai(v);
    }
    double v = 0;
    auto [p, ec] = std::from_chars(a, b, v);
    if (ec != std::errc() || p != b) return std::nullopt;
    return Nilai(v);
  }

  // Only a view is kept, so the text must outlive the reader. `_i` is the next unread byte and
  // never moves back.
  std::string_view _s;
  std::size_t _i = 0;
};

// Dropping '\r' as well lets files with Windows line ends read the same.
std::string_view rapikan(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Brackets still open at the end of `s` (outside strings); negative when the text is malformed.
int kedalaman_terbuka(std::string_view s) {
  int d = 0;
  bool dalam_teks = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (dalam_teks) {
      // Steps over the escaped character, so \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') dalam_teks = false;
      continue;
    }
    if (c == '"') dalam_teks = true;
    else if (c == '[' || c == '{') ++d;
    else if (c == ']' || c == '}') --d;
    // Stops at the first surplus closing bracket; otherwise "][" would add up to 0 and look
    // balanced.
    if (d < 0) return -1;
  }
  // An open string counts as one more level, so a value cut off inside quotes also asks for
  // another line.
  return dalam_teks ? d + 1 : d;
}

}  // namespace

std::string tulis_nilai(const Nilai& n) {
  std::string s;
  tulis(s, n);
  return s;
}

std::optional<Nilai> baca_nilai(std::string_view teks) {
  Pembaca p(teks);
  auto n = p.nilai();
  // A readable start is not enough: for "1 2" the reader takes the 1, and the leftover 2 makes the
  // whole text fail.
  if (!n || !p.habis()) return std::nullopt;
  return n;
}

bool Setelan::muat_teks(std::string_view teks) {
  _bagian.clear();
  std::string bagian;
  std::size_t i = 0;
  // Drops the sections stored so far, so that a fault halfway does not leave half of the settings
  // in place.
  auto gagal = [&] {
    _bagian.clear();
    return false;
  };
  while (i < teks.size()) {
    std::size_t akhir = teks.find('\n', i);
    if (akhir == std::string_view::npos) akhir = teks.size();
    std::string_view baris = rapikan(teks.substr(i, akhir - i));
    // Moves on before the line is examined, so the `continue` branches below cannot loop on the
    // same line.
    i = akhir + 1;
    if (baris.empty() || baris.front() == ';' || baris.front() == '#') continue;
    if (baris.front() == '[') {
      // The length test refuses "[]", a section with no name.
      if (baris.back() != ']' || baris.size() < 3) return gagal();
      // Only the name is remembered; a section comes into being with its first key, in `atur`.
      bagian = std::string(baris.substr(1, baris.size() - 2));
      continue;
    }
    // The first '=' divides key from value, so a value may contain more of them. A key that comes
    // before any section header is refused.
    auto sama = baris.find('=');
    if (sama == std::string_view::npos || bagian.empty()) return gagal();
    std::string kunci(rapikan(baris.substr(0, sama)));
    if (kunci.empty()) return gagal();
    // A value may span lines while its brackets or quotes are open.
    std::string nilai(rapikan(baris.substr(sama + 1)));
    // For "a=[1," the depth is 1, so the next line "2]" is added; the depth is then 0 and the
    // joined text is parsed as one list.
    int d = kedalaman_terbuka(nilai);
    while (d > 0 && i < teks.size()) {
      std::size_t a = teks.find('\n', i);
      if (a == std::string_view::npos) a = teks.size();
      nilai += '\n';
      // Added untrimmed, since spaces at either end may lie inside an open string.
      nilai += teks.substr(i, a - i);
      i = a + 1;
      d = kedalaman_terbuka(nilai);
    }
    // Text that ended with brackets still open, or closed too many, is refused here.
    auto n = baca_nilai(nilai);
    if (!n) return gagal();
    // A repeated key overwrites the earlier value, and a section header that appears twice adds to
    // the first section.
    atur(bagian, kunci, std::move(*n));
  }
  return true;
}

std::string Setelan::sebagai_teks() const {
  std::string s;
  for (auto& b : _bagian) {
    if (!s.empty()) s += '\n';
    s += '[' + b.nama + "]\n\n";
    for (auto& [k, n] : b.isi) s += k + '=' + tulis_nilai(n) + '\n';
  }
  return s;
}

bool Setelan::muat(const std::filesystem::path& jalur) {
  _bagian.clear();
  std::ifstream f(jalur, std::ios::binary);
  if (!f) return false;
  std::ostringstream isi;
  isi << f.rdbuf();
  // An empty file sets the fail flag on `isi`, not on `f`, so it loads as empty settings; only a
  // read error on the file counts as failure.
  if (f.bad()) return false;
  return muat_teks(isi.str());
}

// No mode is passed, so the file gets the private default of tulis_atomik.
bool Setelan::simpan(const std::filesystem::path& jalur) const { return tulis_atomik(jalur, sebagai_teks()); }

// The pointer leads into the stored entries and holds only until the settings are next changed, so
// the getters copy the value before returning.
const Nilai* Setelan::_cari(const std::string& bagian, const std::string& kunci) const {
  for (auto& b : _bagian)
    if (b.nama == bagian)
      for (auto& [k, n] : b.isi)
        if (k == kunci) return &n;
  return nullptr;
}

Nilai Setelan::ambil(const std::string& bagian, const std::string& kunci, Nilai bawaan) const {
  const Nilai* n = _cari(bagian, kunci);
  return n ? *n : bawaan;
}

bool Setelan::ada(const std::string& bagian, const std::string& kunci) const { return _cari(bagian, kunci); }

// Replacing a value keeps its place, and new keys and sections go to the end, so a load and save
// keeps the order of the file.
void Setelan::atur(const std::string& bagian, const std::string& kunci, Nilai nilai) {
  for (auto& b : _bagian) {
    if (b.nama != bagian) continue;
    for (auto& [k, n] : b.isi)
      if (k == kunci) {
        n = std::move(nilai);
        return;
      }
    b.isi.emplace_back(kunci, std::move(nilai));
    return;
  }
  _bagian.push_back({bagian, {{kunci, std::move(nilai)}}});
}

// The section stays even when its last key goes, and sebagai_teks still writes its header.
void Setelan::hapus(const std::string& bagian, const std::string& kunci) {
  for (auto& b : _bagian)
    if (b.nama == bagian) std::erase_if(b.isi, [&](auto& e) { return e.first == kunci; });
}

std::string Setelan::teks(const std::string& bagian, const std::string& kunci, std::string bawaan) const {
  const Nilai* n = _cari(bagian, kunci);
  auto* v = n ? n->sebagai<std::string>() : nullptr;
  return v ? *v : bawaan;
}

std::int64_t Setelan::bulat(const std::string& bagian, const std::string& kunci, std::int64_t bawaan) const {
  const Nilai* n = _cari(bagian, kunci);
  auto* v = n ? n->sebagai<std::int64_t>() : nullptr;
  return v ? *v : bawaan;
}

double Setelan::real(const std::string& bagian, const std::string& kunci, double bawaan) const {
  const Nilai* n = _cari(bagian, kunci);
  if (!n) return bawaan;
  if (auto* v = n->sebagai<double>()) return *v;
  // Whole numbers are accepted too, because a setting written by hand as "3" is read as an integer
  // and would otherwise yield the default.
  if (auto* v = n->sebagai<std::int64_t>()) return static_cast<double>(*v);
  return bawaan;
}

bool Setelan::benar(const std::string& bagian, const std::string& kunci, bool bawaan) const {
  const Nilai* n = _cari(bagian, kunci);
  auto* v = n ? n->sebagai<bool>() : nullptr;
  return v ? *v : bawaan;
}

Daftar Setelan::daftar(const std::string& bagian, const std::string& kunci, Daftar bawaan) const {
  const Nilai* n = _cari(bagian, kunci);
  auto* v = n ? n->sebagai<Daftar>() : nullptr;
  return v ? *v : bawaan;
}

Peta Setelan::peta(const std::string& bagian, const std::string& kunci, Peta bawaan) const {
  const Nilai* n = _cari(bagian, kunci);
  auto* v = n ? n->sebagai<Peta>() : nullptr;
  return v ? *v : bawaan;
}

}  // namespace mesin
