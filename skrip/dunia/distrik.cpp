// The districts round the ring road.
#include "skrip/dunia.hpp"

namespace skrip {

void Dunia::_distrik() {
  _ai(pusat_distrik("ai"));
  _kreator(pusat_distrik("kreator"));
  _akademi(pusat_distrik("akademi"));
  _arena(pusat_distrik("arena"));
  _care(pusat_distrik("care"));
  _taman(pusat_distrik("taman"));
}

void Dunia::_ai(const Ogre::Vector3&) {}
void Dunia::_kreator(const Ogre::Vector3&) {}
void Dunia::_akademi(const Ogre::Vector3&) {}
void Dunia::_arena(const Ogre::Vector3&) {}
void Dunia::_care(const Ogre::Vector3&) {}
void Dunia::_taman(const Ogre::Vector3&) {}

}  // namespace skrip
