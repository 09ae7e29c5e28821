#include "mesin/grafis/label.hpp"

#include <Ogre.h>
#include <RTShaderSystem/OgreShaderGenerator.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/sistem.hpp"
#include "mesin/inti/utf8.hpp"

namespace mesin {

namespace {

constexpr const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* FONT_TEBAL = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Glyphs are rasterised at most this many pixels per em; bigger labels are drawn stretched, which
// keeps the textures of large signs small.
constexpr int RASTER_MAKS = 64;
int g_nomor = 0;

struct Huruf {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  int ukuran = 0;
  bool siap = false;
  Huruf() {
    if (FT_Init_FreeType(&lib)) return;
    if (FT_New_Face(lib, FONT, 0, &face) && FT_New_Face(lib, FONT_TEBAL, 0, &face)) {
      Sistem::log(std::string("label: font tidak ada: ") + FONT);
      return;
    }
    FT_Stroker_New(lib, &stroker);
    siap = true;
  }
  void atur_ukuran(int px) {
    if (px != ukuran) FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    ukuran = px;
  }
};

Huruf& huruf() {
  static Huruf& h = *new Huruf();  // lives to the end: FreeType needs nothing from OGRE
  return h;
}

// A broken byte shows as the replacement glyph.
std::vector<char32_t> utf8(const std::string& s) {
  const std::u32string t = mesin::utf8::ke_u32(s);
  return {t.begin(), t.end()};
}

// The kerning between two glyphs of the face, in pixels (0 without a previous glyph).
float kerning(FT_Face face, FT_UInt sebelum, FT_UInt g) {
  if (!sebelum || !g || !FT_HAS_KERNING(face)) return 0;
  FT_Vector k;
  FT_Get_Kerning(face, sebelum, g, FT_KERNING_DEFAULT, &k);
  return k.x / 64.0f;
}

float lebar_teks(const std::vector<char32_t>& t) {
  auto& h = huruf();
  float x = 0;
  FT_UInt sebelum = 0;
  for (char32_t c : t) {
    FT_UInt g = FT_Get_Char_Index(h.face, c);
    x += kerning(h.face, sebelum, g);
    if (!FT_Load_Glyph(h.face, g, FT_LOAD_DEFAULT)) x += h.face->glyph->advance.x / 64.0f;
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
  if (lebar <= 0) {
    hasil.push_back(paragraf);
    return hasil;
  }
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
  r.skala = static_cast<float>(px) / ukuran_font;
  if (!h.siap) return r;
  h.atur_ukuran(px);
  const auto semua = utf8(teks);
  std::vector<char32_t> par;
  auto selesai_par = [&] {
    for (auto& b : bungkus(par, lebar_bungkus > 0 ? (lebar_bungkus - 2.0f * garis) * r.skala : 0)) r.baris.push_back(b);
    par.clear();
  };
  for (char32_t c : semua) {
    if (c == U'\n') selesai_par();
    else if (c != U'\r') par.push_back(c);
  }
  selesai_par();
  const float g = garis * r.skala;
  r.tata.tinggi_baris = h.face->size->metrics.height / 64.0f;
  for (auto& b : r.baris) {
    const float w = lebar_teks(b);
    r.tata.baris.push_back(ke_utf8(b, 0, b.size()));
    r.tata.lebar_baris.push_back(w);
    r.tata.lebar = std::max(r.tata.lebar, w);
  }
  r.tata.lebar += 2 * g;
  r.tata.tinggi = r.tata.tinggi_baris * r.baris.size() + 2 * g;
  return r;
}

TataLetak ke_label(const Raster& r) {
  TataLetak t = r.tata;
  const float k = 1.0f / r.skala;
  t.lebar *= k;
  t.tinggi *= k;
  t.tinggi_baris *= k;
  for (auto& w : t.lebar_baris) w *= k;
  return t;
}

void tempel(std::vector<float>& alfa, int W, int H, const FT_Bitmap& bm, int x0, int y0) {
  for (unsigned y = 0; y < bm.rows; ++y)
    for (unsigned x = 0; x < bm.width; ++x) {
      const int X = x0 + static_cast<int>(x), Y = y0 + static_cast<int>(y);
      if (X < 0 || Y < 0 || X >= W || Y >= H) continue;
      const float a = bm.buffer[y * bm.pitch + x] / 255.0f;
      float& d = alfa[static_cast<std::size_t>(Y) * W + X];
      d = std::max(d, a);
    }
}

// RGBA8 image of the laid-out text: the outline drawn under the fill.
std::vector<std::uint8_t> gambar(const Raster& r, const SpesLabel& s, int& W, int& H) {
  auto& h = huruf();
  W = std::max(1, static_cast<int>(std::ceil(r.tata.lebar)) + 2);
  H = std::max(1, static_cast<int>(std::ceil(r.tata.tinggi)) + 2);
  std::vector<float> isi(static_cast<std::size_t>(W) * H, 0), garis(isi.size(), 0);
  const float g = s.garis * r.skala;
  if (h.siap) {
    h.atur_ukuran(std::min(std::max(1, s.ukuran_font), RASTER_MAKS));
    if (g > 0)
      FT_Stroker_Set(h.stroker, static_cast<FT_Fixed>(g * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    const float naik = h.face->size->metrics.ascender / 64.0f;
    for (std::size_t i = 0; i < r.baris.size(); ++i) {
      const auto& b = r.baris[i];
      // Lines are centred within the label.
      float x = 1 + g + (r.tata.lebar - 2 * g - r.tata.lebar_baris[i]) / 2;
      const float garis_dasar = 1 + g + r.tata.tinggi_baris * i + naik;
      FT_UInt sebelum = 0;
      for (char32_t c : b) {
        FT_UInt gi = FT_Get_Char_Index(h.face, c);
        x += kerning(h.face, sebelum, gi);
        sebelum = gi;
        if (FT_Load_Glyph(h.face, gi, FT_LOAD_DEFAULT)) continue;
        const float maju = h.face->glyph->advance.x / 64.0f;
        FT_Glyph glyph;
        if (FT_Get_Glyph(h.face->glyph, &glyph)) continue;
        if (g > 0) {
          FT_Glyph tepi = glyph;
          FT_Glyph_Copy(glyph, &tepi);
          if (!FT_Glyph_StrokeBorder(&tepi, h.stroker, 0, 1) &&
              !FT_Glyph_To_Bitmap(&tepi, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
            auto* bg = reinterpret_cast<FT_BitmapGlyph>(tepi);
            tempel(garis, W, H, bg->bitmap, static_cast<int>(std::lround(x)) + bg->left,
                   static_cast<int>(std::lround(garis_dasar)) - bg->top);
          }
          FT_Done_Glyph(tepi);
        }
        if (!FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
          auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
          tempel(isi, W, H, bg->bitmap, static_cast<int>(std::lround(x)) + bg->left,
                 static_cast<int>(std::lround(garis_dasar)) - bg->top);
        }
        FT_Done_Glyph(glyph);
        x += maju;
      }
    }
  }
  std::vector<std::uint8_t> rgba(isi.size() * 4);
  const auto& cf = s.warna;
  const auto& co = s.warna_garis;
  for (std::size_t i = 0; i < isi.size(); ++i) {
    const float af = isi[i] * cf.a, ao = garis[i] * co.a;
    const float a = af + ao * (1 - af);
    float rgb[3] = {0, 0, 0};
    if (a > 0)
      for (int k = 0; k < 3; ++k) rgb[k] = (cf[k] * af + co[k] * ao * (1 - af)) / a;
    else
      for (int k = 0; k < 3; ++k) rgb[k] = g > 0 ? co[k] : cf[k];  // bleeds the edge colour into filtering
    for (int k = 0; k < 3; ++k)
      rgba[i * 4 + k] = static_cast<std::uint8_t>(std::clamp(rgb[k], 0.0f, 1.0f) * 255 + 0.5f);
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
  }
  return rgba;
}

}  // namespace

TataLetak tata_letak(const std::string& teks, int ukuran_font, int lebar_bungkus, int garis) {
  return ke_label(susun(teks, ukuran_font, lebar_bungkus, garis));
}

Label::Label(Ruang& ruang, SpesLabel spes) : Simpul(ruang, "label"), _spes(std::move(spes)) {
  _nama = "label/" + std::to_string(g_nomor++);
  _bangun();
}

Label::~Label() { _lepas_gambar(); }

void Label::_lepas_gambar() {
  if (_papan) lepas_objek(_papan);
  _papan = nullptr;
  if (_bahan) {
    if (auto* sg = Ogre::RTShader::ShaderGenerator::getSingletonPtr())
      sg->removeAllShaderBasedTechniques(_bahan->getName(), _bahan->getGroup());
    Ogre::MaterialManager::getSingleton().remove(_bahan);
  }
  _bahan.reset();
  if (_tekstur) Ogre::TextureManager::getSingleton().remove(_tekstur);
  _tekstur.reset();
}

void Label::_bangun() {
  using namespace Ogre;
  _lepas_gambar();
  const Raster r = susun(_spes.teks, _spes.ukuran_font, _spes.lebar_bungkus, _spes.garis);
  _tata = ke_label(r);
  int W = 0, H = 0;
  const auto rgba = gambar(r, _spes, W, H);
  _tekstur = Tekstur::dari_rgba(_nama, W, H, rgba, true);
  SpesBahan sb;
  sb.tekstur = _nama;
  sb.tanpa_cahaya = true;
  sb.transparan = true;
  sb.terima_bayangan = false;
  sb.cull = (_spes.hadap != Hadap::tetap || _spes.dua_sisi) ? Cull::tidak : Cull::belakang;
  sb.tanpa_kedalaman = _spes.di_atas;
  _bahan = Bahan::buat(sb, _nama);
  if (auto* tus = _bahan->getTechnique(0)->getPass(0)->getTextureUnitState(0))
    tus->setTextureAddressingMode(TextureUnitState::TAM_CLAMP);

  // The quad covers the texture exactly, so its size follows the pixel grid of the raster.
  const float k = _spes.ukuran_piksel / r.skala;
  _papan = ruang().sm()->createBillboardSet(1);
  _papan->setMaterial(_bahan);
  _papan->setCastShadows(false);
  _papan->setDefaultDimensions(W * k, H * k);
  switch (_spes.hadap) {
    case Hadap::kamera:
      _papan->setBillboardType(BBT_POINT);
      break;
    case Hadap::sumbu_y:
      _papan->setBillboardType(BBT_ORIENTED_COMMON);
      _papan->setCommonDirection(Vector3::UNIT_Y);
      break;
    case Hadap::tetap:
      _papan->setBillboardType(BBT_PERPENDICULAR_COMMON);
      _papan->setCommonDirection(Vector3::UNIT_Z);
      _papan->setCommonUpVector(Vector3::UNIT_Y);
      break;
  }
  _papan->createBillboard(Vector3::ZERO);
  if (_spes.di_atas) _papan->setRenderQueueGroup(RENDER_QUEUE_9);
  pasang(_papan);
  atur_dinamis(true);  // texts change: labels are never batched
}

void Label::atur_teks(const std::string& teks) {
  if (teks == _spes.teks) return;
  _spes.teks = teks;
  _bangun();
}
void Label::atur_warna(const Ogre::ColourValue& w) {
  _spes.warna = w;
  _bangun();
}
void Label::atur_garis(int px, const Ogre::ColourValue& w) {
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
