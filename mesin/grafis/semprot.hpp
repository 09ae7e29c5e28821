#pragma once
// A particle jet: particles launched upward within a spread cone at a speed that makes them rise to
// a given height, falling back under gravity. Launch speed v = sqrt(2 g h), lifetime 2v / g, start
// speed between 0.85v and v, scale 0.6 to 1.0, drawn as small unshaded round particles. The jet's
// culling box spans (-4, -1, -4) to (4, h + 2, 4) around its source, and a fountain out of view does
// no work, so distant fountains cost nothing. The jets of one fountain are one draw.
#include <OgreAxisAlignedBox.h>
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

  // Jet 0 is the node's own, at its origin; more jets of one fountain share its draw, each with
  // its own particles, seed, height and spread, at a local position `pos`, in jet 0's colour and
  // material. Gives the jet's number.
  int tambah_jet(const Ogre::Vector3& pos, SpesSemprot spes);
  int jumlah_jet() const { return static_cast<int>(_jet.size()); }

  // Of jet 0:
  float kecepatan() const;  // launch speed v
  float umur() const;       // particle lifetime
  int jumlah() const { return static_cast<int>(_jet[0].partikel.size()); }
  // Local position and scale of particle i now.
  Ogre::Vector3 posisi_partikel(int i) const { return _posisi(_jet[0], i); }
  float skala_partikel(int i) const { return _jet[0].partikel[i].skala; }
  // Advances every jet by dt (also called every frame while the fountain is in view).
  void maju(double dt);
  bool terlihat_kamera() const;

 private:
  void _proses(double dt) override;

  struct Partikel {
    float usia = 0;
    Ogre::Vector3 kecepatan;
    float skala = 1;
  };
  struct Jet {
    Jet(const Ogre::Vector3& p, const SpesSemprot& s) : pos(p), spes(s), acak(s.benih) {}
    Ogre::Vector3 pos;
    SpesSemprot spes;
    Acak acak;
    std::vector<Partikel> partikel;
    int awal = 0;  // its first billboard
    float kecepatan() const;
    float umur() const;
  };
  static Ogre::Vector3 _posisi(const Jet& j, int i);
  static void _lahir(Jet& j, Partikel& p);
  void _maju(Jet& j, double dt);
  Ogre::AxisAlignedBox _kotak() const;  // every jet's culling box, local
  std::vector<Jet> _jet;
  Ogre::BillboardSet* _papan = nullptr;
  double _tertunda = 0;
};

}  // namespace mesin
