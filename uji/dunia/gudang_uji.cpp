// The logistics hub: its looping movements stay on their paths and repeat, the yard's zone.
#include <algorithm>
#include <cmath>

#include "dunia_uji.hpp"

using Ogre::Vector3;
using skrip::Dunia;

namespace {

// One looping motion as a pure function of time in seconds: f must repeat every siklus seconds and
// sweep the whole span from min to max.
struct KasusGerak {
  const char* nama;
  float (*f)(double);
  double siklus;
  float min, max;
};

// Table rows hold a plain float(double) pointer, so these wrappers fix the start and half-length
// of the belt. Parcel 5 starts at -14 + 17.5 = 3.5, partway along, so its wrap falls inside the
// cycle.
float paket0(double t) { return Dunia::_x_paket(-14, 14, t); }
float paket5(double t) { return Dunia::_x_paket(-14 + 3.5f * 5, 14, t); }

class GerakUji : public ::testing::TestWithParam<KasusGerak> {};

TEST_P(GerakUji, TerbatasDanBerulang) {
  const auto& k = GetParam();
  float lo = 1e9f, hi = -1e9f;
  // The 0.01 s step is fine enough to catch the extremes: a parcel at 1.6 m/s moves 0.016 m per
  // sample, well inside the 0.05 tolerance below.
  for (double t = 0; t < 3 * k.siklus; t += 0.01) {
    const float v = k.f(t);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    ASSERT_NEAR(v, k.f(t + k.siklus), 1e-3f) << k.nama << " t=" << t;
  }
  // Near, not just within: a motion that stops short of either end fails as well as one that
  // overshoots.
  EXPECT_NEAR(lo, k.min, 0.05f) << k.nama;
  EXPECT_NEAR(hi, k.max, 0.05f) << k.nama;
  EXPECT_NEAR(k.f(0), k.f(k.siklus), 1e-3f);  // back at the start every loop
}

INSTANTIATE_TEST_SUITE_P(Gudang, GerakUji,
                         ::testing::Values(KasusGerak{"truk", &Dunia::_z_truk, 15, -4.3f, 0},
                                           KasusGerak{"forklift", &Dunia::_x_forklift, 10, 0, 6},
                                           KasusGerak{"paket0", &paket0, 17.5, -14, 14},
                                           KasusGerak{"paket5", &paket5, 17.5, -14, 14}));

// Eight parcels 3.5 m apart fill the 28 m belt exactly, so the gap across the wrap is also 3.5 m.
// One 17.5 s cycle (28 / 1.6) covers every arrangement.
TEST(Gudang, PaketTakPernahBerimpit) {
  for (double t = 0; t < 17.5; t += 0.01) {
    float x[8];
    for (int i = 0; i < 8; ++i) x[i] = Dunia::_x_paket(-14 + 3.5f * i, 14, t);
    for (int i = 0; i < 8; ++i)
      for (int j = i + 1; j < 8; ++j) ASSERT_GT(std::abs(x[i] - x[j]), 0.5f) << "t=" << t << " " << i << "," << j;
  }
}

// Pins positions at fixed times, which the range and period checks alone would let drift within a
// cycle.
TEST(Gudang, TitikPentingGerakan) {
  EXPECT_NEAR(Dunia::_z_truk(4), -4.3f, 1e-4f);
  EXPECT_NEAR(Dunia::_z_truk(10), -2.15f, 1e-3f);  // halfway back, eased in and out
  EXPECT_NEAR(Dunia::_x_forklift(2), 3.0f, 1e-4f);
  EXPECT_NEAR(Dunia::_x_forklift(4.5), 6.0f, 1e-4f);
  EXPECT_NEAR(Dunia::_x_paket(0, 14, 5), 8.0f, 1e-3f);  // 1.6 m/s
}

TEST(Gudang, BendaBergerakDiKotaTetapDiJalurnya) {
  auto& k = uji::kota();
  const auto& g = k.dunia->_gudang_gerak;
  ASSERT_NE(g.truk, nullptr);
  ASSERT_EQ(g.forklift.size(), 2u);
  ASSERT_EQ(g.paket.size(), 8u);
  const Vector3 O = Dunia::ASAL_GUDANG;
  for (int f = 0; f < 200; ++f) {
    uji::bingkai(1, 0.105);  // 21 s in all: the truck ends at the dock
    const Vector3 t = g.truk->posisi();
    ASSERT_NEAR(t.x, O.x - 4, 1e-4f);
    // The truck's motion of -4.3 to 0 is added to a resting place at O.z + 8.6, giving O.z + 4.3
    // at the dock.
    ASSERT_GE(t.z, O.z + 4.3f - 1e-3f);
    ASSERT_LE(t.z, O.z + 8.6f + 1e-3f);
    for (auto& [n, awal] : g.forklift) {
      const Vector3 p = n->posisi_dunia();
      ASSERT_GE(p.x, awal.x - 1e-3f);
      ASSERT_LE(p.x, awal.x + 6 + 1e-3f);
      ASSERT_NEAR(p.z, awal.z, 1e-4f);
      ASSERT_NEAR(p.y, 1.1f, 1e-4f);  // on the dock
    }
    ASSERT_EQ(g.salinan_paket.size(), g.paket.size());
    for (auto& [n, x0] : g.paket) {
      const Vector3 p = n->posisi();
      ASSERT_GE(p.x, g.pusat_belt.x - 14 - 1e-3f);
      ASSERT_LE(p.x, g.pusat_belt.x + 14 + 1e-3f);
      ASSERT_NEAR(p.z, g.pusat_belt.z, 1e-4f);
    }
  }
  // The reversing truck's collision box travels with it.
  const Vector3 t = g.truk->posisi_dunia();
  ASSERT_NEAR(t.z, O.z + 4.3f, 0.05f);
  // The ray ends at 0.05, just above the ground, so the ground itself cannot count as a hit.
  auto di_dok = k.fisika.sinar({t.x, 20, O.z + 5}, {t.x, 0.05f, O.z + 5});
  ASSERT_TRUE(di_dok);
  EXPECT_EQ(di_dok->badan, g.truk_badan);
  EXPECT_NEAR(di_dok->titik.y, 3.6f, 1e-3f);
  // This spot is 6.7 m behind the docked truck's origin. Hitting nothing or some other body is
  // fine, but not the truck's.
  auto awal = k.fisika.sinar({t.x, 20, O.z + 11}, {t.x, 0.05f, O.z + 11});
  EXPECT_TRUE(!awal || awal->badan != g.truk_badan);
}

TEST(Gudang, ZonaHalaman) {
  auto& k = uji::kota();
  int n = 0;
  for (const auto& z : k.dunia->zona)
    if (z.jenis == "gudang") {
      ++n;
      EXPECT_TRUE(z.pos.positionEquals({0, 0, -52}, 1e-4f));
      EXPECT_FLOAT_EQ(z.r, 3.0f);
    }
  EXPECT_EQ(n, 1);
  // Points just inside the 3 m radius along x and z, one of them raised 0.5 m.
  for (const Vector3 p : {Vector3(0, 0, -52), Vector3(2.9f, 0.5f, -52), Vector3(0, 0, -49.1f)}) {
    const auto* z = k.dunia->zona_di(p);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->jenis, "gudang");
  }
  // At 3.1 m another zone may still answer, so only the kind is ruled out.
  const auto* luar = k.dunia->zona_di({3.1f, 0, -52});
  EXPECT_TRUE(!luar || luar->jenis != "gudang");
}

TEST(Gudang, KardusSembilanCetakan) {
  auto& k = uji::kota();
  int total = 0, instans = 0;
  for (const auto& a : k.dunia->anak())
    if (auto* i = dynamic_cast<mesin::Instans*>(a.get()); i && i->nama().rfind("kardus ", 0) == 0) {
      ++instans;
      total += i->jumlah();
      // The racks' boxes, and one parcel on the belt for each of the first eight prints.
      const bool terakhir = i->nama() == std::string("kardus ") + Dunia::MEREK_KARDUS.back();
      EXPECT_EQ(i->jumlah(), (i->nama() == "kardus telvira" ? 16 : 15) + (terakhir ? 0 : 1)) << i->nama();
    }
  EXPECT_EQ(instans, 9);
  // Racks hold 8 x 15 + 16 = 136 boxes, and the belt adds 8.
  EXPECT_EQ(total, 136 + 8);
}

}  // namespace
