// The asset cache and prop placement, on a packaged tree the test writes.
#include <OgreEntity.h>

#include <algorithm>
#include <cmath>

#include "../aset/bantu_aset.hpp"
#include "mesin/grafis/simpul.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/isi.hpp"

using namespace mesin;
using skrip::Isi;
using Ogre::Vector3;

namespace {

Tugas<> jalankan_muat(std::vector<std::string> daftar, int* hasil) { *hasil = co_await Isi::muat_jalur(std::move(daftar)); }

int muat(std::vector<std::string> daftar) {
  Lingkup l;
  int hasil = -1;
  l.jalankan(jalankan_muat(std::move(daftar), &hasil));
  uji::bingkai_sampai([&] { return hasil >= 0; });
  return hasil;
}

int hitung_log(const std::string& baris) {
  const auto& log = Sistem::log_terakhir();
  return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& s) { return s.find(baris) != std::string::npos; }));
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
  EXPECT_EQ(hitung_log("gagal muat: aset/uji/hilang.glb"), 1);
  EXPECT_EQ(hitung_log("gagal muat: "), 1);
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

TEST_F(Isi_, AmbilTanpaEntriDiam) {
  EXPECT_FALSE(Isi::ambil("aset/tekstur/beton.jpg"));
  EXPECT_TRUE(Sistem::log_terakhir().empty());
  EXPECT_EQ(Isi::_jalur("kota/building-a"), "aset/kota/building-a.glb");
}

TEST_F(Isi_, ModelBelumDimuatDiperingatkanSekaliLaluDiam) {
  EXPECT_EQ(Isi::taruh(*tempat, "uji/belum", Vector3::ZERO), nullptr);
  EXPECT_EQ(Isi::taruh(*tempat, "uji/belum", Vector3::ZERO), nullptr);
  EXPECT_EQ(hitung_log("model belum dimuat: aset/uji/belum.glb"), 1);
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
  }
}

TEST_F(Isi_, UkuranPropDiskalaDanDigeser) {
  ASSERT_EQ(muat({"aset/uji/meja.glb"}), 0);
  Simpul* p = Isi::taruh(*tempat, "uji/meja", Vector3(1, 0, 2));
  ASSERT_TRUE(p);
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
  auto kena = fisika->sinar(Vector3(3 + sisi / 2 - 0.01f, 5, -1 + sisi / 2 - 0.01f), Vector3(3 + sisi / 2 - 0.01f, -1, -1 + sisi / 2 - 0.01f));
  ASSERT_TRUE(kena);
  EXPECT_NEAR(kena->titik.y, 0.8f, 1e-3f);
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
