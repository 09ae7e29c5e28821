/*
 * Turns the command line, and any settings files it names, into one filled `Pengaturan`, or into a
 * message saying why it can't. Arguments are split into name and value pairs first, then the files
 * are applied, then the other arguments, so both sources go through the same checks and the
 * command line has the last word. Values are written straight into the caller's struct as they are
 * read, so after a false return it may be half filled and should be dropped, as `main` does by
 * printing the message and exiting with 2.
 */
#include "server/pengaturan.hpp"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>

#include "server/resp.hpp"

namespace server {
namespace {

// Strips outer blanks, the \r of CRLF files included, then at most one pair of double quotes.
// Blanks inside the quotes survive, so a value that must start or end with a space can be written
// quoted. A lone quote character stays as it is.
std::string rapikan(const std::string& s) {
  auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  auto b = s.find_last_not_of(" \t\r\n");
  std::string t = s.substr(a, b - a + 1);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  return t;
}

// True only when the whole text is one number that fits `T`: "80a" stops at the a and fails, as do
// an empty string, a leading space or plus sign, and an overflow. `keluar` may already be
// overwritten when this fails, as with the 80 here.
template <class T>
bool angka(const std::string& s, T& keluar) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), keluar);
  return ec == std::errc() && p == s.data() + s.size();
}

// Bytes above 0x7E are refused whether `char` is signed or not: when signed they are negative and
// fall below 0x21.
bool kunci_sah(const std::string& k) {
  if (k.size() < 16 || k.size() > 128) return false;
  for (char c : k)
    if (c < 0x21 || c > 0x7E) return false;
  return true;
}

