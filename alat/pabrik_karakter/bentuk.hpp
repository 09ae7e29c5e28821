#pragma once
// Mesh builders shared by the figure and its accessories: ring-swept tubes, ellipsoids, smooth normals.
#include <array>
#include <utility>
#include <vector>

#include "glb.hpp"
#include "mesin/geometri/geometri.hpp"

namespace pabrik::karakter {

// Up to two bones driving a ring of vertices (weights sum to 1).
struct Ikatan {
  std::array<std::pair<int, float>, 2> tulang{{{0, 1.0f}, {0, 0.0f}}};
};
inline Ikatan ikat(int a) { return {{{{a, 1.0f}, {a, 0.0f}}}}; }
inline Ikatan ikat(int a, int b, float wb) { return {{{{a, 1.0f - wb}, {b, wb}}}}; }

// A rectangle of the texture, in pixels of a square atlas of side `sisi`.
struct Wilayah {
  float x0, y0, x1, y1;
};

// One ring of a tube: centre, its two radii along the tube's two cross axes, the texture row (0..1 down
// the region) and its bones.
struct Cincin {
  V3 pusat;
  float r1, r2;
  float v;
  Ikatan ikatan;
};

struct Tabung {
  std::vector<Cincin> cincin;
  V3 e1, e2;  // cross axes: a ring point is pusat + e1 r1 cos t + e2 r2 sin t, t = 2 pi u
  int segmen = 12;
  float pangkat = 2;        // superellipse exponent: 2 round, higher boxier
  bool tutup_awal = false;  // close the first ring with a fan to `ujung_awal`
  bool tutup_akhir = false;
  V3 ujung_awal, ujung_akhir;
  Wilayah wilayah{0, 0, 1, 1};
  float sisi = 1;        // atlas side in pixels (uv = pixel / sisi)
  float u0 = 0, u1 = 1;  // part of the circle swept (an open shell when not the full circle)
};

Jala buat_tabung(const Tabung& t);

// Ellipsoid around `pusat` whose pole axis is `sumbu` (a unit axis; `e1`, `e2` complete the frame),
// rings from polar angle a0 to a1 degrees (0 at the pole toward +sumbu); closed where it reaches a pole.
struct Elipsoid {
  V3 pusat;
  V3 sumbu{0, 1, 0}, e1{0, 0, -1}, e2{-1, 0, 0};
  float r_sumbu = 1, r1 = 1, r2 = 1;
  int segmen = 16, cincin = 10;
  float a0 = 0, a1 = 180;
  float u0 = 0, u1 = 1;
  Ikatan ikatan;
  Wilayah wilayah{0, 0, 1, 1};
  float sisi = 1;
};

Jala buat_elipsoid(const Elipsoid& e);

// Smooth normals over vertices that share a position; every face's winding made to face away from
// `dalam(posisi)`, the centre that the face should look away from.
void rapikan_arah(Jala& j, const std::vector<V3>& pusat_per_titik);
void hitung_normal(Jala& j);

// Fills joints/weights of every vertex with one bone (for rigid parts).
void ikat_semua(Jala& j, Ikatan ikatan);
// All vertices' uv at one texture point (for small parts painted one colour).
void uv_titik(Jala& j, float u, float v);
void geser(Jala& j, V3 d);
// Turns vertices and normals about `poros`.
void putar_jala(Jala& j, Q q, V3 poros);
// An axis-aligned box with flat faces and uv 0..1 on every face (the platform's box primitive).
Jala buat_balok(V3 min, V3 max);
// A platform primitive moved by `geser`.
Jala dari_geometri(const mesin::geometri::Mesh& m, V3 geser = {});

}  // namespace pabrik::karakter
