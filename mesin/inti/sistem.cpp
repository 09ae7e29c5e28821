#include "mesin/inti/sistem.hpp"

#include <SDL.h>
#include <malloc.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "mesin/inti/putaran.hpp"
#include "mesin/inti/setelan.hpp"

extern char** environ;

namespace mesin {

namespace {

// Empty until `atur_argumen` fills it.
std::vector<std::string>& argumen() {
  static std::vector<std::string> a;
  return a;
}

// While this holds a value, `tanggal_lokal` returns it instead of reading the clock; setting it to
// nothing brings the clock back.
std::optional<std::string>& tanggal_tetap() {
  static std::optional<std::string> t;
  return t;
}

std::string& klip_cadangan() {
  static std::string s;
  return s;
}

std::vector<std::string>& log_baris() {
  static std::vector<std::string> l;
  return l;
}

// Upper bound of the lines kept in memory; the standard error output is not limited by it.
constexpr std::size_t LOG_SIMPAN = 256;

// Zero point of `tik_ms`. The steady clock does not jump when the system time is changed.
const auto g_mulai = std::chrono::steady_clock::now();

// Each byte gives two digits, high half first: 0xA7 becomes "a7". The 32-byte digest thus gives 64
// characters.
std::string sha256_hex(std::string_view s) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(s.data(), s.size(), md, &n, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string k;
  for (unsigned i = 0; i < n; ++i) {
    k += hex[md[i] >> 4];
    k += hex[md[i] & 15];
  }
  return k;
}

// A file that cannot be opened gives an empty string, which `id_perangkat` takes as the signal to
// try its next source.
std::string baca_baris_pertama(const char* jalur) {
  std::ifstream f(jalur);
  std::string s;
  if (f) std::getline(f, s);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

bool sdl_video_siap() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void Sistem::atur_argumen(int argc, char** argv) {
  auto& a = argumen();
  a.clear();
  bool sesudah = false;
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    // Just the first "--" is a separator. From `prog -v -- a -- b` the user arguments are "a",
    // "--", "b"; the "-v" before it is dropped.
    if (!sesudah && s == "--") {
      sesudah = true;
      continue;
    }
    if (sesudah) a.push_back(std::move(s));
  }
}

const std::vector<std::string>& Sistem::argumen_pengguna() { return argumen(); }

std::filesystem::path Sistem::direktori_data() {
  std::filesystem::path d;
  // A variable that is set but empty counts as unset here and in the branches below.
  if (const char* e = std::getenv("TELVIRA_DATA_DIR"); e && *e) {
    d = e;
  } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    d = std::filesystem::path(x) / "telvira";
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    d = std::filesystem::path(h) / ".local" / "share" / "telvira";
  } else {
    d = std::filesystem::temp_directory_path() / "telvira";
  }
  // A failure to create the folder is not reported: the path comes back either way, and the first
  // write into it shows the problem.
  std::error_code ec;
  std::filesystem::create_directories(d, ec);
  return d;
}

std::string Sistem::id_perangkat() {
  std::string mesin = baca_baris_pertama("/etc/machine-id");
  if (mesin.empty()) mesin = baca_baris_pertama("/var/lib/dbus/machine-id");
  if (mesin.empty()) return "";
  std::error_code ec;
  // Resolves links and ".." so that two spellings of one folder give the same id.
  auto data = std::filesystem::weakly_canonical(direktori_data(), ec);
  // The line breaks keep the parts apart in the hashed text. 32 hex digits keep the first 128 bits
  // of the hash.
  return sha256_hex("telvira-perangkat\n" + mesin + "\n" + data.string()).substr(0, 32);
}

std::string Sistem::tanggal_lokal() {
  if (tanggal_tetap()) return *tanggal_tetap();
  std::time_t t = std::time(nullptr);
  std::tm lokal{};
  localtime_r(&t, &lokal);
  // Ten characters and the terminator fit, as in "2031-04-09".
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &lokal);
  return buf;
}

void Sistem::ganti_tanggal(std::optional<std::string> tanggal) { tanggal_tetap() = std::move(tanggal); }

std::int64_t Sistem::waktu_unix() { return static_cast<std::int64_t>(std::time(nullptr)); }

