#pragma once
// A contact sheet: captured cells pasted into a grid, each with its caption drawn in a small
// bitmap font, saved as PNG.
#include <stb_easy_font.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace uji {

class Lembar {
 public:
  Lembar(int kolom, int baris, int lebar_sel, int tinggi_gambar, int tinggi_teks = 26)
      : _kolom(kolom),
        _ls(lebar_sel),
        _tg(tinggi_gambar),
        _tt(tinggi_teks),
        _lebar(kolom * lebar_sel),
        _tinggi(baris * (tinggi_gambar + tinggi_teks)),
        _px(static_cast<std::size_t>(_lebar) * _tinggi * 3, 255) {}

  // Pastes an RGB image (w × h) into cell i, centred, cropped to the cell, with up to two lines of caption.
  void tempel(int i, const std::vector<std::uint8_t>& rgb, int w, int h, const std::string& baris1,
              const std::string& baris2 = {}) {
    const int x0 = (i % _kolom) * _ls, y0 = (i / _kolom) * (_tg + _tt);
    for (int y = 0; y < std::min(h, _tg); ++y)
      for (int x = 0; x < std::min(w, _ls); ++x)
        for (int c = 0; c < 3; ++c) titik(x0 + x, y0 + y, c) = rgb[(static_cast<std::size_t>(y) * w + x) * 3 + c];
    teks(x0 + 3, y0 + _tg + 2, baris1);
    if (!baris2.empty()) teks(x0 + 3, y0 + _tg + 14, baris2);
  }

  bool simpan_png(const std::string& jalur) const {
    return stbi_write_png(jalur.c_str(), _lebar, _tinggi, 3, _px.data(), _lebar * 3) != 0;
  }

 private:
  std::uint8_t& titik(int x, int y, int c) { return _px[(static_cast<std::size_t>(y) * _lebar + x) * 3 + c]; }
  void teks(int x, int y, const std::string& s) {
    static char buf[60000];
    const int quad = stb_easy_font_print(0, 0, const_cast<char*>(s.c_str()), nullptr, buf, sizeof buf);
    for (int q = 0; q < quad; ++q) {
      const float* v = reinterpret_cast<const float*>(buf + q * 64);
      const int ax = static_cast<int>(v[0]), ay = static_cast<int>(v[1]);
      const int bx = static_cast<int>(v[8]), by = static_cast<int>(v[9]);
      for (int yy = ay; yy < by; ++yy)
        for (int xx = ax; xx < bx; ++xx) {
          const int px = x + xx, py = y + yy;
          if (px < 0 || py < 0 || px >= _lebar || py >= _tinggi) continue;
          for (int c = 0; c < 3; ++c) titik(px, py, c) = 20;
        }
    }
  }

  int _kolom, _ls, _tg, _tt, _lebar, _tinggi;
  std::vector<std::uint8_t> _px;
};

}  // namespace uji
