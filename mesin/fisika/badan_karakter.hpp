#pragma once
// A kinematic capsule that walks through the static world: move and slide by sweeps, floor snapping
// so ramps are walked down without leaving the floor, and a floor report. Its origin is at the feet.
// It is not part of the collision world itself, so rays and the camera boom pass through it.
// Floor: surfaces up to 45° from level. Walking follows the floor's plane at constant horizontal
// speed, and after a step that ended on the floor the floor is followed down by up to TARIK_LANTAI,
// so ramps are walked down without leaving it; a larger drop (an edge) falls. Every surface is kept
// KULIT away, so a body standing on a floor at height h reports feet at h + KULIT.
// Destroying the body while it is inside a trigger forgets it there without a leave report.
#include <memory>

#include <OgreVector.h>

#include "mesin/fisika/dunia_fisika.hpp"

namespace mesin {

class BadanKarakter {
 public:
  static constexpr float JARI = 0.3f;             // capsule radius
  static constexpr float TINGGI = 1.8f;           // feet to top, centre at half of it
  static constexpr float LANTAI_MIN_Y = 0.7071f;  // cos 45°: steeper is wall, not floor
  static constexpr float TARIK_LANTAI = 0.2f;     // how far down the floor is followed
  static constexpr float KULIT = 0.01f;           // gap kept from every surface

  BadanKarakter(DuniaFisika& dunia, const Ogre::Vector3& kaki, float jari = JARI, float tinggi = TINGGI);
  ~BadanKarakter();
  BadanKarakter(const BadanKarakter&) = delete;
  BadanKarakter& operator=(const BadanKarakter&) = delete;

  // Read and written by `gerak_dan_geser`: the caller sets the wanted velocity, the step leaves the
  // velocity that remains after sliding (vertical speed is cleared on the floor and under a ceiling).
  Ogre::Vector3 kecepatan = Ogre::Vector3::ZERO;

  // Moves by kecepatan × dt, sliding along what it touches, then updates the floor report.
  void gerak_dan_geser(float dt);
  // Teleport: feet at `kaki`, velocity zero, floor looked for again at the next step.
  void pindah_ke(const Ogre::Vector3& kaki);
  // Places the feet without touching velocity or the floor report (keeping the body in bounds).
  void atur_posisi(const Ogre::Vector3& kaki);

  Ogre::Vector3 posisi() const { return _kaki; }
  bool di_lantai() const { return _di_lantai; }
  Ogre::Vector3 normal_lantai() const { return _normal_lantai; }
  bool di_dinding() const { return _di_dinding; }
  bool di_langit_langit() const { return _di_langit_langit; }
  IdBadan id() const { return _id; }
  float jari() const { return _jari; }
  float tinggi() const { return _tinggi; }

  struct Dalam;

 private:
  friend class DuniaFisika;
  Dalam& _dalam() { return *_d; }
  void _lepas_dunia() { _dunia = nullptr; }  // the world went first

  void _keluar_dari_tembusan();
  void _geser(Ogre::Vector3 geser, bool berpijak);
  void _ikuti_lantai(bool berpijak);
  void _tempatkan();

  DuniaFisika* _dunia;
  std::unique_ptr<Dalam> _d;
  IdBadan _id = 0;
  float _jari, _tinggi;
  Ogre::Vector3 _kaki;
  Ogre::Vector3 _normal_lantai = Ogre::Vector3::UNIT_Y;
  bool _di_lantai = false;
  bool _di_dinding = false;
  bool _di_langit_langit = false;
};

}  // namespace mesin
