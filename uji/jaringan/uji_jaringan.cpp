// `Jaringan` and the backend client against a real server on loopback, driven by the frame loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>

#include "mesin/inti/putaran.hpp"
#include "mesin/inti/setelan.hpp"
#include "mesin/inti/sistem.hpp"
#include "server/token.hpp"
#include "skrip/jaringan.hpp"
#include "skrip/konfig.hpp"
#include "uji/server/alat_uji.hpp"

namespace {

using skrip::Jaringan;
using skrip::Konfig;
using uji::json;

// Awaits the attempt and stores its result through keluar. The optional stays empty while the
// attempt runs, so a caller can tell "not finished" from "failed". The pointer has to stay valid
// for as long as the task can still be resumed.
mesin::Tugas<> simpan_hasil(mesin::Tugas<bool> t, std::optional<bool>* keluar) { *keluar = co_await std::move(t); }

// Only pakaian varies, so a test can tell whose avatar it received: in DuaKlienSalingMelihat Ani
// joins with 3 and Budi with 5.
json avatar_uji(int pakaian) {
  return json{{"pakaian", pakaian}, {"rambut", 1}, {"kacamata", 0}, {"topi", 2}, {"tas", 0}, {"jenggot", 0}};
}

// Records every event of one network object.
struct Perekam {
  // Ties the handlers to this recorder, which is local to a test and gone before the fixture's
  // Jaringan objects. They capture this, so the recorder has to stay at one address while
  // connected.
  mesin::Lingkup lingkup;
  std::vector<json> snapshot, masuk;
  std::vector<std::string> keluar;
  std::vector<std::pair<std::string, json>> avatar;
  std::vector<std::array<std::string, 3>> chat;
  std::vector<std::string> urutan;  // every event in the order raised: "<event> <id>"
  // Counted apart: a disconnect appears neither in urutan nor in jumlah(), so tests check it by
  // itself.
  int putus = 0;
  explicit Perekam(Jaringan& j) {
    j.snapshot.sambung(lingkup, [this](const json& d) {
      snapshot.push_back(d);
      // The first record's id stands for the whole array. The empty check is needed because
      // indexing an empty const array is undefined; "[]" is then logged as "snapshot " with
      // nothing after the space.
      urutan.push_back("snapshot " + (d.empty() ? std::string() : d[0].value("id", "")));
    });
    j.masuk.sambung(lingkup, [this](const json& d) {
      masuk.push_back(d);
      // value() gives "" for a missing id but throws for one that is not a string. Number ids are
      // therefore sent only with the kinds whose id arrives here as std::string (keluar and chat).
      urutan.push_back("masuk " + d.value("id", ""));
    });
    j.keluar.sambung(lingkup, [this](const std::string& id) {
      keluar.push_back(id);
      urutan.push_back("keluar " + id);
    });
    j.avatar_berubah.sambung(lingkup, [this](const std::string& id, const json& av) {
      avatar.emplace_back(id, av);
      urutan.push_back("avatar " + id);
    });
    j.chat_masuk.sambung(lingkup, [this](const std::string& id, const std::string& n, const std::string& t) {
      chat.push_back({id, n, t});
      urutan.push_back("chat " + id);
    });
    j.putus.sambung(lingkup, [this] { ++putus; });
  }
  // Sums the five kinds of data event; 0 means that no message got through to a handler, whatever
  // putus says.
  std::size_t jumlah() const { return snapshot.size() + masuk.size() + keluar.size() + avatar.size() + chat.size(); }
};

// Gives each test its own data folder, server and configuration. Clients are made by baru() and
// owned here, and nothing in them advances unless the test runs putaran through one of the pump
// helpers.
class UjiJaringan : public ::testing::Test {
 protected:
  void SetUp() override {
    _data = uji::folder_sementara("telvira-jaringan-uji");
    setenv("TELVIRA_DATA_DIR", _data.c_str(), 1);
    // The server has to exist before arahkan, which asks it for its port. The data folder is set
    // first so that whatever reads it from here on sees the temporary one.
    server = std::make_unique<uji::ServerUji>();
    arahkan(uji::KUNCI_UJI);
  }
  void TearDown() override {
    // Clients are destroyed before the server, and both while putaran, a member, is still alive.
    for (auto& j : _jaringan) j.reset();
    server.reset();
    // The error_code form does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::error_code ec;
    std::filesystem::remove_all(_data, ec);
  }
  // Points Konfig at this server through the environment; kunci is a parameter so that a test can
  // sign in with a wrong one. The reload comes last because it is what makes Konfig take up the
  // new values.
  void arahkan(const std::string& kunci) {
    setenv("TELVIRA_HOST", "127.0.0.1", 1);
    setenv("TELVIRA_PORT", std::to_string(server->port()).c_str(), 1);
    setenv("TELVIRA_SKEMA", "http", 1);
    setenv("TELVIRA_KUNCI_SERVER", kunci.c_str(), 1);
    Konfig::muat_ulang();
  }
  // The vector holds pointers, so a reference returned here stays valid when later calls make the
  // vector grow. Each object lives until TearDown, past the end of the test body.
  Jaringan& baru() { return *_jaringan.emplace_back(std::make_unique<Jaringan>()); }

