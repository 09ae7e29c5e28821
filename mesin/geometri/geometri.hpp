#pragma once
// Primitive meshes as plain vertex data. Y is up, lengths in metres. Triangles are counter-clockwise
// seen from their front (the OGRE and glTF convention); UV (0, 0) is the top-left of an image.
// Every shape is centred on its own origin unless its comment says otherwise.
#include <cstdint>
#include <span>
#include <vector>

#include "mesin/geometri/vektor.hpp"

namespace mesin::geometri {

struct Batas {
  Vek3 min, max;
};

struct Mesh {
  std::vector<Vek3> posisi;
  std::vector<Vek3> normal;           // unit length, one per vertex
  std::vector<Vek2> uv;               // one per vertex
  std::vector<Vek4> tangen;           // empty, or one per vertex: direction of +u, w = handedness (±1)
  std::vector<Vek4> warna;            // empty, or one per vertex: linear RGBA 0..1
  std::vector<std::uint32_t> indeks;  // triangle list
  Batas batas;                        // of `posisi`; all zero when empty

  std::size_t jumlah_titik() const { return posisi.size(); }
  std::size_t jumlah_segitiga() const { return indeks.size() / 3; }
  bool kosong() const { return indeks.empty(); }
};

// Box of the given size. Each face has its own four vertices and the whole 0..1 UV square,
// upright on the sides (v = 0 at the top), and with the top/bottom read from +Z.
Mesh kotak(Vek3 ukuran);

// Cylinder or truncated cone along Y, from -tinggi/2 to +tinggi/2. A radius of 0 makes a cone point
// (its cap is left out). `cincin` rows along the side. Side UV: u goes once round starting at +Z,
// v from 0 at the top to 1 at the bottom; caps map the disc onto the UV square.
Mesh silinder(float r_atas, float r_bawah, float tinggi, int sisi = 24, int cincin = 1, bool tutup_atas = true,
              bool tutup_bawah = true);

// Sphere of radius r; `cincin` rows from pole to pole, `sisi` columns round Y.
Mesh bola(float r, int sisi = 16, int cincin = 8);

// Upper half of a sphere: flat side at y = 0, top at y = r, with a bottom disc unless `tutup` is false.
// `cincin` rows from the pole to the rim.
Mesh setengah_bola(float r, int sisi = 16, int cincin = 8, bool tutup = true);

// Torus round Y: the tube's centre circle has radius `r_cincin`, the tube radius `r_tabung`,
// so it spans r_cincin - r_tabung .. r_cincin + r_tabung across and ±r_tabung in height.
// `cincin` segments round the main ring, `segmen` round the tube.
Mesh torus(float r_cincin, float r_tabung, int cincin = 48, int segmen = 8);

// Capsule along its own Y: total length `panjang` tip to tip (at least 2r), centred on the origin.
// `cincin` rows in each hemispherical end.
Mesh kapsul(float r, float panjang, int sisi = 32, int cincin = 8);

// Flat rectangle facing +Y: ukuran.x along X, ukuran.y along Z; UV u along +X, v along +Z.
Mesh bidang(Vek2 ukuran, int bagi_x = 1, int bagi_z = 1);

// Quad facing +Z in the XY plane: ukuran.x wide, ukuran.y high; UV (0, 0) at the top-left seen from +Z.
Mesh quad(Vek2 ukuran);
inline Mesh quad(float sisi) { return quad(Vek2{sisi, sisi}); }

enum class Normal { datar, halus };

// Mesh from a triangle list: every three points are one triangle, counter-clockwise from its front.
// `uv` is empty or one per point. `datar` gives each triangle its own face normal; `halus` shares
// vertices at equal positions (and equal UVs) and averages the area-weighted face normals there.
Mesh dari_segitiga(std::span<const Vek3> titik, Normal normal = Normal::datar, std::span<const Vek2> uv = {});

// Placement of a piece: scaled along its own axes first, then turned, then moved.
struct Ubah {
  Vek3 posisi{};
  Rotasi rotasi{};
  Vek3 skala{1, 1, 1};
};

Vek3 terapkan(const Ubah& ubah, Vek3 titik);

// A copy moved by `ubah`: normals and tangents follow the scale correctly, and a mirroring scale
// (an odd number of negative axes) reverses the winding so front faces stay front faces.
Mesh diubah(const Mesh& mesh, const Ubah& ubah);

// Appends `dari` to `ke`. Optional streams (tangents, colours) survive only when both have them or `ke`
// is empty; a missing colour stream is filled with white when the other side has one.
void gabung(Mesh& ke, const Mesh& dari);
void gabung(Mesh& ke, const Mesh& dari, const Ubah& ubah);
// Appends `dari` to `ke` for a batch under construction: the bounds are left for the caller to
// compute once at the end (recomputing them per piece is quadratic over a city's thousands of
// pieces), and tangents are dropped once a second piece joins (batches are lit without them).
void tambahkan(Mesh& ke, Mesh&& dari);

// Sets every vertex colour.
void warnai(Mesh& mesh, Vek4 warna);

// Fills `tangen` from positions, normals and UVs (per-vertex accumulation, Gram-Schmidt).
void hitung_tangen(Mesh& mesh);

// Recomputes `batas` from `posisi`.
void hitung_batas(Mesh& mesh);

}  // namespace mesin::geometri
