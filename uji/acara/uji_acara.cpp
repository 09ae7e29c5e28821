// The event feed: its reading rules, and its fetches against a real HTTP(S) server on loopback,
// driven frame by frame through the loop.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <netdb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <thread>

#include "mesin/inti/putaran.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/acara.hpp"
#include "skrip/konfig.hpp"
#include "uji/http/server_uji.hpp"

// The system's name lookup, except for one name that hangs the way a lookup behind an unreachable
// DNS server does (nothing on this machine can make a real one hang): until the test lets it go,
// or at most a while, so a test that fails to let it go still ends.
constexpr const char* NAMA_MACET = "dns-macet.invalid";
constexpr auto BATAS_MACET = std::chrono::seconds(30);
// Atomic because the hanging lookup polls it from another thread than the one the test runs in.
std::atomic<bool> macet_dilepas{false};
std::atomic<int> macet_selesai{0};  // hanging lookups that have returned

// Takes the place of the C library's function for this program, so lookups made by the HTTP client
// pass through here. dlsym() with RTLD_NEXT finds the next definition after this one, the real
// one; a direct call by name would come back here without end.
extern "C" int getaddrinfo(const char* nama, const char* layanan, const addrinfo* petunjuk, addrinfo** hasil) noexcept {
  using Asli = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
  static const auto asli = reinterpret_cast<Asli>(dlsym(RTLD_NEXT, "getaddrinfo"));
  if (nama && std::string_view(nama) == NAMA_MACET) {
    const auto akhir = std::chrono::steady_clock::now() + BATAS_MACET;
    while (!macet_dilepas && std::chrono::steady_clock::now() < akhir)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Counted before returning, so the test can tell a lookup that ended from one that still
    // hangs.
    ++macet_selesai;
    return EAI_AGAIN;
  }
  return asli ? asli(nama, layanan, petunjuk, hasil) : EAI_FAIL;
}

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using skrip::Acara;
using skrip::DataAcara;
using skrip::DataBooth;
using uji::Balasan;
using Keadaan = skrip::DataBooth::Keadaan;

// ---------------------------------------------------------------------------------------------
// Reading rules (no network).

struct Pendengar {
  // Counts how often the feed raised its signal and keeps the length of the last list, so a test
  // can tell a repeated signal from none at all.
  int kali = 0;
  std::size_t jumlah = 0;
  mesin::Lingkup lingkup;
  void dengar(Acara& a) {
    a.siap.sambung(lingkup, [this](const std::vector<DataAcara>& d) {
      ++kali;
      jumlah = d.size();
    });
  }
};

TEST(AcaraTerapkan, HanyaLarikYangDiterima) {
  mesin::Putaran putaran;
  Acara acara(putaran);
  Pendengar p;
  p.dengar(acara);
  // Six elements, of which two are objects; the number, the string, the null and the inner array
  // are dropped without spoiling the rest.
  acara.terapkan(json::parse(R"([{"judul":"A"}, 7, {"judul":"B"}, "x", null, [1]])"));
  ASSERT_EQ(acara.daftar.size(), 2u);
  EXPECT_EQ(acara.daftar[0].judul, "A");
  EXPECT_EQ(acara.daftar[1].judul, "B");
  EXPECT_EQ(p.kali, 1);
  // json("[]") is a string whose text looks like an array, so it has to be refused like the
  // others.
  for (const json& bukan : {json::parse(R"({"judul":"C"})"), json("[]"), json(3), json(nullptr), json(true)}) {
    acara.terapkan(bukan);
    EXPECT_EQ(acara.daftar.size(), 2u) << bukan.dump();
  }
  EXPECT_EQ(p.kali, 1) << "nothing is raised for a document that is not an array";
  acara.terapkan(json::parse(R"([{"judul":"A"}, {"judul":"B"}])"));
  EXPECT_EQ(p.kali, 2) << "raised again for an unchanged document";
  // An empty array is a valid document: it clears the list and raises the signal with 0.
  acara.terapkan(json::array());
  EXPECT_TRUE(acara.daftar.empty());
  EXPECT_EQ(p.kali, 3);
  EXPECT_EQ(p.jumlah, 0u);
}

