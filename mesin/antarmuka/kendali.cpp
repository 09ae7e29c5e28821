/*
 * Measures, lays out and paints the basic controls on ImGui draw lists: labels, buttons, a
 * one-line text field, images and a canvas of recorded shapes. Text of each control goes through
 * the same free functions, which pick a font by size, so what is measured for layout matches what
 * is drawn. Minimum-size methods and the matching draw methods share the same padding and the line
 * height of 1.16 times the font size, so the two must be changed together. Labels and canvases
 * keep their last layout or command list and rebuild it when something it depends on changes;
 * input methods only alter state or emit signals, and drawing reads that state.
 */
#include "mesin/antarmuka/kendali.hpp"

#include <OgreDataStream.h>
#include <OgreImage.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

#include "mesin/inti/sistem.hpp"
#include "mesin/inti/utf8.hpp"

namespace mesin::ui {

namespace {

// Falls back to ImGui's current font when no interface is active or it has no font for this size,
// so callers can use the result without a null check.
ImFont* font_untuk(float ukuran) {
  Antarmuka* a = Antarmuka::aktif();
  ImFont* f = a ? a->font(ukuran) : nullptr;
  return f ? f : ImGui::GetFont();
}

// Eight copies around the glyphs make the outline; cheap for the few labels that have one.
constexpr Vek2 ARAH_GARIS[] = {{-1, 0},        {1, 0},        {0, -1},       {0, 1},
                               {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};

}  // namespace

float lebar_teks(std::string_view t, float ukuran) {
  ImFont* f = font_untuk(ukuran);
  // The huge maximum width and zero wrap width keep ImGui from cutting or wrapping, so this is the
  // full width of the text.
  return f->CalcTextSizeA(ukuran, 1e9f, 0, t.data(), t.data() + t.size()).x;
}

// Splits at line breaks first, then wraps each paragraph to bungkus pixels; zero or less turns
// wrapping off. An empty paragraph still gives a row, so "a\n" yields two rows and an empty string
// one.
TataTeks tata_teks(std::string_view teks, float ukuran, float bungkus) {
  TataTeks h;
  ImFont* f = font_untuk(ukuran);
  h.tinggi_baris = ukuran;
  // ImGui's wrap function takes a scale relative to the font's own size, not a pixel size.
  const float skala = ukuran / f->FontSize;
  std::size_t awal = 0;
  while (true) {
    const std::size_t akhir = std::min(teks.find('\n', awal), teks.size());
    const char* a = teks.data() + awal;
    const char* z = teks.data() + akhir;
    if (bungkus <= 0 || a == z) {
      h.baris.emplace_back(a, z - a);
    } else {
      while (a < z) {
        const char* putus = f->CalcWordWrapPositionA(skala, a, z, bungkus);
        // If not even one character fits, one whole UTF-8 character is taken anyway. Without this
        // step the loop would stay at the same place for ever.
        if (putus <= a) putus = a + std::max<std::size_t>(1, utf8::urai({a, static_cast<std::size_t>(z - a)}).panjang);
        const char* ujung = putus;
        while (ujung > a && (ujung[-1] == ' ' || ujung[-1] == '\t')) --ujung;
        h.baris.emplace_back(a, ujung - a);
        // Blanks at a wrap belong to neither row: the loop above trims them from the end of this
        // row, and the next one starts past them, so they don't disturb centred or right-aligned
        // text.
        a = putus;
        while (a < z && (*a == ' ' || *a == '\t')) ++a;
      }
    }
    if (akhir >= teks.size()) break;
    awal = akhir + 1;
  }
  for (auto b : h.baris)
    h.lebar = std::max(h.lebar, f->CalcTextSizeA(ukuran, 1e9f, 0, b.data(), b.data() + b.size()).x);
  return h;
}

void gambar_teks(ImDrawList* dl, std::string_view t, float ukuran, Vek2 pos, Warna w, const GarisLuar& gl) {
  if (t.empty()) return;
  ImFont* f = font_untuk(ukuran);
  const char* a = t.data();
  const char* z = a + t.size();
  // Whole pixels keep the glyphs sharp; fractional positions come from centring.
  pos = {std::round(pos.x), std::round(pos.y)};
  if (gl.ukuran > 0 && gl.warna.a > 0) {
    // The outline copies are shifted by half the outline size but at least one pixel: size 6
    // shifts by 3, size 1 by 1 rather than 0.5. They are drawn before the text itself, which then
    // covers their middle.
    const float r = std::max(1.f, gl.ukuran * 0.5f);
    const auto c = gl.warna.abgr();
    for (Vek2 d : ARAH_GARIS) dl->AddText(f, ukuran, {pos.x + d.x * r, pos.y + d.y * r}, c, a, z);
  }
  dl->AddText(f, ukuran, {pos.x, pos.y}, w.abgr(), a, z);
}

// ---- Label ----

void Label::atur_teks(std::string t) {
  if (t == _teks) return;
  _teks = utf8::sah(t);
  _tata_usang = true;
}

// Lays the text out again only if the text, the wrap width or the font size has changed since the
// last call. Both the size calculation and drawing call it, so in a steady state neither wraps
// anything.
const TataTeks& Label::tata() const {
  // Zero means no wrapping, so a wrapped label with neither a rectangle nor a custom minimum width
  // yet is laid out unwrapped.
  const float lebar = bungkus ? std::max(persegi().w, ukuran_min_kustom.x) : 0;
  if (_tata_usang || lebar != _tata_lebar || ukuran() != _tata_ukuran) {
    _tata = tata_teks(_teks, ukuran(), lebar);
    _tata_lebar = lebar;
    _tata_ukuran = ukuran();
    _tata_usang = false;
  }
  return _tata;
}

Vek2 Label::_ukuran_min_isi() const {
  const TataTeks& t = tata();
  // Must use the same 1.16 as _gambar: three rows at size 20 ask for 69.6 pixels.
  const float tinggi = t.baris.size() * t.tinggi_baris * 1.16f;
  // Wrapped text asks for no width of its own: it takes what it is given.
  return {bungkus ? 0 : t.lebar, tinggi};
}

void Label::_gambar(ImDrawList* dl) {
  const TataTeks& t = tata();
  const Persegi4& r = persegi();
  const float lh = t.tinggi_baris * 1.16f;
  const float tinggi = t.baris.size() * lh;
  float y = r.y;
  // The spare height is negative when the text is taller than its rectangle; centred text then
  // sticks out equally above and below.
  if (rata_v == Rata::TENGAH) y += (r.h - tinggi) * 0.5f;
  else if (rata_v == Rata::AKHIR) y += r.h - tinggi;
  const Warna w = warna ? *warna : gaya().warna_teks;
  // Long texts in a scroll area draw only the lines that show.
  const float klip_atas = dl->GetClipRectMin().y, klip_bawah = dl->GetClipRectMax().y;
  for (auto b : t.baris) {
    // Skipped rows must still advance y, or the visible ones would move up.
    if (y + lh < klip_atas || y > klip_bawah) {
      y += lh;
      continue;
    }
    float x = r.x;
    if (rata_h != Rata::AWAL) {
      const float lw = lebar_teks(b, t.tinggi_baris);
      x += rata_h == Rata::TENGAH ? (r.w - lw) * 0.5f : r.w - lw;
    }
    // The 0.08 shift puts about half of the extra 0.16 line height above the glyphs.
    gambar_teks(dl, b, t.tinggi_baris, {x, y + lh * 0.08f}, w, garis_luar);
    y += lh;
  }
}

// ---- Tombol ----

const KotakGaya& Tombol::_kotak() const {
  // Pressed wins over hovered, and a disabled button shows neither. The button's own style, where
  // set, replaces the theme's for that state.
  const Gaya& g = gaya();
  const Antarmuka* a = Antarmuka::aktif();
  if (!nonaktif && _jari >= 0) return gaya_tekan ? *gaya_tekan : g.tombol_tekan;
  if (!nonaktif && a && a->sorot() == this) return gaya_sorot ? *gaya_sorot : g.tombol_sorot;
  return gaya_normal ? *gaya_normal : g.tombol_normal;
}

Vek2 Tombol::_ukuran_min_isi() const {
  const float u = ukuran_font > 0 ? ukuran_font : gaya().ukuran_font;
  // Padding comes from the normal style in every state, so hovering or pressing never changes the
  // size or moves the text.
  const float tepi = (gaya_normal ? *gaya_normal : gaya().tombol_normal).tepi;
  const float w = potong_teks ? 0 : lebar_teks(teks, u);
  return {w + 2 * tepi, u * 1.16f + 2 * tepi};
}

void Tombol::_gambar(ImDrawList* dl) {
  const Persegi4& r = persegi();
  const KotakGaya& k = _kotak();
  k.gambar(dl, r);
  const float u = ukuran_font > 0 ? ukuran_font : gaya().ukuran_font;
  Warna w = warna_teks ? *warna_teks : gaya().warna_teks;
  if (nonaktif) w.a *= 0.45f;
  const float lw = lebar_teks(teks, u);
  const float tepi = (gaya_normal ? *gaya_normal : gaya().tombol_normal).tepi;
  // Text that doesn't fit starts at the left padding and is clipped, so its beginning stays
  // readable; otherwise it is centred. With width 100 and padding 10, text wider than 80 is
  // clipped.
  const bool klip = lw > r.w - 2 * tepi;
  if (klip) dl->PushClipRect({r.x + tepi, r.y}, {r.x + r.w - tepi, r.y + r.h}, true);
  const float x = klip ? r.x + tepi : r.x + (r.w - lw) * 0.5f;
  gambar_teks(dl, teks, u, {x, r.y + (r.h - u * 1.16f) * 0.5f + u * 0.08f}, w, garis_luar);
  if (klip) dl->PopClipRect();
}

void Tombol::_tekan(const Jari& j) {
  if (!nonaktif) _jari = j.jari;
}

void Tombol::_lepas(const Jari& j, bool di_dalam) {
  // Only the finger recorded by the press can release the button. It is cleared before the signal
  // goes out, so a handler already finds the button released, and a button disabled while held
  // lets go without firing.
  if (_jari != j.jari) return;
  _jari = -1;
  if (di_dalam && !nonaktif) ditekan.pancar();
}

// ---- Isian ----

void Isian::atur_teks(std::string_view t) {
  std::string bersih = utf8::sah(t);
  // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so filtering byte by byte can't
  // split one. The unsigned cast matters: where char is signed, those bytes would be negative and
  // be dropped too.
  std::erase_if(bersih, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  if (batas > 0) bersih = std::string(utf8::potong(bersih, batas));
  // Setting text from code ignores dapat_diubah and emits no berubah, unlike sisipkan.
  _teks = bersih;
  _kursor = _teks.size();
  _susun_teks.clear();
}

void Isian::sisipkan(std::string_view t) {
  if (!dapat_diubah) return;
  std::string bersih = utf8::sah(t);
  // One line: breaks and other control characters are dropped.
  std::erase_if(bersih, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  if (batas > 0) {
    const std::size_t ada = utf8::panjang(_teks);
    if (ada >= batas) return;
    // Only what still fits is inserted: with a limit of 10 and 8 present, 5 new characters become
    // 2.
    bersih = std::string(utf8::potong(bersih, batas - ada));
  }
  if (bersih.empty()) return;
  _teks.insert(_kursor, bersih);
  _kursor += bersih.size();
  _susun_teks.clear();
  berubah.pancar(_teks);
}

void Isian::_susun(const std::string& t) { _susun_teks = utf8::sah(t); }

bool Isian::_aksi(Aksi a, bool) {
  // The cursor is a byte offset that must stay on a character boundary. Stepping back skips
  // continuation bytes (10xxxxxx): after the two-byte "é" it goes from 2 past 1 to 0.
  auto mundur = [this](std::size_t i) {
    if (i == 0) return i;
    do --i;
    while (i > 0 && (static_cast<unsigned char>(_teks[i]) & 0xC0) == 0x80);
    return i;
  };
  auto maju = [this](std::size_t i) {
    if (i >= _teks.size()) return _teks.size();
    return i + std::max<std::size_t>(1, utf8::urai(std::string_view(_teks).substr(i)).panjang);
  };
  switch (a) {
    case Aksi::KIRI:
      _kursor = mundur(_kursor);
      return true;
    case Aksi::KANAN:
      _kursor = maju(_kursor);
      return true;
    case Aksi::AWAL:
      _kursor = 0;
      return true;
    case Aksi::AKHIR:
      _kursor = _teks.size();
      return true;
    case Aksi::HAPUS_MUNDUR:
      if (dapat_diubah && _kursor > 0) {
        const std::size_t i = mundur(_kursor);
        _teks.erase(i, _kursor - i);
        _kursor = i;
        berubah.pancar(_teks);
      }
      return true;
    case Aksi::HAPUS:
      if (dapat_diubah && _kursor < _teks.size()) {
        _teks.erase(_kursor, maju(_kursor) - _kursor);
        berubah.pancar(_teks);
      }
      return true;
    case Aksi::TEMPEL:
      tempel(Sistem::papan_klip());
      return true;
    case Aksi::SALIN:
      Sistem::salin(_teks);
      return true;
    case Aksi::ENTER: {
      // Sends a copy, so a handler that clears the field doesn't change the string being
      // delivered.
      std::string t = _teks;
      dikirim.pancar(t);
      return true;
    }
    case Aksi::ESCAPE:
      if (Antarmuka* ui = Antarmuka::aktif()) ui->fokus(nullptr);
      return true;
    case Aksi::ATAS:
    case Aksi::BAWAH:
      return true;
  }
  return false;
}

void Isian::_tekan(const Jari&) {
  // The press position isn't used; gaining focus puts the cursor at the end.
  if (Antarmuka* ui = Antarmuka::aktif()) ui->fokus(this);
}

void Isian::_fokus_berubah(bool f) {
  if (!f) _susun_teks.clear();
  else _kursor = _teks.size();
}

Vek2 Isian::_ukuran_min_isi() const {
  const float tepi = gaya().isian_normal.tepi;
  // The width doesn't depend on the content, so the field doesn't grow while someone types.
  return {ukuran() * 4 + 2 * tepi, ukuran() * 1.16f + 2 * tepi};
}

void Isian::_gambar(ImDrawList* dl) {
  const Persegi4& r = persegi();
  const Gaya& g = gaya();
  const Antarmuka* ui = Antarmuka::aktif();
  const bool fokus = ui && ui->fokus() == this;
  (fokus ? g.isian_fokus : g.isian_normal).gambar(dl, r);
  const float tepi = g.isian_normal.tepi;
  const float u = ukuran();
  const float y = r.y + (r.h - u * 1.16f) * 0.5f + u * 0.08f;
  const float ruang = std::max(1.f, r.w - 2 * tepi);
  dl->PushClipRect({r.x + tepi, r.y}, {r.x + r.w - tepi, r.y + r.h}, true);
  if (_teks.empty() && _susun_teks.empty()) {
    gambar_teks(dl, petunjuk, u, {r.x + tepi, y}, g.isian_petunjuk);
  } else {
    // The composition shows at the cursor, underlined, until the input method commits it.
    const std::string tampil = _teks.substr(0, _kursor) + _susun_teks + _teks.substr(_kursor);
    const float xk = lebar_teks(std::string_view(tampil).substr(0, _kursor + _susun_teks.size()), u);
    // Scrolls only as far as needed to bring the cursor position back into range. With 100 pixels
    // of room, a cursor at 130 sets the offset to 30; moving it to 20 then lowers the offset to
    // 20.
    if (xk - _geser > ruang) _geser = xk - ruang;
    if (xk < _geser) _geser = xk;
    const float x0 = r.x + tepi - _geser;
    gambar_teks(dl, tampil, u, {x0, y}, g.isian_teks);
    if (!_susun_teks.empty()) {
      const float xs = lebar_teks(std::string_view(tampil).substr(0, _kursor), u);
      dl->AddLine({x0 + xs, y + u * 1.05f}, {x0 + xk, y + u * 1.05f}, g.isian_teks.abgr(), 1);
    }
  }
  if (fokus) {
    // An empty field puts the cursor at the start directly, because the branch above that draws
    // the hint doesn't update _geser.
    const float xk = _teks.empty() && _susun_teks.empty() ? 0
                                                          : lebar_teks(std::string_view(_teks).substr(0, _kursor), u) +
                                                                lebar_teks(_susun_teks, u) - _geser;
    dl->AddRectFilled({r.x + tepi + xk, y}, {r.x + tepi + xk + 2, y + u * 1.05f}, g.isian_kursor.abgr());
  }
  dl->PopClipRect();
}

// ---- Gambar ----

bool Gambar::muat(const std::string& jalur) {
  // Cleared first, so after a failed load _gambar draws nothing instead of the previous image.
  _id = 0;
  const std::string nama = "ui:" + jalur;
  try {
    auto& tm = Ogre::TextureManager::getSingleton();
    // Textures are shared by path: loading the same path again reuses the existing one without
    // reading the file.
    Ogre::TexturePtr t = tm.getByName(nama, Ogre::RGN_INTERNAL);
    if (!t) {
      std::ifstream f(jalur, std::ios::binary);
      if (!f) return false;
      std::string isi((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      if (isi.empty()) return false;
      // The stream reads straight from isi and doesn't free it, so isi must live until the image
      // is decoded.
      Ogre::DataStreamPtr ds(new Ogre::MemoryDataStream(isi.data(), isi.size(), false, true));
      Ogre::Image img;
      img.load(ds, "png");
      t = tm.loadImage(nama, Ogre::RGN_INTERNAL, img, Ogre::TEX_TYPE_2D, 0);
    }
    _w = static_cast<float>(t->getWidth());
    _h = static_cast<float>(t->getHeight());
    _id = static_cast<std::uintptr_t>(t->getHandle());
  } catch (const std::exception& e) {
    Sistem::log(std::string("gagal muat: ") + jalur);
    return false;
  }
  return true;
}

bool Gambar::pakai_tekstur(const std::string& nama) {
  _id = 0;
  Ogre::TexturePtr t = Ogre::TextureManager::getSingleton().getByName(nama, Ogre::RGN_INTERNAL);
  if (!t) t = Ogre::TextureManager::getSingleton().getByName(nama);
  if (!t) return false;
  _w = static_cast<float>(t->getWidth());
  _h = static_cast<float>(t->getHeight());
  _id = static_cast<std::uintptr_t>(t->getHandle());
  return true;
}

// Keeps the size and handle but not the pointer, so this call doesn't keep the texture alive, and
// a later change of its size needs another call.
bool Gambar::pakai_tekstur(const std::shared_ptr<Ogre::Texture>& t) {
  _id = 0;
  if (!t) return false;
  _w = static_cast<float>(t->getWidth());
  _h = static_cast<float>(t->getHeight());
  _id = static_cast<std::uintptr_t>(t->getHandle());
  return true;
}

void Gambar::_gambar(ImDrawList* dl) {
  if (!_id || _w <= 0 || _h <= 0) return;
  Persegi4 r = persegi();
  if (pas) {
    // The smaller ratio fits the whole image: 200x100 in a 100x100 rectangle becomes 100x50, 25
    // pixels down. Without pas it is stretched to fill.
    const float s = std::min(r.w / _w, r.h / _h);
    const float w = _w * s, h = _h * s;
    r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
  }
  dl->AddImage(reinterpret_cast<ImTextureID>(_id), {r.x, r.y}, {r.x + r.w, r.y + r.h}, {0, 0}, {1, 1}, warna.abgr());
}

// ---- Pelukis, Kanvas ----

void Pelukis::lingkaran(Vek2 pusat, float r, Warna w, int segmen) {
  _perintah.push_back({0, pusat, r, 0, 0, 0, 0, 0, segmen, w, {}});
}

void Pelukis::busur(Vek2 pusat, float r, float a0, float a1, int segmen, Warna w, float tebal) {
  _perintah.push_back({1, pusat, r, a0, a1, tebal, 0, 0, segmen, w, {}});
}

void Pelukis::teks(Vek2 dasar, std::string_view t, float ukuran, Warna w, float lebar) {
  _perintah.push_back({2, dasar, 0, 0, 0, 0, ukuran, lebar, 0, w, utf8::sah(t)});
}

void Kanvas::_gambar(ImDrawList* dl) {
  const Persegi4& r = persegi();
  // _lukis runs only when marked stale or resized. Commands are stored relative to the canvas
  // corner, so moving the canvas just replays them at the new place.
  if (_usang || r.w != _ukuran_lalu.x || r.h != _ukuran_lalu.y) {
    _pelukis._kosongkan();
    _lukis(_pelukis);
    _usang = false;
    _ukuran_lalu = {r.w, r.h};
    ++_jumlah_lukis;
  }
  for (const auto& p : _pelukis.perintah()) {
    const ImVec2 c{r.x + p.p.x, r.y + p.p.y};
    switch (p.jenis) {
      case 0:
        dl->AddCircleFilled(c, p.r, p.w.abgr(), p.segmen);
        break;
      case 1: {
        const bool penuh = std::abs(p.a1 - p.a0) >= 2 * std::numbers::pi_v<float> - 1e-4f;
        // A full circle stops one segment short and lets the closed stroke draw the last edge, so
        // the start point isn't doubled. With 32 segments the arc covers 31 and closing adds the
        // 32nd.
        dl->PathArcTo(c, p.r, p.a0, penuh ? p.a0 + 2 * std::numbers::pi_v<float> * (1 - 1.f / p.segmen) : p.a1,
                      penuh ? p.segmen - 1 : p.segmen);
        dl->PathStroke(p.w.abgr(), penuh ? ImDrawFlags_Closed : 0, p.tebal);
        break;
      }
      case 2: {
        ImFont* f = font_untuk(p.ukuran);
        // Recorded text is placed by its baseline while ImGui wants the top, so the scaled ascent
        // is subtracted: an ascent of 24 at font size 32 becomes 12 at size 16.
        const float naik = f->Ascent * (p.ukuran / f->FontSize);
        float x = c.x;
        if (p.lebar > 0) x += (p.lebar - lebar_teks(p.teks, p.ukuran)) * 0.5f;
        gambar_teks(dl, p.teks, p.ukuran, {x, c.y - naik}, p.w);
        break;
      }
    }
  }
}

}  // namespace mesin::ui
