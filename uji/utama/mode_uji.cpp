// The command-line modes, run as a user would run them: the client binary in its own process
// (under the test's X display), its own data folder, its printed lines read back.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <set>
#include <sstream>

#include "mesin/inti/setelan.hpp"
#include "uji/server/alat_uji.hpp"

#ifndef TELVIRA_KLIEN
#error "TELVIRA_KLIEN names the client binary"
#endif

namespace {

namespace fs = std::filesystem;

// Starts the client binary through a shell, captures what it prints and checks those lines
// together with the files it leaves behind. Each test makes a `Folder`, passes its path to
// `jalankan` as the client's data folder and gets a `Hasil` back once the process has ended;
// `baris_awalan` then picks out a result line and `semua_baris` supplies the text for failure
// messages. The tests cover the offline check, the network check with and without a server, and
// the photo run with and without poses. State passes between runs only through the data folder,
// which the offline test uses by running twice in the same one.
struct Hasil {
  std::vector<std::string> baris;  // standard output
  std::string galat;               // standard error
  int status = -1;
};

// Quotes a string for the shell. Inside single quotes only the quote itself is special, so each
// one closes the string, adds an escaped quote and opens it again: `a'b` becomes `'a'\''b'`.
std::string kutip(const std::string& s) {
  std::string k = "'";
  for (char c : s) k += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return k + "'";
}

// Runs the client with its own data folder, a small window and the given user arguments.
Hasil jalankan(const fs::path& data, const std::vector<std::string>& argumen,
               const std::vector<std::pair<std::string, std::string>>& env = {}) {
  // The command is run by a shell, so paths and values go through `kutip`. The names in `env` are
  // inserted unquoted and must be plain variable names. They come after the fixed settings, so a
  // repeated name overrides the earlier one.
  std::string perintah = "env TELVIRA_DATA_DIR=" + kutip(data.string()) + " TELVIRA_LEBAR=320 TELVIRA_TINGGI=180";
  for (const auto& [k, v] : env) perintah += " " + k + "=" + kutip(v);
  perintah += " " + kutip(TELVIRA_KLIEN) + " --";
  for (const auto& a : argumen) perintah += " " + kutip(a);
  // The pipe carries standard output only, so standard error goes to a file. The shell opens that
  // file before it starts the client, so `data` must already exist.
  const fs::path galat = data / "stderr.txt";
  perintah += " 2>" + kutip(galat.string());
  Hasil h;
  FILE* p = popen(perintah.c_str(), "r");
  if (!p) return h;
  std::array<char, 4096> buf;
  // Output is gathered whole before it is split, because `fgets` hands over a line longer than
  // 4095 bytes in several pieces.
  std::string semua;
  while (std::fgets(buf.data(), buf.size(), p)) semua += buf.data();
  // `pclose` waits for the command to end, so `stderr.txt` is complete when it is read below. A
  // status that is not a normal exit is stored as -1, the same value a failed `popen` leaves.
  const int st = pclose(p);
  h.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::istringstream in(semua);
  for (std::string b; std::getline(in, b);) h.baris.push_back(b);
  std::ifstream g(galat);
  h.galat.assign(std::istreambuf_iterator<char>(g), {});
  return h;
}

// Returns the first line that starts with `awalan`, or an empty string when there is none. `rfind`
// with position 0 can only match at the start, so the text further along a line does not count.
std::string baris_awalan(const Hasil& h, const std::string& awalan) {
  for (const auto& b : h.baris)
    if (b.rfind(awalan, 0) == 0) return b;
  return "";
}

// Keeps the last 3000 bytes of standard error. The size is compared first because the subtraction
// is unsigned and would wrap for shorter text.
std::string semua_baris(const Hasil& h) {
  std::string s;
  for (const auto& b : h.baris) s += b + "\n";
  return s + "--- stderr (tail) ---\n" + h.galat.substr(h.galat.size() > 3000 ? h.galat.size() - 3000 : 0);
}

// Owns one test's temporary folder and deletes it on scope exit, also when an ASSERT returns
// early. Removal uses the `error_code` form, so a failed delete does not throw from the
// destructor.
struct Folder {
  fs::path p = uji::folder_sementara("telvira-mode-uji");
  ~Folder() {
    std::error_code ec;
    fs::remove_all(p, ec);
  }
};

// The full line expected from the offline check, compared as a whole: a single differing field,
// such as `booth=1/2`, fails the test.
constexpr const char* LURING_OK =
    "UJI_LURING=OK lain=1 gerak=true chat=1 lift=true acara=true booth=2/2 kerja=true kursi=15 meet=true";

// The offline check prints its result line; a second run gives the same coins and missions (its
// wallet file starts afresh) and the user's own wallet is never touched.
TEST(UjiMode, LuringDuaKaliSama) {
  Folder f;
  // A wallet with recognisable contents, which must come back byte for byte after both runs. The
  // block around the write closes the stream, so the file is flushed before the client starts.
  const std::string zema_asli = "[zema]\nsaldo = 77\ntanggal = \"2020-01-01\"\nkoin = []\nmisi = []\ntoko = []\n";
  { std::ofstream(f.p / "zema.cfg") << zema_asli; }
  std::vector<std::string> hasil;
  // Both runs share one folder on purpose: coins or missions carried over from the first run's
  // `zema-uji.cfg` would make the second result differ.
  for (int i = 0; i < 2; ++i) {
    const Hasil h = jalankan(f.p, {"--uji-luring"});
    const std::string baris = baris_awalan(h, "UJI_LURING=");
    ASSERT_FALSE(baris.empty()) << semua_baris(h);
    // The shape is checked apart from the values, so a failure shows whether the format changed or
    // only a result did.
    EXPECT_TRUE(std::regex_match(baris, std::regex("UJI_LURING=(OK|GAGAL) lain=\\d+ gerak=(true|false) chat=\\d+ "
                                                   "lift=(true|false) acara=(true|false) booth=\\d+/\\d+ "
                                                   "kerja=(true|false) kursi=\\d+ meet=(true|false)")))
        << baris;
    EXPECT_EQ(h.baris.back(), baris) << "the result line comes last";
    EXPECT_FALSE(baris_awalan(h, "JUMLAH_NODE mesh=").empty());
    EXPECT_EQ(baris, LURING_OK) << semua_baris(h);
    mesin::Setelan s;  // no file: nothing was collected (the wallet writes at its first gain)
    s.muat(f.p / "zema-uji.cfg");
    // Balance, missions and coins are joined into one string per run, so the single comparison
    // after the loop covers all three.
    hasil.push_back(std::to_string(s.bulat("zema", "saldo")) + " " + mesin::tulis_nilai(s.ambil("zema", "misi")) + " " +
                    mesin::tulis_nilai(s.ambil("zema", "koin")));
  }
  EXPECT_EQ(hasil[0], hasil[1]);
  std::ifstream z(f.p / "zema.cfg");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(z), {}), zema_asli);
}

