#pragma once
// 3D text labels: UTF-8 text laid out with FreeType (DejaVu Sans), outlined, wrapped at word
// boundaries, drawn as a textured quad that faces the camera (about all axes or about Y only) or
// stays fixed and single-sided with its face on local +Z. Size 100 at 0.01 m per pixel is 1 m tall.
#include <OgreColourValue.h>
#include <OgreMaterial.h>
#include <OgreTexture.h>
#include <OgreVector.h>

#include <string>

#include "mesin/grafis/simpul.hpp"

namespace Ogre {
class BillboardSet;
class Entity;
}  // namespace Ogre

namespace mesin {

enum class Hadap { tetap, kamera, sumbu_y };

struct SpesLabel {
  std::string teks;
  int ukuran_font = 32;         // pixels per em
  float ukuran_piksel = 0.01f;  // metres per label pixel
  Ogre::ColourValue warna = Ogre::ColourValue::White;
  int garis = 0;  // outline width in pixels
  Ogre::ColourValue warna_garis = Ogre::ColourValue::Black;
  int lebar_bungkus = 0;  // wrap width in label pixels; 0 keeps lines as given
  Hadap hadap = Hadap::tetap;
  bool dua_sisi = false;  // a fixed label readable from behind too
  bool di_atas = false;   // drawn over all geometry
};

// Layout of a text, in label pixels (exposed for tests and measuring without drawing).
struct TataLetak {
  std::vector<std::string> baris;
  std::vector<float> lebar_baris;
  float lebar = 0, tinggi = 0, tinggi_baris = 0;
};
TataLetak tata_letak(const std::string& teks, int ukuran_font, int lebar_bungkus, int garis = 0);

class Label : public Simpul {
 public:
  Label(Ruang& ruang, SpesLabel spes);
  ~Label() override;

  const SpesLabel& spes() const { return _spes; }
  const std::string& teks() const { return _spes.teks; }
  void atur_teks(const std::string& teks);
  void atur_warna(const Ogre::ColourValue& warna);
  void atur_garis(int piksel, const Ogre::ColourValue& warna);
  void atur_bungkus(int lebar_piksel);
  void atur_ukuran(int ukuran_font, float ukuran_piksel = 0.01f);
  void atur_hadap(Hadap hadap);

  // Measured size in metres (width, height) and in label pixels; valid as soon as it is made.
  Ogre::Vector2 ukuran() const { return {_tata.lebar * _spes.ukuran_piksel, _tata.tinggi * _spes.ukuran_piksel}; }
  Ogre::Vector2 ukuran_px() const { return {_tata.lebar, _tata.tinggi}; }
  int jumlah_baris() const { return static_cast<int>(_tata.baris.size()); }

 private:
  void _bangun();
  void _lepas_gambar();
  SpesLabel _spes;
  TataLetak _tata;
  Ogre::TexturePtr _tekstur;
  Ogre::MaterialPtr _bahan;
  Ogre::BillboardSet* _papan = nullptr;
  Ogre::Entity* _quad = nullptr;
  std::string _nama;
};

}  // namespace mesin
