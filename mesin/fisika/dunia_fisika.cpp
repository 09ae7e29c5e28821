/*
 * Keeps static boxes, cylinders and triangle meshes in a Bullet collision world, and answers rays
 * and camera-arm lengths against them. Callers hold plain ids: each creation call validates its
 * input, fills a body record and hands it to one store routine, which builds the shape and places
 * the body. Triggers stay out of the Bullet world, so no query finds them; the tick tests them
 * against the characters and reports changes. A body may follow a scene node, and a listener on
 * that node removes the body when the node is destroyed. The tick first re-reads moving nodes,
 * then tests triggers, and only then runs callbacks.
 */
#include "mesin/fisika/dunia_fisika.hpp"

#include <OgreAny.h>
#include <OgreNode.h>
#include <OgreUserObjectBindings.h>

#include <algorithm>
#include <cmath>

#include "mesin/fisika/badan_karakter.hpp"
#include "mesin/fisika/dalam.hpp"

namespace mesin {

namespace {

// Query callbacks carry their own group so that static pieces never pair among themselves in the
// broadphase but are still found by every query.
constexpr int GRUP_KUERI = 2;

// Bullet rounds convex edges by the margin: keep it at 1 cm so that corners stay where they are
// drawn and thin panes are not inflated.
constexpr btScalar MARGIN_BAKU = 0.01f;
// Smallest half extent in metres. Creation accepts a size of zero, and this floor turns it into a
// solid 1 cm thick.
constexpr btScalar SETENGAH_MIN = 0.005f;

bool hingga(float v) { return std::isfinite(v); }
bool hingga(const Ogre::Vector3& v) { return hingga(v.x) && hingga(v.y) && hingga(v.z); }
bool hingga(const Letak& l) {
  return hingga(l.posisi) && hingga(l.putaran.w) && hingga(l.putaran.x) && hingga(l.putaran.y) && hingga(l.putaran.z) &&
         l.putaran.Norm() > 1e-6f;
}

// Call only after `hingga(l)` has passed: normalising a quaternion of near-zero length would give
// a useless rotation.
btTransform rapikan(const Letak& l) {
  Ogre::Quaternion q = l.putaran;
  q.normalise();
  return btTransform(ke_bt(q), ke_bt(l.posisi));
}

template <class T>
void atur_margin(T* bentuk, const btVector3& setengah) {
  // The margin stays below the smallest half extent so that a core is left inside it: a half
  // extent of 0.005 gets a margin of 0.0045.
  bentuk->setMargin(std::min(MARGIN_BAKU, setengah.minAxis() * 0.9f));
}

// The node's world transform from its own chain of parents: a node moved this tick has not been
// through the renderer's update yet, so its cached derived values may be stale.
struct Turunan {
  Ogre::Vector3 posisi;
  Ogre::Quaternion putaran;
  Ogre::Vector3 skala;
};

// A node cut from the graph while hidden names the parent it belongs under (see mesin/grafis's
// KUNCI_INDUK_LOGIS, spelled out here so that physics stays free of the renderer).
const Ogre::Node* induk_dari(const Ogre::Node* n) {
  // A real parent wins; the logical one is looked up only for a node that is cut off.
  if (const Ogre::Node* p = n->getParent()) return p;
  const Ogre::Any& logis = n->getUserObjectBindings().getUserAny("telvira.induk");
  // The pointer form of any_cast gives null when the binding is unset or holds another type, and
  // the node then counts as a root.
  const Ogre::Node* const* p = Ogre::any_cast<Ogre::Node*>(&logis);
  return p ? *p : nullptr;
}

// Recurses up to the root and combines the transforms on the way back down. With a parent at (10,
// 0, 0), scale 2 and no rotation, a child at (1, 0, 0) ends at (12, 0, 0).
Turunan turunan(const Ogre::Node* n) {
  const Ogre::Node* induk = induk_dari(n);
  if (!induk) return {n->getPosition(), n->getOrientation(), n->getScale()};
  const Turunan p = turunan(induk);
  Turunan t;
  // The inherit flags govern rotation and scale only. The position below goes through the full
  // parent transform either way.
  t.putaran = n->getInheritOrientation() ? p.putaran * n->getOrientation() : n->getOrientation();
  t.skala = n->getInheritScale() ? p.skala * n->getScale() : n->getScale();
  t.posisi = p.putaran * (p.skala * n->getPosition()) + p.posisi;
  return t;
}

// Equal within about 1e-6 per row. Comparing matrix rows instead of quaternions makes q and -q,
// which are the same rotation, count as equal.
bool sama(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         (a.getBasis().getRow(0) - b.getBasis().getRow(0)).length2() < 1e-12f &&
         (a.getBasis().getRow(1) - b.getBasis().getRow(1)).length2() < 1e-12f &&
         (a.getBasis().getRow(2) - b.getBasis().getRow(2)).length2() < 1e-12f;
}

struct AdaTembus : btCollisionWorld::ContactResultCallback {
  bool tembus = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet can also report points that are still slightly apart, with a positive distance. Only
    // touching or overlapping counts as inside.
    if (cp.getDistance() <= 0) tembus = true;
    return 0;
  }
};

// Boxes that merely touch count as overlapping, so this cheap test does not rule out a contact the
// exact test would accept.
bool bertumpuk(const btVector3& amin, const btVector3& amax, const btVector3& bmin, const btVector3& bmax) {
  return amin.x() <= bmax.x() && bmin.x() <= amax.x() && amin.y() <= bmax.y() && bmin.y() <= amax.y() &&
         amin.z() <= bmax.z() && bmin.z() <= amax.z();
}

// Where a ray from `a` along `d` (t in [0, 1], both in the shape's own frame) first enters a solid
// box or a Y-standing cylinder. Bullet answers rays against convex shapes by iterating GJK
// (btGjkConvexCast / btSubsimplexConvexCast): on boxes of a few metres that overshoots or stalls
// and misses the face, or lands millimetres off, depending on where the ray starts. These two
// shapes have closed forms, so rays against them are solved exactly. A ray that starts inside the
// solid does not hit it.
struct Masuk {
  // Entry fraction along the ray. It stays 0 with `ada` false until a face is crossed from
  // outside, which is how a start inside the solid ends up as no hit.
  btScalar t = 0;
  btVector3 normal{0, 0, 0};
  bool ada = false;
};

// Narrows [m.t, t_keluar] to the slab |p[i]| <= h along axis i.
bool potong_lempeng(const btVector3& a, const btVector3& d, int i, btScalar h, Masuk& m, btScalar& t_keluar) {
  // A ray parallel to the slab is inside or outside it for its whole length, and dividing by d[i]
  // would blow up.
  if (std::abs(d[i]) < 1e-12f) return std::abs(a[i]) <= h;
  // With h = 1, a = -3 and d = 4 the ray enters at t1 = 0.5 and leaves at t2 = 1.
  btScalar t1 = (-h - a[i]) / d[i], t2 = (h - a[i]) / d[i];
  if (t1 > t2) std::swap(t1, t2);
  // The latest entry over all slabs is the real one, so a later axis replaces both the fraction
  // and the normal of an earlier one. A negative t1 means the start is already past this face.
  if (t1 > m.t) {
    m.t = t1;
    m.normal = btVector3(0, 0, 0);
    // The face that was entered looks back against the ray's direction.
    m.normal[i] = d[i] > 0 ? -1 : 1;
    m.ada = true;
  }
  t_keluar = std::min(t_keluar, t2);
  // False once entry lies after exit. That also covers a solid wholly behind the start (t2 < 0) or
  // beyond the end of the ray (t1 > 1).
  return m.t <= t_keluar;
}

// A box is the overlap of three slabs, so the ray hits it only if some stretch of t survives all
// three cuts.
Masuk masuk_kotak(const btVector3& a, const btVector3& d, const btVector3& setengah) {
  Masuk m;
  btScalar t_keluar = 1;
  for (int i = 0; i < 3; ++i)
    if (!potong_lempeng(a, d, i, setengah[i], m, t_keluar)) return {};
  return m;
}

// Cuts the ray to the slab between the caps, then to the endless round tube by solving A·t² + B·t
// + C = 0 in the XZ plane. For radius 1, a = (-3, 0, 0) and d = (4, 0, 0): A = 16, B = -24, C = 8,
// giving t1 = 0.5 and t2 = 1.
Masuk masuk_silinder(const btVector3& a, const btVector3& d, btScalar jari, btScalar setengah_tinggi) {
  Masuk m;
  btScalar t_keluar = 1;
  if (!potong_lempeng(a, d, 1, setengah_tinggi, m, t_keluar)) return {};
  const btScalar A = d.x() * d.x() + d.z() * d.z();
  const btScalar B = 2 * (a.x() * d.x() + a.z() * d.z());
  const btScalar C = a.x() * a.x() + a.z() * a.z() - jari * jari;
  // A ray along the axis never crosses the side, so the cap result stands if the ray runs within
  // the radius (C <= 0). This also avoids dividing by A.
  if (A < 1e-12f) return C <= 0 ? m : Masuk{};
  const btScalar diskriminan = B * B - 4 * A * C;
  // No real root: the ray passes beside the tube.
  if (diskriminan < 0) return {};
  const btScalar akar = std::sqrt(diskriminan);
  const btScalar t1 = (-B - akar) / (2 * A), t2 = (-B + akar) / (2 * A);
  // The side is the entry face only when it is reached after the cap plane; otherwise the cap
  // normal found above is kept.
  if (t1 > m.t) {
    m.t = t1;
    const btVector3 p = a + d * t1;
    m.normal = btVector3(p.x(), 0, p.z()).normalized();
    m.ada = true;
  }
  t_keluar = std::min(t_keluar, t2);
  return m.t <= t_keluar ? m : Masuk{};
}

// The closest static hit: boxes and cylinders solved exactly as the broadphase finds them, meshes
// left to Bullet's triangle ray test (already exact).
struct SinarTepat : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;

