// The shared animation library of `Avatar`: the five file clips put on the character's skeleton,
// and seven clips made from key poses laid over the idle clip (the rotation tracks of the posed
// bones replaced, every other bone keeping the idle motion).
#include <OgreAnimation.h>
#include <OgreBone.h>
#include <OgreSkeleton.h>

#include <functional>
#include <set>
#include <span>

#include "mesin/aset/klip.hpp"
#include "mesin/aset/model.hpp"
#include "mesin/grafis/shader.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/animasi.hpp"
#include "skrip/avatar.hpp"
#include "skrip/isi.hpp"

namespace skrip {

namespace {

// A turn about one axis of the model's frame, in degrees, on even and on odd key poses.
struct Putar {
  char sumbu = 0;  // 'x', 'y', 'z'; 0 for none
  float genap = 0, ganjil = 0;
};
// One bone of a pose: the turn a·b (b applied first).
struct Baris {
  const char* tulang;
  Putar a, b{};
};
struct KlipPose {
  const char* id;
  int n;                          // key poses
  float panjang;                  // seconds
  bool kaki_duduk, lengan_turun;  // groups laid beneath the rows
  std::span<const Baris> baris;
};

constexpr Putar X(float g, float j) { return {'x', g, j}; }
constexpr Putar X(float a) { return {'x', a, a}; }
constexpr Putar Y(float g, float j) { return {'y', g, j}; }
constexpr Putar Z(float g, float j) { return {'z', g, j}; }
constexpr Putar Z(float a) { return {'z', a, a}; }

constexpr Baris KAKI_DUDUK[] = {
    {"LeftUpLeg", X(-88)},
    {"RightUpLeg", X(-88)},
    {"LeftLeg", X(88)},
    {"RightLeg", X(88)},
};
constexpr Baris LENGAN_TURUN[] = {{"LeftArm", Z(-70)}, {"RightArm", Z(70)}};

constexpr Baris DUDUK[] = {{"LeftForeArm", X(-30)}, {"RightForeArm", X(-30)}};
constexpr Baris KETIK[] = {
    {"LeftArm", X(-35), Z(-70)},
    {"RightArm", X(-35), Z(70)},
    {"LeftForeArm", X(-51, -59)},
    {"RightForeArm", X(-59, -51)},
    {"Head", X(8)},
};
constexpr Baris TELEPON[] = {{"RightArm", X(-20), Z(70)}, {"RightForeArm", X(-150)}, {"Head", Z(-8)}};
constexpr Baris BAWA[] = {
    {"LeftArm", X(-45), Z(-70)},
    {"RightArm", X(-45), Z(70)},
    {"LeftForeArm", X(-40)},
    {"RightForeArm", X(-40)},
};
constexpr Baris LAMBAI[] = {{"RightArm", Z(-60)}, {"RightForeArm", Z(-25, 15)}};
constexpr Baris DISKUSI[] = {{"LeftForeArm", X(-80, -60)}, {"RightForeArm", X(-20, -40)}, {"Head", Y(10, -10)}};
constexpr Baris JOGET[] = {
    {"Spine", Z(12, -12)},   {"LeftArm", Z(-20, -60)}, {"RightArm", Z(60, 20)},
    {"LeftForeArm", X(-70)}, {"RightForeArm", X(-70)}, {"Head", Z(-8, 8)},
};

constexpr KlipPose KLIP_POSE[] = {
    {"duduk", 1, 1.0f, true, true, DUDUK},      {"ketik", 4, 0.6f, true, false, KETIK},
    {"telepon", 1, 1.0f, false, true, TELEPON}, {"bawa", 1, 1.0f, false, true, BAWA},
    {"lambai", 4, 0.9f, false, true, LAMBAI},   {"diskusi", 4, 1.6f, false, true, DISKUSI},
    {"joget", 4, 1.0f, false, false, JOGET},
};

Ogre::Quaternion putar(const Putar& p, bool genap) {
  if (!p.sumbu) return Ogre::Quaternion::IDENTITY;
  const Ogre::Vector3 sumbu = p.sumbu == 'x'   ? Ogre::Vector3::UNIT_X
                              : p.sumbu == 'y' ? Ogre::Vector3::UNIT_Y
                                               : Ogre::Vector3::UNIT_Z;
  return Avatar::_q(sumbu, Ogre::Degree(genap ? p.genap : p.ganjil).valueRadians());
}

Pose pose_dari(std::span<const Baris> baris, bool genap) {
  Pose p;
  for (const auto& b : baris) p[b.tulang] = putar(b.a, genap) * putar(b.b, genap);
  return p;
}

// Key pose i of a clip: the groups beneath, then the clip's own rows (even poses are 0, 2, ...).
Pose pose_ke(const KlipPose& k, int i) {
  const bool genap = i % 2 == 0;
  return Avatar::_gabung(k.kaki_duduk ? pose_dari(KAKI_DUDUK, genap) : Pose{},
                         k.lengan_turun ? pose_dari(LENGAN_TURUN, genap) : Pose{}, pose_dari(k.baris, genap));
}

// The clip of a clip file: the last one whose name lacks "Targeting".
std::string klip_dipakai(const mesin::Model& m) {
  std::string pakai;
  for (const auto& n : m.nama_klip())
    if (n.find("Targeting") == std::string::npos) pakai = n;
  return pakai;
}

}  // namespace

Ogre::Quaternion Avatar::_q(const Ogre::Vector3& sumbu, float sudut) {
  return Ogre::Quaternion(Ogre::Radian(sudut), sumbu.normalisedCopy());
}

Pose Avatar::_gabung(const Pose& a, const Pose& b, const Pose& c) {
  Pose h = a;
  for (const auto& [k, v] : b) h[k] = v;
  for (const auto& [k, v] : c) h[k] = v;
  return h;
}

Pose Avatar::_lokal(const Ogre::Skeleton& sk, const Pose& pose, const Ogre::Quaternion& q) {
  // Posed global rotations in skeleton space, each bone after its parent.
  std::map<const Ogre::Bone*, Ogre::Quaternion> global;
  std::function<Ogre::Quaternion(const Ogre::Bone*)> g = [&](const Ogre::Bone* b) -> Ogre::Quaternion {
    if (!b) return Ogre::Quaternion::IDENTITY;
    if (auto it = global.find(b); it != global.end()) return it->second;
    Ogre::Quaternion r = g(static_cast<const Ogre::Bone*>(b->getParent())) * b->getInitialOrientation();
    if (auto it = pose.find(b->getName()); it != pose.end()) r = q.Inverse() * it->second * q * r;
    r.normalise();
    global[b] = r;
    return r;
  };
  Pose hasil;
  for (const auto& [nama, _] : pose) {
    if (!sk.hasBone(nama)) continue;
    const Ogre::Bone* b = sk.getBone(nama);
    Ogre::Quaternion l = g(static_cast<const Ogre::Bone*>(b->getParent())).Inverse() * g(b);
    l.normalise();
    hasil[nama] = l;
  }
  return hasil;
}

Ogre::Animation* Avatar::_pose(Ogre::Skeleton& sk, const Ogre::Animation& dasar, const std::vector<Pose>& pose,
                               float panjang, const std::string& nama, const Ogre::Quaternion& q) {
  if (pose.empty()) return nullptr;
  Ogre::Animation* a = mesin::salin_klip(sk, dasar, sk, nama);
  if (!a) return nullptr;
  a->setLength(panjang);
  std::set<std::string> dikunci;
  for (const auto& p : pose)
    for (const auto& [n, _] : p) dikunci.insert(n);
  std::vector<Pose> lokal;
  for (const auto& p : pose) lokal.push_back(_lokal(sk, p, q));
  const int n = static_cast<int>(pose.size());
  for (const auto& nama_tulang : dikunci) {
    if (!sk.hasBone(nama_tulang)) continue;
    Ogre::Bone* b = sk.getBone(nama_tulang);
    if (a->hasNodeTrack(b->getHandle())) a->destroyNodeTrack(b->getHandle());
    Ogre::NodeAnimationTrack* t = a->createNodeTrack(b->getHandle(), b);
    for (int i = 0; i <= n; ++i) {
      const Pose& l = lokal[i % n];
      auto it = l.find(nama_tulang);
      // A bone named by some poses only holds its rest turn in the others.
      mesin::kunci_rotasi(*t, panjang * i / n, it != l.end() ? it->second : b->getInitialOrientation());
    }
  }
  return a;
}

const Pustaka* Avatar::_pustaka(Ogre::Skeleton& sk) {
  if (_lib) return _lib;
  auto* lib = new Pustaka();
  for (const auto& kb : KLIP_BERKAS) {
    const std::string jalur = std::string(DIR) + "Animations/" + kb.stem + ".glb";
    auto a = Isi::ambil(jalur);
    const std::string pakai = a && a->model ? klip_dipakai(*a->model) : std::string();
    Ogre::Animation* anim = nullptr;
    if (!pakai.empty())
      anim = sk.hasAnimation(kb.id) ? sk.getAnimation(kb.id) : a->model->pasang_klip(pakai, sk, kb.id);
    if (!anim) {
      // Left out: a figure plays "diam" for it.
      mesin::Sistem::log("avatar: klip tidak ada: " + jalur);
      continue;
    }
    (*lib)[kb.id] = {anim, std::string_view(kb.id) != "lompat"};
  }
  bool lengkap = lib->count("diam") > 0;
  for (const char* t : TULANG_POSE) lengkap = lengkap && sk.hasBone(t);
  if (lengkap) {
    // q: the turn of "Root" relative to the model's root, which carries the model frame into the
    // skeleton's.
    Ogre::Quaternion q = Ogre::Quaternion::IDENTITY;
    if (auto m = Isi::ambil(MODEL); m && m->model && m->model->ruang_kerangka() >= 0) {
      const Ogre::Matrix3 basis = m->model->global(m->model->ruang_kerangka()).linear().orthonormalised();
      q = Ogre::Quaternion(basis);
      q.normalise();
    }
    const Ogre::Animation& dasar = *lib->at("diam").animasi;
    for (const auto& k : KLIP_POSE) {
      std::vector<Pose> pose;
      for (int i = 0; i < k.n; ++i) pose.push_back(pose_ke(k, i));
      Ogre::Animation* a = sk.hasAnimation(k.id) ? sk.getAnimation(k.id) : _pose(sk, dasar, pose, k.panjang, k.id, q);
      if (a) (*lib)[k.id] = {a, true};
    }
  } else {
    mesin::Sistem::log("avatar: klip berpose tidak dibuat (tanpa \"diam\" atau tulang pose)");
  }
  _lib = lib;
  // The clips live on the model's skeleton, which goes with the window.
  mesin::shader::saat_tutup([] {
    delete _lib;
    _lib = nullptr;
  });
  return _lib;
}

}  // namespace skrip
