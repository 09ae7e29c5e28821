// Primitive meshes: bounds, normals, winding and closure, one table row per shape.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

#include "mesin/geometri/geometri.hpp"

using namespace mesin::geometri;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

void harap_dekat(Vek3 a, Vek3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Streams line up, indices are in range, normals are unit length and every triangle's winding agrees
// with the normals of its corners (counter-clockwise from the front).
void periksa_dasar(const Mesh& m) {
  ASSERT_FALSE(m.kosong());
  ASSERT_EQ(m.normal.size(), m.posisi.size());
  ASSERT_EQ(m.uv.size(), m.posisi.size());
  ASSERT_EQ(m.indeks.size() % 3, 0u);
  for (auto i : m.indeks) ASSERT_LT(i, m.posisi.size());
  for (const Vek3 n : m.normal) ASSERT_NEAR(panjang(n), 1.0f, 1e-4f);
  for (std::size_t i = 0; i < m.indeks.size(); i += 3) {
    const auto a = m.indeks[i], b = m.indeks[i + 1], c = m.indeks[i + 2];
    const Vek3 muka = silang(m.posisi[b] - m.posisi[a], m.posisi[c] - m.posisi[a]);
    ASSERT_GT(panjang(muka), 0.0f) << "zero-area triangle " << i / 3;
    const Vek3 rata = m.normal[a] + m.normal[b] + m.normal[c];
    ASSERT_GT(titik(satuan(muka), satuan(rata)), 0.0f) << "triangle " << i / 3 << " faces backward";
  }
}

// Closed and consistently wound: by position, every edge is used exactly once in each direction.
void periksa_tertutup(const Mesh& m) {
  using P = std::tuple<float, float, float>;
  const auto p = [&](std::uint32_t i) {
    const Vek3 v = m.posisi[i];
    return P{v.x + 0.0f, v.y + 0.0f, v.z + 0.0f};
  };
  std::map<std::pair<P, P>, int> sisi;
  for (std::size_t i = 0; i < m.indeks.size(); i += 3) {
    for (int k = 0; k < 3; ++k) ++sisi[{p(m.indeks[i + k]), p(m.indeks[i + (k + 1) % 3])}];
  }
  for (const auto& [e, n] : sisi) {
    ASSERT_EQ(n, 1) << "edge used twice in the same direction";
    const auto balik = sisi.find({e.second, e.first});
    ASSERT_TRUE(balik != sisi.end()) << "open edge";
  }
}

struct Kasus {
  std::string nama;
  std::function<Mesh()> buat;
  Vek3 min, max;
  bool tertutup;
  // For closed shapes: the point each normal points away from (its centre, or the tube's axis).
  std::function<Vek3(Vek3)> pusat;
};

Vek3 pusat_asal(Vek3) { return {}; }

// Nearest point on the torus's centre circle (ring radius R round Y).
std::function<Vek3(Vek3)> pusat_tabung(float R) {
  return [R](Vek3 p) {
    const Vek3 datar = satuan(Vek3{p.x, 0, p.z});
    return datar * R;
  };
}

// Nearest point on the capsule's axis segment (half straight length h).
std::function<Vek3(Vek3)> pusat_sumbu(float h) {
  return [h](Vek3 p) { return Vek3{0, std::clamp(p.y, -h, h), 0}; };
}

const Kasus KASUS[] = {
    {"kotak",
     [] {
       return kotak({2, 1, 0.5f});
     },
     {-1, -0.5f, -0.25f},
     {1, 0.5f, 0.25f},
     true,
     pusat_asal},
    {"silinder",
     [] { return silinder(0.5f, 0.5f, 2, 24, 1); },
     {-0.5f, -1, -0.5f},
     {0.5f, 1, 0.5f},
     true,
     pusat_sumbu(1)},
    {"kerucut_terpancung",
     [] { return silinder(0.2f, 0.6f, 1, 16, 3); },
     {-0.6f, -0.5f, -0.6f},
     {0.6f, 0.5f, 0.6f},
     true,
     pusat_sumbu(0.5f)},
    {"kerucut", [] { return silinder(0, 1, 1, 12, 2); }, {-1, -0.5f, -1}, {1, 0.5f, 1}, true, pusat_sumbu(0.5f)},
    {"silinder_tanpa_tutup",
     [] { return silinder(1, 1, 1, 8, 1, false, false); },
     // 8 sides: the widest x is at sin(90°) = 1, the widest z at cos(0) = 1.
     {-1, -0.5f, -1},
     {1, 0.5f, 1},
     false,
     pusat_sumbu(0.5f)},
    {"bola", [] { return bola(1.5f, 16, 8); }, {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}, true, pusat_asal},
    {"setengah_bola", [] { return setengah_bola(2, 48, 16); }, {-2, 0, -2}, {2, 2, 2}, true, pusat_asal},
    {"torus", [] { return torus(4, 0.5f, 64, 8); }, {-4.5f, -0.5f, -4.5f}, {4.5f, 0.5f, 4.5f}, true, pusat_tabung(4)},
    {"kapsul",
     [] { return kapsul(0.3f, 1.8f, 32, 8); },
     {-0.3f, -0.9f, -0.3f},
     {0.3f, 0.9f, 0.3f},
     true,
     pusat_sumbu(0.6f)},
    {"kapsul_pendek",
     [] { return kapsul(0.5f, 0.2f, 8, 2); },
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f},
     true,
     pusat_sumbu(0)},
    // The fewest sides a batch's far copy gives round shapes: still closed, outward and in bounds.
    // Six sides from +Z: the widest x is at sin(60°), the widest z at cos(0).
    {"silinder_jauh",
     [] { return silinder(0.5f, 0.4f, 1, 6, 1); },
     {-0.5f * 0.8660254f, -0.5f, -0.5f},
     {0.5f * 0.8660254f, 0.5f, 0.5f},
     true,
     pusat_sumbu(0.5f)},
    {"bola_jauh",
     [] { return bola(1, 6, 3); },
     {-0.8660254f * 0.8660254f, -1, -0.8660254f},
     {0.8660254f * 0.8660254f, 1, 0.8660254f},
     true,
     pusat_asal},
    {"setengah_bola_jauh",
     [] { return setengah_bola(1, 6, 3); },
     {-0.8660254f, 0, -1},
     {0.8660254f, 1, 1},
     true,
     pusat_asal},
    {"torus_jauh", [] { return torus(2, 0.2f, 8, 4); }, {-2.2f, -0.2f, -2.2f}, {2.2f, 0.2f, 2.2f}, true, pusat_tabung(2)},
    {"kapsul_jauh",
     [] { return kapsul(0.2f, 1, 6, 2); },
     {-0.2f * 0.8660254f, -0.5f, -0.2f},
     {0.2f * 0.8660254f, 0.5f, 0.2f},
     true,
     pusat_sumbu(0.3f)},
    {"bidang",
     [] {
       return bidang({4, 2}, 3, 2);
     },
     {-2, 0, -1},
     {2, 0, 1},
     false,
     nullptr},
    {"quad", [] { return quad(1.5f); }, {-0.75f, -0.75f, 0}, {0.75f, 0.75f, 0}, false, nullptr},
};

