// Faces no eye can see: one table row per arrangement of pieces, with the triangles each piece
// keeps once its hidden faces are dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesin/geometri/geometri.hpp"
#include "mesin/geometri/tersembunyi.hpp"

using namespace mesin::geometri;

namespace {

enum class Jenis { kotak, silinder, tanah };

struct Potong {
  Jenis jenis;
  Vek3 ukuran;  // kotak: size; silinder: radius, height, -; tanah: size along X and Z
  Vek3 pos;
  float yaw = 0;
  bool dua_sisi = false;
  bool padat = true;  // hides what is inside it (an opaque material)
};

struct Kasus {
  const char* nama;
  std::vector<Potong> potong;
  std::vector<std::size_t> sisa;  // triangles each piece keeps
};

constexpr int SISI = 24;

Mesh mesh(const Potong& p) {
  switch (p.jenis) {
    case Jenis::kotak: return kotak(p.ukuran);
    case Jenis::silinder: return silinder(p.ukuran.x, p.ukuran.x, p.ukuran.y, SISI);
    case Jenis::tanah: return bidang({p.ukuran.x, p.ukuran.z});
  }
  return {};
}

Ubah ubah(const Potong& p) { return {p.pos, rotasi_sumbu({0, 1, 0}, p.yaw), {1, 1, 1}}; }

Afin afin(const Ubah& u) {
  return {putar(u.rotasi, {1, 0, 0}), putar(u.rotasi, {0, 1, 0}), putar(u.rotasi, {0, 0, 1}), u.posisi};
}

const Kasus KASUS[] = {
    // The bottom lies on the ground.
    {"kotak_di_tanah", {{Jenis::tanah, {20, 0, 20}, {}}, {Jenis::kotak, {1, 1, 1}, {0, 0.5f, 0}}}, {2, 10}},
    {"kotak_melayang", {{Jenis::tanah, {20, 0, 20}, {}}, {Jenis::kotak, {1, 1, 1}, {0, 0.6f, 0}}}, {2, 12}},
    // Seen from below through the ground, a two-sided bottom would show its inside: it stays.
    {"dua_sisi_di_tanah",
     {{Jenis::tanah, {20, 0, 20}, {}}, {Jenis::kotak, {1, 1, 1}, {0, 0.5f, 0}, 0, true}},
     {2, 12}},
    // Half sunk: the bottom goes, the sides cross the ground and stay whole.
    {"kotak_setengah_terbenam", {{Jenis::tanah, {20, 0, 20}, {}}, {Jenis::kotak, {1, 1, 1}, {0, 0.2f, 0}}}, {2, 10}},
    {"kotak_terbenam", {{Jenis::tanah, {20, 0, 20}, {}}, {Jenis::kotak, {1, 1, 1}, {0, -0.6f, 0}}}, {2, 0}},
    // Two equal boxes side by side: each loses the face pressed against the other.
    {"dua_kotak_bersentuhan",
     {{Jenis::kotak, {1, 1, 1}, {0, 0, 0}}, {Jenis::kotak, {1, 1, 1}, {1, 0, 0}}},
     {10, 10}},
    // A small box against a wall: its back goes, the wall's face is only partly covered and stays.
    {"kotak_kecil_di_dinding",
     {{Jenis::kotak, {4, 3, 0.2f}, {0, 1.5f, 0}}, {Jenis::kotak, {0.5f, 0.5f, 0.1f}, {0, 1.5f, 0.15f}}},
     {12, 10}},
    // A box resting on a turned box: the same in the other's frame.
    {"kotak_di_atas_kotak_diputar",
     {{Jenis::kotak, {3, 1, 3}, {0, 0.5f, 0}, 0.6f}, {Jenis::kotak, {1, 1, 1}, {0, 1.5f, 0}, 1.1f}},
     {12, 10}},
    {"kotak_di_dalam_kotak", {{Jenis::kotak, {3, 3, 3}, {}}, {Jenis::kotak, {1, 1, 1}, {0.5f, 0, 0}}}, {12, 0}},
    // A vase on a round table top: its bottom lies within the disc the polygon keeps inside.
    {"kotak_di_meja_bulat",
     {{Jenis::silinder, {1, 0.1f, 0}, {0, 0.75f, 0}}, {Jenis::kotak, {0.3f, 0.3f, 0.3f}, {0.2f, 0.95f, 0}}},
     {4 * SISI, 10}},
    // Beyond the polygon's inner disc the bottom may stick out between two corners: it stays.
    {"kotak_di_tepi_meja",
     {{Jenis::silinder, {1, 0.1f, 0}, {0, 0.75f, 0}}, {Jenis::kotak, {0.3f, 0.3f, 0.3f}, {0.95f, 0.95f, 0}}},
     {4 * SISI, 12}},
    // Glass hides nothing.
    {"kotak_di_kaca",
     {{Jenis::kotak, {3, 1, 3}, {0, 0.5f, 0}, 0, false, false}, {Jenis::kotak, {1, 1, 1}, {0, 1.5f, 0}}},
     {12, 12}},
    // A thin sign flat on a wall, facing out: the wall's own outside, which it covers, it keeps.
    {"papan_menempel",
     {{Jenis::kotak, {4, 3, 0.2f}, {0, 1.5f, 0}}, {Jenis::kotak, {1, 0.5f, 0.01f}, {0, 1.5f, 0.105f}}},
     {12, 10}},
};

void PrintTo(const Kasus& k, std::ostream* os) { *os << k.nama; }

class Tersembunyi_ : public ::testing::TestWithParam<Kasus> {};

TEST_P(Tersembunyi_, SegitigaYangTersisa) {
  const Kasus& k = GetParam();
  Tersembunyi t;
  for (std::size_t i = 0; i < k.potong.size(); ++i) {
    const Potong& p = k.potong[i];
    if (!p.padat) continue;
    const Afin m = afin(ubah(p));
    const int id = static_cast<int>(i);
    if (p.jenis == Jenis::kotak) t.tambah_kotak(id, m, {p.ukuran * -0.5f, p.ukuran * 0.5f});
    if (p.jenis == Jenis::silinder) {
      const float dalam = std::cos(3.14159265f / SISI);
      t.tambah_silinder(id, m, p.ukuran.x * dalam, p.ukuran.x * dalam, p.ukuran.y);
    }
    if (p.jenis == Jenis::tanah) t.tambah_tanah(id, m, mesh(p).batas);
  }
  ASSERT_EQ(k.sisa.size(), k.potong.size());
  for (std::size_t i = 0; i < k.potong.size(); ++i) {
    Mesh d = diubah(mesh(k.potong[i]), ubah(k.potong[i]));
    const std::size_t awal = d.jumlah_segitiga();
    const std::size_t dibuang = t.buang(d, static_cast<int>(i), k.potong[i].dua_sisi);
    EXPECT_EQ(d.jumlah_segitiga(), k.sisa[i]) << "piece " << i;
    EXPECT_EQ(awal - dibuang, d.jumlah_segitiga());
    // The vertices no triangle uses are gone with them; every stream still lines up.
    EXPECT_EQ(d.normal.size(), d.posisi.size());
    EXPECT_EQ(d.uv.size(), d.posisi.size());
    for (std::uint32_t v : d.indeks) EXPECT_LT(v, d.posisi.size());
    if (k.sisa[i] == 10 && k.potong[i].jenis == Jenis::kotak) {
      EXPECT_EQ(d.posisi.size(), 20u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tersembunyi, Tersembunyi_, ::testing::ValuesIn(KASUS),
                         [](const auto& info) { return std::string(info.param.nama); });

}  // namespace