  template <class F>
  bool pompa_sampai(F selesai, double detik = 5.0) {
    auto batas = std::chrono::steady_clock::now() + std::chrono::duration<double>(detik);
    while (!selesai()) {
      if (std::chrono::steady_clock::now() > batas) return false;
      putaran.bingkai_sekali(0.005);
      // Real time has to pass between frames, since the replies come over a real socket.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Runs the loop's handlers one at a time, checking after each: stops exactly at a state that a
  // whole frame might run past.
  template <class F>
  bool langkah_sampai(F selesai, double detik = 5.0) {
    auto batas = std::chrono::steady_clock::now() + std::chrono::duration<double>(detik);
    while (!selesai()) {
      if (std::chrono::steady_clock::now() > batas) return false;
      // 0 means that no handler was ready. An io_context that has run out of work is also marked
      // stopped and would run nothing more, so it is restarted before the next try.
      if (putaran.io().poll_one() == 0) {
        putaran.io().restart();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    return true;
  }
  // The condition never holds, so this runs for the full time. It is used before checking that
  // something did not happen, to give an unwanted event time to arrive.
  void pompa(double detik) {
    pompa_sampai([] { return false; }, detik);
  }
  // Makes one whole connection attempt and returns its result. An attempt that outlasts
  // pompa_sampai's limit fails the test and counts as false. An empty id means no override, so the
  // stored device id is used.
  bool mulai(Jaringan& j, const std::string& nama, const std::string& id, int pakaian = 0) {
    std::optional<bool> hasil;
    // Declared after hasil and so destroyed before it: a task that is still waiting goes away
    // while its result pointer is valid.
    mesin::Lingkup l;
    l.jalankan(simpan_hasil(j.mulai(nama, avatar_uji(pakaian), id), &hasil));
    EXPECT_TRUE(pompa_sampai([&] { return hasil.has_value(); }));
    return hasil.value_or(false);
  }
  // Sends the payload text as it is, without parsing it here, so tests can also broadcast broken
  // JSON.
  void siarkan(int op, const std::string& payload) {
    server->di_server([&] { server->srv().uji_siarkan(op, payload); });
  }

  // Declared first and so destroyed last: the clients and the server below go before the loop that
  // drives them.
  mesin::Putaran putaran;
  std::unique_ptr<uji::ServerUji> server;

 private:
  std::filesystem::path _data;
  std::vector<std::unique_ptr<Jaringan>> _jaringan;
};

// Each case starts without a stored id, asks for one and checks both its form and the file, then
// lets a second object stand for the next run.
TEST_F(UjiJaringan, IdPerangkat) {
  const auto berkas = mesin::Sistem::direktori_data() / "perangkat.cfg";
  // "kx-" and the platform id when that gives at least 16 characters, else "kx-<unix s>-<u32>".
  struct Kasus {
    std::string platform;
    bool bentuk_waktu;
  } kasus[] = {{"123456789012", true},    // 15 characters composed
               {"1234567890123", false},  // exactly 16
               {"", true},
               {"0123456789abcdef0123456789abcdef", false},
               {"éééééééééééé", true},     // 15 characters in 27 bytes
               {"ééééééééééééé", false}};  // 16 characters
  // regex_match needs the whole text to fit, so a platform id left in by mistake would fail. Group
  // 1 is the time, group 2 the random number.
  const std::regex bentuk_waktu(R"(kx-(\d+)-(\d+))");
  for (auto& k : kasus) {
    SCOPED_TRACE(k.platform);
    // Otherwise the id stored by the previous case would be read back and this platform id would
    // never be looked at.
    std::filesystem::remove(berkas);
    Jaringan& j = baru();
    j.id_platform = [&] { return k.platform; };
    // Read before the call, so that the seconds in the id must lie between this reading and one
    // taken afterwards.
    const auto sebelum = mesin::Sistem::waktu_unix();
    const std::string id = j.id_perangkat();
    std::smatch m;
    if (k.bentuk_waktu) {
      ASSERT_TRUE(std::regex_match(id, m, bentuk_waktu)) << id;
      const auto detik = std::stoll(m[1].str());
      EXPECT_GE(detik, sebelum);
      EXPECT_LE(detik, mesin::Sistem::waktu_unix());
      // The largest value of an unsigned 32-bit number; stoull holds it whatever the width of
      // long.
      EXPECT_LE(std::stoull(m[2].str()), 4294967295ull);
    } else {
      EXPECT_EQ(id, "kx-" + k.platform);
    }
    mesin::Setelan f;
    ASSERT_TRUE(f.muat(berkas));
    EXPECT_EQ(f.teks("akun", "id"), id);

    // The next run reads it back and composes nothing new; an override is given as it is, never stored.
    Jaringan& lagi = baru();
    int ditanya = 0;
    // This id is 19 characters long, enough to be used if it were asked for, so both the unchanged
    // result and the count of 0 show that the file was taken instead.
    lagi.id_platform = [&] {
      ++ditanya;
      return std::string("lain-sekali-panjang");
    };
    EXPECT_EQ(lagi.id_perangkat(), id);
    EXPECT_EQ(lagi.id_perangkat("uji-perangkat-x"), "uji-perangkat-x");
    EXPECT_EQ(ditanya, 0);
    ASSERT_TRUE(f.muat(berkas));
    EXPECT_EQ(f.teks("akun", "id"), id);
  }
  // An override with no file writes none; a damaged file counts as empty and is replaced.
  std::filesystem::remove(berkas);
  EXPECT_EQ(baru().id_perangkat("uji-perangkat-x"), "uji-perangkat-x");
  EXPECT_FALSE(std::filesystem::exists(berkas));
  ASSERT_TRUE(mesin::tulis_atomik(berkas, "[akun]\nid = \"belum selesai"));
  Jaringan& rusak = baru();
  rusak.id_platform = [] { return std::string("perangkat-rusak-01"); };
  // "kx-" and 18 characters make 21, so the platform form is expected and not the time form.
  EXPECT_EQ(rusak.id_perangkat(), "kx-perangkat-rusak-01");
  mesin::Setelan f;
  ASSERT_TRUE(f.muat(berkas));
  EXPECT_EQ(f.teks("akun", "id"), "kx-perangkat-rusak-01");
}

// Signing in without an override uses (and stores) the device id, so a later run is the same
// account; an override signs in as another account and leaves the stored id alone.
TEST_F(UjiJaringan, IdPerangkatDipakaiMasuk) {
  const auto berkas = mesin::Sistem::direktori_data() / "perangkat.cfg";
  Jaringan& khusus = baru();
  ASSERT_TRUE(mulai(khusus, "K", "uji-perangkat-khusus"));
  EXPECT_FALSE(std::filesystem::exists(berkas));

  Jaringan& pertama = baru();
  pertama.id_platform = [] { return std::string("platform-uji-0001"); };
  ASSERT_TRUE(mulai(pertama, "P", ""));
  mesin::Setelan f;
  ASSERT_TRUE(f.muat(berkas));
  EXPECT_EQ(f.teks("akun", "id"), "kx-platform-uji-0001");

  Jaringan& kedua = baru();  // a new run: no session yet
  // Differs from the first run's platform id on purpose: the same account can then only come from
  // the id in the file.
  kedua.id_platform = [] { return std::string("platform-yang-lain-sekali"); };
  ASSERT_TRUE(mulai(kedua, "P", ""));
  EXPECT_EQ(kedua.id_saya, pertama.id_saya);
  EXPECT_NE(khusus.id_saya, pertama.id_saya);
  ASSERT_TRUE(f.muat(berkas));
  EXPECT_EQ(f.teks("akun", "id"), "kx-platform-uji-0001");
}

// a starts handling before b joins, so a sees the arrival as events, while b learns of a from its
// snapshot.
TEST_F(UjiJaringan, DuaKlienSalingMelihat) {
  Jaringan& a = baru();
  Jaringan& b = baru();
  Perekam ra(a), rb(b);
  ASSERT_TRUE(mulai(a, "Ani", "uji-perangkat-a", 3));
  a.mulai_proses();
  ASSERT_TRUE(mulai(b, "Budi", "uji-perangkat-b", 5));
  EXPECT_TRUE(b.tersambung());
  EXPECT_FALSE(b.id_saya.empty());
  b.mulai_proses();
  // Waits for both directions, as the order in which the two clients receive their messages is not
  // fixed.
  ASSERT_TRUE(pompa_sampai([&] { return !rb.snapshot.empty() && !ra.masuk.empty() && !ra.avatar.empty(); }));
  EXPECT_EQ(rb.snapshot[0][0]["id"], a.id_saya);
  EXPECT_EQ(rb.snapshot[0][0]["nama"], "Ani");
  EXPECT_EQ(rb.snapshot[0][0]["av"]["pakaian"], 3);
  EXPECT_EQ(ra.masuk[0]["nama"], "Budi");
  EXPECT_EQ(ra.avatar.back().first, b.id_saya);
  EXPECT_EQ(ra.avatar.back().second["pakaian"], 5);

  // Movement, rounded to 0.01, arrives as a partial record.
  a.kirim_gerak({1.234, -1.236, -2.5}, 3.14159, "jalan");
  // The first snapshot was the one with the names, from joining, so the next one carries the
  // movement.
  ASSERT_TRUE(pompa_sampai([&] { return rb.snapshot.size() >= 2; }));
  // Refers into the recorder's vector. It holds only while no frame runs, since another snapshot
  // could move the elements; the checks below therefore come before the next pump.
  const json& rec = rb.snapshot.back()[0];
  EXPECT_EQ(rec["id"], a.id_saya);
  EXPECT_FALSE(rec.contains("nama"));
  EXPECT_EQ(rec["p"], json::parse("[1.23,-1.24,-2.5]"));
  EXPECT_EQ(rec["r"], 3.14);

  a.kirim_chat("halo dari a");
  ASSERT_TRUE(pompa_sampai([&] { return !ra.chat.empty() && !rb.chat.empty(); }));
  // The sender gets its own line back from the server, with the name it signed in under, and the
  // other client gets the same three texts.
  EXPECT_EQ(ra.chat[0], (std::array<std::string, 3>{a.id_saya, "Ani", "halo dari a"}));
  EXPECT_EQ(rb.chat[0], ra.chat[0]);

  b.tutup();
  EXPECT_FALSE(b.tersambung());
  ASSERT_TRUE(pompa_sampai([&] { return !ra.keluar.empty(); }));
  EXPECT_EQ(ra.keluar[0], b.id_saya);
  // A putus would come through the loop, so frames have to run before its absence means anything.
  pompa(0.1);
  EXPECT_EQ(rb.putus, 0);  // tutup() is quiet
}

// Goes through the failures in the order an attempt meets them: sign-in, then the reply to the
// join call, then a refused socket. After each it checks the text shown and whether the session is
// kept.
TEST_F(UjiJaringan, TeksKegagalan) {
  {
    // A wrong key stops the attempt at sign-in, so there is no session afterwards. The right key
    // is put back for the rest of the test.
    arahkan("kunci-yang-salah-sama-sekali-000");
    Jaringan& j = baru();
    EXPECT_FALSE(mulai(j, "X", "uji-perangkat-salah"));
    EXPECT_EQ(j.pesan_galat, "Sign-in failed: invalid server key");
    EXPECT_FALSE(j.session);
    arahkan(uji::KUNCI_UJI);
  }
  // A client that is properly in the world. If a failed attempt below joined after all, or one of
  // its sends got out, this recorder would show it.
  Jaringan& pengamat = baru();
  Perekam rp(pengamat);
  ASSERT_TRUE(mulai(pengamat, "P", "uji-perangkat-p"));
  pengamat.mulai_proses();
  // Replies of "dunia_gabung": only an object with "match_id" gets as far as the join, and an id
  // that is a number is joined in its text form.
  struct Balasan {
    const char *payload, *galat;
  } balasan[] = {{"[]", "Unexpected server response."},
                 {"null", "Unexpected server response."},
                 {R"({"id":"dunia"})", "Unexpected server response."},
                 {"bukan json", "Unexpected server response."},
                 {R"("match_id")", "Unexpected server response."},
                 {R"({"match_id":123})", "Could not join the room: match not found"},
                 {R"({"match_id":"bukan-dunia"})", "Could not join the room: match not found"}};
  for (auto& b : balasan) {
    SCOPED_TRACE(b.payload);
    // Replaces the server's reply until it is set to nullopt again, which happens after the loop.
    // The observer joined earlier and is not affected.
    server->di_server([&] { server->srv().uji_balasan_gabung(std::string(b.payload)); });
    Jaringan& j = baru();
    EXPECT_FALSE(mulai(j, "Y", "uji-perangkat-y"));
    EXPECT_EQ(j.pesan_galat, b.galat);
    EXPECT_FALSE(j.tersambung());
    EXPECT_TRUE(j.match_id.empty());
    EXPECT_TRUE(j.session);  // survives for the next attempt
    EXPECT_FALSE(j.id_saya.empty());
    // match_id is "": every send is dropped.
    j.kirim_chat("tidak terkirim");
    j.kirim_gerak({1, 2, 3}, 0.5, "lari");
    j.kirim_avatar(avatar_uji(4));
  }
  server->di_server([&] { server->srv().uji_balasan_gabung(std::nullopt); });
  pompa(0.3);
  EXPECT_EQ(rp.jumlah(), 0u);
  {
    Jaringan& j = baru();
    // A session set beforehand takes the place of signing in, so the token, made with another
    // secret, is first judged when the socket is opened.
    j.session = mesin::jaringan::Sesi{server::buat_token("rahasia-palsu-yang-panjang-sekali!", "abc", 4102444800),
                                      "abc", 4102444800};
    EXPECT_FALSE(mulai(j, "Z", "uji-perangkat-z"));
    EXPECT_EQ(j.pesan_galat, "Cannot connect to the server.");
    EXPECT_FALSE(j.session);  // refused by the server: the next attempt signs in again
    EXPECT_TRUE(mulai(j, "Z", "uji-perangkat-z"));
    j.tutup();
  }
  pompa(0.3);
  // Only chat is checked here: the last attempt really joined and left, and the observer may have
  // recorded that.
  EXPECT_TRUE(rp.chat.empty());
}

TEST_F(UjiJaringan, AntreanSampaiMulaiProses) {
  Jaringan& j = baru();
  Perekam r(j);
  ASSERT_TRUE(mulai(j, "Q", "uji-perangkat-q"));
  // Broadcast after j has joined but before mulai_proses, so these reach the client while it is
  // still holding messages back.
  for (const char* t : {"satu", "dua", "tiga"}) siarkan(4, json{{"id", "s"}, {"nama", "S"}, {"t", t}}.dump());
  pompa(0.3);
  EXPECT_TRUE(r.chat.empty());  // queued while the world is being entered
  j.mulai_proses();
  // No frame runs in between: mulai_proses raises the queued messages itself, before it returns.
  ASSERT_EQ(r.chat.size(), 3u);
  EXPECT_EQ(r.chat[0][2], "satu");
  EXPECT_EQ(r.chat[2][2], "tiga");
  siarkan(4, json{{"id", "s"}, {"t", "empat"}}.dump());
  ASSERT_TRUE(pompa_sampai([&] { return r.chat.size() == 4; }));
  EXPECT_EQ(r.chat[3], (std::array<std::string, 3>{"s", "", "empat"}));
}

// Sends wrong shapes first and expects complete silence, then good ones. That the good ones still
// arrive also shows that no bad message broke the connection.
TEST_F(UjiJaringan, BentukPayloadMasuk) {
  Jaringan& j = baru();
  Perekam r(j);
  ASSERT_TRUE(mulai(j, "R", "uji-perangkat-r"));
  j.mulai_proses();
  struct Kasus {
    int op;
    const char* payload;
  } tanpa_event[] = {{2, R"({"id":"x"})"},
                     {2, "5"},
                     {2, "null"},
                     {2, "bukan json"},
                     {2, ""},
                     {4, R"(["x"])"},
                     {4, "null"},
                     {4, "\"halo\""},
                     {3, R"({"id":"x"})"},
                     {3, R"({"id":"x","av":[1]})"},
                     {3, R"({"id":"x","av":null})"},
                     {3, R"([{"av":{}}])"},
                     {5, "[1]"},
                     {5, "\"x\""},
                     {6, "\"x\""},
                     {6, "[]"},
                     {1, R"({"id":"x","p":[1,2,3],"r":0,"a":"diam"})"},
                     {0, R"({"id":"x"})"},
                     {9, R"({"id":"x"})"}};
  for (auto& k : tanpa_event) siarkan(k.op, k.payload);
  pompa(0.3);
  // Prints the first event that got through, which names the kind to look at.
  EXPECT_EQ(r.jumlah(), 0u) << (r.urutan.empty() ? "" : r.urutan[0]);

  // Ids and texts are read as text: a number in its text form, a missing one as "".
  struct Ada {
    int op;
    const char *payload, *event;
  } dengan_event[] = {{6, R"({"id":42})", "keluar 42"},
                      {3, R"({"id":"x","av":{"topi":1}})", "avatar x"},
                      {2, R"([{"id":"x","p":[1,2,3]}])", "snapshot x"},
                      {2, "[]", "snapshot "},
                      {5, R"({"id":"y"})", "masuk y"},
                      {6, R"({})", "keluar "},
                      {4, R"({"id":7,"t":5})", "chat 7"},
                      {4, R"({"id":"z","nama":"Zed","t":"hai"})", "chat z"}};
  std::vector<std::string> diharapkan;
  for (auto& k : dengan_event) {
    siarkan(k.op, k.payload);
    diharapkan.push_back(k.event);
  }
  // Asks for the exact number: an extra event in the same frame would make this run into the time
  // limit instead of passing unnoticed.
  ASSERT_TRUE(pompa_sampai([&] { return r.urutan.size() == diharapkan.size(); }));
  EXPECT_EQ(r.urutan, diharapkan);
  EXPECT_EQ(r.avatar[0].second, json::parse(R"({"topi":1})"));
  EXPECT_EQ(r.chat[0], (std::array<std::string, 3>{"7", "", "5"}));
  EXPECT_EQ(r.chat[1], (std::array<std::string, 3>{"z", "Zed", "hai"}));
}

// Losing the server must be reported once, leave the object without a match, and not stop it from
// connecting again.
TEST_F(UjiJaringan, RestartServerMemicuSatuPutus) {
  Jaringan& j = baru();
  Perekam r(j);
  ASSERT_TRUE(mulai(j, "S", "uji-perangkat-s"));
  j.mulai_proses();
  server->hentikan();
  ASSERT_TRUE(pompa_sampai([&] { return r.putus > 0; }));
  // More frames after the first report, so that a second one would be counted.
  pompa(0.2);
  EXPECT_EQ(r.putus, 1);
  EXPECT_FALSE(j.tersambung());
  EXPECT_TRUE(j.match_id.empty());
  j.kirim_chat("hilang");  // dropped without a word
  // arahkan is not called again, so the server has to come back on the port that Konfig already
  // holds.
  ASSERT_TRUE(server->mulai());
  EXPECT_TRUE(mulai(j, "S", "uji-perangkat-s"));  // the session survives the restart
  EXPECT_TRUE(j.tersambung());
  j.tutup();
  pompa(0.2);
  EXPECT_EQ(r.putus, 1);
}

TEST_F(UjiJaringan, TutupSaatMulai) {
  Jaringan& j = baru();
  std::optional<bool> hasil, kedua;
  mesin::Lingkup l;
  // Runs the attempt up to its first wait and returns with it unfinished; from then on only the
  // loop moves it forward.
  l.jalankan(simpan_hasil(j.mulai("T", avatar_uji(0), "uji-perangkat-t"), &hasil));
  // A second attempt during the first fails at once, leaving the text alone.
  j.pesan_galat = "tetap";
  l.jalankan(simpan_hasil(j.mulai("T", avatar_uji(0), "uji-perangkat-t"), &kedua));
  // Checked without running a frame: the refused attempt must end within jalankan itself.
  ASSERT_TRUE(kedua.has_value());
  EXPECT_FALSE(*kedua);
  EXPECT_EQ(j.pesan_galat, "tetap");
  j.tutup();
  // tutup() returns before the first attempt has given its result; the waiting task still needs
  // the loop to finish.
  ASSERT_TRUE(pompa_sampai([&] { return hasil.has_value(); }));
  EXPECT_FALSE(*hasil);
  EXPECT_EQ(j.pesan_galat, "Cannot connect to the server.");
  EXPECT_FALSE(j.tersambung());
  EXPECT_TRUE(mulai(j, "T", "uji-perangkat-t"));

  // A scene reload destroys the waiting task: the object can still connect.
  j.tutup();
  {
    // Leaves its block while the attempt is waiting, so the task is destroyed and never gives a
    // result. An "in progress" mark left behind would make the next mulai fail at once.
    mesin::Lingkup sebentar;
    std::optional<bool> hilang;
    sebentar.jalankan(simpan_hasil(j.mulai("T", avatar_uji(0), "uji-perangkat-t"), &hilang));
  }
  j.tutup();
  EXPECT_TRUE(mulai(j, "T", "uji-perangkat-t"));
}

// tutup() at each wait of mulai: the attempt fails with the connect text, no putus follows, and
// the next attempt connects.
TEST_F(UjiJaringan, TutupDiSetiapTunggu) {
  struct Kasus {
    const char* tunggu;
    // Tells from the outside which wait the attempt is in, by how far session and socket have been
    // filled. The first holds at once, as a new object has no session.
    std::function<bool(const Jaringan&)> sampai;
  } kasus[] = {
      {"masuk", [](const Jaringan& j) { return !j.session; }},
      {"nama akun", [](const Jaringan& j) { return j.session && !j.socket; }},
      {"sambung soket", [](const Jaringan& j) { return j.socket && !j.socket->tersambung(); }},
      {"rpc dan gabung", [](const Jaringan& j) { return j.socket && j.socket->tersambung(); }},
  };
  int n = 0;
  for (auto& k : kasus) {
    SCOPED_TRACE(k.tunggu);
    Jaringan& j = baru();
    Perekam r(j);
    // An account of its own for each case, so that no case meets what an earlier one left on the
    // server.
    const std::string id = "uji-perangkat-tunggu-" + std::to_string(n++);
    std::optional<bool> hasil;
    mesin::Lingkup l;
    l.jalankan(simpan_hasil(j.mulai("T", avatar_uji(0), id), &hasil));
    // Steps handler by handler, since one frame could carry the attempt through several of these
    // states. It also stops if the attempt ends early, which the next line reports.
    ASSERT_TRUE(langkah_sampai([&] { return hasil.has_value() || k.sampai(j); }));
    ASSERT_FALSE(hasil.has_value()) << "finished before the wait was reached";
    j.tutup();
    ASSERT_TRUE(pompa_sampai([&] { return hasil.has_value(); }));
    EXPECT_FALSE(*hasil);
    EXPECT_EQ(j.pesan_galat, "Cannot connect to the server.");
    EXPECT_TRUE(j.match_id.empty());
    EXPECT_TRUE(mulai(j, "T", id));
    j.tutup();
    pompa(0.05);
    // Covers both closings in this case, the one during the wait and the one after the successful
    // attempt.
    EXPECT_EQ(r.putus, 0);
  }
}

// Checks the rounding to two decimals as the other client receives it, for negative values, values
// near zero and values that round to whole numbers.
TEST_F(UjiJaringan, GerakDibulatkanKeSeratus) {
  Jaringan& a = baru();
  Jaringan& b = baru();
  Perekam rb(b);
  ASSERT_TRUE(mulai(a, "A", "uji-perangkat-bulat-a"));
  a.mulai_proses();
  ASSERT_TRUE(mulai(b, "B", "uji-perangkat-bulat-b"));
  b.mulai_proses();
  // The joiner's full records come first; only then can a record with "p" be a movement.
  ASSERT_TRUE(pompa_sampai([&] {
    // Full records carry "nama" and partial ones do not, so finding one for a means that its join
    // data has been received.
    for (auto& daftar : rb.snapshot)
      for (auto& e : daftar)
        if (e.value("id", "") == a.id_saya && e.contains("nama")) return true;
    return false;
  }));
  // Every row changes both the position and the yaw, so each arrives as its own partial record.
  struct Kasus {
    std::array<double, 3> p;
    double r;
    const char *p_kirim, *r_kirim;
  } kasus[] = {{{1.234, -1.236, -2.5}, 3.14159, "[1.23,-1.24,-2.5]", "3.14"},
               {{0.004, -0.006, 12.345678}, -3.14159, "[0,-0.01,12.35]", "-3.14"},
               {{-94.999, 50.0, 0.125001}, 0.0049, "[-95,50,0.13]", "0"},
               {{7.0051, -7.0049, 1e-9}, 1.23456, "[7.01,-7.0,0]", "1.23"}};
  for (auto& k : kasus) {
    SCOPED_TRACE(k.p_kirim);
    // Without this, the movement of the previous row would satisfy the wait below.
    rb.snapshot.clear();
    a.kirim_gerak(k.p, k.r, "jalan");
    const json* rec = nullptr;
    ASSERT_TRUE(pompa_sampai([&] {
      // rec points into the recorder's vector, which a new snapshot could reallocate. It stays
      // valid because the pump returns as soon as it is set and no further frame runs before the
      // checks.
      for (auto& daftar : rb.snapshot)
        for (auto& e : daftar)
          if (e.value("id", "") == a.id_saya && e.contains("p")) rec = &e;
      return rec != nullptr;
    }));
    EXPECT_EQ((*rec)["p"], json::parse(k.p_kirim));
    EXPECT_EQ((*rec)["r"], json::parse(k.r_kirim));
  }
}

TEST_F(UjiJaringan, AntreanUrutanDanMulaiBaru) {
  Jaringan& j = baru();
  Perekam r(j);
  ASSERT_TRUE(mulai(j, "Q", "uji-perangkat-urutan"));
  // Messages of every kind, queued until mulai_proses and then raised in their order of arrival.
  struct Pesan {
    int op;
    const char* payload;
  } antre[] = {{4, R"({"id":"c1","t":"x"})"}, {2, R"([{"id":"s1"}])"},       {5, R"({"id":"m1"})"},
               {6, R"({"id":"k1"})"},         {3, R"({"id":"a1","av":{}})"}, {2, R"([{"id":"s2"}])"},
               {4, R"({"id":"c2","t":"y"})"}};
  for (auto& p : antre) siarkan(p.op, p.payload);
  pompa(0.3);
  EXPECT_TRUE(r.urutan.empty());
  j.mulai_proses();
  const std::vector<std::string> diharapkan{"chat c1",   "snapshot s1", "masuk m1", "keluar k1",
                                            "avatar a1", "snapshot s2", "chat c2"};
  // The whole list is compared, so both the order across kinds and the absence of anything extra
  // are checked, again without a frame after mulai_proses.
  EXPECT_EQ(r.urutan, diharapkan);
  // After mulai_proses a message no longer waits in the queue: it is raised when the loop delivers
  // it.
  siarkan(6, R"({"id":"k2"})");
  ASSERT_TRUE(pompa_sampai([&] { return r.urutan.size() == diharapkan.size() + 1; }));
  EXPECT_EQ(r.urutan.back(), "keluar k2");

  // A new attempt empties the queue: what the earlier socket delivered is never handled.
  ASSERT_TRUE(mulai(j, "Q", "uji-perangkat-urutan"));
  r.urutan.clear();
  siarkan(4, R"({"id":"baru","t":"z"})");
  pompa(0.3);
  j.mulai_proses();
  EXPECT_EQ(r.urutan, (std::vector<std::string>{"chat baru"}));
  // ...and one queued on the old socket between two attempts is dropped with it.
  ASSERT_TRUE(mulai(j, "Q", "uji-perangkat-urutan"));
  siarkan(4, R"({"id":"lama","t":"z"})");
  pompa(0.3);
  // Empties the recorder before the new attempt, so that anything found at the end must come from
  // the old queue.
  r.urutan.clear();
  ASSERT_TRUE(mulai(j, "Q", "uji-perangkat-urutan"));
  j.mulai_proses();
  pompa(0.2);
  EXPECT_TRUE(r.urutan.empty());
}

// After a failure past the socket connect, the socket stays open without a match: closing it with
// tutup() is quiet, while the server closing it raises exactly one putus.
TEST_F(UjiJaringan, SoketSetengahTerbuka) {
  struct Kasus {
    bool tutup_dulu;
    int putus;
  } kasus[] = {{false, 1}, {true, 0}};
  int n = 0;
  for (auto& k : kasus) {
    SCOPED_TRACE(k.tutup_dulu);
    // "[]" is refused only after the socket is connected, which leaves exactly the state wanted:
    // an open socket and no match. It is set again for every case.
    server->di_server([&] { server->srv().uji_balasan_gabung(std::string("[]")); });
    Jaringan& j = baru();
    Perekam r(j);
    EXPECT_FALSE(mulai(j, "H", "uji-perangkat-setengah-" + std::to_string(n++)));
    EXPECT_EQ(j.pesan_galat, "Unexpected server response.");
    ASSERT_TRUE(j.socket);
    EXPECT_TRUE(j.socket->tersambung());
    EXPECT_FALSE(j.tersambung());
    if (k.tutup_dulu) j.tutup();
    server->hentikan();
    // The result is ignored on purpose: where tutup() came first no putus is expected, and this
    // simply waits out the full second.
    pompa_sampai([&] { return r.putus > 0; }, 1.0);
    pompa(0.1);
    EXPECT_EQ(r.putus, k.putus);
    // The socket is let go in both cases, whichever side closed it.
    EXPECT_FALSE(j.socket);
    // The next case needs a running server, as this one has just stopped it.
    ASSERT_TRUE(server->mulai());
  }
}

// The flag is cleared before the result is given: a caller may start again at once.
mesin::Tugas<> dua_kali(Jaringan& j, std::vector<std::pair<bool, std::string>>* hasil) {
  std::string nama = "U", id = "uji-perangkat-ulang";
  json av = avatar_uji(1);
  // nama, av and id are locals of this coroutine, so they live on through both waits even if mulai
  // only refers to them.
  mesin::Tugas<bool> pertama = j.mulai(nama, av, id);
  bool a = co_await std::move(pertama);
  hasil->emplace_back(a, j.pesan_galat);
  // A marker: a failing attempt overwrites it with its own text and a successful one leaves it, so
  // the second entry shows whether the second attempt really ran to its end.
  j.pesan_galat = "belum";
  mesin::Tugas<bool> kedua = j.mulai(nama, av, id);
  bool b = co_await std::move(kedua);
  hasil->emplace_back(b, j.pesan_galat);
}

TEST_F(UjiJaringan, MulaiLagiSegeraSetelahHasil) {
  struct Kasus {
    std::optional<std::string> balasan;
    bool berhasil;
    // The text after the second attempt, not the first.
    const char* galat;
  } kasus[] = {{std::string("[]"), false, "Unexpected server response."}, {std::nullopt, true, "belum"}};
  for (auto& k : kasus) {
    SCOPED_TRACE(k.galat);
    server->di_server([&] { server->srv().uji_balasan_gabung(k.balasan); });
    Jaringan& j = baru();
    std::vector<std::pair<bool, std::string>> hasil;
    mesin::Lingkup l;
    l.jalankan(dua_kali(j, &hasil));
    // Both attempts run inside one task, with no frame of the test's own between the first result
    // and the second start. A second attempt refused as "still running" would leave "belum" beside
    // a false result.
    ASSERT_TRUE(pompa_sampai([&] { return hasil.size() == 2; }));
    EXPECT_EQ(hasil[0].first, k.berhasil);
    EXPECT_EQ(hasil[1].first, k.berhasil);
    EXPECT_EQ(hasil[1].second, k.galat);  // "belum" left alone only when the second attempt succeeded
    EXPECT_EQ(j.tersambung(), k.berhasil);
  }
  server->di_server([&] { server->srv().uji_balasan_gabung(std::nullopt); });
}

TEST_F(UjiJaringan, AlamatWebKonfig) {
  struct Kasus {
    // The port is left out when it is the usual one of the scheme, 443 for https and 80 for http,
    // so "https" with "8443" keeps it. An IPv6 host is put in square brackets, as its colons would
    // otherwise run into the port.
    const char *host, *skema, *port, *alamat;
  } kasus[] = {{"h.uji", "https", "443", "https://h.uji"},   {"h.uji", "https", "8443", "https://h.uji:8443"},
               {"h.uji", "http", "80", "http://h.uji"},      {"h.uji", "http", "8765", "http://h.uji:8765"},
               {"::1", "http", "8765", "http://[::1]:8765"}, {"::1", "https", "443", "https://[::1]"}};
  for (auto& k : kasus) {
    setenv("TELVIRA_HOST", k.host, 1);
    setenv("TELVIRA_SKEMA", k.skema, 1);
    setenv("TELVIRA_PORT", k.port, 1);
    Konfig::muat_ulang();
    EXPECT_EQ(Konfig::alamat_web(), k.alamat);
  }
  // The settings file applies where no environment variable is set.
  unsetenv("TELVIRA_HOST");
  unsetenv("TELVIRA_PORT");
  unsetenv("TELVIRA_SKEMA");
  unsetenv("TELVIRA_KUNCI_SERVER");
  mesin::Setelan f;
  f.atur("server", "host", "lokal.uji");
  f.atur("server", "port", 9000);
  f.atur("server", "skema", "http");
  ASSERT_TRUE(f.simpan(mesin::Sistem::direktori_data() / "server.cfg"));
  Konfig::muat_ulang();
  EXPECT_EQ(Konfig::alamat_web(), "http://lokal.uji:9000");
  // The file names no key, so this value falls back to the built-in one while the other three come
  // from the file.
  EXPECT_EQ(Konfig::KUNCI_SERVER(), Konfig::KUNCI_SERVER_BAWAAN);
  std::filesystem::remove(mesin::Sistem::direktori_data() / "server.cfg");
  // With neither variables nor file left, the reload must return to the built-in values and not
  // keep those read before.
  Konfig::muat_ulang();
  EXPECT_EQ(Konfig::HOST(), Konfig::HOST_BAWAAN);
  EXPECT_EQ(Konfig::PORT(), 443);
  EXPECT_EQ(Konfig::SKEMA(), "https");
}

}  // namespace

namespace {

// HTTPS/WSS with a self-signed certificate: trusted through the CA file, refused without it.
TEST(UjiTls, SertifikatDiperiksa) {
  // Does not use the fixture, so it sets up its own folder, loop and server; the server needs the
  // certificate before it starts.
  const auto folder = uji::folder_sementara("telvira-tls-uji");
  setenv("TELVIRA_DATA_DIR", folder.c_str(), 1);
  const auto cert = folder / "cert.pem", kunci = folder / "key.pem";
  const std::string perintah =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout " +
      kunci.string() + " -out " + cert.string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(perintah.c_str()), 0);
  mesin::Putaran putaran;
  server::Pengaturan p;
  p.sertifikat = cert;
  p.kunci_tls = kunci;
  p.folder = folder / "server";
  auto srv = std::make_unique<uji::ServerUji>(p);
  setenv("TELVIRA_HOST", "127.0.0.1", 1);
  setenv("TELVIRA_PORT", std::to_string(srv->port()).c_str(), 1);
  setenv("TELVIRA_SKEMA", "https", 1);
  setenv("TELVIRA_KUNCI_SERVER", uji::KUNCI_UJI, 1);
  // One attempt with the given CA file, or with none for null. The Jaringan is new each time, so
  // no session from an earlier try can skip the sign-in over TLS.
  auto coba = [&](const char* ca) {
    if (ca) setenv("TELVIRA_CA_FILE", ca, 1);
    else unsetenv("TELVIRA_CA_FILE");
    Konfig::muat_ulang();
    Jaringan j;
    std::optional<bool> hasil;
    mesin::Lingkup l;
    l.jalankan(simpan_hasil(j.mulai("Tls", avatar_uji(0), "uji-perangkat-tls"), &hasil));
    // At most 3000 rounds with a sleep of 1 ms or more in each, so at least about 3 seconds. An
    // attempt still unfinished then counts as failed.
    for (int i = 0; i < 3000 && !hasil; ++i) {
      putaran.bingkai_sekali(0.005);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::make_pair(hasil.value_or(false), j.pesan_galat);
  };
  auto tanpa_ca = coba(nullptr);
  EXPECT_FALSE(tanpa_ca.first);
  // rfind from position 0 is a "starts with" test. Only the prefix is fixed, as the rest is the
  // detail of the failure. It shows that the very first request was already refused.
  EXPECT_EQ(tanpa_ca.second.rfind("Sign-in failed: ", 0), 0u) << tanpa_ca.second;
  auto dengan_ca = coba(cert.c_str());
  EXPECT_TRUE(dengan_ca.first) << dengan_ca.second;
  // The environment belongs to the whole process, so this would otherwise still apply to tests
  // that run later.
  unsetenv("TELVIRA_CA_FILE");
  // Stopped before its folder, with the certificate, key and server data, is deleted.
  srv.reset();
  std::filesystem::remove_all(folder);
}

}  // namespace
