#pragma once
// Faces no eye can see, left out of merged meshes: faces inside a closed opaque solid, faces
// pressed against one (the bottom of a box standing on a slab, the sides where two boxes touch),
// faces under the ground. What is left draws the same picture from anywhere outside the solids.
//
// Typical use (a batcher, everything in the batch's frame):
//   Tersembunyi t;
//   t.tambah_kotak(i, ke_batch, {-h, h});            // every opaque box piece i
//   t.tambah_silinder(j, ke_batch, r_bawah, r_atas, tinggi);
//   t.tambah_tanah(k, ke_batch, batas_lokal);         // the ground, which no camera goes under
//   t.buang(data_i, i, dua_sisi);                     // every piece, its own solid skipped
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "mesin/geometri/geometri.hpp"

namespace mesin::geometri {

// An affine map by its columns: p' = x * p.x + y * p.y + z * p.z + t.
struct Afin {
  Vek3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, t{};
};

class Tersembunyi {
 public:
  // Closer than this (metres) to a solid's surface counts as on it.
  static constexpr float TOLERANSI = 0.001f;

  // A closed box: its own frame's `lokal` box placed by `ke_batch`. `pemilik` names the piece
  // (its own faces are never tested against it).
  void tambah_kotak(int pemilik, const Afin& ke_batch, Batas lokal);
  // A closed cylinder or cone along its own Y, centred, its radii those of the disc its drawn
  // polygon keeps inside at every level it is drawn at (never larger than the polygon's).
  void tambah_silinder(int pemilik, const Afin& ke_batch, float r_bawah, float r_atas, float tinggi);
  // The ground: a flat piece facing up that no camera goes under. What lies on or below its top
  // within its outline is hidden from above by it.
  void tambah_tanah(int pemilik, const Afin& ke_batch, Batas lokal);
  std::size_t jumlah() const { return _padat.size(); }

  // Drops the triangles of `data` (in the batch's frame) that lie inside one solid or on its
  // surface facing into it, and the vertices no triangle uses any more. A two-sided piece
  // (`dua_sisi`) shows its back too: only triangles with both sides inside are dropped. Gives the
  // number of triangles dropped.
  std::size_t buang(Mesh& data, int pemilik, bool dua_sisi = false) const;

 private:
  enum class Jenis : std::uint8_t { kotak, silinder };
  struct Padat {
    Jenis jenis;
    int pemilik;
    Afin ke_lokal;  // the batch's frame into the solid's own
    Vek3 skala;     // how long one of its own units is in the batch's frame, per axis
    Batas lokal;    // kotak: the box; silinder: min.x r_bawah, max.x r_atas, y the half height
    Batas batas;    // in the batch's frame
  };
  void _tambah(Padat p);
  // Whether a point is inside, with `tepi` metres to spare (negative: that far inside).
  bool _di_dalam(const Padat& p, Vek3 titik, float tepi) const;
  bool _tersembunyi(const Padat& p, Vek3 a, Vek3 b, Vek3 c, bool dua_sisi) const;

  std::vector<Padat> _padat;
  std::map<std::pair<int, int>, std::vector<std::uint32_t>> _petak;  // grid cell -> solids over it
};

}  // namespace mesin::geometri
