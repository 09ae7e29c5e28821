#include "mesin/grafis/gabungan.hpp"

#include <Ogre.h>
#include <RTShaderSystem/OgreShaderGenerator.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "mesin/geometri/hadap.hpp"
#include "mesin/geometri/sederhana.hpp"
#include "mesin/geometri/tersembunyi.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/bayangan.hpp"
#include "mesin/grafis/palet_titik.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/sistem.hpp"

namespace mesin {

namespace {

void kumpulkan(Simpul& s, const Ogre::Affine3& m, std::vector<std::pair<Jala*, Ogre::Affine3>>& keluar, bool akar) {
  if (!akar && (s.dinamis() || !s.terlihat() || !s.dalam_jarak())) return;
  const Ogre::Affine3 mm = akar ? Ogre::Affine3::IDENTITY : m * s.transform_lokal();
  if (auto* j = dynamic_cast<Jala*>(&s); j && !akar && !j->sudah_digabung() && j->bentuk() && j->bahan())
    keluar.emplace_back(j, mm);
  for (auto& a : s.anak()) kumpulkan(*a, mm, keluar, false);
}

// Materials that differ only in their albedo colour share one batch: the colours go to a palette
// texture (one texel each) and every vertex of a piece points at its colour's texel. The texture
// multiplies the lit and shadowed colour after the shadow is applied, so shade keeps each piece's
// colour (vertex colours would not: the shadow receiver takes its ambient term from the material),
// and emission, which the material gives in white, comes out in each piece's colour.
bool satu_palet(const SpesBahan* s) {
  return s && s->tekstur.empty() && !s->triplanar && s->logam <= 0 && !s->warna_titik && !s->tanpa_cahaya;
}

// The material a family draws with: white (the palette gives the colour) and no emission (the
// glow rides on the vertices, see palet_titik.hpp).
SpesBahan spes_keluarga(const SpesBahan& s) {
  SpesBahan k = s;
  k.albedo = Ogre::ColourValue(1, 1, 1, s.albedo.a);
  k.nyala = 0;
  return k;
}

// The family: its material, and for blended pieces their glow too (blended batches are sorted
// back to front as wholes, so blended pieces keep the batches they had).
std::string kunci_keluarga(const SpesBahan& s) {
  SpesBahan k = spes_keluarga(s);
  if (s.transparan) k.nyala = s.nyala;
  return k.kunci();
}

// Appends `dari`'s vertices to `ke` without its triangles (a far level's copy of a piece, drawn by
// an index list of its own).
void tambah_titik(geometri::Mesh& ke, const geometri::Mesh& dari) {
  if (!ke.warna.empty() || !dari.warna.empty()) {
    ke.warna.resize(ke.posisi.size(), geometri::Vek4{1, 1, 1, 1});
    if (dari.warna.empty()) ke.warna.resize(ke.posisi.size() + dari.posisi.size(), geometri::Vek4{1, 1, 1, 1});
    else ke.warna.insert(ke.warna.end(), dari.warna.begin(), dari.warna.end());
  }
  ke.tangen.clear();
  ke.posisi.insert(ke.posisi.end(), dari.posisi.begin(), dari.posisi.end());
  ke.normal.insert(ke.normal.end(), dari.normal.begin(), dari.normal.end());
  ke.uv.insert(ke.uv.end(), dari.uv.begin(), dari.uv.end());
}

// Drops the vertices no triangle of `d` nor of a level in `jenjang` uses (the copies made for a
// level that saved too little to be kept), renumbering all of them.
void buang_titik_lepas(geometri::Mesh& d, std::vector<std::pair<float, std::vector<std::uint32_t>>>& jenjang) {
  constexpr std::uint32_t LEPAS = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> baru(d.posisi.size(), LEPAS);
  for (std::uint32_t i : d.indeks) baru[i] = 0;
  for (const auto& [jarak, indeks] : jenjang)
    for (std::uint32_t i : indeks) baru[i] = 0;
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < baru.size(); ++i) {
    if (baru[i] == LEPAS) continue;
    baru[i] = n;
    d.posisi[n] = d.posisi[i];
    d.normal[n] = d.normal[i];
    d.uv[n] = d.uv[i];
    if (!d.warna.empty()) d.warna[n] = d.warna[i];
    ++n;
  }
  if (n == d.posisi.size()) return;
  d.posisi.resize(n);
  d.normal.resize(n);
  d.uv.resize(n);
  if (!d.warna.empty()) d.warna.resize(n);
  d.tangen.clear();
  for (auto& i : d.indeks) i = baru[i];
  for (auto& [jarak, indeks] : jenjang)
    for (auto& i : indeks) i = baru[i];
}

// A piece's values on its vertices: its palette texel and its glow.
void tandai_titik(geometri::Mesh& d, float u, float nyala) {
  d.uv.assign(d.posisi.size(), {u, nyala});
  d.warna.clear();
}

// Opaque textured materials that differ only in their tint share one white material of their own
// (never the white one other entities may draw with: it reads a vertex colour they do not have),
// each piece's tint in its vertex colour.
bool satu_rona(const SpesBahan* s) {
  return s && !s->tekstur.empty() && !s->transparan && !s->gunting && s->logam <= 0 && !s->warna_titik &&
         !s->tanpa_cahaya;
}

Ogre::MaterialPtr bahan_rona(const SpesBahan& s) {
  SpesBahan k = s;
  k.albedo = Ogre::ColourValue::White;
  // World-mapped pieces get their UVs here, so the mapping is no part of the material.
  k.triplanar = false;
  k.skala_triplanar = 1;
  // Names only: a material gone with an earlier window is made again.
  static auto& nama_rona = *new std::map<std::string, std::string>();
  auto [it, baru] = nama_rona.try_emplace(k.kunci());
  if (baru) it->second = "rona/" + std::to_string(nama_rona.size());
  auto m = Ogre::MaterialManager::getSingleton().getByName(it->second, Ogre::RGN_DEFAULT);
  if (!m || !Bahan::spes(m)) m = Bahan::buat(k, it->second);
  if (!rona_titik(m)) Sistem::log("gabungan: rona tanpa nilai per titik (tanpa pembangkit shader)");
  return m;
}

// A tinted family with its glow on the vertices too: its members' glow and roughness are no part
// of it (the glowing pieces take their family's highlight, which their glow outshines).
const SpesBahan* spes_rona(const Ogre::MaterialPtr& bahan) {
  const SpesBahan* s = bahan ? Bahan::spes(bahan) : nullptr;
  return satu_rona(s) && s->nyala <= 1 ? s : nullptr;
}

std::uint32_t rgba8(const Ogre::ColourValue& c) {
  auto b = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | 0xffu << 24;
}

struct Keluarga {
  SpesBahan spes;                      // of the family (spes_keluarga, palette texture)
  std::vector<std::uint32_t> warna;    // palette, RGBA8
  std::map<std::uint32_t, int> nomor;  // colour -> texel
  int lebar = 1;                       // of the palette texture
};

// The palette texture and its material, shared by every batch made with the same colours.
Ogre::MaterialPtr bahan_palet(Keluarga& k, const std::string& kunci) {
  int lebar = 1;
  while (lebar < static_cast<int>(k.warna.size())) lebar *= 2;
  k.lebar = lebar;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(lebar) * 4, 255);
  for (std::size_t i = 0; i < k.warna.size(); ++i)
    for (int b = 0; b < 4; ++b) px[i * 4 + b] = static_cast<std::uint8_t>(k.warna[i] >> (8 * b));
  // Names only (no OGRE handles): a palette gone with an earlier window is simply made again.
  static auto& nama_palet = *new std::map<std::string, std::string>();
  auto [it, baru] = nama_palet.try_emplace(kunci + std::string(px.begin(), px.end()));
  if (baru) it->second = "palet/" + std::to_string(nama_palet.size());
  const std::string& nama = it->second;
  if (!Ogre::TextureManager::getSingleton().resourceExists(nama, Ogre::RGN_DEFAULT))
    Tekstur::dari_rgba(nama, lebar, 1, px, false);
  SpesBahan s = k.spes;
  s.tekstur = nama;
  s.skala_uv = Ogre::Vector3::UNIT_SCALE;
  auto m = Bahan::ambil(s);
  // Each piece samples the middle of one texel: exact with any filtering.
  auto* t = m->getTechnique(0)->getPass(0)->getTextureUnitState(0);
  t->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
  t->setTextureFiltering(Ogre::TFO_NONE);
  if (!palet_titik(m)) Sistem::log("gabungan: palet tanpa nilai per titik (tanpa pembangkit shader)");
  return m;
}