TEST(AcaraTerapkan, MedanAcara) {
  struct Kasus {
    const char* objek;
    const char* ruang;
    const char* label;
    const char* panggung;
    const char* kios;
    const char* tautan;
    const char* mode;
    const char* mulai;
  };
  // The columns after the object are the expected results in the order of the checks below. An id
  // of 9.0 reads as "9" and 9.5 as "9.5"; a title of 12 becomes text, while true counts as no
  // title. The start is cut to ten characters, not bytes: "Jumat " has six, so four of the six
  // suns remain.
  const Kasus kasus[] = {
      {R"({})", "metaverse-eventhall", "No active event", "Stage · Event Hall", "Event", "", "", ""},
      {R"({"id":null,"judul":null,"meet":null,"mode":null,"mulai":null})", "metaverse-eventhall", "No active event",
       "Stage · Event Hall", "Event", "", "", ""},
      {R"({"id":9,"judul":"Job Fair","mode":"hybrid","mulai":"2026-12-30T09:00:00+07:00"})", "metaverse-acara-9",
       "Job Fair", "Stage · Job Fair", "Job Fair", "", "HYBRID", "2026-12-30"},
      {R"({"id":9.0,"judul":12})", "metaverse-acara-9", "12", "Stage · 12", "12", "", "", ""},
      {R"({"id":9.5})", "metaverse-acara-9.5", "No active event", "Stage · Event Hall", "Event", "", "", ""},
      // A title given empty is no title on the labels and the stage, but an empty caption at the kiosk.
      {R"({"id":"","judul":""})", "metaverse-eventhall", "No active event", "Stage · Event Hall", "", "", "", ""},
      {R"({"id":"expo-2026","judul":true})", "metaverse-acara-expo-2026", "No active event", "Stage · Event Hall",
       "Event", "", "", ""},
      {R"({"meet":"  https://meet.telvira.id/r/abc \n"})", "metaverse-eventhall", "No active event",
       "Stage · Event Hall", "Event", "https://meet.telvira.id/r/abc", "", ""},
      // White space is Unicode's (no-break and ideographic spaces too); a control character is not, so
      // a link behind one is no link.
      {"{\"meet\":\"\u00a0\u3000https://x.id\u2028\"}", "metaverse-eventhall", "No active event", "Stage · Event Hall",
       "Event", "https://x.id", "", ""},
      {R"({"meet":"\u0001https://x.id"})", "metaverse-eventhall", "No active event", "Stage · Event Hall", "Event", "",
       "", ""},
      {R"({"meet":"https://x.id\u001f"})", "metaverse-eventhall", "No active event", "Stage · Event Hall", "Event", "",
       "", ""},
      {R"({"meet":"http://x.id"})", "metaverse-eventhall", "No active event", "Stage · Event Hall", "Event",
       "http://x.id", "", ""},
      {R"({"meet":"meet.telvira.id/r/abc"})", "metaverse-eventhall", "No active event", "Stage · Event Hall", "Event",
       "", "", ""},
      {R"({"meet":"httpx://x.id"})", "metaverse-eventhall", "No active event", "Stage · Event Hall", "Event", "", "",
       ""},
      {R"({"meet":"https://x.id/a b"})", "metaverse-eventhall", "No active event", "Stage · Event Hall", "Event", "",
       "", ""},
      {R"({"mulai":"Sel, 30 Desember"})", "metaverse-eventhall", "No active event", "Stage · Event Hall", "Event", "",
       "", "Sel, 30 De"},
      {R"({"mulai":"Jumat ☀☀☀☀☀☀"})", "metaverse-eventhall", "No active event", "Stage · Event Hall", "Event", "", "",
       "Jumat ☀☀☀☀"},
      {R"({"mode":"présentiel ünd ĳ 2"})", "metaverse-eventhall", "No active event", "Stage · Event Hall", "Event", "",
       "PRÉSENTIEL ÜND Ĳ 2", ""},
  };
  for (auto& k : kasus) {
    DataAcara a = DataAcara::baca(json::parse(k.objek));
    EXPECT_EQ(a.ruang_dasar(), k.ruang) << k.objek;
    EXPECT_EQ(a.judul_label(), k.label) << k.objek;
    EXPECT_EQ(a.judul_panggung(), k.panggung) << k.objek;
    EXPECT_EQ(a.judul_kios(), k.kios) << k.objek;
    EXPECT_EQ(a.tautan_meet(), k.tautan) << k.objek;
    EXPECT_EQ(a.mode_kapital(), k.mode) << k.objek;
    EXPECT_EQ(a.mulai_singkat(), k.mulai) << k.objek;
  }
  // The empty record the world starts with reads like an event without fields.
  EXPECT_EQ(DataAcara{}.ruang_dasar(), "metaverse-eventhall");
  EXPECT_EQ(DataAcara::baca(json("teks")).judul_label(), "No active event");
}

