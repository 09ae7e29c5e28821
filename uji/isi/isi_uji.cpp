// The asset cache and prop placement, on a packaged tree the test writes.
#include <OgreEntity.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "../aset/bantu_aset.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/bayangan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "mesin/grafis/simpul.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/isi.hpp"

using namespace mesin;
using Ogre::Vector3;
using skrip::Isi;

namespace {

Tugas<> jalankan_muat(std::vector<std::string> daftar, int* hasil) {
  *hasil = co_await Isi::muat_jalur(std::move(daftar));
}
Tugas<> jalankan_tugas(Tugas<int> t, int* hasil) { *hasil = co_await std::move(t); }

int muat(std::vector<std::string> daftar) {
  Lingkup l;
  int hasil = -1;
  l.jalankan(jalankan_muat(std::move(daftar), &hasil));
  uji::bingkai_sampai([&] { return hasil >= 0; });
  return hasil;
}

// The whole catalogue: one file in flight per frame or so, so allow a few frames per model.
int muat_semua() {
  Lingkup l;
  int hasil = -1;
  l.jalankan(jalankan_tugas(Isi::muat_semua(), &hasil));
  uji::bingkai_sampai([&] { return hasil >= 0; }, 3000);
  return hasil;
}

int hitung_log(const std::string& baris) {
  const auto& log = Sistem::log_terakhir();
  return static_cast<int>(
      std::count_if(log.begin(), log.end(), [&](const std::string& s) { return s.find(baris) != std::string::npos; }));
}

class Isi_ : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(uji::jendela().siap()) << "no window";
    akar = uji::folder_uji("telvira-uji-isi");
    ASSERT_TRUE(uji::tulis_pohon_uji(akar));
    JalurAset::ganti_akar(akar);
    fisika = std::make_unique<DuniaFisika>();
    Isi::fisika = fisika.get();
  }
  static void TearDownTestSuite() {
    Isi::fisika = nullptr;
    fisika.reset();
    Isi::_kosongkan();
    JalurAset::ganti_akar({});
    std::filesystem::remove_all(akar);
  }
  void SetUp() override {
    ASSERT_TRUE(uji::jendela().siap());
    Sistem::kosongkan_log();
    tempat = uji::jendela().ruang().akar().tambah<Simpul>("tempat");
  }
  void TearDown() override {
    if (!tempat) return;
    tempat->hapus();
    uji::bingkai();
  }
  static inline std::filesystem::path akar;
  static inline std::unique_ptr<DuniaFisika> fisika;
  Simpul* tempat = nullptr;
};

TEST_F(Isi_, SatuBerkasHilangDihitungSekaliDanSisanyaDimuat) {
  const int gagal = muat({"aset/uji/meja.glb", "aset/uji/hilang.glb", "aset/uji/kosong.glb", "aset/uji/tokoh.glb"});
  EXPECT_EQ(gagal, 1);
  ASSERT_EQ(Sistem::log_terakhir().size(), 1u);
  EXPECT_EQ(Sistem::log_terakhir()[0], "gagal muat: aset/uji/hilang.glb");
  EXPECT_TRUE(Isi::ambil("aset/uji/kosong.glb"));
  EXPECT_TRUE(Isi::ambil("aset/uji/tokoh.glb"));
  EXPECT_FALSE(Isi::ambil("aset/uji/hilang.glb"));
  EXPECT_EQ(Isi::dimuat(), 4);
  EXPECT_EQ(Isi::diminta(), 4);
  EXPECT_FLOAT_EQ(Isi::kemajuan(), 1.0f);

  // The same list again loads nothing and counts nothing: failed entries stay nothing.
  Sistem::kosongkan_log();
  const auto sebelum = Isi::ambil("aset/uji/meja.glb");
  EXPECT_EQ(muat({"aset/uji/meja.glb", "aset/uji/hilang.glb", "aset/uji/kosong.glb", "aset/uji/tokoh.glb"}), 0);
  EXPECT_EQ(hitung_log("gagal muat: "), 0);
  EXPECT_EQ(Isi::ambil("aset/uji/meja.glb"), sebelum);
}

