#pragma once
// Session tokens: "<user id>.<expiry unix seconds>.<hex HMAC-SHA256 of the first two parts>",
// signed with the server's secret. Stateless, so a restart keeps sessions valid.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

std::string buat_token(std::string_view rahasia, std::string_view id_pengguna, std::int64_t kedaluwarsa);

struct IsiToken {
  std::string id_pengguna;
  std::int64_t kedaluwarsa = 0;
};

enum class HasilToken { sah, rusak, palsu, kedaluwarsa };

// Checks shape, signature (constant-time) and expiry against `kini` (unix seconds).
HasilToken periksa_token(std::string_view rahasia, std::string_view token, std::int64_t kini, IsiToken* keluar);

std::string hex(const unsigned char* data, std::size_t n);
// `n` random bytes from the OS CSPRNG as lower-case hex; "" if the generator fails.
std::string acak_hex(std::size_t n);
// `n` random characters of [0-9a-z] from the same generator; "" if it fails.
std::string acak_id(std::size_t n);

}  // namespace server
