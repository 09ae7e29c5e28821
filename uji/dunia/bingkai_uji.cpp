// The world frame: storey codes, the zone scan rule, the material cache, the build-step table and
// the deferred left alignment.
#include <cmath>

#include "dunia_uji.hpp"

using Ogre::Vector3;
using skrip::Dunia;
using skrip::Zona;

namespace {

Zona zona(const char* jenis, Vector3 pos, float r) {
  Zona z;
  z.jenis = jenis;
  z.pos = pos;
  z.r = r;
  return z;
}

TEST(Bingkai, KodeLantai) {
  const std::pair<int, const char*> baris[] = {{0, "GF"}, {1, "L1"}, {7, "L7"}, {8, "L8"}};
  for (auto [n, kode] : baris) EXPECT_EQ(Dunia::kode_lantai(n), kode) << n;
  EXPECT_EQ(Dunia::LANTAI.size(), 9u);
  EXPECT_STREQ(Dunia::LANTAI[8].nama, "ROOFTOP");
}

struct KasusZona {
  const char* nama;
  Vector3 pemain;
  int harap;  // index into the list below, or -1
};

// Zone 0 on GF at the origin, zone 1 on L1 right above it, zones 2 and 3 overlapping on GF
// with centres 2 m apart, zone 4 identical to zone 3 (a tie).
const std::vector<Zona>& daftar() {
  static const std::vector<Zona> d = {
      zona("lift", {0, 0, 0}, 1.4f),  zona("lift", {0, 4, 0}, 1.4f),  zona("toko", {20, 0, 0}, 2.0f),
      zona("toko", {22, 0, 0}, 2.0f), zona("toko", {22, 0, 0}, 2.0f),
  };
  return d;
}

class ZonaUji : public ::testing::TestWithParam<KasusZona> {};

TEST_P(ZonaUji, TerdekatMenang) {
  const auto& k = GetParam();
  EXPECT_EQ(Dunia::cari_zona(daftar(), k.pemain), k.harap) << k.nama;
}

INSTANTIATE_TEST_SUITE_P(
    Bingkai, ZonaUji,
    ::testing::Values(KasusZona{"di_tengah", {0, 0, 0}, 0}, KasusZona{"1_5_di_atas", {0, 1.5f, 0}, 0},
                      KasusZona{"1_5_di_bawah", {0, -1.5f, 0}, 0}, KasusZona{"1_6_di_atas", {0, 1.6f, 0}, -1},
                      KasusZona{"gf_tidak_masuk_l1", {0, 0.2f, 0}, 0}, KasusZona{"di_l1", {0, 4.1f, 0}, 1},
                      KasusZona{"antara_lantai", {0, 2.0f, 0}, -1}, KasusZona{"tepi_jari_jari", {1.4f, 0, 0}, 0},
                      KasusZona{"di_luar_jari_jari", {1.45f, 0, 0}, -1},
                      KasusZona{"lebih_dekat_ke_2", {20.9f, 0, 0}, 2}, KasusZona{"lebih_dekat_ke_3", {21.1f, 0, 0}, 3},
                      KasusZona{"seri_ke_yang_awal", {22, 0, 0.5f}, 3}),
    [](const auto& i) { return std::string(i.param.nama); });

TEST(Bingkai, CacheBahan) {
  mesin::DuniaFisika f;
  auto& d = uji::dunia_baru(f);
  EXPECT_EQ(d._bahan("#4aa8ff").get(), d._bahan("#4aa8ff").get());
  EXPECT_EQ(d._bahan("#4aa8ff", 0.5f).get(), d._bahan("#4aa8ff", 0.5f).get());
  EXPECT_NE(d._bahan("#4aa8ff", 0).get(), d._bahan("#4aa8ff", 0.5f).get());
  EXPECT_NE(d._bahan("#4aa8ff").get(), d._bahan("#4aa8fe").get());
  // Glass is new on every call.
  EXPECT_NE(d._bahan_kaca("#bfe6ff", 0.25f, 0.2f).get(), d._bahan_kaca("#bfe6ff", 0.25f, 0.2f).get());
  uji::buang(d);
}

TEST(Bingkai, TabelLangkahUrut) {
  const char* urut[] = {"lingkungan", "tanah",       "plaza",      "mall",          "pintu_otomatis", "banner_masuk",
                        "gudang",     "hall",        "distrik",    "jalan_lingkar", "lapangan",       "pohon",
                        "kota_latar", "lalu_lintas", "masa_depan", "pagar",         "acara_kosong",   "rata_kiri"};
  ASSERT_EQ(Dunia::LANGKAH.size(), std::size(urut));
  for (std::size_t i = 0; i < std::size(urut); ++i) EXPECT_STREQ(Dunia::LANGKAH[i].nama, urut[i]);
}

TEST(Bingkai, RataKiriMelewatiLabelYangSudahDibebaskan) {
  mesin::DuniaFisika f;
  auto& d = uji::dunia_baru(f);
  auto* tetap = d._tulisan("Directory", {2, 1, 0}, 40);
  auto* bebas = d._tulisan("Gone", {5, 1, 0}, 40);
  auto* putar = d._tulisan("Turned", {0, 1, 0}, 40, false, 3.14159265f / 2);
  d._rata_kiri(tetap);
  d._rata_kiri(bebas);
  d._rata_kiri(putar);
  const float lebar = tetap->ukuran().x, lebar_putar = putar->ukuran().x;
  ASSERT_GT(lebar, 0.1f);
  bebas->hapus();
  uji::bingkai();  // the label is freed at the end of this frame
  d._rapikan_kiri();
  EXPECT_FALSE(d.sudah_rata());
  uji::bingkai();
  EXPECT_TRUE(d.sudah_rata());
  EXPECT_NEAR(tetap->posisi().x, 2 + lebar / 2, 1e-4f);
  // Along the label's own right: after a quarter turn, local +X points along -Z.
  EXPECT_NEAR(putar->posisi().z, -lebar_putar / 2, 1e-4f);
  EXPECT_NEAR(putar->posisi().x, 0, 1e-4f);
  uji::buang(d);
}

TEST(Bingkai, TiapBingkaiMenjalankanPengait) {
  mesin::DuniaFisika f;
  auto& d = uji::dunia_baru(f);
  double total = 0;
  d._tiap_bingkai([&](double dt) { total += dt; });
  uji::bingkai(3);
  EXPECT_NEAR(total, 3.0 / 60, 1e-9);
  uji::buang(d);
}

TEST(Bingkai, KotaDibangunUtuh) {
  auto& k = uji::kota();
  EXPECT_EQ(uji::muat_isi(), 0);
  EXPECT_TRUE(k.dunia->sudah_dibangun());
  EXPECT_TRUE(k.dunia->sudah_rata());
  EXPECT_EQ(k.dunia->waktu_langkah().size(), Dunia::LANGKAH.size() + 1);
  EXPECT_GE(k.dunia->hasil_gabung().potongan, 42u);  // ground and plaza so far
  // Once aligned, the static labels draw from merged batches, far fewer draws than labels.
  EXPECT_GT(k.dunia->hasil_gabung_label().label, 0u);
  EXPECT_LT(k.dunia->hasil_gabung_label().draw, k.dunia->hasil_gabung_label().label);
  // The ground stops a ray from above at y = 0.
  auto kena = k.fisika.sinar({30, 10, 50}, {30, -5, 50});
  ASSERT_TRUE(kena.has_value());
  EXPECT_NEAR(kena->titik.y, 0, 1e-3f);
}

}  // namespace
