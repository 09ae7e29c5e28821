// Trees and flowers over the open land, the skyline ring of large buildings and background towers,
// the avenue lights and the cars parked round the plaza.
//
// Catalogue props come by the hundred here, so they are not placed one entity each: every model's
// geometry is read once from its file and copied, transformed, into one mesh per material and cell
// (30 m where a visibility range applies, wider for the trees, which have none). A tree costs no
// draw of its own; a cell away from the camera is drawn from coarser copies of its pieces.
#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>
#include <OgreViewport.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <string_view>
#include <tuple>
#include <vector>

#include "mesin/aset/data_model.hpp"
#include "mesin/aset/model.hpp"
#include "mesin/geometri/bubut.hpp"
#include "mesin/geometri/sederhana.hpp"
#include "mesin/grafis/gabungan.hpp"
#include "mesin/grafis/ikut_mata.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/acak.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/dunia.hpp"
#include "skrip/isi.hpp"

namespace skrip {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
using V = Ogre::Vector3;

float rad(float derajat) { return derajat * PI / 180.0f; }

// Angular difference wrapped into [−π, π], without sign.
float beda_sudut(float a, float b) {
  float d = std::fmod(a - b, 2 * PI);
  if (d > PI) d -= 2 * PI;
  if (d < -PI) d += 2 * PI;
  return std::abs(d);
}

float sudut_cincin(const V& p) { return std::atan2(p.z, p.x); }

constexpr const char* POHON[] = {
    "alam/tree_default",      "alam/tree_oak",        "alam/tree_detailed", "alam/tree_fat",
    "alam/tree_pineRoundA",   "alam/tree_pineRoundC", "alam/tree_plateau",  "alam/tree_palmTall",
    "alam/tree_default_dark", "alam/tree_cone",       "alam/tree_simple",   "alam/tree_palmDetailedTall",
};
// Every building of the catalogue, in its order.
std::vector<const char*> gedung_katalog() {
  std::vector<const char*> g;
  for (const char* m : Isi::MODEL)
    if (std::string_view(m).starts_with("kota/building-")) g.push_back(m);
  return g;
}
constexpr const char* MOBIL[] = {
    "mobil/sedan",      "mobil/suv",    "mobil/taxi",     "mobil/van", "mobil/hatchback-sports",
    "mobil/suv-luxury", "mobil/police", "mobil/delivery",
};
constexpr float SUDUT_PARKIR[] = {22, 32, 58, 68, 112, 122, 148, 158, 200, 212, 238, 248, 292, 302, 328, 338};
constexpr const char* BUNGA_CINCIN[] = {"alam/flower_redA", "alam/flower_yellowA", "alam/flower_purpleA",
                                        "alam/plant_bushSmall"};

// The scatter's rules.
constexpr int JUMLAH_POHON = 130;
constexpr int BATAS_COBA = 8000;
constexpr float SISI_SEBAR = 92.0f;
constexpr float JAUH_LAPANGAN = 16.0f;
constexpr float KORIDOR_AVENUE = 7.0f;
constexpr float AWAL_AVENUE = 30.0f;

constexpr float SEL = 30.0f;

// The trees have no range: in sectors round the tower (they stand in a ring about it) the camera
// culls those out of view and draws the far ones coarser, for a few draws more than one mesh.
constexpr int SEKTOR_POHON = 6;
constexpr float R_SEKTOR = 75.0f;  // about the middle of the ring

// The nature kit's far form: past a distance from the eye a copy draws its model's lathed
// swatches instead (mesin/geometri/bubut.hpp; mesin/grafis/ikut_mata.hpp), judged per copy. The
// kit's models are low-poly already, so simplifying them within a few pixels keeps most of their
// faces; the lathed form keeps each swatch's colour, height and outline for a tenth of them. The
// distance goes with a copy's size, so every copy turns at one size on screen (about 75 pixels
// across its bounds at 1280x720; a tree at 60 to 100 m: at twice that size the lathed crowns and
// palms read blockier than the models), but never nearer than JARAK_DEKAT_MIN.
constexpr float JARAK_DEKAT_PER_JARI = 16.0f;
constexpr float JARAK_DEKAT_MIN = 8.0f;

// Props drawn as merged meshes under `induk`: one mesh per material, visibility range and 30 m cell
// (for a limited range) or, for the nature kit (`alam`), sector round the tower (for none). The
// nature kit's copies draw their far form away from the eye. `satu_sel`: one mesh per material
// and range for all (a group small enough to be culled whole); `bayangan`: whether they cast.
class Rumpun {
 public:
  Rumpun(Dunia& dunia, mesin::Simpul& induk, bool alam = false, bool satu_sel = false, bool bayangan = true)
      : _dunia(dunia), _induk(induk), _alam(alam), _satu_sel(satu_sel), _bayangan(bayangan) {}

