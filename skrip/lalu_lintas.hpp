#pragma once
// Traffic: cars circling the ring road, each a record of its node, lane radius, direction, angular
// speed and current angle, advanced every frame. Cars never interact and have no collision.
#include <OgreVector.h>

#include <OgreMaterial.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "mesin/geometri/geometri.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/bayangan.hpp"
#include "mesin/grafis/simpul.hpp"

namespace skrip {

class LaluLintas : public mesin::Simpul {
 public:
  struct Mobil {
    mesin::Simpul* node = nullptr;  // "n"
    float s = 0;                    // "s": angle on the ring, radians, kept in [0, 2pi)
    float r = 0;                    // "r": lane radius
    float arah = 1;                 // "a": +1 (angle increasing) or -1
    float w = 0;                    // "w": angular speed, speed / radius
  };

  // One row of the fleet: the catalogue model of car i.
  static const std::array<const char*, 10> MODEL;
  static constexpr float LAJUR = 1.7f;  // lane offset from the road's centre line
  static constexpr float SKALA = 1.25f;
  static constexpr float JARAK = 90.0f;  // visibility range

  explicit LaluLintas(mesin::Ruang& ruang);

  // Car i of the fleet: start angle 2pi i / 10; even i on the outer lane (+1), odd i on the inner
  // lane (-1); speed 7.0 + 1.5 (i mod 3) m/s.
  static float sudut_awal(int i);
  static float laju(int i);
  static bool lajur_luar(int i) { return i % 2 == 0; }
  // Appends a car and places it at once.
  void tambah(mesin::Simpul* node, float sudut_awal, float r_lajur, float arah, float laju);
  // Position and yaw from the record: on the ring at angle s, facing the direction of travel.
  void _letakkan(const Mobil& m);
  // Advances every car; photo mode switches it off with `aktif`.
  void perbarui(double dt);
  bool aktif = true;
  std::vector<Mobil> _mobil;

  // Wraps an angle into [0, 2pi).
  static float bungkus(float s);

  // The fleet is drawn merged: per quarter of the ring and material one mesh of the cars in it,
  // made again each frame a car moved; its shadow by one shadow-only mesh, a part per car, so the
  // shadow pass draws the cars whose shadow can reach the view in one draw. A car's piece: its material, vertex data in the car's own
  // frame, and the node whose visibility range it keeps.
  struct Bagian {
    Ogre::MaterialPtr bahan;
    mesin::geometri::Mesh data;
    const mesin::Simpul* simpul = nullptr;
    bool bayangan = true;
  };
  static constexpr int SEKTOR = 4;
  // The pieces of the last car added, no longer drawn by that car's own nodes.
  void tambah_bagian(std::vector<Bagian> bagian);
  // Makes the merged meshes now if a car moved or came in or out of range (also done every frame).
  void segarkan_gambar();
  int jumlah_gambar() const { return static_cast<int>(_gambar.size()); }

 private:
  // A car piece's casting faces into the fleet's shadow-only mesh.
  static void tambah_kaster(const mesin::geometri::Mesh& d, const Ogre::MaterialPtr& bahan,
                            std::vector<mesin::geometri::Vek3>& posisi, std::vector<std::uint16_t>& indeks,
                            mesin::Kaster::Petak& mobil);
  mesin::Kaster* _kaster = nullptr;
  std::vector<std::vector<Bagian>> _bagian;  // per car
  std::map<std::pair<int, const Ogre::Material*>, mesin::Jala*> _gambar;
  std::vector<std::pair<Ogre::Affine3, std::uint64_t>> _terakhir;  // per car: transform, pieces shown
  std::map<std::string, Ogre::MaterialPtr> _rona;  // glow family -> the material its pieces draw with
};

}  // namespace skrip
