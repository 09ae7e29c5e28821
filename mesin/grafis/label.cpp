/*
 * Turns a string into glyph quads and keeps them in meshes. A change to a label lays the text out
 * again at once, first as wrapped lines in raster pixels, then as quads in metres that point into
 * the shared glyph atlas; the mesh itself is only queued. The per-frame refresh then builds the
 * queued meshes, leaving out labels that a group has taken over. Labels drawn over everything get
 * no mesh of their own: the same refresh gathers them per scene into one shared mesh. Raw pointers
 * held between frames are paired with a life token that is checked before use.
 */
#include "mesin/grafis/label.hpp"

#include <Ogre.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "mesin/grafis/atlas_huruf.hpp"
#include "mesin/grafis/label_gabungan.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/utf8.hpp"

namespace mesin {

namespace {

// Glyphs are rasterised at most this many pixels per em; bigger labels are drawn stretched, which
// keeps the atlas small.
constexpr int RASTER_MAKS = 64;

using atlas::huruf;

// A broken byte shows as the replacement glyph.
std::vector<char32_t> utf8(const std::string& s) {
  const std::u32string t = mesin::utf8::ke_u32(s);
  return {t.begin(), t.end()};
}

// The kerning between two glyphs of the face, in pixels (0 without a previous glyph).
float kerning(FT_Face face, FT_UInt sebelum, FT_UInt g) {
  // FreeType gives kerning in 1/64 pixel, so a value of -96 pulls the glyph 1.5 pixels closer.
  if (!sebelum || !g || !FT_HAS_KERNING(face)) return 0;
  FT_Vector k;
  FT_Get_Kerning(face, sebelum, g, FT_KERNING_DEFAULT, &k);
  return k.x / 64.0f;
}

// Measures at the size the shared face has now, so the caller must have set that size first, as
// the layout does before wrapping.
float lebar_teks(const std::vector<char32_t>& t) {
  auto& h = huruf();
  float x = 0;
  FT_UInt sebelum = 0;
  for (char32_t c : t) {
    FT_UInt g = FT_Get_Char_Index(h.face, c);
    x += kerning(h.face, sebelum, g) + atlas::maju(g, h.ukuran);
    sebelum = g;
  }
  return x;
}

std::string ke_utf8(const std::vector<char32_t>& t, std::size_t a, std::size_t b) {
  std::string s;
  for (std::size_t i = a; i < b; ++i) mesin::utf8::tambah(s, t[i]);
  return s;
}

// Greedy wrapping at spaces, in raster pixels; a word wider than the line is broken where it must.
std::vector<std::vector<char32_t>> bungkus(const std::vector<char32_t>& paragraf, float lebar) {
  std::vector<std::vector<char32_t>> hasil;
  // A width of zero or less means no wrapping: the paragraph stays one line.
  if (lebar <= 0) {
    hasil.push_back(paragraf);
    return hasil;
  }
  // Two spaces in a row leave an empty word between them, which puts the second space back when
  // the line is joined. An empty paragraph still holds one empty word and so gives one blank line.
  std::vector<std::vector<char32_t>> kata{{}};
  for (char32_t c : paragraf) {
    if (c == U' ') kata.emplace_back();
    else kata.back().push_back(c);
  }
  // A word wider than the line goes out in pieces that fit; the last piece starts the next line.
  auto pecah = [&](const std::vector<char32_t>& k) {
    std::vector<char32_t> potong;
    for (char32_t c : k) {
      potong.push_back(c);
      // A piece keeps at least one character even when that character alone is wider than the
      // line; without the size test an empty piece would be sent out.
      if (potong.size() > 1 && lebar_teks(potong) > lebar) {
        potong.pop_back();
        hasil.push_back(potong);
        potong = {c};
      }
    }
    return potong;
  };
  std::vector<char32_t> baris;
  for (auto& k : kata) {
    std::vector<char32_t> coba = baris;
    if (!coba.empty()) coba.push_back(U' ');
    coba.insert(coba.end(), k.begin(), k.end());
    // With a width of 100, "aa bb" measuring 90 stays together; if adding "cc" makes 140, the line
    // goes out and "cc" starts the next. On an empty line the word is taken without pushing a
    // blank line first, and broken up if it is too wide.
    if (lebar_teks(coba) <= lebar || baris.empty()) {
      baris = baris.empty() && lebar_teks(k) > lebar ? pecah(k) : coba;
    } else {
      hasil.push_back(baris);
      baris = lebar_teks(k) > lebar ? pecah(k) : k;
    }
  }
  hasil.push_back(baris);
  return hasil;
}

struct Raster {
  TataLetak tata;   // in raster pixels
  float skala = 1;  // raster pixels per label pixel
  std::vector<std::vector<char32_t>> baris;
};

Raster susun(const std::string& teks, int ukuran_font, int lebar_bungkus, int garis) {
  Raster r;
  auto& h = huruf();
  ukuran_font = std::max(1, ukuran_font);
  const int px = std::min(ukuran_font, RASTER_MAKS);
  // A 96 pixel font is rasterised at 64, so the scale is 2/3 and a wrap width of 300 label pixels
  // becomes 200 raster pixels. Up to 64 the scale is 1.
  r.skala = static_cast<float>(px) / ukuran_font;
  // Without a usable face the layout stays empty, with no lines and zero size, and no quads follow
  // from it.
  if (!h.siap) return r;
  h.atur_ukuran(px);
  const auto semua = utf8(teks);
  std::vector<char32_t> par;
  auto selesai_par = [&] {
    // The outline takes its width from both sides of the line, so the text wraps in what is left
    // between them.
    for (auto& b : bungkus(par, lebar_bungkus > 0 ? (lebar_bungkus - 2.0f * garis) * r.skala : 0)) r.baris.push_back(b);
    par.clear();
  };
  for (char32_t c : semua) {
    if (c == U'\n') selesai_par();
    else if (c != U'\r') par.push_back(c);
  }
  // The last paragraph has no newline to close it. This also gives an empty string one blank line,
  // so it still has a line's height.
  selesai_par();
  const float g = garis * r.skala;
  r.tata.tinggi_baris = h.face->size->metrics.height / 64.0f;
  for (auto& b : r.baris) {
    const float w = lebar_teks(b);
    r.tata.baris.push_back(ke_utf8(b, 0, b.size()));
    r.tata.lebar_baris.push_back(w);
    r.tata.lebar = std::max(r.tata.lebar, w);
  }
  // The outline margin is added once around the whole block; the widths of single lines stay
  // without it, which the centring relies on.
  r.tata.lebar += 2 * g;
  r.tata.tinggi = r.tata.tinggi_baris * r.baris.size() + 2 * g;
  return r;
}

// Undoes the raster scale: at 2/3, a width of 128 raster pixels is reported as 192 label pixels.
TataLetak ke_label(const Raster& r) {
  TataLetak t = r.tata;
  const float k = 1.0f / r.skala;
  t.lebar *= k;
  t.tinggi *= k;
  t.tinggi_baris *= k;
  for (auto& w : t.lebar_baris) w *= k;
  return t;
}

// The glyph quads of the laid-out text, in metres: each glyph where a texture of the whole text
// would have had it (pen positions rounded to whole raster pixels), outlines before fills.
std::vector<QuadGlif> susun_quad(const Raster& r, const SpesLabel& s) {
  // Two lists, because neighbouring glyphs overlap: drawn glyph by glyph, the outline of one
  // letter would cover the fill of the letter before it.
  std::vector<QuadGlif> garis_tepi, isi;
  auto& h = huruf();
  if (!h.siap) return {};
  const int px = std::min(std::max(1, s.ukuran_font), RASTER_MAKS);
  // The extra two pixels leave a one pixel border on each side, matching the 1 that the pen
  // positions start from.
  const float W = std::max(1.0f, std::ceil(r.tata.lebar) + 2), H = std::max(1.0f, std::ceil(r.tata.tinggi) + 2);
  const float g = s.garis * r.skala;
  // Outline width in 1/64 pixel. A 3 pixel outline on a 96 pixel font is 2 raster pixels, or 128;
  // zero means no outline quads at all.
  const int g64 = static_cast<int>(std::lround(g * 64));
  const float k = s.ukuran_piksel / r.skala;  // metres per raster pixel
  auto tambah = [&](std::vector<QuadGlif>& ke, const atlas::Glif& gl, int x, int y, bool tepi) {
    // A glyph without an atlas page adds no quad, but its advance still moves the pen.
    if (gl.halaman < 0) return;
    QuadGlif q;
    q.halaman = gl.halaman;
    q.garis = tepi;
    // Each quad reaches one pixel past the glyph on all sides, and the origin moves to the label's
    // centre with y upwards. With W = 100, a glyph 8 wide at x = 10 spans -41 to -31 before
    // scaling.
    q.x0 = (x - 1 - W / 2) * k;
    q.x1 = (x + gl.lebar + 1 - W / 2) * k;
    q.y1 = (H / 2 - (y - 1)) * k;
    q.y0 = (H / 2 - (y + gl.tinggi + 1)) * k;
    q.u0 = gl.u0;
    q.v0 = gl.v0;
    q.u1 = gl.u1;
    q.v1 = gl.v1;
    ke.push_back(q);
  };
  // The face is shared, so its size is set again before kerning and ascender are read from it.
  h.atur_ukuran(px);
  const float naik = h.face->size->metrics.ascender / 64.0f;
  for (std::size_t i = 0; i < r.baris.size(); ++i) {
    // Lines are centred within the label.
    float x = 1 + g + (r.tata.lebar - 2 * g - r.tata.lebar_baris[i]) / 2;
    const float garis_dasar = 1 + g + r.tata.tinggi_baris * i + naik;
    FT_UInt sebelum = 0;
    for (char32_t c : r.baris[i]) {
      FT_UInt gi = FT_Get_Char_Index(h.face, c);  // 0, the font's missing-glyph box, when it has none
      x += kerning(h.face, sebelum, gi);
      sebelum = gi;
      const float maju = atlas::maju(gi, px);
      // Only the placement is rounded; x keeps its fraction so errors do not add up. Steps of 7.4
      // from 0 land on 7, 15 and 22.
      const int pena_x = static_cast<int>(std::lround(x)), pena_y = static_cast<int>(std::lround(garis_dasar));
      if (g64 > 0) {
        const atlas::Glif& t = atlas::glif(gi, px, g64);
        tambah(garis_tepi, t, pena_x + t.kiri, pena_y - t.atas, true);
      }
      const atlas::Glif& f = atlas::glif(gi, px, 0);
      tambah(isi, f, pena_x + f.kiri, pena_y - f.atas, false);
      x += maju;
    }
  }
  garis_tepi.insert(garis_tepi.end(), isi.begin(), isi.end());
  return garis_tepi;
}

atlas::Penempatan penempatan_sendiri(const SpesLabel& s) {
  atlas::Penempatan p;
  p.hadap = s.hadap;
  // The one-sided setting matters only for a fixed label; with any other facing, `dua_sisi`
  // changes nothing.
  p.satu_sisi = s.hadap == Hadap::tetap && !s.dua_sisi;
  p.isi = s.warna;
  p.garis = s.warna_garis;
  return p;
}

// Labels drawn over everything move with what carries them (figures' names and chat bubbles): each
// frame those of a scene are written into one mesh, farthest first as their own draws were sorted,
// one draw for them all instead of one each.
class LapisAtas : public Simpul {
 public:
  explicit LapisAtas(Ruang& r) : Simpul(r, "label_atas") { atur_dinamis(true); }
  ~LapisAtas() override {
    if (_mesh) lepas_objek(_mesh);
  }
  void bangun(std::vector<Label*> label);