// Whatever the reason a file fails, it is counted once, warned once with its path and kept as
// nothing; paths that would leave the packaged tree are refused like missing files.
TEST_F(Isi_, SetiapJenisGagalDihitungDanDiperingatkan) {
  for (const char* jalur : {"aset/uji/rusak.glb", "aset/uji/model.fbx", "aset/uji/../uji/meja.glb",
                            "/aset/uji/meja.glb", "aset/uji/Textures/hilang.png", ""}) {
    SCOPED_TRACE(jalur);
    Sistem::kosongkan_log();
    const std::size_t entri = Isi::_jumlah_entri();
    EXPECT_EQ(muat({jalur}), 1);
    EXPECT_EQ(hitung_log("gagal muat: "), 1);
    ASSERT_EQ(Sistem::log_terakhir().size(), 1u);
    EXPECT_EQ(Sistem::log_terakhir()[0], std::string("gagal muat: ") + jalur);
    EXPECT_EQ(Isi::_jumlah_entri(), entri + 1);
    EXPECT_FALSE(Isi::ambil(jalur));
    EXPECT_EQ(muat({jalur}), 0);
  }
}

TEST_F(Isi_, AmbilTanpaEntriDiam) {
  EXPECT_FALSE(Isi::ambil("aset/tekstur/beton.jpg"));
  EXPECT_TRUE(Sistem::log_terakhir().empty());
  EXPECT_EQ(Isi::_jalur("kota/building-a"), "aset/kota/building-a.glb");
}

TEST_F(Isi_, ModelBelumDimuatDiperingatkanSekaliLaluDiam) {
  EXPECT_EQ(Isi::taruh(*tempat, "uji/belum", Vector3::ZERO), nullptr);
  EXPECT_EQ(Isi::taruh(*tempat, "uji/belum", Vector3::ZERO), nullptr);
  ASSERT_EQ(Sistem::log_terakhir().size(), 1u);
  EXPECT_EQ(Sistem::log_terakhir()[0], "model belum dimuat: aset/uji/belum.glb");
  EXPECT_TRUE(tempat->anak().empty());
  // Never loaded later, even when asked for.
  EXPECT_EQ(muat({"aset/uji/belum.glb"}), 0);
  EXPECT_FALSE(Isi::ambil("aset/uji/belum.glb"));
}

// Every node with a mesh, at any depth.
void setiap_mesh(Simpul& s, const std::function<void(Simpul&)>& fn) {
  if (entitas(s)) fn(s);
  for (auto& a : s.anak()) setiap_mesh(*a, fn);
}

TEST_F(Isi_, JarakTampilDiSetiapMesh) {
  ASSERT_EQ(muat({"aset/uji/meja.glb"}), 0);
  struct Baris {
    float jarak;
    bool ada;
  };
  for (const Baris b : {Baris{0, false}, Baris{60, true}, Baris{-1, false}}) {
    SCOPED_TRACE(b.jarak);
    Simpul* p = Isi::taruh(*tempat, "uji/meja", Vector3::ZERO, 0, Isi::SKALA_PERABOT, false, b.jarak);
    ASSERT_TRUE(p);
    int mesh = 0;
    setiap_mesh(*p, [&](Simpul& s) {
      ++mesh;
      EXPECT_EQ(s.punya_jarak(), b.ada) << s.nama();
      if (b.ada) {
        EXPECT_FLOAT_EQ(s.jarak_akhir(), 60);
        EXPECT_FLOAT_EQ(s.jarak_margin(), 4);
      }
    });
    EXPECT_EQ(mesh, 3);  // top, leg, and the leg nested in the leg
    // Only what draws gets a range: the instance's own node holds no mesh.
    EXPECT_FALSE(entitas(*p));
    EXPECT_FALSE(p->punya_jarak());
  }
}