  // Places a model; false when it is not in the catalogue cache. The transform is that of `taruh`.
  bool tambah(const std::string& nama, const V& pos, float yaw, float skala, float jarak) {
    Bentuk* b = _bentuk(nama);
    if (!b) return false;
    const Ogre::Affine3 t(pos, Ogre::Quaternion(Ogre::Radian(yaw), V::UNIT_Y), V(skala));
    const bool sel = jarak > 0 && !_satu_sel;
    const int cx = sel ? static_cast<int>(std::floor(pos.x / SEL)) : 0;
    const int cz = sel ? static_cast<int>(std::floor(pos.z / SEL)) : 0;
    // Sectors are numbered past every cell's x.
    const bool bersektor = _alam && jarak <= 0 && !_satu_sel;
    const int sektor =
        bersektor ? static_cast<int>(std::floor((sudut_cincin(pos) + PI) / (2 * PI) * SEKTOR_POHON)) % SEKTOR_POHON
                  : -1;
    for (auto& bagian : b->bagian) {
      // Materials of one texture that differ only in their glow (a kit's lamps and windows) share
      // a mesh: the glow rides on the vertices (mesin::kunci_rona).
      const std::string rona = mesin::kunci_rona(bagian.bahan);
      Kelompok& k =
          _kelompok[{rona.empty() ? bagian.bahan->getName() : rona, jarak, sektor < 0 ? cx : 1000000 + sektor, cz}];
      k.bahan = bagian.bahan;
      k.anggota[bagian.bahan] += bagian.mesh.indeks.size();
      k.jarak = jarak;
      if (sel) k.pusat = V((static_cast<float>(cx) + 0.5f) * SEL, 0, (static_cast<float>(cz) + 0.5f) * SEL);
      // A sector's mesh sits in its middle: the nearest-first sort measures from there.
      if (sektor >= 0) {
        const float tengah = (static_cast<float>(sektor) + 0.5f) / SEKTOR_POHON * 2 * PI - PI;
        k.pusat = V(std::cos(tengah), 0, std::sin(tengah)) * R_SEKTOR;
      }
      salin(k, bagian, t, skala, jarak);
    }
    return true;
  }

  // The collision box fitted to a placed model (the model's rest bounds, turned and scaled, boxed
  // again in the world's axes, as `taruh` does).
  void padat(const std::string& nama, const V& pos, float yaw, float skala) {
    auto model = Isi::_scene(nama);
    if (!model || model->batas().isNull()) return;
    Ogre::AxisAlignedBox b = model->batas();
    b.transform(Ogre::Affine3(pos, Ogre::Quaternion(Ogre::Radian(yaw), V::UNIT_Y), V(skala)));
    auto* n = _induk.tambah<mesin::Simpul>("padat " + nama);
    n->atur_posisi(b.getCenter());
    _dunia._badan_kotak(*n, b.getSize());
  }