// An empty name passes here, because an empty `id-proses` stands for a random one; the caller
// refuses it for `gugus`. The cast matters, since `isalnum` is undefined for negative values.
bool nama_pendek_sah(const std::string& s) {
  if (s.size() > 32) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

// Applies one setting, from a file or from the command line, and leaves the reason in `galat` on
// failure. Since every call simply overwrites the field, the last value given for a name wins. The
// on/off settings are off only for exactly "0" or "false"; any other text, an empty one included,
// turns them on.
bool terapkan(Pengaturan& p, const std::string& nama, const std::string& nilai, std::string& galat) {
  if (nama == "data") p.folder = nilai;
  else if (nama == "alamat") p.alamat = nilai;
  else if (nama == "port") {
    unsigned v = 0;
    // The range is checked on the wider type, before the cast: 65536 would otherwise wrap to 0,
    // which asks for any free port.
    if (!angka(nilai, v) || v > 65535) return galat = "port tidak sah: " + nilai, false;
    p.port = static_cast<std::uint16_t>(v);
  } else if (nama == "kunci") {
    if (!kunci_sah(nilai)) return galat = "kunci server harus 16-128 karakter ASCII tanpa spasi", false;
    p.kunci = nilai;
  } else if (nama == "rahasia") p.berkas_rahasia = nilai;
  else if (nama == "acara") p.berkas_acara = nilai;
  else if (nama == "sertifikat") p.sertifikat = nilai;
  else if (nama == "kunci-tls") p.kunci_tls = nilai;
  else if (nama == "umur-sesi") {
    if (!angka(nilai, p.umur_sesi) || p.umur_sesi < 1) return galat = "umur-sesi tidak sah: " + nilai, false;
  } else if (nama == "detak-ms") {
    if (!angka(nilai, p.detak_ms) || p.detak_ms < 10 || p.detak_ms > 1000)
      return galat = "detak-ms harus 10-1000", false;
  } else if (nama == "masuk-per-alamat" || nama == "gabung-per-alamat") {
    std::size_t v = 0;
    if (!angka(nilai, v) || v < 1) return galat = nama + " tidak sah: " + nilai, false;
    (nama == "masuk-per-alamat" ? p.batas.masuk_per_alamat : p.batas.gabung_per_alamat) = v;
  } else if (nama == "minat-radius") {
    char* akhir = nullptr;
    p.radius_minat = std::strtod(nilai.c_str(), &akhir);
    // The three tests catch text with no number, text left after the number, and a value out of
    // range. The range is written as a negated "inside" test so that "nan", which `strtod`
    // accepts, is refused too: all comparisons with NaN are false.
    if (akhir == nilai.c_str() || *akhir || !(p.radius_minat >= 0 && p.radius_minat <= 1000))
      return galat = "minat-radius harus 0-1000 meter", false;
  } else if (nama == "minat-jauh") {
    if (!angka(nilai, p.kelipatan_jauh) || p.kelipatan_jauh < 1 || p.kelipatan_jauh > 100)
      return galat = "minat-jauh harus 1-100", false;
  } else if (nama == "minat-jauh-maks") {
    if (!angka(nilai, p.jauh_maks) || p.jauh_maks < 1) return galat = "minat-jauh-maks tidak sah: " + nilai, false;
  } else if (nama == "minat-dekat-maks") {
    // Zero is let through, unlike for the middle and far limits, because it means the whole
    // neighbourhood.
    if (!angka(nilai, p.dekat_maks)) return galat = "minat-dekat-maks tidak sah: " + nilai, false;
  } else if (nama == "minat-tengah-maks") {
    if (!angka(nilai, p.tengah_maks) || p.tengah_maks < 1) return galat = "minat-tengah-maks tidak sah: " + nilai, false;
  } else if (nama == "buffer-kirim") {
    if (!angka(nilai, p.buffer_kirim) || p.buffer_kirim < 0) return galat = "buffer-kirim tidak sah: " + nilai, false;
  } else if (nama == "thread") {
    // Zero makes `main` pick the runner that adapts to load; a positive number fixes the thread
    // count.
    if (!angka(nilai, p.thread) || p.thread < 0 || p.thread > 64) return galat = "thread harus 0-64", false;
  } else if (nama == "jeda-baca") {
    if (!angka(nilai, p.jeda_baca_ms) || p.jeda_baca_ms < 0 || p.jeda_baca_ms > 20)
      return galat = "jeda-baca harus 0-20 (ms)", false;
  } else if (nama == "batasi-loopback") p.batas.batasi_loopback = nilai != "0" && nilai != "false";
  else if (nama == "tanpa-tls") p.izinkan_tanpa_tls = nilai != "0" && nilai != "false";
  else if (nama == "kempis") p.kempis = nilai != "0" && nilai != "false";
  else if (nama == "senyap") p.senyap = nilai != "0" && nilai != "false";
  else if (nama == "redis") {
    std::string host;
    std::uint16_t port = 0;
    // The address is parsed only to refuse a bad one early; the text itself is stored. An empty
    // value is accepted, so `--redis=` can switch off what a settings file turned on.
    if (!nilai.empty() && !resp::urai_alamat(nilai, host, port)) return galat = "redis harus HOST:PORT", false;
    p.redis = nilai;
  } else if (nama == "gugus" || nama == "id-proses") {
    if ((nama == "gugus" && nilai.empty()) || !nama_pendek_sah(nilai))
      return galat = nama + " harus 1-32 karakter [A-Za-z0-9_-]", false;
    (nama == "gugus" ? p.gugus : p.id_proses) = nilai;
  } else if (nama == "postgres") p.postgres = nilai;
  else if (nama == "redis-sandi") p.berkas_sandi_redis = nilai;
  else return galat = "opsi tidak dikenal: " + nama, false;
  return true;
}

// Stops at the first bad line, with the lines before it already applied. `setelan` is not a name
// `terapkan` knows, so a file can't include another.
bool baca_berkas(const std::filesystem::path& berkas, Pengaturan& p, std::string& galat) {
  std::ifstream f(berkas);
  if (!f) return galat = "tidak bisa membaca " + berkas.string(), false;
  std::string baris;
  while (std::getline(f, baris)) {
    baris = rapikan(baris);
    // Section headers are skipped like comments, so they have no effect on the keys below them.
    if (baris.empty() || baris[0] == '#' || baris[0] == ';' || baris[0] == '[') continue;
    // Splits at the first equals sign only, so a value may contain more of them, as in `postgres =
    // host=db user=u`.
    auto eq = baris.find('=');
    if (eq == std::string::npos) return galat = "baris tidak sah di " + berkas.string(), false;
    if (!terapkan(p, rapikan(baris.substr(0, eq)), rapikan(baris.substr(eq + 1)), galat)) return false;
  }
  return true;
}

}  // namespace

// A variable that is set but empty counts as unset. With neither available the folder is relative,
// so it depends on the directory the server is started from.
std::filesystem::path folder_bawaan() {
  if (const char* d = std::getenv("XDG_DATA_HOME"); d && *d) return std::filesystem::path(d) / "telvira-server";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".local" / "share" / "telvira-server";
  return "telvira-server-data";
}