constexpr std::size_t WARNA_PER_PALET = 256;

// Pieces smaller than this across (metres) cast no shadow: over the sun's 45 m reach their
// shadows would be a few texels, and every casting batch is drawn once more in the shadow pass.
constexpr float UKURAN_TANPA_BAYANGAN = 0.5f;

// Round shapes are made with as many sides as their largest use wants; a small one gets no more
// sides than keep its edges this long (at least 8 round a circle), which no screen tells apart.
constexpr float PANJANG_SISI = 0.04f;
constexpr int SISI_MIN = 8;
// Nor more than keep its outline within this of the true circle: under half a pixel of a 1280x720
// view at a 60 degree field from 2.5 m.
constexpr float SIMPANGAN_DEKAT = 0.002f;

// Seen from afar a batch is drawn from coarser copies: past each level's distance its round
// shapes keep their outline within the level's deviation of the true circle. A pixel of a
// 1280x720 view with a 60 degree field spans 1.6 mm per metre of distance (1.2 cm at 7.5 m), so the
// outline moves by less than a pixel. (Half a pixel, the levels at twice these distances, left most
// city cells drawn full: the camera is within a level's distance of the box of every cell it stands
// in or next to, which reach 45 m and more.) The sun's casters take the shapes of JENJANG_KASTER
// (1 cm): a focused shadow map over a near view has texels fine enough to show the 3 cm copy's
// facets, on the ground and on the piece's own shaded side.
struct JenjangJauh {
  float jarak, simpangan;  // metres
};
// The same rule goes on past 45 m, the deviation growing with the distance: a view over the city
// from afar sees most cells 50 to 200 m away.
constexpr JenjangJauh JENJANG_JAUH[] = {{7.5f, 0.01f}, {22.5f, 0.03f}, {45.0f, 0.06f}, {90.0f, 0.12f}};
constexpr std::size_t JENJANG_KASTER = 0;
constexpr std::size_t N_JAUH = std::size(JENJANG_JAUH);
// The solids that hide faces keep the disc of the 3 cm level's polygon: a coarser level's polygon
// may show a hidden face through its sides, by less than a pixel where it is drawn.
constexpr std::size_t N_JAUH_PADAT = 2;
constexpr int SISI_MIN_JAUH = 6;
// A level is an index list into the batch's own vertices, to which only the pieces it draws coarser
// add vertices of their own: it is made where it draws this share fewer triangles than the level
// before it.
constexpr float HEMAT_JAUH_MIN = 0.1f;
// The eye regions' levels stand past any distance a camera reaches: only pilih_wilayah picks them.
constexpr float JARAK_WILAYAH = 1e6f;

// Sides that keep a circle's polygon within `simpangan` of it (the sagitta r (1 - cos(pi/n))).
int sisi_simpangan(float r, int sisi, float simpangan, int paling_sedikit) {
  const float k = 1 - simpangan / std::max(r, simpangan);
  const int perlu = static_cast<int>(std::ceil(Ogre::Math::PI / std::acos(k)));
  return std::min(sisi, std::max(paling_sedikit, perlu));
}

int sisi_cukup(float r, int sisi, int paling_sedikit = SISI_MIN) {
  const int perlu = static_cast<int>(std::ceil(2 * Ogre::Math::PI * r / PANJANG_SISI));
  return std::min(sisi_simpangan(r, sisi, SIMPANGAN_DEKAT, paling_sedikit), std::max(paling_sedikit, perlu));
}

// The data of a cached round shape rebuilt with the sides its size in the world needs, near
// (`simpangan` 0) or within a far level's deviation; empty when it is not such a shape or already
// has no more than that.
geometri::Mesh hemat(const std::string& kunci, float skala, float simpangan) {
  const bool jauh = simpangan > 0;
  const auto cukup = [&](float r, int sisi) {
    return jauh ? sisi_simpangan(r, sisi, simpangan, SISI_MIN_JAUH) : sisi_cukup(r, sisi);
  };
  std::istringstream in(kunci);
  std::string jenis, buka;
  in >> jenis;
  if (jenis == "silinder") {
    float ra = 0, rb = 0, t = 0;
    int sisi = 0, cincin = 1;
    in >> ra >> rb >> t >> sisi >> cincin >> buka;
    const int baru = cukup(std::max(ra, rb) * skala, sisi);
    const bool tutup = buka != "buka";
    if (baru < sisi) return geometri::silinder(ra, rb, t, baru, cincin, tutup, tutup);
  } else if (jenis == "bola" || jenis == "setengah_bola") {
    float r = 0;
    int sisi = 0, cincin = 0;
    in >> r >> sisi >> cincin >> buka;
    const int baru = cukup(r * skala, sisi);
    if (baru < sisi && sisi > 0) {
      const int cincin_baru = std::max(jauh ? 3 : 4, cincin * baru / sisi);
      return jenis == "bola" ? geometri::bola(r, baru, cincin_baru)
                             : geometri::setengah_bola(r, baru, cincin_baru, buka != "buka");
    }
  } else if (jenis == "torus") {
    float rc = 0, rt = 0;
    int cincin = 0, segmen = 0;
    in >> rc >> rt >> cincin >> segmen;
    const int c = cukup((rc + rt) * skala, cincin);
    const int g = jauh ? sisi_simpangan(rt * skala, segmen, simpangan, std::min(segmen, 4))
                       : sisi_cukup(rt * skala, segmen, std::min(segmen, 6));
    if (c < cincin || g < segmen) return geometri::torus(rc, rt, c, g);
  } else if (jenis == "kapsul") {
    float r = 0, panjang = 0;
    int sisi = 0, cincin = 0;
    in >> r >> panjang >> sisi >> cincin;
    const int baru = cukup(r * skala, sisi);
    if (baru < sisi && sisi > 0) return geometri::kapsul(r, panjang, baru, std::max(2, cincin * baru / sisi));
  }
  return {};
}