// The range with its 4 m margin, as the camera walks away and back: every mesh switches only once
// the camera is 4 m past the limit either way.
TEST_F(Isi_, JarakBerhisteresisSaatKameraBergerak) {
  ASSERT_EQ(muat({"aset/uji/meja.glb"}), 0);
  Simpul* p = Isi::taruh(*tempat, "uji/meja", Vector3::ZERO, 0, Isi::SKALA_PERABOT, false, 60);
  ASSERT_TRUE(p);
  Kamera& kamera = uji::jendela().ruang().kamera();
  const Vector3 semula = kamera.posisi();
  for (const auto& [z, tampil] :
       {std::pair{62.0f, true}, {66.0f, false}, {58.0f, false}, {54.0f, true}, {62.0f, true}}) {
    SCOPED_TRACE(z);
    kamera.atur_posisi(Vector3(0, 0, z));
    uji::bingkai();
    setiap_mesh(*p, [&](Simpul& s) { EXPECT_EQ(s.terlihat_di_pohon(), tampil) << s.nama(); });
  }
  kamera.atur_posisi(semula);
}

// The props' batches: which two placed props share their batches and which keep their own. A
// casting prop and one too small to cast share them when their shadow goes to the shadow-only
// meshes; props shown from afar share wider cells; near-ranged ones keep small cells and, when
// they cast, batches that cast themselves (their range is short of the shadow's reach).
struct DuaProp {
  const char* nama;
  Vector3 b;        // where the second prop stands (the first at the origin)
  float jarak_a, jarak_b;
  float skala_b;
  bool bersama;  // in the same batches
};
constexpr float JANGKAU_UJI = 45.0f;
const DuaProp DUA_PROP[] = {
    {"kaster_dan_kecil", {1, 0, 1}, 45, 45, 0.2f, true},
    {"sel_jauh_melewati_tepi_sel_dekat", {13, 0, 1}, 45, 45, Isi::SKALA_PERABOT, true},
    {"tanpa_jarak_sel_jauh", {13, 0, 1}, 0, 0, Isi::SKALA_PERABOT, true},
    {"dua_lantai", {1, 4.5f, 1}, 45, 45, Isi::SKALA_PERABOT, true},
    {"dekat_melewati_tepi_sel", {13, 0, 1}, 14, 14, Isi::SKALA_PERABOT, false},
    {"dekat_kaster_dan_kecil", {1, 0, 1}, 14, 14, 0.2f, false},
    {"jarak_lain", {1, 0, 1}, 45, 60, Isi::SKALA_PERABOT, false},
    {"sel_jauh_lain", {19, 0, 1}, 45, 45, Isi::SKALA_PERABOT, false},
};

class GabungProp : public Isi_, public ::testing::WithParamInterface<DuaProp> {};

TEST_P(GabungProp, BersamaAtauTerpisah) {
  const DuaProp& k = GetParam();
  ASSERT_EQ(muat({"aset/uji/meja.glb"}), 0);
  auto batch = [&](bool dua) {
    Simpul* g = tempat->tambah<Simpul>("grup");
    // Off the cells' edges at the origin: the first prop stands inside its cell.
    g->atur_posisi(Vector3(0.5f, 0, 0.5f));
    EXPECT_TRUE(Isi::taruh(*g, "uji/meja", Vector3::ZERO, 0, Isi::SKALA_PERABOT, false, k.jarak_a));
    if (dua) EXPECT_TRUE(Isi::taruh(*g, "uji/meja", k.b, 0, k.skala_b, false, k.jarak_b));
    BayanganStatis bayangan(45, Vector3(0.3f, -1, 0.2f).normalisedCopy(), JANGKAU_UJI);
    const auto h = Isi::gabung_prop(*g, &bayangan);
    g->hapus();
    return h.kelompok;
  };
  const std::size_t satu = batch(false);
  ASSERT_GT(satu, 0u);
  EXPECT_EQ(batch(true), k.bersama ? satu : 2 * satu);
}

INSTANTIATE_TEST_SUITE_P(Isi, GabungProp, ::testing::ValuesIn(DUA_PROP),
                         [](const auto& i) { return std::string(i.param.nama); });

