#pragma once
// Fewer draws: static batching merges pieces that never move into one mesh per material (per cell
// of the ground), and instanced meshes draw many copies of one shape, each with its own transform
// and colour, as one mesh.
#include <OgreColourValue.h>
#include <OgreMaterial.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/bayangan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/simpul.hpp"

namespace mesin {

// A batch with a list per eye region (`wilayah` of Gabungan::gabung).
struct Berwilayah {
  Jala* jala = nullptr;
  std::size_t wilayah = 0;  // index levels 1..wilayah: the regions'
  std::vector<float> jauh;  // then one per far copy, drawn past this distance from the box
  std::size_t tingkat = static_cast<std::size_t>(-1);  // the level drawn now
};

struct HasilGabung {
  std::size_t potongan = 0;  // pieces merged
  std::size_t kelompok = 0;  // draws they became (material family x cell)
  std::size_t bayangan = 0;  // shadow-only meshes drawing the casting pieces' shadow
  std::vector<Berwilayah> berwilayah;
};

// Cell size for a city: the camera and the 45 m shadow reach cull whole cells. With the glow on
// the vertices a cell holds few batches, so cells as wide as the shadow reach cost about a tenth
// fewer draws at the forecourt for a few percent more triangles sent (measured against 30 m).
inline constexpr float SEL_GABUNGAN_KOTA = 45.0f;

class Gabungan {
 public:
  // Merges every static, visible mesh piece under `akar` (not dynamic, with no dynamic ancestor
  // below `akar`) into batches kept in a child of `akar`. The pieces stay in the tree, so their
  // transforms can be read and they can be removed, but they are no longer drawn themselves.
  // One batch per material family and cell: materials that differ only in their colour and, when
  // opaque, their glow (no texture, not triplanar, metallic or unshaded) share one, their colours
  // read from a palette and their glow carried by their vertices (palet_titik.hpp); opaque
  // textured materials that differ only in their tint share one too, the tint in the vertices.
  // The batches cast nothing: the casting pieces' shadow goes to shadow-only meshes
  // (BayanganStatis, in a child "bayangan" of `akar`), per cell, whatever their materials.
  // `sel` is the cell size in metres along X and Z; 0 makes one cell (the fewest draws, but
  // nothing is culled: every batch spans the whole area, in the shadow pass too).
  // `bayangan`: where the casting pieces go, in `akar`'s frame, when the caller gathers the shadow
  // of more than one area and makes the meshes itself; null: meshes of their own under `akar`,
  // in cells of `sel`.
  // `jenjang_awal` > 0: a set only drawn from afar (past the distance of far level `jenjang_awal`, 1 for
  // the 1 cm copies drawn past 7.5 m, 2 for the 3 cm ones past 22.5 m): the round shapes take that
  // level's copies as their own, with only the coarser levels beyond.
  // `wilayah`: boxes in `akar`'s frame where the eye may stand; every one-sided batch without
  // simplified levels gets, per box, the list of its triangles that face some point of it, as its
  // index levels 1.. (level 0 keeps them all), its far levels after them;
  // pilih_wilayah picks the level.
  static HasilGabung gabung(Simpul& akar, float sel = SEL_GABUNGAN_KOTA, BayanganStatis* bayangan = nullptr,
                            std::size_t jenjang_awal = 0, const std::vector<geometri::Batas>* wilayah = nullptr);
  // Draws a batch of `berwilayah` from the list of region `i` (a box the eye is in; -1: none), or
  // from a far copy once the eye (world frame) is past its distance from the batch's box.
  static void pilih_wilayah(Berwilayah& batch, int i, const Ogre::Vector3& mata);
  // Marks a piece as drawn by a batch made elsewhere (the catalogue props' batches): it is left
  // out of the drawn graph as the pieces merged here are. `ya` false: a piece merged already
  // goes into a second set of batches (drawn in other views than the first).
  static void _tandai_digabung(Simpul& s, bool ya = true) { s._atur_digabung(ya); }

  // What each merged piece became, for the world benchmark's breakdown of a view's triangles:
  // collected while `catatan` is set (never in the game).
  struct CatatanPotong {
    std::string batch;  // the batch's node name
    std::string jenis;  // the shape's kind (its cache key's first word) or the piece's node name
    float ukuran = 0;   // its world bounds' diagonal, metres
    Ogre::Vector3 pusat = Ogre::Vector3::ZERO;  // its origin in the merged root's frame
    std::size_t segitiga[5] = {};  // near and at each far level, as merged
  };
  static inline std::vector<CatatanPotong>* catatan = nullptr;
};

// One palette material for pieces in the materials `bahan` (of one palette family, as the static
// batches make it): per material the vertex coordinates that select its colour and carry its glow.
// Null, `uv` empty, when the materials are not all of one family.
Ogre::MaterialPtr bahan_palet(const std::vector<Ogre::MaterialPtr>& bahan, std::vector<Ogre::Vector2>& uv);

// Opaque textured materials that differ only in their tint, glow (0 to 1) and roughness can draw as
// one: the tinted batches' white material without glow, each piece's tint and glow in its vertex
// colour. `kunci_rona` is the family a material joins (empty: none), `bahan_rona` the family's
// material with the roughness of `wakil` (one of its members), `warna_rona` the vertex colour of a
// piece in `bahan`: its tint and, as alpha, 1 - glow.
std::string kunci_rona(const Ogre::MaterialPtr& bahan);
Ogre::MaterialPtr bahan_rona(const Ogre::MaterialPtr& wakil);
Ogre::ColourValue warna_rona(const Ogre::MaterialPtr& bahan);

// Many copies of one shape in one draw, each with a transform and a colour (which multiplies the
// material's albedo). `bentuk` may be null when every copy names its own shape.
class Instans : public Simpul {
 public:
  Instans(Ruang& ruang, BentukPtr bentuk, Ogre::MaterialPtr bahan);
  ~Instans() override;

