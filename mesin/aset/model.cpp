/*
 * Builds engine meshes, skeletons and materials from decoded model data, and node trees from the
 * result. Construction has a fixed order: skeletons come first because meshes bind their vertices
 * to them, then meshes and their merged single-colour versions, then clips, then the rest bounds.
 * The model copies the nodes and clips it needs, so instances can be built after the decoded data
 * is gone. Instances share the meshes but get entities of their own. The model removes its meshes
 * and skeletons from the engine's managers when it is destroyed.
 */
#include "mesin/aset/model.hpp"

#include <Ogre.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <set>

#include "mesin/aset/gambar.hpp"
#include "mesin/aset/klip.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/grafis/simpul.hpp"

namespace mesin {

namespace {

const std::string& grup() { return Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME; }

// Engine resource names must be unique; a path can be loaded again by a test after a failure.
std::string nama_unik(const std::string& jalur, const char* jenis, std::size_t i) {
  static std::atomic<unsigned> nomor{0};
  // Mesh 0 of "a.glb" becomes "a.glb#mesh0.5" if five names were made before it.
  return jalur + "#" + jenis + std::to_string(i) + "." + std::to_string(nomor++);
}

// The file's name: the instance's root is named after it, and never like a node inside the file
// (the avatar's file and its body mesh are both "characterMedium").
std::string nama_berkas(const std::string& jalur) {
  auto a = jalur.find_last_of('/');
  // "aset/kota/building-a.glb" gives "building-a.glb"; the kept extension is what sets it apart
  // from node names.
  return a == std::string::npos ? jalur : jalur.substr(a + 1);
}

Ogre::MaterialPtr bahan_untuk(const DataModel& d, const DataPrimitif& p) {
  SpesBahan s;
  s.kekasaran = 1.0f;
  if (p.bahan >= 0) {
    const DataBahan& b = d.bahan[p.bahan];
    s.albedo = Ogre::ColourValue(b.warna[0], b.warna[1], b.warna[2], b.warna[3]);
    s.kekasaran = std::clamp(b.kasar, 0.0f, 1.0f);
    s.logam = std::clamp(b.logam, 0.0f, 1.0f);
    // One strength stands for the emission colour, its largest channel: (0.2, 0.8, 0.1) gives 0.8.
    s.nyala = std::max({b.emisi[0], b.emisi[1], b.emisi[2]});
    s.cull = b.dua_sisi ? Cull::tidak : Cull::belakang;
    s.transparan = b.alpha == DataBahan::Alpha::BLEND;
    s.gunting = b.alpha == DataBahan::Alpha::MASK;
    s.ambang_gunting = b.ambang_alpha;
    if (b.gambar >= 0) {
      const DataGambar& g = d.gambar[b.gambar];
      // By the texture's own name: an image alike to one made before samples that one.
      Ogre::TexturePtr t = cari_tekstur(g.kunci);
      // Searched by key first, since an image the engine already holds may come without pixels. If
      // no texture results, the material keeps its plain colour.
      if (!t) t = buat_tekstur(g);
      if (t) s.tekstur = t->getName();
    }
  }
  // Set even for a part without a material: the merged meshes of satu_warna carry their colours
  // this way.
  s.warna_titik = !p.warna.empty();
  return Bahan::ambil(s);
}

// Builds mesh i with one submesh per part. `batas` receives the tight box of the rest pose, while
// the mesh itself may get a wider one. A null `kerangka` makes a rigid mesh even if the parts
// carry joints.
Ogre::MeshPtr buat_mesh(const DataModel& d, std::size_t i, const Ogre::SkeletonPtr& kerangka,
                        Ogre::AxisAlignedBox& batas) {
  using namespace Ogre;
  const DataMesh& dm = d.mesh[i];
  MeshPtr mesh = MeshManager::getSingleton().createManual(nama_unik(d.jalur, "mesh", i), grup());
  batas.setNull();
  for (const auto& p : dm.bagian) {
    const std::size_t n = p.jumlah_titik();
    SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->vertexData = OGRE_NEW VertexData();
    sub->vertexData->vertexCount = n;
    // Positions and normals in a buffer of their own: software skinning rewrites that buffer with
    // a discarding lock each frame, which would lose anything else stored beside them.
    VertexDeclaration* decl = sub->vertexData->vertexDeclaration;
    decl->addElement(0, 0, VET_FLOAT3, VES_POSITION);
    decl->addElement(0, 12, VET_FLOAT3, VES_NORMAL);
    const bool ada_uv = !p.uv.empty();
    const bool ada_warna = !p.warna.empty();
    // Serves both as the next element's offset and as the vertex size of buffer 1: texture
    // coordinates and colour give offsets 0 and 8 and a size of 12, colour alone a size of 4. At 0
    // the buffer is not made.
    std::size_t lebar1 = 0;
    if (ada_uv) lebar1 += decl->addElement(1, lebar1, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0).getSize();
    if (ada_warna) lebar1 += decl->addElement(1, lebar1, VET_UBYTE4_NORM, VES_DIFFUSE).getSize();
    std::vector<float> isi0(n * 6);
    std::vector<unsigned char> isi1(lebar1 * n);
    for (std::size_t v = 0; v < n; ++v) {
      float* o = &isi0[v * 6];
      std::memcpy(o, &p.posisi[v * 3], 12);
      // The declaration always has a normal, so a part without normals gets one pointing up.
      if (!p.normal.empty()) std::memcpy(o + 3, &p.normal[v * 3], 12);
      else o[3] = 0, o[4] = 1, o[5] = 0;
      batas.merge(Vector3(o[0], o[1], o[2]));
      unsigned char* o1 = isi1.data() + v * lebar1;
      std::size_t k = 0;
      if (ada_uv) {
        std::memcpy(o1, &p.uv[v * 2], 8);
        k += 8;
      }
      // Clamped before the conversion, so 1.2 becomes 255 instead of overflowing the byte; the
      // added 0.5 rounds to nearest, so 0.5 becomes 128.
      if (ada_warna)
        for (int c = 0; c < 4; ++c)
          o1[k + c] = static_cast<unsigned char>(std::clamp(p.warna[v * 4 + c], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    auto& hbm = HardwareBufferManager::getSingleton();
    auto vb0 = hbm.createVertexBuffer(24, n, HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    vb0->writeData(0, isi0.size() * 4, isi0.data(), true);
    sub->vertexData->vertexBufferBinding->setBinding(0, vb0);
    if (lebar1) {
      auto vb1 = hbm.createVertexBuffer(lebar1, n, HardwareBuffer::HBU_STATIC_WRITE_ONLY);
      vb1->writeData(0, isi1.size(), isi1.data(), true);
      sub->vertexData->vertexBufferBinding->setBinding(1, vb1);
    }

    // With at most 65535 vertices the largest index is 65534, which fits 16 bits and stays clear
    // of 65535, a value graphics APIs can take as a strip restart.
    const bool pendek = n < 65536;
    auto ib = HardwareBufferManager::getSingleton().createIndexBuffer(
        pendek ? HardwareIndexBuffer::IT_16BIT : HardwareIndexBuffer::IT_32BIT, p.indeks.size(),
        HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    if (pendek) {
      std::vector<std::uint16_t> i16(p.indeks.begin(), p.indeks.end());
      ib->writeData(0, i16.size() * 2, i16.data(), true);
    } else {
      ib->writeData(0, p.indeks.size() * 4, p.indeks.data(), true);
    }
    sub->indexData->indexBuffer = ib;
    sub->indexData->indexCount = p.indeks.size();
    sub->indexData->indexStart = 0;
    sub->setMaterial(bahan_untuk(d, p));

    if (kerangka && !p.sendi.empty()) {
      // The joint numbers of a vertex serve directly as bone handles, because buat_kerangka
      // creates bone j for entry j of the skin's joint list.
      const unsigned jumlah_tulang = kerangka->getNumBones();
      for (std::size_t v = 0; v < n; ++v)
        for (int c = 0; c < 4; ++c) {
          const float w = p.bobot[v * 4 + c];
          const unsigned b = p.sendi[v * 4 + c];
          // Unused slots have weight 0: weights 0.7, 0.3, 0, 0 give two assignments. Joints beyond
          // the skeleton are skipped too.
          if (w <= 0 || b >= jumlah_tulang) continue;
          VertexBoneAssignment vba;
          vba.vertexIndex = static_cast<unsigned>(v);
          vba.boneIndex = static_cast<unsigned short>(b);
          vba.weight = w;
          sub->addBoneAssignment(vba);
        }
    }
  }
  // Without vertices the box is still null; a point at the origin gives the size and radius below
  // real numbers.
  if (batas.isNull()) batas = AxisAlignedBox(Vector3::ZERO, Vector3::ZERO);
  // A skinned mesh moves away from its rest pose: a little room keeps it from being culled early.
  AxisAlignedBox b = batas;
  if (kerangka) {
    // A quarter of the size on each side: a width of 2 becomes 3. `batas` keeps the tight box,
    // which Model::buat uses for the model's bounds.
    const Vector3 tambah = b.getSize() * 0.25f;
    b.setExtents(b.getMinimum() - tambah, b.getMaximum() + tambah);
  }
  mesh->_setBounds(b, false);
  mesh->_setBoundingSphereRadius(std::max(b.getMaximum().length(), b.getMinimum().length()));
  if (kerangka) {
    mesh->_notifySkeleton(const_cast<Ogre::SkeletonPtr&>(kerangka));
    mesh->_compileBoneAssignments();
  }
  mesh->load();
  return mesh;
}

Ogre::SkeletonPtr buat_kerangka(const DataModel& d, std::size_t k) {
  using namespace Ogre;
  const DataKulit& kulit = d.kulit[k];
  // A skin with no joints, or more than the engine allows, gives no skeleton; its meshes are then
  // built rigid.
  if (kulit.sendi.empty() || kulit.sendi.size() > OGRE_MAX_NUM_BONES) return {};
  SkeletonPtr sk = SkeletonManager::getSingleton().create(nama_unik(d.jalur, "kerangka", k), grup(), true);
  std::map<int, Bone*> tulang;
  std::set<std::string> dipakai;
  for (std::size_t j = 0; j < kulit.sendi.size(); ++j) {
    // Bone names must be unique within a skeleton: a second "arm" becomes "arm_", a third "arm__".
    std::string nama = d.simpul[kulit.sendi[j]].nama;
    while (dipakai.count(nama)) nama += "_";
    dipakai.insert(nama);
    tulang[kulit.sendi[j]] = sk->createBone(nama, static_cast<unsigned short>(j));
  }
  const Affine3 ruang = kulit.ruang >= 0 ? d.global(kulit.ruang) : Affine3::IDENTITY;
  // Linking waits until all bones exist, since the list may name a child before its parent.
  for (int n : kulit.sendi) {
    Bone* b = tulang[n];
    const DataSimpul& s = d.simpul[n];
    auto induk = tulang.find(s.induk);
    if (induk != tulang.end()) {
      induk->second->addChild(b);
      b->setPosition(s.posisi);
      b->setOrientation(s.putaran);
      b->setScale(s.skala);
    } else {
      // A root joint: its rest transform in the skeleton's frame.
      Vector3 p, sk_;
      // Nodes between the skeleton's frame and this joint are not bones, so their transforms are
      // folded into the joint's own.
      Quaternion q;
      (ruang.inverse() * d.global(n)).decomposition(p, sk_, q);
      b->setPosition(p);
      b->setOrientation(q);
      b->setScale(sk_);
    }
  }
  // Records the current transforms as the bones' initial state, so it must follow the placing
  // above. Clip keys are computed against that state.
  sk->setBindingPose();
  return sk;
}

// A mesh that can become one draw: several opaque parts, none textured, one culling mode.
bool bisa_satu_warna(const DataModel& d, const DataMesh& m) {
  // A single part is one draw already.
  if (m.bagian.size() < 2) return false;
  // -1 until a part with a material is seen. Parts without one do not take part in the comparison.
  int dua_sisi = -1;
  for (const auto& p : m.bagian) {
    if (!p.sendi.empty() || p.posisi.empty()) return false;
    if (p.bahan < 0) continue;
    const DataBahan& b = d.bahan[p.bahan];
    if (b.gambar >= 0 || b.alpha != DataBahan::Alpha::OPAQUE || b.warna[3] < 1) return false;
    if (dua_sisi >= 0 && dua_sisi != b.dua_sisi) return false;
    dua_sisi = b.dua_sisi;
  }
  return true;
}

// The parts of a mesh merged into one, each vertex coloured by its part's material (times its own
// vertex colour); emission, roughness and metallic are left at the defaults.
DataModel satu_warna(const DataModel& d, const DataMesh& m) {
  DataModel h;
  h.jalur = d.jalur + "#satu";
  DataPrimitif g;
  for (const auto& p : m.bagian) {
    // Taken before this part's positions are appended: after a first part of 24 vertices, index 0
    // of the second becomes 24.
    const std::uint32_t awal = static_cast<std::uint32_t>(g.jumlah_titik());
    const std::size_t n = p.jumlah_titik();
    const float* w = p.bahan >= 0 ? d.bahan[p.bahan].warna : nullptr;
    g.posisi.insert(g.posisi.end(), p.posisi.begin(), p.posisi.end());
    for (std::size_t v = 0; v < n; ++v) {
      for (int k = 0; k < 3; ++k) g.normal.push_back(p.normal.empty() ? (k == 1 ? 1.0f : 0.0f) : p.normal[v * 3 + k]);
      // Material 0.5 times vertex colour 0.8 gives 0.4; whichever is absent counts as 1.
      for (int k = 0; k < 4; ++k) g.warna.push_back((w ? w[k] : 1.0f) * (p.warna.empty() ? 1.0f : p.warna[v * 4 + k]));
    }
    for (auto i : p.indeks) g.indeks.push_back(awal + i);
  }
  const bool dua_sisi = m.bagian.front().bahan >= 0 && d.bahan[m.bagian.front().bahan].dua_sisi;
  if (dua_sisi) {
    // This material exists to carry the culling mode. Its colour stays white because the parts'
    // colours are already in the vertices.
    DataBahan b;
    b.dua_sisi = true;
    h.bahan.push_back(b);
    g.bahan = 0;
  }
  DataMesh dm;
  dm.nama = m.nama;
  dm.bagian.push_back(std::move(g));
  h.mesh.push_back(std::move(dm));
  return h;
}

}  // namespace

std::shared_ptr<Model> Model::buat(const DataModel& d, std::string& galat) {
  std::shared_ptr<Model> m(new Model());
  m->_jalur = d.jalur;
  m->_nama = nama_berkas(d.jalur);
  m->_simpul = d.simpul;
  m->_akar = d.akar;
  m->_klip = d.klip;
  try {
    for (std::size_t k = 0; k < d.kulit.size(); ++k) {
      // Pushed even when null, so that positions here match skin indices.
      m->_kerangka.push_back(buat_kerangka(d, k));
      m->_ruang.push_back(d.kulit[k].ruang);
    }
    // Each mesh takes the skeleton of the first node that skins it.
    std::vector<int> kulit_mesh(d.mesh.size(), -1);
    for (const auto& s : d.simpul)
      if (s.mesh >= 0 && s.kulit >= 0 && kulit_mesh[s.mesh] < 0) kulit_mesh[s.mesh] = s.kulit;
    std::vector<Ogre::AxisAlignedBox> batas_mesh(d.mesh.size());
    for (std::size_t i = 0; i < d.mesh.size(); ++i) {
      if (d.mesh[i].bagian.empty()) {
        // An empty slot keeps the following meshes at their node-visible indices.
        m->_mesh.emplace_back();
        continue;
      }
      Ogre::SkeletonPtr sk = kulit_mesh[i] >= 0 ? m->_kerangka[kulit_mesh[i]] : Ogre::SkeletonPtr();
      m->_mesh.push_back(buat_mesh(d, i, sk, batas_mesh[i]));
    }
    // Parts are kept for rigid meshes; a skinned or empty mesh leaves an empty list, which
    // bagian() reports as null.
    m->_bagian.resize(d.mesh.size());
    for (std::size_t i = 0; i < d.mesh.size(); ++i)
      if (kulit_mesh[i] < 0 && m->_mesh[i]) m->_bagian[i] = d.mesh[i].bagian;
    m->_mesh_satu.resize(d.mesh.size());
    for (std::size_t i = 0; i < d.mesh.size(); ++i)
      if (kulit_mesh[i] < 0 && bisa_satu_warna(d, d.mesh[i])) {
        Ogre::AxisAlignedBox b;
        // The merged model holds one mesh, hence index 0. Its bounds are dropped, as they repeat
        // those of the separate parts.
        m->_mesh_satu[i] = buat_mesh(satu_warna(d, d.mesh[i]), 0, {}, b);
      }
    // The file's clips on every skeleton whose bones they move.
    for (auto& sk : m->_kerangka) {
      if (!sk) continue;
      // A null result is ignored: a clip that moves no bone of this skeleton is simply not added
      // to it.
      for (const auto& k : d.klip) m->pasang_klip(k.nama, *sk, k.nama);
    }
    // Rest bounds in the model's frame.
    m->_batas.setNull();
    for (std::size_t i = 0; i < d.simpul.size(); ++i) {
      const auto& s = d.simpul[i];
      if (s.mesh < 0 || !m->_mesh[s.mesh]) continue;
      // A skinned mesh is measured in its skeleton's frame, matching where _bangun puts it; a
      // rigid one at its own node.
      Ogre::Affine3 g = s.kulit >= 0 ? m->global(m->_ruang[s.kulit]) : d.global(i);
      Ogre::AxisAlignedBox b = batas_mesh[s.mesh];
      b.transform(g);
      m->_batas.merge(b);
    }
  } catch (const std::exception& e) {
    // Returning null also releases m, whose destructor removes the meshes and skeletons stored so
    // far.
    galat = e.what();
    return nullptr;
  }
  return m;
}

Model::~Model() {
  // The managers are null once the engine has shut down, and a model may outlive it.
  if (auto* mm = Ogre::MeshManager::getSingletonPtr()) {
    for (auto& me : _mesh)
      if (me) mm->remove(me);
    for (auto& me : _mesh_satu)
      if (me) mm->remove(me);
  }
  if (auto* sm = Ogre::SkeletonManager::getSingletonPtr())
    for (auto& k : _kerangka)
      if (k) sm->remove(k);
}

int Model::cari_simpul(const std::string& nama) const {
  for (std::size_t i = 0; i < _simpul.size(); ++i)
    if (_simpul[i].nama == nama) return static_cast<int>(i);
  return -1;
}

Ogre::Affine3 Model::global(int i) const {
  Ogre::Affine3 m = Ogre::Affine3::IDENTITY;
  // Parents multiply from the left up to a root. An index of -1 skips the loop and gives identity,
  // so a skeleton frame of -1 means the model's own frame.
  for (int n = i; n >= 0 && n < static_cast<int>(_simpul.size()); n = _simpul[n].induk)
    m = Ogre::Affine3(_simpul[n].posisi, _simpul[n].putaran, _simpul[n].skala) * m;
  return m;
}

Ogre::SkeletonPtr Model::kerangka(int kulit) const {
  return kulit >= 0 && kulit < static_cast<int>(_kerangka.size()) ? _kerangka[kulit] : Ogre::SkeletonPtr();
}

int Model::ruang_kerangka(int kulit) const {
  // -1 covers both an unknown skin and a skeleton living at the scene root.
  return kulit >= 0 && kulit < static_cast<int>(_ruang.size()) ? _ruang[kulit] : -1;
}

std::vector<std::string> Model::nama_klip() const {
  std::vector<std::string> n;
  for (const auto& k : _klip) n.push_back(k.nama);
  return n;
}

Ogre::Animation* Model::pasang_klip(const std::string& nama_klip, Ogre::Skeleton& sasaran,
                                    const std::string& nama) const {
  // The first clip of that name is taken. `sasaran` may be another model's skeleton, as the tracks
  // find their bones by name.
  for (const auto& k : _klip)
    if (k.nama == nama_klip) return buat_animasi(_simpul, k, sasaran, nama);
  return nullptr;
}

Simpul* Model::buat_instansi(Simpul& induk, bool satu_warna) const {
  Simpul* akar = induk.tambah<Simpul>(_nama);
  // Starting from identity keeps the globals passed down in the model's frame, wherever `induk`
  // stands in the scene.
  for (int r : _akar) _bangun(*akar, r, Ogre::Affine3::IDENTITY, satu_warna);
  return akar;
}

Ogre::MeshPtr Model::mesh_satu_warna(int i) const {
  return i >= 0 && i < static_cast<int>(_mesh_satu.size()) ? _mesh_satu[i] : Ogre::MeshPtr();
}

const std::vector<DataPrimitif>* Model::bagian(int i) const {
  if (i < 0 || i >= static_cast<int>(_bagian.size()) || _bagian[i].empty()) return nullptr;
  // Points into the model, so it is valid only as long as the model lives.
  return &_bagian[i];
}

int Model::cari_mesh(const Ogre::Mesh* mesh) const {
  // Null is refused explicitly: the slots of empty meshes are null as well and would match it.
  // Merged meshes are not searched.
  for (std::size_t i = 0; i < _mesh.size(); ++i)
    if (mesh && _mesh[i].get() == mesh) return static_cast<int>(i);
  return -1;
}

void Model::_bangun(Simpul& induk, int i, const Ogre::Affine3& global_induk, bool satu_warna) const {
  const DataSimpul& s = _simpul[i];
  // The recursion stops here, so nodes below a joint are not built either.
  if (s.sendi) return;  // a bone of a skeleton
  Simpul* n = induk.tambah<Simpul>(s.nama);
  Ogre::Affine3 g;
  if (s.mesh >= 0 && s.kulit >= 0) {
    // Skinned: the glTF node's own transform does not apply; sit in the skeleton's frame.
    g = global(ruang_kerangka(s.kulit));
    // Cancels the parent's transform so the node lands in the skeleton's frame: with the parent at
    // x = 2 and the frame at x = 5, the local x is 3.
    Ogre::Vector3 p, sk;
    Ogre::Quaternion q;
    (global_induk.inverse() * g).decomposition(p, sk, q);
    n->atur_posisi(p);
    n->atur_orientasi(q);
    n->atur_skala(sk);
  } else {
    n->atur_posisi(s.posisi);
    n->atur_orientasi(s.putaran);
    n->atur_skala(s.skala);
    g = global_induk * Ogre::Affine3(s.posisi, s.putaran, s.skala);
  }
  if (s.mesh >= 0 && s.mesh < static_cast<int>(_mesh.size()) && _mesh[s.mesh]) {
    // Null when the mesh could not be merged; the ordinary mesh is then used even if one colour
    // was asked for.
    const Ogre::MeshPtr& satu = mesh_satu_warna(s.mesh);
    n->pasang(induk.ruang().sm()->createEntity(satu_warna && satu ? satu : _mesh[s.mesh]));
  }
  for (int c : s.anak) _bangun(*n, c, g, satu_warna);
}

Ogre::Entity* entitas(const Simpul& s) {
  // Returns the first entity attached to the node itself; children are not searched, and null
  // means there is none.
  for (auto* o : s.objek())
    if (auto* e = dynamic_cast<Ogre::Entity*>(o)) return e;
  return nullptr;
}

}  // namespace mesin
