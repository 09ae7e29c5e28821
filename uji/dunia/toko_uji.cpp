// Stores, the office floor, the rooftop and the store interiors, against the whole built city: the
// zones they add (counts, order, positions), the office's two points, the solid pieces a player
// meets, and the colour rules.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "dunia_uji.hpp"

using Ogre::Vector3;
using skrip::Dunia;
using skrip::Zona;

namespace {

constexpr float PI = 3.14159265358979f;
float rad(float d) { return d * PI / 180.0f; }

Dunia& kota() { return *uji::kota().dunia; }

bool di_menara(const Zona& z) { return std::hypot(z.pos.x, z.pos.z) < Dunia::R_GEDUNG + 2; }

// Boards and lifts come from other units of the world; the rules below hold with or without them.
bool ada_papan() { return !kota()._papan_teks.empty(); }
bool ada_lift() {
  for (const Zona& z : kota().zona)
    if (z.jenis == "lift") return true;
  return false;
}

// The tower's zones of the kinds these areas order: stores, chairs, meetings, boards, lifts.
std::vector<const Zona*> zona_menara() {
  std::vector<const Zona*> v;
  for (const Zona& z : kota().zona)
    if (di_menara(z) &&
        (z.jenis == "toko" || z.jenis == "kursi" || z.jenis == "meet" || z.jenis == "papan" || z.jenis == "lift"))
      v.push_back(&z);
  return v;
}

void dekat(const Vector3& a, const Vector3& b, float tol, const std::string& apa) {
  EXPECT_NEAR(a.x, b.x, tol) << apa;
  EXPECT_NEAR(a.y, b.y, tol) << apa;
  EXPECT_NEAR(a.z, b.z, tol) << apa;
}

TEST(Toko, JumlahZonaPerJenis) {
  std::map<std::string, int> hitung;
  for (const Zona& z : kota().zona)
    if (di_menara(z)) ++hitung[z.jenis];
  const std::pair<const char*, int> baris[] = {
      {"toko", 64},
      {"kursi", 15},
      {"meet", 2},
      {"papan", ada_papan() ? 2 : 0},
  };
  for (auto [jenis, n] : baris) EXPECT_EQ(hitung[jenis], n) << jenis;
}

// Storey by storey: each store's interior zones, its own zone, then the named stores' extras; the
// storey's lift zone after its stores; the rooftop's lift last.
TEST(Toko, UrutanZona) {
  struct Urut {
    std::string jenis, nama;
  };
  const std::map<std::string, std::vector<const char*>> dalam = {
      {"WORKSPACE A", {"kursi", "kursi", "kursi", "kursi"}},
      {"WORKSPACE B", {"kursi", "kursi", "kursi", "kursi"}},
      {"MEETING ROOM", {"kursi", "kursi", "kursi", "meet"}},
      {"WORKSPACE C", {"kursi", "kursi", "kursi", "kursi"}},
      {"CREATIVE ZONE", {"papan"}},
  };
  const std::map<std::string, std::vector<const char*>> sesudah = {
      {"TELVIRA MEET", {"meet"}},
      {"TELVIRA AI", {"papan"}},
  };
  std::vector<Urut> harap;
  auto tambah = [&](const char* jenis, std::string nama = {}) {
    if (std::string(jenis) == "papan" && !ada_papan()) return;
    harap.push_back({jenis, std::move(nama)});
  };
  for (int n = 0; n <= Dunia::TERTUTUP; ++n) {
    if (n < Dunia::TERTUTUP) {
      for (const auto& t : Dunia::TOKO[n]) {
        if (auto it = dalam.find(t.nama); it != dalam.end())
          for (const char* j : it->second) tambah(j);
        tambah("toko", t.nama);
        if (auto it = sesudah.find(t.nama); it != sesudah.end())
          for (const char* j : it->second) tambah(j);
      }
    }
    if (ada_lift()) tambah("lift");
  }
  const auto nyata = zona_menara();
  ASSERT_EQ(nyata.size(), harap.size());
  for (std::size_t i = 0; i < harap.size(); ++i) {
    EXPECT_EQ(nyata[i]->jenis, harap[i].jenis) << i;
    if (!harap[i].nama.empty()) EXPECT_EQ(nyata[i]->nama, harap[i].nama) << i;
  }
}

TEST(Toko, ZonaTokoDiDepanSlotnya) {
  std::vector<const Zona*> toko;
  for (const Zona& z : kota().zona)
    if (z.jenis == "toko") toko.push_back(&z);
  ASSERT_EQ(toko.size(), 64u);
  for (int n = 0; n < Dunia::TERTUTUP; ++n) {
    for (int j = 0; j < 8; ++j) {
      const Zona& z = *toko[8 * n + j];
      const float a = rad(90.0f + 36.0f * Dunia::TOKO_SLOT[j]);
      EXPECT_EQ(z.nama, Dunia::TOKO[n][j].nama);
      EXPECT_EQ(z.lantai, n) << z.nama;
      EXPECT_FLOAT_EQ(z.r, 1.4f) << z.nama;
      dekat(z.pos, {11.3f * std::cos(a), 4.0f * n, 11.3f * std::sin(a)}, 1e-3f, z.nama);
    }
  }
}

// Where a player stands in and around the L1 meeting store (slot 3, 198°).
struct KasusMeet {
  const char* nama;
  float r;
  const char* jenis;  // the zone that holds the player
};

class TokoMeet : public ::testing::TestWithParam<KasusMeet> {};

TEST_P(TokoMeet, ZonaYangMenang) {
  const auto& k = GetParam();
  const Zona* z = kota().zona_di(Dunia::_di_cincin(rad(198), k.r, 4.3f));
  EXPECT_EQ(z ? z->jenis : std::string(), k.jenis) << k.nama;
}

INSTANTIATE_TEST_SUITE_P(Toko, TokoMeet,
                         ::testing::Values(KasusMeet{"koridor", 11.3f, "toko"},
                                           KasusMeet{"ambang_pintu", 12.2f, "toko"},
                                           KasusMeet{"sedikit_masuk", 12.8f, "meet"},
                                           KasusMeet{"tengah_toko", 15.0f, "meet"}),
                         [](const auto& i) { return std::string(i.param.nama); });

TEST(Toko, ZonaMeetL1) {
  const Zona* meet = nullptr;
  for (const Zona& z : kota().zona)
    if (z.jenis == "meet" && z.ruang == "metaverse-mall-solusi") meet = &z;
  ASSERT_NE(meet, nullptr);
  dekat(meet->pos, {-14.27f, 4, -4.64f}, 0.01f, "meet L1");
  EXPECT_FLOAT_EQ(meet->r, 2.4f);
  EXPECT_EQ(meet->judul, "Telvira Meet Room L1");
}

TEST(Kantor, ZonaKursi) {
  std::vector<const Zona*> kursi;
  for (const Zona& z : kota().zona)
    if (z.jenis == "kursi") kursi.push_back(&z);
  ASSERT_EQ(kursi.size(), 15u);
  dekat(kursi[0]->pos, {-15.04f, 28, 6.52f}, 0.01f, "kursi 0");
  EXPECT_NEAR(kursi[0]->hadap, -1.2566f, 1e-3f);
  dekat(kursi[2]->pos, {-16.00f, 28, 3.57f}, 0.01f, "kursi 2");
  for (int i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(kursi[i]->r, i >= 8 && i < 11 ? 0.5f : 0.8f) << i;

  // A seated figure faces along (-sin h, 0, -cos h): toward its desk, nearer the room's doorway.
  const Vector3 depan(-std::sin(kursi[0]->hadap), 0, -std::cos(kursi[0]->hadap));
  const Vector3 pintu = Dunia::_di_cincin(rad(162), 12.2f, 28);
  EXPECT_LT((kursi[0]->pos + depan * 0.72f - pintu).length(), (kursi[0]->pos - pintu).length());

  // The meeting chairs sit 1.1 m in front of the table's centre line, inside the meeting zone,
  // face the table, and a user standing at one is in the chair zone.
  const Vector3 rapat = kota().kantor_rapat;
  for (int i = 8; i < 11; ++i) {
    const Vector3 d = kursi[i]->pos - rapat;
    EXPECT_NEAR(std::hypot(d.x, d.z), i == 9 ? 1.1f : std::hypot(1.0f, 1.1f), 0.01f) << i;
    EXPECT_LT(std::hypot(d.x, d.z), 1.6f) << i;
    const Vector3 arah(-std::sin(kursi[i]->hadap), 0, -std::cos(kursi[i]->hadap));
    EXPECT_LT((kursi[i]->pos + arah * 1.1f - rapat).length(), 1.01f) << i;
    const Zona* z = kota().zona_di(kursi[i]->pos);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->jenis, "kursi") << i;
  }
}

TEST(Kantor, TitikKantor) {
  dekat(kota().kantor_pintu, {-7.70f, 28, 10.60f}, 0.01f, "kantor_pintu");
  dekat(kota().kantor_rapat, {-8.99f, 28, -12.38f}, 0.01f, "kantor_rapat");
  const Zona* z = kota().zona_di(kota().kantor_rapat + Vector3(0, 0.3f, 0));
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->jenis, "meet");
  EXPECT_EQ(z->ruang, "metaverse-kantor-rapat");
  EXPECT_EQ(z->judul, "Office Meeting Room L7");
  mesin::DuniaFisika f;
  auto& baru = uji::dunia_baru(f);
  EXPECT_EQ(baru.kantor_pintu, Vector3::ZERO);
  EXPECT_EQ(baru.kantor_rapat, Vector3::ZERO);
  uji::buang(baru);
}