  int tambah(const Ogre::Vector3& pos, const Ogre::Quaternion& rot = Ogre::Quaternion::IDENTITY,
             const Ogre::Vector3& skala = Ogre::Vector3::UNIT_SCALE,
             const Ogre::ColourValue& warna = Ogre::ColourValue::White);
  // A copy of another shape in the same draw (one material, many shapes: the pieces of moving
  // things that share a material).
  int tambah_bentuk(BentukPtr bentuk, const Ogre::Vector3& pos,
                    const Ogre::Quaternion& rot = Ogre::Quaternion::IDENTITY,
                    const Ogre::Vector3& skala = Ogre::Vector3::UNIT_SCALE,
                    const Ogre::ColourValue& warna = Ogre::ColourValue::White);
  void atur(int i, const Ogre::Vector3& pos, const Ogre::Quaternion& rot, const Ogre::Vector3& skala);
  void atur_warna(int i, const Ogre::ColourValue& warna);
  void kosongkan();
  int jumlah() const { return static_cast<int>(_isi.size()); }
  // Whether the copies cast shadows (kept when the mesh is made again).
  void atur_bayangan(bool ya);
  // Rebuilds the mesh now if anything changed (also done before every frame is drawn).
  void segarkan();
  // A coarser shape drawn for every copy instead once the camera is farther than `jarak` from
  // the copies' bounds (for copies all of the one shape).
  void atur_jauh(BentukPtr bentuk, float jarak);

 private:
  void _proses(double dt) override;

  struct Satu {
    Ogre::Vector3 pos;
    Ogre::Quaternion rot;
    Ogre::Vector3 skala;
    Ogre::ColourValue warna;
    BentukPtr bentuk;  // null: the shape this was made with
  };
  BentukPtr _bentuk;
  Ogre::MaterialPtr _bahan;
  Ogre::MaterialPtr _bahan_sendiri;  // its own copy: the ambient term follows its instances
  Ogre::ColourValue _albedo = Ogre::ColourValue::White;
  std::vector<Satu> _isi;
  BentukPtr _gabungan;
  Ogre::MovableObject* _entitas = nullptr;
  bool _kotor = true;
  bool _bayangan = true;
  BentukPtr _jauh;
  float _jarak_jauh = 0;
};

// Moving pieces whose materials differ only in their colour (the family of the static batches) in
// one draw: each piece keeps its own shape and colour (a texel of a palette, as in the static
// batches, so it looks as they do), and is re-posed every frame it moves.
class InstansPalet : public Simpul {
 public:
  explicit InstansPalet(Ruang& ruang);
  ~InstansPalet() override;

  // Whether a material can join a palette, and the family it joins (empty when it cannot).
  static std::string keluarga(const Ogre::MaterialPtr& bahan);
  // A piece of `bentuk` in material `bahan` (of this node's family); -1 when it is not.
  int tambah(BentukPtr bentuk, const Ogre::MaterialPtr& bahan);
  void atur(int i, const Ogre::Vector3& pos, const Ogre::Quaternion& rot, const Ogre::Vector3& skala);
  int jumlah() const { return static_cast<int>(_isi.size()); }
  // Whether the pieces cast shadows (kept when the mesh is made again).
  void atur_bayangan(bool ya);
  void segarkan();

 private:
  void _proses(double dt) override;

  struct Satu {
    BentukPtr bentuk;
    int texel = 0;
    float nyala = 0;  // its own material's glow, which its vertices carry
    Ogre::Affine3 m = Ogre::Affine3::IDENTITY;
  };
  std::string _keluarga;
  SpesBahan _spes;                    // the family's material
  std::vector<std::uint32_t> _warna;  // palette, RGBA8
  std::vector<Satu> _isi;
  Ogre::MaterialPtr _bahan;  // the palette's
  BentukPtr _gabungan;
  Ogre::MovableObject* _entitas = nullptr;
  int _palet_lebar = 1;
  bool _kotor = true, _palet_kotor = true;
  bool _bayangan = true;
};

}  // namespace mesin