TEST(AcaraTerapkan, MedanBooth) {
  // Trimming has to come before cutting: the other way round the 160 characters would begin with
  // two spaces and hold just 158 letters.
  const std::string bio300 = "  " + std::string(300, 'b') + "  ";
  std::string bio_utf8;
  for (int i = 0; i < 200; ++i) bio_utf8 += "é";  // two bytes each
  // Booth numbers count the objects alone, so the string in second place uses up none. A position
  // outside 0 to 100 is clamped (150 to 100, -20 to 0), numeric text is read (" 12.5 " as 12.5),
  // other text gives 0, and true, null or blank text gives the default 50.
  const json acara = {
      {"id", 9},
      {"booth",
       json::array({
           json::object(),                                                                                  // 1
           "bukan objek",                                                                                   //
           {{"id", 7}, {"nama", "A2"}, {"status", "LOCKED"}, {"x", 150}, {"y", -20}},                       // 2
           {{"nama", nullptr}, {"x", "30"}, {"y", " 12.5 "}},                                               // 3
           {{"id", "B-12"}, {"status", "LOCKED"}, {"sponsor", {{"nama", ""}}}, {"x", "abc"}, {"y", true}},  // 4
           {{"status", "LOCKED"}, {"sponsor", {{"nama", "Acme"}, {"bio", ""}}}},                            // 5
           {{"status", "locked"}, {"sponsor", nullptr}, {"x", nullptr}},                                    // 6
           {{"sponsor", {{"nama", "Nusa"}, {"bio", bio300}, {"web", "nusa.id"}}}},                          // 7
           {{"sponsor", {{"nama", "Rasa"}, {"bio", bio_utf8}}}},                                            // 8
           {{"id", ""}, {"nama", ""}, {"sponsor", "Acme"}, {"x", ""}, {"y", " "}},                          // 9
       })}};
  struct Kasus {
    int nomor;
    const char* ruang;
    const char* nama;
    double x, y;
    Keadaan keadaan;
    std::string papan;
    std::string info;
  };
  const std::string d = "metaverse-acara-9-booth-";
  // The room uses the booth's id when it has one, else its number, so booths 2 and 7 both end in
  // "7". A sponsor without a name is no sponsor: booth 4 is booked through its status. The status
  // is matched with its case, so "locked" leaves booth 6 available.
  const Kasus kasus[] = {
      {1, "1", "Booth 1", 50, 50, Keadaan::tersedia, "AVAILABLE\nBooth 1", "Booth 1 is still available for sponsors."},
      {2, "7", "A2", 100, 0, Keadaan::dipesan, "BOOKED\nA2", "A2 is booked by a sponsor."},
      {3, "3", "Booth 3", 30, 12.5, Keadaan::tersedia, "AVAILABLE\nBooth 3",
       "Booth 3 is still available for sponsors."},
      {4, "B-12", "Booth 4", 0, 50, Keadaan::dipesan, "BOOKED\nBooth 4", "Booth 4 is booked by a sponsor."},
      {5, "5", "Booth 5", 50, 50, Keadaan::disponsori, "Acme", "Acme"},
      {6, "6", "Booth 6", 50, 50, Keadaan::tersedia, "AVAILABLE\nBooth 6", "Booth 6 is still available for sponsors."},
      {7, "7", "Booth 7", 50, 50, Keadaan::disponsori, "Nusa", "Nusa\n" + std::string(160, 'b') + "\nnusa.id"},
      {8, "8", "Booth 8", 50, 50, Keadaan::disponsori, "Rasa", "Rasa\n" + bio_utf8.substr(0, 320)},
      {9, "9", "Booth 9", 50, 50, Keadaan::tersedia, "AVAILABLE\nBooth 9", "Booth 9 is still available for sponsors."},
  };
  DataAcara a = DataAcara::baca(acara);
  ASSERT_EQ(a.booth.size(), std::size(kasus));
  for (std::size_t i = 0; i < std::size(kasus); ++i) {
    const Kasus& k = kasus[i];
    const DataBooth& b = a.booth[i];
    SCOPED_TRACE("booth " + std::to_string(k.nomor));
    EXPECT_EQ(b.nomor, k.nomor);
    EXPECT_EQ(b.ruang, d + k.ruang);
    EXPECT_EQ(b.nama, k.nama);
    EXPECT_DOUBLE_EQ(b.x, k.x);
    EXPECT_DOUBLE_EQ(b.y, k.y);
    EXPECT_EQ(b.keadaan, k.keadaan);
    EXPECT_EQ(b.teks_papan(), k.papan);
    EXPECT_EQ(b.info(), k.info);
  }
  EXPECT_EQ(a.booth[6].sponsor_bio.size(), 160u);
  EXPECT_EQ(a.booth[7].sponsor_bio.size(), 320u) << "160 characters, not 160 bytes";

  // No id: the hall's own room name; "booth" that is not an array: no booths.
  DataAcara tanpa_id = DataAcara::baca(json::parse(R"({"booth":[{}]})"));
  EXPECT_EQ(tanpa_id.booth.at(0).ruang, "metaverse-eventhall-booth-1");
  EXPECT_TRUE(DataAcara::baca(json::parse(R"({"booth":{"nama":"x"}})")).booth.empty());
  EXPECT_TRUE(DataAcara::baca(json::parse(R"({"booth":"x"})")).booth.empty());
}

