#pragma once
// An RGBA picture drawn in code (anti-aliased shapes, text, tileable noise) and saved as PNG or JPEG.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pabrik::karakter {

struct Warna {
  float r = 1, g = 1, b = 1, a = 1;
};
// "#rrggbb" to a colour; `a` is the opacity.
Warna hex(const char* teks, float a = 1.0f);
Warna campur(Warna p, Warna q, float t);
Warna kali(Warna w, float f);  // darker below 1, lighter above (alpha kept)

class Kanvas {
 public:
  Kanvas(int lebar, int tinggi, Warna latar = {0, 0, 0, 0});
  int lebar() const { return _w; }
  int tinggi() const { return _h; }
  Warna ambil(int x, int y) const;
  void taruh(int x, int y, Warna w);                        // replaces
  void lapis(int x, int y, Warna w, float cakupan = 1.0f);  // blends over

  // Fills every pixel of the box [x0,x1)x[y0,y1) by its centre's signed distance (negative inside).
  void isi_jarak(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& jarak, Warna w);
  void kotak(float x0, float y0, float x1, float y1, Warna w, float sudut = 0);
  void lingkaran(float cx, float cy, float r, Warna w);
  void cincin(float cx, float cy, float r, float tebal, Warna w);
  void garis(float x0, float y0, float x1, float y1, float tebal, Warna w);
  void segitiga(float ax, float ay, float bx, float by, float cx, float cy, Warna w);
  // Text with its baseline's centre (rata = 0.5) or left end (rata = 0) at (x, y); tinggi in pixels.
  bool teks(const std::string& isi, float x, float y, float tinggi, Warna w, float rata = 0.5f);
  float lebar_teks(const std::string& isi, float tinggi) const;
  static bool ada_huruf();  // the typeface that text is drawn in could be read
  // Drawing stays inside this box until the next call (the whole picture by default).
  void klip(float x0, float y0, float x1, float y1);
  void tanpa_klip() { klip(0, 0, float(_w), float(_h)); }
  // Per-pixel function over the whole picture.
  void setiap(const std::function<Warna(int, int, Warna)>& fn);

  std::vector<unsigned char> png(bool alfa = true) const;  // without alpha for opaque pictures
  std::vector<unsigned char> jpeg(int mutu = 90) const;

 private:
  int _w, _h;
  int _kx0 = 0, _ky0 = 0, _kx1 = 0, _ky1 = 0;
  std::vector<float> _px;  // r, g, b, a per pixel
};

// Value noise that repeats every `px` lattice cells in x and `py` in y; result in [0, 1].
float derau(float x, float y, int px, int py, std::uint32_t benih);
// Several octaves of `derau`, each twice the frequency of the last, still repeating over (px, py).
float derau_fbm(float x, float y, int px, int py, int oktaf, std::uint32_t benih);
std::uint32_t acak_hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
float acak01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

}  // namespace pabrik::karakter
