#pragma once
// Traffic: cars circling the ring road, each a record of its node, lane radius, direction, angular
// speed and current angle, advanced every frame.
#include <OgreVector.h>

#include <vector>

#include "mesin/grafis/simpul.hpp"

namespace skrip {

class LaluLintas : public mesin::Simpul {
 public:
  struct Mobil {
    mesin::Simpul* node = nullptr;
    float s = 0;    // angle on the ring, radians
    float r = 0;    // lane radius
    float arah = 1; // +1 or -1
    float w = 0;    // angular speed: speed / radius
  };

  explicit LaluLintas(mesin::Ruang& ruang);

  // Appends a car and places it at once.
  void tambah(mesin::Simpul* node, float sudut_awal, float r_lajur, float arah, float laju);
  void _letakkan(const Mobil& m);
  // Advances every car; photo mode switches it off with `aktif`.
  void perbarui(double dt);
  bool aktif = true;
  std::vector<Mobil> _mobil;
};

}  // namespace skrip
