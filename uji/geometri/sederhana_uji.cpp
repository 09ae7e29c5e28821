// Coarser copies for far levels: fewer triangles into the same vertices, the surface and its
// colour swatches kept, one table row per shape.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "mesin/geometri/geometri.hpp"
#include "mesin/geometri/sederhana.hpp"

using namespace mesin::geometri;

namespace {

float luas(const Mesh& m, const std::vector<std::uint32_t>& indeks) {
  float jumlah = 0;
  for (std::size_t i = 0; i + 2 < indeks.size(); i += 3) {
    const Vek3 a = m.posisi[indeks[i]], b = m.posisi[indeks[i + 1]], c = m.posisi[indeks[i + 2]];
    jumlah += panjang(silang(b - a, c - a)) / 2;
  }
  return jumlah;
}

// A flat grid whose left and right halves take two swatches of a colour map: the middle column's
// vertices are doubled, one of each UV, as an exported model has them.
Mesh dua_warna(int bagi) {
  Mesh m;
  auto titik = [&](int x, int z, Vek2 uv) {
    m.posisi.push_back({static_cast<float>(x) / bagi - 0.5f, 0, static_cast<float>(z) / bagi - 0.5f});
    m.normal.push_back({0, 1, 0});
    m.uv.push_back(uv);
    return static_cast<std::uint32_t>(m.posisi.size() - 1);
  };
  std::map<std::tuple<int, int, bool>, std::uint32_t> nomor;
  for (int x = 0; x < bagi; ++x)
    for (int z = 0; z < bagi; ++z) {
      const bool kanan = x >= bagi / 2;
      const Vek2 uv = kanan ? Vek2{0.9f, 0.9f} : Vek2{0.1f, 0.1f};
      auto v = [&](int vx, int vz) {
        auto [it, baru] = nomor.try_emplace({vx, vz, kanan});
        if (baru) it->second = titik(vx, vz, uv);
        return it->second;
      };
      const std::uint32_t a = v(x, z), b = v(x, z + 1), c = v(x + 1, z + 1), d = v(x + 1, z);
      m.indeks.insert(m.indeks.end(), {a, b, c, a, c, d});
    }
  hitung_batas(m);
  return m;
}

// A primitive painted from one swatch (the colour-map models' way), so every edge may collapse.
Mesh satu_warna(Mesh m) {
  m.uv.assign(m.posisi.size(), {0.3f, 0.6f});
  return m;
}

struct Kasus {
  const char* nama;
  Mesh (*buat)();
  float simpangan;
  float sisa_maks;  // share of the triangles left at most
  float beda_luas;  // relative change of the area at most
};
const Kasus KASUS[] = {
    {"bidang_rata", [] { return satu_warna(bidang({1, 1}, 16, 16)); }, 0.001f, 0.05f, 1e-4f},
    {"dua_warna", [] { return dua_warna(16); }, 0.001f, 0.1f, 1e-4f},
    {"bola_halus", [] { return satu_warna(bola(1, 64, 32)); }, 0.01f, 0.7f, 0.02f},
    {"silinder", [] { return satu_warna(silinder(0.5f, 0.5f, 2, 64, 8)); }, 0.005f, 0.3f, 0.01f},
};

class Sederhana : public ::testing::TestWithParam<Kasus> {};

TEST_P(Sederhana, LebihSedikitDiTitikYangSamaDenganPermukaanDanWarnanya) {
  const Kasus& k = GetParam();
  const Mesh m = k.buat();
  const auto indeks = sederhanakan(m, k.simpangan);
  ASSERT_EQ(indeks.size() % 3, 0u);
  ASSERT_FALSE(indeks.empty());
  EXPECT_LE(static_cast<float>(indeks.size()), k.sisa_maks * static_cast<float>(m.indeks.size()));
  const float asli = luas(m, m.indeks);
  EXPECT_NEAR(luas(m, indeks), asli, k.beda_luas * asli);
  // Every face keeps one swatch and its side: its corners share their UV and no normal turns away.
  std::map<std::pair<float, float>, float> per_warna_asli, per_warna;
  for (std::size_t i = 0; i < indeks.size(); i += 3) {
    const std::uint32_t a = indeks[i], b = indeks[i + 1], c = indeks[i + 2];
    ASSERT_LT(std::max({a, b, c}), m.posisi.size());
    EXPECT_TRUE(m.uv[a] == m.uv[b] && m.uv[b] == m.uv[c]) << k.nama;
    const Vek3 n = silang(m.posisi[b] - m.posisi[a], m.posisi[c] - m.posisi[a]);
    EXPECT_GT(titik(n, m.normal[a] + m.normal[b] + m.normal[c]), 0) << k.nama;
    per_warna[{m.uv[a].x, m.uv[a].y}] += panjang(n) / 2;
  }
  for (std::size_t i = 0; i < m.indeks.size(); i += 3)
    per_warna_asli[{m.uv[m.indeks[i]].x, m.uv[m.indeks[i]].y}] +=
        panjang(silang(m.posisi[m.indeks[i + 1]] - m.posisi[m.indeks[i]],
                       m.posisi[m.indeks[i + 2]] - m.posisi[m.indeks[i]])) / 2;
  if (std::string(k.nama) == "dua_warna") {
    ASSERT_EQ(per_warna.size(), 2u);
    for (auto [uv, l] : per_warna) EXPECT_NEAR(l, per_warna_asli[uv], 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Jauh, Sederhana, ::testing::ValuesIn(KASUS),
                         [](const auto& info) { return std::string(info.param.nama); });

TEST(Sederhana, TanpaSimpanganTetapUtuh) {
  const Mesh m = satu_warna(bola(1, 16, 8));
  EXPECT_EQ(sederhanakan(m, 0), m.indeks);
  // A finer allowance never leaves more triangles than a coarser one takes away.
  EXPECT_LE(sederhanakan(m, 0.1f).size(), sederhanakan(m, 0.01f).size());
}

}  // namespace
