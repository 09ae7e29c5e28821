// The zone machinery on the real controller, world, player and HUD: every zone kind entered opens
// its panel, every choice does what it should, coins and missions count once, a held panel stays
// closed until the player moves, offline mode opens no link and touches no clipboard.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "mesin/antarmuka/kontrol.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/inti/putaran.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/hud.hpp"
#include "skrip/jaringan.hpp"
#include "skrip/pemain_jauh.hpp"
#include "skrip/pemain_lokal.hpp"
#include "skrip/utama.hpp"
#include "uji/server/alat_uji.hpp"

namespace {

using json = nlohmann::json;
using skrip::Dunia;
using skrip::Utama;
using skrip::Zona;
using V = Ogre::Vector3;

mesin::Tugas<> tandai(mesin::Tugas<> t, bool* selesai) {
  co_await t;
  *selesai = true;
}

// One controller in offline mode for the whole binary: the city is built once.
class UjiZona : public ::testing::Test {
 protected:
  // Every suite of the binary shares the one controller (a second window cannot be made).
  static void SetUpTestSuite() {
    if (putaran) return;
    data = uji::folder_sementara("telvira-zona-uji");
    setenv("TELVIRA_DATA_DIR", data.c_str(), 1);
    // Links go to a file instead of a browser.
    const auto pembuka = data / "buka.sh";
    {
      std::ofstream f(pembuka);
      f << "#!/bin/sh\necho \"$1\" >> '" << (data / "dibuka.txt").string() << "'\n";
    }
    std::filesystem::permissions(pembuka, std::filesystem::perms::owner_all);
    setenv("TELVIRA_PEMBUKA_URL", pembuka.c_str(), 1);
    putaran = new mesin::Putaran;
    mesin::SetelanJendela s;
    s.lebar = 480;
    s.tinggi = 270;
    jendela = new mesin::Jendela(s);
    antarmuka = new mesin::ui::Antarmuka(*jendela);
    // A scene of its own: no mode argument, so the controller stops at the creator.
    putaran->atur_pembuat_adegan([] { return std::make_unique<Utama>(*jendela); });
    while (!u() || u()->tahap() != Utama::Tahap::pembuat) bingkai();
    u()->pembuat->tampil = false;
    u()->luring = true;
    bool selesai = false;
    lingkup = new mesin::Lingkup;
    lingkup->jalankan(tandai(u()->_masuk_dunia(), &selesai));
    while (!selesai) bingkai();
  }
  static void TearDownTestSuite() {}

 public:
  // The last suite ends the controller (registered once, run at exit by the test environment).
  struct Akhir : ::testing::Environment {
    void TearDown() override {
      if (!putaran) return;
      delete lingkup;
      putaran->atur_pembuat_adegan(nullptr);
      delete antarmuka;
      delete jendela;
      delete putaran;
      std::error_code ec;
      std::filesystem::remove_all(data, ec);
    }
  };

 protected:
  void SetUp() override {
    Utama& c = *u();
    c.luring = true;
    c.hud->tutup_panel();
    c._zona_kini.clear();
    c.pemain->emote = "diam";
    c.pemain->arah_joystick = {0, 0};
    hapus_zona_uji();
    c.zema->misi_selesai.clear();
    c.zema->toko_dikunjungi.clear();
    c.zema->koin_ambil.clear();
  }
  // The zones a test added (all at TITIK, on open ground away from the city's own). The world may
  // rebuild its event zones after them, so they are found by place, not by count.
  static void hapus_zona_uji() {
    std::erase_if(u()->dunia->zona, [](const Zona& z) { return z.pos == TITIK; });
  }