// Readable names in test output instead of a byte dump.
void PrintTo(const Kasus& k, std::ostream* os) { *os << k.nama; }

class Bentuk : public ::testing::TestWithParam<Kasus> {};

TEST_P(Bentuk, BatasNormalDanArahMuka) {
  const Kasus& k = GetParam();
  const Mesh m = k.buat();
  periksa_dasar(m);
  harap_dekat(m.batas.min, k.min);
  harap_dekat(m.batas.max, k.max);
  for (const Vek2 t : m.uv) {
    EXPECT_GE(t.x, 0.0f);
    EXPECT_LE(t.x, 1.0f);
    EXPECT_GE(t.y, 0.0f);
    EXPECT_LE(t.y, 1.0f);
  }
  if (k.tertutup) periksa_tertutup(m);
  if (k.pusat) {
    for (std::size_t i = 0; i < m.posisi.size(); ++i) {
      const Vek3 keluar = m.posisi[i] - k.pusat(m.posisi[i]);
      if (panjang(keluar) > 1e-4f) {
        EXPECT_GE(titik(m.normal[i], keluar), -1e-4f) << "vertex " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Primitif, Bentuk, ::testing::ValuesIn(KASUS),
                         [](const auto& info) { return info.param.nama; });

TEST(Primitif, BidangMenghadapAtasQuadMenghadapDepan) {
  for (const Vek3 n : bidang({1, 1}).normal) harap_dekat(n, {0, 1, 0});
  for (const Vek3 n : quad(1).normal) harap_dekat(n, {0, 0, 1});
  // The quad's image reads upright from +Z: UV (0, 0) at the top-left.
  const Mesh q = quad(2);
  for (std::size_t i = 0; i < q.posisi.size(); ++i) {
    EXPECT_FLOAT_EQ(q.uv[i].x, (q.posisi[i].x + 1) / 2);
    EXPECT_FLOAT_EQ(q.uv[i].y, (1 - q.posisi[i].y) / 2);
  }
}

TEST(Primitif, JumlahSegmenMengikutiParameter) {
  // 16 sides x 8 rows with the two poles' zero-area triangles left out.
  EXPECT_EQ(bola(1, 16, 8).jumlah_segitiga(), 16u * 8 * 2 - 2 * 16);
  EXPECT_EQ(torus(1, 0.2f, 48, 8).jumlah_segitiga(), 48u * 8 * 2);
  EXPECT_EQ(silinder(1, 1, 1, 24, 1).jumlah_segitiga(), 24u * 2 + 2 * 24);
  EXPECT_EQ(kotak({1, 1, 1}).jumlah_segitiga(), 12u);
}

TEST(Ubah, DiskalaSepanjangSumbunyaSendiriLaluDiputar) {
  // A capsule lying along X (turned about Z) with scale (1, 0.6, 1.9): its own Y, the length, becomes 0.6.
  const Mesh m = diubah(kapsul(0.2f, 1.0f, 16, 4),
                        {.posisi = {1, 2, 3}, .rotasi = rotasi_sumbu({0, 0, 1}, PI / 2), .skala = {1, 0.6f, 1.9f}});
  periksa_dasar(m);
  harap_dekat(m.batas.min, {1 - 0.3f, 2 - 0.2f, 3 - 0.38f});
  harap_dekat(m.batas.max, {1 + 0.3f, 2 + 0.2f, 3 + 0.38f});
}

TEST(Ubah, CerminMembalikUrutanAgarMukaTetapDepan) {
  const Mesh m = diubah(setengah_bola(1, 12, 4), {.skala = {-1, 2, 1}});
  periksa_dasar(m);
  periksa_tertutup(m);
  harap_dekat(m.batas.max, {1, 2, 1});
}

TEST(Ubah, EulerMemutarYawLaluSumbuXSendiri) {
  // Turned to the yaw a, then about its own X by π/2: its own Y ends up horizontal along (sin a, 0, cos a).
  const float a = 0.7f;
  const Vek3 y = putar(rotasi_euler({PI / 2, a, 0}), {0, 1, 0});
  harap_dekat(y, {std::sin(a), 0, std::cos(a)}, 1e-5f);
  // A yaw turns +X toward -Z.
  harap_dekat(putar(rotasi_euler({0, PI / 2, 0}), {1, 0, 0}), {0, 0, -1}, 1e-5f);
}

TEST(Gabung, IndeksBergeserDanWarnaDiisi) {
  Mesh a = kotak({1, 1, 1});
  warnai(a, {1, 0, 0, 1});
  const Mesh b = bola(0.5f, 8, 4);
  gabung(a, b, {.posisi = {0, 2, 0}});
  periksa_dasar(a);
  EXPECT_EQ(a.jumlah_titik(), 24u + b.jumlah_titik());
  ASSERT_EQ(a.warna.size(), a.jumlah_titik());
  EXPECT_EQ(a.warna.front().y, 0.0f);
  EXPECT_EQ(a.warna.back().y, 1.0f);  // the uncoloured part is white
  harap_dekat(a.batas.min, {-0.5f, -0.5f, -0.5f});
  harap_dekat(a.batas.max, {0.5f, 2.5f, 0.5f});
  EXPECT_TRUE(a.tangen.empty());
}

// A tetrahedron, counter-clockwise from outside.
const Vek3 TETRA[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0},
                      {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

TEST(DariSegitiga, DatarDanHalus) {
  const Mesh datar = dari_segitiga(TETRA, Normal::datar);
  periksa_dasar(datar);
  periksa_tertutup(datar);
  EXPECT_EQ(datar.jumlah_titik(), 12u);
  harap_dekat(datar.normal[0], {0, -1, 0});
  harap_dekat(datar.normal[9], satuan({1, 1, 1}));

  const Mesh halus = dari_segitiga(TETRA, Normal::halus);
  periksa_dasar(halus);
  periksa_tertutup(halus);
  EXPECT_EQ(halus.jumlah_titik(), 4u);
  const Vek3 tengah{0.25f, 0.25f, 0.25f};
  for (std::size_t i = 0; i < halus.posisi.size(); ++i)
    EXPECT_GT(titik(halus.normal[i], halus.posisi[i] - tengah), 0.0f);
  harap_dekat(halus.batas.max, {1, 1, 1});
}

TEST(DariSegitiga, UvDiberikanMemisahTitik) {
  const Vek3 p[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
  const Vek2 uv[] = {{0, 1}, {1, 1}, {0, 0}, {0.5f, 0}, {1, 1}, {1, 0}};
  const Mesh m = dari_segitiga(p, Normal::halus, uv);
  periksa_dasar(m);
  EXPECT_EQ(m.jumlah_titik(), 5u);  // (0, 1, 0) carries two UVs
  for (const Vek3 n : m.normal) harap_dekat(n, {0, 0, 1});
}

TEST(Tangen, SearahUDanTegakLurusNormal) {
  Mesh m = quad(1);
  hitung_tangen(m);
  ASSERT_EQ(m.tangen.size(), m.jumlah_titik());
  for (const Vek4 t : m.tangen) {
    harap_dekat({t.x, t.y, t.z}, {1, 0, 0});
    EXPECT_EQ(std::fabs(t.w), 1.0f);
  }
  Mesh s = bola(1, 12, 6);
  hitung_tangen(s);
  for (std::size_t i = 0; i < s.jumlah_titik(); ++i) {
    const Vek3 t{s.tangen[i].x, s.tangen[i].y, s.tangen[i].z};
    EXPECT_NEAR(panjang(t), 1.0f, 1e-4f);
    EXPECT_NEAR(titik(t, s.normal[i]), 0.0f, 1e-4f);
  }
}

}  // namespace
