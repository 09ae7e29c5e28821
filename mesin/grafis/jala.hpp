#pragma once
// OGRE meshes from the primitive vertex data of mesin/geometri, and the node that shows one.
// Shapes are cached by their parameters: every box of one size shares one mesh.
#include <OgreMaterial.h>
#include <OgreMesh.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mesin/geometri/geometri.hpp"
#include "mesin/grafis/simpul.hpp"

namespace Ogre {
class Entity;
}

namespace mesin {

// A mesh's vertex data kept on the CPU (batching and instancing copy it) and its OGRE mesh.
struct Bentuk {
  ~Bentuk();
  geometri::Mesh data;  // only its bounds when `hanya_gambar` made it or `lepas_data` dropped it
  Ogre::MeshPtr mesh;
  std::string kunci;
  std::size_t segitiga = 0;
  bool tanpa_data = false;  // vertex data dropped after upload
  // A nature-kit model's part: batches draw its copies from simplified index lists afar.
  bool jauh_sederhana = false;
  // Coarser copies, each drawn instead while the camera is farther than its distance from the
  // bounds (nearest first). Kept alive with this one: OGRE's entity of this mesh draws them.
  std::vector<std::pair<float, std::shared_ptr<const Bentuk>>> jauh;
};
using BentukPtr = std::shared_ptr<const Bentuk>;

namespace bentuk {
// An OGRE mesh from vertex data; `kunci` names it in the cache (empty: never cached).
BentukPtr dari(geometri::Mesh data, const std::string& kunci = {});
// A mesh that is only drawn, never read back, batched or copied again (a batch): its vertex data
// goes to the OGRE mesh and is dropped; bounds and triangle count stay. `sering_diganti`: a mesh
// remade often (instances that move) is kept apart from the city's thousands of meshes, because
// OGRE looks a removed mesh up in a list of its whole resource group.
BentukPtr hanya_gambar(geometri::Mesh data, bool sering_diganti = false);
// As `hanya_gambar`, with coarser copies of the same piece (by distance in metres, nearest first),
// each drawn instead once the camera is farther than its distance from the mesh's bounds; inside
// them it is always `dekat`.
BentukPtr hanya_gambar_berjenjang(geometri::Mesh dekat, std::vector<std::pair<float, geometri::Mesh>> jauh);
// Coarser index lists into a mesh's own vertices (by distance in metres, nearest first), each drawn
// instead once the camera is farther than its distance from the mesh's bounds: a level costs its
// indices only, where a copy of `hanya_gambar_berjenjang` costs its vertices again. For a mesh of
// its own with one part (a batch), made before its entity; an empty list stands for a single
// degenerate triangle.
void pasang_jenjang_indeks(const BentukPtr& b, std::vector<std::pair<float, std::vector<std::uint32_t>>> jauh);
// Marks a shape made with `dari` as `jauh_sederhana`.
void tandai_sederhana(const BentukPtr& b);
// Drops the vertex data of an uncached mesh nothing reads back any more (a merged mesh whose
// shadow has been taken over): bounds and triangle count stay, as with `hanya_gambar`.
void lepas_data(const BentukPtr& b);
BentukPtr kotak(const Ogre::Vector3& ukuran);
BentukPtr silinder(float r_atas, float r_bawah, float tinggi, int sisi = 24, int cincin = 1, bool tutup = true);
BentukPtr bola(float r, int sisi = 16, int cincin = 8);
BentukPtr setengah_bola(float r, int sisi = 16, int cincin = 8, bool tutup = true);
BentukPtr torus(float r_cincin, float r_tabung, int cincin = 48, int segmen = 8);
BentukPtr kapsul(float r, float panjang, int sisi = 16, int cincin = 8);
BentukPtr bidang(float lebar, float panjang);
BentukPtr quad(float lebar, float tinggi);
std::size_t jumlah_cache();
}  // namespace bentuk

// The OGRE mesh of vertex data (one submesh with material `bahan`) in resource group `grup` (empty:
// the default one). Vertex colours are written when the data has them.
Ogre::MeshPtr buat_mesh_ogre(const std::string& nama, const geometri::Mesh& data,
                             const std::string& bahan = "BaseWhite", const std::string& grup = {});

// World-space planar UVs: each vertex is projected along the axis its world normal is closest to,
// at `skala` repeats per metre (a triplanar mapping without blending, exact on axis-aligned faces).
void uv_dunia(geometri::Mesh& data, const Ogre::Affine3& dunia, float skala);

// Vertex data moved by an affine transform: normals by its inverse transpose, winding reversed for
// a mirroring transform.
void ubah_data(geometri::Mesh& data, const Ogre::Affine3& m);

// A node that shows a mesh with a material.
class Jala : public Simpul {
 public:
  Jala(Ruang& ruang, BentukPtr bentuk, Ogre::MaterialPtr bahan);
  ~Jala() override;

  const BentukPtr& bentuk() const { return _bentuk; }
  const Ogre::MaterialPtr& bahan() const { return _bahan; }
  void atur_bahan(Ogre::MaterialPtr bahan);
  void atur_bentuk(BentukPtr bentuk);
  void atur_bayangan(bool ya);
  bool bayangan() const { return _bayangan; }
  Ogre::Entity* entitas() const { return _entitas; }
  // World-space bounds of this mesh alone.
  Ogre::AxisAlignedBox batas_dunia() const;

  // Triplanar materials need UVs from the piece's world placement: made before it is first drawn
  // or batched, and again when asked (after moving it).
  void segarkan_uv();

 private:
  bool _perlu_uv() const { return _perlu_uv_dunia; }
  void _buat_entitas();
  void _atur_entitas();
  BentukPtr _bentuk;         // as given
  BentukPtr _bentuk_tampil;  // as drawn (own copy with world UVs for triplanar materials)
  Ogre::MaterialPtr _bahan;
  Ogre::Entity* _entitas = nullptr;
  bool _bayangan = true;
  bool _perlu_uv_dunia = false;
};

}  // namespace mesin
