// Faces an eye can see from a box it stands in, and vertices merged where they are equal.
#include <gtest/gtest.h>

#include <vector>

#include "mesin/geometri/geometri.hpp"
#include "mesin/geometri/hadap.hpp"

using namespace mesin::geometri;

namespace {

// The regions are set against a unit box centred on the origin, so its faces lie at ±0.5 on each
// axis.
struct KasusKotak {
  const char* nama;
  Batas wilayah;
  std::size_t segitiga;  // of a unit box's 12 the list keeps
};

class HadapKotak : public ::testing::TestWithParam<KasusKotak> {};

TEST_P(HadapKotak, MenyimpanSisiYangMenghadap) {
  const auto& k = GetParam();
  // The returned list holds three vertex indices per triangle, hence the division by 3.
  EXPECT_EQ(segitiga_menghadap(kotak({1, 1, 1}), k.wilayah).size() / 3, k.segitiga) << k.nama;
}

// A side counts once some point of the region lies beyond its plane. In the second row y runs from
// 1 to 3, past the top at 0.5, so the top's two triangles join the two of +X. In the touching row
// only x = 0.5 lies in the plane; the rest is in front, so +X stays.
INSTANTIATE_TEST_SUITE_P(
    Wilayah, HadapKotak,
    ::testing::Values(KasusKotak{"in front of +X", {{5, -0.2f, -0.2f}, {10, 0.2f, 0.2f}}, 2},
                      KasusKotak{"in front of +X and above", {{5, 1, -0.2f}, {10, 3, 0.2f}}, 4},
                      KasusKotak{"on both sides along X", {{-10, -0.2f, -0.2f}, {10, 0.2f, 0.2f}}, 4},
                      KasusKotak{"touching the +X face's plane", {{0.5f, -0.2f, -0.2f}, {1, 0.2f, 0.2f}}, 2},
                      KasusKotak{"round the whole box", {{-1, -1, -1}, {1, 1, 1}}, 12}));

// Whatever point of the box the eye stands at, every triangle whose front it sees is listed.
TEST(Hadap, TakAdaSisiDepanYangHilang) {
  Mesh m = torus(3, 0.5f, 32, 8);
  tambahkan(m, kotak({1, 4, 1}));
  const std::vector<Batas> wilayah = {{{4, 0, -1}, {6, 2, 1}}, {{-1, 2, -1}, {1, 3, 1}}, {{-8, -2, 5}, {-6, -1, 9}}};
  for (const Batas& w : wilayah) {
    const auto daftar = segitiga_menghadap(m, w);
    // Without this, a list that simply returned every triangle would pass the comparison below.
    EXPECT_LT(daftar.size(), m.indeks.size());
    // Five steps per axis give 125 eye points, the region's corners and faces included.
    for (int i = 0; i <= 4; ++i)
      for (int j = 0; j <= 4; ++j)
        for (int l = 0; l <= 4; ++l) {
          const Vek3 mata{w.min.x + (w.max.x - w.min.x) * i / 4, w.min.y + (w.max.y - w.min.y) * j / 4,
                          w.min.z + (w.max.z - w.min.z) * l / 4};
          std::size_t depan = 0, tercatat = 0;
          for (std::size_t t = 0; t < m.indeks.size(); t += 3) {
            const Vek3 a = m.posisi[m.indeks[t]], b = m.posisi[m.indeks[t + 1]], c = m.posisi[m.indeks[t + 2]];
            // Only the sign matters, so the normal is left unnormalised; an eye exactly in the
            // triangle's plane gives 0 and does not count as seeing it.
            if (titik(mata - a, silang(b - a, c - a)) > 0) ++depan;
          }
          for (std::size_t t = 0; t < daftar.size(); t += 3) {
            const Vek3 a = m.posisi[daftar[t]], b = m.posisi[daftar[t + 1]], c = m.posisi[daftar[t + 2]];
            if (titik(mata - a, silang(b - a, c - a)) > 0) ++tercatat;
          }
          // The list serves the whole region, so it may hold triangles turned away from this eye;
          // only front-facing ones are compared.
          EXPECT_EQ(depan, tercatat);
        }
  }
}

TEST(SatukanTitik, TitikKembarMenyatu) {
  Mesh m = kotak({1, 2, 3});
  EXPECT_EQ(satukan_titik(m), 0u);  // each face its own normal
  const Mesh asli = m;
  Mesh ganda = m;
  tambahkan(ganda, Mesh(m));
  // The return value is the number of vertices removed: 48 become 24.
  EXPECT_EQ(satukan_titik(ganda), asli.posisi.size());
  ASSERT_EQ(ganda.posisi.size(), asli.posisi.size());
  ASSERT_EQ(ganda.indeks.size(), 2 * asli.indeks.size());
  for (std::size_t i = 0; i < ganda.indeks.size(); ++i) {
    // The modulo maps the second copy's indices onto the first's, so triangle order must survive
    // the merge.
    const Vek3 p = ganda.posisi[ganda.indeks[i]], q = asli.posisi[asli.indeks[i % asli.indeks.size()]];
    EXPECT_FLOAT_EQ(p.x, q.x);
    EXPECT_FLOAT_EQ(p.y, q.y);
    EXPECT_FLOAT_EQ(p.z, q.z);
  }
}

}  // namespace
