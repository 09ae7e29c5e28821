#include "mesin/aset/ikut_tulang.hpp"

#include <OgreBone.h>
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSkeletonInstance.h>
#include <OgreUserObjectBindings.h>

namespace mesin {

namespace {
// The entity's animation-state change that its skeleton was last posed for.
constexpr const char* KUNCI_POSE = "telvira.pose";
}  // namespace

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
  // The entity applies its animation only when drawn; take this frame's pose now, once per change
  // of its animation states (several attachments of one entity share the work).
  if (auto* st = _entitas->getAllAnimationStates()) {
    auto& ub = _entitas->getUserObjectBindings();
    const Ogre::Any& lalu = ub.getUserAny(KUNCI_POSE);
    const unsigned long kotor = st->getDirtyFrameNumber();
    if (!lalu.has_value() || Ogre::any_cast<unsigned long>(lalu) != kotor) {
      _entitas->getSkeleton()->setAnimationState(*st);
      ub.setUserAny(KUNCI_POSE, Ogre::Any(kotor));
    }
  }
  atur_posisi(_tulang->_getDerivedPosition());
  atur_orientasi(_tulang->_getDerivedOrientation());
  atur_skala(_tulang->_getDerivedScale());
}

}  // namespace mesin