TEST(AcaraTerapkan, AturanTeksDanAngka) {
  using namespace skrip::baca_acara;
  // u is the largest unsigned 64-bit number: read as signed or as a double it would come out
  // changed.
  const json o = json::parse(R"({"s":"abc","i":9,"n":-3,"f":9.0,"g":0.25,"b":true,"l":[1],"z":null,
                                 "t":" 42 ","e":"4x","p":"+7","inf":"inf","u":18446744073709551615,
                                 "kosong":"","spasi":"  ","plus":"+"})");
  EXPECT_EQ(teks(o, "s").value(), "abc");
  EXPECT_EQ(teks(o, "i").value(), "9");
  EXPECT_EQ(teks(o, "n").value(), "-3");
  EXPECT_EQ(teks(o, "f").value(), "9");
  EXPECT_EQ(teks(o, "g").value(), "0.25");
  EXPECT_EQ(teks(o, "u").value(), "18446744073709551615");
  for (const char* k : {"b", "l", "z", "tidak"}) EXPECT_FALSE(teks(o, k)) << k;
  EXPECT_EQ(angka(o, "i").value(), 9);
  EXPECT_EQ(angka(o, "g").value(), 0.25);
  EXPECT_EQ(angka(o, "t").value(), 42);
  EXPECT_EQ(angka(o, "p").value(), 7);
  // Text that is not a complete finite number gives 0 and not an empty result: "4x" is not read as
  // 4, and "inf" is refused too.
  EXPECT_EQ(angka(o, "s").value(), 0);
  EXPECT_EQ(angka(o, "e").value(), 0);
  EXPECT_EQ(angka(o, "inf").value(), 0);
  EXPECT_EQ(angka(o, "plus").value(), 0);
  // Empty counts as absent, so the field's default applies.
  for (const char* k : {"b", "l", "z", "tidak", "kosong", "spasi"}) EXPECT_FALSE(angka(o, k)) << k;
  // The five characters take 1, 2, 3, 4 and 1 bytes, so a cut by bytes would split one of them.
  EXPECT_EQ(potong_karakter("aé☀😀b", 4), "aé☀😀");
  EXPECT_EQ(potong_karakter("aé☀😀b", 3), "aé☀");
  EXPECT_EQ(potong_karakter("ab", 5), "ab");
  EXPECT_EQ(rapikan(" \t\r\n x y \n"), "x y");
  EXPECT_EQ(utf8_sah("aé☀😀b"), "aé☀😀b");
  EXPECT_EQ(utf8_sah("Caf\xe9!"), "Caf\uFFFD!") << "a Latin-1 byte";
  // Bad bytes are replaced one by one: two for the overlong form, three for the surrogate and
  // three for the cut sequence, which makes two marks, the x and six marks.
  EXPECT_EQ(utf8_sah("\xC0\xAFx\xED\xA0\x80\xF0\x9F\x98"), "\uFFFD\uFFFDx\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD")
      << "overlong, surrogate, cut short";
}

