#pragma once
// Inside the physics world: Bullet objects and the bookkeeping shared by dunia_fisika.cpp and
// badan_karakter.cpp. Not for use outside mesin/fisika.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <OgreNode.h>

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "mesin/fisika/badan_karakter.hpp"
#include "mesin/fisika/dunia_fisika.hpp"

namespace mesin {

inline btVector3 ke_bt(const Ogre::Vector3& v) { return {v.x, v.y, v.z}; }
inline Ogre::Vector3 ke_ogre(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ke_bt(const Ogre::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Ogre::Quaternion ke_ogre(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ke_bt(const Letak& l) { return btTransform(ke_bt(l.putaran), ke_bt(l.posisi)); }

// Only static pieces live in the Bullet world; characters and triggers are tested against it.
constexpr int GRUP_STATIS = 1;

// A triangle list kept alive with its tree.
struct DataMesh {
  std::vector<btScalar> titik;
  std::vector<int> indeks;
  std::unique_ptr<btTriangleIndexVertexArray> larik;
  std::unique_ptr<btBvhTriangleMeshShape> bentuk;
};

// Collision shapes shared by size; each handed-out pointer releases its count when the last body
// holding it goes.
class GudangBentuk {
 public:
  std::shared_ptr<btCollisionShape> kotak(const btVector3& setengah);
  std::shared_ptr<btCollisionShape> silinder(btScalar jari, btScalar setengah_tinggi);
  std::shared_ptr<btCollisionShape> mesh(std::shared_ptr<DataMesh> data, const btVector3& skala);
  std::size_t jumlah() const { return *_hidup; }

 private:
  using Kunci = std::tuple<int, btScalar, btScalar, btScalar>;
  std::shared_ptr<btCollisionShape> _bagikan(const Kunci& kunci, btCollisionShape* baru);
  std::shared_ptr<btCollisionShape> _milik(btCollisionShape* baru);
  std::map<Kunci, std::weak_ptr<btCollisionShape>> _sama;
  std::shared_ptr<std::size_t> _hidup = std::make_shared<std::size_t>(0);
};

enum class JenisBentuk { KOTAK, SILINDER, MESH };

struct Badan {
  IdBadan id = 0;
  bool pemicu = false;
  JenisBentuk jenis = JenisBentuk::KOTAK;
  btVector3 ukuran{0, 0, 0};       // box: full size; cylinder: radius, height, radius
  std::shared_ptr<DataMesh> mesh;  // the unscaled triangles of a mesh body
  btVector3 skala{1, 1, 1};        // the scale the current shape was made for
  std::shared_ptr<btCollisionShape> bentuk;
  std::unique_ptr<btCollisionObject> objek;
  bool di_dunia = false;

  Ogre::Node* node = nullptr;
  Letak lokal;
  bool bergerak = false;

  // Trigger state.
  SaatPemicu saat;
  IdBadan diamati = 0;
  std::vector<IdBadan> di_dalam;
  btVector3 aabb_min{0, 0, 0}, aabb_max{0, 0, 0};
};

// Removes a node's bodies when the node is destroyed; passes every other event on to the listener
// the node had before.
class PendengarNode : public Ogre::Node::Listener {
 public:
  PendengarNode(DuniaFisika::Dalam& dunia, Ogre::Node* node);
  ~PendengarNode() override = default;
  void nodeUpdated(const Ogre::Node* n) override;
  void nodeDestroyed(const Ogre::Node* n) override;
  void nodeAttached(const Ogre::Node* n) override;
  void nodeDetached(const Ogre::Node* n) override;
  void lepas();  // gives the node back its previous listener

  std::vector<IdBadan> badan;

 private:
  DuniaFisika::Dalam& _dunia;
  Ogre::Node* _node;
  Ogre::Node::Listener* _sebelumnya;
};

struct BadanKarakter::Dalam {
  Dalam(btScalar jari, btScalar tinggi_silinder) : bentuk(jari, tinggi_silinder) {}
  btCapsuleShape bentuk;
  btCollisionObject objek;
};

struct DuniaFisika::Dalam {
  Dalam();
  ~Dalam();

  btDefaultCollisionConfiguration konfigurasi;
  btCollisionDispatcher dispatcher{&konfigurasi};
  btDbvtBroadphase broadphase;
  btCollisionWorld dunia{&dispatcher, &broadphase, &konfigurasi};
  GudangBentuk gudang;

  std::unordered_map<IdBadan, std::unique_ptr<Badan>> badan;
  std::vector<IdBadan> pemicu;    // in creation order, so reports come in a fixed order
  std::vector<IdBadan> bergerak;  // bodies re-read from their nodes every tick
  std::unordered_map<const Ogre::Node*, std::unique_ptr<PendengarNode>> pendengar;
  std::vector<BadanKarakter*> karakter;
  std::size_t jumlah_statis = 0;
  IdBadan id_berikut = 1;

  IdBadan id_baru() { return id_berikut++; }
  Badan* cari(IdBadan id) const;
  IdBadan simpan(std::unique_ptr<Badan> b, const btTransform& t);
  void hapus(IdBadan id);
  void terapkan_letak(Badan& b, const btTransform& t, const btVector3& skala);
  void baca_node(Badan& b);
  void node_hilang(const Ogre::Node* node);
};

}  // namespace mesin
