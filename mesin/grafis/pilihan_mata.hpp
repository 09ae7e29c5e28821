#pragma once
// What a camera is handed (the labels, the coins it could show), chosen for where its eye is and
// where it looks: the choice holds while the eye stays within a step of where it was made and
// turns less than an angle, so it is made again only now and then. The chooser widens what it
// takes by the same step and angle, so the picture never misses what the camera would show.
#include <cmath>

#include <OgreVector.h>

namespace mesin {

class PilihanMata {
 public:
  PilihanMata(float langkah, float sudut) : _langkah(langkah), _sudut(sudut) {}

  // True when the choice must be made again for this eye, direction and view cone (radians);
  // it is then taken as made for them.
  bool perlu_ulang(const Ogre::Vector3& mata, const Ogre::Vector3& arah, float kerucut) {
    if (_ada && mata.squaredDistance(_mata) <= _langkah * _langkah && arah.dotProduct(_arah) >= std::cos(_sudut) &&
        kerucut == _kerucut)
      return false;
    _ada = true;
    _mata = mata;
    _arah = arah;
    _kerucut = kerucut;
    return true;
  }
  // What is chosen from changed: the next eye chooses again.
  void lupakan() { _ada = false; }

 private:
  float _langkah, _sudut;
  Ogre::Vector3 _mata = Ogre::Vector3::ZERO, _arah = Ogre::Vector3::ZERO;
  float _kerucut = 0;
  bool _ada = false;
};

}  // namespace mesin
