#pragma once
// Containers: they place their children themselves (anchors of the children are ignored).
#include <optional>

#include "mesin/antarmuka/kontrol.hpp"

namespace mesin::ui {

// A filled rectangle (dimming, backgrounds). Takes the pointer unless told otherwise.
class Latar : public Kontrol {
 public:
  explicit Latar(Warna w = {}) : warna(w) { saring = Saring::HENTI; }
  Warna warna;

 private:
  void _gambar(ImDrawList* dl) override;
};

// A style box with its children filling the box less its content margin.
class Panel : public Kontrol {
 public:
  explicit Panel(std::optional<KotakGaya> k = std::nullopt) : kotak(std::move(k)) { saring = Saring::HENTI; }
  std::optional<KotakGaya> kotak;  // the theme's panel when empty
  const KotakGaya& kotak_kini() const { return kotak ? *kotak : gaya().panel; }

 private:
  Vek2 _ukuran_min_isi() const override;
  void _tata_anak() override;
  void _gambar(ImDrawList* dl) override;
};

// Children side by side (Baris) or one above another (Kolom), `jarak` apart; spare length goes
// to the children marked to expand, by their ratio, else the group is packed by `rata`. Across,
// children fill.
class Deret : public Kontrol {
 public:
  Deret(bool mendatar, float jarak) : jarak(jarak), _mendatar(mendatar) {}
  float jarak;
  Rata rata = Rata::AWAL;

 private:
  Vek2 _ukuran_min_isi() const override;
  void _tata_anak() override;

  bool _mendatar;
};
class Baris : public Deret {
 public:
  explicit Baris(float jarak = 4) : Deret(true, jarak) {}
};
class Kolom : public Deret {
 public:
  explicit Kolom(float jarak = 4) : Deret(false, jarak) {}
};

// Children left to right at their minimum size, wrapping to new lines; `melebar` children share
// the spare width of their line.
class Alir : public Kontrol {
 public:
  explicit Alir(float jarak_h = 4, float jarak_v = 4) : jarak_h(jarak_h), jarak_v(jarak_v) {}
  float jarak_h, jarak_v;

 private:
  Vek2 _ukuran_min_isi() const override;
  void _tata_anak() override;

  float _tinggi_untuk(float lebar) const;
  float _lebar_akhir = 0;
};

// One child as wide as the area and as tall as it needs, scrolled vertically (never sideways)
// by dragging or the mouse wheel; what lies outside is clipped.
class Gulir : public Kontrol {
 public:
  Gulir() { saring = Saring::HENTI; }
  float posisi() const { return _y; }
  float posisi_maks() const;
  void gulir_ke(float y);

 private:
  Vek2 _ukuran_min_isi() const override { return {0, 0}; }
  void _tata_anak() override;
  void _gambar(ImDrawList* dl) override;
  bool _klip() const override { return true; }
  bool _gulir_bisa() const override { return true; }
  void _gulir(float dy) override;
  void _seret(const Jari& j) override;

  float _y = 0, _tinggi_isi = 0;
};

}  // namespace mesin::ui
