#pragma once
// One catalogue model under construction: coloured parts gathered into one mesh per material.
// Parts are given in real metres as the model will look once placed; `skala_tempat` (the scale the
// world places it at) divides everything at the end, so the file holds the unscaled model.
#include <array>
#include <string>
#include <vector>

#include "alat/pabrik/palet.hpp"
#include "mesin/geometri/geometri.hpp"

namespace pabrik {

namespace g = mesin::geometri;
using g::Vek3;

// Opaque paint, see-through glass, or a glowing surface (lamps, screens, neon).
enum class Bahan { cat, kaca, nyala, JUMLAH };

inline constexpr float SKALA_PERABOT = 2.2f;

class Model {
 public:
  Model(std::string nama, float skala_tempat);

  const std::string& nama() const { return _nama; }

  // Any shape of mesin_geometri, placed by `ubah` (in metres), in one palette colour.
  Model& bentuk(const g::Mesh& mesh, const g::Ubah& ubah, Warna w, Bahan b = Bahan::cat);

  // Box centred at `pusat`.
  Model& kotak(Vek3 pusat, Vek3 ukuran, Warna w, Bahan b = Bahan::cat, float yaw = 0);
  // Box standing on `dasar` (the centre of its bottom face).
  Model& balok(Vek3 dasar, Vek3 ukuran, Warna w, Bahan b = Bahan::cat, float yaw = 0);
  // Upright cylinder or cone standing on `dasar`.
  Model& tabung(Vek3 dasar, float r, float tinggi, Warna w, int sisi = 12, Bahan b = Bahan::cat);
  Model& kerucut(Vek3 dasar, float r_bawah, float r_atas, float tinggi, Warna w, int sisi = 12, Bahan b = Bahan::cat);
  // Ellipsoid centred at `pusat` with the three half axes `jari`.
  Model& bola(Vek3 pusat, Vek3 jari, Warna w, int sisi = 12, int cincin = 6, Bahan b = Bahan::cat);
  // Round rod between two points.
  Model& batang(Vek3 dari, Vek3 ke, float r, Warna w, int sisi = 8, Bahan b = Bahan::cat);
  // Capsule between two points (rounded ends centred on them).
  Model& kapsul(Vek3 dari, Vek3 ke, float r, Warna w, int sisi = 12, Bahan b = Bahan::cat);
  // Torus round the axis `sumbu` through `pusat`.
  Model& torus(Vek3 pusat, float r_cincin, float r_tabung, Warna w, Vek3 sumbu = {0, 1, 0}, int cincin = 16,
               int segmen = 6, Bahan b = Bahan::cat);
  // Flat quad facing +Z turned by `yaw`, e.g. a screen or a sign face.
  Model& panel(Vek3 pusat, float lebar, float tinggi, Warna w, Bahan b = Bahan::cat, float yaw = 0);
  // A prism from a polygon outline in the XY plane (counter-clockwise seen from +Z), extruded along Z
  // from z0 to z1: car bodies, bent lamp arms, roof profiles.
  Model& prisma(const std::vector<g::Vek2>& garis, float z0, float z1, Warna w, Bahan b = Bahan::cat);

  // The finished mesh of one material, in model units (divided by the placement scale).
  g::Mesh hasil(Bahan b) const;

 private:
  std::string _nama;
  float _skala;
  std::array<g::Mesh, std::size_t(Bahan::JUMLAH)> _bagian;
};

// A prism from a polygon outline in the XY plane, extruded along Z from z0 to z1, flat-shaded.
g::Mesh prisma(const std::vector<g::Vek2>& garis, float z0, float z1);

// Rotation that takes +Y onto `arah`.
g::Rotasi dari_atas_ke(Vek3 arah);

}  // namespace pabrik