// Merged, a casting prop and a small one look as they did drawn on their own, shadow included.
TEST_F(Isi_, PropDigabungGambarnyaSama) {
  ASSERT_EQ(muat({"aset/uji/meja.glb"}), 0);
  auto& j = uji::jendela();
  auto& l = j.ruang().lingkungan();
  l.atur_latar(warna("#203050"));
  l.atur_ambien(warna("#c3cbe6"), 0.75f);
  Matahari m;
  m.pitch = Ogre::Degree(-38).valueRadians();
  m.yaw = Ogre::Degree(-55).valueRadians();
  l.atur_matahari(m);
  Simpul* g = tempat->tambah<Simpul>("grup");
  g->tambah<Jala>(bentuk::bidang(12, 12), Bahan::ambil(SpesBahan{}));
  ASSERT_TRUE(Isi::taruh(*g, "uji/meja", Vector3(0, 0, 0), 0.4f, Isi::SKALA_PERABOT, false, 45));
  ASSERT_TRUE(Isi::taruh(*g, "uji/meja", Vector3(1.5f, 0, 0.5f), 0, 0.3f, false, 45));
  auto& kamera = j.ruang().kamera();
  const Vector3 semula = kamera.posisi();
  kamera.atur_posisi({0, 3, 5});
  kamera.lihat_ke({0.5f, 0.5f, 0});
  uji::bingkai(2);
  std::vector<std::uint8_t> sendiri, gabung;
  int w = 0, h = 0;
  ASSERT_TRUE(j.tangkap_rgb(sendiri, w, h));
  BayanganStatis bayangan(45, BayanganStatis::arah_matahari(j.ruang()), JANGKAU_UJI);
  const auto hasil = Isi::gabung_prop(*g, &bayangan);
  EXPECT_GT(hasil.kelompok, 0u);
  bayangan.pasang(*g);
  uji::bingkai(2);
  ASSERT_TRUE(j.tangkap_rgb(gabung, w, h));
  double beda = 0;
  for (std::size_t i = 0; i < sendiri.size(); ++i)
    beda += std::abs(static_cast<int>(sendiri[i]) - static_cast<int>(gabung[i]));
  EXPECT_LT(beda / static_cast<double>(sendiri.size()), 1.0);
  if (std::getenv("TELVIRA_UJI_SIMPAN")) j.tangkap_png("/tmp/telvira_uji_prop_gabung.png");
  kamera.atur_posisi(semula);
}

TEST_F(Isi_, UkuranPropDiskalaDanDigeser) {
  ASSERT_EQ(muat({"aset/uji/meja.glb"}), 0);
  Simpul* p = Isi::taruh(*tempat, "uji/meja", Vector3(1, 0, 2));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->induk(), tempat);
  EXPECT_EQ(p->posisi(), Vector3(1, 0, 2));
  EXPECT_EQ(p->skala(), Vector3(Isi::SKALA_PERABOT));
  EXPECT_TRUE(p->orientasi().equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(1e-6f)));
  EXPECT_EQ(tempat->anak().size(), 1u);  // not solid: no body
  const auto b = Isi::ukuran(*p);
  // The model spans (-0.5, 0, -0.25) to (0.5, 0.8, 0.25).
  EXPECT_TRUE(b.getMinimum().positionEquals(Vector3(-0.5f, 0, -0.25f) * 2.2f + Vector3(1, 0, 2), 1e-4f));
  EXPECT_TRUE(b.getMaximum().positionEquals(Vector3(0.5f, 0.8f, 0.25f) * 2.2f + Vector3(1, 0, 2), 1e-4f));
}

