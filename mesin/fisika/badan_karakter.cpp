#include "mesin/fisika/badan_karakter.hpp"

#include <algorithm>
#include <cmath>

#include "mesin/fisika/dalam.hpp"

namespace mesin {

namespace {

constexpr int GRUP_KUERI = 2;
constexpr int ULANG_GESER = 5;   // slide iterations per step: enough for a corner and a floor
constexpr int ULANG_TEMBUS = 4;  // push-out iterations when something overlaps the capsule
constexpr btScalar GESER_MIN = 1e-5f;

bool hingga(const Ogre::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The nearest hit that blocks the motion: contacts whose normal does not face the motion (touching
// a floor while walking along it, leaving a wall) do not stop anything.
struct SapuanMenghalang : btCollisionWorld::ClosestConvexResultCallback {
  SapuanMenghalang(const btVector3& dari, const btVector3& ke, bool hanya_lantai)
      : ClosestConvexResultCallback(dari, ke), arah((ke - dari).normalized()), hanya_lantai(hanya_lantai) {
    m_collisionFilterGroup = GRUP_KUERI;
    m_collisionFilterMask = GRUP_STATIS;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_dunia) override {
    const btVector3 n =
        normal_dunia ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(arah) > -1e-4f) return m_closestHitFraction;
    if (hanya_lantai && n.y() < BadanKarakter::LANTAI_MIN_Y) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normal_dunia);
  }
  btVector3 arah;
  bool hanya_lantai;
};

struct Sapuan {
  bool kena = false;
  btScalar fraksi = 1;
  btVector3 normal{0, 1, 0};
};

Sapuan sapu(const btCollisionWorld& dunia, const btConvexShape* bentuk, const btVector3& dari, const btVector3& ke,
            bool hanya_lantai = false) {
  SapuanMenghalang hasil(dari, ke, hanya_lantai);
  dunia.convexSweepTest(bentuk, btTransform(btQuaternion::getIdentity(), dari),
                        btTransform(btQuaternion::getIdentity(), ke), hasil);
  Sapuan s;
  if (!hasil.hasHit()) return s;
  s.kena = true;
  s.fraksi = std::clamp<btScalar>(hasil.m_closestHitFraction, 0, 1);
  s.normal = hasil.m_hitNormalWorld.fuzzyZero() ? btVector3(0, 1, 0) : hasil.m_hitNormalWorld.normalized();
  return s;
}

// The deepest overlap with the static world, as the way out for the capsule.
struct TembusanTerdalam : btCollisionWorld::ContactResultCallback {
  explicit TembusanTerdalam(const btCollisionObject* saya) : saya(saya) {
    m_collisionFilterGroup = GRUP_KUERI;
    m_collisionFilterMask = GRUP_STATIS;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const btScalar d = cp.getDistance();
    if (d < dalam) {
      dalam = d;
      keluar = a->getCollisionObject() == saya ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
  const btCollisionObject* saya;
  btScalar dalam = -1e-4f;  // shallower than this is touching, not overlapping
  btVector3 keluar{0, 0, 0};
};

// Horizontal motion carried along a floor plane, so slopes are walked at the same horizontal speed
// up and down.
btVector3 sepanjang_lantai(const btVector3& gerak, const btVector3& n) {
  btVector3 h(gerak.x(), 0, gerak.z());
  h.setY(-(n.x() * h.x() + n.z() * h.z()) / n.y());
  return h;
}

}  // namespace

BadanKarakter::BadanKarakter(DuniaFisika& dunia, const Ogre::Vector3& kaki, float jari, float tinggi)
    : _dunia(&dunia),
      _jari(std::isfinite(jari) && jari > 0.01f ? jari : JARI),
      _tinggi(std::isfinite(tinggi) ? std::max(tinggi, 2 * _jari) : std::max(TINGGI, 2 * _jari)),
      _kaki(hingga(kaki) ? kaki : Ogre::Vector3::ZERO) {
  _d = std::make_unique<Dalam>(_jari, _tinggi - 2 * _jari);
  _d->objek.setCollisionShape(&_d->bentuk);
  auto& w = dunia._dalam();
  _id = w.id_baru();
  w.karakter.push_back(this);
  _tempatkan();
}

BadanKarakter::~BadanKarakter() {
  if (!_dunia) return;
  auto& w = _dunia->_dalam();
  std::erase(w.karakter, this);
  for (IdBadan p : w.pemicu)
    if (Badan* b = w.cari(p)) std::erase(b->di_dalam, _id);
}

void BadanKarakter::pindah_ke(const Ogre::Vector3& kaki) {
  if (!hingga(kaki)) return;
  _kaki = kaki;
  kecepatan = Ogre::Vector3::ZERO;
  _di_lantai = _di_dinding = _di_langit_langit = false;
  _normal_lantai = Ogre::Vector3::UNIT_Y;
  _tempatkan();
}

void BadanKarakter::atur_posisi(const Ogre::Vector3& kaki) {
  if (!hingga(kaki)) return;
  _kaki = kaki;
  _tempatkan();
}

void BadanKarakter::_tempatkan() {
  _d->objek.setWorldTransform(btTransform(btQuaternion::getIdentity(), ke_bt(_kaki) + btVector3(0, _tinggi * 0.5f, 0)));
}

void BadanKarakter::gerak_dan_geser(float dt) {
  if (!std::isfinite(dt) || dt <= 0) return;
  if (!hingga(kecepatan)) kecepatan = Ogre::Vector3::ZERO;
  if (!_dunia) {  // no world left to collide with: just travel
    atur_posisi(_kaki + kecepatan * dt);
    return;
  }
  const bool berpijak = _di_lantai;
  _di_lantai = _di_dinding = _di_langit_langit = false;

  _keluar_dari_tembusan();

  btVector3 geser = ke_bt(kecepatan * dt);
  // On the floor and not jumping: walk along the floor's plane. Falling speed means nothing there.
  if (berpijak && kecepatan.y <= 0) geser = sepanjang_lantai(geser, ke_bt(_normal_lantai));
  _geser(ke_ogre(geser), berpijak);
  _ikuti_lantai(berpijak);
  if (_di_lantai) kecepatan.y = 0;
  _tempatkan();
}

void BadanKarakter::_keluar_dari_tembusan() {
  btCollisionWorld& dunia = _dunia->_dalam().dunia;
  for (int i = 0; i < ULANG_TEMBUS; ++i) {
    _tempatkan();
    TembusanTerdalam hasil(&_d->objek);
    dunia.contactTest(&_d->objek, hasil);
    if (hasil.keluar.fuzzyZero()) return;
    _kaki += ke_ogre(hasil.keluar.normalized() * (-hasil.dalam + KULIT));
  }
  _tempatkan();
}

void BadanKarakter::_geser(Ogre::Vector3 geser_ogre, bool berpijak) {
  const btCollisionWorld& dunia = _dunia->_dalam().dunia;
  const btVector3 angkat(0, _tinggi * 0.5f, 0);
  btVector3 pusat = ke_bt(_kaki) + angkat;
  btVector3 sisa = ke_bt(geser_ogre);
  const btVector3 maksud = sisa;
  btVector3 bidang[ULANG_GESER];
  int jumlah_bidang = 0;

  for (int i = 0; i < ULANG_GESER && sisa.length2() > GESER_MIN * GESER_MIN; ++i) {
    const Sapuan s = sapu(dunia, &_d->bentuk, pusat, pusat + sisa);
    if (!s.kena) {
      pusat += sisa;
      break;
    }
    btVector3 n = s.normal;
    pusat += sisa * s.fraksi + n * KULIT;
    sisa *= 1 - s.fraksi;

    const bool lantai = n.y() >= LANTAI_MIN_Y;
    if (lantai) {
      _di_lantai = true;
      _normal_lantai = ke_ogre(n);
      sisa = sepanjang_lantai(sisa, n);
    } else {
      if (n.y() <= -LANTAI_MIN_Y) {
        _di_langit_langit = true;
      } else {
        _di_dinding = true;
        // A steep slope is a wall: slide along it or down it, never up it. While walking it always
        // acts as an upright wall; in the air only when sliding along it would lift the body.
        const btVector3 datar(n.x(), 0, n.z());
        const btVector3 sepanjang = sisa - n * sisa.dot(n);
        const bool mengangkat = sepanjang.y() > std::max<btScalar>(sisa.y(), 0) + 1e-6f;
        if ((berpijak || _di_lantai || mengangkat) && datar.length2() > 1e-6f) n = datar.normalized();
      }
      const btScalar masuk = ke_bt(kecepatan).dot(n);
      if (masuk < 0) kecepatan -= ke_ogre(n * masuk);
      sisa -= n * sisa.dot(n);
    }
    // In a crease between two surfaces, go along their common edge.
    for (int j = 0; j < jumlah_bidang; ++j) {
      if (sisa.dot(bidang[j]) >= -1e-6f) continue;
      btVector3 tepi = bidang[j].cross(n);
      if (tepi.length2() < 1e-8f) {
        sisa.setZero();
        break;
      }
      tepi.normalize();
      sisa = tepi * tepi.dot(sisa);
    }
    bidang[jumlah_bidang++] = n;
    if (sisa.dot(maksud) <= 0) break;  // never bounce back against the wanted motion
  }
  _kaki = ke_ogre(pusat - angkat);
}

void BadanKarakter::_ikuti_lantai(bool berpijak) {
  if (kecepatan.y > 0) return;  // rising: leave the floor
  const btCollisionWorld& dunia = _dunia->_dalam().dunia;
  const btVector3 angkat(0, _tinggi * 0.5f, 0);
  const btVector3 pusat = ke_bt(_kaki) + angkat;
  // After standing on the floor, follow it down a ramp or a small step; otherwise only look for
  // the contact a landing or a resting body is in.
  const btScalar jarak = (berpijak || _di_lantai) ? TARIK_LANTAI : 2 * KULIT;
  const btVector3 bawah = pusat - btVector3(0, jarak, 0);
  const Sapuan s = sapu(dunia, &_d->bentuk, pusat, bawah);
  if (!s.kena) return;
  btVector3 normal = s.normal;
  if (normal.y() < LANTAI_MIN_Y) {
    // Touching a steep face (the foot of a slope, an edge) may hide the floor the body stands on:
    // it counts when it lies no further down than that face.
    const Sapuan l = sapu(dunia, &_d->bentuk, pusat, bawah, true);
    if (!l.kena || (l.fraksi - s.fraksi) * jarak > 2 * KULIT) return;
    normal = l.normal;
  }
  _kaki.y -= jarak * s.fraksi - KULIT;
  _di_lantai = true;
  _normal_lantai = ke_ogre(normal);
}

}  // namespace mesin