// Two network checks at once against a real server: each sees the other and both chats.
TEST(UjiMode, JaringanDuaKlien) {
  // Declaration order matters here: the futures below are destroyed first and wait for their
  // clients, then the folders go, and the server goes last.
  uji::ServerUji server;
  Folder fa, fb;
  const std::vector<std::pair<std::string, std::string>> env = {{"TELVIRA_HOST", "127.0.0.1"},
                                                                {"TELVIRA_PORT", std::to_string(server.port())},
                                                                {"TELVIRA_SKEMA", "http"},
                                                                {"TELVIRA_KUNCI_SERVER", uji::KUNCI_UJI}};
  // `std::launch::async` forces a thread for each client. With the default policy a call may be
  // put off until `get`, and the clients would then run one after the other and never meet.
  auto a = std::async(std::launch::async, [&] { return jalankan(fa.p, {"--uji-jaringan=a"}, env); });
  auto b = std::async(std::launch::async, [&] { return jalankan(fb.p, {"--uji-jaringan=b"}, env); });
  const Hasil ha = a.get(), hb = b.get();
  // Group 1 is the client's tag, 2 the number of others seen and 3 the number of chats.
  // `UJI_JARINGAN_a=OK lain_maks=1 chat=2` gives 1 and 2, the lowest values accepted below: the
  // other client, and both clients' messages.
  const std::regex bentuk("UJI_JARINGAN_([ab])=OK lain_maks=(\\d+) chat=(\\d+)");
  for (const auto* h : {&ha, &hb}) {
    const std::string baris = baris_awalan(*h, "UJI_JARINGAN_");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(baris, m, bentuk)) << semua_baris(*h);
    EXPECT_GE(std::stoi(m[2].str()), 1) << baris;
    EXPECT_GE(std::stoi(m[3].str()), 2) << baris;
  }
  // The device identity was made up: nothing was stored as this device's own.
  EXPECT_FALSE(fs::exists(fa.p / "perangkat.cfg"));
}

