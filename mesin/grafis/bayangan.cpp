#include "mesin/grafis/bayangan.hpp"

#include <Ogre.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "mesin/grafis/ruang.hpp"

namespace mesin {

namespace {

Ogre::MeshPtr mesh_posisi(const std::string& nama, const std::vector<geometri::Vek3>& posisi,
                          const std::vector<std::uint32_t>& indeks) {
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
  const bool besar = posisi.size() > 65535;
  const std::size_t ni = std::max<std::size_t>(indeks.size(), 3);
  auto ib = HardwareBufferManager::getSingleton().createIndexBuffer(
      besar ? HardwareIndexBuffer::IT_32BIT : HardwareIndexBuffer::IT_16BIT, ni, HardwareBuffer::HBU_STATIC_WRITE_ONLY);
  if (besar) {
    std::vector<std::uint32_t> idx(indeks);
    idx.resize(ni, 0);
    ib->writeData(0, idx.size() * 4, idx.data(), true);
  } else {
    std::vector<std::uint16_t> idx(indeks.begin(), indeks.end());
    idx.resize(ni, 0);
    ib->writeData(0, idx.size() * 2, idx.data(), true);
  }
  sub->indexData->indexBuffer = ib;
  sub->indexData->indexCount = indeks.size();
  sub->indexData->indexStart = 0;
  AxisAlignedBox bb;
  for (const auto& p : posisi) bb.merge(Vector3(p.x, p.y, p.z));
  if (bb.isNull()) bb = AxisAlignedBox(Vector3::ZERO, Vector3::ZERO);
  mesh->_setBounds(bb, false);
  mesh->_setBoundingSphereRadius(std::max(bb.getMinimum().length(), bb.getMaximum().length()));
  mesh->load();
  return mesh;
}

}  // namespace

// --- Kaster ----------------------------------------------------------------------------------

// Only the shadow pass draws it, and there only when its shadow, cast along the light up to the
// shadow distance (as far as the shadow camera looks toward the sun), can touch the part of the
// camera's view within that distance. OGRE's focused shadow camera is a box round that part and
// its extrusion toward the sun: its corners hold cells whose shadows fall nowhere in view.
struct Kaster::Pendengar : Ogre::MovableObject::Listener {
  Kaster* kaster;
  Ogre::Vector3 arah;
  unsigned long bingkai = 0;  // the last frame whose shadow pass drew it, plus one
  bool objectRendering(const Ogre::MovableObject* o, const Ogre::Camera* cam) override {
    Ogre::SceneManager* sm = cam->getSceneManager();
    if (sm->_getCurrentRenderStage() != Ogre::SceneManager::IRS_RENDER_TO_TEXTURE) return false;
    if (!digambar(o, cam, sm)) return false;
    bingkai = Ogre::Root::getSingleton().getNextFrameNumber();
    return true;
  }
  bool digambar(const Ogre::MovableObject* o, const Ogre::Camera* cam, Ogre::SceneManager* sm) const {
    const float jangkau = sm->getShadowFarDistance();
    const Ogre::Camera* k = Lingkungan::kamera_peta_bayangan();
    if (!k) k = kaster->ruang().kamera().ogre_kamera();
    if (jangkau <= 0 || arah.isZeroLength() || !k) return true;
    const Ogre::AxisAlignedBox& b = o->getWorldBoundingBox(true);
    Ogre::AxisAlignedBox sapuan = b;
    sapuan.merge(b.getMinimum() + arah * jangkau);
    sapuan.merge(b.getMaximum() + arah * jangkau);
    for (auto bidang : {Ogre::FRUSTUM_PLANE_NEAR, Ogre::FRUSTUM_PLANE_LEFT, Ogre::FRUSTUM_PLANE_RIGHT,
                        Ogre::FRUSTUM_PLANE_TOP, Ogre::FRUSTUM_PLANE_BOTTOM})
      if (k->getFrustumPlane(bidang).getSide(sapuan) == Ogre::Plane::NEGATIVE_SIDE) return false;
    const Ogre::Vector3 d = k->getDerivedDirection();
    const Ogre::Plane jauh(-d, k->getDerivedPosition() + d * jangkau);
    return jauh.getSide(sapuan) != Ogre::Plane::NEGATIVE_SIDE;
  }
};

Kaster::Kaster(Ruang& ruang, const std::vector<geometri::Vek3>& posisi, const std::vector<std::uint32_t>& indeks,
               const Ogre::Vector3& arah_matahari)
    : Simpul(ruang, "kaster"), _pendengar(std::make_unique<Pendengar>()), _segitiga(indeks.size() / 3) {
  static int nomor = 0;
  atur_dinamis(true);  // never batched
  _mesh = mesh_posisi("kaster/" + std::to_string(nomor++), posisi, indeks);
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

bool Kaster::tergambar() const {
  return _pendengar->bingkai != 0 && _pendengar->bingkai + 1 >= Ogre::Root::getSingleton().getNextFrameNumber();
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
  const Ogre::Vector3 c = _bingkai * Ogre::Vector3((b.min.x + b.max.x) / 2, 0, (b.min.z + b.max.z) / 2);
  const Kunci k = _kunci_sel(c.x, c.z);
  _tambah(&k, data, nullptr, dua_sisi);
}

bool BayanganStatis::tambah_sebar(const geometri::Mesh& data, bool dua_sisi, float jarak) {
  if (!_lewat_jangkau(jarak)) return false;
  if (!data.kosong()) _tambah(nullptr, data, nullptr, dua_sisi);
  return true;
}

BayanganStatis::Kunci BayanganStatis::_kunci_sel(float x, float z) const {
  if (_sel <= 0) return {0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  return {static_cast<int>(std::floor(x / _sel)), static_cast<int>(std::floor(z / _sel)), 0.0f, 0.0f, 0.0f, 0.0f,
          0.0f};
}

bool BayanganStatis::ambil(Jala& j, const Ogre::Affine3& ke_bingkai) {
  if (!j.bayangan() || !j.bentuk() || j.bentuk()->data.kosong() || !bahan_kaster(j.bahan())) return false;
  const auto* t = j.bahan()->getTechnique(0);
  const bool dua_sisi = t->getNumPasses() > 0 && t->getPass(0)->getCullingMode() == Ogre::CULL_NONE;
  const Ogre::Affine3 ke_akar = _bingkai * ke_bingkai;
  if (j.punya_jarak() && !_lewat_jangkau(j.jarak_akhir())) {
    // Shown and hidden with the node: a caster of its own range at its place.
    const Ogre::Vector3 p = ke_akar * Ogre::Vector3::ZERO;
    const Kunci k{0, 0, p.x, p.y, p.z, j.jarak_akhir(), j.jarak_margin()};
    _tambah(&k, j.bentuk()->data, &ke_bingkai, dua_sisi);
  } else {
    // A batch may span the whole area: its faces go to the cells they lie in.
    _tambah(nullptr, j.bentuk()->data, &ke_bingkai, dua_sisi);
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
                          : _kunci_sel((dunia[a].x + dunia[b].x + dunia[c].x) / 3, (dunia[a].z + dunia[b].z + dunia[c].z) / 3);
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

std::size_t BayanganStatis::pasang(Simpul& akar, const std::string& nama) {
  std::size_t n = 0;
  Simpul* wadah = nullptr;
  for (auto& [k, isi] : _isi) {
    if (isi.indeks.empty()) continue;
    const float jarak = std::get<5>(k);
    Ogre::Vector3 tengah;
    if (jarak > 0) {
      tengah = {std::get<2>(k), std::get<3>(k), std::get<4>(k)};
    } else {
      Ogre::AxisAlignedBox bb;
      for (const auto& p : isi.posisi) bb.merge(Ogre::Vector3(p.x, p.y, p.z));
      tengah = bb.getCenter();
    }
    for (auto& p : isi.posisi) p = {p.x - tengah.x, p.y - tengah.y, p.z - tengah.z};
    if (!wadah) {
      wadah = akar.tambah<Simpul>(nama);
      wadah->atur_dinamis(true);
    }
    auto* kaster = wadah->tambah<Kaster>(isi.posisi, isi.indeks, _arah);
    kaster->atur_posisi(tengah);
    if (jarak > 0) kaster->atur_jarak(jarak, std::get<6>(k));
    ++n;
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