  // Called for each candidate the broadphase finds. Boxes and cylinders are solved here and then
  // declined; returning true passes the candidate to Bullet's own ray test.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* objek = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* bentuk = objek->getCollisionShape();
    // Boxes and cylinders built by the shape store carry their scale in their half extents, so
    // their local scaling is 1. A shape with another local scaling, such as a scaled mesh, goes to
    // Bullet.
    if (!(bentuk->getLocalScaling() - btVector3(1, 1, 1)).fuzzyZero()) return true;
    const btTransform& t = objek->getWorldTransform();
    // A rigid transform keeps fractions along the ray, so the t found in the shape's frame is also
    // valid in the world. For that, d must stay the full ray vector and not be normalised.
    const btVector3 a = t.invXform(m_rayFromWorld);
    const btVector3 d = t.invXform(m_rayToWorld) - a;
    Masuk m;
    switch (bentuk->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        m = masuk_kotak(a, d, static_cast<const btBoxShape*>(bentuk)->getHalfExtentsWithMargin());
        break;
      case CYLINDER_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btCylinderShape*>(bentuk)->getHalfExtentsWithMargin();
        m = masuk_silinder(a, d, h.x(), h.y());
        break;
      }
      default:
        return true;
    }
    // needsCollision is const in Bullet's interface; the callback itself is ours and not const.
    if (m.ada && m.t < m_closestHitFraction) {
      auto& saya = const_cast<SinarTepat&>(*this);
      // Lowering the fraction makes later candidates, including mesh triangles tested by Bullet,
      // win only if they are closer.
      saya.m_closestHitFraction = m.t;
      saya.m_collisionObject = objek;
      saya.m_hitNormalWorld = t.getBasis() * m.normal;
      saya.m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, m.t);
    }
    // False even after a hit: the answer is already recorded, and Bullet's iterative test must not
    // run on this shape as well.
    return false;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shapes