TEST(Kantor, JenisLainTidakDibangun) {
  mesin::DuniaFisika f;
  auto& d = uji::dunia_baru(f);
  auto* g = d.tambah<mesin::Simpul>("ruang");
  for (const char* jenis : {"kelas", "brand", "studio", "gudang"}) EXPECT_FALSE(d._isi_kantor(*g, jenis, "#3b5bdb"));
  EXPECT_EQ(g->anak().size(), 0u);
  EXPECT_FALSE(d._isi_konsep(*g, "gudang", "#3b5bdb", "X"));
  skrip::Isi::isi_toko(*g, "gudang");
  EXPECT_EQ(g->anak().size(), 0u);
  EXPECT_TRUE(d.zona.empty());
  uji::buang(d);
}

// Rays through the built city: what a player stands on and what stops one.
struct KasusSinar {
  const char* nama;
  Vector3 dari, ke;
  bool kena;
  float harap;  // y of the hit for downward rays, the distance otherwise
  bool turun;
};

class Padat : public ::testing::TestWithParam<KasusSinar> {};

TEST_P(Padat, Sinar) {
  const auto& k = GetParam();
  const auto h = uji::kota().fisika.sinar(k.dari, k.ke);
  ASSERT_EQ(h.has_value(), k.kena) << k.nama;
  if (h) EXPECT_NEAR(k.turun ? h->titik.y : h->jarak, k.harap, 0.1f) << k.nama;
}

