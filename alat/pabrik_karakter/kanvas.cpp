/*
 * Keeps a picture as floats, four per pixel with colour not premultiplied by alpha, and turns it
 * into 8-bit PNG or JPEG bytes in memory. Each shape hands a signed distance function to
 * isi_jarak, which converts distance to edge coverage and blends through lapis; glyph bitmaps from
 * stb_truetype go through lapis too, so the clip box holds for both. taruh and setiap write pixels
 * directly and ignore that box. The free functions at the end give hash-based noise that depends
 * only on its arguments, so output is repeatable.
 */
#include "kanvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <stb_image_write.h>
#include <stb_truetype.h>

namespace pabrik::karakter {

namespace {

// Read at run time. Without it siap stays false, and tulis_karakter and tulis_tekstur return false
// before writing anything.
constexpr const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Huruf {
  std::vector<unsigned char> data;
  // Points into data's buffer, so data must live as long as this and never be resized.
  stbtt_fontinfo info{};
  bool siap = false;
};

const Huruf& huruf() {
  static Huruf h = [] {
    Huruf x;
    std::ifstream f(FONT, std::ios::binary);
    x.data.assign(std::istreambuf_iterator<char>(f), {});
    x.siap = !x.data.empty() && stbtt_InitFont(&x.info, x.data.data(), 0) != 0;
    // Returned by move or built in place, which keeps the heap buffer where info points; a copy
    // would leave info aimed at freed bytes.
    return x;
  }();
  return h;
}

float jarak_segmen(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay, l = dx * dx + dy * dy;
  // t is the nearest point's place along the segment, clamped to its ends; a zero-length segment
  // uses point a. From (0,0) to (10,0), point (13,4) gives 1.3, clamped to 1, so the distance is
  // 5.
  float t = l > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l, 0.0f, 1.0f) : 0.0f;
  float qx = ax + t * dx - px, qy = ay + t * dy - py;
  return std::sqrt(qx * qx + qy * qy);
}

// stb may deliver the encoded file in several pieces, so each call appends to the vector passed as
// konteks.
void tulis_ke(void* konteks, void* data, int ukuran) {
  auto* v = static_cast<std::vector<unsigned char>*>(konteks);
  auto* p = static_cast<unsigned char*>(data);
  v->insert(v->end(), p, p + ukuran);
}

// With three channels alpha is dropped, not blended against a background, so a transparent pixel
// shows its stored colour.
std::vector<unsigned char> bita8(const std::vector<float>& px, int saluran) {
  std::vector<unsigned char> out;
  out.reserve(px.size() / 4 * saluran);
  for (std::size_t i = 0; i < px.size(); i += 4)
    for (int c = 0; c < saluran; ++c)
      out.push_back(static_cast<unsigned char>(std::lround(std::clamp(px[i + c], 0.0f, 1.0f) * 255.0f)));
  return out;
}

}  // namespace

