#pragma once
// The glyph atlas every label shares: each glyph of the label font is rasterised once per pixel
// size and outline width into pages of a few large textures, and a label is a list of quads that
// sample them, so labels batch into few draws. Internal to the render toolkit: labels and their
// merged batches use it.
#include <OgreAxisAlignedBox.h>
#include <OgreColourValue.h>
#include <OgreMaterial.h>
#include <OgreMatrix4.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H

#include <cstddef>
#include <string>
#include <vector>

#include "mesin/grafis/label.hpp"

namespace Ogre {
class ManualObject;
}

namespace mesin::atlas {

// The label font (DejaVu Sans), opened once; `siap` is false when no font could be opened.
struct Huruf {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  int ukuran = 0;
  bool siap = false;
  void atur_ukuran(int px);
};
Huruf& huruf();

inline constexpr int SISI_HALAMAN = 2048;  // pixels along each side of a page
inline constexpr int JARAK_GLIF = 6;       // empty pixels between glyphs: mipmaps do not bleed

struct Glif {
  int halaman = -1;  // -1: nothing to draw (a space, or a glyph that fits no page)
  int kiri = 0, atas = 0;
  int lebar = 0, tinggi = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // the bitmap with one empty pixel around it
};

// The glyph `indeks` of the label font at `px` pixels per em: with `garis64` > 0 its outline that
// wide (1/64 pixel), with 0 its fill. Rasterised on first use only.
const Glif& glif(unsigned indeks, int px, int garis64);

// The advance of glyph `indeks` at `px` pixels per em, in pixels (0 when it cannot be loaded);
// measured once.
float maju(unsigned indeks, int px);

// The material for quads of one page; `di_atas` draws over all geometry.
Ogre::MaterialPtr bahan(int halaman, bool di_atas);

// Where a label's quads go in a mesh: `ke_mesh` maps the label's local space into the mesh's.
struct Penempatan {
  Ogre::Affine3 ke_mesh = Ogre::Affine3::IDENTITY;
  float skala = 1;  // the label's scale in the mesh's space (offsets of facing labels)
  Hadap hadap = Hadap::tetap;
  bool satu_sisi = false;  // hidden while the camera is behind its plane
  float jarak = 0;         // hidden beyond this distance from its anchor; 0 for never
  Ogre::ColourValue isi = Ogre::ColourValue::White, garis = Ogre::ColourValue::Black;
};

// Appends the quads of one page to the open section of `mo` and grows `kotak` by them.
void tulis(Ogre::ManualObject& mo, const std::vector<QuadGlif>& quad, int halaman, const Penempatan& p,
           Ogre::AxisAlignedBox& kotak);

// Pages changed since they were sent to the GPU are sent before the next frame; this sends them now.
void unggah();

}  // namespace mesin::atlas