std::shared_ptr<btCollisionShape> GudangBentuk::_milik(btCollisionShape* baru) {
  ++*_hidup;
  // The deleter holds its own reference to the counter, so a shape released after the store is
  // gone can still count itself out.
  return std::shared_ptr<btCollisionShape>(baru, [hidup = _hidup](btCollisionShape* s) {
    --*hidup;
    delete s;
  });
}

std::shared_ptr<btCollisionShape> GudangBentuk::_bagikan(const Kunci& kunci, btCollisionShape* baru) {
  auto bentuk = _milik(baru);
  // The map holds a weak reference, so it does not keep the shape alive. An expired entry is
  // overwritten here when its size is asked for again.
  _sama[kunci] = bentuk;
  return bentuk;
}

std::shared_ptr<btCollisionShape> GudangBentuk::kotak(const btVector3& setengah) {
  // The leading number separates the kinds: a box and a cylinder with the same three extents must
  // not share a shape.
  const Kunci kunci{0, setengah.x(), setengah.y(), setengah.z()};
  if (auto it = _sama.find(kunci); it != _sama.end())
    if (auto ada = it->second.lock()) return ada;
  auto* kotak = new btBoxShape(setengah);
  atur_margin(kotak, setengah);
  return _bagikan(kunci, kotak);
}

