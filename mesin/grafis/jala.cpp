/*
 * Turns geometry into OGRE meshes and hangs them in the scene as nodes. Shapes built from
 * parameters are cached by key, so equal requests share one mesh; a shape without a key lives as
 * long as its holders. Far levels are either meshes of their own or further index lists over the
 * same vertices. A `Jala` keeps the shape it was given apart from the one it shows: under a
 * triplanar material it queues itself with its `Ruang`, and `segarkan_uv` then shows a copy whose
 * UVs come from the node's world transform.
 */
#include "mesin/grafis/jala.hpp"

#include <algorithm>

#include <Ogre.h>
#include <OgreDistanceLodStrategy.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/jumlah_lampu.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/grafis/shader.hpp"

namespace mesin {

namespace {

// Registers its own clearing at first use. The hook also resets `terdaftar`, so a cache filled
// again after a closing registers once more.
std::map<std::string, BentukPtr>& cache() {
  // Never destroyed at exit: the window releases it before OGRE goes, whatever the static order.
  static auto* c = new std::map<std::string, BentukPtr>();
  static bool terdaftar = false;
  if (!terdaftar) {
    terdaftar = true;
    shader::saat_tutup([] {
      cache().clear();
      terdaftar = false;
    });
  }
  return *c;
}

// Number in the mesh names, never set back: `buat_mesh_ogre` removes a mesh whose name it is asked
// to reuse, so a repeated number would take a mesh from a shape still in use.
int g_nomor = 0;

// Keys hold five significant digits: 1 and 1.000001 both give "1", and the second request gets the
// first one's mesh.
std::string k(float v) {
  char b[24];
  std::snprintf(b, sizeof b, "%.5g", v);
  return b;
}

// `buat` runs only when the key is new; `bentuk::dari` then stores the result under it.
BentukPtr dicache(const std::string& kunci, const std::function<geometri::Mesh()>& buat) {
  auto& c = cache();
  if (auto it = c.find(kunci); it != c.end()) return it->second;
  auto b = bentuk::dari(buat(), kunci);
  return b;
}

}  // namespace

Ogre::MeshPtr buat_mesh_ogre(const std::string& nama, const geometri::Mesh& d, const std::string& bahan,
                             const std::string& grup_diminta) {
  using namespace Ogre;
  const std::string& grup = grup_diminta.empty() ? RGN_DEFAULT : grup_diminta;
  auto& mm = MeshManager::getSingleton();
  auto& rgm = ResourceGroupManager::getSingleton();
  if (!rgm.resourceGroupExists(grup)) rgm.createResourceGroup(grup);
  // The manager refuses a second mesh of the same name in a group, so the older one goes first.
  if (mm.resourceExists(nama, grup)) mm.remove(nama, grup);
  MeshPtr mesh = mm.createManual(nama, grup);
  SubMesh* sub = mesh->createSubMesh();
  sub->useSharedVertices = false;
  sub->setMaterialName(bahan);
  const std::size_t n = d.posisi.size();
  auto* vd = OGRE_NEW VertexData();
  sub->vertexData = vd;
  vd->vertexCount = n;
  VertexDeclaration* decl = vd->vertexDeclaration;
  std::size_t off = 0;
  off += decl->addElement(0, off, VET_FLOAT3, VES_POSITION).getSize();
  // Normals in signed bytes: within half a degree, a quarter of the floats' memory.
  off += decl->addElement(0, off, VET_BYTE4_NORM, VES_NORMAL).getSize();
  off += decl->addElement(0, off, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0).getSize();
  // Colours count only when there is one per vertex; otherwise the element is left out altogether.
  // Missing normals and UVs are filled in below instead, with straight up and zero.
  const bool warna = d.warna.size() == n && n > 0;
  if (warna) off += decl->addElement(0, off, VET_UBYTE4_NORM, VES_DIFFUSE).getSize();
  // 24 bytes a vertex (12 position, 4 normal, 8 UV), 28 with colour. The writes below rely on this
  // order: in floats, the normal is at 3, the UV at 4 and 5, the colour at 6.
  const std::size_t langkah = off;
  auto vb = HardwareBufferManager::getSingleton().createVertexBuffer(langkah, std::max<std::size_t>(n, 1),
                                                                     HardwareBuffer::HBU_STATIC_WRITE_ONLY);
  std::vector<unsigned char> buf(langkah * std::max<std::size_t>(n, 1));
  for (std::size_t i = 0; i < n; ++i) {
    float* f = reinterpret_cast<float*>(buf.data() + i * langkah);
    const auto& p = d.posisi[i];
    const auto nr = i < d.normal.size() ? d.normal[i] : geometri::Vek3{0, 1, 0};
    const auto uv = i < d.uv.size() ? d.uv[i] : geometri::Vek2{};
    f[0] = p.x, f[1] = p.y, f[2] = p.z;
    auto* n8 = reinterpret_cast<signed char*>(f + 3);
    // Scaled by 127 so that -1 and 1 lie equally far from zero; 0.5 becomes 64.
    auto sb = [](float v) { return static_cast<signed char>(std::lround(std::clamp(v, -1.0f, 1.0f) * 127)); };
    n8[0] = sb(nr.x), n8[1] = sb(nr.y), n8[2] = sb(nr.z), n8[3] = 0;
    f[4] = uv.x, f[5] = uv.y;
    if (warna) {
      auto* c = reinterpret_cast<unsigned char*>(f + 6);
      const auto& w = d.warna[i];
      auto b = [](float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
      c[0] = b(w.x), c[1] = b(w.y), c[2] = b(w.z), c[3] = b(w.w);
    }
  }
  vb->writeData(0, buf.size(), buf.data(), true);
  vd->vertexBufferBinding->setBinding(0, vb);

  // A list that reaches only the first vertices keeps 16-bit indices, as the far levels' do.
  const bool besar = !d.indeks.empty() && *std::max_element(d.indeks.begin(), d.indeks.end()) > 65535;
  // Room for three indices at least, since a buffer cannot have zero length. The padding zeros are
  // not drawn: `indexCount` below stays the true count, 0 for an empty mesh.
  auto ib = HardwareBufferManager::getSingleton().createIndexBuffer(
      besar ? HardwareIndexBuffer::IT_32BIT : HardwareIndexBuffer::IT_16BIT, std::max<std::size_t>(d.indeks.size(), 3),
      HardwareBuffer::HBU_STATIC_WRITE_ONLY);
  if (besar) {
    std::vector<std::uint32_t> idx(d.indeks.begin(), d.indeks.end());
    idx.resize(std::max<std::size_t>(idx.size(), 3), 0);
    ib->writeData(0, idx.size() * 4, idx.data(), true);
  } else {
    std::vector<std::uint16_t> idx(d.indeks.begin(), d.indeks.end());
    idx.resize(std::max<std::size_t>(idx.size(), 3), 0);
    ib->writeData(0, idx.size() * 2, idx.data(), true);
  }
  sub->indexData->indexBuffer = ib;
  sub->indexData->indexCount = d.indeks.size();
  sub->indexData->indexStart = 0;

  // The box is taken from `batas` as it stands, not measured here: whoever moves vertices must run
  // `geometri::hitung_batas` before this, or the mesh is culled by its old box.
  AxisAlignedBox bb(Vector3(d.batas.min.x, d.batas.min.y, d.batas.min.z),
                    Vector3(d.batas.max.x, d.batas.max.y, d.batas.max.z));
  if (n == 0) bb = AxisAlignedBox(Vector3::ZERO, Vector3::ZERO);
  mesh->_setBounds(bb, false);
  mesh->_setBoundingSphereRadius(std::max(bb.getMinimum().length(), bb.getMaximum().length()));
  mesh->load();
  return mesh;
}

void ubah_data(geometri::Mesh& d, const Ogre::Affine3& m) {
  const Ogre::Matrix3 lin = m.linear();
  // Normals take the inverse transpose to stay square to the surface under uneven scale: stretched
  // by 2 along X, the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised. Tangents lie
  // in the surface and take the plain matrix. `m` must be invertible.
  const Ogre::Matrix3 nm = lin.Inverse().Transpose();
  for (auto& p : d.posisi) {
    Ogre::Vector3 v = m * Ogre::Vector3(p.x, p.y, p.z);
    p = {v.x, v.y, v.z};
  }
  for (auto& n : d.normal) {
    Ogre::Vector3 v = nm * Ogre::Vector3(n.x, n.y, n.z);
    v.normalise();
    n = {v.x, v.y, v.z};
  }
  for (auto& t : d.tangen) {
    Ogre::Vector3 v = lin * Ogre::Vector3(t.x, t.y, t.z);
    v.normalise();
    t = {v.x, v.y, v.z, t.w};
  }
  // A mirroring transform turns the triangles inside out. Swapping two corners (0 1 2 becomes 0 2
  // 1) makes them face outwards again, so they are not culled as back faces.
  if (lin.Determinant() < 0)
    for (std::size_t i = 0; i + 2 < d.indeks.size(); i += 3) std::swap(d.indeks[i + 1], d.indeks[i + 2]);
  geometri::hitung_batas(d);
}

// Projects each vertex along the axis its world normal leans to most; on a tie Y wins, then X.
// With `skala` 0.5 a floor vertex at (4, 0, 6) gets UV (2, 3). On walls v is minus the height, as
// v runs down the texture. The normal is not normalised, since its components are only compared
// with each other.
void uv_dunia(geometri::Mesh& d, const Ogre::Affine3& dunia, float skala) {
  const Ogre::Matrix3 nm = dunia.linear().Inverse().Transpose();
  d.uv.resize(d.posisi.size());
  for (std::size_t i = 0; i < d.posisi.size(); ++i) {
    const Ogre::Vector3 p = dunia * Ogre::Vector3(d.posisi[i].x, d.posisi[i].y, d.posisi[i].z);
    const auto& n0 = i < d.normal.size() ? d.normal[i] : geometri::Vek3{0, 1, 0};
    const Ogre::Vector3 n = nm * Ogre::Vector3(n0.x, n0.y, n0.z);
    const float ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    geometri::Vek2 uv;
    if (ay >= ax && ay >= az) uv = {p.x, p.z};
    else if (ax >= az) uv = {p.z, -p.y};
    else uv = {p.x, -p.y};
    d.uv[i] = uv * skala;
  }
}

// The mesh manager holds a reference of its own, so dropping `mesh` alone would not free it. At
// exit the manager may be gone already, hence the test.
Bentuk::~Bentuk() {
  if (mesh && Ogre::MeshManager::getSingletonPtr()) Ogre::MeshManager::getSingleton().remove(mesh);
}

namespace bentuk {

// Keeps the vertex data beside the mesh, for code that copies or remaps it. With an empty key the
// shape is not cached; with a key already there it takes the entry over, while holders of the
// older shape keep theirs.
BentukPtr dari(geometri::Mesh data, const std::string& kunci) {
  auto b = std::make_shared<Bentuk>();
  b->kunci = kunci;
  // Mesh and triangle count are taken before `data` is moved away below.
  b->mesh = buat_mesh_ogre("bentuk/" + std::to_string(g_nomor++), data);
  b->segitiga = data.jumlah_segitiga();
  b->data = std::move(data);
  if (!kunci.empty()) cache()[kunci] = b;
  return b;
}

namespace {
// The vertex data dies with this call; only the bounds and the triangle count stay. `tanpa_data`
// tells the rest, such as `segarkan_uv`, that there is nothing to copy.
std::shared_ptr<Bentuk> buat_hanya_gambar(geometri::Mesh data, bool sering_diganti) {
  static const std::string GRUP_SERING = "bentuk_sering_diganti";
  auto b = std::make_shared<Bentuk>();
  b->mesh = buat_mesh_ogre("bentuk/" + std::to_string(g_nomor++), data, "BaseWhite",
                           sering_diganti ? GRUP_SERING : std::string());
  b->segitiga = data.jumlah_segitiga();
  b->data.batas = data.batas;
  b->tanpa_data = true;
  return b;
}
}  // namespace

BentukPtr hanya_gambar(geometri::Mesh data, bool sering_diganti) {
  return buat_hanya_gambar(std::move(data), sering_diganti);
}

BentukPtr hanya_gambar_berjenjang(geometri::Mesh dekat, std::vector<std::pair<float, geometri::Mesh>> jauh) {
  auto b = buat_hanya_gambar(std::move(dekat), false);
  if (jauh.empty()) return b;
  // Manual levels: the entity switches to a far mesh's own entity by the distance to its box
  // (zero with the camera inside it, so a room's batch stays fine for whoever stands in it).
  b->mesh->_setLodInfo(static_cast<unsigned short>(jauh.size() + 1));
  // Level 0 is the near mesh, so entry `i` becomes level `i + 1`; OGRE expects the distances in
  // ascending order. `b->jauh` must hold the far shapes, because a shape's destructor removes its
  // mesh from the manager.
  for (std::size_t i = 0; i < jauh.size(); ++i) {
    auto& [jarak, data] = jauh[i];
    b->jauh.emplace_back(jarak, hanya_gambar(std::move(data)));
    Ogre::MeshLodUsage jenjang;
    jenjang.userValue = jarak;
    jenjang.manualName = b->jauh.back().second->mesh->getName();
    jenjang.manualMesh = b->jauh.back().second->mesh;
    b->mesh->_setLodUsage(static_cast<unsigned short>(i + 1), jenjang);
  }
  // Comes after the levels are filled in: setting the strategy works out the value OGRE compares
  // for each level from its `userValue`.
  b->mesh->setLodStrategy(Ogre::DistanceLodBoxStrategy::getSingletonPtr());
  return b;
}

// Far levels as index lists over the near mesh's vertices, so they cost no vertex memory. Nothing
// is done for a mesh with several submeshes, without vertices of its own, or with levels that are
// separate meshes, as OGRE does not mix the two kinds.
void pasang_jenjang_indeks(const BentukPtr& b, std::vector<std::pair<float, std::vector<std::uint32_t>>> jauh) {
  if (!b || !b->mesh || jauh.empty() || b->mesh->getNumSubMeshes() != 1 || b->mesh->hasManualLodLevel()) return;
  Ogre::Mesh& mesh = *b->mesh;
  Ogre::SubMesh* sub = mesh.getSubMesh(0);
  if (!sub->vertexData) return;
  // Must come before the loop: it sizes both the level table and the submesh's `mLodFaceList`,
  // which are then written by index.
  mesh._setLodInfo(static_cast<unsigned short>(jauh.size() + 1));
  auto& hbm = Ogre::HardwareBufferManager::getSingleton();
  for (std::size_t i = 0; i < jauh.size(); ++i) {
    auto& [jarak, indeks] = jauh[i];
    // A level with no triangles left gets a single degenerate one, which shows nothing but keeps
    // the list drawable and `max_element` valid.
    if (indeks.size() < 3) indeks.assign(3, 0);
    // Per list: one that reaches only the first vertices keeps 16-bit indices.
    const bool besar = *std::max_element(indeks.begin(), indeks.end()) > 65535;
    auto* data = OGRE_NEW Ogre::IndexData();
    data->indexBuffer =
        hbm.createIndexBuffer(besar ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT,
                              indeks.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    if (besar) {
      data->indexBuffer->writeData(0, indeks.size() * 4, indeks.data(), true);
    } else {
      const std::vector<std::uint16_t> pendek(indeks.begin(), indeks.end());
      data->indexBuffer->writeData(0, pendek.size() * 2, pendek.data(), true);
    }
    data->indexStart = 0;
    data->indexCount = indeks.size();
    // The face lists leave level 0 out, so list `i` belongs to level `i + 1`. The submesh owns the
    // `IndexData` from here and deletes it.
    sub->mLodFaceList[i] = data;
    Ogre::MeshLodUsage jenjang;
    jenjang.userValue = jarak;
    jenjang.edgeData = nullptr;
    mesh._setLodUsage(static_cast<unsigned short>(i + 1), jenjang);
  }
  mesh.setLodStrategy(Ogre::DistanceLodBoxStrategy::getSingletonPtr());
}

void tandai_sederhana(const BentukPtr& b) {
  if (b) const_cast<Bentuk&>(*b).jauh_sederhana = true;  // made non-const by `dari`
}

void lepas_data(const BentukPtr& b) {
  // Cached shapes are shared and copied into batches: only a mesh of its own loses its data.
  if (!b || !b->kunci.empty() || b->tanpa_data) return;
  auto& milik = const_cast<Bentuk&>(*b);  // made non-const by `dari`; shared read-only elsewhere
  // The bounds outlive the vertices because `Jala::batas_dunia` still reads them.
  const geometri::Batas batas = milik.data.batas;
  milik.data = {};
  milik.data.batas = batas;
  milik.tanpa_data = true;
}

// The key is the kind followed by the parameters, here "kotak 1 2 0.5" for a 1 x 2 x 0.5 box.
// Whatever alters the geometry must be in it, or two different shapes would share one mesh; a
// parameter added to these functions belongs in the key too.
BentukPtr kotak(const Ogre::Vector3& u) {
  return dicache("kotak " + k(u.x) + " " + k(u.y) + " " + k(u.z), [&] { return geometri::kotak({u.x, u.y, u.z}); });
}
// `tutup` governs both ends at once; an open cylinder has " buka" at the end of its key.
BentukPtr silinder(float ra, float rb, float t, int sisi, int cincin, bool tutup) {
  return dicache("silinder " + k(ra) + " " + k(rb) + " " + k(t) + " " + std::to_string(sisi) + " " +
                     std::to_string(cincin) + (tutup ? "" : " buka"),
                 [&] { return geometri::silinder(ra, rb, t, sisi, cincin, tutup, tutup); });
}
BentukPtr bola(float r, int sisi, int cincin) {
  return dicache("bola " + k(r) + " " + std::to_string(sisi) + " " + std::to_string(cincin),
                 [&] { return geometri::bola(r, sisi, cincin); });
}
BentukPtr setengah_bola(float r, int sisi, int cincin, bool tutup) {
  return dicache(
      "setengah_bola " + k(r) + " " + std::to_string(sisi) + " " + std::to_string(cincin) + (tutup ? "" : " buka"),
      [&] { return geometri::setengah_bola(r, sisi, cincin, tutup); });
}
BentukPtr torus(float rc, float rt, int cincin, int segmen) {
  return dicache("torus " + k(rc) + " " + k(rt) + " " + std::to_string(cincin) + " " + std::to_string(segmen),
                 [&] { return geometri::torus(rc, rt, cincin, segmen); });
}
BentukPtr kapsul(float r, float p, int sisi, int cincin) {
  return dicache("kapsul " + k(r) + " " + k(p) + " " + std::to_string(sisi) + " " + std::to_string(cincin),
                 [&] { return geometri::kapsul(r, p, sisi, cincin); });
}
BentukPtr bidang(float l, float p) {
  return dicache("bidang " + k(l) + " " + k(p), [&] { return geometri::bidang({l, p}); });
}
BentukPtr quad(float l, float t) {
  return dicache("quad " + k(l) + " " + k(t), [&] { return geometri::quad(geometri::Vek2{l, t}); });
}
std::size_t jumlah_cache() { return cache().size(); }

}  // namespace bentuk

// --- Jala -----------------------------------------------------------------------------------

Jala::Jala(Ruang& ruang, BentukPtr b, Ogre::MaterialPtr bahan)
    : Simpul(ruang, "jala"), _bentuk(std::move(b)), _bahan(std::move(bahan)) {
  // `_bentuk` is the shape as given, the source for bounds and remapping; `_bentuk_tampil` is what
  // the entity draws.
  _bentuk_tampil = _bentuk;
  _buat_entitas();
}

Jala::~Jala() = default;  // the entity is one of the node's objects

// An entity is tied to its mesh, so a change of shape means a new one. Without a shape the node is
// left with no entity, which the setters allow for. A triplanar node shows the shape's own UVs
// until its turn in the queue comes.
void Jala::_buat_entitas() {
  if (_entitas) lepas_objek(_entitas);
  _entitas = nullptr;
  if (!_bentuk_tampil || !_bentuk_tampil->mesh) return;
  _entitas = ruang().sm()->createEntity(_bentuk_tampil->mesh);
  saring_lampu_kotak(_entitas);
  _atur_entitas();
  pasang(_entitas);
  const SpesBahan* s = Bahan::spes(_bahan);
  _perlu_uv_dunia = s && s->triplanar;
  if (_perlu_uv_dunia) ruang()._antre_uv(this);
}

void Jala::atur_bahan(Ogre::MaterialPtr bahan) {
  _bahan = std::move(bahan);
  const SpesBahan* s = Bahan::spes(_bahan);
  // Only a change between triplanar and not needs a new entity: it drops the remapped copy for the
  // shape's own UVs, or queues the node to get one. Otherwise the entity stays and just changes
  // its material.
  if ((s && s->triplanar) != _perlu_uv_dunia) {
    _bentuk_tampil = _bentuk;
    _buat_entitas();
    return;
  }
  if (_entitas) _atur_entitas();
}

// The far copy's entity draws in place of the entity: it wears the same material and casts alike.
void Jala::_atur_entitas() {
  // Runs one past the number of far levels because 0 is the entity itself: with two far copies `i`
  // is 0, 1, 2 and the copies are levels 0 and 1.
  for (std::size_t i = 0; i <= _entitas->getNumManualLodLevels(); ++i) {
    Ogre::Entity* e = i == 0 ? _entitas : _entitas->getManualLodLevel(i - 1);
    if (_bahan) e->setMaterial(_bahan);
    e->setCastShadows(_bayangan);
  }
}

void Jala::atur_bentuk(BentukPtr b) {
  _bentuk = std::move(b);
  _bentuk_tampil = _bentuk;
  _buat_entitas();
}

void Jala::atur_bayangan(bool ya) {
  _bayangan = ya;
  if (_entitas) _atur_entitas();
}

// The world box round the turned local box, so a rotated shape may fill less than it. It also
// works for shapes without vertex data, and is a null box when there is no shape.
Ogre::AxisAlignedBox Jala::batas_dunia() const {
  if (!_bentuk) return {};
  const auto& b = _bentuk->data.batas;
  Ogre::AxisAlignedBox bb(Ogre::Vector3(b.min.x, b.min.y, b.min.z), Ogre::Vector3(b.max.x, b.max.y, b.max.z));
  bb.transform(transform_dunia());
  return bb;
}

void Jala::segarkan_uv() {
  const SpesBahan* s = Bahan::spes(_bahan);
  // A batched piece is drawn by its batch, whose world UVs were made with it; a batch is never
  // moved, and keeps no vertex data to remap.
  if (!s || !s->triplanar || !_bentuk || _bentuk->tanpa_data || sudah_digabung()) return;
  // Works on a copy: the shape may be shared through the cache, while these UVs fit this node's
  // transform alone. They are fixed at this moment, so a node moved later needs another call.
  geometri::Mesh d = _bentuk->data;
  uv_dunia(d, transform_dunia(), s->skala_triplanar);
  // Has no key and stays out of the cache; it lives as long as this node shows it.
  auto b = std::make_shared<Bentuk>();
  b->mesh = buat_mesh_ogre("bentuk/uv" + std::to_string(g_nomor++), d);
  b->segitiga = d.jumlah_segitiga();
  b->data = std::move(d);
  _bentuk_tampil = b;
  if (_entitas) lepas_objek(_entitas);
  _entitas = ruang().sm()->createEntity(_bentuk_tampil->mesh);
  saring_lampu_kotak(_entitas);
  _entitas->setMaterial(_bahan);
  _entitas->setCastShadows(_bayangan);
  pasang(_entitas);
  if (sudah_digabung()) _entitas->setVisible(false);
}

}  // namespace mesin
