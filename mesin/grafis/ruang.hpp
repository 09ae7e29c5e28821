#pragma once
// A 3D world: its own OGRE scene, a root node, a camera, an environment and the per-frame machinery
// (node hooks, tweens, repeating rotations, visibility ranges, end-of-frame removal). The window
// has one; every offscreen view has another.
#include <OgreColourValue.h>
#include <OgreVector.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mesin/grafis/simpul.hpp"

namespace Ogre {
class SceneManager;
class Camera;
class Viewport;
class RenderTarget;
}  // namespace Ogre

namespace mesin {

class Jendela;
class Lingkungan;
class Jala;

class Kamera : public Simpul {
 public:
  explicit Kamera(Ruang& ruang, std::string nama = "kamera");
  Ogre::Camera* ogre_kamera() const { return _kamera; }
  void atur_fov(float fov_vertikal_rad);
  void atur_klip(float dekat, float jauh);
  // The world ray through a window pixel (origin, direction).
  std::pair<Ogre::Vector3, Ogre::Vector3> sinar(float x_px, float y_px, float lebar, float tinggi) const;

 private:
  Ogre::Camera* _kamera = nullptr;
};

class Ruang {
 public:
  Ruang(Jendela& jendela, std::string nama);
  ~Ruang();
  Ruang(const Ruang&) = delete;
  Ruang& operator=(const Ruang&) = delete;

  Jendela& jendela() const { return *_jendela; }
  const std::string& nama() const { return _nama; }
  Ogre::SceneManager* sm() const { return _sm; }
  Simpul& akar() { return *_akar; }
  Kamera& kamera() { return *_kamera; }
  Lingkungan& lingkungan() { return *_lingkungan; }

  // Draws this world into a target (the window or a texture); the environment's post-processing
  // follows the viewport.
  Ogre::Viewport* pasang_ke(Ogre::RenderTarget* sasaran, int z = 0);
  Ogre::Viewport* viewport() const { return _vp; }

  // Per-frame work, then end-of-frame removals.
  void proses(double dt);
  void akhir_bingkai();
  double waktu() const { return _waktu; }

  // Tweens: move a value to `ke` over `durasi` with a sine curve eased in and out, starting from
  // its current value (read by `baca`). A later tween on the same (node, property) wins.
  void tween(Simpul& pemilik, const std::string& sifat, std::function<float()> baca, std::function<void(float)> tulis,
             float ke, float durasi);
  void tween_posisi(Simpul& s, const Ogre::Vector3& ke, float durasi);
  void tween_skala(Simpul& s, const Ogre::Vector3& ke, float durasi);
  void tween_rotasi(Simpul& s, const Ogre::Vector3& ke, float durasi);
  bool ada_tween(const Simpul& s, const std::string& sifat) const;
  // Repeating: the node turns about a local axis from 0 to 2π every `periode` seconds, for ever.
  void putar_terus(Simpul& s, const Ogre::Vector3& sumbu, float periode);
  void hentikan_animasi(Simpul& s);

  // The easing curve used by tweens: 0..1 -> 0..1, sine in and out.
  static float kurva_sinus(float t);

  // Draw statistics of the last rendered frame of this world's viewport.
  std::size_t jumlah_draw_terakhir() const;

 private:
  void _daftar_proses(Simpul* s);
  void _lepas_simpul(Simpul* s);
  void _antre_hapus(Simpul* s);
  void _daftar_jarak(Simpul* s);
  void _antre_uv(Jala* j);
  void _segarkan_uv_tertunda();

  struct Tween {
    Simpul* pemilik;
    std::weak_ptr<char> nyawa;
    std::string sifat;
    std::function<void(float)> tulis;
    float dari, ke, durasi, t;
  };
  struct Putar {
    Simpul* s;
    std::weak_ptr<char> nyawa;
    Ogre::Quaternion dasar;
    Ogre::Vector3 sumbu;
    float periode, t;
  };
  void _jalankan_jarak();

  Jendela* _jendela;
  std::string _nama;
  Ogre::SceneManager* _sm = nullptr;
  Ogre::Viewport* _vp = nullptr;
  std::unique_ptr<Simpul> _akar;
  Kamera* _kamera = nullptr;
  std::unique_ptr<Lingkungan> _lingkungan;
  std::vector<std::pair<Simpul*, std::weak_ptr<char>>> _proses, _jarak, _hapus, _uv;
  std::vector<Tween> _tween;
  std::vector<Putar> _putar;
  double _waktu = 0;
  friend class Simpul;
  friend class Jala;  // queues its world UVs
};

}  // namespace mesin
