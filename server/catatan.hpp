#pragma once
// Timestamped log lines on stderr, and refusals logged once per cause (then at most every 10 s
// with the number suppressed meanwhile), so a flood cannot fill the log. Never log secrets.
#include <string>
#include <string_view>

namespace server {

void catat(std::string_view baris);
// `sebab` names the kind of refusal ("token palsu", "pesan terlalu besar"...); `rinci` adds context
// that is safe to print (a user id, an address), never a token or a key.
void catat_tolak(std::string_view sebab, std::string_view rinci = {});
// When true, only refusals and errors are printed (tests and benchmarks).
void catat_senyap(bool senyap);

}  // namespace server