TEST_F(Isi_, PropPadatDiputar45DerajatMendapatKotakSejajarSumbu) {
  ASSERT_EQ(muat({"aset/uji/meja.glb"}), 0);
  const std::size_t badan_awal = fisika->jumlah_badan_statis();
  const float yaw = Ogre::Math::PI / 4;
  Simpul* p = Isi::taruh(*tempat, "uji/meja", Vector3(3, 0, -1), yaw, 1.0f, true, 0);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->yaw(), yaw, 1e-5f);
  EXPECT_EQ(p->skala(), Vector3(1));
  ASSERT_EQ(tempat->anak().size(), 2u);
  auto* badan = dynamic_cast<skrip::BadanProp*>(tempat->anak()[1].get());
  ASSERT_TRUE(badan);
  EXPECT_EQ(badan->induk(), p->induk());  // beside the prop, not under it
  EXPECT_TRUE(badan->orientasi().equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(1e-5f)));
  // A 1 × 0.5 footprint turned by 45° spans (1 + 0.5)·cos 45° along both X and Z.
  const float sisi = 1.5f * std::cos(yaw);
  EXPECT_TRUE(badan->ukuran.positionEquals(Vector3(sisi, 0.8f, sisi), 1e-4f));
  EXPECT_TRUE(badan->posisi().positionEquals(Vector3(3, 0.4f, -1), 1e-4f));
  EXPECT_EQ(fisika->jumlah_badan_statis(), badan_awal + 1);
  ASSERT_NE(badan->id, 0u);
  // The body is really there: a ray down onto the box's corner region hits its top at 0.8 m.
  auto kena = fisika->sinar(Vector3(3 + sisi / 2 - 0.01f, 5, -1 + sisi / 2 - 0.01f),
                            Vector3(3 + sisi / 2 - 0.01f, -1, -1 + sisi / 2 - 0.01f));
  ASSERT_TRUE(kena);
  EXPECT_NEAR(kena->titik.y, 0.8f, 1e-3f);
}

// The body stands where the prop's bounds are in the world, whatever frame the parent has: its box
// follows the parent's turn and scale, not the world's axes.
TEST_F(Isi_, BadanPropMengikutiBingkaiInduk) {
  ASSERT_EQ(muat({"aset/uji/meja.glb"}), 0);
  // Parent at (10, 0, 5), turned by 90° (its +X toward world -Z), scaled by 2.
  Simpul* induk = tempat->tambah<Simpul>("kelompok");
  induk->atur_posisi(Vector3(10, 0, 5));
  induk->atur_yaw(Ogre::Math::HALF_PI);
  induk->atur_skala(2);
  ASSERT_TRUE(Isi::taruh(*induk, "uji/meja", Vector3(1, 0, 0), 0, 1.0f, true, 0));
  // In the parent: x 0.5..1.5, y 0..0.8, z -0.25..0.25; in the world: centre (10, 0.8, 3),
  // 1 m along X, 2 m along Z, top at 1.6 m.
  for (const auto& [x, z, kena] :
       {std::tuple{10.0f, 3.0f, true}, {10.45f, 3.95f, true}, {10.6f, 3.0f, false}, {10.0f, 4.1f, false}}) {
    auto k = fisika->sinar(Vector3(x, 5, z), Vector3(x, -1, z));
    EXPECT_EQ(k.has_value(), kena) << x << ", " << z;
    if (k && kena) EXPECT_NEAR(k->titik.y, 1.6f, 1e-3f);
  }
}

// A world is built while much of it is hidden (doors, far-off areas out of their visibility
// range): a solid prop placed under a hidden node must still stand where the tree puts it.
TEST_F(Isi_, BadanPropDiBawahIndukTersembunyi) {
  ASSERT_EQ(muat({"aset/uji/meja.glb"}), 0);
  Simpul* induk = tempat->tambah<Simpul>("kelompok");
  induk->atur_posisi(Vector3(10, 0, 5));
  induk->atur_yaw(Ogre::Math::HALF_PI);
  induk->atur_skala(2);
  Simpul* sembunyi = induk->tambah<Simpul>("tertutup");
  sembunyi->atur_terlihat(false);
  ASSERT_TRUE(Isi::taruh(*sembunyi, "uji/meja", Vector3(1, 0, 0), 0, 1.0f, true, 0));
  auto k = fisika->sinar(Vector3(10, 5, 3), Vector3(10, -1, 3));
  ASSERT_TRUE(k.has_value());
  EXPECT_NEAR(k->titik.y, 1.6f, 1e-3f);
  // Shown again later, it stays where it is.
  sembunyi->atur_terlihat(true);
  fisika->langkah(1.0f / 60);
  EXPECT_TRUE(fisika->sinar(Vector3(10, 5, 3), Vector3(10, -1, 3)).has_value());
}

