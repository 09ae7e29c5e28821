#pragma once
// The sun's shadow of what never moves, apart from how it looks. The shadow pass needs positions
// only, so the casting pieces of a static area are merged per cell into position-only meshes that
// are drawn into the shadow map and nowhere else: one draw per cell whatever materials its pieces
// wear, and the pieces themselves cast nothing. Faces turned away from the sun, which the shadow
// pass culls anyway, are left out, and a cell is drawn only when its shadow can fall within the
// shadow reach in front of the camera.
//
// Typical use (a batcher):
//   BayanganStatis b(30, BayanganStatis::arah_matahari(ruang));
//   b.tambah(data_in_root_frame, dua_sisi);   // per casting piece
//   b.ambil(jala, jala_to_root);              // or take over a finished batch's shadow
//   b.pasang(root);                           // the shadow-only meshes, children of root
#include <OgreAxisAlignedBox.h>
#include <OgreMaterial.h>
#include <OgreMesh.h>
#include <OgreVector.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "mesin/geometri/geometri.hpp"
#include "mesin/grafis/simpul.hpp"

namespace mesin {

class Jala;

// Part of a city's shadow-only mesh. Its parts share one draw, so finer ones cost only a box test
// each per frame and leave out more of what casts nowhere in view; they also part the vertices
// the parts share (a few percent more at 10 m).
inline constexpr float SEL_BAYANGAN_KOTA = 5.0f;
// Height of a part of the cells (with any cell size): a tower's upper storeys cast far off, its
// lower ones near, and a low view draws only the latter.
inline constexpr float TINGGI_SEL_BAYANGAN = 5.0f;

// A shadow-only mesh: drawn into the sun's shadow map when its shadow can reach what the camera
// sees within the shadow distance, never on screen. One made of parts (`petak`) draws, in one
// draw, only the parts whose shadow can reach the view: a map fitted to a near view wants a few
// of a city's parts, and a part costs a box test instead of a draw.
class Kaster : public Simpul {
 public:
  // A part: its bounds relative to the node and its triangles, a run of the parts' indices
  // numbered from its first vertex `dasar`.
  // A ranged part is drawn while its piece is shown: within `jarak` of the camera from `titik`
  // (relative to the node), give or take `margin`, as a node's visibility range goes.
  struct Petak {
    Ogre::AxisAlignedBox batas;
    std::uint32_t awal = 0, jumlah = 0;  // in indices
    std::uint32_t dasar = 0;
    Ogre::Vector3 titik = Ogre::Vector3::ZERO;
    float jarak = 0, margin = 0;
  };
  // `posisi` relative to this node; `arah_matahari` the direction the light travels (zero: any).
  // With `petak`, the triangles are the parts' (`indeks_petak`) and `indeks` is not used.
  Kaster(Ruang& ruang, const std::vector<geometri::Vek3>& posisi, std::vector<std::uint32_t> indeks,
         const Ogre::Vector3& arah_matahari, std::vector<Petak> petak = {},
         std::vector<std::uint16_t> indeks_petak = {});
  ~Kaster() override;
  // New parts for a parted caster whose pieces move (all of them at once: a fleet of cars made
  // again each frame one moved), in place of the old ones; its buffers grow as needed.
  void ganti(const std::vector<geometri::Vek3>& posisi, std::vector<Petak> petak, std::vector<std::uint16_t> indeks_petak);
  std::size_t jumlah_segitiga() const { return _segitiga; }
  std::size_t jumlah_petak() const { return _petak.size(); }
  const std::vector<Petak>& petak() const { return _petak; }
  // Whether the shadow pass of the frame last drawn drew it, and how many of its triangles.
  bool tergambar() const;
  std::size_t segitiga_tergambar() const;