// The world's ground lies at y 0: no camera goes under it, so what lies below a flat piece there
// is hidden by it.
constexpr float TINGGI_TANAH = 0.01f;

geometri::Afin afin(const Ogre::Affine3& m) {
  return {{m[0][0], m[1][0], m[2][0]}, {m[0][1], m[1][1], m[2][1]}, {m[0][2], m[1][2], m[2][2]},
          {m[0][3], m[1][3], m[2][3]}};
}

// Whether nothing shows through a material's faces.
bool buram(const SpesBahan* s) {
  return s && !s->transparan && !s->gunting && !s->tanpa_kedalaman && s->albedo.a >= 1;
}

// The solids among the pieces that hide what lies inside them or against them: opaque boxes and
// closed cylinders (by the disc their coarsest drawn polygon keeps inside), and the ground.
void kumpulkan_padat(geometri::Tersembunyi& t, const geometri::Mesh& bentuk, const std::string& kunci,
                     const Ogre::Affine3& m, int i, bool dihemat, bool tanah) {
  std::istringstream in(kunci);
  std::string jenis;
  in >> jenis;
  if (tanah) {
    t.tambah_tanah(i, afin(m), bentuk.batas);
  } else if (jenis == "kotak") {
    float x = 0, y = 0, z = 0;
    if (in >> x >> y >> z) t.tambah_kotak(i, afin(m), {{-x / 2, -y / 2, -z / 2}, {x / 2, y / 2, z / 2}});
  } else if (jenis == "silinder") {
    float ra = 0, rb = 0, tinggi = 0;
    int sisi = 0, cincin = 1;
    std::string buka;
    if (!(in >> ra >> rb >> tinggi >> sisi >> cincin) || (in >> buka && buka == "buka")) return;
    Ogre::Vector3 letak, sk;
    Ogre::Quaternion putar;
    m.decomposition(letak, sk, putar);
    const float r = std::max(ra, rb) * std::max({std::abs(sk.x), std::abs(sk.y), std::abs(sk.z)});
    int n = sisi;
    if (dihemat) {
      n = std::min(n, sisi_cukup(r, sisi));
      for (std::size_t l = 0; l < N_JAUH_PADAT; ++l)
        n = std::min(n, sisi_simpangan(r, sisi, JENJANG_JAUH[l].simpangan, SISI_MIN_JAUH));
    }
    const float dalam = std::cos(Ogre::Math::PI / static_cast<float>(std::max(n, 3)));
    t.tambah_silinder(i, afin(m), rb * dalam, ra * dalam, tinggi);
  }
}

// Cells by how much a batch kind holds over the whole area: the city's bulk keeps the given cell,
// a kind of a few thousand triangles takes cells KALI_SEL_LEBAR times wider, a smaller one a
// single batch (drawing it whole costs less than a draw per cell).
constexpr std::size_t SEGITIGA_SEL_PENUH = 16000;
constexpr std::size_t SEGITIGA_SEL_LEBAR = 3000;
constexpr int KALI_SEL_LEBAR = 2;
constexpr std::size_t SEL_MIN_LEBAR = 5;  // only a kind spread over this many cells or more

}  // namespace

namespace {

using IndeksJauh = std::array<std::vector<std::uint32_t>, geometri::N_JENJANG_SEDERHANA>;

// A piece's triangles in a batch's far levels, about to be appended as `d` (moved into place) at
// the batch's end: a nature-kit piece's simplified ones (made once per shape and scale), any
// other's all. Nothing until a batch has its first nature-kit piece; then the pieces before it
// take their whole lists.
// A nature-kit shape's far levels at a scale (null for any other shape, or one whose copy `d`
// lost vertices): scales in steps of a factor sqrt 2, each simplified for the largest of its
// step, so a shape is simplified a few times, not once per copy, and no copy strays further.
const IndeksJauh* jauh_sekali(const Bentuk& b, const geometri::Mesh& d, float skala,
                              std::map<std::pair<const Bentuk*, float>, IndeksJauh>& sekali) {
  if (!b.jauh_sederhana || b.data.kosong() || b.data.posisi.size() != d.posisi.size()) return nullptr;
  const float langkah = std::ceil(2 * std::log2(std::max(skala, 1e-3f)));
  auto [it, baru] = sekali.try_emplace({&b, langkah});
  if (baru)
    for (std::size_t l = 0; l < geometri::N_JENJANG_SEDERHANA; ++l)
      it->second[l] = geometri::sederhanakan_dari_jauh(b.data, geometri::JENJANG_SEDERHANA[l], std::exp2(langkah / 2));
  return &it->second;
}

template <class Isi>
void indeks_sederhana(Isi& slot, const Bentuk& b, const geometri::Mesh& d, float skala, bool cermin,
                      std::map<std::pair<const Bentuk*, float>, IndeksJauh>& sekali) {
  const bool sederhana = b.jauh_sederhana && !b.data.kosong() && b.data.posisi.size() == d.posisi.size();
  if (sederhana && !slot.sederhana) {
    slot.sederhana = true;
    for (auto& l : slot.indeks_jauh) l = slot.data.indeks;
  }
  if (!slot.sederhana) return;
  const IndeksJauh* jauh = sederhana ? jauh_sekali(b, d, skala, sekali) : nullptr;
  const auto awal = static_cast<std::uint32_t>(slot.data.posisi.size());
  for (std::size_t l = 0; l < geometri::N_JENJANG_SEDERHANA; ++l) {
    auto& ke = slot.indeks_jauh[l];
    const std::size_t mula = ke.size();
    for (std::uint32_t i : jauh ? (*jauh)[l] : d.indeks) ke.push_back(awal + i);
    // `d` has its winding turned already where the transform mirrors; the shape's lists not.
    if (jauh && cermin)
      for (std::size_t t = mula; t + 2 < ke.size(); t += 3) std::swap(ke[t + 1], ke[t + 2]);
  }
}

// The far levels worth their indices: each draws a tenth fewer triangles than the one before.
template <class Isi>
std::vector<std::pair<float, std::vector<std::uint32_t>>> jenjang_sederhana(Isi& isi) {
  constexpr float HEMAT_MIN = 0.1f;
  std::vector<std::pair<float, std::vector<std::uint32_t>>> keluar;
  std::size_t sebelum = isi.data.indeks.size();
  for (std::size_t l = 0; l < geometri::N_JENJANG_SEDERHANA; ++l) {
    auto& indeks = isi.indeks_jauh[l];
    if (static_cast<float>(indeks.size()) > (1 - HEMAT_MIN) * static_cast<float>(sebelum)) continue;
    sebelum = indeks.size();
    keluar.emplace_back(geometri::JENJANG_SEDERHANA[l], std::move(indeks));
  }
  return keluar;
}

}  // namespace

