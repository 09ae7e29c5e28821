#pragma once
// What moves in the air: circling drones with spinning rotors and the elevated pod train.
#include <OgreVector.h>

#include <vector>

#include "mesin/grafis/simpul.hpp"

namespace skrip {

class Udara : public mesin::Simpul {
 public:
  struct Drone {
    mesin::Simpul* node = nullptr;
    std::vector<mesin::Simpul*> rotor;
    Ogre::Vector3 pusat = Ogre::Vector3::ZERO;
    float r = 0, tinggi = 0, w = 0, fase = 0, ayun = 0.8f;
  };

  explicit Udara(mesin::Ruang& ruang);

  void tambah_drone(mesin::Simpul* node, std::vector<mesin::Simpul*> rotor, const Ogre::Vector3& pusat, float r,
                    float tinggi, float w, float fase, float ayun = 0.8f);
  void pasang_kereta(std::vector<mesin::Simpul*> gerbong, float r, float tinggi);
  // Advances drones and train; photo mode switches it off with `aktif` and poses with dt = 0.
  void perbarui(double dt);
  bool aktif = true;
  float _pod_s = 0;  // the train's angle, radians
  std::vector<Drone> _drone;
  std::vector<mesin::Simpul*> _gerbong;
  float _r_kereta = 0, _tinggi_kereta = 0;
};

}  // namespace skrip