  static Utama* u() { return dynamic_cast<Utama*>(putaran->adegan()); }
  static void bingkai(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Drawing the whole city costs most of a frame and these checks read state, not pixels:
      // only every 15th frame is drawn (the pictures are taken after drawn frames).
      const bool gambar = (++nomor_bingkai % 15) == 0 || gambar_selalu;
      if (gambar) jendela->masukan();
      putaran->bingkai_sekali(1.0 / 60, gambar ? jendela : nullptr);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  static void detik(double s) { bingkai(static_cast<int>(s * 60) + 1); }

  // A zone of `jenis` at an open spot, and the player standing in it.
  Zona& masuk_zona(Zona z) {
    Utama& c = *u();
    z.pos = TITIK;
    if (z.r <= 0) z.r = 1.4f;
    c.dunia->zona.push_back(z);
    c.pemain->pindah_ke(TITIK + V(0, 0.3f, 0));
    detik(0.4);
    return c.dunia->zona.back();
  }
  static bool log_ada(const std::string& t) {
    for (const auto& b : u()->hud->baris_log())
      if (b == t) return true;
    return false;
  }
  static bool misi(const char* id) {
    const auto& m = u()->zema->misi_selesai;
    return std::find(m.begin(), m.end(), id) != m.end();
  }
  static std::string dibuka() {
    std::ifstream f(data / "dibuka.txt");
    std::string s((std::istreambuf_iterator<char>(f)), {});
    return s;
  }

  static inline const V TITIK{-30, 0, 30};
  static inline std::filesystem::path data;
  static inline mesin::Putaran* putaran = nullptr;
  static inline int nomor_bingkai = 0;
  static inline bool gambar_selalu = false;
  static inline mesin::Jendela* jendela = nullptr;
  static inline mesin::ui::Antarmuka* antarmuka = nullptr;
  static inline mesin::Lingkup* lingkup = nullptr;
};

const auto* const AKHIR = ::testing::AddGlobalTestEnvironment(new UjiZona::Akhir);

// ---- Panels opened on entering each kind ----

struct KasusPanel {
  const char* nama;
  Zona zona;
  std::string id_pilih;  // "" for an info panel
  std::string teks;      // the info text, or a part of the choice panel's title
};

class UjiPanel : public UjiZona, public ::testing::WithParamInterface<KasusPanel> {};

TEST_P(UjiPanel, MasukMembukaPanel) {
  const auto& k = GetParam();
  masuk_zona(k.zona);
  const auto& hud = *u()->hud;
  EXPECT_EQ(hud.id_pilih, k.id_pilih);
  if (k.id_pilih.empty()) {
    EXPECT_TRUE(hud.kontrol().panel_info->tampil);
    EXPECT_EQ(hud.kontrol().info->teks(), k.teks);
  } else {
    EXPECT_TRUE(hud.kontrol().panel_pilih->tampil);
    EXPECT_NE(hud.kontrol().judul_pilih->teks().find(k.teks), std::string::npos) << hud.kontrol().judul_pilih->teks();
  }
  // Standing inside keeps the panel as it is; leaving closes it.
  detik(0.4);
  EXPECT_EQ(hud.id_pilih, k.id_pilih);
  u()->pemain->pindah_ke(TITIK + V(6, 0.3f, 0));
  detik(0.4);
  EXPECT_EQ(hud.id_pilih, "");
  EXPECT_FALSE(hud.kontrol().panel_info->tampil);
}

Zona zona(const char* jenis) {
  Zona z;
  z.jenis = jenis;
  return z;
}
Zona toko(const char* nama, int lantai) {
  Zona z = zona("toko");
  z.nama = nama;
  z.lantai = lantai;
  return z;
}
Zona lift(int lantai) {
  Zona z = zona("lift");
  z.lantai = lantai;
  return z;
}
Zona meet(const char* judul, const char* ruang, const char* url = "") {
  Zona z = zona("meet");
  z.judul = judul;
  z.ruang = ruang;
  z.url = url;
  return z;
}
Zona booth(const char* info, const char* ruang) {
  Zona z = zona("booth");
  z.info = info;
  z.ruang = ruang;
  z.judul = "B1";
  return z;
}
Zona papan(const char* id) {
  Zona z = zona("papan");
  z.id = id;
  return z;
}

INSTANTIATE_TEST_SUITE_P(
    Tabel, UjiPanel,
    ::testing::Values(
        KasusPanel{"lift", lift(0), "lift", "Telvira Building lift. You are on GF: SHOP. Choose a floor."},
        KasusPanel{"kios_kosong", zona("kios"), "", "No active event in the Event Hall."},
        KasusPanel{"booth", booth("A1\nSponsor", "r-booth-1"), "meet",
                   "A1\nSponsor\n\nVideo call the booth staff via Telvira Meet:"},
        KasusPanel{"meet", meet("Meeting Room", "metaverse-kantor-rapat"), "meet",
                   "Meeting Room is connected to Telvira Meet. In-person attendees join via room "
                   "metaverse-kantor-rapat on meet.telvira.id, people here just tap Join."},
        KasusPanel{"kursi", zona("kursi"), "kursi", "Work chair: what would you like to do?"},
        KasusPanel{"asisten", zona("asisten"), "asisten", "AI Concierge: Hi "},
        KasusPanel{"toko", toko("Gadget Hub", 1), "",
                   "Gadget Hub  ·  level L1 SOLUTIONS\nWelcome! Store display for tenants is coming soon."},
        KasusPanel{"gudang", zona("gudang"), "",
                   "TELVIRA LOGISTICS HUB\nWarehouse, loading docks and Telvira Express delivery for orders from "
                   "telvira.id. Parcel lockers are on the left of the yard."},
        KasusPanel{"papan", papan("kantor"), "papan", "Interactive board: choose what to show."}),
    [](const auto& info) { return std::string(info.param.nama); });

// ---- Choices ----

TEST_F(UjiZona, LiftMembawaKeLantaiDanPanelDitahan) {
  Utama& c = *u();
  masuk_zona(lift(0));
  const V awal = c.pemain->posisi();
  c._on_pilih("lift", 5);
  EXPECT_NEAR(c.pemain->posisi().y, 20.3f, 1e-3f);
  EXPECT_NEAR(c.pemain->posisi().x, awal.x, 1e-3f);
  EXPECT_NEAR(c.pemain->posisi().z, awal.z, 1e-3f);
  EXPECT_TRUE(log_ada("Level L5: PROCUREMENT"));
  EXPECT_EQ(c.hud->id_pilih, "");
  EXPECT_EQ(c._zona_kini, "dipilih");
  EXPECT_NEAR(Utama::_sekarang() - c._lift_terakhir, 0, 0.5);
  // Back into the zone: held closed while standing still, reopened at once on walking.
  c.pemain->pindah_ke(TITIK + V(0, 0.3f, 0));
  detik(0.2);  // the teleport ends the hold (more than 1.5 m between two scans)
  EXPECT_EQ(c.hud->id_pilih, "lift");
  c._on_pilih("lift", 0);
  detik(0.6);
  EXPECT_EQ(c.hud->id_pilih, "") << "held closed while standing";
  c.pemain->arah_joystick = {0, -0.3f};
  detik(0.3);
  c.pemain->arah_joystick = {0, 0};
  EXPECT_EQ(c.hud->id_pilih, "lift");
}

TEST_F(UjiZona, KursiDudukDanGerakKerja) {
  Utama& c = *u();
  Zona z = zona("kursi");
  z.hadap = 1.2f;
  masuk_zona(z);
  c._on_pilih("kursi", 0);
  EXPECT_TRUE(c.pemain->posisi().positionEquals(TITIK + V(0, 0.1f, 0), 1e-3f));
  EXPECT_NEAR(c.pemain->avatar->yaw(), 1.2f, 1e-3f);
  EXPECT_EQ(c.pemain->emote, "ketik");
  EXPECT_TRUE(misi("kerja"));
  detik(0.3);
  EXPECT_EQ(c.pemain->avatar->anim, "ketik");
  c._on_minta_kerja();
  EXPECT_EQ(c.hud->id_pilih, "gerak");
  for (std::size_t i = 0; i < skrip::aturan::GERAK_KERJA.size(); ++i) {
    c._on_pilih("gerak", static_cast<int>(i));
    EXPECT_EQ(c.pemain->emote, skrip::aturan::GERAK_KERJA[i].id);
  }
  c._on_pilih("kursi", 1);
  EXPECT_EQ(c.pemain->emote, "duduk");
  // Moved away from every chair: no teleport, no mission.
  c.zema->misi_selesai.clear();
  c.pemain->pindah_ke(TITIK + V(5, 0.3f, 0));
  c._on_pilih("kursi", 0);
  EXPECT_TRUE(c.pemain->posisi().positionEquals(TITIK + V(5, 0.3f, 0), 1e-3f));
  EXPECT_FALSE(misi("kerja"));
}

TEST_F(UjiZona, AsistenTeleportDanPanduan) {
  Utama& c = *u();
  masuk_zona(zona("asisten"));
  EXPECT_TRUE(misi("concierge"));
  struct Baris {
    int i;
    V harap;
    bool lift;
  };
  const Baris baris[] = {{0, {-3.5f, 4.3f, -9.0f}, true},
                         {1, Dunia::ASAL_HALL + V(21.5f, 0.3f, 0), false},
                         {2, c.dunia->kantor_pintu + V(0, 0.3f, 0), false},
                         {5, {0, 32.3f, 11.5f}, true}};
  for (const auto& b : baris) {
    c._lift_terakhir = -100;
    c._on_pilih("asisten", b.i);
    EXPECT_TRUE(c.pemain->posisi().positionEquals(b.harap, 1e-3f)) << b.i;
    EXPECT_EQ(c._lift_terakhir > 0, b.lift) << b.i;
  }
  c._on_pilih("asisten", 3);
  const auto& log = c.hud->baris_log();
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log.front(), "Level L3: NEWS");
  EXPECT_EQ(log.back(), "Level L8: ROOFTOP");
  c._on_pilih("asisten", 4);
  EXPECT_EQ(c.hud->kontrol().info->teks(), c.zema->ringkasan());
  EXPECT_EQ(c._zona_kini, "dipilih");
}

TEST_F(UjiZona, TautanMeetDanPapanKlip) {
  Utama& c = *u();
  c.nama = "Uji Meet";
  const std::string dibuka_awal = dibuka();
  mesin::Sistem::salin("awal");
  // Offline: built and kept, never opened, never copied.
  masuk_zona(meet("Meeting Room", "metaverse-kantor-rapat"));
  c._on_pilih("meet", 0);
  EXPECT_EQ(c._meet_terakhir, "https://meet.telvira.id/join?room=metaverse-kantor-rapat&name=Uji%20Meet");
  EXPECT_TRUE(misi("meet"));
  EXPECT_EQ(c.pemain->emote, "telepon");
  EXPECT_TRUE(log_ada("Opening Telvira Meet: Meeting Room"));
  c._on_pilih("meet", 1);
  EXPECT_EQ(c._meet_terakhir, "https://meet.telvira.id/join?room=metaverse-kantor-rapat");
  EXPECT_TRUE(log_ada("Invite link copied."));
  bingkai(3);
  EXPECT_EQ(dibuka(), dibuka_awal);
  EXPECT_EQ(mesin::Sistem::papan_klip(), "awal");

  // Online: the ready link of the feed opens unchanged; the copy reaches the clipboard.
  c.luring = false;
  hapus_zona_uji();
  c.pemain->pindah_ke(TITIK + V(8, 0.3f, 0));
  detik(0.3);
  masuk_zona(meet("Stage", "x", "https://event.example/live?id=9"));
  c._on_pilih("meet", 0);
  EXPECT_EQ(c._meet_terakhir, "https://event.example/live?id=9");
  c._on_pilih("meet", 1);
  EXPECT_EQ(mesin::Sistem::papan_klip(), "https://event.example/live?id=9");
  for (int i = 0; i < 200 && dibuka().find("live?id=9") == std::string::npos; ++i) bingkai();
  EXPECT_NE(dibuka().find("https://event.example/live?id=9"), std::string::npos);
  c.luring = true;
}

TEST_F(UjiZona, PapanDitulis) {
  Utama& c = *u();
  masuk_zona(papan("kantor"));
  EXPECT_EQ(c._papan_kini, "kantor");
  const char* awal[] = {"EVENT AGENDA", "TELVIRA MEET  ·  meet.telvira.id", "Telvira Metaverse\n", "INTERACTIVE BOARD"};
  for (int i = 0; i < 4; ++i) {
    c._on_pilih("papan", i);
    EXPECT_EQ(c.pemain->emote, "presentasi");
    auto it = c.dunia->_papan_teks.find("kantor");
    if (it != c.dunia->_papan_teks.end() && it->second) EXPECT_EQ(it->second->teks().rfind(awal[i], 0), 0u) << i;
    EXPECT_EQ(c._isi_papan(i).rfind(awal[i], 0), 0u) << i;
  }
}

TEST_F(UjiZona, AcaraDipilihDiKios) {
  Utama& c = *u();
  c.acara->terapkan(json::array({json{{"judul", "Expo"}}, json{{"id", 9}, {"judul", "Job Fair"}}}));
  masuk_zona(zona("kios"));
  EXPECT_TRUE(misi("hall"));
  EXPECT_EQ(c.hud->id_pilih, "acara");
  c._on_pilih("acara", 1);
  EXPECT_EQ(c._idx_acara, 1);
  EXPECT_TRUE(log_ada("Event Hall: Job Fair"));
  c._on_pilih("acara", 7);  // stale index
  EXPECT_EQ(c._idx_acara, 1);
  c.acara->terapkan(json::array({json{{"judul", "Satu"}}}));  // the feed shrank
  EXPECT_EQ(c._idx_acara, 0);
  EXPECT_EQ(c._zona_kini, "");
  c.acara->terapkan(json::array());
}

TEST_F(UjiZona, TigaTokoSekaliMisi) {
  Utama& c = *u();
  const char* nama[] = {"A", "B", "A", "C"};
  const bool harap[] = {false, false, false, true};
  for (int i = 0; i < 4; ++i) {
    hapus_zona_uji();
    c.pemain->pindah_ke(TITIK + V(8, 0.3f, 0));
    detik(0.3);
    masuk_zona(toko(nama[i], 0));
    EXPECT_EQ(misi("toko"), harap[i]) << i;
  }
  EXPECT_EQ(c.zema->toko_dikunjungi.size(), 3u);
}

TEST_F(UjiZona, KoinSekaliDanEskalator) {
  Utama& c = *u();
  auto* figur = c.dunia->tambah<mesin::Simpul>("koin uji");
  figur->atur_posisi(TITIK + V(3, 1.2f, 0));
  c.dunia->koin.push_back({"k-uji", figur});
  const auto saldo = c.zema->saldo;
  c.pemain->pindah_ke(TITIK + V(3, 0.3f, 0));
  detik(0.3);
  EXPECT_EQ(c.zema->saldo, saldo + 1);
  EXPECT_FALSE(figur->terlihat());
  EXPECT_TRUE(log_ada("+1 ZEMA coin"));
  figur->atur_terlihat(true);  // even shown again, today's coin counts once
  detik(0.3);
  EXPECT_EQ(c.zema->saldo, saldo + 1);
  c.dunia->koin.pop_back();
  figur->hapus();

  // The escalator mission: on the L1 floor inside the tower, more than 4 s after a lift ride.
  c._lift_terakhir = Utama::_sekarang();
  c.pemain->pindah_ke({-3.5f, 4.3f, -9.0f});
  c._koin_jeda = 0;
  c._cek_koin(0.2);
  EXPECT_FALSE(misi("eskalator"));
  c._lift_terakhir = Utama::_sekarang() - 4.5;
  c._koin_jeda = 0;
  c._cek_koin(0.2);
  EXPECT_TRUE(misi("eskalator"));
}

// Nothing is scanned while the HUD is inactive (the creator is open over the world).
TEST_F(UjiZona, HudNonaktifMenghentikanScan) {
  Utama& c = *u();
  c.hud->aktif = false;
  masuk_zona(zona("kursi"));
  EXPECT_EQ(c.hud->id_pilih, "");
  c.hud->aktif = true;
  detik(0.3);
  EXPECT_EQ(c.hud->id_pilih, "kursi");
}

}  // namespace

