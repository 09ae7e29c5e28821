#include "mesin/grafis/simpul.hpp"

#include <OgreMatrix3.h>
#include <OgreMovableObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

#include "mesin/grafis/bayangan.hpp"
#include "mesin/grafis/ruang.hpp"

namespace mesin {

Simpul::Simpul(Ruang& ruang, std::string nama) : _ruang(&ruang), _nama(std::move(nama)) {
  _node = ruang.sm()->createSceneNode();
}

Simpul::~Simpul() {
  _ruang->_lepas_simpul(this);
  // Children first: their OGRE nodes hang below ours.
  while (!_anak.empty()) _anak.pop_back();
  auto* sm = _ruang->sm();
  for (auto* o : _objek) {
    if (o->isAttached()) o->detachFromParent();
    sm->destroyMovableObject(o);
  }
  _objek.clear();
  if (_node->getParent()) _node->getParent()->removeChild(_node);
  sm->destroySceneNode(_node);
}

Simpul* Simpul::tambah_anak(std::unique_ptr<Simpul> anak) {
  if (!anak || &anak->ruang() != _ruang) return nullptr;
  Simpul* a = anak.get();
  if (a->_induk) return nullptr;  // already in a tree: use pindah_ke
  a->_induk = this;
  _anak.push_back(std::move(anak));
  a->_segarkan_pasang();
  return a;
}

std::unique_ptr<Simpul> Simpul::lepas_anak(Simpul* anak) {
  auto it = std::find_if(_anak.begin(), _anak.end(), [&](auto& p) { return p.get() == anak; });
  if (it == _anak.end()) return nullptr;
  auto p = std::move(*it);
  _anak.erase(it);
  p->_induk = nullptr;
  p->_segarkan_pasang();
  return p;
}

bool Simpul::pindah_ke(Simpul& induk_baru) {
  if (&induk_baru.ruang() != _ruang || &induk_baru == this) return false;
  for (Simpul* s = &induk_baru; s; s = s->_induk)
    if (s == this) return false;  // would make a cycle
  if (!_induk) return false;      // the root or an unowned node has nobody to take it from
  auto diri = _induk->lepas_anak(this);
  return induk_baru.tambah_anak(std::move(diri)) != nullptr;
}

void Simpul::hapus() {
  if (_akan_dihapus) return;
  _akan_dihapus = true;
  _ruang->_antre_hapus(this);
}

Simpul* Simpul::cari(const std::string& nama) {
  if (_nama == nama) return this;
  for (auto& a : _anak)
    if (auto* r = a->cari(nama)) return r;
  return nullptr;
}

void Simpul::_tulis_transform() {
  _node->setPosition(_pos);
  _node->setOrientation(_rot);
  _node->setScale(_skala);
}

void Simpul::atur_posisi(const Ogre::Vector3& p) {
  _pos = p;
  _node->setPosition(p);
}

void Simpul::atur_orientasi(const Ogre::Quaternion& q) {
  _rot = q;
  _rot.normalise();
  _node->setOrientation(_rot);
}

Ogre::Vector3 Simpul::rotasi() const {
  Ogre::Matrix3 m;
  _rot.ToRotationMatrix(m);
  Ogre::Radian yaw, pitch, roll;
  m.ToEulerAnglesYXZ(yaw, pitch, roll);
  return {pitch.valueRadians(), yaw.valueRadians(), roll.valueRadians()};
}

void Simpul::atur_rotasi(const Ogre::Vector3& s) {
  Ogre::Matrix3 m;
  m.FromEulerAnglesYXZ(Ogre::Radian(s.y), Ogre::Radian(s.x), Ogre::Radian(s.z));
  atur_orientasi(Ogre::Quaternion(m));
}

void Simpul::atur_yaw(float yaw) {
  auto r = rotasi();
  r.y = yaw;
  atur_rotasi(r);
}

void Simpul::atur_skala(const Ogre::Vector3& s) {
  _skala = s;
  _node->setScale(s);
}

void Simpul::lihat_ke(const Ogre::Vector3& titik) {
  Ogre::Vector3 arah = titik - posisi_dunia();
  if (arah.squaredLength() < 1e-12f) return;
  arah.normalise();
  // The world orientation that sends -Z to `arah` with +Y kept up, then taken into the parent.
  Ogre::Vector3 z = -arah;
  Ogre::Vector3 x = Ogre::Vector3::UNIT_Y.crossProduct(z);
  if (x.squaredLength() < 1e-8f) x = Ogre::Vector3::UNIT_X;
  x.normalise();
  Ogre::Vector3 y = z.crossProduct(x);
  Ogre::Quaternion dunia(x, y, z);
  Ogre::Quaternion induk = _induk ? _induk->orientasi_dunia() : Ogre::Quaternion::IDENTITY;
  atur_orientasi(induk.Inverse() * dunia);
}

Ogre::Affine3 Simpul::transform_lokal() const { return Ogre::Affine3(_pos, _rot, _skala); }

Ogre::Affine3 Simpul::transform_dunia() const {
  Ogre::Affine3 m = transform_lokal();
  for (const Simpul* s = _induk; s; s = s->_induk) m = s->transform_lokal() * m;
  return m;
}

Ogre::Vector3 Simpul::posisi_dunia() const { return transform_dunia().getTrans(); }

Ogre::Quaternion Simpul::orientasi_dunia() const {
  Ogre::Quaternion q = _rot;
  for (const Simpul* s = _induk; s; s = s->_induk) q = s->_rot * q;
  return q;
}

Ogre::Vector3 Simpul::ke_dunia(const Ogre::Vector3& lokal) const { return transform_dunia() * lokal; }

Ogre::Vector3 Simpul::ke_lokal(const Ogre::Vector3& dunia) const { return transform_dunia().inverse() * dunia; }

Ogre::Vector3 Simpul::depan_dunia() const {
  Ogre::Vector3 d = orientasi_dunia() * Ogre::Vector3::NEGATIVE_UNIT_Z;
  d.normalise();
  return d;
}

void Simpul::atur_terlihat(bool ya) {
  _dinamis = true;
  if (_terlihat == ya) return;
  _terlihat = ya;
  _segarkan_pasang();
}

void Simpul::_atur_dalam_jarak(bool ya) {
  if (_dalam_jarak == ya) return;
  _dalam_jarak = ya;
  _segarkan_pasang();
}

bool Simpul::terlihat_di_pohon() const {
  for (const Simpul* s = this; s; s = s->_induk)
    if (!s->_terlihat || !s->_dalam_jarak) return false;
  return true;
}

void Simpul::atur_jarak(float akhir, float margin) {
  const bool baru = _jarak_akhir <= 0;
  _jarak_akhir = akhir;
  _jarak_margin = std::max(0.0f, margin);
  _dinamis = true;
  if (baru && akhir > 0) _ruang->_daftar_jarak(this);
  if (akhir <= 0) _atur_dalam_jarak(true);
}

void Simpul::atur_proses(std::function<void(double)> fn) {
  _fn_proses = std::move(fn);
  _dinamis = true;
  if (!_ada_proses) {
    _ada_proses = true;
    _ruang->_daftar_proses(this);
  }
}

void Simpul::_proses(double dt) {
  if (_fn_proses) _fn_proses(dt);
}

void Simpul::_atur_digabung(bool ya) {
  _digabung = ya;
  _segarkan_pasang();
}

void Simpul::pasang(Ogre::MovableObject* obj) {
  if (!obj) return;
  if (obj->isAttached()) obj->detachFromParent();
  _node->attachObject(obj);
  _objek.push_back(obj);
  saring_kaster(*obj);
}

void Simpul::lepas_objek(Ogre::MovableObject* obj) {
  auto it = std::find(_objek.begin(), _objek.end(), obj);
  if (it == _objek.end()) return;
  _objek.erase(it);
  if (obj->isAttached()) obj->detachFromParent();
  _ruang->sm()->destroyMovableObject(obj);
}

void Simpul::_segarkan_pasang() {
  // Hidden subtrees are simply cut from the OGRE graph; the nodes' own flags stay as they are.
  // A batched node's geometry is drawn by its batch, but its children may still be separate.
  for (auto* o : _objek) o->setVisible(!_digabung);
  Ogre::SceneNode* induk = _adalah_akar ? _ruang->sm()->getRootSceneNode() : (_induk ? _induk->_node : nullptr);
  // A cut node keeps its place in the tree for those who read transforms from OGRE's nodes (the
  // physics): the parent it would hang from, under the key the physics reads.
  _node->getUserObjectBindings().setUserAny(KUNCI_INDUK_LOGIS, Ogre::Any(static_cast<Ogre::Node*>(induk)));
  Ogre::SceneNode* ke = _terlihat && _dalam_jarak && !_seluruhnya_digabung() ? induk : nullptr;
  if (_node->getParent() == ke) return;
  if (_node->getParent()) _node->getParent()->removeChild(_node);
  if (ke) ke->addChild(_node);
  // A batched parent stays cut only while nothing below it is drawn on its own.
  if (_induk && _induk->_digabung) _induk->_segarkan_pasang();
}

bool Simpul::_seluruhnya_digabung() const {
  // Batched pieces whose batches draw the whole subtree leave OGRE's graph too: the camera and
  // the shadow camera would otherwise walk thousands of hidden pieces every frame.
  if (!_digabung) return false;
  for (const auto& a : _anak)
    if (a->_node->getParent()) return false;
  return true;
}

}  // namespace mesin
