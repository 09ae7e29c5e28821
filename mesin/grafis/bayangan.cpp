#include "mesin/grafis/bayangan.hpp"

#include <Ogre.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "mesin/grafis/ruang.hpp"

namespace mesin {

static_assert(sizeof(geometri::Vek3) == 3 * sizeof(float), "positions are written to vertex buffers as they lie");

namespace {

Ogre::HardwareIndexBufferSharedPtr buffer_indeks(bool besar, std::size_t n, Ogre::HardwareBuffer::Usage guna) {
  return Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
      besar ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT, std::max<std::size_t>(n, 3),
      guna);
}

// Writes `n` indices from `dari` at index `ke` of the buffer, in its width.
void tulis_indeks(Ogre::HardwareIndexBuffer& ib, std::size_t ke, const std::uint32_t* dari, std::size_t n,
                  bool buang) {
  if (n == 0) return;
  if (ib.getType() == Ogre::HardwareIndexBuffer::IT_32BIT) {
    ib.writeData(ke * 4, n * 4, dari, buang);
  } else {
    std::vector<std::uint16_t> idx(dari, dari + n);
    ib.writeData(ke * 2, n * 2, idx.data(), buang);
  }
}

// `kapasitas` 0: the buffer holds `indeks`; else room for that many indices, filled per frame.
Ogre::MeshPtr mesh_posisi(const std::string& nama, const std::vector<geometri::Vek3>& posisi,
                          const std::vector<std::uint32_t>& indeks, std::size_t kapasitas) {
  using namespace Ogre;
  auto& mm = MeshManager::getSingleton();
  if (mm.resourceExists(nama, RGN_DEFAULT)) mm.remove(nama, RGN_DEFAULT);
  MeshPtr mesh = mm.createManual(nama, RGN_DEFAULT);
  SubMesh* sub = mesh->createSubMesh();
  sub->useSharedVertices = false;
  const std::size_t n = std::max<std::size_t>(posisi.size(), 1);
  auto* vd = OGRE_NEW VertexData();
  sub->vertexData = vd;
  vd->vertexCount = posisi.size();
  vd->vertexDeclaration->addElement(0, 0, VET_FLOAT3, VES_POSITION);
  auto vb = HardwareBufferManager::getSingleton().createVertexBuffer(3 * sizeof(float), n,
                                                                     HardwareBuffer::HBU_STATIC_WRITE_ONLY);
  std::vector<float> f(3 * n, 0.0f);
  for (std::size_t i = 0; i < posisi.size(); ++i) {
    f[3 * i] = posisi[i].x;
    f[3 * i + 1] = posisi[i].y;
    f[3 * i + 2] = posisi[i].z;
  }
  vb->writeData(0, f.size() * sizeof(float), f.data(), true);
  vd->vertexBufferBinding->setBinding(0, vb);
  const bool penuh = kapasitas == 0;
  auto ib = buffer_indeks(posisi.size() > 65535, penuh ? indeks.size() : kapasitas,
                          penuh ? HardwareBuffer::HBU_STATIC_WRITE_ONLY : HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
  if (penuh) tulis_indeks(*ib, 0, indeks.data(), indeks.size(), true);
  sub->indexData->indexBuffer = ib;
  sub->indexData->indexCount = penuh ? indeks.size() : 0;
  sub->indexData->indexStart = 0;
  AxisAlignedBox bb;
  for (const auto& p : posisi) bb.merge(Vector3(p.x, p.y, p.z));
  if (bb.isNull()) bb = AxisAlignedBox(Vector3::ZERO, Vector3::ZERO);
  mesh->_setBounds(bb, false);
  mesh->_setBoundingSphereRadius(std::max(bb.getMinimum().length(), bb.getMaximum().length()));
  mesh->load();
  return mesh;
}

// What the shadow of what lies in `b` (world bounds) sweeps: `b` cast along the light up to the
// shadow distance (as far as the shadow camera looks toward the sun). `lantai`: no shadow falls
// below this height, so none travels farther than down to it.
Ogre::AxisAlignedBox sapuan(const Ogre::AxisAlignedBox& b, const Ogre::Vector3& arah, float jangkau,
                            float lantai = -std::numeric_limits<float>::infinity()) {
  const float turun = b.getMaximum().y - lantai;
  const float sapu = arah.y < 0 ? std::clamp(turun / -arah.y, 0.0f, jangkau) : jangkau;
  Ogre::AxisAlignedBox hasil = b;
  hasil.merge(b.getMinimum() + arah * sapu);
  hasil.merge(b.getMaximum() + arah * sapu);
  return hasil;
}

// Whether what a shadow sweeps (`sapuan` of a caster's bounds) touches the part of the camera's
// view within the shadow distance. OGRE's focused shadow camera is a box round that part and its
// extrusion toward the sun: its corners hold what casts nowhere in view.
bool sapuan_terlihat(const Ogre::AxisAlignedBox& sapuan, float jangkau, const Ogre::Camera& k) {
  for (auto bidang : {Ogre::FRUSTUM_PLANE_NEAR, Ogre::FRUSTUM_PLANE_LEFT, Ogre::FRUSTUM_PLANE_RIGHT,
                      Ogre::FRUSTUM_PLANE_TOP, Ogre::FRUSTUM_PLANE_BOTTOM})
    if (k.getFrustumPlane(bidang).getSide(sapuan) == Ogre::Plane::NEGATIVE_SIDE) return false;
  const Ogre::Vector3 d = k.getDerivedDirection();
  const Ogre::Plane jauh(-d, k.getDerivedPosition() + d * jangkau);
  return jauh.getSide(sapuan) != Ogre::Plane::NEGATIVE_SIDE;
}

}  // namespace

// --- Kaster ----------------------------------------------------------------------------------

namespace {
// Below the lowest part, the floor its shadows are judged to fall to: steps and kerbs a little
// lower than anything standing on them.
constexpr float LANTAI_BAWAH = 1.0f;

// The lowest of the parts: what they shade lies above it (the ground under them).
float lantai(const std::vector<Kaster::Petak>& petak) {
  float y = std::numeric_limits<float>::max();
  for (const auto& p : petak)
    if (!p.batas.isNull()) y = std::min(y, p.batas.getMinimum().y - LANTAI_BAWAH);
  return y;
}

// What every caster's shadow falls to at the lowest: the lowest static part's floor, in the
// world (a world's casters stand on its ground), and the sun's direction; zero before any world
// made its shadow-only meshes, and then every piece casts as OGRE finds it.
float lantai_dunia = std::numeric_limits<float>::max();
Ogre::Vector3 arah_dunia = Ogre::Vector3::ZERO;

// A piece that casts on its own (a figure and what it wears, a door leaf, a drone) is drawn into
// the shadow map only when its shadow can reach the view, as the shadow-only meshes are: OGRE's
// shadow camera takes whatever lies in its box, which holds casters whose shadows fall far off.
struct PenyaringKaster : Ogre::MovableObject::Listener {
  bool objectRendering(const Ogre::MovableObject* o, const Ogre::Camera* cam) override {
    return kaster_menaungi_pandangan(*o, *cam);
  }
};
}  // namespace

bool kaster_menaungi_pandangan(const Ogre::MovableObject& o, const Ogre::Camera& cam) {
  Ogre::SceneManager* sm = cam.getSceneManager();
  if (sm->_getCurrentRenderStage() != Ogre::SceneManager::IRS_RENDER_TO_TEXTURE) return true;
  const float jangkau = sm->getShadowFarDistance();
  const Ogre::Camera* k = Lingkungan::kamera_peta_bayangan();
  if (jangkau <= 0 || !k || arah_dunia.isZeroLength()) return true;
  const float lantai = std::min(lantai_dunia, o.getWorldBoundingBox(true).getMinimum().y - LANTAI_BAWAH);
  return sapuan_terlihat(sapuan(o.getWorldBoundingBox(true), arah_dunia, jangkau, lantai), jangkau, *k);
}

void saring_kaster(Ogre::MovableObject& o) {
  static PenyaringKaster penyaring;  // outlives every object it listens to
  if (!o.getListener() && o.getMovableType() == "Entity") o.setListener(&penyaring);
}

// Only the shadow pass draws it, and there only what can shade the view.
struct Kaster::Pendengar : Ogre::MovableObject::Listener {
  Kaster* kaster;
  Ogre::Vector3 arah;
  unsigned long bingkai = 0;  // the last frame whose shadow pass drew it, plus one
  bool objectRendering(const Ogre::MovableObject* o, const Ogre::Camera* cam) override {
    Ogre::SceneManager* sm = cam->getSceneManager();
    if (sm->_getCurrentRenderStage() != Ogre::SceneManager::IRS_RENDER_TO_TEXTURE) return false;
    const float jangkau = sm->getShadowFarDistance();
    const Ogre::Camera* k = Lingkungan::kamera_peta_bayangan();
    if (!k) k = kaster->ruang().kamera().ogre_kamera();
    const bool semua = jangkau <= 0 || arah.isZeroLength() || !k;
    if (!semua && !sapuan_terlihat(sapuan(o->getWorldBoundingBox(true), arah, jangkau), jangkau, *k)) return false;
    // Picked here, as the shadow camera finds what it draws: the draw follows at once.
    if (!kaster->_petak.empty() && !kaster->_pilih_petak(o->getParentNode()->_getFullTransform(), semua ? nullptr : k, jangkau))
      return false;
    bingkai = Ogre::Root::getSingleton().getNextFrameNumber();
    return true;
  }
};

Kaster::Kaster(Ruang& ruang, const std::vector<geometri::Vek3>& posisi, std::vector<std::uint32_t> indeks,
               const Ogre::Vector3& arah_matahari, std::vector<Petak> petak, std::vector<std::uint16_t> indeks_petak)
    : Simpul(ruang, "kaster"), _pendengar(std::make_unique<Pendengar>()) {
  static int nomor = 0;
  atur_dinamis(true);  // never batched
  if (!petak.empty()) {
    _petak = std::move(petak);
    _indeks = std::move(indeks_petak);
    // The draw's buffer starts at a quarter of the triangles and grows to the most a view took.
    _kapasitas = std::max<std::size_t>(_indeks.size() / 4, 3);
    _lantai = lantai(_petak);
  }
  _segitiga = (_petak.empty() ? indeks.size() : _indeks.size()) / 3;
  _mesh = mesh_posisi("kaster/" + std::to_string(nomor++), posisi, indeks, _petak.empty() ? 0 : _kapasitas);
  auto* e = ruang.sm()->createEntity(_mesh);
  // The caster's own material, so its pass (culling included) is the shadow pass's.
  auto bahan = Ogre::MaterialManager::getSingleton().getByName("Telvira/Kaster", Ogre::RGN_INTERNAL);
  if (bahan) e->setMaterial(bahan);
  e->setCastShadows(true);
  _pendengar->kaster = this;
  _pendengar->arah = arah_matahari;
  e->setListener(_pendengar.get());
  pasang(e);
}

bool Kaster::_pilih_petak(const Ogre::Affine3& ke_dunia, const Ogre::Camera* k, float jangkau) {
  std::vector<std::uint32_t> pilih;
  pilih.reserve(_petak.size());
  const float lantai = (ke_dunia * Ogre::Vector3(0, _lantai, 0)).y;
  _dalam_jarak.resize(_petak.size(), 1);
  // What the parts' shadows sweep in the world, made again only when the node moved, the reach
  // changed or the parts did.
  if (_sapuan.size() != _petak.size() || ke_dunia != _ke_dunia || jangkau != _jangkau_sapuan) {
    _ke_dunia = ke_dunia;
    _jangkau_sapuan = jangkau;
    _sapuan.resize(_petak.size());
    for (std::size_t i = 0; i < _petak.size(); ++i) {
      Ogre::AxisAlignedBox b = _petak[i].batas;
      b.transform(ke_dunia);
      _sapuan[i] = sapuan(b, _pendengar->arah, jangkau, lantai);
    }
  }
  for (std::uint32_t i = 0; i < _petak.size(); ++i) {
    const Petak& p = _petak[i];
    if (k && p.jarak > 0) {
      // As the world's ranges are judged: from the camera the frame is drawn through.
      const float d = (ke_dunia * p.titik).distance(k->getDerivedPosition());
      if (_dalam_jarak[i] && d > p.jarak + p.margin) _dalam_jarak[i] = 0;
      else if (!_dalam_jarak[i] && d < p.jarak - p.margin) _dalam_jarak[i] = 1;
      if (!_dalam_jarak[i]) continue;
    }
    if (k && !sapuan_terlihat(_sapuan[i], jangkau, *k)) continue;
    pilih.push_back(i);
  }
  if (pilih.empty()) return false;
  auto* data = _mesh->getSubMesh(0)->indexData;
  if (data->indexCount == 0) _terpilih.clear();  // the parts were replaced
  if (pilih == _terpilih && data->indexCount > 0) return true;
  _terpilih = std::move(pilih);
  std::size_t n = 0;
  for (std::uint32_t i : _terpilih) n += _petak[i].jumlah;
  if (n > _kapasitas) {
    _kapasitas = std::min(_indeks.size(), std::max(n, _kapasitas + _kapasitas / 2));
    data->indexBuffer = buffer_indeks(data->indexBuffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT, _kapasitas,
                                      Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
  }
  std::vector<std::uint32_t> isi;
  isi.reserve(n);
  for (std::uint32_t i : _terpilih) {
    const Petak& p = _petak[i];
    for (std::uint32_t k = p.awal; k < p.awal + p.jumlah; ++k) isi.push_back(p.dasar + _indeks[k]);
  }
  tulis_indeks(*data->indexBuffer, 0, isi.data(), isi.size(), true);
  data->indexStart = 0;
  data->indexCount = n;
  return true;
}

void Kaster::ganti(const std::vector<geometri::Vek3>& posisi, std::vector<Petak> petak,
                   std::vector<std::uint16_t> indeks_petak) {
  using namespace Ogre;
  SubMesh* sub = _mesh->getSubMesh(0);
  VertexData* vd = sub->vertexData;
  const bool besar = posisi.size() > 65535;
  const bool besar_dulu = sub->indexData->indexBuffer->getType() == HardwareIndexBuffer::IT_32BIT;
  if (posisi.size() > _kapasitas_titik || besar != besar_dulu) {
    _kapasitas_titik = std::max(posisi.size(), _kapasitas_titik + _kapasitas_titik / 2);
    vd->vertexBufferBinding->setBinding(
        0, HardwareBufferManager::getSingleton().createVertexBuffer(3 * sizeof(float), std::max<std::size_t>(_kapasitas_titik, 1),
                                                                    HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE));
    sub->indexData->indexBuffer = buffer_indeks(besar, _kapasitas, HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
  }
  if (!posisi.empty())
    vd->vertexBufferBinding->getBuffer(0)->writeData(0, posisi.size() * 3 * sizeof(float), posisi.data(), true);
  vd->vertexCount = posisi.size();
  _petak = std::move(petak);
  _indeks = std::move(indeks_petak);
  _segitiga = _indeks.size() / 3;
  _terpilih.clear();
  _dalam_jarak.clear();
  _sapuan.clear();
  sub->indexData->indexCount = 0;
  _lantai = lantai(_petak);
  AxisAlignedBox bb;
  for (const auto& p : _petak) bb.merge(p.batas);
  if (bb.isNull()) bb = AxisAlignedBox(Vector3::ZERO, Vector3::ZERO);
  _mesh->_setBounds(bb, false);
  _mesh->_setBoundingSphereRadius(std::max(bb.getMinimum().length(), bb.getMaximum().length()));
  ogre()->needUpdate();
}

bool Kaster::tergambar() const {
  return _pendengar->bingkai != 0 && _pendengar->bingkai + 1 >= Ogre::Root::getSingleton().getNextFrameNumber();
}

std::size_t Kaster::segitiga_tergambar() const {
  if (!tergambar()) return 0;
  return _petak.empty() ? _segitiga : _mesh->getSubMesh(0)->indexData->indexCount / 3;
}

Kaster::~Kaster() {
  for (auto* o : objek()) o->setListener(nullptr);
  if (_mesh && Ogre::MeshManager::getSingletonPtr()) Ogre::MeshManager::getSingleton().remove(_mesh);
}

// --- BayanganStatis ----------------------------------------------------------------------------

BayanganStatis::BayanganStatis(float sel, const Ogre::Vector3& arah_matahari, float jangkau)
    : _sel(std::max(0.0f, sel)),
      _arah(arah_matahari.isZeroLength() ? Ogre::Vector3::ZERO : arah_matahari.normalisedCopy()),
      _jangkau(std::max(0.0f, jangkau)) {}

float BayanganStatis::jangkau_bayangan(Ruang& ruang) {
  if (arah_matahari(ruang).isZeroLength()) return 0;
  return std::max(0.0f, ruang.sm()->getShadowFarDistance());
}

Ogre::Vector3 BayanganStatis::arah_matahari(Ruang& ruang) {
  auto& l = ruang.lingkungan();
  if (!l.matahari() || !l.matahari()->getCastShadows()) return Ogre::Vector3::ZERO;
  return l.arah_matahari();
}

bool BayanganStatis::bahan_kaster(const Ogre::MaterialPtr& bahan) {
  if (!bahan || bahan->getNumTechniques() == 0) return false;
  return !bahan->getTechnique(0)->isTransparent() || bahan->getTransparencyCastsShadows();
}

void BayanganStatis::tambah(const geometri::Mesh& data, bool dua_sisi) {
  if (data.kosong()) return;
  const auto& b = data.batas;
  const Ogre::Vector3 c =
      _bingkai * Ogre::Vector3((b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, (b.min.z + b.max.z) / 2);
  const Kunci k = _kunci_sel(c.x, c.y, c.z);
  _tambah(&k, data, nullptr, dua_sisi);
}

bool BayanganStatis::tambah_sebar(const geometri::Mesh& data, bool dua_sisi, float jarak) {
  if (!_lewat_jangkau(jarak)) return false;
  if (!data.kosong()) _tambah(nullptr, data, nullptr, dua_sisi);
  return true;
}

BayanganStatis::Kunci BayanganStatis::_kunci_sel(float x, float y, float z) const {
  if (_sel <= 0) return {0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  return {static_cast<int>(std::floor(x / _sel)), static_cast<int>(std::floor(z / _sel)), 0.0f,
          std::floor(y / TINGGI_SEL_BAYANGAN), 0.0f, 0.0f, 0.0f};
}

bool BayanganStatis::ambil(Jala& j, const Ogre::Affine3& ke_bingkai, const geometri::Mesh* kasar) {
  if (!j.bayangan() || !j.bentuk() || j.bentuk()->data.kosong() || !bahan_kaster(j.bahan())) return false;
  const auto* t = j.bahan()->getTechnique(0);
  const bool dua_sisi = t->getNumPasses() > 0 && t->getPass(0)->getCullingMode() == Ogre::CULL_NONE;
  const Ogre::Affine3 ke_akar = _bingkai * ke_bingkai;
  if (j.punya_jarak() && !_lewat_jangkau(j.jarak_akhir())) {
    // Shown and hidden with the node: a caster of its own range at its place.
    const Ogre::Vector3 p = ke_akar * Ogre::Vector3::ZERO;
    const Kunci k{0, 0, p.x, p.y, p.z, j.jarak_akhir(), j.jarak_margin()};
    _tambah(&k, kasar ? *kasar : j.bentuk()->data, &ke_bingkai, dua_sisi);
  } else {
    // A batch may span the whole area: its faces go to the cells they lie in.
    _tambah(nullptr, kasar ? *kasar : j.bentuk()->data, &ke_bingkai, dua_sisi);
  }
  j.atur_bayangan(false);
  return true;
}

void BayanganStatis::_tambah(const Kunci* tetap, const geometri::Mesh& data, const Ogre::Affine3* m_asal,
                             bool dua_sisi) {
  const bool dibingkai = _bingkai != Ogre::Affine3::IDENTITY;
  const Ogre::Affine3 mb = m_asal ? (dibingkai ? _bingkai * *m_asal : *m_asal) : _bingkai;
  const Ogre::Affine3* m = m_asal || dibingkai ? &mb : nullptr;
  const bool cermin = m && m->linear().Determinant() < 0;
  std::vector<geometri::Vek3> dunia(data.posisi);
  if (m)
    for (auto& p : dunia) {
      const Ogre::Vector3 v = *m * Ogre::Vector3(p.x, p.y, p.z);
      p = {v.x, v.y, v.z};
    }
  // Each kept vertex once per cell, numbered as it is first used there.
  constexpr auto TIDAK = std::numeric_limits<std::uint32_t>::max();
  std::map<Kunci, std::vector<std::uint32_t>> nomor_sel;
  auto sisipkan = [&](const Kunci& k, std::initializer_list<std::uint32_t> sudut) {
    Isi& isi = _isi[k];
    auto& baru = nomor_sel[k];
    if (baru.empty()) baru.assign(dunia.size(), TIDAK);
    for (std::uint32_t i : sudut) {
      if (baru[i] == TIDAK) {
        baru[i] = static_cast<std::uint32_t>(isi.posisi.size());
        isi.posisi.push_back(dunia[i]);
      }
      isi.indeks.push_back(baru[i]);
    }
  };
  const geometri::Vek3 L{_arah.x, _arah.y, _arah.z};
  const bool semua = _arah.isZeroLength();
  const std::size_t n = dunia.size();
  for (std::size_t t = 0; t + 2 < data.indeks.size(); t += 3) {
    std::uint32_t a = data.indeks[t], b = data.indeks[t + 1], c = data.indeks[t + 2];
    if (a >= n || b >= n || c >= n) continue;
    if (cermin) std::swap(b, c);
    const Kunci k = tetap ? *tetap
                          : _kunci_sel((dunia[a].x + dunia[b].x + dunia[c].x) / 3, (dunia[a].y + dunia[b].y + dunia[c].y) / 3,
                                       (dunia[a].z + dunia[b].z + dunia[c].z) / 3);
    if (!semua) {
      // The shadow pass draws the faces that look toward the sun (and both sides of two-sided
      // pieces); a face seen edge-on covers no texel.
      const float d = geometri::titik(geometri::silang(dunia[b] - dunia[a], dunia[c] - dunia[a]), L);
      if (d == 0) continue;
      if (d > 0) {
        if (!dua_sisi) continue;
        std::swap(b, c);
      }
    } else if (dua_sisi) {
      sisipkan(k, {a, c, b});
    }
    sisipkan(k, {a, b, c});
  }
}

void BayanganStatis::_las(Isi& isi) {
  struct Beda {
    std::size_t operator()(const geometri::Vek3& v) const {
      std::uint32_t b[3];
      std::memcpy(b, &v, sizeof b);
      return (static_cast<std::size_t>(b[0]) * 73856093u) ^ (static_cast<std::size_t>(b[1]) * 19349663u) ^
             (static_cast<std::size_t>(b[2]) * 83492791u);
    }
  };
  struct Sama {
    bool operator()(const geometri::Vek3& a, const geometri::Vek3& b) const {
      return a.x == b.x && a.y == b.y && a.z == b.z;
    }
  };
  std::unordered_map<geometri::Vek3, std::uint32_t, Beda, Sama> nomor;
  nomor.reserve(isi.posisi.size());
  std::vector<geometri::Vek3> posisi;
  std::vector<std::uint32_t> baru(isi.posisi.size());
  for (std::size_t i = 0; i < isi.posisi.size(); ++i) {
    auto [it, ada] = nomor.try_emplace(isi.posisi[i], static_cast<std::uint32_t>(posisi.size()));
    if (ada) posisi.push_back(isi.posisi[i]);
    baru[i] = it->second;
  }
  for (auto& i : isi.indeks) i = baru[i];
  isi.posisi = std::move(posisi);
}

std::size_t BayanganStatis::pasang(Simpul& akar, const std::string& nama) {
  std::size_t n = 0;
  Simpul* wadah = nullptr;
  auto tambah = [&](const std::vector<geometri::Vek3>& posisi, std::vector<std::uint32_t> indeks,
                    std::vector<Kaster::Petak> petak = {}, std::vector<std::uint16_t> indeks_petak = {}) {
    if (!wadah) {
      wadah = akar.tambah<Simpul>(nama);
      wadah->atur_dinamis(true);
    }
    ++n;
    return wadah->tambah<Kaster>(posisi, std::move(indeks), _arah, std::move(petak), std::move(indeks_petak));
  };
  // The cells, then the ranged nodes' casters: the parts of one mesh, in the order of their keys
  // (neighbouring cells along X together). Depth wants positions only: the corners a piece
  // repeats for its normals are one vertex here.
  std::vector<geometri::Vek3> posisi;
  std::vector<std::uint16_t> indeks;
  std::vector<Kaster::Petak> petak;
  Ogre::AxisAlignedBox semua;
  for (auto& [k, isi] : _isi) {
    if (isi.indeks.empty()) continue;
    _las(isi);
    if (isi.posisi.size() > 65536) continue;  // too large for a part's own numbering: a mesh of its own
    Kaster::Petak p;
    p.awal = static_cast<std::uint32_t>(indeks.size());
    p.jumlah = static_cast<std::uint32_t>(isi.indeks.size());
    p.dasar = static_cast<std::uint32_t>(posisi.size());
    p.jarak = std::get<5>(k);
    if (p.jarak > 0) {
      p.titik = {std::get<2>(k), std::get<3>(k), std::get<4>(k)};
      p.margin = std::get<6>(k);
    }
    indeks.insert(indeks.end(), isi.indeks.begin(), isi.indeks.end());
    for (const auto& v : isi.posisi) p.batas.merge(Ogre::Vector3(v.x, v.y, v.z));
    posisi.insert(posisi.end(), isi.posisi.begin(), isi.posisi.end());
    semua.merge(p.batas);
    petak.push_back(p);
    isi = {};
  }
  if (!petak.empty() && !_arah.isZeroLength()) {
    arah_dunia = _arah;
    const float y = (akar.transform_dunia() * Ogre::Vector3(0, lantai(petak), 0)).y;
    lantai_dunia = std::min(lantai_dunia, y);
  }
  if (!petak.empty()) {
    const Ogre::Vector3 tengah = semua.getCenter();
    for (auto& p : posisi) p = {p.x - tengah.x, p.y - tengah.y, p.z - tengah.z};
    for (auto& p : petak) {
      p.batas = {p.batas.getMinimum() - tengah, p.batas.getMaximum() - tengah};
      p.titik -= tengah;
    }
    tambah(posisi, {}, std::move(petak), std::move(indeks))->atur_posisi(tengah);
  }
  for (auto& [k, isi] : _isi) {
    if (isi.indeks.empty()) continue;
    Ogre::Vector3 tengah{std::get<2>(k), std::get<3>(k), std::get<4>(k)};
    if (std::get<5>(k) <= 0) {
      Ogre::AxisAlignedBox bb;
      for (const auto& p : isi.posisi) bb.merge(Ogre::Vector3(p.x, p.y, p.z));
      tengah = bb.getCenter();
    }
    for (auto& p : isi.posisi) p = {p.x - tengah.x, p.y - tengah.y, p.z - tengah.z};
    auto* kaster = tambah(isi.posisi, std::move(isi.indeks));
    kaster->atur_posisi(tengah);
    if (std::get<5>(k) > 0) kaster->atur_jarak(std::get<5>(k), std::get<6>(k));
  }
  _isi.clear();
  return n;
}

std::size_t BayanganStatis::jumlah_segitiga() const {
  std::size_t n = 0;
  for (const auto& [k, isi] : _isi) n += isi.indeks.size() / 3;
  return n;
}

}  // namespace mesin
