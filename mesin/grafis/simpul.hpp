#pragma once
// A node of the scene tree: position, rotation and scale (scaled along its own axes first, then
// turned, then moved), conversion between local and world coordinates, visibility, per-frame
// processing and removal at the end of the frame. World conventions: Y up, right-handed; a yaw θ
// about +Y turns +X toward -Z; an unrotated node faces -Z.
#include <OgreMatrix4.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class SceneNode;
class MovableObject;
}  // namespace Ogre

namespace mesin {

class Ruang;

// Hidden subtrees are cut from OGRE's graph; each node keeps the parent it belongs under in its
// user bindings under this key (an Ogre::Node*), so transforms can still be walked to the root.
inline constexpr const char* KUNCI_INDUK_LOGIS = "telvira.induk";

class Simpul {
 public:
  explicit Simpul(Ruang& ruang, std::string nama = {});
  virtual ~Simpul();
  Simpul(const Simpul&) = delete;
  Simpul& operator=(const Simpul&) = delete;

  Ruang& ruang() const { return *_ruang; }
  const std::string& nama() const { return _nama; }
  void atur_nama(std::string nama) { _nama = std::move(nama); }

  // Tree. Children are owned by their parent.
  Simpul* induk() const { return _induk; }
  const std::vector<std::unique_ptr<Simpul>>& anak() const { return _anak; }
  template <class T = Simpul, class... A>
  T* tambah(A&&... a) {
    auto p = std::make_unique<T>(*_ruang, std::forward<A>(a)...);
    T* r = p.get();
    tambah_anak(std::move(p));
    return r;
  }
  Simpul* tambah_anak(std::unique_ptr<Simpul> anak);
  std::unique_ptr<Simpul> lepas_anak(Simpul* anak);
  // Moves this node under another parent of the same world, keeping its local transform.
  bool pindah_ke(Simpul& induk_baru);
  // Removes this node and its subtree at the end of the frame (it keeps working until then).
  void hapus();
  bool akan_dihapus() const { return _akan_dihapus; }
  Simpul* cari(const std::string& nama);

  // Local transform.
  const Ogre::Vector3& posisi() const { return _pos; }
  void atur_posisi(const Ogre::Vector3& p);
  const Ogre::Quaternion& orientasi() const { return _rot; }
  void atur_orientasi(const Ogre::Quaternion& q);
  // Angles in radians: x pitch, y yaw, z roll, applied as R = Ry * Rx * Rz.
  Ogre::Vector3 rotasi() const;
  void atur_rotasi(const Ogre::Vector3& sudut);
  float yaw() const { return rotasi().y; }
  void atur_yaw(float yaw);
  const Ogre::Vector3& skala() const { return _skala; }
  void atur_skala(const Ogre::Vector3& s);
  void atur_skala(float s) { atur_skala(Ogre::Vector3(s)); }
  // Turns the node so that its forward (-Z) points at a world point, keeping +Y up.
  void lihat_ke(const Ogre::Vector3& titik_dunia);

  Ogre::Affine3 transform_lokal() const;
  Ogre::Affine3 transform_dunia() const;
  Ogre::Vector3 posisi_dunia() const;
  Ogre::Quaternion orientasi_dunia() const;
  Ogre::Vector3 ke_dunia(const Ogre::Vector3& lokal) const;
  Ogre::Vector3 ke_lokal(const Ogre::Vector3& dunia) const;
  Ogre::Vector3 depan_dunia() const;  // world direction of local -Z

  // Visibility: a hidden node hides its whole subtree, whose own flags are kept.
  bool terlihat() const { return _terlihat; }
  void atur_terlihat(bool ya);
  // Shown on screen: this node and every ancestor visible and within their visibility ranges.
  bool terlihat_di_pohon() const;

  // Visibility range with hysteresis, for this whole subtree: hidden once the camera is farther
  // than akhir + margin, shown again once nearer than akhir - margin.
  void atur_jarak(float akhir, float margin = 0);
  bool punya_jarak() const { return _jarak_akhir > 0; }
  float jarak_akhir() const { return _jarak_akhir; }
  float jarak_margin() const { return _jarak_margin; }
  bool dalam_jarak() const { return _dalam_jarak; }

  // Per-frame processing: a hook, and the virtual `_proses` of node kinds that animate.
  void atur_proses(std::function<void(double)> fn);

  // Static batching leaves out nodes that move, change or change visibility. Processing hooks,
  // tweens, ranges and visibility changes mark a node dynamic by themselves.
  bool dinamis() const { return _dinamis; }
  void atur_dinamis(bool ya) { _dinamis = ya; }
  bool sudah_digabung() const { return _digabung; }

  // OGRE side: the node and the objects it owns (destroyed with it).
  Ogre::SceneNode* ogre() const { return _node; }
  void pasang(Ogre::MovableObject* obj);
  void lepas_objek(Ogre::MovableObject* obj);  // destroys it
  const std::vector<Ogre::MovableObject*>& objek() const { return _objek; }

  // Alive token: tweens and deferred work hold it weakly and skip nodes that are gone.
  std::weak_ptr<char> nyawa() const { return _nyawa; }

 protected:
  void _segarkan_pasang();  // attach to or detach from the parent's OGRE node

 private:
  // The world drives ranges and processing; the batcher marks what it took in.
  friend class Gabungan;
  void _atur_dalam_jarak(bool ya);
  virtual void _proses(double dt);
  void _atur_digabung(bool ya);
  void _tulis_transform();
  bool _seluruhnya_digabung() const;

  Ruang* _ruang;
  std::string _nama;
  Simpul* _induk = nullptr;
  std::vector<std::unique_ptr<Simpul>> _anak;
  Ogre::SceneNode* _node = nullptr;
  std::vector<Ogre::MovableObject*> _objek;
  Ogre::Vector3 _pos = Ogre::Vector3::ZERO;
  Ogre::Quaternion _rot = Ogre::Quaternion::IDENTITY;
  Ogre::Vector3 _skala = Ogre::Vector3::UNIT_SCALE;
  bool _terlihat = true;
  bool _dalam_jarak = true;
  float _jarak_akhir = 0, _jarak_margin = 0;
  bool _akan_dihapus = false;
  bool _dinamis = false;
  bool _digabung = false;
  bool _adalah_akar = false;
  bool _ada_proses = false;
  std::function<void(double)> _fn_proses;
  std::shared_ptr<char> _nyawa = std::make_shared<char>(0);
  friend class Ruang;
};

}  // namespace mesin
