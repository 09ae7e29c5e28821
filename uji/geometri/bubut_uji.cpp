// Far forms of the nature kit's models: each colour swatch lathed into a few rings, its size,
// colour and outline kept for a fraction of the triangles; one table row per shape.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <utility>

#include "mesin/geometri/bubut.hpp"
#include "mesin/geometri/geometri.hpp"

using namespace mesin::geometri;

namespace {

// A primitive painted from one swatch, as the colour-map models are.
Mesh satu_warna(Mesh m, Vek2 uv = {0.3f, 0.6f}) {
  m.uv.assign(m.posisi.size(), uv);
  return m;
}

Mesh bola_halus() { return satu_warna(bola(1.0f, 24, 12)); }
Mesh kerucut() { return satu_warna(silinder(0.0f, 0.8f, 2.0f, 24, 4)); }
Mesh batang() { return satu_warna(silinder(0.15f, 0.2f, 1.5f, 24, 3)); }
// A trunk under a crown, two swatches.
Mesh pohon() {
  Mesh m = satu_warna(silinder(0.15f, 0.2f, 1.5f, 16, 2), {0.4f, 0.2f});
  gabung(m, satu_warna(bola(0.9f, 16, 8), {0.2f, 0.3f}), Ubah{.posisi = {0, 1.4f, 0}});
  hitung_batas(m);
  return m;
}
// Six thin fronds spread round the top and drooping, as a palm's.
Mesh daun_palem() {
  Mesh m;
  for (int i = 0; i < 6; ++i) {
    const float sudut = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 6;
    const Rotasi r = rotasi_sumbu({0, 1, 0}, sudut) * rotasi_sumbu({0, 0, 1}, -0.35f);
    gabung(m, satu_warna(bidang({1.6f, 0.12f}, 16, 4)),
           Ubah{.posisi = terapkan(Ubah{.rotasi = r}, {0.8f, 0, 0}), .rotasi = r});
  }
  hitung_batas(m);
  return m;
}

std::set<std::pair<float, float>> swatch(const Mesh& m) {
  std::set<std::pair<float, float>> s;
  for (std::uint32_t i : m.indeks) s.insert({m.uv[i].x, m.uv[i].y});
  return s;
}

struct Kasus {
  const char* nama;
  Mesh (*buat)();
};

class Bubut : public ::testing::TestWithParam<Kasus> {};

TEST_P(Bubut, FewerTrianglesSameSizeSwatchesAndOutwardFaces) {
  const Mesh asli = GetParam().buat();
  const Mesh jauh = bentuk_bubut(asli);
  ASSERT_FALSE(jauh.kosong());
  EXPECT_LT(jauh.jumlah_segitiga() * 2, asli.jumlah_segitiga()) << GetParam().nama;
  EXPECT_EQ(swatch(jauh), swatch(asli));
  ASSERT_EQ(jauh.normal.size(), jauh.posisi.size());
  ASSERT_EQ(jauh.uv.size(), jauh.posisi.size());
  // Within the original's bounds, and reaching most of them along every axis.
  const Vek3 ukuran = asli.batas.max - asli.batas.min;
  const float celah = 0.02f * panjang(ukuran);
  const float p_asli[3] = {ukuran.x, ukuran.y, ukuran.z};
  const Vek3 uj = jauh.batas.max - jauh.batas.min;
  const float p_jauh[3] = {uj.x, uj.y, uj.z};
  for (int s = 0; s < 3; ++s) EXPECT_GT(p_jauh[s], 0.8f * p_asli[s]) << GetParam().nama << " axis " << s;
  for (const Vek3& p : jauh.posisi) {
    EXPECT_GE(p.x, asli.batas.min.x - celah);
    EXPECT_LE(p.x, asli.batas.max.x + celah);
    EXPECT_GE(p.y, asli.batas.min.y - celah);
    EXPECT_LE(p.y, asli.batas.max.y + celah);
  }
  // Every face looks away from the vertical axis of its swatch (or up, at the top); normals are
  // unit length.
  const float cx = (asli.batas.min.x + asli.batas.max.x) / 2, cz = (asli.batas.min.z + asli.batas.max.z) / 2;
  for (std::size_t t = 0; t + 2 < jauh.indeks.size(); t += 3) {
    const Vek3 a = jauh.posisi[jauh.indeks[t]], b = jauh.posisi[jauh.indeks[t + 1]],
               c = jauh.posisi[jauh.indeks[t + 2]];
    const Vek3 n = satuan(silang(b - a, c - a));
    const Vek3 tengah = (a + b + c) / 3;
    const Vek3 luar = satuan(tengah - Vek3{cx, tengah.y, cz});
    EXPECT_TRUE(titik(n, luar) > -1e-3f || n.y > 0) << GetParam().nama << " triangle " << t / 3;
  }
  for (const Vek3& n : jauh.normal) EXPECT_NEAR(panjang(n), 1.0f, 1e-3f) << GetParam().nama;
}

INSTANTIATE_TEST_SUITE_P(Bentuk, Bubut,
                         ::testing::Values(Kasus{"bola", bola_halus}, Kasus{"kerucut", kerucut},
                                           Kasus{"batang", batang}, Kasus{"pohon", pohon}, Kasus{"palem", daun_palem}),
                         [](const auto& info) { return std::string(info.param.nama); });

// Fronds keep the gaps between them: the far form reaches the fronds' tips in their directions
// and stays near the middle between them.
TEST(BubutPalem, SpokesKeepTheirGaps) {
  const Mesh jauh = bentuk_bubut(daun_palem());
  float terjauh = 0, terdekat_di_celah = 1e9f;
  for (const Vek3& p : jauh.posisi) {
    const float r = std::hypot(p.x, p.z);
    terjauh = std::max(terjauh, r);
    float sudut = std::atan2(p.z, p.x);
    const float sektor = 2 * std::numbers::pi_v<float> / 6;
    const float sisa = std::abs(std::remainder(sudut, sektor));
    if (std::abs(sisa - sektor / 2) < 0.05f && r > 0.01f) terdekat_di_celah = std::min(terdekat_di_celah, r);
  }
  EXPECT_GT(terjauh, 1.4f);
  EXPECT_LT(terdekat_di_celah, 0.7f);
}

}  // namespace
