/*
 * Decodes and encodes UTF-8 one code point at a time. `urai` is the strict decoder, and `sah` and
 * `ke_u32` loop over it, replacing what it rejects. `panjang` and `potong` count lead bytes
 * without decoding, so they expect text that is already valid.
 */
#include "mesin/inti/utf8.hpp"

namespace mesin::utf8 {

// The lead byte gives the length and the top bits, and each further byte adds six. C3 A9: 3, then
// (3 << 6) | 0x29 = 0xE9, length 2.
Kode urai(std::string_view s) {
  if (s.empty()) return {};
  const auto c = static_cast<unsigned char>(s[0]);
  if (c < 0x80) return {c, 1};
  std::size_t n = 0;
  char32_t titik = 0, terkecil = 0;
  if ((c & 0xE0) == 0xC0) n = 2, titik = c & 0x1F, terkecil = 0x80;
  else if ((c & 0xF0) == 0xE0) n = 3, titik = c & 0x0F, terkecil = 0x800;
  else if ((c & 0xF8) == 0xF0) n = 4, titik = c & 0x07, terkecil = 0x10000;
  else return {};
  if (s.size() < n) return {};
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return {};
    titik = (titik << 6) | (b & 0x3F);
  }
  // `terkecil` catches overlong forms: C0 80 decodes to 0, below 0x80.
  if (titik < terkecil || titik > 0x10FFFF || (titik >= 0xD800 && titik <= 0xDFFF)) return {};
  return {titik, n};
}

void tambah(std::string& keluar, char32_t t) {
  if (t > 0x10FFFF || (t >= 0xD800 && t <= 0xDFFF)) t = 0xFFFD;
  if (t < 0x80) {
    keluar += static_cast<char>(t);
  } else if (t < 0x800) {
    keluar += static_cast<char>(0xC0 | (t >> 6));
    keluar += static_cast<char>(0x80 | (t & 0x3F));
  } else if (t < 0x10000) {
    keluar += static_cast<char>(0xE0 | (t >> 12));
    keluar += static_cast<char>(0x80 | ((t >> 6) & 0x3F));
    keluar += static_cast<char>(0x80 | (t & 0x3F));
  } else {
    keluar += static_cast<char>(0xF0 | (t >> 18));
    keluar += static_cast<char>(0x80 | ((t >> 12) & 0x3F));
    keluar += static_cast<char>(0x80 | ((t >> 6) & 0x3F));
    keluar += static_cast<char>(0x80 | (t & 0x3F));
  }
}

std::string sah(std::string_view s) {
  std::string hasil;
  hasil.reserve(s.size());
  while (!s.empty()) {
    Kode k = urai(s);
    if (k.panjang == 0) {
      hasil += "\xEF\xBF\xBD";
      // Steps over one byte, so the loop advances and decoding resumes at the very next byte.
      k.panjang = 1;
    } else {
      hasil.append(s.data(), k.panjang);
    }
    s.remove_prefix(k.panjang);
  }
  return hasil;
}

std::size_t panjang(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string_view potong(std::string_view s, std::size_t n) {
  std::size_t karakter = 0;
  // Cuts at the lead byte of character `n`, counted from zero: "aéb" with n = 2 stops at byte 3
  // and gives "aé".
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && karakter++ == n) return s.substr(0, i);
  return s;
}

std::u32string ke_u32(std::string_view s) {
  std::u32string hasil;
  while (!s.empty()) {
    Kode k = urai(s);
    if (k.panjang == 0) k = {0xFFFD, 1};
    hasil += k.titik;
    s.remove_prefix(k.panjang);
  }
  return hasil;
}

}  // namespace mesin::utf8
