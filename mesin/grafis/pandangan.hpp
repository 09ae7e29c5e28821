#pragma once
// An offscreen view with a world of its own (scene, environment, light, camera), drawn into a
// texture with multisampling and shown stretched into a rectangle of the window, under the
// interface. The avatar creator's turning preview is one.
#include <OgreMaterial.h>
#include <OgreTexture.h>

#include <memory>
#include <string>

namespace Ogre {
class Overlay;
class OverlayContainer;
}  // namespace Ogre

namespace mesin {

class Jendela;
class Ruang;

class Pandangan {
 public:
  Pandangan(Jendela& jendela, int lebar, int tinggi, int msaa = 2);
  ~Pandangan();
  Pandangan(const Pandangan&) = delete;
  Pandangan& operator=(const Pandangan&) = delete;

  Ruang& ruang() { return *_ruang; }
  const Ogre::TexturePtr& tekstur() const { return _tekstur; }
  int lebar() const { return _lebar; }
  int tinggi() const { return _tinggi; }
  int msaa() const;

  // Window pixels, origin top left.
  void tampilkan_di(float x, float y, float lebar, float tinggi);
  void sembunyikan();
  bool tampil() const { return _tampil; }

 private:
  Jendela* _jendela;
  std::string _nama;
  int _lebar, _tinggi;
  Ogre::TexturePtr _tekstur;
  Ogre::MaterialPtr _bahan;
  std::unique_ptr<Ruang> _ruang;
  Ogre::Overlay* _overlay = nullptr;
  Ogre::OverlayContainer* _panel = nullptr;
  bool _tampil = false;
};

}  // namespace mesin