// ---------------------------------------------------------------------------------------------
// Fetches against a real server on loopback.

class AcaraFeed : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep runs side by side out of each other's folder.
    _folder = fs::temp_directory_path() / ("uji-acara-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(_folder);
    ::setenv("TELVIRA_DATA_DIR", _folder.c_str(), 1);
    // The test server runs on the loop's own io context, so the frames a test drives move both
    // ends of the connection.
    server = std::make_unique<uji::ServerUji>(putaran.io());
    arahkan("http", server->port());
  }
  void TearDown() override {
    // The feed goes before the server, then the variables are removed and the settings read again,
    // so the next test does not start with this one's address.
    acara.reset();
    server.reset();
    for (const char* v : {"TELVIRA_DATA_DIR", "TELVIRA_HOST", "TELVIRA_PORT", "TELVIRA_SKEMA", "TELVIRA_CA_FILE"})
      ::unsetenv(v);
    skrip::Konfig::muat_ulang();
    fs::remove_all(_folder);
  }
  void arahkan(const char* skema, unsigned short port, const std::string& host = "127.0.0.1") {
    ::setenv("TELVIRA_HOST", host.c_str(), 1);
    ::setenv("TELVIRA_PORT", std::to_string(port).c_str(), 1);
    ::setenv("TELVIRA_SKEMA", skema, 1);
    // Read again once all three variables are in place, so host, port and scheme change together.
    skrip::Konfig::muat_ulang();
  }
  // Frames of `dt` loop time each (none by default), in real time, until `selesai` holds.
  bool putar_sampai(const std::function<bool()>& selesai, double batas = 10, double dt = 0) {
    // batas is real time, while dt moves loop time. With dt at 0 a fetch can finish but the
    // countdown to the next one stands still, which lets tests compare sisa() exactly. The
    // condition is asked before the first frame, so one that already holds runs none.
    auto akhir = std::chrono::steady_clock::now() + std::chrono::duration<double>(batas);
    while (!selesai()) {
      if (std::chrono::steady_clock::now() > akhir) return false;
      putaran.bingkai_sekali(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void buat_acara(double batas_waktu = Acara::BATAS_WAKTU) {
    acara = std::make_unique<Acara>(putaran, batas_waktu);
    pendengar = std::make_unique<Pendengar>();
    pendengar->dengar(*acara);
  }
  bool muat_sampai_selesai() {
    acara->muat();
    // The fetch has to be under way as soon as muat() returns; otherwise the wait below would end
    // before anything was sent.
    EXPECT_TRUE(acara->sedang_muat());
    return putar_sampai([&] { return !acara->sedang_muat(); });
  }
  void jawab(Balasan b) { server->jawab(Acara::JALUR, std::move(b)); }

  fs::path _folder;
  // Declared before the server, the listener and the feed, so it is destroyed after them; the
  // server and the feed are built on it.
  mesin::Putaran putaran;
  std::unique_ptr<uji::ServerUji> server;
  std::unique_ptr<Pendengar> pendengar;
  std::unique_ptr<Acara> acara;
};

TEST_F(AcaraFeed, AlamatDanPermintaan) {
  buat_acara();
  jawab(Balasan{200, "[]"});
  // Taken on both sides of the fetch, because the clock may step to the next second meanwhile; the
  // time in the query must lie between the two.
  const auto sebelum = mesin::Sistem::waktu_unix();
  ASSERT_TRUE(muat_sampai_selesai());
  const auto sesudah = mesin::Sistem::waktu_unix();
  ASSERT_EQ(server->jumlah(), 1u);
  const auto& d = server->diterima()[0];
  EXPECT_EQ(d.metode, "GET");
  ASSERT_EQ(d.target.rfind("/data/acara.json?t=", 0), 0u) << d.target;
  const long t = std::stol(d.target.substr(std::string("/data/acara.json?t=").size()));
  EXPECT_GE(t, sebelum);
  EXPECT_LE(t, sesudah);
  // A plain GET: the Host header alone, with the port because it is not the scheme's default.
  ASSERT_EQ(d.header.size(), 1u);
  EXPECT_EQ(d.header.at("host"), "127.0.0.1:" + std::to_string(server->port()));
  EXPECT_TRUE(d.isi.empty());

  // With the scheme's default port the address carries none.
  arahkan("https", 443, "metaverse.telvira.id");
  // The address is asked from the feed built earlier, so it has to follow the reloaded settings.
  EXPECT_EQ(acara->url().rfind("https://metaverse.telvira.id/data/acara.json?t=", 0), 0u) << acara->url();
}

TEST_F(AcaraFeed, BentukDokumen) {
  // Grows past 4 MiB and is closed as valid JSON at the end, so nothing but its size can be the
  // reason for refusing it.
  std::string besar = "[";
  while (besar.size() <= (std::size_t{4} << 20)) besar += "{\"judul\":\"x\"},";
  besar += "{}]";
  // Nested far deeper than any feed, still under the body cap: read without recursion trouble.
  const std::size_t n = 400000;
  // Two copies of 800,000 bytes come to about 1.6 MB, below the 4 MiB used above. The one inside
  // booth holds no objects and gives no booths; the one beside the event is an array and is
  // dropped, which leaves one event.
  const std::string dalam = std::string(n, '[') + std::string(n, ']');
  const std::string bersarang = "[{\"judul\":\"dalam\",\"booth\":" + dalam + "}," + dalam + "]";
  struct Kasus {
    const char* nama;
    Balasan balasan;
    bool diterima;
    std::size_t jumlah;
    std::string judul = "";  // of the first event, when accepted
  };
  // Refused cases carry bodies that would show if they were read: the 404 has a valid event, and
  // the 500 an empty array that would clear the list.
  const Kasus kasus[] = {
      {"larik kosong", Balasan{200, "[]"}, true, 0},
      {"dua objek dan satu teks", Balasan{200, R"([{"judul":"A"},{"judul":"B"},"x"])"}, true, 2},
      {"objek", Balasan{200, R"({"judul":"A"})"}, false, 0},
      {"bukan JSON", Balasan{200, "<html>oops</html>"}, false, 0},
      // Read as UTF-8 text: a bad byte becomes U+FFFD and the document still counts.
      {"UTF-8 rusak", Balasan{200, "[{\"judul\":\"Caf\xe9\"},\"\xff\"]"}, true, 1, "Caf\uFFFD"},
      {"bersarang dalam", Balasan{200, bersarang}, true, 1, "dalam"},
      {"404", Balasan{404, R"([{"judul":"Z"}])"}, false, 0},
      {"500", Balasan{500, "[]"}, false, 0},
      {"di atas batas isi", Balasan{200, besar}, false, 0},
      {"putus di tengah isi", Balasan{200, R"([{"judul":"A"},{"judul":"B"}])", {}, Balasan::Cara::putus_tengah}, false,
       0},
  };
  for (auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    buat_acara();
    // Gives the list a known entry first, so that a kept list and a replaced one look different.
    acara->terapkan(json::parse(R"([{"judul":"lama"}])"));
    ASSERT_EQ(pendengar->kali, 1);
    jawab(k.balasan);
    ASSERT_TRUE(muat_sampai_selesai());
    EXPECT_DOUBLE_EQ(acara->sisa(), Acara::JEDA_ULANG);
    if (k.diterima) {
      EXPECT_EQ(pendengar->kali, 2);
      ASSERT_EQ(acara->daftar.size(), k.jumlah);
      EXPECT_EQ(pendengar->jumlah, k.jumlah);
      if (!k.judul.empty()) {
        EXPECT_EQ(acara->daftar[0].judul, k.judul);
        EXPECT_TRUE(acara->daftar[0].booth.empty());
      }
    } else {
      EXPECT_EQ(pendengar->kali, 1) << "a failed fetch raises nothing";
      ASSERT_EQ(acara->daftar.size(), 1u) << "a failed fetch keeps the list";
      EXPECT_EQ(acara->daftar[0].judul, "lama");
    }
  }
}

TEST_F(AcaraFeed, IramaSetelahSetiapPenyelesaian) {
  // A port with nobody listening, for the refused connection.
  unsigned short port_mati = 0;
  {
    // Port 0 lets the system pick a free port. The acceptor closes at the end of the block, after
    // which a connection to that port is refused.
    boost::asio::ip::tcp::acceptor a(putaran.io(), {boost::asio::ip::make_address("127.0.0.1"), 0});
    port_mati = a.local_endpoint().port();
  }
  struct Kasus {
    const char* nama;
    Balasan balasan;
    bool tolak = false;
  };
  // The first two answers are delayed by 0.05, the third case is meant to run into the 0.3 limit
  // set below, and the last goes to the dead port.
  const Kasus kasus[] = {
      {"200", Balasan{200, R"([{"judul":"A"}])", {}, Balasan::Cara::biasa, 0.05}},
      {"404", Balasan{404, "", {}, Balasan::Cara::biasa, 0.05}},
      {"waktu habis", Balasan{200, "[]", {}, Balasan::Cara::bisu}},
      {"sambungan ditolak", Balasan{}, true},
  };
  for (auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    arahkan("http", k.tolak ? port_mati : server->port());
    buat_acara(0.3);
    jawab(k.balasan);
    // The server lives through all four cases, so requests are counted from here.
    const std::size_t awal = server->jumlah();
    auto terkirim = [&] { return server->jumlah() - awal; };

    EXPECT_DOUBLE_EQ(acara->sisa(), 0) << "nothing is scheduled before the first fetch";
    // Loop time runs while a fetch is in flight, so that counting from the request instead of
    // from the completion would show.
    const double dt_terbang = 0.25;
    acara->muat();
    acara->muat();  // in flight: sends nothing
    ASSERT_TRUE(putar_sampai([&] { return !acara->sedang_muat(); }, 10, dt_terbang));
    // Called right after a completion, this starts a fetch at once; the pause applies to the
    // automatic ones.
    acara->muat();
    const double t_minta = putaran.waktu();
    acara->muat();  // the second call finds this one in flight
    ASSERT_TRUE(putar_sampai([&] { return !acara->sedang_muat(); }, 10, dt_terbang));
    // Four calls, two of them while a fetch was in flight, so two requests. A refused connection
    // does not reach the server.
    EXPECT_EQ(terkirim(), k.tolak ? 0u : 2u);

    // The completion just happened at loop time t (in the last frame's poll, after that frame's
    // countdown): the next fetch starts in the frame that reaches t + 300, never earlier.
    EXPECT_DOUBLE_EQ(acara->sisa(), Acara::JEDA_ULANG);
    const double t = putaran.waktu();
    if (!k.tolak) {
      EXPECT_GT(t, t_minta) << "the fetch took loop time";
    }
    double mulai_lagi = -1;
    // A pause of 300 needs 600 frames of 0.5; the limit of 700 ends the loop if no fetch starts,
    // and mulai_lagi then stays -1 and fails the check below.
    for (int i = 0; i < 700 && mulai_lagi < 0; ++i) {
      putaran.bingkai_sekali(0.5);
      // Started in this frame: still in flight, or already completed within the frame's poll.
      if (acara->sedang_muat() || acara->sisa() == Acara::JEDA_ULANG) mulai_lagi = putaran.waktu();
    }
    EXPECT_NEAR(mulai_lagi - t, Acara::JEDA_ULANG, 1e-6);
    ASSERT_TRUE(putar_sampai([&] { return !acara->sedang_muat(); }));
    EXPECT_EQ(terkirim(), k.tolak ? 0u : 3u);
    EXPECT_DOUBLE_EQ(acara->sisa(), Acara::JEDA_ULANG);
  }
}

TEST_F(AcaraFeed, WaktuHabisSaatNamaTakTerjawab) {
  // The time-out ends the fetch while the name lookup still hangs.
  arahkan("http", server->port(), NAMA_MACET);
  buat_acara(0.3);
  macet_dilepas = false;
  // The counter runs on through the whole program, so the test compares with its value now.
  const int selesai_sebelum = macet_selesai;
  acara->muat();
  // The 20 seconds are shorter than the 30 the lookup may hang, so an end seen here is not the
  // lookup giving up. No loop time passes, so the time-out has to run on the real clock.
  const bool berakhir = putar_sampai([&] { return !acara->sedang_muat(); }, 20);
  const bool lookup_masih_macet = macet_selesai == selesai_sebelum;
  // Let go before the assertions: ASSERT_TRUE leaves the test when it fails, and the lookup would
  // then hang on to its 30-second limit.
  macet_dilepas = true;
  ASSERT_TRUE(berakhir);
  EXPECT_TRUE(lookup_masih_macet) << "the fetch waited for the lookup instead of its time-out";
  EXPECT_DOUBLE_EQ(acara->sisa(), Acara::JEDA_ULANG) << "a time-out is a completion";
  EXPECT_EQ(pendengar->kali, 0);
}

TEST_F(AcaraFeed, FeedDibuangBerhentiMengambil) {
  jawab(Balasan{200, "[]", {}, Balasan::Cara::biasa, 0.2});
  // Removed while a fetch is in flight: the request ends and nothing calls into the freed feed.
  buat_acara();
  acara->muat();
  ASSERT_TRUE(putar_sampai([&] { return server->jumlah() == 1; }));
  acara.reset();
  // The condition never holds, so this just runs frames for 0.4 real seconds, longer than the 0.2
  // the answer is delayed; a late call would fall into this time.
  putar_sampai([] { return false; }, 0.4);

  // Removed while waiting for the next fetch: no further fetch ever.
  buat_acara();
  ASSERT_TRUE(muat_sampai_selesai());
  ASSERT_EQ(server->jumlah(), 2u);
  acara.reset();
  // 700 of loop time covers more than two pauses of 300. The short real wait after it lets a
  // wrongly sent request reach the server before the count.
  for (int i = 0; i < 700; ++i) putaran.bingkai_sekali(1.0);
  putar_sampai([] { return false; }, 0.2);
  EXPECT_EQ(server->jumlah(), 2u);

  // The feed of a reloaded scene starts empty.
  buat_acara();
  EXPECT_TRUE(acara->daftar.empty());
  EXPECT_DOUBLE_EQ(acara->sisa(), 0);
}

TEST_F(AcaraFeed, LewatHttpsDenganSertifikatTerverifikasi) {
  auto sert = uji::buat_sertifikat(_folder, "feed", {"localhost"}, {"127.0.0.1"});
  uji::ServerUji aman(putaran.io(), &sert);
  aman.jawab(Acara::JALUR, Balasan{200, R"([{"id":3,"judul":"Expo"}])"});
  // Without the CA file first: once set, the variable stays until TearDown().
  for (bool percaya : {false, true}) {
    SCOPED_TRACE(percaya ? "CA file given" : "system store only");
    if (percaya) ::setenv("TELVIRA_CA_FILE", sert.sertifikat.c_str(), 1);
    // Comes after the variable is set because it reads the settings again. The host name matches
    // the one in the certificate.
    arahkan("https", aman.port(), "localhost");
    buat_acara();
    ASSERT_TRUE(muat_sampai_selesai());
    // Both rounds get the same answer from the server, and the feed is new in each, so an empty
    // list means that the fetch failed.
    EXPECT_EQ(acara->daftar.size(), percaya ? 1u : 0u) << "an unverified certificate is a transport failure";
    if (percaya) {
      EXPECT_EQ(acara->daftar.at(0).ruang_dasar(), "metaverse-acara-3");
    }
  }
}

}  // namespace