TEST_F(Isi_, PropTanpaMeshTidakMendapatBadan) {
  ASSERT_EQ(muat({"aset/uji/kosong.glb"}), 0);
  const std::size_t badan_awal = fisika->jumlah_badan_statis();
  Simpul* p = Isi::taruh(*tempat, "uji/kosong", Vector3(1, 0, 1), 0.3f, Isi::SKALA_PERABOT, true);
  ASSERT_TRUE(p);
  EXPECT_EQ(tempat->anak().size(), 1u);
  EXPECT_EQ(fisika->jumlah_badan_statis(), badan_awal);
  const auto b = Isi::ukuran(*p);
  EXPECT_EQ(b.getMinimum(), Vector3::ZERO);
  EXPECT_EQ(b.getMaximum(), Vector3::ZERO);
}

// The whole catalogue on a tree that holds three of its models, two of its folders' colour maps,
// two of the four floor textures (a third is broken) and the logo.
TEST_F(Isi_, MuatSemuaTeksturLaluKatalog) {
  const std::vector<std::string> ada_model = {"furnitur/cardboardBoxClosed", "furnitur/chair", "mobil/taxi"};
  for (const auto& m : ada_model) ASSERT_TRUE(uji::tulis_meja(akar / Isi::_jalur(m)));
  for (const char* f : {"furnitur", "mobil"})
    ASSERT_TRUE(uji::tulis_bita(akar / "aset" / f / "Textures/colormap.png", uji::png_warna(4, 4, {90, 90, 200, 255})));
  ASSERT_TRUE(uji::tulis_bita(akar / "aset/tekstur/kayu.jpg", uji::jpg_warna(8, 8, {150, 100, 60})));
  ASSERT_TRUE(uji::tulis_bita(akar / "aset/tekstur/marmer.jpg", uji::jpg_warna(8, 8, {230, 230, 225})));
  ASSERT_TRUE(uji::tulis_bita(akar / "aset/tekstur/keramik.jpg", {0xff, 0xd8, 0xff, 0, 1, 2}));
  ASSERT_TRUE(uji::tulis_bita(akar / Isi::LOGO, uji::png_warna(4, 4, {255, 255, 255, 128})));

  // The avatar's list comes first and holds the box: the catalogue then skips it.
  ASSERT_EQ(muat({"aset/furnitur/cardboardBoxClosed.glb"}), 0);
  const auto kotak = Isi::ambil("aset/furnitur/cardboardBoxClosed.glb");
  ASSERT_TRUE(kotak);
  Sistem::kosongkan_log();
  const std::size_t entri = Isi::_jumlah_entri();

  const int gagal = muat_semua();
  const int hilang = static_cast<int>(Isi::MODEL.size() - ada_model.size());
  EXPECT_EQ(gagal, hilang);
  // One line per missing model; textures fail silently.
  EXPECT_EQ(hitung_log("gagal muat: "), hilang);
  EXPECT_EQ(hitung_log("gagal muat: aset/alam/flower_purpleA.glb"), 1);
  EXPECT_EQ(hitung_log("gagal muat: aset/pasar/shopping-cart.glb"), 1);
  EXPECT_EQ(hitung_log("gagal muat: aset/furnitur/cardboardBoxClosed.glb"), 0);
  EXPECT_EQ(hitung_log("aset/tekstur/"), 0);
  // Four floor textures (loaded or nothing), the two colour maps that exist, the logo, and every
  // catalogue model but the box already there.
  EXPECT_EQ(Isi::_jumlah_entri(), entri + 4 + 2 + 1 + Isi::MODEL.size() - 1);
  for (const auto& [jalur, dimuat] : {std::pair{"aset/tekstur/kayu.jpg", true},
                                      {"aset/tekstur/marmer.jpg", true},
                                      {"aset/tekstur/karpet.jpg", false},
                                      {"aset/tekstur/keramik.jpg", false},
                                      {"aset/furnitur/Textures/colormap.png", true},
                                      {"aset/mobil/Textures/colormap.png", true},
                                      {Isi::LOGO, true}}) {
    SCOPED_TRACE(jalur);
    const auto a = Isi::ambil(jalur);
    EXPECT_EQ(a != nullptr, dimuat);
    if (a) EXPECT_TRUE(a->tekstur);
  }
  EXPECT_EQ(Isi::ambil("aset/furnitur/cardboardBoxClosed.glb"), kotak);
  for (const auto& m : ada_model) EXPECT_TRUE(Isi::_scene(m)) << m;
  EXPECT_EQ(Isi::dimuat(), static_cast<int>(Isi::MODEL.size()));
  EXPECT_EQ(Isi::diminta(), static_cast<int>(Isi::MODEL.size()));

  // After a log-out the world is rebuilt from the cache: nothing is loaded or counted again.
  Sistem::kosongkan_log();
  EXPECT_EQ(muat_semua(), 0);
  EXPECT_TRUE(Sistem::log_terakhir().empty());
  EXPECT_EQ(Isi::_jumlah_entri(), entri + 4 + 2 + 1 + Isi::MODEL.size() - 1);
  // A missing catalogue model is recorded as nothing: placing it is silent.
  EXPECT_EQ(Isi::taruh(*tempat, "alam/tree_oak", Vector3::ZERO), nullptr);
  EXPECT_TRUE(Sistem::log_terakhir().empty());
}