namespace {

// Puts the vertices the near list draws before the far levels' own, every list following: the
// eye regions' lists (subsets of the near one) then take 16-bit indices where the near vertices
// alone allow, though the far levels' vertices come after each piece's.
void dekat_dulu(geometri::Mesh& data, std::vector<std::pair<float, std::vector<std::uint32_t>>>& jenjang) {
  constexpr auto KOSONG = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> baru(data.posisi.size(), KOSONG);
  std::uint32_t n = 0;
  for (std::uint32_t i : data.indeks)
    if (baru[i] == KOSONG) baru[i] = n++;
  for (auto& b : baru)
    if (b == KOSONG) b = n++;
  const auto susun = [&](auto& v) {
    if (v.size() != baru.size()) return;
    std::remove_reference_t<decltype(v)> ke(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) ke[baru[i]] = v[i];
    v = std::move(ke);
  };
  susun(data.posisi);
  susun(data.normal);
  susun(data.uv);
  susun(data.tangen);
  susun(data.warna);
  for (auto& i : data.indeks) i = baru[i];
  for (auto& [jarak, indeks] : jenjang)
    for (auto& i : indeks) i = baru[i];
}

}  // namespace

HasilGabung Gabungan::gabung(Simpul& akar, float sel, BayanganStatis* bayangan, std::size_t jenjang_awal,
                             const std::vector<geometri::Batas>* wilayah) {
  jenjang_awal = std::min(jenjang_awal, N_JAUH);
  HasilGabung h;
  std::vector<std::pair<Jala*, Ogre::Affine3>> potong;
  kumpulkan(akar, Ogre::Affine3::IDENTITY, potong, true);
  if (potong.empty()) return h;

  // Families first: every colour of a family gets its texel (a family with more colours than one
  // palette holds is split).
  std::map<std::string, Keluarga> keluarga;
  std::vector<std::string> kunci_potong(potong.size());
  std::vector<float> u_potong(potong.size(), -1);
  // Thousands of pieces share a few materials: each material's family and colour are found once.
  struct Asal {
    const SpesBahan* spes = nullptr;
    std::string dasar;  // family key, empty when the material keeps its own batch
    std::uint32_t warna = 0;
    Ogre::MaterialPtr rona;  // the tinted family's material, when it is one
  };
  std::map<const Ogre::Material*, Asal> asal;
  for (std::size_t i = 0; i < potong.size(); ++i) {
    const Ogre::MaterialPtr& mat = potong[i].first->bahan();
    auto [ia, baru] = asal.try_emplace(mat.get());
    if (baru) {
      ia->second.spes = Bahan::spes(mat);
      if (satu_palet(ia->second.spes)) {
        ia->second.dasar = kunci_keluarga(*ia->second.spes);
        ia->second.warna = rgba8(ia->second.spes->albedo);
      } else if (satu_rona(ia->second.spes)) {
        ia->second.rona = bahan_rona(*ia->second.spes);
      }
    }
    const Asal& a = ia->second;
    if (a.dasar.empty()) continue;
    const SpesBahan* sb = a.spes;
    const std::string& dasar = a.dasar;
    const std::uint32_t w = a.warna;
    for (int bagian = 0;; ++bagian) {
      const std::string kunci = dasar + "#" + std::to_string(bagian);
      auto& k = keluarga[kunci];
      if (k.warna.empty()) k.spes = spes_keluarga(*sb);
      auto it = k.nomor.find(w);
      if (it == k.nomor.end()) {
        if (k.warna.size() >= WARNA_PER_PALET) continue;
        it = k.nomor.emplace(w, static_cast<int>(k.warna.size())).first;
        k.warna.push_back(w);
      }
      kunci_potong[i] = kunci;
      u_potong[i] = static_cast<float>(it->second);
      break;
    }
  }
  std::map<std::string, Ogre::MaterialPtr> bahan_keluarga;
  for (auto& [kunci, k] : keluarga) bahan_keluarga[kunci] = bahan_palet(k, kunci);

  // The ground casts nothing: a flat piece lying below the middle of every other piece can only
  // shade what is under it (what pokes through it from below is hidden by it anyway), yet it would
  // fill the whole shadow map each frame. Roofs, with walls under them, still cast.
  std::vector<std::pair<float, float>> tinggi(potong.size());  // lowest and highest world y
  std::vector<float> diagonal(potong.size());                  // of the world bounds
  float terendah = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < potong.size(); ++i) {
    const auto& b = potong[i].first->bentuk()->data.batas;
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    Ogre::AxisAlignedBox kotak;
    for (int k = 0; k < 8; ++k) {
      const Ogre::Vector3 sudut(k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z);
      const Ogre::Vector3 w = potong[i].second * sudut;
      lo = std::min(lo, w.y);
      hi = std::max(hi, w.y);
      kotak.merge(w);
    }
    tinggi[i] = {lo, hi};
    diagonal[i] = kotak.getSize().length();
  }
  constexpr float TEBAL_TANAH = 0.01f;  // thinner than this is flat
  for (const auto& [lo, hi] : tinggi)
    if (hi - lo >= TEBAL_TANAH) terendah = std::min(terendah, (lo + hi) / 2);
  auto tanah = [&](std::size_t i) {
    return tinggi[i].second - tinggi[i].first < TEBAL_TANAH && tinggi[i].second <= terendah;
  };

  // Faces nobody sees are left out of the drawn batches (the shadow keeps every face it had).
  geometri::Tersembunyi sembunyi;
  const float y_dunia = (akar.transform_dunia() * Ogre::Vector3::ZERO).y;
  for (std::size_t i = 0; i < potong.size(); ++i) {
    Jala* j = potong[i].first;
    if (!buram(asal[j->bahan().get()].spes)) continue;
    const bool di_tanah = tanah(i) && y_dunia + tinggi[i].second <= TINGGI_TANAH;
    kumpulkan_padat(sembunyi, j->bentuk()->data, j->bentuk()->kunci, potong[i].second, static_cast<int>(i),
                    !kunci_potong[i].empty(), di_tanah);
  }

  // cell -> (material, casts shadows) -> merged data
  struct Isi {
    Ogre::MaterialPtr bahan;
    geometri::Mesh data;
    // Palette batches: the far levels as index lists into `data`, which holds the vertices of
    // the pieces' coarser copies too.
    std::array<std::vector<std::uint32_t>, N_JAUH> indeks_palet;
    bool palet = false;
    // Batches with nature-kit pieces: far levels as index lists into `data` (sederhana.hpp).
    std::array<std::vector<std::uint32_t>, geometri::N_JENJANG_SEDERHANA> indeks_jauh;
    bool sederhana = false;
  };
  std::map<std::pair<int, int>, std::map<std::string, Isi>> sel_bahan;
  // Each piece's batch material and shadow flag first: a batch kind small over the whole city
  // (the glowing trims of one strength, say) is not worth a draw per cell.
  std::vector<Ogre::MaterialPtr> mat_potong(potong.size());
  std::vector<std::string> slot_potong(potong.size());
  std::vector<bool> bayangan_potong(potong.size());
  std::map<std::string, std::size_t> segitiga_slot;
  std::map<std::string, std::set<std::pair<int, int>>> sel_slot;  // the cells a kind would fill
  for (std::size_t i = 0; i < potong.size(); ++i) {
    Jala* j = potong[i].first;
    const Ogre::MaterialPtr& rona = asal[j->bahan().get()].rona;
    mat_potong[i] = !kunci_potong[i].empty() ? bahan_keluarga[kunci_potong[i]] : rona ? rona : j->bahan();
    // The batches cast nothing: the casting pieces' shadow is drawn by shadow-only meshes.
    bayangan_potong[i] = j->bayangan() && !tanah(i) && diagonal[i] >= UKURAN_TANPA_BAYANGAN &&
                         BayanganStatis::bahan_kaster(j->bahan());
    slot_potong[i] = mat_potong[i]->getName();
    segitiga_slot[slot_potong[i]] += j->bentuk()->data.jumlah_segitiga();
    if (sel > 0) {
      const Ogre::Vector3 pusat = potong[i].second * Ogre::Vector3::ZERO;
      sel_slot[slot_potong[i]].insert(
          {static_cast<int>(std::floor(pusat.x / sel)), static_cast<int>(std::floor(pusat.z / sel))});
    }
  }
  auto kali_sel = [&](std::size_t i) {
    if (sel <= 0) return 0;
    const SpesBahan* sb = Bahan::spes(mat_potong[i]);
    if (sb && sb->transparan) return 1;  // blended batches keep their sort order
    const std::size_t n = segitiga_slot[slot_potong[i]];
    // A kind this small is one batch however few cells it would fill (a logo in two places).
    if (n < SEGITIGA_SEL_LEBAR) return 0;
    if (sel_slot[slot_potong[i]].size() < SEL_MIN_LEBAR) return 1;
    return n >= SEGITIGA_SEL_PENUH ? 1 : KALI_SEL_LEBAR;
  };
  std::map<std::pair<const Bentuk*, float>, std::array<geometri::Mesh, 1 + N_JAUH>> hemat_sekali;
  std::map<std::pair<const Bentuk*, float>, IndeksJauh> sederhana_sekali;
  BayanganStatis sendiri(sel, BayanganStatis::arah_matahari(akar.ruang()));
  BayanganStatis& kaster = bayangan ? *bayangan : sendiri;
  std::vector<std::pair<std::pair<int, int>, CatatanPotong>> catat_sel;
  for (std::size_t i = 0; i < potong.size(); ++i) {
    auto& [j, m] = potong[i];
    const Ogre::Vector3 pusat = m * Ogre::Vector3::ZERO;
    const int kali = kali_sel(i);
    const float s = sel * static_cast<float>(kali);
    const std::pair<int, int> kunci =
        kali > 0 ? std::pair{static_cast<int>(std::floor(pusat.x / s)), static_cast<int>(std::floor(pusat.z / s))}
                 : std::pair{0, 0};
    // Palette pieces only: their UVs are replaced anyway, so fewer sides change no texture.
    const bool palet = !kunci_potong[i].empty();
    geometri::Mesh d;
    std::array<geometri::Mesh, N_JAUH> jauh;
    Ogre::Vector3 letak, sk;
    Ogre::Quaternion putar;
    m.decomposition(letak, sk, putar);
    const float skala = std::max({std::abs(sk.x), std::abs(sk.y), std::abs(sk.z)});
    const bool bulat = palet && !j->bentuk()->kunci.empty();
    const std::array<geometri::Mesh, 1 + N_JAUH>* dihemat = nullptr;
    if (bulat) {
      // Thousands of pieces share a few shapes at a few sizes: each is made again once.
      auto [it, baru] = hemat_sekali.try_emplace({j->bentuk().get(), skala});
      if (baru)
        for (std::size_t l = 0; l <= N_JAUH; ++l)
          it->second[l] = hemat(j->bentuk()->kunci, skala, l == 0 ? 0 : JENJANG_JAUH[l - 1].simpangan);
      dihemat = &it->second;
      // A level that keeps every side comes out empty: the finer one before it stands for it.
      for (std::size_t l = jenjang_awal + 1; l-- > 0 && d.kosong();) d = (*dihemat)[l];
    }
    if (d.kosong()) d = j->bentuk()->data;
    const SpesBahan* sb = asal[j->bahan().get()].spes;
    if (sb && sb->triplanar) uv_dunia(d, akar.transform_dunia() * m, sb->skala_triplanar);
    ubah_data(d, m);
    d.tangen.clear();
    std::array<bool, N_JAUH> salinan{};  // a level no coarser than the one before it
    if (palet)
      for (std::size_t l = 0; l < N_JAUH; ++l) {
        if (dihemat) jauh[l] = (*dihemat)[l + 1];
        salinan[l] = jauh[l].kosong();
        if (salinan[l]) continue;
        ubah_data(jauh[l], m);
        jauh[l].tangen.clear();
      }
    const auto* pass = j->bahan()->getTechnique(0)->getPass(0);
    const bool dua_sisi = pass && pass->getCullingMode() == Ogre::CULL_NONE;
    if (bayangan_potong[i]) {
      // A nature-kit piece casts with its coarsest far level, as the trees do (within 13 cm: a
      // shadow map's texel over the sun's reach is several centimetres).
      const IndeksJauh* kasar = palet ? nullptr : jauh_sekali(*j->bentuk(), d, skala, sederhana_sekali);
      if (kasar && kasar->back().size() < d.indeks.size()) {
        geometri::Mesh k;
        k.posisi = d.posisi;
        k.indeks = kasar->back();
        k.batas = d.batas;
        if (m.linear().Determinant() < 0)  // `d` has its winding turned already; the shape's lists not
          for (std::size_t t = 0; t + 2 < k.indeks.size(); t += 3) std::swap(k.indeks[t + 1], k.indeks[t + 2]);
        kaster.tambah(k, dua_sisi);
      } else {
        kaster.tambah(palet && !salinan[JENJANG_KASTER] ? jauh[JENJANG_KASTER] : d, dua_sisi);
      }
    }
    // What is drawn over everything shows wherever it lies.
    if (!(sb && sb->tanpa_kedalaman)) {
      sembunyi.buang(d, static_cast<int>(i), dua_sisi);
      if (palet)
        for (std::size_t l = jenjang_awal; l < N_JAUH; ++l)
          if (!salinan[l]) sembunyi.buang(jauh[l], static_cast<int>(i), dua_sisi);
    }
    const Ogre::MaterialPtr& mat = mat_potong[i];
    if (palet) {
      const float u = (u_potong[i] + 0.5f) / static_cast<float>(keluarga[kunci_potong[i]].lebar);
      tandai_titik(d, u, sb->nyala);
      for (std::size_t l = jenjang_awal; l < N_JAUH; ++l)
        if (!salinan[l]) tandai_titik(jauh[l], u, sb->nyala);
    } else if (asal[j->bahan().get()].rona) {
      d.warna.assign(d.posisi.size(), {sb->albedo.r, sb->albedo.g, sb->albedo.b, 1});
    }
    // A whole-city batch gets a cell of its own kind, apart from the one-cell batching (sel 0).
    const std::pair<int, int> kunci_sel = kali > 0 ? kunci : std::pair{std::numeric_limits<int>::min(), 0};
    auto& slot = sel_bahan[kunci_sel][slot_potong[i]];
    if (catatan) {
      CatatanPotong c;
      c.batch = slot_potong[i];
      const std::string& kb = j->bentuk()->kunci;
      c.jenis = kb.empty() ? "(" + j->nama() + ")" : kb.substr(0, kb.find(' '));
      c.ukuran = diagonal[i];
      c.pusat = pusat;
      c.segitiga[0] = d.jumlah_segitiga();
      for (std::size_t l = 0; l < N_JAUH; ++l)
        c.segitiga[1 + l] = palet && !salinan[l] ? jauh[l].jumlah_segitiga() : c.segitiga[l];
      catat_sel.emplace_back(kunci_sel, std::move(c));
    }
    if (!palet) indeks_sederhana(slot, *j->bentuk(), d, skala, m.linear().Determinant() < 0, sederhana_sekali);
    slot.bahan = mat;
    const std::size_t mula = slot.data.indeks.size();
    tambahkan(slot.data, std::move(d));
    if (palet) {
      slot.palet = true;
      // Each level draws the piece from the level before it where it is no coarser.
      std::vector<std::uint32_t> sebelum(slot.data.indeks.begin() + static_cast<std::ptrdiff_t>(mula),
                                         slot.data.indeks.end());
      for (std::size_t l = jenjang_awal; l < N_JAUH; ++l) {
        if (!salinan[l]) {
          const auto awal = static_cast<std::uint32_t>(slot.data.posisi.size());
          tambah_titik(slot.data, jauh[l]);
          sebelum.clear();
          for (std::uint32_t t : jauh[l].indeks) sebelum.push_back(awal + t);
        }
        slot.indeks_palet[l].insert(slot.indeks_palet[l].end(), sebelum.begin(), sebelum.end());
      }
    }
    j->_atur_digabung(true);
    ++h.potongan;
  }

  auto* wadah = akar.tambah<Simpul>("gabungan");
  static int nomor = 0;
  for (auto& [kunci, bahan] : sel_bahan) {
    for (auto& [nama, isi] : bahan) {
      auto& mat = isi.bahan;
      auto& data = isi.data;
      geometri::hitung_batas(data);
      // The batch's node sits in the middle of its contents, its vertices relative to it: the
      // nearest-first sort measures from the node, and with every node at the origin the batches
      // would be drawn in build order, hidden pixels shaded.
      const auto& bt = data.batas;
      const geometri::Vek3 tengah{(bt.min.x + bt.max.x) / 2, (bt.min.y + bt.max.y) / 2, (bt.min.z + bt.max.z) / 2};
      for (auto& p : data.posisi) p = {p.x - tengah.x, p.y - tengah.y, p.z - tengah.z};
      geometri::hitung_batas(data);
      // The far levels worth their memory, each relative to the batch's middle and measured to
      // the same box.
      std::vector<std::pair<float, std::vector<std::uint32_t>>> jenjang_indeks;
      if (isi.palet) {
        std::size_t sebelum = data.indeks.size();
        for (std::size_t l = jenjang_awal; l < N_JAUH; ++l) {
          auto& indeks = isi.indeks_palet[l];
          if (indeks.empty() || static_cast<float>(indeks.size()) > (1 - HEMAT_JAUH_MIN) * static_cast<float>(sebelum))
            continue;
          sebelum = indeks.size();
          jenjang_indeks.emplace_back(JENJANG_JAUH[l].jarak, std::move(indeks));
        }
        buang_titik_lepas(data, jenjang_indeks);
        dekat_dulu(data, jenjang_indeks);
      } else if (isi.sederhana) {
        jenjang_indeks = jenjang_sederhana(isi);
      }
      // One entity per material and cell, culled on its own bounds by the camera and by the
      // shadow camera (which covers only the shadow reach).
      // Per eye region the faces it can see, where the rasteriser culls the others' backs anyway.
      // The far levels follow the regions' lists, each drawn whole by a level past the regions',
      // picked by the distance to the batch's box as their own levels would be (pilih_wilayah).
      const auto* pass_batch = mat->getTechnique(0)->getPass(0);
      const bool berwilayah = wilayah && !wilayah->empty() && !isi.sederhana && pass_batch &&
                              pass_batch->getCullingMode() == Ogre::CULL_CLOCKWISE;
      Berwilayah bw;
      if (berwilayah) {
        // Equal vertices merged first (the pieces of a palette batch share them wherever their
        // quads meet), every list following: fewer vertices keep the regions' lists 16-bit.
        std::vector<std::size_t> panjang{data.indeks.size()};
        for (auto& [jarak, indeks] : jenjang_indeks) {
          panjang.push_back(indeks.size());
          data.indeks.insert(data.indeks.end(), indeks.begin(), indeks.end());
        }
        geometri::satukan_titik(data);
        std::size_t mula = panjang[0];
        for (std::size_t l = 0; l < jenjang_indeks.size(); ++l) {
          auto& indeks = jenjang_indeks[l].second;
          indeks.assign(data.indeks.begin() + static_cast<std::ptrdiff_t>(mula),
                        data.indeks.begin() + static_cast<std::ptrdiff_t>(mula + panjang[l + 1]));
          mula += panjang[l + 1];
        }
        data.indeks.resize(panjang[0]);
        dekat_dulu(data, jenjang_indeks);  // again: merging moved them
        bw.wilayah = wilayah->size();
        std::vector<geometri::Batas> lokal;
        for (const auto& kotak : *wilayah) lokal.push_back({kotak.min - tengah, kotak.max - tengah});
        auto daftar = geometri::segitiga_menghadap(data, lokal);
        std::vector<std::pair<float, std::vector<std::uint32_t>>> semua;
        for (std::size_t w = 0; w < daftar.size(); ++w)
          semua.emplace_back(JARAK_WILAYAH + static_cast<float>(w), std::move(daftar[w]));
        for (auto& [jarak, indeks] : jenjang_indeks) {
          bw.jauh.push_back(jarak);
          semua.emplace_back(JARAK_WILAYAH + static_cast<float>(semua.size()), std::move(indeks));
        }
        jenjang_indeks = std::move(semua);
      }
      auto b = bentuk::hanya_gambar(std::move(data));
      bentuk::pasang_jenjang_indeks(b, std::move(jenjang_indeks));
      auto* j = wadah->tambah<Jala>(b, mat);
      j->atur_posisi({tengah.x, tengah.y, tengah.z});
      j->atur_dinamis(true);  // a batch is never batched again
      j->atur_bayangan(false);
      j->atur_nama("gabungan/" + std::to_string(nomor++));
      if (catatan)
        for (auto& [k, c] : catat_sel)
          if (k == kunci && c.batch == nama) {
            c.batch = j->nama();
            catatan->push_back(c);
          }
      if (berwilayah) {
        bw.jala = j;
        h.berwilayah.push_back(std::move(bw));
      }
      ++h.kelompok;
    }
  }
  if (!bayangan) h.bayangan = kaster.pasang(akar);
  return h;
}