namespace {

// The roster's rules, fed records directly as the server might send them.
TEST_F(UjiZona, AturanRoster) {
  Utama& c = *u();
  auto& j = skrip::Jaringan::utama();
  const std::string lama = j.id_saya;
  j.id_saya = "saya";
  auto label = [&](const std::string& id) { return c.lain.at(id)->avatar->label_nama->teks(); };

  c._on_masuk(json{{"id", "t1"}, {"p", {1, 0, 1}}});  // a join without a name
  ASSERT_EQ(c.lain.count("t1"), 1u);
  EXPECT_EQ(label("t1"), "Tamu");
  EXPECT_TRUE(log_ada("Tamu joined."));

  c._on_snapshot(json::array({json{{"id", "t2"}, {"nama", "Dua"}, {"p", {2, 0, 2}}, {"r", 0.5}, {"a", "lari"}}}));
  const std::size_t baris_log = c.hud->baris_log().size();
  c._on_snapshot(json::array({json{{"id", "t2"}, {"nama", "Dua"}, {"p", {9, 0, 9}}, {"r", 1.5}}}));
  EXPECT_EQ(c.hud->baris_log().size(), baris_log) << "a second full record logs nothing";
  EXPECT_TRUE(c.lain.at("t2")->posisi().positionEquals(V(9, 0, 9), 1e-4f)) << "and places at once";
  EXPECT_NEAR(c.lain.at("t2")->rot(), 1.5f, 1e-4f);

  c._on_snapshot(json::array({json{{"id", "t2"}, {"a", "joget"}}}));  // partial: only what it carries
  EXPECT_EQ(c.lain.at("t2")->avatar->anim, "joget");
  EXPECT_TRUE(c.lain.at("t2")->tuju_pos().positionEquals(V(9, 0, 9), 1e-4f));
  c._on_snapshot(json::array({json{{"id", "t9"}, {"p", {1, 0, 1}}}}));  // partial for a stranger
  EXPECT_EQ(c.lain.count("t9"), 0u);

  c._on_snapshot(json::array({json{{"id", "saya"}, {"nama", "Saya"}, {"p", {4, 1, 5}}}}));
  EXPECT_TRUE(c.pemain->posisi().positionEquals(V(4, 1.2f, 5), 1e-3f));
  c._on_snapshot(json::array({json{{"id", "saya"}, {"nama", "Saya"}}}));
  EXPECT_TRUE(c.pemain->posisi().positionEquals(V(0, 0.2f, 6), 1e-3f));
  c._on_snapshot(json::array({json{{"id", "saya"}, {"p", {30, 1, 30}}}}));  // no name: ignored
  EXPECT_TRUE(c.pemain->posisi().positionEquals(V(0, 0.2f, 6), 1e-3f));
  EXPECT_EQ(c.lain.count("saya"), 0u);

  c._on_avatar("saya", json{{"pakaian", 9}});  // one's own wardrobe comes back to nobody
  c._on_avatar("t1", json{{"rambut", 1}, {"topi", 9}, {"pakaian", 99.0}});
  EXPECT_EQ(c.lain.at("t1")->avatar->cfg.pakaian, 17);
  EXPECT_EQ(c.lain.at("t1")->avatar->cfg.topi, 4);
  EXPECT_EQ(c.hud->kontrol().online->teks(), "3 online");
  c._on_keluar("t-tidak-ada");
  c._on_keluar("t1");
  EXPECT_TRUE(log_ada("Tamu left."));
  c._on_keluar("t2");
  EXPECT_TRUE(c.lain.empty());
  EXPECT_EQ(c.hud->kontrol().online->teks(), "1 online");
  bingkai(2);
  j.id_saya = lama;
}

}  // namespace
