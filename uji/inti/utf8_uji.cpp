/*
 * Checks UTF-8 decoding, encoding, repair, counting and cutting, with code points rather than
 * bytes as the unit of length for text.
 */
#include <gtest/gtest.h>

#include "mesin/inti/utf8.hpp"

using namespace mesin;

namespace {

TEST(Utf8, UraiMenolakBentukTidakSah) {
  struct Kasus {
    std::string teks;
    char32_t titik;
    std::size_t panjang;
  };
  const Kasus kasus[] = {
      {"a", U'a', 1},
      {"\xC2\xB7", U'·', 2},
      {"\xE2\x80\x94", U'—', 3},
      {"\xF0\x9F\x99\x82", 0x1F642, 4},
      {"\xC0\xAF", 0, 0},          // overlong '/'
      {"\xED\xA0\x80", 0, 0},      // surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xE2\x80", 0, 0},          // cut short
      {"\x80", 0, 0},              // continuation byte first
      {"", 0, 0},
  };
  for (auto& k : kasus) {
    auto r = utf8::urai(k.teks);
    // A length of 0 marks a rejected sequence, and titik is then not compared.
    EXPECT_EQ(r.panjang, k.panjang) << k.teks;
    if (k.panjang) EXPECT_EQ(r.titik, k.titik) << k.teks;
  }
}

TEST(Utf8, TambahLaluUraiKembaliSama) {
  // The values cover encodings of one to four bytes, including both ends of the range, U+0000 and
  // U+10FFFF.
  for (char32_t t : {U'\0', U'A', U'é', U'·', U'─', U'東', char32_t(0x1F642), char32_t(0x10FFFF)}) {
    std::string s;
    utf8::tambah(s, t);
    auto r = utf8::urai(s);
    EXPECT_EQ(r.titik, t);
    EXPECT_EQ(r.panjang, s.size());
  }
}

TEST(Utf8, SahPotongPanjang) {
  // The stray byte becomes U+FFFD, written as EF BF BD, and the text around it is kept.
  EXPECT_EQ(utf8::sah("ok\xFFok"), "ok\xEF\xBF\xBDok");
  EXPECT_EQ(utf8::panjang("Kafé · 東京"), 9u);
  EXPECT_EQ(utf8::potong("Kafé · 東京", 4), "Kafé");
  EXPECT_EQ(utf8::potong("東京", 1), "東");
  EXPECT_EQ(utf8::potong("abc", 10), "abc");
  EXPECT_EQ(utf8::ke_u32("a·\xFF"), (std::u32string{U'a', U'·', 0xFFFD}));
}

}  // namespace
