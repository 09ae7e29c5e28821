#pragma once
// The leaf controls: labels, buttons, single-line text fields, images and drawing canvases.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mesin/antarmuka/kontrol.hpp"

namespace Ogre {
class Texture;
}

namespace mesin::ui {

// Text outline: drawn around every glyph, `ukuran` px thick in all.
struct GarisLuar {
  Warna warna{0, 0, 0, 1};
  float ukuran = 0;
};

// Text laid out in lines; shared by labels, buttons and the canvas.
struct TataTeks {
  std::vector<std::string_view> baris;
  float lebar = 0, tinggi_baris = 0;
};
// Lines of `teks` at `ukuran` px, broken at word boundaries within `bungkus` px (0: only at
// line breaks).
TataTeks tata_teks(std::string_view teks, float ukuran, float bungkus);
float lebar_teks(std::string_view teks, float ukuran);
void gambar_teks(ImDrawList* dl, std::string_view teks, float ukuran, Vek2 pos, Warna w, const GarisLuar& gl = {});

class Label : public Kontrol {
 public:
  explicit Label(std::string teks = {}) { atur_teks(std::move(teks)); }
  void atur_teks(std::string t);
  const std::string& teks() const { return _teks; }
  float ukuran_font = 0;  // 0: the theme's
  std::optional<Warna> warna;
  GarisLuar garis_luar;
  bool bungkus = false;  // wrap at word boundaries within the width
  Rata rata_h = Rata::AWAL, rata_v = Rata::AWAL;

  float ukuran() const { return ukuran_font > 0 ? ukuran_font : gaya().ukuran_font; }
  const TataTeks& tata() const;  // lines at the current width

 private:
  Vek2 _ukuran_min_isi() const override;
  void _gambar(ImDrawList* dl) override;

  std::string _teks;
  mutable TataTeks _tata;
  mutable float _tata_lebar = -1, _tata_ukuran = -1;
  mutable bool _tata_usang = true;
};

class Tombol : public Kontrol {
 public:
  explicit Tombol(std::string teks = {}) : teks(std::move(teks)) { saring = Saring::HENTI; }
  std::string teks;
  float ukuran_font = 0;
  std::optional<Warna> warna_teks;
  GarisLuar garis_luar;
  // Per-button looks over the theme's.
  std::optional<KotakGaya> gaya_normal, gaya_sorot, gaya_tekan;
  bool potong_teks = false;  // the text does not widen the button; what does not fit is clipped
  bool nonaktif = false;
  Sinyal<> ditekan;  // raised when a finger that came down on it lifts over it

  bool sedang_ditekan() const { return _jari >= 0; }
  // Presses it as a finger would (keyboard or scripted use).
  void tekan() {
    if (!nonaktif) ditekan.pancar();
  }

 private:
  Vek2 _ukuran_min_isi() const override;
  void _gambar(ImDrawList* dl) override;
  void _tekan(const Jari& j) override;
  void _lepas(const Jari& j, bool di_dalam) override;
  void _batal() override { _jari = -1; }

  const KotakGaya& _kotak() const;
  int _jari = -1;
};

// A single line of UTF-8 text: typing (with input-method composition), a length limit in
// characters, cursor keys, paste. Enter raises `dikirim`; Escape lets go of the keyboard.
class Isian : public Kontrol {
 public:
  Isian() {
    saring = Saring::HENTI;
    ukuran_min_kustom = {0, 0};
  }
  void atur_teks(std::string_view t);
  const std::string& teks() const { return _teks; }
  std::string petunjuk;   // placeholder
  std::size_t batas = 0;  // most characters; 0 for no limit
  bool dapat_diubah = true;
  float ukuran_font = 0;
  std::size_t kursor() const { return _kursor; }  // byte offset, always on a character boundary
  const std::string& susunan() const { return _susun_teks; }
  Sinyal<std::string> dikirim;
  Sinyal<std::string> berubah;

  void sisipkan(std::string_view t);  // as typed: cleaned, limited
  void tempel(std::string_view t) { sisipkan(t); }

  float ukuran() const { return ukuran_font > 0 ? ukuran_font : gaya().ukuran_font; }

 private:
  Vek2 _ukuran_min_isi() const override;
  void _gambar(ImDrawList* dl) override;
  void _tekan(const Jari& j) override;
  bool _aksi(Aksi a, bool ulang) override;
  void _ketik(const std::string& t) override { sisipkan(t); }
  void _susun(const std::string& t) override;
  void _fokus_berubah(bool f) override;
  bool _bisa_fokus() const override { return dapat_diubah && tampak(); }

  std::string _teks, _susun_teks;
  std::size_t _kursor = 0;
  float _geser = 0;  // horizontal scroll keeping the cursor in view
};

// An image: a PNG file or a texture of the renderer (an offscreen view), stretched or fitted
// with its aspect kept and centred.
class Gambar : public Kontrol {
 public:
  Gambar() = default;
  // False (and nothing drawn) when the file cannot be read.
  bool muat(const std::string& jalur_png);
  // A texture by its renderer name (an offscreen view's).
  bool pakai_tekstur(const std::string& nama);
  // A texture of the renderer itself, e.g. `Pandangan::tekstur()` of an offscreen view (drawn in
  // this layer's order, so screens above cover it).
  bool pakai_tekstur(const std::shared_ptr<Ogre::Texture>& t);
  bool pas = true;  // keep the aspect
  Warna warna{1, 1, 1, 1};
  Vek2 ukuran_asli() const { return {_w, _h}; }
  bool ada() const { return _id != 0; }

 private:
  void _gambar(ImDrawList* dl) override;

  std::uintptr_t _id = 0;
  float _w = 0, _h = 0;
};

// Shapes recorded once and drawn every frame until the canvas asks for a redraw.
class Pelukis {
 public:
  void lingkaran(Vek2 pusat, float jari_jari, Warna w, int segmen = 0);
  // An outline: from angle `a0` to `a1` (radians, clockwise on screen), `tebal` px wide.
  void busur(Vek2 pusat, float jari_jari, float a0, float a1, int segmen, Warna w, float tebal);
  // Text with its baseline at `dasar`, centred in the box [x, x + lebar] when `lebar` > 0.
  void teks(Vek2 dasar, std::string_view t, float ukuran, Warna w, float lebar = 0);
  std::size_t jumlah() const { return _perintah.size(); }

  struct Perintah {
    int jenis;  // 0 disc, 1 arc, 2 text
    Vek2 p;
    float r, a0, a1, tebal, ukuran, lebar;
    int segmen;
    Warna w;
    std::string teks;
  };
  const std::vector<Perintah>& perintah() const { return _perintah; }

 private:
  friend class Kanvas;  // clears the record before it redraws
  void _kosongkan() { _perintah.clear(); }

  std::vector<Perintah> _perintah;
};

class Kanvas : public Kontrol {
 public:
  Kanvas() = default;
  // The next frame records the drawing afresh through `_lukis`.
  void minta_gambar() { _usang = true; }
  std::size_t jumlah_lukis() const { return _jumlah_lukis; }  // redraws so far
  const Pelukis& pelukis() const { return _pelukis; }

 protected:
  virtual void _lukis(Pelukis& p) = 0;

 private:
  void _gambar(ImDrawList* dl) override;

  Pelukis _pelukis;
  bool _usang = true;
  std::size_t _jumlah_lukis = 0;
  Vek2 _ukuran_lalu{-1, -1};
};

}  // namespace mesin::ui
