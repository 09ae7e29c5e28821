#pragma once
// Skeletal clips on engine skeletons. The engine plays a key as an offset from the bone's rest
// state (position + key, rest rotation * key, rest scale * key); these helpers take and give the
// bone's whole local transform instead, so clips can be copied between skeletons and edited in
// the terms a pose is written in.
#include <OgreAnimation.h>
#include <OgreBone.h>
#include <OgreSkeleton.h>

#include <string>
#include <vector>

#include "mesin/aset/data_model.hpp"

namespace mesin {

// A clip read from a file (tracks on named nodes) as a new animation `nama` of `sasaran`, tracks
// matched by bone name. Null when the name is taken or no track finds a bone.
Ogre::Animation* buat_animasi(const std::vector<DataSimpul>& simpul, const DataKlip& klip, Ogre::Skeleton& sasaran,
                              const std::string& nama);

// A deep copy (tracks and keys) of `asal` under a new name on skeleton `ke`, whose bones are matched
// to those of `dari` by name; keys are rebased when the rest poses differ. Null when the name is taken.
Ogre::Animation* salin_klip(const Ogre::Skeleton& dari, const Ogre::Animation& asal, Ogre::Skeleton& ke,
                            const std::string& nama);

// The bone's rest transform relative to its parent, and in the skeleton's frame.
Ogre::Affine3 rest_lokal(const Ogre::Bone& tulang);
Ogre::Affine3 rest_global(const Ogre::Bone& tulang);

// Adds (or replaces, at the same time) a key whose bone rotation relative to its parent is `lokal`;
// position and scale stay at rest.
Ogre::TransformKeyFrame* kunci_rotasi(Ogre::NodeAnimationTrack& trek, float waktu, const Ogre::Quaternion& lokal);
// The bone's local rotation that a key gives.
Ogre::Quaternion rotasi_kunci(const Ogre::NodeAnimationTrack& trek, const Ogre::TransformKeyFrame& kunci);

}  // namespace mesin