std::shared_ptr<btCollisionShape> GudangBentuk::silinder(btScalar jari, btScalar setengah_tinggi) {
  const Kunci kunci{1, jari, setengah_tinggi, jari};
  if (auto it = _sama.find(kunci); it != _sama.end())
    if (auto ada = it->second.lock()) return ada;
  const btVector3 setengah(jari, setengah_tinggi, jari);
  auto* silinder = new btCylinderShape(setengah);
  atur_margin(silinder, setengah);
  return _bagikan(kunci, silinder);
}

// Mesh shapes are not looked up by size; each call counts as one shape, while the triangles and
// their tree are shared through `data`.
std::shared_ptr<btCollisionShape> GudangBentuk::mesh(std::shared_ptr<DataMesh> data, const btVector3& skala) {
  ++*_hidup;
  if ((skala - btVector3(1, 1, 1)).fuzzyZero()) {
    // Taken before `data` is moved into the deleter below. That deleter frees nothing itself,
    // because the shape belongs to the DataMesh it keeps alive.
    btCollisionShape* dasar = data->bentuk.get();
    return std::shared_ptr<btCollisionShape>(dasar,
                                             [hidup = _hidup, data = std::move(data)](btCollisionShape*) { --*hidup; });
  }
  // The scaled wrapper refers to the existing tree, so no tree is rebuilt. Its deleter deletes the
  // wrapper first and lets go of `data` afterwards.
  auto* skalaan = new btScaledBvhTriangleMeshShape(data->bentuk.get(), skala);
  return std::shared_ptr<btCollisionShape>(skalaan, [hidup = _hidup, data = std::move(data)](btCollisionShape* s) {
    --*hidup;
    delete s;
  });
}

