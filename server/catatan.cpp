/*
 * Stamps each line with UTC time to the millisecond and writes it to stderr, under one mutex that
 * also guards the silence flag and the per-cause refusal counters.
 */
#include "server/catatan.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>

namespace server {
namespace {

std::mutex kunci_log;
bool senyap_ = false;

struct Hitungan {
  std::chrono::steady_clock::time_point terakhir;
  long tertahan = 0;
};
// `std::less<>` lets `find` take a string_view without building a string. Entries are never
// erased, so varying detail belongs in `rinci`, not in the cause.
std::map<std::string, Hitungan, std::less<>> tolakan;

// Takes no lock itself: callers already hold `kunci_log`, which is not recursive.
void tulis(std::string_view baris) {
  using namespace std::chrono;
  auto kini = system_clock::now();
  std::time_t t = system_clock::to_time_t(kini);
  auto ms = duration_cast<milliseconds>(kini.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char cap[40];
  std::strftime(cap, sizeof cap, "%Y-%m-%dT%H:%M:%S", &tm);
  // The explicit length is needed because a string_view need not end in a null.
  std::fprintf(stderr, "%s.%03lldZ %.*s\n", cap, static_cast<long long>(ms), static_cast<int>(baris.size()),
               baris.data());
}

}  // namespace

void catat_senyap(bool s) {
  std::lock_guard g(kunci_log);
  senyap_ = s;
}

void catat(std::string_view baris) {
  std::lock_guard g(kunci_log);
  if (!senyap_) tulis(baris);
}

// Ignores `senyap_`. Refusals of one cause at 0, 3, 7 and 12 s print at 0 and at 12, the latter
// with "[+2 sejak terakhir]".
void catat_tolak(std::string_view sebab, std::string_view rinci) {
  std::lock_guard g(kunci_log);
  auto kini = std::chrono::steady_clock::now();
  auto it = tolakan.find(sebab);
  if (it == tolakan.end()) {
    it = tolakan.emplace(std::string(sebab), Hitungan{kini, 0}).first;
  } else if (kini - it->second.terakhir < std::chrono::seconds(10)) {
    // `terakhir` stays put here, so a steady flood still prints every 10 s.
    ++it->second.tertahan;
    return;
  }
  std::string baris = "ditolak: ";
  baris.append(sebab);
  if (!rinci.empty()) baris.append(" (").append(rinci).append(")");
  if (it->second.tertahan > 0)
    baris.append(" [+").append(std::to_string(it->second.tertahan)).append(" sejak terakhir]");
  it->second.terakhir = kini;
  it->second.tertahan = 0;
  tulis(baris);
}

}  // namespace server
