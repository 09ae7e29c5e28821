#pragma once
// UTF-8, the one text encoding of the system: decoding, encoding, cleaning and cutting by
// characters, never inside a sequence.
#include <cstddef>
#include <string>
#include <string_view>

namespace mesin::utf8 {

struct Kode {
  char32_t titik = 0;       // the code point
  std::size_t panjang = 0;  // bytes it takes; 0 when the text does not start with a valid sequence
};

// The first code point of `s`. Overlong forms, surrogates and values past U+10FFFF are invalid.
Kode urai(std::string_view s);
void tambah(std::string& keluar, char32_t titik);
// `s` with every byte that starts no valid sequence replaced by U+FFFD.
std::string sah(std::string_view s);
// The number of characters (code points) of valid text.
std::size_t panjang(std::string_view s);
// The first `n` characters of valid text.
std::string_view potong(std::string_view s, std::size_t n);
// Code points of `s`, invalid bytes as U+FFFD.
std::u32string ke_u32(std::string_view s);

}  // namespace mesin::utf8