namespace {

std::shared_ptr<btCollisionShape> buat_bentuk(GudangBentuk& gudang, const Badan& b, const btVector3& skala) {
  switch (b.jenis) {
    case JenisBentuk::KOTAK: {
      btVector3 setengah = b.ukuran * skala * 0.5f;
      // A pane of size (2, 3, 0) at scale 1 gets half extents (1, 1.5, 0.005).
      setengah.setMax(btVector3(SETENGAH_MIN, SETENGAH_MIN, SETENGAH_MIN));
      return gudang.kotak(setengah);
    }
    case JenisBentuk::SILINDER: {
      // The cylinder must stay round, so the larger horizontal scale is used: radius 0.5 under
      // scale (1, 1, 3) becomes 1.5.
      const btScalar jari = std::max(SETENGAH_MIN, b.ukuran.x() * std::max(skala.x(), skala.z()));
      const btScalar setengah = std::max(SETENGAH_MIN, b.ukuran.y() * skala.y() * 0.5f);
      return gudang.silinder(jari, setengah);
    }
    case JenisBentuk::MESH:
      return gudang.mesh(b.mesh, skala);
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Node listener

PendengarNode::PendengarNode(DuniaFisika::Dalam& dunia, Ogre::Node* node)
    : _dunia(dunia), _node(node), _sebelumnya(node->getListener()) {
  // A node has a single listener slot, so the previous occupant is saved in the initialiser list
  // before being replaced.
  node->setListener(this);
}

void PendengarNode::nodeUpdated(const Ogre::Node* n) {
  if (_sebelumnya) _sebelumnya->nodeUpdated(n);
}
void PendengarNode::nodeAttached(const Ogre::Node* n) {
  if (_sebelumnya) _sebelumnya->nodeAttached(n);
}
void PendengarNode::nodeDetached(const Ogre::Node* n) {
  if (_sebelumnya) _sebelumnya->nodeDetached(n);
}
void PendengarNode::nodeDestroyed(const Ogre::Node* n) {
  // The earlier listener is told first, because `_sebelumnya` no longer exists after the next
  // call.
  if (_sebelumnya) _sebelumnya->nodeDestroyed(n);
  _dunia.node_hilang(n);  // deletes this listener: nothing may follow
}
void PendengarNode::lepas() {
  // If someone else has since installed a listener, it is left in place.
  if (_node->getListener() == this) _node->setListener(_sebelumnya);
}

// ---------------------------------------------------------------------------------------------
// Bookkeeping

DuniaFisika::Dalam::Dalam() { dunia.setForceUpdateAllAabbs(false); }

DuniaFisika::Dalam::~Dalam() {
  // Nodes can outlive the world, so they get their earlier listeners back before the ones here are
  // destroyed.
  for (auto& [node, p] : pendengar) p->lepas();
  pendengar.clear();
  for (auto* k : karakter) k->_lepas_dunia();
  // Bullet keeps raw pointers to the collision objects, so they are taken out of its world before
  // the records that own them go.
  for (auto& [id, b] : badan)
    if (b->di_dunia) dunia.removeCollisionObject(b->objek.get());
  badan.clear();
}

Badan* DuniaFisika::Dalam::cari(IdBadan id) const {
  auto it = badan.find(id);
  return it == badan.end() ? nullptr : it->second.get();
}

// Kind, size, mesh and the trigger flag must be set beforehand, since the shape and the placement
// are chosen from them. Ids start at 1, which leaves 0 free to mean "no body".
IdBadan DuniaFisika::Dalam::simpan(std::unique_ptr<Badan> b, const btTransform& t) {
  b->id = id_baru();
  b->bentuk = buat_bentuk(gudang, *b, b->skala);
  b->objek = std::make_unique<btCollisionObject>();
  b->objek->setCollisionShape(b->bentuk.get());
  b->objek->setWorldTransform(t);
  // Lets a ray hit be traced back from the Bullet object to its id.
  b->objek->setUserIndex(static_cast<int>(b->id));
  b->objek->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  if (b->pemicu) {
    b->objek->setCollisionFlags(b->objek->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A trigger has no broadphase entry, so its bounds are kept on the record for the tick to
    // compare.
    b->bentuk->getAabb(t, b->aabb_min, b->aabb_max);
    pemicu.push_back(b->id);
  } else {
    // Two static pieces never match (group 1 against mask 2), while a query with group 2 and mask
    // 1 matches each of them.
    dunia.addCollisionObject(b->objek.get(), GRUP_STATIS, GRUP_KUERI);
    b->di_dunia = true;
    ++jumlah_statis;
  }
  // Read before `b` is moved into the map.
  const IdBadan id = b->id;
  badan.emplace(id, std::move(b));
  return id;
}

void DuniaFisika::Dalam::hapus(IdBadan id) {
  auto it = badan.find(id);
  if (it == badan.end()) return;
  Badan& b = *it->second;
  if (b.di_dunia) {
    dunia.removeCollisionObject(b.objek.get());
    --jumlah_statis;
  }
  if (b.pemicu) std::erase(pemicu, id);
  if (b.bergerak) std::erase(bergerak, id);
  // The node is null when it is itself being destroyed; its listener is then left to
  // `node_hilang`.
  if (b.node) {
    if (auto p = pendengar.find(b.node); p != pendengar.end()) {
      std::erase(p->second->badan, id);
      // The last body on a node takes the listener with it.
      if (p->second->badan.empty()) {
        p->second->lepas();
        pendengar.erase(p);
      }
    }
  }
  // Must come last: `b` refers to the record destroyed here.
  badan.erase(it);
}

void DuniaFisika::Dalam::terapkan_letak(Badan& b, const btTransform& t, const btVector3& skala) {
  // Compared with the scale the current shape was built for, not the last one read, so slow growth
  // adds up until it triggers a rebuild.
  const bool skala_baru = !(skala - b.skala).fuzzyZero();
  // A followed node that stands still costs no bounds or broadphase update.
  if (!skala_baru && sama(t, b.objek->getWorldTransform())) return;
  if (skala_baru) {
    b.skala = skala;
    b.bentuk = buat_bentuk(gudang, b, skala);
    b.objek->setCollisionShape(b.bentuk.get());
  }
  b.objek->setWorldTransform(t);
  // Automatic bounds updates are switched off in the constructor, so without this call queries
  // would still look for the body at its old place.
  if (b.di_dunia) dunia.updateSingleAabb(b.objek.get());
  else b.bentuk->getAabb(t, b.aabb_min, b.aabb_max);
}

// Requires `b.node` to be set. The local offset is scaled and turned like a child of the node: a
// node at (5, 0, 0) with scale 2 and an offset of (1, 0, 0) puts the body at (7, 0, 0).
void DuniaFisika::Dalam::baca_node(Badan& b) {
  const Turunan n = turunan(b.node);
  const Ogre::Vector3 pos = n.posisi + n.putaran * (n.skala * b.lokal.posisi);
  Ogre::Quaternion putaran = n.putaran * b.lokal.putaran;
  putaran.normalise();
  // Shapes take a positive size, so a mirrored scale of -2 gives the same shape as 2. The position
  // above still uses the sign.
  const btVector3 skala(std::abs(n.skala.x), std::abs(n.skala.y), std::abs(n.skala.z));
  terapkan_letak(b, btTransform(ke_bt(putaran), ke_bt(pos)), skala);
}

void DuniaFisika::Dalam::node_hilang(const Ogre::Node* node) {
  auto p = pendengar.find(node);
  if (p == pendengar.end()) return;
  // The ids are moved to a local list, so removing bodies does not depend on the listener's own
  // list.
  const std::vector<IdBadan> ids = std::move(p->second->badan);
  p->second->badan.clear();
  for (IdBadan id : ids)
    if (Badan* b = cari(id)) b->node = nullptr;  // the node is going: do not touch it
  // With the node pointers cleared, this leaves the listener alone, so its entry is still there
  // for the erase below.
  for (IdBadan id : ids) hapus(id);
  pendengar.erase(node);
}

// ---------------------------------------------------------------------------------------------
// Public face

DuniaFisika::DuniaFisika() : _d(std::make_unique<Dalam>()) {}
DuniaFisika::~DuniaFisika() = default;

void DuniaFisika::langkah(float) {
  // Nodes are re-read first so that triggers are tested where they stand in this tick.
  for (IdBadan id : _d->bergerak)
    if (Badan* b = _d->cari(id); b && b->node) _d->baca_node(*b);

  struct Peristiwa {
    IdBadan pemicu, badan;
    bool masuk;
  };
  // Events are gathered before any callback runs, because a callback may add or remove bodies and
  // so change the lists being walked.
  std::vector<Peristiwa> peristiwa;
  for (IdBadan id : _d->pemicu) {
    Badan& p = *_d->cari(id);
    for (BadanKarakter* k : _d->karakter) {
      // A `diamati` of 0 watches every character.
      if (p.diamati && p.diamati != k->id()) continue;
      btCollisionObject& obj = k->_dalam().objek;
      btVector3 kmin, kmax;
      obj.getCollisionShape()->getAabb(obj.getWorldTransform(), kmin, kmax);
      bool dalam = false;
      if (bertumpuk(kmin, kmax, p.aabb_min, p.aabb_max)) {
        AdaTembus hasil;
        _d->dunia.contactPairTest(p.objek.get(), &obj, hasil);
        dalam = hasil.tembus;
      }
      // Only a change since the last tick makes an event: a character that stays inside for three
      // ticks is reported once on entry and once after leaving.
      const bool tadi = std::find(p.di_dalam.begin(), p.di_dalam.end(), k->id()) != p.di_dalam.end();
      if (dalam == tadi) continue;
      if (dalam) p.di_dalam.push_back(k->id());
      else std::erase(p.di_dalam, k->id());
      peristiwa.push_back({id, k->id(), dalam});
    }
  }
  for (const Peristiwa& e : peristiwa) {
    // Looked up again for each event, since an earlier callback may have removed this trigger; its
    // remaining events are then dropped.
    Badan* p = _d->cari(e.pemicu);
    if (!p || !p->saat) continue;
    SaatPemicu saat = p->saat;  // the callback may remove its own trigger
    saat(e.badan, e.masuk);
  }
}

IdBadan DuniaFisika::tambah_kotak(const Ogre::Vector3& ukuran, const Letak& letak) {
  // Zero sizes are allowed and thickened when the shape is built. A refused input returns 0, which
  // is never a valid id.
  if (!hingga(ukuran) || ukuran.x < 0 || ukuran.y < 0 || ukuran.z < 0 || !hingga(letak)) return 0;
  auto b = std::make_unique<Badan>();
  b->jenis = JenisBentuk::KOTAK;
  b->ukuran = ke_bt(ukuran);
  return _d->simpan(std::move(b), rapikan(letak));
}

IdBadan DuniaFisika::tambah_silinder(float jari, float tinggi, const Letak& letak) {
  if (!hingga(jari) || !hingga(tinggi) || jari < 0 || tinggi < 0 || !hingga(letak)) return 0;
  auto b = std::make_unique<Badan>();
  b->jenis = JenisBentuk::SILINDER;
  // Radius and full height; the height is halved when the shape is built, so the pose is that of
  // the cylinder's centre.
  b->ukuran = btVector3(jari, tinggi, jari);
  return _d->simpan(std::move(b), rapikan(letak));
}

IdBadan DuniaFisika::tambah_mesh(std::span<const Ogre::Vector3> titik, std::span<const std::uint32_t> indeks,
                                 const Letak& letak) {
  // The cast below reads the points as tightly packed floats, which holds only if the vector has
  // no padding and float components.
  static_assert(sizeof(Ogre::Vector3) == 3 * sizeof(float));
  return tambah_mesh(std::span<const float>(reinterpret_cast<const float*>(titik.data()), titik.size() * 3), indeks,
                     letak);
}

IdBadan DuniaFisika::tambah_mesh(std::span<const float> xyz, std::span<const std::uint32_t> indeks,
                                 const Letak& letak) {
  // Coordinates and indices must both come in whole threes, with at least one triangle.
  if (xyz.size() % 3 || xyz.empty() || indeks.size() % 3 || indeks.empty() || !hingga(letak)) return 0;
  const std::size_t jumlah_titik = xyz.size() / 3;
  if (jumlah_titik > static_cast<std::size_t>(INT32_MAX)) return 0;
  for (float v : xyz)
    if (!hingga(v)) return 0;
  // An index past the end would make Bullet read outside the vertex array: 12 floats are 4 points,
  // so 3 is the highest index allowed.
  for (std::uint32_t i : indeks)
    if (i >= jumlah_titik) return 0;

  auto data = std::make_shared<DataMesh>();
  data->titik.assign(xyz.begin(), xyz.end());
  data->indeks.assign(indeks.begin(), indeks.end());
  // Bullet does not copy these arrays. The vectors are filled first and must not be resized
  // afterwards, and the DataMesh has to live as long as any shape using it. Strides are in bytes.
  data->larik = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(indeks.size() / 3), data->indeks.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(jumlah_titik), data->titik.data(), 3 * static_cast<int>(sizeof(btScalar)));
  // The two flags ask for quantised tree bounds and for the tree to be built now.
  data->bentuk = std::make_unique<btBvhTriangleMeshShape>(data->larik.get(), true, true);

  auto b = std::make_unique<Badan>();
  b->jenis = JenisBentuk::MESH;
  b->mesh = std::move(data);
  return _d->simpan(std::move(b), rapikan(letak));
}

IdBadan DuniaFisika::tambah_pemicu(const Ogre::Vector3& ukuran, const Letak& letak, SaatPemicu saat, IdBadan diamati) {
  if (!hingga(ukuran) || ukuran.x < 0 || ukuran.y < 0 || ukuran.z < 0 || !hingga(letak)) return 0;
  auto b = std::make_unique<Badan>();
  b->jenis = JenisBentuk::KOTAK;
  b->ukuran = ke_bt(ukuran);
  b->pemicu = true;
  b->saat = std::move(saat);
  b->diamati = diamati;
  return _d->simpan(std::move(b), rapikan(letak));
}

bool DuniaFisika::atur_diamati(IdBadan pemicu, IdBadan diamati) {
  Badan* b = _d->cari(pemicu);
  if (!b || !b->pemicu) return false;
  // Setting 0 keeps the list as it is: characters already recorded inside are not reported again,
  // while others standing inside are reported at the next tick.
  b->diamati = diamati;
  // Bodies no longer watched are forgotten quietly; the watched one is reported from the next tick.
  if (diamati) std::erase_if(b->di_dalam, [diamati](IdBadan i) { return i != diamati; });
  return true;
}

bool DuniaFisika::hapus(IdBadan id) {
  if (!_d->cari(id)) return false;
  _d->hapus(id);
  return true;
}

bool DuniaFisika::ada(IdBadan id) const { return _d->cari(id) != nullptr; }

bool DuniaFisika::atur_letak(IdBadan id, const Letak& letak) {
  Badan* b = _d->cari(id);
  // A body that follows a node is refused, because the next read of the node would overwrite the
  // pose.
  if (!b || b->node || !hingga(letak)) return false;
  _d->terapkan_letak(*b, rapikan(letak), b->skala);
  return true;
}

// For a body on a node this is the pose last read, which may lag behind the node until the next
// read.
std::optional<Letak> DuniaFisika::letak(IdBadan id) const {
  const Badan* b = _d->cari(id);
  if (!b) return std::nullopt;
  const btTransform& t = b->objek->getWorldTransform();
  return Letak{ke_ogre(t.getOrigin()), ke_ogre(t.getRotation())};
}

bool DuniaFisika::ikuti_node(IdBadan id, Ogre::Node* node, bool bergerak, const Letak& lokal) {
  Badan* b = _d->cari(id);
  if (!b || !node || !hingga(lokal)) return false;
  // Repeating the call with the same node only updates the offset and the moving flag.
  if (b->node != node) {
    if (b->node) {
      // The lookup cannot fail: a body with a node is always listed in that node's listener.
      auto p = _d->pendengar.find(b->node);
      std::erase(p->second->badan, id);
      if (p->second->badan.empty()) {
        p->second->lepas();
        _d->pendengar.erase(p);
      }
    }
    // One listener serves all bodies on a node, so it is created only for the first.
    auto& p = _d->pendengar[node];
    if (!p) p = std::make_unique<PendengarNode>(*_d, node);
    p->badan.push_back(id);
    b->node = node;
  }
  b->lokal = lokal;
  b->lokal.putaran.normalise();
  // Acting only on a change keeps the id from entering the moving list twice.
  if (bergerak != b->bergerak) {
    if (bergerak) _d->bergerak.push_back(id);
    else std::erase(_d->bergerak, id);
    b->bergerak = bergerak;
  }
  // Places the body at once. Without `bergerak` the tick does not read the node again, and later
  // moves need `selaraskan`.
  _d->baca_node(*b);
  return true;
}

bool DuniaFisika::selaraskan(IdBadan id) {
  Badan* b = _d->cari(id);
  if (!b || !b->node) return false;
  _d->baca_node(*b);
  return true;
}

std::optional<KenaSinar> DuniaFisika::sinar(const Ogre::Vector3& dari, const Ogre::Vector3& ke) const {
  // A ray shorter than about 1e-6 has no usable direction.
  if (!hingga(dari) || !hingga(ke) || dari.squaredDistance(ke) < 1e-12f) return std::nullopt;
  const btVector3 a = ke_bt(dari), b = ke_bt(ke);
  SinarTepat hasil(a, b);
  hasil.m_collisionFilterGroup = GRUP_KUERI;
  hasil.m_collisionFilterMask = GRUP_STATIS;
  _d->dunia.rayTest(a, b, hasil);
  if (!hasil.hasHit()) return std::nullopt;
  KenaSinar kena;
  kena.titik = ke_ogre(hasil.m_hitPointWorld);
  kena.normal = ke_ogre(hasil.m_hitNormalWorld.normalized());
  // The fraction is of the whole ray: 0.25 on a 10 m ray is 2.5 m.
  kena.jarak = hasil.m_closestHitFraction * (b - a).length();
  kena.badan = static_cast<IdBadan>(hasil.m_collisionObject->getUserIndex());
  return kena;
}

// Gives how far an arm from `poros` along `arah` can reach before static geometry. Unusable input
// gives 0; a positive `jari` sweeps a sphere, otherwise a thin ray is used.
float DuniaFisika::panjang_lengan(const Ogre::Vector3& poros, const Ogre::Vector3& arah, float panjang, float margin,
                                  float jari) const {
  if (!hingga(poros) || !hingga(arah) || !hingga(panjang) || panjang <= 0) return 0;
  if (arah.squaredLength() < 1e-12f) return 0;
  if (!hingga(margin)) margin = 0;
  const Ogre::Vector3 ujung = poros + arah.normalisedCopy() * panjang;
  float bebas = panjang;
  if (jari > 0 && hingga(jari)) {
    btSphereShape bola(jari);
    const btTransform a(btQuaternion::getIdentity(), ke_bt(poros));
    const btTransform b(btQuaternion::getIdentity(), ke_bt(ujung));
    btCollisionWorld::ClosestConvexResultCallback hasil(a.getOrigin(), b.getOrigin());
    hasil.m_collisionFilterGroup = GRUP_KUERI;
    hasil.m_collisionFilterMask = GRUP_STATIS;
    _d->dunia.convexSweepTest(&bola, a, b, hasil);
    if (hasil.hasHit()) bebas = hasil.m_closestHitFraction * panjang;
  } else if (auto kena = sinar(poros, ujung)) {
    bebas = kena->jarak;
  }
  // An unobstructed arm keeps its full length; the margin is taken off only in front of a hit.
  if (bebas >= panjang) return panjang;
  // A hit at 3 with margin 0.2 gives 2.8, and one at 0.1 gives 0 rather than a negative length.
  return std::max(0.0f, bebas - margin);
}

std::size_t DuniaFisika::jumlah_badan_statis() const { return _d->jumlah_statis; }
std::size_t DuniaFisika::jumlah_pemicu() const { return _d->pemicu.size(); }
// Counts live shapes, not bodies: ten equal boxes make one, while each mesh body adds its own.
std::size_t DuniaFisika::jumlah_bentuk() const { return _d->gudang.jumlah(); }
std::size_t DuniaFisika::jumlah_karakter() const { return _d->karakter.size(); }
std::size_t DuniaFisika::jumlah_bergerak() const { return _d->bergerak.size(); }

}  // namespace mesin