void Gabungan::pilih_wilayah(Berwilayah& b, int i, const Ogre::Vector3& mata) {
  Ogre::Entity* e = b.jala ? b.jala->entitas() : nullptr;
  if (!e || !e->getMesh()) return;
  std::size_t tingkat = i < 0 || static_cast<std::size_t>(i) >= b.wilayah ? 0 : static_cast<std::size_t>(i) + 1;
  if (!b.jauh.empty()) {
    const float jarak = e->getWorldBoundingBox(true).distance(mata);
    for (std::size_t l = 0; l < b.jauh.size(); ++l)
      if (jarak >= b.jauh[l]) tingkat = b.wilayah + 1 + l;
  }
  if (tingkat >= e->getMesh()->getNumLodLevels()) tingkat = 0;
  if (tingkat == b.tingkat) return;
  b.tingkat = tingkat;
  // The nearest and the coarsest level allowed, both this one.
  const auto t = static_cast<unsigned short>(tingkat);
  e->setMeshLodBias(1, t, t);
}

// --- Shared by Instans and InstansPalet -----------------------------------------------------

namespace {

// The start of remaking a node's merged draw: nothing when nothing changed since the last one;
// otherwise the old draw goes. True when there is a new one to make.
bool buang_gabungan_lama(Simpul& s, bool& kotor, Ogre::MovableObject*& entitas, BentukPtr& gabungan, bool kosong) {
  if (!kotor) return false;
  kotor = false;
  if (entitas) s.lepas_objek(entitas);
  entitas = nullptr;
  gabungan.reset();
  return !kosong;
}

// One copy's vertex data moved into place; the merged draws are lit without tangents.
geometri::Mesh salinan_di(const geometri::Mesh& data, const Ogre::Affine3& m) {
  geometri::Mesh d = data;
  d.tangen.clear();
  ubah_data(d, m);
  return d;
}

}  // namespace