 private:
  Ogre::ManualObject* _mesh = nullptr;
};

// The pointers here own nothing. Each is paired with a weak token that expires with its object,
// and expired entries are dropped before the pointers are followed.
struct DaftarAtas {
  std::vector<std::pair<Label*, std::weak_ptr<char>>> label;
  std::map<const Ruang*, std::pair<LapisAtas*, std::weak_ptr<char>>> lapis;
};
DaftarAtas& daftar_atas() {
  // Never deleted, so it can still be used while other static objects are being destroyed at exit.
  static auto* d = new DaftarAtas;
  return *d;
}

// A label counts only if it has quads, is visible, hangs under its scene's root, and neither it
// nor a parent below the root is about to be removed.
bool tampak_atas(const Label& l) {
  if (l.quad().empty() || !l.terlihat_di_pohon()) return false;
  const Simpul* puncak = &l;
  for (; puncak->induk(); puncak = puncak->induk())
    if (puncak->akan_dihapus()) return false;
  return puncak == &l.ruang().akar();  // in the drawn tree
}

void LapisAtas::bangun(std::vector<Label*> label) {
  using namespace Ogre;
  // Dropping the mesh matters here: otherwise the quads of the last frame would stay on screen.
  if (label.empty()) {
    if (_mesh) lepas_objek(_mesh);
    _mesh = nullptr;
    return;
  }
  const Vector3 mata = ruang().kamera().posisi();
  std::vector<std::pair<float, Label*>> urut;
  for (Label* l : label) urut.emplace_back(l->posisi_dunia().squaredDistance(mata), l);
  // Stable, so labels at equal distance keep their registration order and do not swap places from
  // frame to frame.
  std::stable_sort(urut.begin(), urut.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  int halaman_maks = 0;
  for (const auto& [d, l] : urut)
    for (const auto& q : l->quad()) halaman_maks = std::max(halaman_maks, q.halaman);
  if (!_mesh) {
    _mesh = ruang().sm()->createManualObject();
    _mesh->setCastShadows(false);
    _mesh->setRenderQueueGroup(RENDER_QUEUE_9);
    pasang(_mesh);
  }
  _mesh->clear();
  // Labels stand in world space but the mesh hangs on this node, so their transforms are brought
  // into its space.
  const Affine3 ke_sini = transform_dunia().inverse();
  AxisAlignedBox kotak;
  // A section has one material, so quads are grouped by atlas page; inside a page the labels keep
  // their far to near order.
  for (int h = 0; h <= halaman_maks; ++h) {
    auto bahan = atlas::bahan(h, true);
    if (!bahan) continue;
    bool ada = false;
    for (const auto& [d, l] : urut) {
      const auto& quad = l->quad();
      if (std::none_of(quad.begin(), quad.end(), [h](const QuadGlif& q) { return q.halaman == h; })) continue;
      // Opened by the first label that uses the page, so a page without quads leaves no empty
      // section.
      if (!ada) _mesh->begin(bahan->getName(), RenderOperation::OT_TRIANGLE_LIST, bahan->getGroup());
      ada = true;
      atlas::Penempatan p = penempatan_sendiri(l->spes());
      p.ke_mesh = ke_sini * l->transform_dunia();
      p.skala = p.ke_mesh.linear().GetColumn(0).length();
      p.jarak = l->punya_jarak() ? l->jarak_akhir() + l->jarak_margin() : 0;
      atlas::tulis(*_mesh, quad, h, p, kotak);
    }
    if (ada) _mesh->end();
  }
  if (!kotak.isNull()) _mesh->setBoundingBox(kotak);
}

// Before each frame: every scene's labels drawn over everything, where they stand now.
void segarkan_atas() {
  auto& d = daftar_atas();
  std::erase_if(d.label, [](const auto& l) { return l.second.expired(); });
  std::erase_if(d.lapis, [](const auto& l) { return l.second.second.expired(); });
  std::map<const Ruang*, std::vector<Label*>> per_ruang;
  for (const auto& [l, hidup] : d.label) {
    // The entry is made even for a hidden label, so a scene whose labels are all hidden still
    // passes an empty list to its layer and gets cleared.
    auto& v = per_ruang[&l->ruang()];
    if (tampak_atas(*l)) v.push_back(l);
  }
  for (auto& [r, v] : per_ruang) {
    auto& [lapis, hidup] = d.lapis[r];
    // True for a new entry too, since its token starts empty. The layer is created only once there
    // is something to draw.
    if (hidup.expired()) {
      if (v.empty()) continue;
      lapis = v.front()->ruang().akar().tambah<LapisAtas>();
      hidup = lapis->nyawa();
    }
    lapis->bangun(std::move(v));
  }
  // Scenes that have no registered labels left never came up in the loop above; their layers are
  // emptied here.
  for (auto& [r, e] : d.lapis)
    if (!per_ruang.count(r)) e.first->bangun({});
}

}  // namespace

TataLetak tata_letak(const std::string& teks, int ukuran_font, int lebar_bungkus, int garis) {
  return ke_label(susun(teks, ukuran_font, lebar_bungkus, garis));
}

Label::Label(Ruang& ruang, SpesLabel spes) : Simpul(ruang, "label"), _spes(std::move(spes)) {
  atur_dinamis(true);  // texts change: labels are never batched with meshes
  if (_spes.di_atas) daftar_atas().label.emplace_back(this, nyawa());
  _bangun();
}

Label::~Label() {
  _keluar_kelompok();
  _lepas_mesh();
}

void Label::_keluar_kelompok() {
  // The group may be destroyed before the label, so its token is tested before it is called.
  if (_kelompok && !_nyawa_kelompok.expired()) _kelompok->_lepaskan(this);
  _kelompok = nullptr;
  _nyawa_kelompok.reset();
}

void Label::_lepas_mesh() {
  if (_mesh) lepas_objek(_mesh);
  _mesh = nullptr;
}

// The layout and quads are ready on return, but the old mesh is gone and the new one waits for the
// next refresh. Leaving the group first makes the label draw itself again.
void Label::_bangun() {
  _keluar_kelompok();
  const Raster r = susun(_spes.teks, _spes.ukuran_font, _spes.lebar_bungkus, _spes.garis);
  _tata = ke_label(r);
  _quad = susun_quad(r, _spes);
  _lepas_mesh();
  _minta_mesh();
}

namespace {
std::vector<std::pair<Label*, std::weak_ptr<char>>>& antrian_mesh() {
  static auto* a = new std::vector<std::pair<Label*, std::weak_ptr<char>>>();
  return *a;
}
}  // namespace

void Label::_minta_mesh() {
  // Several changes between two refreshes queue the label once, so three setter calls cost three
  // layouts but one mesh.
  if (_tertunda) return;
  _tertunda = true;
  antrian_mesh().emplace_back(this, nyawa());
}

void Label::segarkan_tertunda() {
  // The queue is taken out first, so a label queued while this runs waits for the next call and
  // does not disturb the loop.
  auto antre = std::move(antrian_mesh());
  antrian_mesh().clear();
  for (auto& [l, hidup] : antre) {
    // The token must be tested first, as the label pointer may no longer be valid.
    if (hidup.expired() || !l->_tertunda) continue;
    l->_tertunda = false;
    if (!l->_kelompok) l->_bangun_mesh();
  }
  // Runs even when nothing was queued, because these labels follow moving nodes and the camera.
  segarkan_atas();
}

void Label::_bangun_mesh() {
  using namespace Ogre;
  _lepas_mesh();
  if (_quad.empty() || _spes.di_atas) return;  // drawn over everything: by the scene's one mesh
  int halaman_maks = 0;
  for (const auto& q : _quad) halaman_maks = std::max(halaman_maks, q.halaman);
  _mesh = ruang().sm()->createManualObject();
  _mesh->setCastShadows(false);
  const atlas::Penempatan p = penempatan_sendiri(_spes);
  AxisAlignedBox kotak;
  for (int h = 0; h <= halaman_maks; ++h) {
    auto bahan = atlas::bahan(h, _spes.di_atas);
    if (!bahan || std::none_of(_quad.begin(), _quad.end(), [h](const QuadGlif& q) { return q.halaman == h; })) continue;
    _mesh->begin(bahan->getName(), RenderOperation::OT_TRIANGLE_LIST, bahan->getGroup());
    atlas::tulis(*_mesh, _quad, h, p, kotak);
    _mesh->end();
  }
  if (!kotak.isNull()) _mesh->setBoundingBox(kotak);
  if (_spes.di_atas) _mesh->setRenderQueueGroup(RENDER_QUEUE_9);
  pasang(_mesh);
}

void Label::atur_teks(const std::string& teks) {
  if (teks == _spes.teks) return;
  _spes.teks = teks;
  _bangun();
}
void Label::atur_warna(const Ogre::ColourValue& w) {
  _spes.warna = w;
  // The colour is written into the mesh along with the quads, so changing it needs a new mesh.
  _bangun();
}
void Label::atur_garis(int px, const Ogre::ColourValue& w) {
  // A negative width becomes 0, which means no outline. The width also changes the label's size
  // and wrapping, not just its look.
  _spes.garis = std::max(0, px);
  _spes.warna_garis = w;
  _bangun();
}
void Label::atur_bungkus(int lebar) {
  _spes.lebar_bungkus = std::max(0, lebar);
  _bangun();
}
void Label::atur_ukuran(int ukuran_font, float ukuran_piksel) {
  _spes.ukuran_font = ukuran_font;
  _spes.ukuran_piksel = ukuran_piksel;
  _bangun();
}
void Label::atur_hadap(Hadap h) {
  _spes.hadap = h;
  _bangun();
}

}  // namespace mesin