// A network check that cannot connect prints only its failure line.
TEST(UjiMode, JaringanGagalSatuBaris) {
  Folder f;
  const Hasil h = jalankan(f.p, {"--uji-jaringan=x"},
                           {{"TELVIRA_HOST", "127.0.0.1"}, {"TELVIRA_PORT", "1"}, {"TELVIRA_SKEMA", "http"}});
  ASSERT_EQ(h.baris.size(), 1u) << semua_baris(h);
  // The prefix ends in a space, so the line must continue after `GAGAL`.
  EXPECT_EQ(h.baris[0].rfind("UJI_JARINGAN_x=GAGAL ", 0), 0u) << h.baris[0];
}

// These are the file stems of the pictures and also the order in which their progress lines must
// appear, so a new shot has to be inserted at its place in the sequence.
const std::vector<std::string> NAMA_FOTO = {"pembuat-avatar",
                                            "alun-alun",
                                            "kantor",
                                            "avatar",
                                            "event-hall",
                                            "atrium",
                                            "atrium-atas",
                                            "lobby-concierge",
                                            "toko",
                                            "toko-samping",
                                            "toko-dalam",
                                            "toko-dalam-2",
                                            "toko-l1",
                                            "mall",
                                            "lift",
                                            "konsep-l1-layanan",
                                            "konsep-l2-kelas",
                                            "konsep-l3-ekspo",
                                            "konsep-l4-talenta",
                                            "konsep-l6-bursa",
                                            "konsep-l7-office",
                                            "direktori",
                                            "rooftop",
                                            "rooftop-dek",
                                            "kereta",
                                            "kota-terhubung",
                                            "trotoar",
                                            "kota",
                                            "koin-zema",
                                            "kota-masa-depan",
                                            "gedung-depan",
                                            "balon-maskot",
                                            "air-mancur",
                                            "kantor-kreatif",
                                            "kantor-lounge",
                                            "kantor-rapat",
                                            "kantor-resepsi",
                                            "kantor-pantry",
                                            "pintu-otomatis",
                                            "pintu-otomatis-buka",
                                            "lift-kapsul",
                                            "hud-kerja",
                                            "hud-keluar",
                                            "gudang",
                                            "gudang-dalam",
                                            "kardus-merek",
                                            "banner-masuk",
                                            "arena",
                                            "arena-dalam",
                                            "care",
                                            "akademi",
                                            "ai",
                                            "kreator",
                                            "hunian",
                                            "playground",
                                            "jogging",
                                            "peta"};

// Runs the photo mode and checks the pictures on disk and the progress log against the same list.
// With `pose`, two more names are expected, after all the others.
void periksa_foto(bool pose) {
  Folder f;
  const fs::path keluar = f.p / "galeri" / "baru";  // missing parents are made
  std::vector<std::string> argumen = {"--foto=" + keluar.string()};
  if (pose) argumen.push_back("--uji-pose");
  const Hasil h = jalankan(f.p, argumen);
  // Must be fatal: `back()` on an empty vector is undefined.
  ASSERT_FALSE(h.baris.empty()) << semua_baris(h);
  EXPECT_EQ(h.baris.back(), "FOTO_SELESAI") << semua_baris(h);
  std::vector<std::string> harap = NAMA_FOTO;
  if (pose) {
    harap.push_back("pose-depan");
    harap.push_back("pose-samping");
  }
  std::set<std::string> ada;
  for (const auto& e : fs::directory_iterator(keluar)) {
    EXPECT_EQ(e.path().extension(), ".jpg");
    EXPECT_GT(fs::file_size(e.path()), 500u) << e.path();
    ada.insert(e.path().stem().string());
  }
  // Equal counts together with every expected name being present rule out both missing and extra
  // pictures.
  EXPECT_EQ(ada.size(), harap.size());
  for (const auto& n : harap) EXPECT_TRUE(ada.count(n)) << n;
  // One progress line per shot, in order, on standard error.
  std::size_t dari = 0;
  for (const auto& n : harap) {
    // The space after the name keeps `toko` from matching the line for `toko-samping`. The search
    // starts behind the previous hit, so a line printed too early is not found and the check
    // fails.
    const auto i = h.galat.find("FOTO " + n + " ", dari);
    ASSERT_NE(i, std::string::npos) << n;
    dari = i + 1;
  }
}

TEST(UjiMode, Foto57) { periksa_foto(false); }
TEST(UjiMode, FotoPose59) { periksa_foto(true); }

}  // namespace