double Sistem::waktu_unix_presisi() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::uint64_t Sistem::tik_ms() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now() - g_mulai).count());
}

std::uint32_t Sistem::acak_u32() {
  // Seeded once, on the first call; later calls advance the same generator, which has no lock of
  // its own.
  static std::mt19937 gen([] {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd()};
    return std::mt19937(seq);
  }());
  return static_cast<std::uint32_t>(gen());
}

bool Sistem::url_boleh(std::string_view url) {
  auto mulai_dengan = [&](std::string_view awalan) {
    if (url.size() <= awalan.size()) return false;
    for (std::size_t i = 0; i < awalan.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != awalan[i]) return false;
    return true;
  };
  if (!mulai_dengan("http://") && !mulai_dengan("https://")) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool Sistem::buka_url(std::string_view url) {
  if (!url_boleh(url)) {
    log("url ditolak");
    return false;
  }
  // The opener is a program, never a shell; tests point TELVIRA_PEMBUKA_URL at a harmless one.
  std::string pembuka = "xdg-open";
  if (const char* e = std::getenv("TELVIRA_PEMBUKA_URL"); e && *e) pembuka = e;
  std::string u(url);
  // The URL is one argument of its own, so characters such as `&` or `;` in it have no special
  // meaning. The list must end with a null pointer.
  char* argv[] = {pembuka.data(), u.data(), nullptr};
  pid_t pid = 0;
  // Success means that the opener was started, not that it managed to open the page.
  if (posix_spawnp(&pid, pembuka.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // Reap it in the background so it never lingers as a zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

void Sistem::salin(std::string_view teks) {
  // The copy is kept first, so `papan_klip` still has an answer when SDL video is not running.
  klip_cadangan() = std::string(teks);
  if (sdl_video_siap()) SDL_SetClipboardText(klip_cadangan().c_str());
}

std::string Sistem::papan_klip() {
  if (sdl_video_siap()) {
    if (char* t = SDL_GetClipboardText()) {
      std::string s = t;
      // SDL allocated this text, so it must go back through SDL's own free.
      SDL_free(t);
      return s;
    }
  }
  return klip_cadangan();
}

Sinyal<>& Sistem::kembali_aktif() {
  static Sinyal<> s;
  return s;
}

void Sistem::keluar(int kode) { Putaran::utama().keluar(kode); }

void Sistem::lepas_memori_bebas() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

bool Sistem::buat_folder(const std::filesystem::path& jalur) {
  std::error_code ec;
  std::filesystem::create_directories(jalur, ec);
  // `create_directories` returns false for a folder that already exists, so the result comes from
  // looking at the path afterwards.
  return std::filesystem::is_directory(jalur, ec);
}

bool Sistem::hapus_berkas(const std::filesystem::path& jalur) {
  std::error_code ec;
  // True when something was removed; a file that was not there gives false.
  return std::filesystem::remove(jalur, ec);
}

bool Sistem::tulis_berkas(const std::filesystem::path& jalur, std::string_view isi) { return tulis_atomik(jalur, isi); }

void Sistem::cetak(std::string_view baris) {
  std::fwrite(baris.data(), 1, baris.size(), stdout);
  std::fputc('\n', stdout);
  // Flushed so that a reader on a pipe gets the line at once.
  std::fflush(stdout);
}

void Sistem::cetak_galat(std::string_view baris) {
  std::fwrite(baris.data(), 1, baris.size(), stderr);
  std::fputc('\n', stderr);
}

void Sistem::log(std::string_view baris) {
  auto& l = log_baris();
  // Drops the oldest line at 256, so the list is back at 256 after the append.
  if (l.size() >= LOG_SIMPAN) l.erase(l.begin());
  l.emplace_back(baris);
  // The view need not end in a zero byte, so its length is passed as the precision.
  std::fprintf(stderr, "[telvira] %.*s\n", static_cast<int>(baris.size()), baris.data());
}

const std::vector<std::string>& Sistem::log_terakhir() { return log_baris(); }

void Sistem::kosongkan_log() { log_baris().clear(); }

}  // namespace mesin
