/*
 * Converts between whole local bone transforms and the rest-relative keys the engine plays. Clips
 * read from a file are sampled channel by channel and merged into one track per bone; clips copied
 * from another skeleton are first brought back to whole transforms using the source's rest pose.
 * Both paths, and single edited keys, end in one helper that subtracts the target bone's rest
 * state, so the skeleton's binding pose must be set before any key is written. The code keeps no
 * state of its own: new animations belong to the skeleton they are made on.
 */
#include "mesin/aset/klip.hpp"

#include <OgreKeyFrame.h>

#include <algorithm>
#include <map>
#include <set>

namespace mesin {

namespace {

Ogre::Bone* tulang_trek(const Ogre::NodeAnimationTrack& t) { return static_cast<Ogre::Bone*>(t.getAssociatedNode()); }

// The value of one glTF channel at time `w`: linear (rotations spherical) or step between keys.
void cuplik(const DataTrek& t, float w, float* keluar) {
  // The times must be ascending and not empty, with this many values for each of them.
  const int lebar = t.jenis == DataTrek::Jenis::ROTASI ? 4 : 3;
  const std::size_t n = t.waktu.size();
  auto salin = [&](std::size_t i) { std::copy_n(t.nilai.begin() + i * lebar, lebar, keluar); };
  // Outside its keys a channel holds its end value. These two returns also guarantee that key i +
  // 1 exists below.
  if (w <= t.waktu.front()) return salin(0);
  if (w >= t.waktu.back()) return salin(n - 1);
  // The last key at or before w: with keys at 0, 1 and 2 and w = 1.5, upper_bound finds index 2,
  // so i is 1 and f becomes 0.5.
  std::size_t i = std::upper_bound(t.waktu.begin(), t.waktu.end(), w) - t.waktu.begin() - 1;
  if (t.tangga) return salin(i);
  const float a = t.waktu[i], b = t.waktu[i + 1];
  const float f = b > a ? (w - a) / (b - a) : 0.0f;
  const float* p = &t.nilai[i * lebar];
  const float* q = &t.nilai[(i + 1) * lebar];
  if (lebar == 4) {
    // The file stores x, y, z, w but the engine's constructor takes w first. The final true of
    // Slerp picks the shorter arc, since q and -q are the same rotation.
    Ogre::Quaternion qa(p[3], p[0], p[1], p[2]), qb(q[3], q[0], q[1], q[2]);
    Ogre::Quaternion r = Ogre::Quaternion::Slerp(f, qa, qb, true);
    r.normalise();
    keluar[0] = r.x, keluar[1] = r.y, keluar[2] = r.z, keluar[3] = r.w;
  } else {
    for (int k = 0; k < 3; ++k) keluar[k] = p[k] + (q[k] - p[k]) * f;
  }
}

// One key as the engine wants it, from the bone's whole local transform.
void tulis_kunci(Ogre::TransformKeyFrame* kf, const Ogre::Bone& b, const Ogre::Vector3& pos,
                 const Ogre::Quaternion& rot, const Ogre::Vector3& skala) {
  kf->setTranslate(pos - b.getInitialPosition());
  // The engine plays rest * key, so the inverse goes on the left: a rest of 30 degrees and a
  // wanted 50 about the same axis give a key of 20.
  kf->setRotation(b.getInitialOrientation().Inverse() * rot);
  const Ogre::Vector3 s0 = b.getInitialScale();
  // Scale is a ratio: rest 2 and wanted 3 give 1.5. An axis with rest scale 0 cannot be divided by
  // and gets 1.
  kf->setScale(Ogre::Vector3(s0.x ? skala.x / s0.x : 1, s0.y ? skala.y / s0.y : 1, s0.z ? skala.z / s0.z : 1));
}

Ogre::Animation* animasi_baru(Ogre::Skeleton& sk, const std::string& nama, float panjang) {
  // Asked first because createAnimation throws on a name already taken.
  if (sk.hasAnimation(nama)) return nullptr;
  Ogre::Animation* a = sk.createAnimation(nama, std::max(panjang, 1e-3f));
  a->setInterpolationMode(Ogre::Animation::IM_LINEAR);
  a->setRotationInterpolationMode(Ogre::Animation::RIM_SPHERICAL);
  return a;
}

}  // namespace

Ogre::Animation* buat_animasi(const std::vector<DataSimpul>& simpul, const DataKlip& klip, Ogre::Skeleton& sk,
                              const std::string& nama) {
  // Channels of each bone: a glTF clip keys rotation, translation and scale separately.
  std::map<Ogre::Bone*, std::vector<const DataTrek*>> per_tulang;
  for (const auto& t : klip.trek) {
    // Channels without keys are dropped here because cuplik reads the first and last time
    // unconditionally.
    if (t.waktu.empty() || t.simpul < 0 || t.simpul >= static_cast<int>(simpul.size())) continue;
    const std::string& n = simpul[t.simpul].nama;
    if (!sk.hasBone(n)) continue;
    per_tulang[sk.getBone(n)].push_back(&t);
  }
  // Tested before the animation is created, so a clip that moves no bone leaves nothing behind on
  // the skeleton.
  if (per_tulang.empty()) return nullptr;
  Ogre::Animation* a = animasi_baru(sk, nama, klip.panjang);
  if (!a) return nullptr;
  for (auto& [b, trek] : per_tulang) {
    // The union of the channels' times, sorted and without duplicates: rotation keys at 0 and 1
    // with position keys at 0 and 0.5 give keys at 0, 0.5 and 1, the rotation at 0.5 being
    // interpolated.
    std::set<float> waktu;
    for (auto* t : trek) waktu.insert(t->waktu.begin(), t->waktu.end());
    Ogre::NodeAnimationTrack* nt = a->createNodeTrack(b->getHandle(), b);
    for (float w : waktu) {
      // Start from rest for each key, so a component without a channel stays at rest.
      Ogre::Vector3 pos = b->getInitialPosition(), skala = b->getInitialScale();
      Ogre::Quaternion rot = b->getInitialOrientation();
      for (auto* t : trek) {
        float v[4];
        cuplik(*t, w, v);
        switch (t->jenis) {
          case DataTrek::Jenis::ROTASI:
            rot = Ogre::Quaternion(v[3], v[0], v[1], v[2]);
            break;
          case DataTrek::Jenis::POSISI:
            pos = Ogre::Vector3(v[0], v[1], v[2]);
            break;
          case DataTrek::Jenis::SKALA:
            skala = Ogre::Vector3(v[0], v[1], v[2]);
            break;
        }
      }
      tulis_kunci(nt->createNodeKeyFrame(w), *b, pos, rot, skala);
    }
  }
  return a;
}

Ogre::Animation* salin_klip(const Ogre::Skeleton& dari, const Ogre::Animation& asal, Ogre::Skeleton& ke,
                            const std::string& nama) {
  Ogre::Animation* a = animasi_baru(ke, nama, asal.getLength());
  if (!a) return nullptr;
  // Replaces the linear defaults set by animasi_baru with the source's own modes.
  a->setInterpolationMode(asal.getInterpolationMode());
  a->setRotationInterpolationMode(asal.getRotationInterpolationMode());
  for (const auto& [handle, t] : asal._getNodeTrackList()) {
    // Track handles are read as bone handles of `dari`, so `asal` must be an animation of that
    // skeleton.
    if (handle >= dari.getNumBones()) continue;
    const Ogre::Bone* bd = dari.getBone(handle);
    if (!ke.hasBone(bd->getName())) continue;
    Ogre::Bone* bk = ke.getBone(bd->getName());
    Ogre::NodeAnimationTrack* nt = a->createNodeTrack(bk->getHandle(), bk);
    for (unsigned short i = 0; i < t->getNumKeyFrames(); ++i) {
      const auto* kf = t->getNodeKeyFrame(i);
      // Back to the whole local transform on the source skeleton, then offset from the target's rest.
      const Ogre::Vector3 pos = bd->getInitialPosition() + kf->getTranslate();
      const Ogre::Quaternion rot = bd->getInitialOrientation() * kf->getRotation();
      const Ogre::Vector3 skala = bd->getInitialScale() * kf->getScale();
      // With a source rest of y = 1 and a key of 0.5 the whole position is 1.5; on a target
      // resting at 1.2 the key becomes 0.3.
      tulis_kunci(nt->createNodeKeyFrame(kf->getTime()), *bk, pos, rot, skala);
    }
  }
  return a;
}

Ogre::Affine3 rest_lokal(const Ogre::Bone& b) {
  return Ogre::Affine3(b.getInitialPosition(), b.getInitialOrientation(), b.getInitialScale());
}

Ogre::Affine3 rest_global(const Ogre::Bone& b) {
  Ogre::Affine3 m = rest_lokal(b);
  // Each ancestor multiplies from the left, ending with the root bone, which has no parent.
  for (auto* p = static_cast<const Ogre::Bone*>(b.getParent()); p; p = static_cast<const Ogre::Bone*>(p->getParent()))
    m = rest_lokal(*p) * m;
  return m;
}

Ogre::TransformKeyFrame* kunci_rotasi(Ogre::NodeAnimationTrack& trek, float waktu, const Ogre::Quaternion& lokal) {
  Ogre::Bone* b = tulang_trek(trek);
  if (!b) return nullptr;
  for (unsigned short i = 0; i < trek.getNumKeyFrames(); ++i)
    if (std::abs(trek.getKeyFrame(i)->getTime() - waktu) < 1e-6f) {
      // Removed before the new key is made, or the track would hold two keys at one time. Removal
      // shifts the later indices, hence the break.
      trek.removeKeyFrame(i);
      break;
    }
  auto* kf = trek.createNodeKeyFrame(waktu);
  // Passing the rest position and scale yields a key that only turns the bone.
  tulis_kunci(kf, *b, b->getInitialPosition(), lokal, b->getInitialScale());
  return kf;
}

Ogre::Quaternion rotasi_kunci(const Ogre::NodeAnimationTrack& trek, const Ogre::TransformKeyFrame& kunci) {
  Ogre::Bone* b = tulang_trek(trek);
  // Undoes tulis_kunci: rest * (inverse rest * rotation) is the rotation. Without a bone the key's
  // own value is returned.
  return b ? b->getInitialOrientation() * kunci.getRotation() : kunci.getRotation();
}

}  // namespace mesin