// --- Instans --------------------------------------------------------------------------------

Instans::~Instans() {
  if (_entitas) lepas_objek(_entitas);
  _entitas = nullptr;
  if (_bahan_sendiri) {
    if (auto* sg = Ogre::RTShader::ShaderGenerator::getSingletonPtr())
      sg->removeAllShaderBasedTechniques(_bahan_sendiri->getName(), _bahan_sendiri->getGroup());
    Ogre::MaterialManager::getSingleton().remove(_bahan_sendiri);
  }
}

Instans::Instans(Ruang& ruang, BentukPtr bentuk, Ogre::MaterialPtr bahan)
    : Simpul(ruang, "instans"), _bentuk(std::move(bentuk)) {
  // Per-instance colours travel as vertex colours, which the material must take as its albedo.
  SpesBahan s;
  if (const SpesBahan* asal = Bahan::spes(bahan)) s = *asal;
  _albedo = s.albedo;
  s.warna_titik = true;
  s.albedo = Ogre::ColourValue::White;
  _bahan = Bahan::ambil(s);
  atur_proses({});
}

int Instans::tambah(const Ogre::Vector3& pos, const Ogre::Quaternion& rot, const Ogre::Vector3& skala,
                    const Ogre::ColourValue& warna) {
  _isi.push_back({pos, rot, skala, warna, nullptr});
  _kotor = true;
  return jumlah() - 1;
}

