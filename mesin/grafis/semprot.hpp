#pragma once
// A particle jet: particles launched upward within a spread cone at a speed that makes them rise to
// a given height, falling back under gravity. Launch speed v = sqrt(2 g h), lifetime 2v / g, start
// speed between 0.85v and v, scale 0.6 to 1.0, drawn as small unshaded round particles. The jet's
// culling box spans (-4, -1, -4) to (4, h + 2, 4) around its source, and a jet out of view does no
// work, so distant fountains cost nothing.
#include <OgreColourValue.h>
#include <OgreVector.h>

#include <cstdint>
#include <vector>

#include "mesin/grafis/simpul.hpp"
#include "mesin/inti/acak.hpp"

namespace Ogre {
class BillboardSet;
}

namespace mesin {

struct SpesSemprot {
  float tinggi = 1.0f;                                                // rise height in metres
  float sebaran = 5.0f;                                               // spread, degrees from the vertical
  int jumlah = 24;                                                    // particles
  float r_partikel = 0.07f;                                           // radius at scale 1
  Ogre::ColourValue warna = Ogre::ColourValue(0.812f, 0.933f, 1.0f);  // #cfeeff
  std::uint32_t benih = 1;
};

class Semprot : public Simpul {
 public:
  static constexpr float GRAVITASI = 9.8f;

  Semprot(Ruang& ruang, SpesSemprot spes);

  float kecepatan() const;  // launch speed v
  float umur() const;       // particle lifetime
  int jumlah() const { return static_cast<int>(_partikel.size()); }
  // Local position and scale of particle i now.
  Ogre::Vector3 posisi_partikel(int i) const;
  float skala_partikel(int i) const { return _partikel[i].skala; }
  // Advances the jet by dt (also called every frame while it is in view).
  void maju(double dt);
  bool terlihat_kamera() const;

 private:
  void _proses(double dt) override;

  struct Partikel {
    float usia = 0;
    Ogre::Vector3 kecepatan;
    float skala = 1;
  };
  void _lahir(Partikel& p);
  SpesSemprot _spes;
  std::vector<Partikel> _partikel;
  Acak _acak;
  Ogre::BillboardSet* _papan = nullptr;
  double _tertunda = 0;
};

}  // namespace mesin
