/*
 * Rasterises glyphs with FreeType on first request, packs their coverage into the alpha of large
 * pages held in memory, and sends changed rows to OGRE textures before a frame. A lookup in glif()
 * that misses runs through rasterkan, simpan and tempat, and the result stays cached under index,
 * size and outline width. tulis() then writes quads as vertices that the label shader places, with
 * the material taken from bahan() for the same page. The functions share one Atlas and one
 * FreeType face without locking, so calls must not overlap between threads.
 */
#include "mesin/grafis/atlas_huruf.hpp"

#include <Ogre.h>
#include FT_GLYPH_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

#include "mesin/grafis/shader.hpp"
#include "mesin/inti/sistem.hpp"

namespace mesin::atlas {

namespace {

constexpr const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* FONT_TEBAL = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Vertex layout: position; normal (the face of a single-sided label, zero for none); uv0 the atlas;
// uv1 (offset right, offset up, facing 0 fixed / 1 camera / 2 about Y, range); uv2 the anchor the
// range and side are measured from; uv3 the colour. Hidden vertices go outside the clip volume.
constexpr const char* VS = R"(
in vec4 vertex;
in vec3 normal;
in vec2 uv0;
in vec4 uv1;
in vec3 uv2;
in vec4 uv3;
uniform mat4 wvp;
uniform mat4 iwv;
out vec2 uv;
out vec4 warna;
void main() {
  vec3 mata = (iwv * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
  vec3 ke = mata - uv2;
  bool tampak = !(uv1.w > 0.0 && dot(ke, ke) > uv1.w * uv1.w);
  if (dot(normal, normal) > 0.5 && dot(ke, normal) <= -0.05) tampak = false;
  vec3 p = vertex.xyz;
  if (uv1.z > 0.5) {
    vec3 kanan = normalize((iwv * vec4(1.0, 0.0, 0.0, 0.0)).xyz);
    vec3 atas = normalize((iwv * vec4(0.0, 1.0, 0.0, 0.0)).xyz);
    if (uv1.z > 1.5) {
      atas = vec3(0.0, 1.0, 0.0);
      vec3 x = cross((iwv * vec4(0.0, 0.0, -1.0, 0.0)).xyz, atas);
      if (dot(x, x) > 1e-8) kanan = normalize(x);
    }
    p += kanan * uv1.x + atas * uv1.y;
  }
  gl_Position = tampak ? wvp * vec4(p, 1.0) : vec4(2.0, 2.0, 2.0, 1.0);
  uv = uv0;
  warna = uv3;
}
)";

// The page supplies only coverage; the colour comes from the vertices, so fills and outlines of
// many colours share a page. Alpha under 0.004, about one step of 255, is dropped.
constexpr const char* FS = R"(
in vec2 uv;
in vec4 warna;
uniform sampler2D atlas;
void main() {
  float a = texture(atlas, uv).a * warna.a;
  if (a < 0.004) discard;
  warna_keluar = vec4(warna.rgb, a);
}
)";

// A page keeps its pixels in memory after upload, because later glyphs are added to the same page
// and sent as partial updates.
struct Halaman {
  std::vector<std::uint8_t> rgba;
  Ogre::TexturePtr tekstur;
  // Indexed by `di_atas`: 0 is depth-tested, 1 draws over everything; each is made on first
  // request.
  Ogre::MaterialPtr bahan[2];
  int x = JARAK_GLIF, y = JARAK_GLIF, tinggi_rak = 0;  // shelf packing: the current shelf
  bool kotor = true;
  int kotor_dari = 0, kotor_sampai = SISI_HALAMAN;  // rows changed since the last upload
};

// Pending labels are refreshed before the upload, so that glyphs they add reach the textures in
// time for the same frame.
struct Pengunggah : Ogre::FrameListener {
  bool frameStarted(const Ogre::FrameEvent&) override {
    Label::segarkan_tertunda();
    unggah();
    return true;
  }
};

struct Atlas {
  std::map<std::tuple<unsigned, int, int>, Glif> glif;
  // Advances outlive the window, unlike `glif`, since they refer to no page or OGRE object.
  std::map<std::pair<unsigned, int>, float> maju;
  std::vector<Halaman> halaman;
  std::size_t raster = 0;
  Pengunggah pengunggah;
  bool terdaftar = false;
  int generasi = 0;  // bumped when the window goes: every name made after is new
};

Atlas& atlas() {
  static Atlas& a = *new Atlas();  // released by the window before OGRE goes
  // Runs on first use and again after a shutdown has reset `terdaftar`. The flag stays true until
  // near the end of the callback, so its own call to atlas() does not register anew.
  if (!a.terdaftar) {
    a.terdaftar = true;
    if (auto* root = Ogre::Root::getSingletonPtr()) root->addFrameListener(&a.pengunggah);
    shader::saat_tutup([] {
      auto& b = atlas();
      if (auto* root = Ogre::Root::getSingletonPtr()) root->removeFrameListener(&b.pengunggah);
      for (auto& h : b.halaman) {
        for (auto& m : h.bahan)
          if (m) Ogre::MaterialManager::getSingleton().remove(m);
        if (h.tekstur) Ogre::TextureManager::getSingleton().remove(h.tekstur);
      }
      b.halaman.clear();
      // Cached glyphs hold page indices, so they must go together with the pages; references from
      // glif() end here.
      b.glif.clear();
      b.terdaftar = false;
      ++b.generasi;
    });
  }
  return a;
}

std::string nama_halaman(int i) {
  return "telvira/atlas_huruf/" + std::to_string(atlas().generasi) + "/" + std::to_string(i);
}

// A free place for a w x h bitmap: on the current shelf, a new shelf, or a new page.
bool tempat(int w, int h, int& halaman, int& x, int& y) {
  auto& a = atlas();
  // Leaves at most 2048 - 12 = 2036 pixels per side. This guarantees that the second try, on an
  // empty page, succeeds: 6 + 2036 + 6 = 2048.
  if (w + 2 * JARAK_GLIF > SISI_HALAMAN || h + 2 * JARAK_GLIF > SISI_HALAMAN) return false;
  // First the last page, then a fresh one. Earlier pages are not searched again, even if they have
  // room left.
  for (int coba = 0; coba < 2; ++coba) {
    if (a.halaman.empty() || coba == 1) {
      Halaman baru;
      baru.rgba.assign(static_cast<std::size_t>(SISI_HALAMAN) * SISI_HALAMAN * 4, 255);
      for (std::size_t i = 3; i < baru.rgba.size(); i += 4) baru.rgba[i] = 0;  // white, clear
      a.halaman.push_back(std::move(baru));
    }
    Halaman& p = a.halaman.back();
    // The shelf is full: with x = 2000 and w = 50 the end would be 2056. The next shelf starts
    // below the tallest glyph of this one, so after y = 6 and height 40 it is at 52.
    if (p.x + w + JARAK_GLIF > SISI_HALAMAN) {
      p.x = JARAK_GLIF;
      p.y += p.tinggi_rak + JARAK_GLIF;
      p.tinggi_rak = 0;
    }
    if (p.y + h + JARAK_GLIF > SISI_HALAMAN) continue;
    halaman = static_cast<int>(a.halaman.size()) - 1;
    x = p.x;
    y = p.y;
    p.x += w + JARAK_GLIF;
    p.tinggi_rak = std::max(p.tinggi_rak, h);
    return true;
  }
  return false;
}

Glif simpan(const FT_Bitmap& bm, int kiri, int atas) {
  Glif g;
  g.kiri = kiri;
  g.atas = atas;
  g.lebar = static_cast<int>(bm.width);
  g.tinggi = static_cast<int>(bm.rows);
  // A space has an empty bitmap. It keeps its metrics but `halaman` stays -1, as it does when no
  // page can hold the glyph.
  if (g.lebar <= 0 || g.tinggi <= 0) return g;
  int hal = 0, x = 0, y = 0;
  if (!tempat(g.lebar, g.tinggi, hal, x, y)) return g;
  // Taken only after tempat(), which may grow the vector and move its pages.
  Halaman& p = atlas().halaman[hal];
  // FreeType gives one coverage byte per pixel, stored as alpha. Source rows are `pitch` bytes
  // apart, which need not equal the width.
  for (int r = 0; r < g.tinggi; ++r)
    for (int c = 0; c < g.lebar; ++c)
      p.rgba[(static_cast<std::size_t>(y + r) * SISI_HALAMAN + x + c) * 4 + 3] = bm.buffer[r * bm.pitch + c];
  // On a page already uploaded the changed range restarts at this glyph; otherwise it grows. Rows
  // 6 to 46 followed by 52 to 80 give 6 to 80.
  if (!p.kotor) {
    p.kotor_dari = y;
    p.kotor_sampai = y + g.tinggi;
  }
  p.kotor = true;
  p.kotor_dari = std::min(p.kotor_dari, y);
  p.kotor_sampai = std::max(p.kotor_sampai, y + g.tinggi);
  g.halaman = hal;
  // One empty pixel around the bitmap: filtering fades its edge as a texture of its own did.
  constexpr float S = SISI_HALAMAN;
  // With x = 6 and a width of 20 the range is 5/2048 to 27/2048, two pixels wider than the bitmap.
  // The gap of 6 keeps that border within empty pixels.
  g.u0 = (x - 1) / S;
  g.v0 = (y - 1) / S;
  g.u1 = (x + g.lebar + 1) / S;
  g.v1 = (y + g.tinggi + 1) / S;
  return g;
}

Glif rasterkan(unsigned indeks, int px, int garis64) {
  auto& h = huruf();
  if (!h.siap) return {};
  h.atur_ukuran(px);
  if (FT_Load_Glyph(h.face, indeks, FT_LOAD_DEFAULT)) return {};
  FT_Glyph glyph;
  // Takes a copy out of the face's slot, which the next load overwrites; it must be released by
  // FT_Done_Glyph.
  if (FT_Get_Glyph(h.face->glyph, &glyph)) return {};
  Glif g;
  bool ok = true;
  if (garis64 > 0) {
    // FreeType takes this as a radius: 128 pushes the border out by 2 pixels. The outside border
    // is then filled as a whole, so an outline glyph is a widened silhouette meant to lie behind
    // the fill.
    FT_Stroker_Set(h.stroker, garis64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    ok = !FT_Glyph_StrokeBorder(&glyph, h.stroker, 0, 1);
  }
  if (ok && !FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
    // The cast holds only after a successful conversion, which has replaced `glyph` with its
    // bitmap form.
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    g = simpan(bg->bitmap, bg->left, bg->top);
  }
  FT_Done_Glyph(glyph);
  return g;
}

}  // namespace

// glif() and maju() share the face at differing sizes, so this must precede every glyph load; an
// unchanged size costs nothing.
void Huruf::atur_ukuran(int px) {
  if (px != ukuran) FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
  ukuran = px;
}

Huruf& huruf() {
  static Huruf* h = [] {
    auto* b = new Huruf();  // lives to the end: FreeType needs nothing from OGRE
    if (FT_Init_FreeType(&b->lib)) return b;
    // FreeType returns nonzero on failure, so the bold face is tried only when the regular one
    // fails, and the message appears only when both do. The outcome is final, since the
    // initialiser runs once.
    if (FT_New_Face(b->lib, FONT, 0, &b->face) && FT_New_Face(b->lib, FONT_TEBAL, 0, &b->face)) {
      Sistem::log(std::string("label: font tidak ada: ") + FONT);
      return b;
    }
    FT_Stroker_New(b->lib, &b->stroker);
    b->siap = true;
    return b;
  }();
  return *h;
}

const Glif& glif(unsigned indeks, int px, int garis64) {
  auto& a = atlas();
  const auto kunci = std::make_tuple(indeks, px, garis64);
  auto it = a.glif.find(kunci);
  if (it != a.glif.end()) return it->second;
  ++a.raster;
  // Failed glyphs are cached too and not tried again. Map nodes do not move, so the returned
  // reference survives later insertions.
  return a.glif.emplace(kunci, rasterkan(indeks, px, garis64)).first->second;
}

float maju(unsigned indeks, int px) {
  auto& a = atlas();
  const auto kunci = std::make_pair(indeks, px);
  if (auto it = a.maju.find(kunci); it != a.maju.end()) return it->second;
  auto& h = huruf();
  float m = 0;
  if (h.siap) {
    h.atur_ukuran(px);
    // The advance comes in 1/64 pixel: 640 means 10 pixels.
    if (!FT_Load_Glyph(h.face, indeks, FT_LOAD_DEFAULT)) m = h.face->glyph->advance.x / 64.0f;
  }
  a.maju.emplace(kunci, m);
  return m;
}

Ogre::MaterialPtr bahan(int halaman, bool di_atas) {
  using namespace Ogre;
  auto& a = atlas();
  if (halaman < 0 || halaman >= static_cast<int>(a.halaman.size())) return {};
  Halaman& h = a.halaman[halaman];
  if (h.bahan[di_atas]) return h.bahan[di_atas];
  // The material binds the texture, so it must exist first; a new page starts as changed, which
  // makes unggah() create it.
  if (!h.tekstur) unggah();
  // All pages share one pair of programs, looked up by name so that only the first material
  // creates them.
  if (!HighLevelGpuProgramManager::getSingleton().getByName("telvira/vs_label", RGN_INTERNAL)) {
    auto vs = shader::program("telvira/vs_label", GPT_VERTEX_PROGRAM, VS);
    vs->getDefaultParameters()->setNamedAutoConstant("wvp", GpuProgramParameters::ACT_WORLDVIEWPROJ_MATRIX);
    vs->getDefaultParameters()->setNamedAutoConstant("iwv", GpuProgramParameters::ACT_INVERSE_WORLDVIEW_MATRIX);
    auto fs = shader::program("telvira/fs_label", GPT_FRAGMENT_PROGRAM, FS);
    fs->getDefaultParameters()->setNamedConstant("atlas", 0);
  }
  const std::string nama = nama_halaman(halaman) + (di_atas ? "/atas" : "");
  h.bahan[di_atas] = shader::bahan(nama, "telvira/vs_label", "telvira/fs_label", [&](Pass* p) {
    p->setSceneBlending(SBT_TRANSPARENT_ALPHA);
    p->setDepthWriteEnabled(false);
    // Both faces are drawn; one-sided labels are hidden in the vertex shader through their normal
    // instead.
    p->setCullingMode(CULL_NONE);
    if (di_atas) p->setDepthCheckEnabled(false);
    auto* t = p->createTextureUnitState();
    t->setTexture(h.tekstur);
    t->setTextureAddressingMode(TextureUnitState::TAM_CLAMP);
    t->setTextureFiltering(TFO_TRILINEAR);
  });
  h.bahan[di_atas]->setReceiveShadows(false);
  return h.bahan[di_atas];
}

void unggah() {
  using namespace Ogre;
  auto& a = atlas();
  for (std::size_t i = 0; i < a.halaman.size(); ++i) {
    Halaman& h = a.halaman[i];
    if (!h.kotor) continue;
    h.kotor = false;
    Image img;
    // The image only borrows the page's memory, without copying or owning it.
    img.loadDynamicImage(h.rgba.data(), SISI_HALAMAN, SISI_HALAMAN, 1, PF_BYTE_RGBA);
    if (!h.tekstur) {
      h.tekstur =
          TextureManager::getSingleton().loadImage(nama_halaman(static_cast<int>(i)), RGN_INTERNAL, img, TEX_TYPE_2D);
    } else {
      // Only the rows that changed; the mipmaps are made again from the top level.
      const Box rows(0, h.kotor_dari, SISI_HALAMAN, h.kotor_sampai);
      h.tekstur->getBuffer()->blitFromMemory(img.getPixelBox().getSubVolume(rows), rows);
    }
  }
}

void tulis(Ogre::ManualObject& mo, const std::vector<QuadGlif>& quad, int halaman, const Penempatan& p,
           Ogre::AxisAlignedBox& kotak) {
  using Ogre::Vector3;
  const Vector3 jangkar = p.ke_mesh * Vector3::ZERO;
  const bool tetap = p.hadap == Hadap::tetap;
  const float mode = tetap ? 0.0f : (p.hadap == Hadap::kamera ? 1.0f : 2.0f);
  // A zero normal tells the shader to skip its side test.
  Vector3 normal = Vector3::ZERO;
  if (tetap && p.satu_sisi) normal = (p.ke_mesh.linear() * Vector3::UNIT_Z).normalisedCopy();
  for (const QuadGlif& q : quad) {
    // Each page has its own material, so a section takes only the quads of its page.
    if (q.halaman != halaman) continue;
    const Ogre::ColourValue& c = q.garis ? p.garis : p.isi;
    // Top left, bottom left, bottom right, top right. The label's y grows upward and v downward,
    // hence y1 goes with v0.
    const float sudut[4][4] = {
        {q.x0, q.y1, q.u0, q.v0}, {q.x0, q.y0, q.u0, q.v1}, {q.x1, q.y0, q.u1, q.v1}, {q.x1, q.y1, q.u1, q.v0}};
    const auto dasar = static_cast<Ogre::uint32>(mo.getCurrentVertexCount());
    for (const auto& s : sudut) {
      // A facing label puts all four vertices on the anchor; the shader spreads them by the
      // offsets in uv1.
      Vector3 pos = jangkar;
      float ox = 0, oy = 0;
      if (tetap) {
        pos = p.ke_mesh * Vector3(s[0], s[1], 0);
        kotak.merge(pos);
      } else {
        ox = s[0] * p.skala;
        oy = s[1] * p.skala;
        // The quad may turn any way, so the box must hold every direction: offsets 3 and 4 give 5
        // units around the anchor.
        const float r = std::sqrt(ox * ox + oy * oy);
        kotak.merge(jangkar - Vector3(r));
        kotak.merge(jangkar + Vector3(r));
      }
      mo.position(pos);
      mo.normal(normal);
      // The order of these calls sets uv0 to uv3 and must match the inputs of the vertex shader.
      mo.textureCoord(s[2], s[3]);
      mo.textureCoord(ox, oy, mode, p.jarak);
      mo.textureCoord(jangkar);
      mo.textureCoord(c.r, c.g, c.b, c.a);
    }
    mo.quad(dasar, dasar + 1, dasar + 2, dasar + 3);
  }
}

}  // namespace mesin::atlas

namespace mesin {

StatistikAtlas statistik_atlas() {
  const auto& a = atlas::atlas();
  StatistikAtlas s;
  s.halaman = static_cast<int>(a.halaman.size());
  s.glif = a.glif.size();
  // Counts cache misses over the whole run, so it can exceed `glif` after a window has closed.
  s.raster = a.raster;
  return s;
}

}  // namespace mesin