// "#ff8000" parses to 0xff8000 and gives r = 1, g = 128/255, b = 0. Text without hex digits gives
// black.
Warna hex(const char* t, float a) {
  if (*t == '#') ++t;
  unsigned v = static_cast<unsigned>(std::strtoul(t, nullptr, 16));
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

Warna campur(Warna p, Warna q, float t) {
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

Warna kali(Warna w, float f) {
  if (f <= 1) return {w.r * f, w.g * f, w.b * f, w.a};
  // Above 1 the colour moves towards white, fully white from f = 2: a channel of 0.5 with f = 1.3
  // becomes 0.65.
  float t = std::min(f - 1.0f, 1.0f);
  return {w.r + (1 - w.r) * t, w.g + (1 - w.g) * t, w.b + (1 - w.b) * t, w.a};
}

Kanvas::Kanvas(int lebar, int tinggi, Warna latar)
    : _w(lebar), _h(tinggi), _kx1(lebar), _ky1(tinggi), _px(std::size_t(lebar) * tinggi * 4) {
  for (std::size_t i = 0; i < _px.size(); i += 4) {
    _px[i] = latar.r;
    _px[i + 1] = latar.g;
    _px[i + 2] = latar.b;
    _px[i + 3] = latar.a;
  }
}

Warna Kanvas::ambil(int x, int y) const {
  // Coordinates wrap, so neighbours can be read across the edges of a tile; the second modulo
  // handles negatives: -1 in a width of 4 gives 3.
  x = ((x % _w) + _w) % _w;
  y = ((y % _h) + _h) % _h;
  const float* p = &_px[(std::size_t(y) * _w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Kanvas::taruh(int x, int y, Warna w) {
  if (x < 0 || y < 0 || x >= _w || y >= _h) return;
  float* p = &_px[(std::size_t(y) * _w + x) * 4];
  p[0] = w.r, p[1] = w.g, p[2] = w.b, p[3] = w.a;
}

// Replaces the former box instead of intersecting with it. Clamping to the picture matters: lapis
// has no other bounds check before it indexes _px.
void Kanvas::klip(float x0, float y0, float x1, float y1) {
  _kx0 = std::max(0, int(std::lround(x0)));
  _ky0 = std::max(0, int(std::lround(y0)));
  _kx1 = std::min(_w, int(std::lround(x1)));
  _ky1 = std::min(_h, int(std::lround(y1)));
}

void Kanvas::lapis(int x, int y, Warna w, float cakupan) {
  if (x < _kx0 || y < _ky0 || x >= _kx1 || y >= _ky1) return;
  float a = std::clamp(w.a * cakupan, 0.0f, 1.0f);
  if (a <= 0) return;
  float* p = &_px[(std::size_t(y) * _w + x) * 4];
  // Source-over blending; dividing by the combined alpha keeps the colour unpremultiplied.
  // Half-opaque white over opaque black gives 0.5 grey at alpha 1, while over a clear pixel the
  // new colour is kept undimmed.
  float ab = p[3] * (1 - a), ak = a + ab;
  if (ak <= 0) return;
  p[0] = (w.r * a + p[0] * ab) / ak;
  p[1] = (w.g * a + p[1] * ab) / ak;
  p[2] = (w.b * a + p[2] * ab) / ak;
  p[3] = ak;
}

void Kanvas::isi_jarak(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& jarak,
                       Warna w) {
  // One extra pixel on each side leaves room for the soft edge outside the shape's box.
  int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
  int ix1 = std::min(_w, int(std::ceil(x1)) + 1), iy1 = std::min(_h, int(std::ceil(y1)) + 1);
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x) {
      // jarak must be in pixels: a centre on the edge gets half coverage, 0.5 inside gets full,
      // 0.5 outside none.
      float c = std::clamp(0.5f - jarak(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
      if (c > 0) lapis(x, y, w, c);
    }
}

void Kanvas::kotak(float x0, float y0, float x1, float y1, Warna w, float sudut) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
  // A corner radius beyond half the shorter side would break the shape, so it is reduced before
  // the lambda captures it.
  sudut = std::min({sudut, hx, hy});
  isi_jarak(
      x0, y0, x1, y1,
      [=](float x, float y) {
        float qx = std::abs(x - cx) - hx + sudut, qy = std::abs(y - cy) - hy + sudut;
        // Outside the inner box shrunk by sudut this is the distance to it; inside, the min term
        // below supplies the negative part.
        float luar = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return luar + std::min(std::max(qx, qy), 0.0f) - sudut;
      },
      w);
}

void Kanvas::lingkaran(float cx, float cy, float r, Warna w) {
  isi_jarak(
      cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, w);
}

void Kanvas::cincin(float cx, float cy, float r, float tebal, Warna w) {
  // r is the middle of the band: r = 17 with tebal = 6 covers radii 14 to 20.
  float R = r + tebal / 2;
  isi_jarak(
      cx - R, cy - R, cx + R, cy + R,
      [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - tebal / 2; }, w);
}

// Distance to the segment less half the thickness gives round ends; equal end points draw a dot.
void Kanvas::garis(float x0, float y0, float x1, float y1, float tebal, Warna w) {
  float h = tebal / 2;
  isi_jarak(
      std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h,
      [=](float x, float y) { return jarak_segmen(x, y, x0, y0, x1, y1) - h; }, w);
}

void Kanvas::segitiga(float ax, float ay, float bx, float by, float cx, float cy, Warna w) {
  // The winding sign lets corners come in either order; tepi is then negative inside each edge,
  // and the largest of the three decides. Corners must be distinct, since the edge length divides.
  float s = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0 ? 1.0f : -1.0f;
  auto tepi = [s](float x, float y, float px, float py, float qx, float qy) {
    float dx = qx - px, dy = qy - py, l = std::hypot(dx, dy);
    return -s * (dx * (y - py) - dy * (x - px)) / l;
  };
  isi_jarak(
      std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}), std::max({ay, by, cy}),
      [=](float x, float y) {
        return std::max({tepi(x, y, ax, ay, bx, by), tepi(x, y, bx, by, cx, cy), tepi(x, y, cx, cy, ax, ay)});
      },
      w);
}

bool Kanvas::ada_huruf() { return huruf().siap; }

float Kanvas::lebar_teks(const std::string& isi, float tinggi) const {
  const Huruf& h = huruf();
  if (!h.siap) return 0;
  float skala = stbtt_ScaleForPixelHeight(&h.info, tinggi), x = 0;
  for (std::size_t i = 0; i < isi.size(); ++i) {
    int maju, kiri;
    // Each byte is taken as one code point, so only ASCII and Latin-1 text works, not multi-byte
    // UTF-8. The cast stops high bytes turning negative.
    stbtt_GetCodepointHMetrics(&h.info, static_cast<unsigned char>(isi[i]), &maju, &kiri);
    x += maju * skala;
    if (i + 1 < isi.size())
      x += skala * stbtt_GetCodepointKernAdvance(&h.info, static_cast<unsigned char>(isi[i]),
                                                 static_cast<unsigned char>(isi[i + 1]));
  }
  return x;
}

bool Kanvas::teks(const std::string& isi, float x, float y, float tinggi, Warna w, float rata) {
  const Huruf& h = huruf();
  if (!h.siap) return false;
  float skala = stbtt_ScaleForPixelHeight(&h.info, tinggi);
  // Relies on lebar_teks advancing exactly as the loop below does; change both together or
  // alignment drifts.
  float pena = x - lebar_teks(isi, tinggi) * rata;
  for (std::size_t i = 0; i < isi.size(); ++i) {
    int kode = static_cast<unsigned char>(isi[i]);
    int maju, kiri, bw, bh, ox, oy;
    stbtt_GetCodepointHMetrics(&h.info, kode, &maju, &kiri);
    // The fraction goes into the rasteriser and the whole part into bx and by: a pen at 10.3
    // renders with shift 0.3 from column 10.
    float fx = pena - std::floor(pena), fy = y - std::floor(y);
    unsigned char* bmp = stbtt_GetCodepointBitmapSubpixel(&h.info, skala, skala, fx, fy, kode, &bw, &bh, &ox, &oy);
    int bx = int(std::floor(pena)) + ox, by = int(std::floor(y)) + oy;
    // A blank glyph such as a space has zero size, so nothing is drawn but the pen still advances.
    for (int j = 0; j < bh; ++j)
      for (int k = 0; k < bw; ++k)
        if (bmp[j * bw + k]) lapis(bx + k, by + j, w, bmp[j * bw + k] / 255.0f);
    stbtt_FreeBitmap(bmp, nullptr);
    pena += maju * skala;
    if (i + 1 < isi.size())
      pena += skala * stbtt_GetCodepointKernAdvance(&h.info, kode, static_cast<unsigned char>(isi[i + 1]));
  }
  return true;
}

// Works in place, row by row: an fn that reads neighbours from this canvas sees already replaced
// values above and to the left.
void Kanvas::setiap(const std::function<Warna(int, int, Warna)>& fn) {
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) taruh(x, y, fn(x, y, ambil(x, y)));
}

std::vector<unsigned char> Kanvas::png(bool alfa) const {
  const int saluran = alfa ? 4 : 3;
  std::vector<unsigned char> px = bita8(_px, saluran), out;
  // The last argument is the row stride in bytes; bita8 packs rows without padding.
  stbi_write_png_to_func(tulis_ke, &out, _w, _h, saluran, px.data(), _w * saluran);
  return out;
}

std::vector<unsigned char> Kanvas::jpeg(int mutu) const {
  std::vector<unsigned char> px = bita8(_px, 3), out;
  stbi_write_jpg_to_func(tulis_ke, &out, _w, _h, 3, px.data(), mutu);
  return out;
}

std::uint32_t acak_hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // The offsets keep zero b and c from cancelling their terms. Unsigned wraparound is intended,
  // and changing a constant changes all noise built on it.
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
float acak01(std::uint32_t a, std::uint32_t b, std::uint32_t c) { return (acak_hash(a, b, c) >> 8) / 16777216.0f; }

float derau(float x, float y, int px, int py, std::uint32_t benih) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  // Smoothstep flattens the slope at lattice points, hiding the grid: 0.25 becomes 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // Wrapping the lattice makes the noise tile: with px = 4, corner 4 reuses corner 0. px and py
  // must be positive.
  auto titik = [&](int a, int b) {
    a = ((a % px) + px) % px;
    b = ((b % py) + py) % py;
    return acak01(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), benih);
  };
  float a = titik(ix, iy), b = titik(ix + 1, iy), c = titik(ix, iy + 1), d = titik(ix + 1, iy + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float derau_fbm(float x, float y, int px, int py, int oktaf, std::uint32_t benih) {
  float jumlah = 0, bobot = 0, amp = 1;
  for (int o = 0; o < oktaf; ++o) {
    jumlah += amp * derau(x, y, px, py, benih + 101u * o);
    bobot += amp;
    // The periods double along with the coordinates, so every octave still repeats over the
    // original area.
    x *= 2, y *= 2, px *= 2, py *= 2, amp *= 0.5f;
  }
  // Dividing by the summed weights, 1.75 for three octaves, keeps the range at 0 to 1; oktaf must
  // be at least 1.
  return jumlah / bobot;
}

}  // namespace pabrik::karakter
