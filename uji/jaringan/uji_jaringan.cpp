// `Jaringan` and the backend client against a real server on loopback, driven by the frame loop.
#include <gtest/gtest.h>

#include <cstdlib>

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

mesin::Tugas<> simpan_hasil(mesin::Tugas<bool> t, std::optional<bool>* keluar) { *keluar = co_await std::move(t); }

json avatar_uji(int pakaian) {
  return json{{"pakaian", pakaian}, {"rambut", 1}, {"kacamata", 0}, {"topi", 2}, {"tas", 0}, {"jenggot", 0}};
}

// Records every event of one network object.
struct Perekam {
  mesin::Lingkup lingkup;
  std::vector<json> snapshot, masuk;
  std::vector<std::string> keluar;
  std::vector<std::pair<std::string, json>> avatar;
  std::vector<std::array<std::string, 3>> chat;
  int putus = 0;
  explicit Perekam(Jaringan& j) {
    j.snapshot.sambung(lingkup, [this](const json& d) { snapshot.push_back(d); });
    j.masuk.sambung(lingkup, [this](const json& d) { masuk.push_back(d); });
    j.keluar.sambung(lingkup, [this](const std::string& id) { keluar.push_back(id); });
    j.avatar_berubah.sambung(lingkup, [this](const std::string& id, const json& av) { avatar.emplace_back(id, av); });
    j.chat_masuk.sambung(lingkup, [this](const std::string& id, const std::string& n, const std::string& t) {
      chat.push_back({id, n, t});
    });
    j.putus.sambung(lingkup, [this] { ++putus; });
  }
  std::size_t jumlah() const { return snapshot.size() + masuk.size() + keluar.size() + avatar.size() + chat.size(); }
};

class UjiJaringan : public ::testing::Test {
protected:
  void SetUp() override {
    _data = uji::folder_sementara("telvira-jaringan-uji");
    setenv("TELVIRA_DATA_DIR", _data.c_str(), 1);
    server = std::make_unique<uji::ServerUji>();
    arahkan(uji::KUNCI_UJI);
  }
  void TearDown() override {
    for (auto& j : _jaringan) j.reset();
    server.reset();
    std::error_code ec;
    std::filesystem::remove_all(_data, ec);
  }
  void arahkan(const std::string& kunci) {
    setenv("TELVIRA_HOST", "127.0.0.1", 1);
    setenv("TELVIRA_PORT", std::to_string(server->port()).c_str(), 1);
    setenv("TELVIRA_SKEMA", "http", 1);
    setenv("TELVIRA_KUNCI_SERVER", kunci.c_str(), 1);
    Konfig::muat_ulang();
  }
  Jaringan& baru() { return *_jaringan.emplace_back(std::make_unique<Jaringan>()); }