  // Makes the meshes. Gives the number of draws they became.
  int selesai() {
    int n = 0;
    for (auto& [kunci, k] : _kelompok) {
      if (k.mesh.indeks.empty()) continue;
      if (k.anggota.size() > 1) {
        // The family's material with the roughness of the member drawing the most.
        const auto wakil = std::max_element(k.anggota.begin(), k.anggota.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
        k.bahan = mesin::bahan_rona(wakil->first);
        k.mesh.warna.resize(k.mesh.posisi.size(), {1, 1, 1, 1});
      } else {
        k.mesh.warna.clear();  // one material keeps its own
      }
      mesin::geometri::hitung_batas(k.mesh);
      mesin::geometri::Mesh kaster;
      if (_alam && _bayangan) kaster = bentuk_kaster(k);
      auto bentuk = mesin::bentuk::dari(std::move(k.mesh));
      auto* j = _induk.tambah<mesin::Jala>(bentuk, k.bahan);
      j->atur_posisi(k.pusat);
      if (k.jarak > 0) j->atur_jarak(k.jarak, Isi::MARGIN_JARAK);
      if (_alam) ikuti_mata(k, bentuk);
      // Their shadow joins the city's shadow-only meshes (made when the world is batched).
      if (_bayangan) {
        _dunia._bayangan_statis.push_back(j);
        if (!kaster.indeks.empty()) _dunia._kaster_kasar[j] = std::move(kaster);
      } else {
        j->atur_bayangan(false);
      }
      ++n;
    }
    _kelompok.clear();
    if (!_ikut->empty()) {
      auto ikut = std::move(_ikut);
      auto segarkan = [ikut, &ruang = _dunia.ruang()](double) {
        // The viewport's camera: photo mode draws through a camera of its own.
        const Ogre::Viewport* vp = ruang.viewport();
        const V mata = vp && vp->getCamera() ? vp->getCamera()->getDerivedPosition() : ruang.kamera().posisi_dunia();
        for (auto& i : *ikut) i.segarkan(mata);
      };
      segarkan(0);
      _dunia._tiap_bingkai(std::move(segarkan));
      _ikut = std::make_shared<std::vector<mesin::IndeksIkutMata>>();
    }
    return n;
  }

 private:
  using Indeks = std::shared_ptr<const std::vector<std::uint32_t>>;
  struct Bagian {
    Ogre::MaterialPtr bahan;
    mesin::geometri::Mesh mesh;  // in the model's frame
    mesin::geometri::Mesh jauh;  // its far form, drawn from vertices of its own after the model's
    Indeks indeks_dekat, indeks_jauh;  // into a copy's vertices (the model's, then the far form's)
    // The model simplified for casting, by scale step, made on first use.
    std::map<int, std::vector<std::uint32_t>> kaster;

    // The triangles a copy scaled by `skala` casts with: the model as drawn from the simplifier's
    // farthest level (within 13 cm). Scales go in steps of a factor sqrt 2, each simplified for the
    // largest of its step, so no copy strays further.
    const std::vector<std::uint32_t>& indeks_kaster(float skala) {
      const int langkah = static_cast<int>(std::ceil(2 * std::log2(std::max(skala, 1e-3f))));
      auto [it, baru] = kaster.try_emplace(langkah);
      if (baru)
        it->second = mesin::geometri::sederhanakan_dari_jauh(
            mesh, mesin::geometri::JENJANG_SEDERHANA[mesin::geometri::N_JENJANG_SEDERHANA - 1],
            std::exp2(static_cast<float>(langkah) / 2));
      return it->second;
    }

    void siapkan_jauh() {
      jauh = mesin::geometri::bentuk_bubut(mesh);
      indeks_dekat = std::make_shared<const std::vector<std::uint32_t>>(mesh.indeks);
      std::vector<std::uint32_t> i = jauh.indeks;
      for (auto& k : i) k += static_cast<std::uint32_t>(mesh.posisi.size());
      indeks_jauh = std::make_shared<const std::vector<std::uint32_t>>(std::move(i));
    }
  };
  struct Bentuk {
    std::vector<Bagian> bagian;
  };
  struct Potong {
    std::uint32_t awal;  // its first vertex in the cell's mesh
    Bagian* bagian;
    float skala, jarak;
    V pusat;  // of its bounds, in `induk`'s frame
    float jari;
  };
  struct Kelompok {
    Ogre::MaterialPtr bahan;
    float jarak = 0;  // of the whole mesh: 0 where a piece has none
    V pusat = V::ZERO;
    mesin::geometri::Mesh mesh;  // relative to `pusat`
    std::vector<Potong> potong;  // the nature kit's pieces, for the far levels
    std::map<Ogre::MaterialPtr, std::size_t> anggota;  // materials drawn here, with their indices
  };

  // The cell's copies judged by their distance from the eye, each drawing its far form beyond.
  void ikuti_mata(const Kelompok& k, const mesin::BentukPtr& bentuk) {
    std::vector<mesin::IndeksIkutMata::Salinan> salinan;
    const Ogre::Affine3 ke_dunia = _induk.transform_dunia();
    for (const Potong& p : k.potong)
      salinan.push_back({ke_dunia * p.pusat, p.jari, std::max(JARAK_DEKAT_MIN, JARAK_DEKAT_PER_JARI * p.jari),
                         p.awal, p.bagian->indeks_dekat, p.bagian->indeks_jauh});
    mesin::IndeksIkutMata ikut;
    if (ikut.pasang(bentuk, std::move(salinan))) _ikut->push_back(std::move(ikut));
  }

  // The shape a cell casts with: its pieces simplified for the farthest level. A shadow map's texel
  // over the sun's reach is several centimetres and a crown's shadow is soft-edged, so the copy drawn
  // from 80 m casts what the whole pieces do; the shadow pass wants positions only.
  static mesin::geometri::Mesh bentuk_kaster(const Kelompok& k) {
    mesin::geometri::Mesh m;
    for (const Potong& p : k.potong)
      for (std::uint32_t i : p.bagian->indeks_kaster(p.skala)) m.indeks.push_back(p.awal + i);
    if (m.indeks.empty() || m.indeks.size() >= k.mesh.indeks.size()) return {};
    m.posisi = k.mesh.posisi;
    mesin::geometri::hitung_batas(m);
    return m;
  }

  // A model's parts in its own frame, read once from its file; its materials are the loaded model's.
  Bentuk* _bentuk(const std::string& nama) {
    auto it = _cache.find(nama);
    if (it != _cache.end()) return it->second.get();
    auto& isi = _cache[nama];
    auto model = Isi::_scene(nama);
    if (!model) return nullptr;
    std::string galat;
    auto data = mesin::baca_gltf(Isi::_jalur(nama), galat);
    if (!data) {
      mesin::Sistem::log("gagal muat: " + Isi::_jalur(nama));
      return nullptr;
    }
    auto b = std::make_unique<Bentuk>();
    std::map<std::string, std::size_t> per_bahan;
    for (std::size_t s = 0; s < data->simpul.size(); ++s) {
      const auto& simpul = data->simpul[s];
      if (simpul.mesh < 0 || simpul.kulit >= 0 || simpul.mesh >= static_cast<int>(model->mesh().size())) continue;
      const Ogre::MeshPtr& om = model->mesh()[simpul.mesh];
      const auto& dm = data->mesh[simpul.mesh];
      if (!om || om->getNumSubMeshes() != dm.bagian.size()) continue;
      const Ogre::Affine3 g = data->global(static_cast<int>(s));
      for (std::size_t p = 0; p < dm.bagian.size(); ++p) {
        const auto& pr = dm.bagian[p];
        const Ogre::MaterialPtr& bahan = om->getSubMesh(static_cast<unsigned>(p))->getMaterial();
        if (!bahan || pr.posisi.empty()) continue;
        auto [bi, baru] = per_bahan.try_emplace(bahan->getName(), b->bagian.size());
        if (baru) b->bagian.push_back({bahan, {}, {}, {}, {}});
        mesin::geometri::Mesh d = Isi::data_bagian(pr);
        mesin::ubah_data(d, g);
        mesin::geometri::tambahkan(b->bagian[bi->second].mesh, std::move(d));
      }
    }
    for (auto& bagian : b->bagian) {
      mesin::geometri::hitung_batas(bagian.mesh);
      if (_alam) bagian.siapkan_jauh();
    }
    isi = std::move(b);
    return isi.get();
  }

  void salin(Kelompok& k, Bagian& b, const Ogre::Affine3& t, float skala, float jarak) {
    if (_alam) {
      const auto& bb = b.mesh.batas;
      const V lo(bb.min.x, bb.min.y, bb.min.z), hi(bb.max.x, bb.max.y, bb.max.z);
      k.potong.push_back({static_cast<std::uint32_t>(k.mesh.posisi.size()), &b, skala, jarak, t * ((lo + hi) / 2),
                          skala * (hi - lo).length() / 2});
    }
    mesin::geometri::Mesh d = b.mesh;
    // The far form's vertices ride along, none of its triangles: the list that follows the eye
    // draws them, and the batch's own data (the shadow's source) keeps the model's alone.
    if (_alam) {
      d.posisi.insert(d.posisi.end(), b.jauh.posisi.begin(), b.jauh.posisi.end());
      d.normal.insert(d.normal.end(), b.jauh.normal.begin(), b.jauh.normal.end());
      d.uv.insert(d.uv.end(), b.jauh.uv.begin(), b.jauh.uv.end());
      if (!d.tangen.empty()) d.tangen.resize(d.posisi.size(), {1, 0, 0, 1});
      if (!d.warna.empty()) d.warna.resize(d.posisi.size(), {1, 1, 1, 1});
    }
    if (const Ogre::ColourValue w = mesin::warna_rona(b.bahan); w != Ogre::ColourValue::White)
      d.warna.assign(d.posisi.size(), {w.r, w.g, w.b, w.a});
    mesin::ubah_data(d, Ogre::Affine3(-k.pusat, Ogre::Quaternion::IDENTITY) * t);
    mesin::geometri::tambahkan(k.mesh, std::move(d));
  }

  Dunia& _dunia;
  mesin::Simpul& _induk;
  const bool _alam, _satu_sel, _bayangan;
  std::shared_ptr<std::vector<mesin::IndeksIkutMata>> _ikut = std::make_shared<std::vector<mesin::IndeksIkutMata>>();
  std::map<std::string, std::unique_ptr<Bentuk>> _cache;
  std::map<std::tuple<std::string, float, int, int>, Kelompok> _kelompok;
};

// The ring angles of the eight avenues (the district centres').
std::array<float, 8> sudut_avenue() {
  std::array<float, 8> a{};
  for (std::size_t i = 0; i < Dunia::DISTRIK.size(); ++i) a[i] = sudut_cincin(Dunia::DISTRIK[i].pusat);
  return a;
}

bool dekat_avenue(float s, float batas) {
  for (float a : sudut_avenue())
    if (beda_sudut(s, a) < batas) return true;
  return false;
}

}  // namespace

bool Dunia::_di_setapak(float a, float r, const std::array<Setapak, 13>& daftar, float jarak) {
  for (const Setapak& s : daftar) {
    if (r < s.dari - 2 || r > s.ke + 2) continue;
    if (beda_sudut(a, rad(s.sudut_derajat)) * r < jarak) return true;
  }
  return false;
}

void Dunia::_pohon() {
  const auto& hindari = _titik_bebas;
  const auto& setapak = SETAPAK;
  mesin::Acak acak(7);
  auto* grup = _grup_gerak("pohon");
  Rumpun rumpun(*this, *grup, true);
  _letak_pohon.clear();
  _letak_palem.clear();

  // 1. The scatter.
  auto dekat = [&](const V& p, float r) {
    for (const V& h : hindari)
      if (p.distance(h) < r) return true;
    return false;
  };
  _coba_pohon = 0;
  while (static_cast<int>(_letak_pohon.size()) < JUMLAH_POHON && _coba_pohon < BATAS_COBA) {
    ++_coba_pohon;
    const float x = static_cast<float>(acak.real(-SISI_SEBAR, SISI_SEBAR));
    const float z = static_cast<float>(acak.real(-SISI_SEBAR, SISI_SEBAR));
    const V p(x, 0, z);
    const float d = p.length();
    if (d < 50 || (d > 79 && d < 97.5f)) continue;
    if (dekat(p, JAUH_LAPANGAN)) continue;
    bool tolak = false;
    for (const auto& dis : DISTRIK) {
      const std::string_view k = dis.kunci;
      const float batas = (k == "hall" || k == "kantor") ? 26.0f : 18.0f;
      if (p.distance(dis.pusat) < batas) tolak = true;
      const float panjang = dis.pusat.length();
      const V u = dis.pusat / panjang;
      const float t = p.dotProduct(u);
      if (t > AWAL_AVENUE && t < panjang && (p - u * t).length() < KORIDOR_AVENUE) tolak = true;
    }
    if (tolak) continue;
    const float a = sudut_cincin(p);
    const float a_pos = a < 0 ? a + 2 * PI : a;
    if (a_pos > rad(48) && a_pos < rad(132) && d > 56) continue;
    if (_di_setapak(a, d, setapak, 3.5f)) continue;
    const int n = static_cast<int>(_letak_pohon.size());
    const float yaw = static_cast<float>(acak.real(0, 1)) * 2 * PI;
    const float skala = static_cast<float>(acak.real(3.2, 4.2));
    rumpun.tambah(POHON[n % 12], p, yaw, skala, 0);
    auto* batang = grup->tambah<mesin::Simpul>("batang");
    batang->atur_posisi(p + V(0, 1.5f, 0));
    _badan_silinder(*batang, 0.35f, 3.0f);
    _letak_pohon.push_back(p);
  }

  // 2. Palms along the road.
  for (int j = 0; j < 40; ++j) {
    const float s = rad(9.0f * j);
    const V p = _di_cincin(s, 50.5f, 0);
    if (dekat_avenue(s, 0.12f) || _di_setapak(s, 52.0f, setapak, 2.5f) || dekat(p, 15.0f)) continue;
    rumpun.tambah(j % 2 == 0 ? "alam/tree_palmBend" : "alam/tree_default", p, s, 3.4f, 85);
    _letak_palem.push_back(p);
  }
  // 3. Flowers round the plaza.
  for (int j = 0; j < 96; ++j) {
    const float s = rad(3.75f * j);
    if (dekat_avenue(s, 0.11f)) continue;
    rumpun.tambah(BUNGA_CINCIN[j % 4], _di_cincin(s, 37.3f, 0), s, 3.0f, 50);
  }
  // 4. Loose grass.
  const V kantor = pusat_distrik("kantor");
  for (int j = 0; j < 40; ++j) {
    const float x = static_cast<float>(acak.real(-78, 78));
    const float z = static_cast<float>(acak.real(-78, 78));
    const V p(x, 0, z);
    const float d = p.length();
    if (d > 52 && d < 78 && p.distance(kantor) > 24) {
      const float yaw = static_cast<float>(acak.real(0, 1)) * 2 * PI;
      rumpun.tambah("alam/grass_large", p, yaw, 3.0f, 40);
    }
  }
  // 5. Bushes round the plaza, open toward the entrance.
  for (int j = 0; j < 24; ++j) {
    const float s = rad(15.0f * j);
    if (beda_sudut(s, PI / 2) < 0.3f) continue;
    rumpun.tambah(j % 2 == 0 ? "alam/plant_bushDetailed" : "alam/plant_bushLarge", _di_cincin(s, 27.2f, 0), s, 3.0f,
                  Isi::JARAK_PROP);
  }
  rumpun.selesai();
}

void Dunia::_rumpun_alam(mesin::Simpul& grup, const std::vector<LetakAlam>& letak) {
  Rumpun rumpun(*this, grup, true, true, false);
  for (const LetakAlam& l : letak) rumpun.tambah(l.model, l.pos, l.yaw, l.skala, 0);
  rumpun.selesai();
}

void Dunia::_kota_latar() {
  mesin::Acak acak(11);
  auto* grup = _grup_gerak("kota_latar");
  Rumpun rumpun(*this, *grup);
  _letak_latar.clear();
  _letak_mobil.clear();
  const float a_hall = sudut_cincin(pusat_distrik("hall"));
  const std::vector<const char*> gedung = gedung_katalog();

  // 1. The skyline ring: catalogue buildings and background towers by turns.
  int i = 0;
  for (int slot = 0; 0.15f * slot < 2 * PI; ++slot) {
    const float s = 0.15f * slot;
    bool bebas = beda_sudut(s, a_hall) >= 0.42f && !(s > rad(48) && s < rad(132));
    for (const auto& d : DISTRIK)
      if (std::string_view(d.kunci) != "hall" && beda_sudut(s, sudut_cincin(d.pusat)) < 0.2f) bebas = false;
    if (!bebas) continue;
    const float r = 84.0f + static_cast<float>(acak.real(-1.5, 1.5));
    const V p = _di_cincin(s, r, 0);
    if (i % 2 == 1) {
      menara_latar(p, i / 2);
    } else {
      const char* nama = gedung[i % gedung.size()];
      const float yaw = -s - PI / 2;
      rumpun.tambah(nama, p, yaw, 7.0f, 0);
      rumpun.padat(nama, p, yaw, 7.0f);
    }
    _letak_latar.emplace_back(p, i);
    ++i;
  }

  // 2. Street lights along the long avenues, facing the avenue's centre line.
  for (const auto& d : DISTRIK) {
    const float panjang = d.pusat.length();
    const V u = d.pusat / panjang;
    const V v(-u.z, 0, u.x);
    const float akhir = panjang - (std::string_view(d.kunci) == "hall" ? 26.0f : 14.0f);
    for (float t = 52; t < akhir; t += 8)
      for (float sisi : {-1.0f, 1.0f}) {
        const V p = u * t + v * (3.6f * sisi);
        const V ke = -v * sisi;  // toward the centre line
        rumpun.tambah("jalan/light-curved", p, std::atan2(ke.x, ke.z), 8.0f, 70);
      }
  }

  // 3. Cars parked round the plaza, lengthwise along the ring.
  for (int j = 0; j < 16; ++j) {
    const float s = rad(SUDUT_PARKIR[j]);
    const V p = _di_cincin(s, 32.5f, 0);
    rumpun.tambah(MOBIL[j % 8], p, -s, 1.25f, 80);
    rumpun.padat(MOBIL[j % 8], p, -s, 1.25f);
    _letak_mobil.push_back(p);
  }
  rumpun.selesai();
}

}  // namespace skrip
