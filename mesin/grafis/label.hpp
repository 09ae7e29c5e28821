#pragma once
// 3D text labels: UTF-8 text laid out with FreeType (DejaVu Sans), outlined, wrapped at word
// boundaries, drawn as glyph quads sampling a shared glyph atlas, facing the camera (about all axes
// or about Y only) or fixed and single-sided with their face on local +Z. Size 100 at 0.01 m per
// pixel is 1 m tall. Static labels merge into few draws (`gabung_label`).
#include <OgreColourValue.h>
#include <OgreMaterial.h>
#include <OgreTexture.h>
#include <OgreVector.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "mesin/grafis/simpul.hpp"

namespace Ogre {
class ManualObject;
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

// One glyph quad of a label in its local plane (metres, x right, y up, centred on the label), with
// its place in the atlas; outline quads come before the fill they lie under.
struct QuadGlif {
  int halaman = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  bool garis = false;
};

// What the glyph atlas holds (for tests and benchmarks).
struct StatistikAtlas {
  int halaman = 0;         // pages (textures)
  std::size_t glif = 0;    // glyphs held, fills and outlines counted apart
  std::size_t raster = 0;  // glyph rasterisations since start: one per glyph held
};
StatistikAtlas statistik_atlas();

class KelompokLabel;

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

  const std::vector<QuadGlif>& quad() const { return _quad; }
  // Drawn by a merged batch instead of a mesh of its own; any change takes it out again.
  bool digabung() const { return _kelompok != nullptr; }
  // Labels made or changed build their meshes once, just before the next frame is drawn: a label
  // changed several times in a frame, or merged in its first frame, builds none in between.
  static void segarkan_tertunda();

 private:
  friend class KelompokLabel;
  void _bangun();
  void _bangun_mesh();
  void _lepas_mesh();
  void _keluar_kelompok();
  void _minta_mesh();
  SpesLabel _spes;
  TataLetak _tata;
  std::vector<QuadGlif> _quad;
  Ogre::ManualObject* _mesh = nullptr;
  KelompokLabel* _kelompok = nullptr;
  bool _tertunda = false;
  std::weak_ptr<char> _nyawa_kelompok;
};

}  // namespace mesin