  template <class F>
  bool pompa_sampai(F selesai, double detik = 5.0) {
    auto batas = std::chrono::steady_clock::now() + std::chrono::duration<double>(detik);
    while (!selesai()) {
      if (std::chrono::steady_clock::now() > batas) return false;
      putaran.bingkai_sekali(0.005);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void pompa(double detik) {
    pompa_sampai([] { return false; }, detik);
  }
  bool mulai(Jaringan& j, const std::string& nama, const std::string& id, int pakaian = 0) {
    std::optional<bool> hasil;
    mesin::Lingkup l;
    l.jalankan(simpan_hasil(j.mulai(nama, avatar_uji(pakaian), id), &hasil));
    EXPECT_TRUE(pompa_sampai([&] { return hasil.has_value(); }));
    return hasil.value_or(false);
  }
  void siarkan(int op, const std::string& payload) {
    server->di_server([&] { server->srv().uji_siarkan(op, payload); });
  }

  mesin::Putaran putaran;
  std::unique_ptr<uji::ServerUji> server;

private:
  std::filesystem::path _data;
  std::vector<std::unique_ptr<Jaringan>> _jaringan;
};

TEST_F(UjiJaringan, IdPerangkat) {
  const auto berkas = mesin::Sistem::direktori_data() / "perangkat.cfg";
  struct Kasus {
    std::string platform;
    bool bentuk_waktu;
  } kasus[] = {{"123456789012", true}, {"1234567890123", false}, {"", true}};
  for (auto& k : kasus) {
    std::filesystem::remove(berkas);
    Jaringan& j = baru();
    j.id_platform = [&] { return k.platform; };
    const std::string id = j.id_perangkat();
    if (k.bentuk_waktu) {
      EXPECT_TRUE(id.rfind("kx-", 0) == 0 && id.find('-', 3) != std::string::npos) << id;
      EXPECT_NE(id, "kx-" + k.platform);
    } else {
      EXPECT_EQ(id, "kx-" + k.platform);
    }
    mesin::Setelan f;
    ASSERT_TRUE(f.muat(berkas));
    EXPECT_EQ(f.teks("akun", "id"), id);
    // The next run reads it back and composes nothing new; an override is never stored.
    j.id_platform = [] { return std::string("lain-sekali-panjang"); };
    EXPECT_EQ(j.id_perangkat(), id);
    EXPECT_EQ(j.id_perangkat("uji-perangkat-x"), "uji-perangkat-x");
    ASSERT_TRUE(f.muat(berkas));
    EXPECT_EQ(f.teks("akun", "id"), id);
  }
}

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
  ASSERT_TRUE(pompa_sampai([&] { return !rb.snapshot.empty() && !ra.masuk.empty() && !ra.avatar.empty(); }));
  EXPECT_EQ(rb.snapshot[0][0]["id"], a.id_saya);
  EXPECT_EQ(rb.snapshot[0][0]["nama"], "Ani");
  EXPECT_EQ(rb.snapshot[0][0]["av"]["pakaian"], 3);
  EXPECT_EQ(ra.masuk[0]["nama"], "Budi");
  EXPECT_EQ(ra.avatar.back().first, b.id_saya);
  EXPECT_EQ(ra.avatar.back().second["pakaian"], 5);

  // Movement, rounded to 0.01, arrives as a partial record.
  a.kirim_gerak({1.234, -1.236, -2.5}, 3.14159, "jalan");
  ASSERT_TRUE(pompa_sampai([&] { return rb.snapshot.size() >= 2; }));
  const json& rec = rb.snapshot.back()[0];
  EXPECT_EQ(rec["id"], a.id_saya);
  EXPECT_FALSE(rec.contains("nama"));
  EXPECT_EQ(rec["p"], json::parse("[1.23,-1.24,-2.5]"));
  EXPECT_EQ(rec["r"], 3.14);

  a.kirim_chat("halo dari a");
  ASSERT_TRUE(pompa_sampai([&] { return !ra.chat.empty() && !rb.chat.empty(); }));
  EXPECT_EQ(ra.chat[0], (std::array<std::string, 3>{a.id_saya, "Ani", "halo dari a"}));
  EXPECT_EQ(rb.chat[0], ra.chat[0]);

  b.tutup();
  EXPECT_FALSE(b.tersambung());
  ASSERT_TRUE(pompa_sampai([&] { return !ra.keluar.empty(); }));
  EXPECT_EQ(ra.keluar[0], b.id_saya);
  pompa(0.1);
  EXPECT_EQ(rb.putus, 0);  // tutup() is quiet
}

TEST_F(UjiJaringan, TeksKegagalan) {
  {
    arahkan("kunci-yang-salah-sama-sekali-000");
    Jaringan& j = baru();
    EXPECT_FALSE(mulai(j, "X", "uji-perangkat-salah"));
    EXPECT_EQ(j.pesan_galat, "Sign-in failed: invalid server key");
    EXPECT_FALSE(j.session);
    arahkan(uji::KUNCI_UJI);
  }
  Jaringan& pengamat = baru();
  Perekam rp(pengamat);
  ASSERT_TRUE(mulai(pengamat, "P", "uji-perangkat-p"));
  pengamat.mulai_proses();
  for (const char* balasan : {"[]", "null", R"({"id":"dunia"})", "bukan json"}) {
    server->di_server([&] { server->srv().uji_balasan_gabung(std::string(balasan)); });
    Jaringan& j = baru();
    EXPECT_FALSE(mulai(j, "Y", "uji-perangkat-y"));
    EXPECT_EQ(j.pesan_galat, "Unexpected server response.") << balasan;
    EXPECT_FALSE(j.tersambung());
    EXPECT_TRUE(j.session);  // survives for the next attempt
    j.kirim_chat("tidak terkirim");  // match_id is "": dropped
  }
  server->di_server([&] { server->srv().uji_balasan_gabung(std::nullopt); });
  {
    Jaringan& j = baru();
    j.session = mesin::jaringan::Sesi{server::buat_token("rahasia-palsu-yang-panjang-sekali!", "abc", 4102444800), "abc",
                                      4102444800};
    EXPECT_FALSE(mulai(j, "Z", "uji-perangkat-z"));
    EXPECT_EQ(j.pesan_galat, "Cannot connect to the server.");
    EXPECT_FALSE(j.session);  // refused by the server: the next attempt signs in again
    EXPECT_TRUE(mulai(j, "Z", "uji-perangkat-z"));
    j.tutup();
  }
  pompa(0.3);
  EXPECT_TRUE(rp.chat.empty());
}

TEST_F(UjiJaringan, AntreanSampaiMulaiProses) {
  Jaringan& j = baru();
  Perekam r(j);
  ASSERT_TRUE(mulai(j, "Q", "uji-perangkat-q"));
  for (const char* t : {"satu", "dua", "tiga"}) siarkan(4, json{{"id", "s"}, {"nama", "S"}, {"t", t}}.dump());
  pompa(0.3);
  EXPECT_TRUE(r.chat.empty());  // queued while the world is being entered
  j.mulai_proses();
  ASSERT_EQ(r.chat.size(), 3u);
  EXPECT_EQ(r.chat[0][2], "satu");
  EXPECT_EQ(r.chat[2][2], "tiga");
  siarkan(4, json{{"id", "s"}, {"t", "empat"}}.dump());
  ASSERT_TRUE(pompa_sampai([&] { return r.chat.size() == 4; }));
  EXPECT_EQ(r.chat[3], (std::array<std::string, 3>{"s", "", "empat"}));
}

TEST_F(UjiJaringan, BentukPayloadMasuk) {
  Jaringan& j = baru();
  Perekam r(j);
  ASSERT_TRUE(mulai(j, "R", "uji-perangkat-r"));
  j.mulai_proses();
  struct Kasus {
    int op;
    const char* payload;
  } tanpa_event[] = {{2, R"({"id":"x"})"}, {4, R"(["x"])"},          {3, R"({"id":"x"})"}, {3, R"({"id":"x","av":[1]})"},
                     {5, "[1]"},           {6, "\"x\""},             {1, R"({"id":"x"})"}, {2, "null"},
                     {2, "bukan json"},    {9, R"({"id":"x"})"}};
  for (auto& k : tanpa_event) siarkan(k.op, k.payload);
  pompa(0.3);
  EXPECT_EQ(r.jumlah(), 0u);
  siarkan(6, R"({"id":42})");
  siarkan(3, R"({"id":"x","av":{"topi":1}})");
  siarkan(2, R"([{"id":"x","p":[1,2,3]}])");
  siarkan(5, R"({"id":"y"})");
  siarkan(6, R"({})");
  ASSERT_TRUE(pompa_sampai([&] { return r.jumlah() == 5; }));
  EXPECT_EQ(r.keluar, (std::vector<std::string>{"42", ""}));
  EXPECT_EQ(r.avatar[0].second["topi"], 1);
}

TEST_F(UjiJaringan, RestartServerMemicuSatuPutus) {
  Jaringan& j = baru();
  Perekam r(j);
  ASSERT_TRUE(mulai(j, "S", "uji-perangkat-s"));
  j.mulai_proses();
  server->hentikan();
  ASSERT_TRUE(pompa_sampai([&] { return r.putus > 0; }));
  pompa(0.2);
  EXPECT_EQ(r.putus, 1);
  EXPECT_FALSE(j.tersambung());
  EXPECT_TRUE(j.match_id.empty());
  j.kirim_chat("hilang");  // dropped without a word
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
  l.jalankan(simpan_hasil(j.mulai("T", avatar_uji(0), "uji-perangkat-t"), &hasil));
  // A second attempt during the first fails at once, leaving the text alone.
  j.pesan_galat = "tetap";
  l.jalankan(simpan_hasil(j.mulai("T", avatar_uji(0), "uji-perangkat-t"), &kedua));
  ASSERT_TRUE(kedua.has_value());
  EXPECT_FALSE(*kedua);
  EXPECT_EQ(j.pesan_galat, "tetap");
  j.tutup();
  ASSERT_TRUE(pompa_sampai([&] { return hasil.has_value(); }));
  EXPECT_FALSE(*hasil);
  EXPECT_FALSE(j.tersambung());
  EXPECT_TRUE(mulai(j, "T", "uji-perangkat-t"));

  // Cut short while waiting on the socket, after sign-in.
  j.tutup();
  std::optional<bool> ketiga;
  l.jalankan(simpan_hasil(j.mulai("T", avatar_uji(0), "uji-perangkat-t"), &ketiga));
  pompa_sampai([&] { return j.socket != nullptr; });
  j.tutup();
  ASSERT_TRUE(pompa_sampai([&] { return ketiga.has_value(); }));
  EXPECT_FALSE(*ketiga);
  EXPECT_TRUE(mulai(j, "T", "uji-perangkat-t"));

  // A scene reload destroys the waiting task: the object can still connect.
  j.tutup();
  {
    mesin::Lingkup sebentar;
    std::optional<bool> hilang;
    sebentar.jalankan(simpan_hasil(j.mulai("T", avatar_uji(0), "uji-perangkat-t"), &hilang));
  }
  j.tutup();
  EXPECT_TRUE(mulai(j, "T", "uji-perangkat-t"));
}

TEST_F(UjiJaringan, AlamatWebKonfig) {
  struct Kasus {
    const char *skema, *port, *alamat;
  } kasus[] = {{"https", "443", "https://h.uji"}, {"https", "8443", "https://h.uji:8443"}, {"http", "80", "http://h.uji"},
               {"http", "8765", "http://h.uji:8765"}};
  setenv("TELVIRA_HOST", "h.uji", 1);
  for (auto& k : kasus) {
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
  EXPECT_EQ(Konfig::KUNCI_SERVER(), Konfig::KUNCI_SERVER_BAWAAN);
  std::filesystem::remove(mesin::Sistem::direktori_data() / "server.cfg");
  Konfig::muat_ulang();
  EXPECT_EQ(Konfig::HOST(), Konfig::HOST_BAWAAN);
  EXPECT_EQ(Konfig::PORT(), 443);
  EXPECT_EQ(Konfig::SKEMA(), "https");
}

}  // namespace

namespace {

// HTTPS/WSS with a self-signed certificate: trusted through the CA file, refused without it.
TEST(UjiTls, SertifikatDiperiksa) {
  const auto folder = uji::folder_sementara("telvira-tls-uji");
  setenv("TELVIRA_DATA_DIR", folder.c_str(), 1);
  const auto cert = folder / "cert.pem", kunci = folder / "key.pem";
  const std::string perintah = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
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
  auto coba = [&](const char* ca) {
    if (ca) setenv("TELVIRA_CA_FILE", ca, 1);
    else unsetenv("TELVIRA_CA_FILE");
    Konfig::muat_ulang();
    Jaringan j;
    std::optional<bool> hasil;
    mesin::Lingkup l;
    l.jalankan(simpan_hasil(j.mulai("Tls", avatar_uji(0), "uji-perangkat-tls"), &hasil));
    for (int i = 0; i < 3000 && !hasil; ++i) {
      putaran.bingkai_sekali(0.005);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::make_pair(hasil.value_or(false), j.pesan_galat);
  };
  auto tanpa_ca = coba(nullptr);
  EXPECT_FALSE(tanpa_ca.first);
  EXPECT_EQ(tanpa_ca.second.rfind("Sign-in failed: ", 0), 0u) << tanpa_ca.second;
  auto dengan_ca = coba(cert.c_str());
  EXPECT_TRUE(dengan_ca.first) << dengan_ca.second;
  unsetenv("TELVIRA_CA_FILE");
  srv.reset();
  std::filesystem::remove_all(folder);
}

}  // namespace
