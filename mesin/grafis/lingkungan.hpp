#pragma once
// A world's environment: background (procedural sky or a plain colour), ambient light, one
// directional sun with shadows limited to a distance from the camera, filmic tone mapping with glow
// of bright (emissive) colours, and point lights.
#include <OgreColourValue.h>
#include <OgreVector.h>

#include <memory>
#include <string>

#include "mesin/grafis/simpul.hpp"

namespace Ogre {
class Light;
class Viewport;
class ManualObject;
class RenderTarget;
}  // namespace Ogre

namespace mesin {

class Ruang;

struct Langit {
  Ogre::ColourValue atas, cakrawala, cakrawala_bawah, bawah;
};

struct Matahari {
  // Turned `pitch` about X and then `yaw` about Y: the light travels along the turned -Z.
  float pitch = 0, yaw = 0;
  Ogre::ColourValue warna = Ogre::ColourValue::White;
  float energi = 1;
  bool bayangan = true;
  float jarak_bayangan = 45;  // metres from the camera
  // Shadow map texels along each side. 1024 over the reach costs a software rasteriser far less
  // than 2048 (the map is cleared and filled every frame) and keeps edges at a few centimetres.
  int ukuran_peta = 1024;
};

class Lingkungan {
 public:
  explicit Lingkungan(Ruang& ruang);
  ~Lingkungan();

  void atur_langit(const Langit& langit);
  void atur_latar(const Ogre::ColourValue& warna);  // plain background, no sky
  void atur_ambien(const Ogre::ColourValue& warna, float energi);
  // One sun per world; a second call changes it.
  void atur_matahari(const Matahari& m);
  Ogre::Light* matahari() const { return _matahari; }
  Ogre::Vector3 arah_matahari() const;  // direction the light travels
  // The camera the sun's shadow map is being fitted to this frame (photo shots and offscreen
  // views draw through cameras of their own); null before the first shadow pass.
  static const Ogre::Camera* kamera_peta_bayangan();

  // Filmic tone mapping with exposure and white point, and glow of colours above the threshold.
  void atur_tonemap(bool filmic, float eksposur = 1.0f, float putih = 1.0f);
  void atur_glow(bool nyala, float ambang = 0.9f, float kekuatan = 0.7f);
  bool filmic() const { return _filmic; }

 private:
  friend class Ruang;
  // Called when the world is attached to a viewport.
  void _pasang_viewport(Ogre::Viewport* vp);
  void _sebelum_gambar();  // keeps the sky around the camera

  void _segarkan_pasca();
  void _segarkan_skema();
  bool _bayangan = false;
  Ruang* _ruang;
  Ogre::Viewport* _vp = nullptr;
  Ogre::Light* _matahari = nullptr;
  Ogre::RenderTarget* _peta_bayangan = nullptr;  // the shadow map whose edge is kept empty (GLES)
  Simpul* _simpul_matahari = nullptr;
  Simpul* _simpul_langit = nullptr;
  Ogre::ManualObject* _langit = nullptr;
  std::string _nama_bahan_langit;
  Ogre::ColourValue _latar = Ogre::ColourValue::Black;
  bool _filmic = false;
  float _eksposur = 1, _putih = 1;
  bool _glow = false;
  float _ambang = 0.9f, _kekuatan = 0.7f;
  std::string _pasca;  // compositor name on the viewport, empty when none
  struct Pendengar;
  std::unique_ptr<Pendengar> _pendengar;
};

// A point light with a range and an energy.
class Lampu : public Simpul {
 public:
  Lampu(Ruang& ruang, Ogre::ColourValue warna = Ogre::ColourValue::White, float energi = 1, float jangkau = 5);
  void atur(Ogre::ColourValue warna, float energi, float jangkau);
  Ogre::Light* cahaya() const { return _cahaya; }

 private:
  Ogre::Light* _cahaya;
};

}  // namespace mesin
