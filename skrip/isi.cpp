#include "skrip/isi.hpp"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgrePass.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>

#include "mesin/aset/jalur_aset.hpp"
#include "mesin/geometri/sederhana.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/bayangan.hpp"
#include "mesin/grafis/gabungan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/shader.hpp"
#include "mesin/inti/putaran.hpp"
#include "mesin/inti/sistem.hpp"

namespace skrip {

const std::array<const char*, 132> Isi::MODEL = {
    // alam
    "alam/flower_purpleA",
    "alam/flower_redA",
    "alam/flower_yellowA",
    "alam/grass_large",
    "alam/plant_bushDetailed",
    "alam/plant_bushLarge",
    "alam/plant_bushSmall",
    "alam/tree_cone",
    "alam/tree_default",
    "alam/tree_default_dark",
    "alam/tree_detailed",
    "alam/tree_fat",
    "alam/tree_oak",
    "alam/tree_palmBend",
    "alam/tree_palmDetailedTall",
    "alam/tree_palmTall",
    "alam/tree_pineRoundA",
    "alam/tree_pineRoundC",
    "alam/tree_plateau",
    "alam/tree_simple",
    // arkade
    "arkade/air-hockey",
    "arkade/arcade-machine",
    "arkade/basketball-game",
    "arkade/claw-machine",
    "arkade/dance-machine",
    "arkade/gambling-machine",
    "arkade/pinball",
    "arkade/prize-wheel",
    "arkade/ticket-machine",
    "arkade/vending-machine",
    // furnitur
    "furnitur/bedDouble",
    "furnitur/bench",
    "furnitur/benchCushion",
    "furnitur/bookcaseClosedWide",
    "furnitur/bookcaseOpen",
    "furnitur/bookcaseOpenLow",
    "furnitur/books",
    "furnitur/cabinetTelevision",
    "furnitur/cardboardBoxClosed",
    "furnitur/cardboardBoxOpen",
    "furnitur/chair",
    "furnitur/chairCushion",
    "furnitur/chairDesk",
    "furnitur/chairModernCushion",
    "furnitur/chairModernFrameCushion",
    "furnitur/coatRackStanding",
    "furnitur/computerKeyboard",
    "furnitur/computerMouse",
    "furnitur/computerScreen",
    "furnitur/desk",
    "furnitur/deskCorner",
    "furnitur/kitchenBar",
    "furnitur/kitchenCabinet",
    "furnitur/kitchenCoffeeMachine",
    "furnitur/kitchenFridge",
    "furnitur/kitchenFridgeLarge",
    "furnitur/kitchenMicrowave",
    "furnitur/kitchenStove",
    "furnitur/lampRoundFloor",
    "furnitur/lampSquareFloor",
    "furnitur/lampSquareTable",
    "furnitur/laptop",
    "furnitur/loungeChair",
    "furnitur/loungeChairRelax",
    "furnitur/loungeDesignChair",
    "furnitur/loungeDesignSofa",
    "furnitur/loungeSofa",
    "furnitur/loungeSofaCorner",
    "furnitur/loungeSofaLong",
    "furnitur/plantSmall1",
    "furnitur/plantSmall2",
    "furnitur/pottedPlant",
    "furnitur/radio",
    "furnitur/rugDoormat",
    "furnitur/rugRectangle",
    "furnitur/rugRound",
    "furnitur/rugRounded",
    "furnitur/rugSquare",
    "furnitur/sideTable",
    "furnitur/speaker",
    "furnitur/speakerSmall",
    "furnitur/stoolBar",
    "furnitur/table",
    "furnitur/tableCoffee",
    "furnitur/tableCoffeeGlass",
    "furnitur/tableCoffeeGlassSquare",
    "furnitur/tableCross",
    "furnitur/tableRound",
    "furnitur/televisionModern",
    "furnitur/trashcan",
    // jalan
    "jalan/light-curved",
    "jalan/light-square",
    // kota
    "kota/building-a",
    "kota/building-b",
    "kota/building-c",
    "kota/building-d",
    "kota/building-e",
    "kota/building-f",
    "kota/building-g",
    "kota/building-h",
    "kota/building-i",
    "kota/building-j",
    "kota/building-k",
    "kota/building-l",
    "kota/building-m",
    "kota/building-n",
    "kota/building-skyscraper-a",
    "kota/building-skyscraper-b",
    "kota/building-skyscraper-c",
    "kota/building-skyscraper-d",
    "kota/building-skyscraper-e",
    // makanan
    "makanan/cup-coffee",
    "makanan/mug",
    // mobil
    "mobil/ambulance",
    "mobil/delivery",
    "mobil/hatchback-sports",
    "mobil/police",
    "mobil/sedan",
    "mobil/sedan-sports",
    "mobil/suv",
    "mobil/suv-luxury",
    "mobil/taxi",
    "mobil/truck",
    "mobil/van",
    // pasar
    "pasar/cash-register",
    "pasar/display-bread",
    "pasar/display-fruit",
    "pasar/freezers-standing",
    "pasar/shelf-bags",
    "pasar/shelf-boxes",
    "pasar/shopping-basket",
    "pasar/shopping-cart",
};

const std::array<const char*, 4> Isi::TEKSTUR = {"kayu", "marmer", "karpet", "keramik"};

mesin::DuniaFisika* Isi::fisika = nullptr;

std::map<std::string, Isi::Sumber>& Isi::_cache() {
  // Never destroyed: the window may close after static destruction has begun, and it empties
  // the cache then.
  static auto& c = *new std::map<std::string, Sumber>;
  static bool terdaftar = false;
  // The entries hold engine resources: they must go before the window's managers do.
  if (!terdaftar) {
    terdaftar = true;
    mesin::shader::saat_tutup([] {
      c.clear();
      terdaftar = false;
    });
  }
  return c;
}

void Isi::_kosongkan() {
  _cache().clear();
  _dimuat = _diminta = 0;
}

mesin::Tugas<int> Isi::muat_semua() {
  std::vector<std::string> tekstur;
  for (const char* t : TEKSTUR) tekstur.push_back(std::string("aset/tekstur/") + t + ".jpg");
  for (const char* m : MODEL) {
    const std::string nama = m;
    const std::string peta = "aset/" + nama.substr(0, nama.find('/')) + "/Textures/colormap.png";
    if (mesin::JalurAset::ada(peta) && std::find(tekstur.begin(), tekstur.end(), peta) == tekstur.end())
      tekstur.push_back(peta);
  }
  tekstur.push_back(LOGO);
  // Textures block the frame; their failures are neither counted nor reported.
  for (const auto& t : tekstur) {
    auto& c = _cache();
    if (c.count(t)) continue;
    c[t] = mesin::Pemuat::muat(t);
  }
  std::vector<std::string> model;
  for (const char* m : MODEL) model.push_back(_jalur(m));
  co_return co_await muat_jalur(std::move(model));
}

mesin::Tugas<int> Isi::muat_jalur(std::vector<std::string> daftar) {
  int gagal = 0;
  _diminta = static_cast<int>(daftar.size());
  _dimuat = 0;
  _sedang = true;
  // Also when the load is abandoned (its owner destroyed on a scene reload).
  struct Selesai {
    ~Selesai() { _sedang = false; }
  } selesai;
  for (const auto& j : daftar) {
    if (!_cache().count(j)) {
      mesin::Pemuat::minta(j);  // false when another load already has it in flight: wait for it all the same
      // Polled once per frame, the first time in the next one: how fast the worker is never
      // changes what a frame sees.
      do {
        co_await mesin::tunggu_bingkai();
      } while (mesin::Pemuat::status(j) == mesin::Pemuat::Status::SEDANG);
      std::string galat;
      auto hasil = mesin::Pemuat::ambil(j, &galat);
      auto& c = _cache();
      if (!c.count(j)) {  // a load running beside this one may have stored it meanwhile
        c[j] = hasil;
        if (!hasil) {
          ++gagal;
          mesin::Sistem::log("gagal muat: " + j);
        }
      }
    }
    ++_dimuat;
  }
  co_return gagal;
}

Isi::Sumber Isi::ambil(const std::string& jalur) {
  auto& c = _cache();
  auto it = c.find(jalur);
  return it == c.end() ? nullptr : it->second;
}

std::string Isi::_jalur(const std::string& nama) { return "aset/" + nama + ".glb"; }

std::shared_ptr<mesin::Model> Isi::_scene(const std::string& nama) {
  const std::string j = _jalur(nama);
  auto& c = _cache();
  auto it = c.find(j);
  if (it == c.end()) {
    mesin::Sistem::log("model belum dimuat: " + j);
    c[j] = nullptr;
    return nullptr;
  }
  return it->second ? it->second->model : nullptr;
}

namespace {
// A prop lying flat (a rug, a mat) shades only what lies under it, and one smaller than this
// across a few texels of the sun's map at most: neither casts.
constexpr float PROP_DATAR = 0.05f;
constexpr float PROP_KECIL = 0.3f;

void tanpa_bayangan(mesin::Simpul& s) {
  for (auto* o : s.objek()) o->setCastShadows(false);
  for (auto& a : s.anak()) tanpa_bayangan(*a);
}
}  // namespace

mesin::Simpul* Isi::taruh(mesin::Simpul& induk, const std::string& nama, const Ogre::Vector3& posisi, float yaw,
                          float skala, bool padat, float jarak) {
  auto model = _scene(nama);
  if (!model) return nullptr;
  mesin::Simpul* prop = model->buat_instansi(induk);
  prop->atur_posisi(posisi);
  prop->atur_yaw(yaw);
  prop->atur_skala(skala);
  if (jarak > 0) _jarak(*prop, jarak);
  if (const Ogre::Vector3 u = ukuran(*prop).getSize(); u.y < PROP_DATAR || u.length() < PROP_KECIL) tanpa_bayangan(*prop);
  auto& daftar = _taruhan();
  if (daftar.size() > 4096 && daftar.size() == daftar.capacity())  // forget props long gone
    std::erase_if(daftar, [](const Taruhan& t) { return t.nyawa.expired(); });
  daftar.push_back({prop, prop->nyawa(), model});
  if (padat) {
    const Ogre::AxisAlignedBox b = ukuran(*prop);
    if (b.getSize().length() > 0.01f) {
      auto* badan = induk.tambah<BadanProp>("badan " + nama, b.getSize());
      badan->atur_posisi(b.getCenter());
      if (fisika) {
        badan->id = fisika->tambah_kotak(b.getSize());
        if (badan->id) fisika->ikuti_node(badan->id, badan->ogre(), false);
      }
    }
  }
  return prop;
}

std::vector<Isi::Taruhan>& Isi::_taruhan() {
  static auto& t = *new std::vector<Taruhan>;
  return t;
}

namespace {

// Batch cells of props: small, so that a batch's range, measured from its middle, stays close to
// the range of each prop in it. Props seen from afar take wider cells: their batch's range grows
// by the same few metres, a small share of theirs, for half the draws.
constexpr float SEL_PROP = 12.0f;
constexpr float SEL_PROP_JAUH = 18.0f;
constexpr float JARAK_SEL_JAUH = 40.0f;  // props shown this far and farther (or always)
constexpr float SEL_PROP_Y = 8.0f;

float sel_prop(float jarak) { return jarak <= 0 || jarak >= JARAK_SEL_JAUH ? SEL_PROP_JAUH : SEL_PROP; }

namespace geometri = mesin::geometri;

struct KunciProp {
  int x, y, z;
  const Ogre::Material* bahan;
  float jarak, margin;
  bool bayangan;
  bool operator<(const KunciProp& o) const {
    return std::tie(x, y, z, bahan, jarak, margin, bayangan) <
           std::tie(o.x, o.y, o.z, o.bahan, o.jarak, o.margin, o.bayangan);
  }
};

// Far levels of catalogue props, in metres from a batch's bounds; each within about a pixel
// (sederhana.hpp). Nearer than 20 m a pixel is under 2% of nearly every prop: nothing to gain.
constexpr float JENJANG_PROP[] = {20.0f, 40.0f, 80.0f};
constexpr std::size_t N_JENJANG_PROP = std::size(JENJANG_PROP);
using IndeksJauh = std::array<std::vector<std::uint32_t>, N_JENJANG_PROP>;

struct IsiProp {
  Ogre::MaterialPtr bahan;
  std::map<Ogre::MaterialPtr, std::size_t> anggota;  // materials of one glow family, with their indices
  geometri::Mesh data;
  geometri::Mesh kaster;  // the casting pieces, for the shadow-only meshes
  IndeksJauh indeks_jauh;  // the far levels' triangles into `data`
};

// Far levels of one catalogue part at one scale step, made once for all its copies.
using JauhBagian = std::map<std::pair<const mesin::DataPrimitif*, float>, IndeksJauh>;

// A part's far levels appended to a batch's, as `d` goes in at `awal`: the simplified lists of its
// kind (scales in steps of a factor sqrt 2, each simplified for the largest of its step, as the
// city's batches do).
void tambah_jauh(IsiProp& isi, const mesin::DataPrimitif& asli, const geometri::Mesh& d, const Ogre::Affine3& m,
                 std::uint32_t awal, JauhBagian& sekali) {
  const Ogre::Matrix3 lin = m.linear();
  const float skala = std::max({lin.GetColumn(0).length(), lin.GetColumn(1).length(), lin.GetColumn(2).length()});
  const float langkah = std::ceil(2 * std::log2(std::max(skala, 1e-3f)));
  auto [it, baru] = sekali.try_emplace({&asli, langkah});
  if (baru) {
    const geometri::Mesh model = Isi::data_bagian(asli);
    for (std::size_t l = 0; l < N_JENJANG_PROP; ++l)
      it->second[l] = geometri::sederhanakan_dari_jauh(model, JENJANG_PROP[l], std::exp2(langkah / 2));
  }
  const bool cermin = lin.Determinant() < 0;  // `d` has its winding turned already; the lists not
  for (std::size_t l = 0; l < N_JENJANG_PROP; ++l) {
    const auto& dari = it->second[l].size() <= d.indeks.size() ? it->second[l] : d.indeks;
    auto& ke = isi.indeks_jauh[l];
    const std::size_t mula = ke.size();
    for (std::uint32_t i : dari) ke.push_back(awal + i);
    if (cermin && &dari != &d.indeks)
      for (std::size_t t = mula; t + 2 < ke.size(); t += 3) std::swap(ke[t + 1], ke[t + 2]);
  }
}

// The far levels worth their indices: each draws a tenth fewer triangles than the one before.
std::vector<std::pair<float, std::vector<std::uint32_t>>> jenjang_prop(IsiProp& isi) {
  constexpr float HEMAT_MIN = 0.1f;
  std::vector<std::pair<float, std::vector<std::uint32_t>>> keluar;
  std::size_t sebelum = isi.data.indeks.size();
  for (std::size_t l = 0; l < N_JENJANG_PROP; ++l) {
    auto& indeks = isi.indeks_jauh[l];
    if (static_cast<float>(indeks.size()) > (1 - HEMAT_MIN) * static_cast<float>(sebelum)) continue;
    sebelum = indeks.size();
    keluar.emplace_back(JENJANG_PROP[l], std::move(indeks));
  }
  return keluar;
}

struct Temuan {
  mesin::Simpul* prop;
  Ogre::Affine3 m;  // relative to the root of the batching
  const mesin::Model* model;
};

// Static props below `s`, as the static batching finds static pieces.
void cari_prop(mesin::Simpul& s, const Ogre::Affine3& m,
               const std::unordered_map<const mesin::Simpul*, const mesin::Model*>& daftar, std::vector<Temuan>& keluar,
               bool akar) {
  if (!akar && (s.dinamis() || !s.terlihat() || !s.dalam_jarak())) return;
  const Ogre::Affine3 mm = akar ? Ogre::Affine3::IDENTITY : m * s.transform_lokal();
  if (auto it = daftar.find(&s); !akar && it != daftar.end()) {
    keluar.push_back({&s, mm, it->second});
    return;
  }
  for (auto& a : s.anak()) cari_prop(*a, mm, daftar, keluar, false);
}

// Every part of a prop's meshes, in the prop's frame (`m` is the node's), handed to `ambil`; each
// node whose meshes were taken is marked as drawn elsewhere (their number is returned). Nodes the
// prop's owner hid stay out.
template <class Ambil>
std::size_t pecah_bagian(mesin::Simpul& n, const Ogre::Affine3& m, const mesin::Model& model, Ambil&& ambil) {
  if (!n.terlihat()) return 0;
  std::size_t diambil = 0;
  if (Ogre::Entity* e = mesin::entitas(n); e && !n.sudah_digabung()) {
    const auto* bagian = model.bagian(model.cari_mesh(e->getMesh().get()));
    if (bagian && bagian->size() == e->getNumSubEntities() && e->getVisible()) {
      for (std::size_t k = 0; k < bagian->size(); ++k) {
        const Ogre::MaterialPtr& mat = e->getSubEntity(k)->getMaterial();
        geometri::Mesh d = Isi::data_bagian((*bagian)[k]);
        if (d.kosong() || !mat) continue;
        mesin::ubah_data(d, m);
        ambil(mat, std::move(d), n, *e, (*bagian)[k], m);
      }
      mesin::Gabungan::_tandai_digabung(n);
      ++diambil;
    }
  }
  for (auto& a : n.anak()) diambil += pecah_bagian(*a, m * a->transform_lokal(), model, ambil);
  return diambil;
}

// The meshes of one prop into the batches.
// A casting piece whose shadow the shadow-only meshes take (their cells reach its range, its
// material casts) shares its batch with the pieces that cast nothing: the batch itself casts
// nothing either way. The others keep batches that cast themselves.
bool bayangan_tersebar(const Ogre::MaterialPtr& mat, float jarak, mesin::BayanganStatis* bayangan) {
  if (!bayangan || !mesin::BayanganStatis::bahan_kaster(mat)) return false;
  const mesin::SpesBahan* sb = mesin::Bahan::spes(mat);
  return !(sb && sb->transparan) && bayangan->tambah_sebar({}, false, jarak);  // empty: only asks
}

// Materials of one texture that differ only in their glow (lamps, screens) share batches: the glow
// rides on the vertices (mesin::kunci_rona). A family's batches go by its first member's key.
const Ogre::Material* kunci_bahan(const Ogre::MaterialPtr& mat, std::map<std::string, const Ogre::Material*>& wakil) {
  const std::string rona = mesin::kunci_rona(mat);
  return rona.empty() ? mat.get() : wakil.try_emplace(rona, mat.get()).first->second;
}

void pecah_prop(mesin::Simpul& n, const Ogre::Affine3& m, const mesin::Model& model, bool bayangan,
                mesin::BayanganStatis* tersebar, std::map<KunciProp, IsiProp>& keluar, std::size_t& potongan,
                std::map<std::string, const Ogre::Material*>& wakil, JauhBagian& jauh) {
  const Ogre::Vector3 p = m * Ogre::Vector3::ZERO;
  potongan += pecah_bagian(
      n, m, model,
      [&](const Ogre::MaterialPtr& mat, geometri::Mesh d, mesin::Simpul& asal, const Ogre::Entity& e,
          const mesin::DataPrimitif& asli, const Ogre::Affine3& mm) {
        const float sel = sel_prop(asal.jarak_akhir());
        const int x = static_cast<int>(std::floor(p.x / sel)), y = static_cast<int>(std::floor(p.y / SEL_PROP_Y)),
                  z = static_cast<int>(std::floor(p.z / sel));
        const bool cast = bayangan && e.getCastShadows();
        const bool sebar = cast && bayangan_tersebar(mat, asal.jarak_akhir(), tersebar);
        const KunciProp kunci{x, y, z, kunci_bahan(mat, wakil), asal.jarak_akhir(), asal.jarak_margin(), cast && !sebar};
        auto& isi = keluar[kunci];
        isi.bahan = mat;
        isi.anggota[mat] += d.indeks.size();
        if (const Ogre::ColourValue w = mesin::warna_rona(mat); w != Ogre::ColourValue::White)
          d.warna.assign(d.posisi.size(), {w.r, w.g, w.b, w.a});
        if (sebar) tambahkan(isi.kaster, geometri::Mesh(d));
        tambah_jauh(isi, asli, d, mm, static_cast<std::uint32_t>(isi.data.posisi.size()), jauh);
        tambahkan(isi.data, std::move(d));
      });
}

}  // namespace

mesin::geometri::Mesh Isi::data_bagian(const mesin::DataPrimitif& p) {
  geometri::Mesh m;
  const std::size_t n = p.jumlah_titik();
  m.posisi.resize(n);
  m.normal.resize(n, {0, 1, 0});
  m.uv.resize(n, {0, 0});
  for (std::size_t v = 0; v < n; ++v) {
    m.posisi[v] = {p.posisi[v * 3], p.posisi[v * 3 + 1], p.posisi[v * 3 + 2]};
    if (p.normal.size() >= (v + 1) * 3) m.normal[v] = {p.normal[v * 3], p.normal[v * 3 + 1], p.normal[v * 3 + 2]};
    if (p.uv.size() >= (v + 1) * 2) m.uv[v] = {p.uv[v * 2], p.uv[v * 2 + 1]};
  }
  if (p.warna.size() >= n * 4) {
    m.warna.resize(n);
    for (std::size_t v = 0; v < n; ++v)
      m.warna[v] = {std::clamp(p.warna[v * 4], 0.0f, 1.0f), std::clamp(p.warna[v * 4 + 1], 0.0f, 1.0f),
                    std::clamp(p.warna[v * 4 + 2], 0.0f, 1.0f), std::clamp(p.warna[v * 4 + 3], 0.0f, 1.0f)};
  }
  m.indeks = p.indeks;
  return m;
}

std::vector<Isi::BagianGerak> Isi::pecah_gerak(mesin::Simpul& prop) {
  std::vector<BagianGerak> keluar;
  std::shared_ptr<const mesin::Model> model;
  for (const auto& t : _taruhan())
    if (t.akar == &prop && !t.nyawa.expired()) model = t.model;
  if (!model) return keluar;
  pecah_bagian(prop, Ogre::Affine3::IDENTITY, *model,
               [&](const Ogre::MaterialPtr& mat, geometri::Mesh d, mesin::Simpul& asal, const Ogre::Entity& e,
                   const mesin::DataPrimitif&, const Ogre::Affine3&) {
                 keluar.push_back({mat, std::move(d), &asal, e.getCastShadows()});
               });
  return keluar;
}

Isi::HasilGabungProp Isi::gabung_prop(mesin::Simpul& akar, mesin::BayanganStatis* bayangan_ke) {
  HasilGabungProp h;
  auto& daftar = _taruhan();
  std::erase_if(daftar, [](const Taruhan& t) { return t.nyawa.expired(); });
  std::unordered_map<const mesin::Simpul*, const mesin::Model*> peta;
  for (const auto& t : daftar)
    if (t.model) peta[t.akar] = t.model.get();
  std::vector<Temuan> temuan;
  cari_prop(akar, Ogre::Affine3::IDENTITY, peta, temuan, true);
  if (temuan.empty()) return h;

  std::map<KunciProp, IsiProp> kelompok;
  std::map<std::string, const Ogre::Material*> wakil;
  JauhBagian jauh;
  for (const Temuan& t : temuan) {
    const bool bayangan = ukuran(*t.prop).getSize().length() >= PROP_TANPA_BAYANGAN;
    // Each prop node is a child of its parent: its own transform is already in t.m.
    pecah_prop(*t.prop, t.m, *t.model, bayangan, bayangan_ke, kelompok, h.potongan, wakil, jauh);
    ++h.prop;
  }

  auto* wadah = akar.tambah<mesin::Simpul>("gabungan_prop");
  static int nomor = 0;
  for (auto& [kunci, isi] : kelompok) {
    auto& data = isi.data;
    if (isi.anggota.size() > 1) {
      // The family's material with the roughness of the member drawing the most.
      const auto w = std::max_element(isi.anggota.begin(), isi.anggota.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
      isi.bahan = mesin::bahan_rona(w->first);
      data.warna.resize(data.posisi.size(), {1, 1, 1, 1});
    } else if (!mesin::kunci_rona(isi.bahan).empty()) {
      data.warna.clear();  // one material keeps its own
    }
    const mesin::SpesBahan* sb = mesin::Bahan::spes(isi.bahan);
    const bool cast = kunci.bayangan && !(sb && sb->transparan);
    if (!isi.kaster.kosong()) {
      const auto* t = isi.bahan->getTechnique(0);
      const bool dua_sisi = t->getNumPasses() > 0 && t->getPass(0)->getCullingMode() == Ogre::CULL_NONE;
      bayangan_ke->tambah_sebar(isi.kaster, dua_sisi, kunci.jarak);
      isi.kaster = {};
    }
    geometri::hitung_batas(data);
    const auto& bt = data.batas;
    const geometri::Vek3 tengah{(bt.min.x + bt.max.x) / 2, (bt.min.y + bt.max.y) / 2, (bt.min.z + bt.max.z) / 2};
    const Ogre::Vector3 setengah((bt.max.x - bt.min.x) / 2, (bt.max.y - bt.min.y) / 2, (bt.max.z - bt.min.z) / 2);
    for (auto& q : data.posisi) q = {q.x - tengah.x, q.y - tengah.y, q.z - tengah.z};
    geometri::hitung_batas(data);
    auto jenjang = jenjang_prop(isi);
    auto b = mesin::bentuk::hanya_gambar(std::move(data));
    mesin::bentuk::pasang_jenjang_indeks(b, std::move(jenjang));
    auto* j = wadah->tambah<mesin::Jala>(b, isi.bahan);
    j->atur_posisi({tengah.x, tengah.y, tengah.z});
    j->atur_dinamis(true);  // never batched again
    j->atur_bayangan(cast);
    // Measured from the batch's middle: widened by its half size, every prop shows at least as
    // far as it did on its own.
    if (kunci.jarak > 0) j->atur_jarak(kunci.jarak + setengah.length(), kunci.margin);
    j->atur_nama("gabungan_prop/" + std::to_string(nomor++));
    ++h.kelompok;
  }
  return h;
}

void Isi::_jarak(mesin::Simpul& s, float jarak) {
  if (mesin::entitas(s)) s.atur_jarak(jarak, MARGIN_JARAK);
  for (auto& a : s.anak()) _jarak(*a, jarak);
}

Ogre::AxisAlignedBox Isi::ukuran(const mesin::Simpul& s) {
  Ogre::AxisAlignedBox kumpulan;
  _kumpul(s, s.transform_lokal(), kumpulan);
  if (kumpulan.isNull()) return Ogre::AxisAlignedBox(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
  return kumpulan;
}

void Isi::_kumpul(const mesin::Simpul& s, const Ogre::Affine3& t, Ogre::AxisAlignedBox& kumpulan) {
  for (auto* o : s.objek()) {
    auto* e = dynamic_cast<Ogre::Entity*>(o);
    if (!e || !e->getMesh()) continue;
    Ogre::AxisAlignedBox b = e->getMesh()->getBounds();
    b.transform(t);
    kumpulan.merge(b);
  }
  for (auto& a : s.anak()) _kumpul(*a, t * a->transform_lokal(), kumpulan);
}

}  // namespace skrip
