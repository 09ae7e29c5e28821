#include "mesin/aset/ikut_tulang.hpp"

#include <OgreBone.h>
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSkeletonInstance.h>

namespace mesin {

IkutTulang::IkutTulang(Ruang& ruang, Ogre::Entity* entitas, const std::string& tulang)
    : Simpul(ruang, "ikut " + tulang), _entitas(entitas) {
  if (_entitas && _entitas->hasSkeleton() && _entitas->getSkeleton()->hasBone(tulang))
    _tulang = _entitas->getSkeleton()->getBone(tulang);
  ikuti();
  // Registered after the owner's own hook, so the pose of this frame is the one followed.
  atur_proses([this](double) { ikuti(); });
}

const std::string& IkutTulang::nama_tulang() const {
  static const std::string kosong;
  return _tulang ? _tulang->getName() : kosong;
}

void IkutTulang::ikuti() {
  if (!_tulang) return;
  // The entity applies its animation only when drawn; take this frame's pose now.
  if (auto* st = _entitas->getAllAnimationStates()) _entitas->getSkeleton()->setAnimationState(*st);
  atur_posisi(_tulang->_getDerivedPosition());
  atur_orientasi(_tulang->_getDerivedOrientation());
  atur_skala(_tulang->_getDerivedScale());
}

}  // namespace mesin