bool baca_pengaturan(const std::vector<std::string>& argumen, Pengaturan& p, std::string& galat) {
  // Set before any option is applied, so that `data` from either source replaces it.
  p.folder = folder_bawaan();
  std::vector<std::pair<std::string, std::string>> opsi;
  for (const auto& a : argumen) {
    if (a.rfind("--", 0) != 0) return galat = "argumen tidak dikenal: " + a, false;
    auto eq = a.find('=');
    // For `--port=8080` the sign is at index 6, giving the 4 characters "port" and the value
    // "8080". A bare `--senyap` gets the value "1". Unlike in files, values are not trimmed or
    // unquoted here.
    std::string nama = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    std::string nilai = eq == std::string::npos ? "1" : a.substr(eq + 1);
    opsi.emplace_back(nama, nilai);
  }
  // Two passes make the order of arguments irrelevant between file and command line: `--port=9000
  // --setelan=x` yields 9000 even when x sets another port. Several files are read in the order
  // given, later ones overriding earlier ones.
  for (auto& [nama, nilai] : opsi)
    if (nama == "setelan" && !baca_berkas(nilai, p, galat)) return false;
  for (auto& [nama, nilai] : opsi)
    if (nama != "setelan" && !terapkan(p, nama, nilai, galat)) return false;
  // Checked only once everything is merged, since one of the pair may come from a file and the
  // other from the command line.
  if (p.sertifikat.empty() != p.kunci_tls.empty())
    return galat = "--sertifikat dan --kunci-tls harus diberikan bersama", false;
  return true;
}

// `main` prints this for `--help` and after a refused setting. The defaults and ranges are plain
// text, so a change to a limit in `terapkan` or to a default has to be repeated here.
std::string bantuan() {
  return "telvira-server [opsi]\n"
         "  --data=FOLDER       data folder (database, secret, feed); default ~/.local/share/telvira-server\n"
         "  --alamat=IP         address to listen on; default 127.0.0.1\n"
         "  --port=N            port; default 8765, 0 picks a free one (printed as \"PORT n\")\n"
         "  --kunci=KEY         server key the clients sign in with; default the built-in deployment key\n"
         "  --rahasia=FILE      HMAC secret file; default FOLDER/rahasia.key, generated on first start (mode 600)\n"
         "  --acara=FILE        event feed JSON served at /data/acara.json; default FOLDER/acara.json\n"
         "  --sertifikat=PEM --kunci-tls=PEM   serve HTTPS/WSS\n"
         "  --umur-sesi=S       session lifetime in seconds; default 86400\n"
         "  --detak-ms=MS       relay period for movement lists; default 100 (10 a second)\n"
         "  --masuk-per-alamat=N --gabung-per-alamat=N   sign-ins / joins a minute from one address;\n"
         "                      defaults 120 / 240 (loopback exempt unless --batasi-loopback)\n"
         "  --minat-radius=M    interest management: movement within ~M metres every period, farther\n"
         "                      every --minat-jauh=K periods (default 5), at most --minat-jauh-maks=N far\n"
         "                      records a period (default 200; far players take turns); default 0 = off\n"
         "  --minat-dekat-maks=K  in a crowd, every period only the nearest (a finer grid's neighbourhood\n"
         "                      of at most K players; default 50, 0 = the whole neighbourhood), the rest of the\n"
         "                      neighbourhood at a middle rate, about --minat-tengah-maks=N records a period (50)\n"
         "  --buffer-kirim=B    socket send buffer in bytes; default the kernel's\n"
         "  --thread=N          threads serving sockets; default 0 = one, more while busy, up to one per core\n"
         "                      this process may use (max 8)\n"
         "  --jeda-baca=MS      socket threads take what arrived in passes MS apart (0-20, default 2);\n"
         "                      0 = each as it comes\n"
         "  --kempis=0          no compressed lists (default: to clients that offer permessage-deflate)\n"
         "  --tanpa-tls         allow plain HTTP on a non-loopback address (behind a TLS proxy)\n"
         "  --senyap            log refusals and errors only\n"
         "  --redis=HOST:PORT   serve one world with the other processes on this Redis (players, chat)\n"
         "  --redis-sandi=FILE  a file holding Redis's AUTH password (never on the command line)\n"
         "  --gugus=NAME        the cluster's name: key prefix and match id; default telvira\n"
         "  --id-proses=NAME    this process's name in the cluster; default random\n"
         "  --postgres=CONNINFO accounts in this PostgreSQL database (libpq string; put the password in\n"
         "                      PGPASSFILE, not here); default SQLite in the data folder\n"
         "  --setelan=FILE      read \"key = value\" lines with the same keys first\n";
}

}  // namespace server