TEST_F(Isi_, MuatYangDitinggalkanBisaDiulang) {
  {
    Lingkup l;
    int hasil = -1;
    l.jalankan(jalankan_muat({"aset/uji/jalan.glb"}, &hasil));
    EXPECT_TRUE(Isi::sedang_memuat());
    EXPECT_FLOAT_EQ(Isi::kemajuan(), 0.0f);
  }  // its owner goes with the file still in flight
  EXPECT_FALSE(Isi::sedang_memuat());
  EXPECT_EQ(muat({"aset/uji/jalan.glb"}), 0);
  EXPECT_TRUE(Isi::ambil("aset/uji/jalan.glb"));
}

TEST_F(Isi_, CacheBertahanSaatAdeganDimuatUlang) {
  ASSERT_EQ(muat({"aset/uji/meja.glb"}), 0);
  const auto sebelum = Isi::ambil("aset/uji/meja.glb");
  struct AdeganKosong : Adegan {};
  auto& putaran = Putaran::utama();
  putaran.atur_pembuat_adegan([] { return std::make_unique<AdeganKosong>(); });
  putaran.muat_ulang_adegan();
  uji::bingkai(2);
  EXPECT_EQ(Isi::ambil("aset/uji/meja.glb"), sebelum);
  EXPECT_EQ(muat({"aset/uji/meja.glb"}), 0);
}

}  // namespace

// A small prop casts no shadow, whatever it is made of; a larger one casts from every mesh.
// Rows: scale of the 1.0 x 0.8 x 0.5 m table and whether it casts.
TEST_F(Isi_, PropKecilTanpaBayangan) {
  ASSERT_EQ(muat({"aset/uji/meja.glb"}), 0);
  const std::pair<float, bool> baris[] = {{2.2f, true}, {0.3f, true}, {0.2f, false}, {0.05f, false}};
  for (const auto& [skala, bayangan] : baris) {
    Simpul* p = Isi::taruh(*tempat, "uji/meja", Vector3::ZERO, 0, skala);
    ASSERT_TRUE(p);
    int entitas = 0;
    std::function<void(const Simpul&)> periksa = [&](const Simpul& s) {
      for (auto* o : s.objek()) {
        ++entitas;
        EXPECT_EQ(o->getCastShadows(), bayangan) << skala;
      }
      for (const auto& a : s.anak()) periksa(*a);
    };
    periksa(*p);
    EXPECT_GT(entitas, 0) << skala;
  }
}