INSTANTIATE_TEST_SUITE_P(
    Atap, Padat,
    ::testing::Values(KasusSinar{"dek_di_titik_concierge", {0, 33.5f, 11.5f}, {0, 30, 11.5f}, true, 32.0f, true},
                      KasusSinar{"skylight_padat", {0, 33.5f, 0}, {0, 30, 0}, true, 32.0f, true},
                      KasusSinar{"tiang_logo_menghadang", {0, 32.8f, 0}, {0, 32.8f, -12}, true, 10.52f, false},
                      KasusSinar{"pagar_tepi", {18.0f, 32.6f, 0.4f}, {22.0f, 32.6f, 0.4f}, true, 0.97f, false},
                      KasusSinar{"di_atas_pagar_bebas", {18.0f, 33.3f, 0.4f}, {22.0f, 33.3f, 0.4f}, false, 0, false}),
    [](const auto& i) { return std::string(i.param.nama); });

TEST(Toko, KacaDepanDanPintu) {
  auto& f = uji::kota().fisika;
  // Straight through the doorway of the first GF store (126°): nothing in the way.
  EXPECT_FALSE(f.sinar(Dunia::_di_cincin(rad(126), 11.5f, 0.6f), Dunia::_di_cincin(rad(126), 13.0f, 0.6f)).has_value());
  // Beside the doorway the glazed front stops the player at radius 12.2.
  const auto h = f.sinar(Dunia::_di_cincin(rad(133), 11.5f, 0.6f), Dunia::_di_cincin(rad(133), 13.0f, 0.6f));
  ASSERT_TRUE(h.has_value());
  EXPECT_NEAR(std::hypot(h->titik.x, h->titik.z), 12.17f, 0.05f);
}

TEST(Toko, Warna) {
  EXPECT_EQ(Dunia::campur_putih("#2f6fde", 0.85f), "#e0e9fa");
  EXPECT_EQ(Dunia::campur_putih("#2f6fde", 0.62f), "#b0c8f2");
  EXPECT_EQ(Dunia::warna_toko(0, "NO SUCH BRAND", "brand"), "#2f6fde");
  EXPECT_EQ(Dunia::warna_toko(0, Dunia::BRAND[3].nama, "brand"), "#01A982");
  EXPECT_EQ(Dunia::warna_toko(1, "CYBER SECURITY", "layanan"), "#1fa7a0");
  for (int j = 0; j < 8; ++j) EXPECT_STREQ(Dunia::TOKO[0][j].nama, Dunia::BRAND[j].nama) << j;
}

}  // namespace

namespace {

// Store signs hang in the corridor, straight under the world (the names inside stores do not).
const mesin::Label* papan_nama(const mesin::Simpul& dunia, const std::string& teks) {
  for (const auto& a : dunia.anak())
    if (auto* l = dynamic_cast<const mesin::Label*>(a.get()); l && l->spes().teks == teks) return l;
  return nullptr;
}

// Store signs: brand stores large, other names by their length (up to 14 characters at 46).
TEST(Toko, UkuranPapanNama) {
  const std::pair<const char*, int> baris[] = {
      {"CYBER SECURITY", 46},
      {"SOFTWARE LICENSE", 32},
      {"LIBRARY", 46},
      {"NOVALAP", 62},
  };
  for (auto [nama, ukuran] : baris) {
    const mesin::Label* l = papan_nama(kota(), nama);
    ASSERT_NE(l, nullptr) << nama;
    EXPECT_EQ(l->spes().ukuran_font, ukuran) << nama;
  }
}

}  // namespace
