#pragma once
// Static labels merged into few draws: one mesh per cell of space with one section per atlas page.
// The visibility rules of each label travel with its vertices and are applied in the vertex
// program: its range (from its anchor) and, for single-sided labels, the side the camera is on.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "mesin/grafis/label.hpp"
#include "mesin/grafis/pilihan_mata.hpp"
#include "mesin/grafis/simpul.hpp"

#include <OgreVector.h>

namespace Ogre {
class ManualObject;
}

namespace mesin {

struct HasilGabungLabel {
  std::size_t label = 0;     // labels merged
  std::size_t kelompok = 0;  // cells they went into
  std::size_t draw = 0;      // sections (draws) of those cells
  double detik = 0;          // time the merging took
};

// Cell size in metres, along all three axes, cells centred on the root's origin. Labels shown
// only near (the small print, the labels inside stores) may go into smaller cells drawn only
// within their range. A city's labels are a few thousand quads in all: one cell as wide as the city
// for all of them costs a draw where cells cost one each, the ranges judged per label anyway.
inline constexpr float SEL_LABEL = 240.0f;
inline constexpr float SEL_LABEL_DEKAT = SEL_LABEL;
inline constexpr float JARAK_LABEL_DEKAT = 18.0f;  // ranges (with their margin) up to this are near

// Merges every label under `akar` that stays put: visible, not drawn over everything, with no
// dynamic or hidden node between it and `akar` (its own range is kept). Labels made later and
// labels whose look or text changes afterwards draw themselves. `sel` 0 makes one cell.
HasilGabungLabel gabung_label(Simpul& akar, float sel = SEL_LABEL);

// One cell's merged labels, a child of the node they were merged under. It rebuilds its mesh (no
// rasterising, quads only) in the frame after one of its labels left or was freed. Each camera
// that draws it submits only the labels it could show from near where it stands and looks (in
// range, on their face's side, in a cone about its view): the index lists are rewritten once it
// has moved a few metres or turned a few degrees.
class KelompokLabel : public Simpul {
 public:
  // A batch at `pos` in its parent's space (its mesh is placed around it).
  KelompokLabel(Ruang& ruang, const Ogre::Vector3& pos);
  ~KelompokLabel() override;
  void tambah_label(Label& l);
  void bangun_mesh();
  std::size_t jumlah_label() const { return _label.size(); }
  std::size_t jumlah_draw() const { return _draw; }
  // The triangles the last camera to draw it was given.
  std::size_t segitiga_terpilih() const;
  void _lepaskan(Label* l);  // called by a label leaving the batch

 private:
  struct Isi {
    Label* label;
    std::weak_ptr<char> nyawa;
  };
  // A label's quads in one section: its vertices, where its rules are judged from and to.
  struct Potongan {
    Ogre::Vector3 jangkar, normal;  // in the mesh's space; normal zero for none
    float jarak;                    // 0: always
    Ogre::Vector3 tengah;           // of a sphere holding its quads, however they turn
    float jari;
    std::uint32_t titik_awal, titik;
  };
  struct Pendengar;
  // `arah` the view's direction, `kerucut` the half angle of a cone holding the view (radians).
  bool _pilih(const Ogre::Vector3& mata, const Ogre::Vector3& arah, float kerucut);
  std::vector<Isi> _label;
  Ogre::ManualObject* _mesh = nullptr;
  std::size_t _draw = 0;
  bool _kotor = false;
  std::vector<std::vector<Potongan>> _potongan;  // per section
  std::unique_ptr<Pendengar> _pendengar;
  PilihanMata _pilihan;  // where the lists were last chosen for (in the mesh's space)
  bool _ada = false;  // the chosen lists hold a triangle
};

}  // namespace mesin
