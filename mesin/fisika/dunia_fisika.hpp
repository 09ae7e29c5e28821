#pragma once
// The collision world: static solid pieces, trigger boxes and the queries that the player's body,
// the camera boom and the world code ask of them. Nothing here simulates dynamics: every solid piece
// is static (or follows a scene node), and character bodies move themselves with sweeps
// (badan_karakter.hpp). Stepped once per physics tick with `langkah`.
//
// Bodies are named by ids (never 0); an id stays unused after its body is removed, so a stale id is
// simply refused. Failures return 0, false or an empty result.
//
// Typical use, once per physics tick:
//   pemain.kecepatan = {vx, vy, vz};   // the controller's wanted velocity
//   pemain.gerak_dan_geser(dt);         // moves at once; di_lantai() is then up to date
//   dunia_fisika.langkah(dt);           // moving nodes, then trigger reports
// A solid piece built on a scene node:
//   auto id = dunia_fisika.tambah_kotak(ukuran);
//   dunia_fisika.ikuti_node(id, node, /*bergerak=*/false);
// A followed node must keep the listener this installs (Ogre::Node::setListener): it is how the
// body learns that the node is destroyed. A listener the node had before is still called.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace Ogre {
class Node;
}

namespace mesin {

class BadanKarakter;

using IdBadan = std::uint32_t;

// Where a body sits: its centre and its turn.
struct Letak {
  Ogre::Vector3 posisi = Ogre::Vector3::ZERO;
  Ogre::Quaternion putaran = Ogre::Quaternion::IDENTITY;
};

struct KenaSinar {
  Ogre::Vector3 titik;   // first solid point on the way
  Ogre::Vector3 normal;  // surface normal there, unit length
  float jarak = 0;       // from the ray's start
  IdBadan badan = 0;     // the static body that was hit
};

// Called when a watched body enters (masuk = true) or leaves a trigger box, once per change.
using SaatPemicu = std::function<void(IdBadan badan, bool masuk)>;

class DuniaFisika {
 public:
  DuniaFisika();
  ~DuniaFisika();
  DuniaFisika(const DuniaFisika&) = delete;
  DuniaFisika& operator=(const DuniaFisika&) = delete;

  // One physics tick: bodies that follow moving nodes take the nodes' transforms, then every trigger
  // compares who is inside with the previous tick and reports the changes (after all are known, so a
  // callback may add or remove bodies).
  void langkah(float dt);

  // Static solid bodies. Sizes are full lengths; a cylinder stands along its local Y.
  // Identical boxes and cylinders share one collision shape.
  IdBadan tambah_kotak(const Ogre::Vector3& ukuran, const Letak& letak = {});
  IdBadan tambah_silinder(float jari, float tinggi, const Letak& letak = {});
  // A concave body from a triangle list (three indices per triangle). The data is copied.
  IdBadan tambah_mesh(std::span<const Ogre::Vector3> titik, std::span<const std::uint32_t> indeks,
                      const Letak& letak = {});
  IdBadan tambah_mesh(std::span<const float> xyz, std::span<const std::uint32_t> indeks, const Letak& letak = {});

  // A box trigger. `diamati` = 0 reports every character body, else only that one.
  IdBadan tambah_pemicu(const Ogre::Vector3& ukuran, const Letak& letak, SaatPemicu saat, IdBadan diamati = 0);
  bool atur_diamati(IdBadan pemicu, IdBadan diamati);

  // Removes a static body or a trigger.
  bool hapus(IdBadan id);
  bool ada(IdBadan id) const;
  // Places a body (static or trigger) that does not follow a node.
  bool atur_letak(IdBadan id, const Letak& letak);
  std::optional<Letak> letak(IdBadan id) const;

  // Attaches a body to a scene node: the body takes the node's world transform (position, turn and
  // scale) with `lokal` applied inside the node. `bergerak` bodies re-read it every tick; others take
  // it now and again only on `selaraskan`. Destroying the node removes its bodies with it.
  bool ikuti_node(IdBadan id, Ogre::Node* node, bool bergerak, const Letak& lokal = {});
  bool selaraskan(IdBadan id);

  // The first static body between two points; characters and triggers are not hit.
  std::optional<KenaSinar> sinar(const Ogre::Vector3& dari, const Ogre::Vector3& ke) const;

  // Length of a camera boom from `poros` along `arah`: `panjang` when the way is clear, else the
  // distance to the first solid thing minus `margin` (never below 0). `jari` > 0 sweeps a ball of
  // that radius instead of a thin ray. Character bodies never shorten it.
  float panjang_lengan(const Ogre::Vector3& poros, const Ogre::Vector3& arah, float panjang, float margin = 0.2f,
                       float jari = 0.0f) const;

  // Debug counts.
  std::size_t jumlah_badan_statis() const;
  std::size_t jumlah_pemicu() const;
  std::size_t jumlah_bentuk() const;  // distinct collision shapes alive
  std::size_t jumlah_karakter() const;
  std::size_t jumlah_bergerak() const;

  struct Dalam;

 private:
  friend class BadanKarakter;
  Dalam& _dalam() { return *_d; }
  std::unique_ptr<Dalam> _d;
};

}  // namespace mesin