int Instans::tambah_bentuk(BentukPtr bentuk, const Ogre::Vector3& pos, const Ogre::Quaternion& rot,
                           const Ogre::Vector3& skala, const Ogre::ColourValue& warna) {
  if (!bentuk) return -1;
  _isi.push_back({pos, rot, skala, warna, std::move(bentuk)});
  _kotor = true;
  return jumlah() - 1;
}

void Instans::atur(int i, const Ogre::Vector3& pos, const Ogre::Quaternion& rot, const Ogre::Vector3& skala) {
  if (i < 0 || i >= jumlah()) return;
  _isi[i].pos = pos;
  _isi[i].rot = rot;
  _isi[i].skala = skala;
  _kotor = true;
}

void Instans::atur_warna(int i, const Ogre::ColourValue& warna) {
  if (i < 0 || i >= jumlah()) return;
  _isi[i].warna = warna;
  _kotor = true;
}

void Instans::kosongkan() {
  _isi.clear();
  _kotor = true;
}

void Instans::atur_jauh(BentukPtr bentuk, float jarak) {
  _jauh = std::move(bentuk);
  _jarak_jauh = jarak;
  _kotor = true;
}

void Instans::segarkan() {
  if (!buang_gabungan_lama(*this, _kotor, _entitas, _gabungan, _isi.empty())) return;
  geometri::Mesh semua, jauh;
  bool ada_jauh = _jauh && !_jauh->data.kosong();
  for (auto& s : _isi) {
    const Bentuk* b = s.bentuk ? s.bentuk.get() : _bentuk.get();
    if (!b) continue;
    const Ogre::Affine3 m(s.pos, s.rot, s.skala);
    geometri::Mesh d = salinan_di(b->data, m);
    const Ogre::ColourValue w = s.warna * _albedo;
    geometri::warnai(d, {w.r, w.g, w.b, w.a});
    geometri::gabung(semua, d);
    ada_jauh = ada_jauh && !s.bentuk;
    if (!ada_jauh) continue;
    geometri::Mesh dj = salinan_di(_jauh->data, m);
    geometri::warnai(dj, {w.r, w.g, w.b, w.a});
    geometri::gabung(jauh, dj);
  }
  if (semua.posisi.empty()) return;
  geometri::hitung_batas(semua);
  if (ada_jauh && !jauh.posisi.empty()) {
    jauh.batas = semua.batas;  // measured to the same box
    std::vector<std::pair<float, geometri::Mesh>> jenjang;
    jenjang.emplace_back(_jarak_jauh, std::move(jauh));
    _gabungan = bentuk::hanya_gambar_berjenjang(std::move(semua), std::move(jenjang));
  } else {
    _gabungan = bentuk::hanya_gambar(std::move(semua), true);
  }
  auto* e = ruang().sm()->createEntity(_gabungan->mesh);
  // The shadow receiver takes its ambient term from the material, not the vertices: the mean
  // instance colour keeps shaded instances near their own colours.
  Ogre::ColourValue rata(0, 0, 0, 1);
  for (auto& s : _isi) rata += s.warna * _albedo;
  rata /= static_cast<float>(_isi.size());
  rata.a = 1;
  if (!_bahan_sendiri) _bahan_sendiri = Bahan::salin(_bahan);
  _bahan_sendiri->getTechnique(0)->getPass(0)->setAmbient(rata);
  // The far copy draws through an entity of its own: the same material.
  for (std::size_t i = 0; i <= e->getNumManualLodLevels(); ++i)
    (i == 0 ? e : e->getManualLodLevel(i - 1))->setMaterial(_bahan_sendiri);
  e->setCastShadows(_bayangan);
  pasang(e);
  _entitas = e;
}

