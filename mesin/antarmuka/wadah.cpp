/*
 * Measures, places and draws the container controls. Measuring goes up the tree, with each
 * container asking its visible children for ukuran_min(), and placing comes back down, with
 * _tata_anak giving each child its rectangle through _letakkan. Alir and Gulir also keep state
 * from the last layout: Alir its width, because its height depends on it, and Gulir its content
 * height, which limits scrolling. Until Gulir has been laid out once, its scroll range is zero.
 */
#include "mesin/antarmuka/wadah.hpp"

#include <imgui.h>

#include <algorithm>

namespace mesin::ui {

void Latar::_gambar(ImDrawList* dl) {
  const Persegi4& r = persegi();
  if (warna.a > 0) dl->AddRectFilled({r.x, r.y}, {r.x + r.w, r.y + r.h}, warna.abgr());
}

// Children lie on top of one another, so the largest width and height count, not the sum. Children
// of 100x20 and 60x40 with a margin of 8 need 116x56.
Vek2 Panel::_ukuran_min_isi() const {
  const float t = kotak_kini().tepi;
  Vek2 m{0, 0};
  for (auto& a : anak())
    if (a->tampil) {
      const Vek2 u = a->ukuran_min();
      m = {std::max(m.x, u.x), std::max(m.y, u.y)};
    }
  return {m.x + 2 * t, m.y + 2 * t};
}

void Panel::_tata_anak() {
  const float t = kotak_kini().tepi;
  const Persegi4& r = persegi();
  // A panel smaller than its two margins gives its children size 0, never a negative one.
  for (auto& a : anak())
    if (a->tampil) a->_letakkan({r.x + t, r.y + t, std::max(0.f, r.w - 2 * t), std::max(0.f, r.h - 2 * t)});
}

void Panel::_gambar(ImDrawList* dl) { kotak_kini().gambar(dl, persegi()); }

// ---- Deret ----

Vek2 Deret::_ukuran_min_isi() const {
  float panjang = 0, silang = 0;
  int n = 0;
  for (auto& a : anak()) {
    if (!a->tampil) continue;
    const Vek2 u = a->ukuran_min();
    panjang += _mendatar ? u.x : u.y;
    silang = std::max(silang, _mendatar ? u.y : u.x);
    ++n;
  }
  // Hidden children take no gap, and an empty group stays at 0 instead of going to minus one gap.
  if (n > 1) panjang += jarak * (n - 1);
  return _mendatar ? Vek2{panjang, silang} : Vek2{silang, panjang};
}

void Deret::_tata_anak() {
  const Persegi4& r = persegi();
  std::vector<Kontrol*> tampak;
  for (auto& a : anak())
    if (a->tampil) tampak.push_back(a.get());
  // Must come before the gap sums below: size() - 1 on an empty vector would wrap around to a huge
  // number.
  if (tampak.empty()) return;
  const float total = _mendatar ? r.w : r.h;
  std::vector<float> ukuran(tampak.size());
  float jumlah_min = jarak * (tampak.size() - 1);
  for (std::size_t i = 0; i < tampak.size(); ++i) {
    const Vek2 u = tampak[i]->ukuran_min();
    ukuran[i] = _mendatar ? u.x : u.y;
    jumlah_min += ukuran[i];
  }
  // Spare length by ratio; a child whose share would be below its minimum keeps its minimum and
  // leaves the share to the others.
  std::vector<bool> luas(tampak.size());
  bool ada_luas = false;
  for (std::size_t i = 0; i < tampak.size(); ++i) {
    luas[i] = _mendatar ? tampak[i]->melebar : tampak[i]->meninggi;
    ada_luas = ada_luas || luas[i];
  }
  if (ada_luas && total > jumlah_min) {
    float ruang = total - jarak * (tampak.size() - 1);
    std::vector<bool> tetap(tampak.size(), false);
    for (std::size_t i = 0; i < tampak.size(); ++i)
      if (!luas[i]) {
        tetap[i] = true;
        ruang -= ukuran[i];
      }
    // Each repeat fixes at least one more child, so the loop ends. With 300 free, no gap, equal
    // ratios and minimums 200 and 40, the first child's share of 150 is too small, so it keeps 200
    // and the second round gives the other 100.
    for (bool ulang = true; ulang;) {
      ulang = false;
      float rasio = 0;
      for (std::size_t i = 0; i < tampak.size(); ++i)
        if (!tetap[i]) rasio += tampak[i]->rasio;
      // Nobody is left to take a share, so the sizes stay at the minimums and division by zero is
      // avoided.
      if (rasio <= 0) break;
      for (std::size_t i = 0; i < tampak.size(); ++i) {
        if (tetap[i]) continue;
        const Vek2 u = tampak[i]->ukuran_min();
        const float min = _mendatar ? u.x : u.y;
        if (ruang * tampak[i]->rasio / rasio < min) {
          tetap[i] = true;
          ukuran[i] = min;
          ruang -= min;
          ulang = true;
        }
      }
      if (!ulang)
        for (std::size_t i = 0; i < tampak.size(); ++i)
          if (!tetap[i]) ukuran[i] = ruang * tampak[i]->rasio / rasio;
    }
    jumlah_min = total;
  }
  float pos = 0;
  // Only a group without expanding children is shifted: 80 spare gives 40 for TENGAH and 80 for
  // AKHIR. When space is short, pos stays 0 and the children run past the far end.
  if (!ada_luas && total > jumlah_min) {
    if (rata == Rata::TENGAH) pos = (total - jumlah_min) * 0.5f;
    else if (rata == Rata::AKHIR) pos = total - jumlah_min;
  }
  for (std::size_t i = 0; i < tampak.size(); ++i) {
    if (_mendatar) tampak[i]->_letakkan({r.x + pos, r.y, ukuran[i], r.h});
    else tampak[i]->_letakkan({r.x, r.y + pos, r.w, ukuran[i]});
    pos += ukuran[i] + jarak;
  }
}

// ---- Alir ----

float Alir::_tinggi_untuk(float lebar) const {
  float x = 0, y = 0, baris = 0;
  bool pertama = true;
  for (auto& a : anak()) {
    if (!a->tampil) continue;
    const Vek2 u = a->ukuran_min();
    // x already includes the gap after the previous child. At width 100 and gap 4, children of 40
    // start at 0 and 44, and the third would end at 128, so it wraps. The break rule must match
    // the one in _tata_anak, or the measured height is wrong.
    if (!pertama && x + u.x > lebar) {
      y += baris + jarak_v;
      x = 0;
      baris = 0;
    }
    x += u.x + jarak_h;
    baris = std::max(baris, u.y);
    pertama = false;
  }
  return pertama ? 0 : y + baris;
}

// Before the first layout _lebar_akhir is 0, so the height is worked out for the widest child's
// width.
Vek2 Alir::_ukuran_min_isi() const {
  float lebar = 0;
  for (auto& a : anak())
    if (a->tampil) lebar = std::max(lebar, a->ukuran_min().x);
  // The height follows the width it was last given, as wrapped text does.
  return {lebar, _tinggi_untuk(std::max(lebar, _lebar_akhir))};
}

void Alir::_tata_anak() {
  const Persegi4& r = persegi();
  _lebar_akhir = r.w;
  std::vector<Kontrol*> baris;
  float y = 0;
  // Places the collected line at y, then moves y down and empties the line. The line must not be
  // empty, because of size() - 1.
  auto letakkan = [&] {
    float lebar = 0, tinggi = 0;
    int luas = 0;
    for (Kontrol* k : baris) {
      const Vek2 u = k->ukuran_min();
      lebar += u.x;
      tinggi = std::max(tinggi, u.y);
      luas += k->melebar;
    }
    lebar += jarak_h * (baris.size() - 1);
    const float sisa = std::max(0.f, r.w - lebar);
    float x = 0;
    for (Kontrol* k : baris) {
      const Vek2 u = k->ukuran_min();
      // Spare width is split equally, not by ratio: 76 left over for two expanding children adds
      // 38 to each.
      const float w = u.x + (k->melebar && luas ? sisa / luas : 0);
      k->_letakkan({r.x + x, r.y + y, w, tinggi});
      x += w + jarak_h;
    }
    y += tinggi + jarak_v;
    baris.clear();
  };
  float x = 0;
  for (auto& a : anak()) {
    if (!a->tampil) continue;
    const float w = a->ukuran_min().x;
    if (!baris.empty() && x + w > r.w) {
      letakkan();
      x = 0;
    }
    baris.push_back(a.get());
    x += w + jarak_h;
  }
  if (!baris.empty()) letakkan();
}

// ---- Gulir ----

float Gulir::posisi_maks() const { return std::max(0.f, _tinggi_isi - persegi().h); }

void Gulir::gulir_ke(float y) { _y = std::clamp(y, 0.f, posisi_maks()); }

void Gulir::_gulir(float dy) { _y = std::clamp(_y + dy, 0.f, posisi_maks()); }

// Dragging down lowers the offset, so the content follows the finger.
void Gulir::_seret(const Jari& j) { _y = std::clamp(_y - j.gerak.y, 0.f, posisi_maks()); }

void Gulir::_tata_anak() {
  const Persegi4& r = persegi();
  for (auto& a : anak()) {
    if (!a->tampil) continue;
    // Content is at least as tall as the view, so a short child fills it and cannot scroll.
    _tinggi_isi = std::max(r.h, a->ukuran_min().y);
    // The content may have shrunk or the view grown since the last layout, so the old offset is
    // limited again before use.
    _y = std::clamp(_y, 0.f, posisi_maks());
    a->_letakkan({r.x, r.y - _y, r.w, _tinggi_isi});
    return;
  }
  _tinggi_isi = 0;
}

void Gulir::_gambar(ImDrawList* dl) {
  const float maks = posisi_maks();
  if (maks <= 0) return;
  // A thin bar at the right edge tells how far the text goes.
  const Persegi4& r = persegi();
  // The bar covers the visible fraction, but at least 24 so that it stays visible. A view of 200
  // over content of 800 gives a bar of 50, and at offset 300 of 600 it starts 75 down.
  const float h = std::max(24.f, r.h * r.h / _tinggi_isi);
  const float y = r.y + (r.h - h) * (_y / maks);
  dl->AddRectFilled({r.x + r.w - 5, y}, {r.x + r.w - 1, y + h}, Warna{1, 1, 1, 0.35f}.abgr(), 2);
}

}  // namespace mesin::ui