 private:
  struct Pendengar;
  // Puts the parts whose shadow can reach the view into the draw; false when none can.
  bool _pilih_petak(const Ogre::Affine3& ke_dunia, const Ogre::Camera* kamera, float jangkau);
  std::unique_ptr<Pendengar> _pendengar;
  Ogre::MeshPtr _mesh;
  std::size_t _segitiga = 0;
  std::vector<std::uint16_t> _indeks;  // parted: every part's indices, the draw takes a choice of them
  std::vector<Petak> _petak;
  std::vector<std::uint32_t> _terpilih;  // the parts in the draw
  std::vector<char> _dalam_jarak;        // per part: within its range
  std::vector<Ogre::AxisAlignedBox> _sapuan;  // per part: what its shadow sweeps, moved by `_ke_dunia`
  Ogre::Affine3 _ke_dunia = Ogre::Affine3::IDENTITY;
  float _jangkau_sapuan = 0;
  std::size_t _kapasitas = 0;            // of the draw's index buffer
  float _lantai = 0;                     // no part's shadow falls lower (node frame)
  std::size_t _kapasitas_titik = 0;      // of a moving caster's vertex buffer
};

// Makes a piece that casts on its own (an entity without a listener of its own) cast only where
// its shadow can reach the view, judged as the shadow-only meshes' parts are, down to the lowest
// floor of the world's shadow-only meshes. Every node's objects get it (`Simpul::pasang`).
void saring_kaster(Ogre::MovableObject& o);
// The test itself, for an object whose listener does more (the lights' one): false only in the
// shadow pass, for a caster whose shadow cannot fall within the view.
bool kaster_menaungi_pandangan(const Ogre::MovableObject& o, const Ogre::Camera& cam);

class BayanganStatis {
 public:
  // `sel`: cell size along X and Z in metres (0: one mesh for all). `arah_matahari`: the direction
  // the light travels, for leaving out the faces turned from it (zero keeps every face). The sun
  // is fixed: a world that turns its sun must build its casters again. `jangkau`: the shadow
  // reach; a piece whose visibility range reaches it casts from the cells (a shadow is only drawn
  // within the reach, where such a piece is shown anyway), so its range costs no draw of its own.
  // 0 keeps every range.
  BayanganStatis(float sel, const Ogre::Vector3& arah_matahari, float jangkau = 0);

  // The direction of a world's sun when it casts shadows, else zero.
  static Ogre::Vector3 arah_matahari(Ruang& ruang);
  // How far from the camera the sun's shadows are drawn, 0 when it casts none.
  static float jangkau_bayangan(Ruang& ruang);
  // Whether a material's pieces cast: see-through ones do not (OGRE's rule for texture shadows).
  static bool bahan_kaster(const Ogre::MaterialPtr& bahan);

  // Pieces handed in from now on are in this frame, moved by `ke_akar` into the root's (a group's
  // batching handing its shadow to its parent's casters).
  void atur_bingkai(const Ogre::Affine3& ke_akar) { _bingkai = ke_akar; }
  // A casting piece in the root's frame. Two-sided pieces cast from both sides.
  void tambah(const geometri::Mesh& data, bool dua_sisi = false);
  // A casting piece spread over the area (a batch): each face to the cell it lies in. A piece
  // with a range short of the reach is not taken (false): it must cast on its own.
  bool tambah_sebar(const geometri::Mesh& data, bool dua_sisi = false, float jarak = 0);
  // Takes over the shadow of a mesh node that never moves (a finished batch): its shape, moved by
  // `ke_akar` into the root's frame, joins the casters and the node casts nothing more. A node
  // with a visibility range short of the reach keeps it: its caster gets the same range at the
  // same place. False,
  // and nothing changed, when the node casts nothing or its material is see-through.
  // `kasar`: a coarser shape of the node for its shadow (same frame), in place of its own.
  bool ambil(Jala& j, const Ogre::Affine3& ke_akar, const geometri::Mesh* kasar = nullptr);

  // Makes the meshes as children of a container `nama` under `akar`; gives their number. The cells
  // and the ranged nodes' casters are the parts of one mesh (a part too large for it is a mesh of
  // its own).
  std::size_t pasang(Simpul& akar, const std::string& nama = "bayangan");
  std::size_t jumlah_segitiga() const;

 private:
  // A cell (X, Z, its storey in the fourth place), or for ranged nodes their place and range.
  using Kunci = std::tuple<int, int, float, float, float, float, float>;
  struct Isi {
    std::vector<geometri::Vek3> posisi;
    std::vector<std::uint32_t> indeks;
  };
  Kunci _kunci_sel(float x, float y, float z) const;
  // One vertex for each position a cell holds.
  static void _las(Isi& isi);
  // Whether a range makes no difference to the shadow.
  bool _lewat_jangkau(float jarak) const { return jarak <= 0 || (_jangkau > 0 && jarak >= _jangkau); }
  // `tetap` null: each face to the cell it lies in.
  void _tambah(const Kunci* tetap, const geometri::Mesh& data, const Ogre::Affine3* m, bool dua_sisi);
  float _sel;
  Ogre::Vector3 _arah;
  float _jangkau;
  Ogre::Affine3 _bingkai = Ogre::Affine3::IDENTITY;
  std::map<Kunci, Isi> _isi;
};

}  // namespace mesin
