#pragma once
// Labels of the tower, made in one go with their colour, outline and facing: changing a label
// after `_tulisan` draws its text again each time, and the tower has a few hundred of them.
#include <algorithm>
#include <string>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/simpul.hpp"

namespace skrip::menara {

struct GayaLabel {
  int ukuran = 32;  // font size at 0.01 m per pixel (100 is 1 m)
  const char* warna = "#ffffff";
  int garis = 12;      // outline in pixels, #10162a as every world label
  bool putar = false;  // turns about Y toward the camera
  float jarak = -1;    // visibility range; 0 for none, below 0 from the size (below)
};

// Small print is unreadable from afar, and every label is a draw of its own: labels are shown to
// a distance that grows with their size (a 40 px label to 32 m), never under 12 m.
inline float jarak_label(int ukuran) { return std::max(12.0f, 0.8f * static_cast<float>(ukuran)); }

inline constexpr const char* NAMA_LABEL = "label_menara";

inline mesin::Label* label(mesin::Simpul& induk, const std::string& teks, const Ogre::Vector3& pos, float yaw,
                           const GayaLabel& g) {
  mesin::SpesLabel s;
  s.teks = teks;
  s.ukuran_font = g.ukuran;
  s.ukuran_piksel = 0.01f;
  s.warna = mesin::warna(g.warna);
  s.garis = g.garis;
  s.warna_garis = mesin::warna("#10162a");
  s.hadap = g.putar ? mesin::Hadap::sumbu_y : mesin::Hadap::tetap;
  auto* l = induk.tambah<mesin::Label>(s);
  l->atur_nama(NAMA_LABEL);
  l->atur_posisi(pos);
  if (!g.putar) l->atur_yaw(yaw);
  const float jarak = g.jarak < 0 ? jarak_label(g.ukuran) : g.jarak;
  if (jarak > 0) l->atur_jarak(jarak, 1.0f);
  return l;
}

}  // namespace skrip::menara

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace skrip::menara {

// A colour text moved the fraction `f` of the way to white, as six hex digits.
inline std::string campur_putih(const std::string& hex, float f) {
  const Ogre::ColourValue c = mesin::warna(hex);
  auto kanal = [f](float v) {
    return static_cast<int>(std::lround(std::clamp(v + (1.0f - v) * f, 0.0f, 1.0f) * 255.0f));
  };
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", kanal(c.r), kanal(c.g), kanal(c.b));
  return buf;
}

// Lights, strips and trims glow and cast no shadow: the shadow pass and a batch each are saved.
// Pieces glowing below `dari` keep their shadows; a negative `dari` clears every piece's.
inline void tanpa_bayangan(mesin::Simpul& s, float dari) {
  if (s.dinamis()) return;
  if (auto* j = dynamic_cast<mesin::Jala*>(&s)) {
    const mesin::SpesBahan* b = mesin::Bahan::spes(j->bahan());
    if (dari < 0 || (b && b->nyala >= dari)) j->atur_bayangan(false);
  }
  for (auto& a : s.anak()) tanpa_bayangan(*a, dari);
}

}  // namespace skrip::menara