void Instans::atur_bayangan(bool ya) {
  _bayangan = ya;
  if (_entitas) _entitas->setCastShadows(ya);
}

void Instans::_proses(double) { segarkan(); }

// --- InstansPalet ---------------------------------------------------------------------------

InstansPalet::InstansPalet(Ruang& ruang) : Simpul(ruang, "instans_palet") { atur_proses({}); }

InstansPalet::~InstansPalet() {
  if (_entitas) lepas_objek(_entitas);
  _entitas = nullptr;
}

std::string InstansPalet::keluarga(const Ogre::MaterialPtr& bahan) {
  const SpesBahan* s = bahan ? Bahan::spes(bahan) : nullptr;
  return satu_palet(s) ? kunci_keluarga(*s) : std::string();
}

int InstansPalet::tambah(BentukPtr bentuk, const Ogre::MaterialPtr& bahan) {
  const std::string k = keluarga(bahan);
  if (!bentuk || k.empty() || (!_keluarga.empty() && k != _keluarga)) return -1;
  const SpesBahan& sb = *Bahan::spes(bahan);
  if (_keluarga.empty()) {
    _keluarga = k;
    _spes = spes_keluarga(sb);
  }
  const std::uint32_t w = rgba8(sb.albedo);
  auto it = std::find(_warna.begin(), _warna.end(), w);
  if (it == _warna.end()) {
    if (_warna.size() >= WARNA_PER_PALET) return -1;
    _warna.push_back(w);
    it = _warna.end() - 1;
    _palet_kotor = true;
  }
  _isi.push_back({std::move(bentuk), static_cast<int>(it - _warna.begin()), sb.nyala});
  _kotor = true;
  return jumlah() - 1;
}

Ogre::MaterialPtr bahan_palet(const std::vector<Ogre::MaterialPtr>& bahan, std::vector<Ogre::Vector2>& uv) {
  uv.clear();
  Keluarga k;
  std::string kunci;
  std::vector<int> texel;
  for (const auto& m : bahan) {
    const SpesBahan* s = m ? Bahan::spes(m) : nullptr;
    if (!satu_palet(s) || (!kunci.empty() && kunci_keluarga(*s) != kunci)) return {};
    if (kunci.empty()) {
      kunci = kunci_keluarga(*s);
      k.spes = spes_keluarga(*s);
    }
    const std::uint32_t w = rgba8(s->albedo);
    auto [it, baru] = k.nomor.try_emplace(w, static_cast<int>(k.warna.size()));
    if (baru) k.warna.push_back(w);
    texel.push_back(it->second);
  }
  if (kunci.empty()) return {};
  Ogre::MaterialPtr m = bahan_palet(k, kunci);
  for (std::size_t i = 0; i < bahan.size(); ++i)
    uv.emplace_back((static_cast<float>(texel[i]) + 0.5f) / static_cast<float>(k.lebar), Bahan::spes(bahan[i])->nyala);
  return m;
}

void InstansPalet::atur(int i, const Ogre::Vector3& pos, const Ogre::Quaternion& rot, const Ogre::Vector3& skala) {
  if (i < 0 || i >= jumlah()) return;
  _isi[i].m = Ogre::Affine3(pos, rot, skala);
  _kotor = true;
}

void InstansPalet::segarkan() {
  if (!buang_gabungan_lama(*this, _kotor, _entitas, _gabungan, _isi.empty())) return;
  if (_palet_kotor) {
    Keluarga k;
    k.spes = _spes;
    k.warna = _warna;
    _bahan = bahan_palet(k, _keluarga);
    _palet_lebar = k.lebar;
    _palet_kotor = false;
  }
  geometri::Mesh semua;
  for (const Satu& s : _isi) {
    geometri::Mesh d = salinan_di(s.bentuk->data, s.m);
    tandai_titik(d, (static_cast<float>(s.texel) + 0.5f) / static_cast<float>(_palet_lebar), s.nyala);
    tambahkan(semua, std::move(d));
  }
  geometri::hitung_batas(semua);
  _gabungan = bentuk::dari(std::move(semua));
  auto* e = ruang().sm()->createEntity(_gabungan->mesh);
  e->setMaterial(_bahan);
  e->setCastShadows(_bayangan);
  pasang(e);
  _entitas = e;
}

void InstansPalet::atur_bayangan(bool ya) {
  _bayangan = ya;
  if (_entitas) _entitas->setCastShadows(ya);
}

void InstansPalet::_proses(double) { segarkan(); }


std::string kunci_rona(const Ogre::MaterialPtr& bahan) {
  const SpesBahan* s = spes_rona(bahan);
  if (!s) return {};
  SpesBahan k = *s;
  k.albedo = Ogre::ColourValue::White;
  k.nyala = 0;
  k.kekasaran = 0;
  return k.kunci();
}

Ogre::MaterialPtr bahan_rona(const Ogre::MaterialPtr& wakil) {
  const SpesBahan* s = spes_rona(wakil);
  if (!s) return {};
  SpesBahan k = *s;
  k.nyala = 0;
  return bahan_rona(k);
}

Ogre::ColourValue warna_rona(const Ogre::MaterialPtr& bahan) {
  const SpesBahan* s = spes_rona(bahan);
  if (!s) return Ogre::ColourValue::White;
  return Ogre::ColourValue(s->albedo.r, s->albedo.g, s->albedo.b, 1 - s->nyala);
}

}  // namespace mesin
