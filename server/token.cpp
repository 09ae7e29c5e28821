/*
 * Signs and checks tokens with a keyed hash, and supplies random hex strings and ids. Issuing and
 * checking both run tanda over the same text, id, dot and expiry, so a check recomputes the
 * signature from the received bytes and compares. No state is kept between calls.
 */
#include "server/token.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <charconv>

namespace server {

std::string hex(const unsigned char* data, std::size_t n) {
  static const char* digit = "0123456789abcdef";
  std::string s(n * 2, '0');
  for (std::size_t i = 0; i < n; ++i) {
    s[2 * i] = digit[data[i] >> 4];
    s[2 * i + 1] = digit[data[i] & 15];
  }
  return s;
}

std::string acak_hex(std::size_t n) {
  std::string b(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), static_cast<int>(n)) != 1) return "";
  return hex(reinterpret_cast<const unsigned char*>(b.data()), n);
}

std::string acak_id(std::size_t n) {
  static constexpr char ABJAD[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string id;
  while (id.size() < n) {
    unsigned char b[32];
    if (RAND_bytes(b, sizeof b) != 1) return "";
    // Byte 251 gives index 35, 'z'; 252 to 255 would land on '0' to '3' again and favour them, so
    // they are dropped and the outer loop draws another block until the id is full.
    for (unsigned char c : b)
      if (c < 252 && id.size() < n) id.push_back(ABJAD[c % 36]);  // 252 = 7 * 36: no bias
  }
  return id;
}

namespace {

std::string tanda(std::string_view rahasia, std::string_view isi) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (!HMAC(EVP_sha256(), rahasia.data(), static_cast<int>(rahasia.size()),
            reinterpret_cast<const unsigned char*>(isi.data()), isi.size(), mac, &n))
    return "";
  return hex(mac, n);
}

// The dot must stay out of this set because it separates the token's fields. buat_token does not
// apply this check, so its caller must pass an id that fits, or periksa_token answers rusak.
bool id_aman(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-')) return false;
  return true;
}

}  // namespace

std::string buat_token(std::string_view rahasia, std::string_view id, std::int64_t kedaluwarsa) {
  std::string isi(id);
  isi.append(".").append(std::to_string(kedaluwarsa));
  std::string mac = tanda(rahasia, isi);
  if (mac.empty()) return "";
  return isi + "." + mac;
}

HasilToken periksa_token(std::string_view rahasia, std::string_view token, std::int64_t kini, IsiToken* keluar) {
  if (token.size() > 256) return HasilToken::rusak;
  auto t1 = token.find('.');
  auto t2 = t1 == std::string_view::npos ? t1 : token.find('.', t1 + 1);
  if (t2 == std::string_view::npos) return HasilToken::rusak;
  std::string_view id = token.substr(0, t1);
  std::string_view exp = token.substr(t1 + 1, t2 - t1 - 1);
  std::string_view mac = token.substr(t2 + 1);
  std::int64_t e = 0;
  auto [p, ec] = std::from_chars(exp.data(), exp.data() + exp.size(), e);
  // The number must fill its whole field, so "12x" and an empty expiry are both rusak. 64 is the
  // hex length of a 32-byte SHA-256 MAC.
  if (!id_aman(id) || ec != std::errc() || p != exp.data() + exp.size() || mac.size() != 64) return HasilToken::rusak;
  std::string benar = tanda(rahasia, token.substr(0, t2));
  // If hashing failed, benar is empty and the length test already ends in palsu.
  if (benar.size() != mac.size() || CRYPTO_memcmp(benar.data(), mac.data(), mac.size()) != 0) return HasilToken::palsu;
  // Expiry comes after the signature, so kedaluwarsa is reported only for a correctly signed
  // token. One whose expiry equals kini has already expired, and keluar is written only for sah.
  if (e <= kini) return HasilToken::kedaluwarsa;
  if (keluar) *keluar = IsiToken{std::string(id), e};
  return HasilToken::sah;
}

}  // namespace server
