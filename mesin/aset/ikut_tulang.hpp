#pragma once
// A node that follows one bone of a skinned entity: put it under the entity's node (the skeleton's
// frame) and hang anything below it (hair, a hat, a carried box). Every frame it takes the bone's
// current pose, after the entity's animation has been brought up to date.
#include <string>

#include "mesin/grafis/simpul.hpp"

namespace Ogre {
class Entity;
class Bone;
}  // namespace Ogre

namespace mesin {

class IkutTulang : public Simpul {
 public:
  // `entitas` must belong to this node's parent; an unknown bone leaves the node at rest.
  IkutTulang(Ruang& ruang, Ogre::Entity* entitas, const std::string& tulang);
  bool sah() const { return _tulang != nullptr; }
  const std::string& nama_tulang() const;
  // Takes the bone's pose now (also done every frame).
  void ikuti();

 private:
  Ogre::Entity* _entitas;
  Ogre::Bone* _tulang = nullptr;
};

}  // namespace mesin
