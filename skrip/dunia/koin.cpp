// Coins and interactive boards.
//
// Every coin spins, so none of them can join the static batches; drawn one by one, 43 coins of
// two discs and two letters each would cost over a hundred draws. Instead all coins share one
// mesh with a part per material (outer disc, inner disc, letter) whose vertices are rewritten
// every frame from the coin figures: three draws for all of them. A figure stays an empty node
// that the controller hides when the coin is taken; a hidden figure's coin collapses to a point.
// Each camera that draws them is handed a triangle list chosen for where it stands: a coin far
// off as a simplified copy (mesin/geometri/sederhana.hpp), a taken coin or one out of view not
// at all.
#include <Ogre.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "mesin/geometri/geometri.hpp"
#include "mesin/geometri/sederhana.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/gabungan.hpp"
#include "mesin/grafis/pilihan_mata.hpp"
#include "mesin/grafis/ruang.hpp"
#include "skrip/dunia.hpp"

namespace skrip {

namespace {

using mesin::geometri::Mesh;
using mesin::geometri::Vek3;

constexpr float PI = 3.14159265358979f;

// The coin figure, in the figure's own frame (it stands 1.0 m above its spot).
constexpr float TINGGI_KOIN = 1.0f;
constexpr float R_LUAR = 0.42f, TEBAL_LUAR = 0.09f;
constexpr float R_DALAM = 0.3f, TEBAL_DALAM = 0.1f;
constexpr const char* WARNA_LUAR = "#ffc83d";
constexpr float NYALA_LUAR = 0.9f;
constexpr const char* WARNA_DALAM = "#f0a800";
constexpr float NYALA_DALAM = 0.6f;
constexpr const char* WARNA_HURUF = "#7a4a00";
constexpr float Z_HURUF = 0.06f;       // the letters' faces, just proud of the inner disc (±0.05)
constexpr float PUTARAN_DETIK = 2.4f;  // one full turn

// The letter "Z" as a label of size 40 at 0.01 m per pixel would draw it: cap height about 0.29 m,
// 0.24 m wide, strokes 0.04 m. Built as three flat quads so that it batches with the coins.
constexpr float HURUF_SETENGAH_LEBAR = 0.12f, HURUF_SETENGAH_TINGGI = 0.145f, HURUF_GARIS = 0.04f;
constexpr float HURUF_MIRING = 0.055f;  // horizontal width of the diagonal stroke

// Spots of the ring, the storeys, the courts, the districts and the last three, in id order.
// How far a camera moves before the coins' lists are chosen again (each coin's level chosen with
// this much to spare, so none is coarser than its distance allows in between).
constexpr float LANGKAH_PILIH = 4.0f;
constexpr float LANGKAH_SUDUT = 10.0f * PI / 180.0f;  // and turns
constexpr int KOIN_CINCIN = 12;
constexpr float R_CINCIN_KOIN = 31.0f, SUDUT_CINCIN_KOIN = 0.26f;
constexpr float R_KORIDOR_KOIN = 10.6f, SUDUT_LANTAI_AWAL = 160.0f, SUDUT_LANTAI_LANGKAH = 47.0f;
constexpr float SKALA_LAPANGAN = 0.86f, SKALA_DISTRIK = 0.8f;
constexpr const char* DISTRIK_KOIN[] = {"taman", "akademi", "kreator", "ai", "care", "arena"};

void quad(Mesh& m, Vek3 a, Vek3 b, Vek3 c, Vek3 d, Vek3 n) {
  const auto i = static_cast<std::uint32_t>(m.posisi.size());
  for (Vek3 p : {a, b, c, d}) {
    m.posisi.push_back(p);
    m.normal.push_back(n);
    m.uv.push_back({0, 0});
  }
  m.indeks.insert(m.indeks.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// Both letters: the one at +Z read from +Z, and the same turned half round (yaw π) for -Z.
Mesh mesh_huruf() {
  Mesh m;
  const float w = HURUF_SETENGAH_LEBAR, h = HURUF_SETENGAH_TINGGI, g = HURUF_GARIS, d = HURUF_MIRING;
  for (float s : {1.0f, -1.0f}) {  // s = -1: x and z mirrored, which is the yaw π turn
    const float z = s * Z_HURUF;
    const Vek3 n{0, 0, s};
    auto p = [&](float x, float y) { return Vek3{s * x, y, z}; };
    // Counter-clockwise seen from the side the letter faces; the mirror keeps that true.
    quad(m, p(-w, h - g), p(w, h - g), p(w, h), p(-w, h), n);                    // top bar
    quad(m, p(-w, -h), p(w, -h), p(w, -h + g), p(-w, -h + g), n);                // bottom bar
    quad(m, p(-w, -h + g), p(-w + d, -h + g), p(w, h - g), p(w - d, h - g), n);  // diagonal
  }
  mesin::geometri::hitung_batas(m);
  return m;
}

// A disc standing upright, faces toward +Z and -Z: a cylinder turned a quarter turn about X.
Mesh mesh_cakram(float r, float tebal) {
  Mesh m = mesin::geometri::silinder(r, r, tebal, 24);
  const auto q = mesin::geometri::rotasi_sumbu({1, 0, 0}, PI / 2);
  for (auto& p : m.posisi) p = mesin::geometri::putar(q, p);
  for (auto& n : m.normal) n = mesin::geometri::putar(q, n);
  mesin::geometri::hitung_batas(m);
  return m;
}

}  // namespace

// All coins in one mesh, redrawn from the figures every frame: its three parts' materials differ
// only in colour and glow, so they draw as one part with a palette, as the static batches do (one
// part per material where they cannot).
class Dunia::KoinPutar : public mesin::Simpul {
 public:
  KoinPutar(mesin::Ruang& ruang, std::vector<Ogre::MaterialPtr> bahan)
      : mesin::Simpul(ruang, "koin"), _bahan(std::move(bahan)) {
    _bagian = {mesh_cakram(R_LUAR, TEBAL_LUAR), mesh_cakram(R_DALAM, TEBAL_DALAM), mesh_huruf()};
    if (auto palet = mesin::bahan_palet(_bahan, _uv); palet) {
      Mesh satu;
      for (std::size_t b = 0; b < _bagian.size(); ++b) {
        Mesh m = _bagian[b];
        m.uv.assign(m.posisi.size(), {_uv[b].x, _uv[b].y});
        mesin::geometri::tambahkan(satu, std::move(m));
      }
      _bagian = {std::move(satu)};
      _bahan = {palet};
    }
    for (const Mesh& m : _bagian) {
      auto& jauh = _jauh.emplace_back();
      for (std::size_t l = 0; l < mesin::geometri::N_JENJANG_SEDERHANA; ++l)
        jauh[l] = mesin::geometri::sederhanakan_dari_jauh(m, mesin::geometri::JENJANG_SEDERHANA[l], 1);
    }
    _pendengar.koin = this;
    atur_proses({});
  }

  ~KoinPutar() override {
    if (_entitas) lepas_objek(_entitas);
    _entitas = nullptr;
    if (_mesh && Ogre::MeshManager::getSingletonPtr()) Ogre::MeshManager::getSingleton().remove(_mesh);
  }

  // A figure under this node at `pos` (its spot raised to the coin's height).
  mesin::Simpul* tambah_figur(const std::string& id, const Ogre::Vector3& pos) {
    auto* f = tambah<mesin::Simpul>(id);
    f->atur_posisi(pos);
    _figur.push_back(f);
    return f;
  }

  // Makes the mesh once every figure exists.
  void siapkan() {
    if (_mesh || _figur.empty()) return;
    static int nomor = 0;
    auto& mm = Ogre::MeshManager::getSingleton();
    _mesh = mm.createManual("dunia/koin/" + std::to_string(nomor++), Ogre::RGN_DEFAULT);
    const std::size_t n_koin = _figur.size();
    Ogre::AxisAlignedBox batas;
    for (auto* f : _figur) {
      batas.merge(f->posisi() - Ogre::Vector3(R_LUAR));
      batas.merge(f->posisi() + Ogre::Vector3(R_LUAR));
    }
    for (std::size_t b = 0; b < _bagian.size(); ++b) {
      const Mesh& satu = _bagian[b];
      Ogre::SubMesh* sub = _mesh->createSubMesh();
      sub->useSharedVertices = false;
      sub->setMaterialName(_bahan[b]->getName(), _bahan[b]->getGroup());
      auto* vd = OGRE_NEW Ogre::VertexData();
      sub->vertexData = vd;
      vd->vertexCount = satu.posisi.size() * n_koin;
      auto* decl = vd->vertexDeclaration;
      std::size_t off = 0;
      off += decl->addElement(0, off, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
      off += decl->addElement(0, off, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
      off += decl->addElement(0, off, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0).getSize();
      auto vb = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
          off, vd->vertexCount, Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
      vd->vertexBufferBinding->setBinding(0, vb);
      _vb.push_back(vb);

      std::vector<std::uint16_t> idx;
      idx.reserve(satu.indeks.size() * n_koin);
      for (std::size_t k = 0; k < n_koin; ++k)
        for (auto i : satu.indeks) idx.push_back(static_cast<std::uint16_t>(i + k * satu.posisi.size()));
      auto ib = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
          Ogre::HardwareIndexBuffer::IT_16BIT, idx.size(), Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY);
      ib->writeData(0, idx.size() * 2, idx.data(), true);
      sub->indexData->indexBuffer = ib;
      sub->indexData->indexCount = idx.size();
      sub->indexData->indexStart = 0;
    }
    _mesh->_setBounds(batas, false);
    _mesh->_setBoundingSphereRadius(std::max(batas.getMinimum().length(), batas.getMaximum().length()));
    _mesh->load();
    _tulis();
    _entitas = ruang().sm()->createEntity(_mesh);
    _entitas->setCastShadows(false);  // small and hovering: not worth a shadow pass of their own
    _entitas->setListener(&_pendengar);
    pasang(_entitas);
  }

  void _proses(double dt) override {
    _waktu = std::fmod(_waktu + dt, static_cast<double>(PUTARAN_DETIK));
    const float yaw = static_cast<float>(_waktu / PUTARAN_DETIK) * 2 * PI;
    for (auto* f : _figur) f->atur_yaw(yaw);
    _tulis();
  }

  int jumlah_tampil() const { return _tampil; }
  Ogre::Entity* entitas() const { return _entitas; }

 private:
  // Every vertex of every coin from its figure's place and turn; a hidden figure's coin collapses.
  void _tulis() {
    if (_vb.empty()) return;
    const int sebelum = _tampil;
    _tampil = 0;
    for (auto* f : _figur) _tampil += f->terlihat() ? 1 : 0;
    if (_tampil != sebelum) _pilihan.lupakan();
    for (std::size_t b = 0; b < _bagian.size(); ++b) {
      const Mesh& satu = _bagian[b];
      auto* tulis = static_cast<float*>(_vb[b]->lock(Ogre::HardwareBuffer::HBL_DISCARD));
      for (auto* f : _figur) {
        const bool ada = f->terlihat();
        const Ogre::Vector3 pos = f->posisi();
        const Ogre::Matrix3 rot = [&] {
          Ogre::Matrix3 m;
          f->orientasi().ToRotationMatrix(m);
          return m;
        }();
        for (std::size_t i = 0; i < satu.posisi.size(); ++i) {
          const auto& p = satu.posisi[i];
          const auto& nr = satu.normal[i];
          const Ogre::Vector3 v = ada ? pos + rot * Ogre::Vector3(p.x, p.y, p.z) : pos;
          const Ogre::Vector3 n = rot * Ogre::Vector3(nr.x, nr.y, nr.z);
          *tulis++ = v.x, *tulis++ = v.y, *tulis++ = v.z;
          *tulis++ = n.x, *tulis++ = n.y, *tulis++ = n.z;
          if (i < satu.uv.size()) *tulis++ = satu.uv[i].x, *tulis++ = satu.uv[i].y;
          else *tulis++ = 0, *tulis++ = 0;
        }
      }
      _vb[b]->unlock();
    }
  }

  struct Pendengar : Ogre::MovableObject::Listener {
    KoinPutar* koin = nullptr;
    bool objectRendering(const Ogre::MovableObject* o, const Ogre::Camera* cam) override {
      const Ogre::Node* n = o->getParentNode();
      if (!n) return true;
      const Ogre::Affine3 ke = n->_getFullTransform().inverse();
      // A cone holding the view's frustum (about its corners); all round for other projections.
      float kerucut = PI;
      if (cam->getProjectionType() == Ogre::PT_PERSPECTIVE) {
        const float ty = std::tan(cam->getFOVy().valueRadians() / 2), tx = ty * cam->getAspectRatio();
        kerucut = std::atan(std::sqrt(tx * tx + ty * ty));
      }
      return koin->_pilih(ke * cam->getDerivedPosition(), (ke.linear() * cam->getDerivedDirection()).normalisedCopy(),
                          kerucut);
    }
  };

  // Each coin's triangles for an eye at `mata` (in this node's space); false when none is left.
  bool _pilih(const Ogre::Vector3& mata, const Ogre::Vector3& arah, float kerucut) {
    if (!_pilihan.perlu_ulang(mata, arah, kerucut)) return _ada;
    _ada = false;
    std::vector<std::uint16_t> idx;
    for (std::size_t b = 0; b < _bagian.size() && b < _mesh->getNumSubMeshes(); ++b) {
      const Mesh& satu = _bagian[b];
      idx.clear();
      for (std::size_t k = 0; k < _figur.size(); ++k) {
        if (!_figur[k]->terlihat()) continue;
        // In view from any eye within the step and any turn within its angle.
        const Ogre::Vector3 ke_koin = _figur[k]->posisi() - mata;
        const float d = ke_koin.length(), dekat = R_LUAR + LANGKAH_PILIH;
        if (d > dekat &&
            std::acos(std::clamp(ke_koin.dotProduct(arah) / d, -1.0f, 1.0f)) > kerucut + LANGKAH_SUDUT + std::asin(dekat / d))
          continue;
        const float jarak = d - dekat;
        const std::vector<std::uint32_t>* daftar = &satu.indeks;
        for (std::size_t l = 0; l < mesin::geometri::N_JENJANG_SEDERHANA; ++l)
          if (jarak >= mesin::geometri::JENJANG_SEDERHANA[l]) daftar = &_jauh[b][l];
        for (auto i : *daftar) idx.push_back(static_cast<std::uint16_t>(i + k * satu.posisi.size()));
      }
      Ogre::IndexData* data = _mesh->getSubMesh(static_cast<unsigned short>(b))->indexData;
      if (!idx.empty()) data->indexBuffer->writeData(0, idx.size() * 2, idx.data(), true);
      data->indexCount = idx.size();
      _ada = _ada || !idx.empty();
    }
    return _ada;
  }

  std::vector<Ogre::MaterialPtr> _bahan;
  std::vector<Ogre::Vector2> _uv;  // per material: its palette texel and glow
  std::vector<std::array<std::vector<std::uint32_t>, mesin::geometri::N_JENJANG_SEDERHANA>> _jauh;  // per part
  Pendengar _pendengar;
  mesin::PilihanMata _pilihan{LANGKAH_PILIH, LANGKAH_SUDUT};  // where the lists were last chosen for
  bool _ada = false;
  std::vector<Mesh> _bagian;
  std::vector<mesin::Simpul*> _figur;
  std::vector<Ogre::HardwareVertexBufferSharedPtr> _vb;
  Ogre::MeshPtr _mesh;
  Ogre::Entity* _entitas = nullptr;
  double _waktu = 0;
  int _tampil = 0;
};

std::vector<Ogre::Vector3> Dunia::titik_koin() {
  std::vector<Ogre::Vector3> t;
  for (int i = 0; i < KOIN_CINCIN; ++i) {
    const float s = i * 2 * PI / KOIN_CINCIN + SUDUT_CINCIN_KOIN;
    t.emplace_back(R_CINCIN_KOIN * std::cos(s), 0, R_CINCIN_KOIN * std::sin(s));
  }
  for (int n = 0; n < JUMLAH_LANTAI; ++n) {
    const float a = Ogre::Degree(SUDUT_LANTAI_AWAL + SUDUT_LANTAI_LANGKAH * n).valueRadians();
    t.push_back(_di_cincin(a, R_KORIDOR_KOIN, n * TINGGI_LANTAI));
    t.push_back(_di_cincin(a + PI, R_KORIDOR_KOIN, n * TINGGI_LANTAI));
  }
  for (const auto& l : LAPANGAN) t.push_back(_titik_lapangan(l.sudut_derajat) * SKALA_LAPANGAN);
  for (const char* k : DISTRIK_KOIN) t.push_back(pusat_distrik(k) * SKALA_DISTRIK);
  t.push_back(ASAL_GUDANG + Ogre::Vector3(-8.0f, 0, 9.5f));
  t.push_back(ASAL_GUDANG + Ogre::Vector3(8.0f, 0, 9.5f));
  t.push_back(ASAL_HALL + Ogre::Vector3(21.0f, 0, 3.0f));
  return t;
}

void Dunia::_sebar_koin() {
  if (_koin_putar) return;  // the coins exist once
  _koin_putar = _grup_gerak("koin")->tambah<KoinPutar>(std::vector<Ogre::MaterialPtr>{
      _bahan(WARNA_LUAR, NYALA_LUAR), _bahan(WARNA_DALAM, NYALA_DALAM), _bahan(WARNA_HURUF)});
  const auto titik = titik_koin();
  for (std::size_t i = 0; i < titik.size(); ++i) {
    const std::string id = "k" + std::to_string(i);
    koin.push_back({id, _koin_putar->tambah_figur(id, titik[i] + Ogre::Vector3(0, TINGGI_KOIN, 0))});
  }
  _koin_putar->siapkan();
}

int Dunia::koin_tampil() const { return _koin_putar ? _koin_putar->jumlah_tampil() : 0; }
mesin::Simpul* Dunia::koin_simpul() const { return _koin_putar; }

// ---- Interactive boards ----------------------------------------------------------------------

namespace {
constexpr const char* WARNA_BINGKAI = "#1f2638";
constexpr const char* WARNA_LAYAR = "#0d2a4f";
constexpr const char* WARNA_STRIP = "#4aa8ff";
constexpr const char* WARNA_TEKS_PAPAN = "#cfe6ff";
constexpr const char* TEKS_PAPAN = "INTERACTIVE BOARD\nStand in front of the board to choose a view.";
constexpr int UKURAN_TEKS_PAPAN = 28;
constexpr float JARAK_ZONA_PAPAN = 1.6f, R_ZONA_PAPAN = 2.2f;
}  // namespace

void Dunia::_papan_interaktif(const std::string& id, const Ogre::Vector3& pos, float rot, float lebar) {
  auto* g = tambah<mesin::Simpul>("papan " + id);
  g->atur_posisi(pos);
  g->atur_yaw(rot);
  _kotak({lebar + 0.25f, 2.45f, 0.12f}, {0, 1.9f, 0}, WARNA_BINGKAI, false, 0, g);
  _kotak({lebar, 2.2f, 0.04f}, {0, 1.9f, 0.07f}, WARNA_LAYAR, false, 1.0f, g);
  _kotak({lebar, 0.06f, 0.05f}, {0, 0.82f, 0.08f}, WARNA_STRIP, false, 2.0f, g);

  mesin::SpesLabel s;
  s.teks = TEKS_PAPAN;
  s.ukuran_font = UKURAN_TEKS_PAPAN;
  s.ukuran_piksel = 0.01f;
  s.warna = mesin::warna(WARNA_TEKS_PAPAN);
  s.lebar_bungkus = static_cast<int>(std::lround(lebar * 100 - 30));
  auto* label = g->tambah<mesin::Label>(s);
  label->atur_posisi({0, 1.95f, 0.1f});
  _papan_teks[id] = label;

  Zona z;
  z.jenis = "papan";
  z.id = id;
  z.pos = pos + Ogre::Vector3(std::sin(rot), 0, std::cos(rot)) * JARAK_ZONA_PAPAN;
  z.r = R_ZONA_PAPAN;
  zona.push_back(z);
}

void Dunia::tulis_papan(const std::string& id, const std::string& teks) {
  auto it = _papan_teks.find(id);
  if (it != _papan_teks.end() && it->second) it->second->atur_teks(teks);
}

}  // namespace skrip
