/*
 * Turns a few dimensions into groups of boxes, cylinders and balls appended to the Model the
 * caller passes in; nothing is returned. Turned parts pair an offset with a matching rotation, so
 * position and facing must change together. Functions that vary their output draw from the
 * caller's Acak, whose state moves on with each draw. The number and order of draws are therefore
 * part of the result: one extra draw changes whatever is built later from the same generator.
 */
#include "alat/pabrik/bagian.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pabrik {

namespace {
constexpr float PI = std::numbers::pi_v<float>;

constexpr Warna WARNA_BUKU[] = {Warna::MERAH,  Warna::BIRU, Warna::KUNING, Warna::DAUN,      Warna::BIRU_TUA,
                                Warna::ORANYE, Warna::UNGU, Warna::KREM,   Warna::MERAH_TUA, Warna::TOSKA};
}  // namespace

// Each result is also the next state, and zero would stay zero under shifts and XOR; seed 0 avoids
// that because the constructor turns it into 1.
std::uint32_t Acak::berikut() {
  // xorshift32
  _s ^= _s << 13;
  _s ^= _s >> 17;
  _s ^= _s << 5;
  return _s;
}

// Dropping the low 8 bits leaves 24, which a float holds exactly, so the fraction runs from 0 to
// just below 1.
float Acak::antara(float a, float b) { return a + (b - a) * float(berikut() >> 8) / float(1u << 24); }

// n must be positive, since 0 would mean a modulo by zero.
int Acak::pilih(int n) { return int(berikut() % std::uint32_t(n)); }

void kaki_empat(Model& m, float lebar, float dalam, float tinggi, float tebal, float masuk, Warna w, Kaki jenis,
                float y0) {
  // Leg centres: a 1.6 wide top with masuk 0.04 and tebal 0.05 gives x = 0.8 - 0.04 - 0.025 =
  // 0.735.
  const float x = lebar / 2 - masuk - tebal / 2, z = dalam / 2 - masuk - tebal / 2;
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sz : {-1.0f, 1.0f}) {
      const Vek3 dasar{sx * x, y0, sz * z};
      if (jenis == Kaki::bulat) m.tabung(dasar, tebal / 2, tinggi, w, 8);
      else m.balok(dasar, {tebal, tinggi, tebal}, w);
    }
  }
}

void bantal(Model& m, Vek3 dasar, Vek3 ukuran, Warna w, float yaw) {
  const float bawah = ukuran.y * 0.6f;
  m.balok(dasar, {ukuran.x, bawah, ukuran.z}, w, Bahan::cat, yaw);
  const g::Rotasi r = g::rotasi_sumbu({0, 1, 0}, yaw);
  m.bentuk(
      g::bola(1, 12, 4),
      {.posisi = dasar + Vek3{0, bawah, 0}, .rotasi = r, .skala = {ukuran.x * 0.5f, ukuran.y - bawah, ukuran.z * 0.5f}},
      w);
  // The dome alone leaves the corners bare: a lower, square cap keeps the footprint full.
  m.bentuk(g::kotak({1, 1, 1}),
           {.posisi = dasar + Vek3{0, bawah + (ukuran.y - bawah) * 0.25f, 0},
            .rotasi = r,
            .skala = {ukuran.x * 0.92f, (ukuran.y - bawah) * 0.5f, ukuran.z * 0.92f}},
           w);
}

void deret_buku(Model& m, Vek3 kiri, float lebar, float tinggi_maks, float dalam, Acak& acak) {
  float x = kiri.x;
  const float akhir = kiri.x + lebar;
  while (x < akhir - 0.02f) {
    // The last book is trimmed to the space left, which the loop condition keeps above 0.02.
    const float tebal = std::min(acak.antara(0.025f, 0.06f), akhir - x);
    const float tinggi = tinggi_maks * acak.antara(0.7f, 1.0f);
    const float d = dalam * acak.antara(0.75f, 0.95f);
    const Warna w = WARNA_BUKU[acak.pilih(int(std::size(WARNA_BUKU)))];
    if (acak.pilih(9) == 0 && x + tinggi * 0.8f < akhir) {
      // now and then a short stack lying flat
      const int n = 1 + acak.pilih(3);
      for (int i = 0; i < n; ++i)
        m.balok({x + tinggi * 0.4f, kiri.y + i * tebal, kiri.z + dalam / 2}, {tinggi * 0.8f, tebal * 0.95f, d},
                WARNA_BUKU[acak.pilih(int(std::size(WARNA_BUKU)))]);
      x += tinggi * 0.8f + 0.01f;
      continue;
    }
    m.balok({x + tebal / 2, kiri.y, kiri.z + dalam / 2}, {tebal * 0.95f, tinggi, d}, w);
    x += tebal;
  }
}

void roda(Model& m, Vek3 pusat, float r, float lebar, Warna ban, Warna velg) {
  const g::Rotasi sumbu_x = g::rotasi_sumbu({0, 0, 1}, PI / 2);
  // 16 sides put a vertex straight down, so the tyre touches the floor exactly.
  m.bentuk(g::silinder(r, r, lebar, 16, 1), {.posisi = pusat, .rotasi = sumbu_x}, ban);
  // The hub goes on the face pointing away from x = 0; a wheel centred there gets it on +X.
  const float sisi = pusat.x < 0 ? -1.0f : 1.0f;
  m.bentuk(g::silinder(r * 0.6f, r * 0.6f, 0.02f, 10, 1),
           {.posisi = pusat + Vek3{sisi * lebar / 2, 0, 0}, .rotasi = sumbu_x}, velg);
}

void jendela(Model& m, Vek3 pusat_bawah, float hadap, const Jendela& j, Acak& acak) {
  // A 10 wide façade with jarak_x 3 gets 3 columns, at -3, 0 and 3; max keeps one window on a
  // façade narrower than the pitch.
  const int kolom = std::max(1, int(std::floor(j.lebar / j.jarak_x)));
  const int baris = std::max(1, int(std::floor((j.tinggi - j.y0) / j.jarak_y)));
  const g::Rotasi r = g::rotasi_sumbu({0, 1, 0}, hadap);
  const float x0 = -(kolom - 1) * j.jarak_x / 2;
  for (int b = 0; b < baris; ++b) {
    for (int k = 0; k < kolom; ++k) {
      const Vek3 lokal{x0 + k * j.jarak_x, j.y0 + b * j.jarak_y, 0.03f};
      const bool terang = acak.antara(0, 1) < j.nyala;
      m.bentuk(g::kotak({j.kaca_x, j.kaca_y, 0.08f}), {.posisi = pusat_bawah + g::putar(r, lokal), .rotasi = r},
               terang ? Warna::LAMPU : j.kaca, terang ? Bahan::nyala : Bahan::cat);
    }
  }
}

void bilah(Model& m, Vek3 dari, Vek3 ke, float lebar, float tebal, Warna w, Bahan b) {
  const Vek3 d = ke - dari;
  const float datar = std::sqrt(d.x * d.x + d.z * d.z);
  // The length lies on the box's local Z. A rising slat needs a negative pitch, because a positive
  // turn about X lowers +Z.
  const float yaw = std::atan2(d.x, d.z), pitch = std::atan2(-d.y, datar);
  m.bentuk(g::kotak({lebar, tebal, g::panjang(d)}),
           {.posisi = (dari + ke) * 0.5f, .rotasi = g::rotasi_euler({pitch, yaw, 0})}, w, b);
}

void rimbun(Model& m, Vek3 pusat, float r, int jumlah, Warna w, Acak& acak, float pipih) {
  m.bola(pusat, {r, r * pipih, r}, w, 8, 5);
  for (int i = 0; i < jumlah; ++i) {
    const float a = acak.antara(0, 2 * PI);
    const float jauh = r * acak.antara(0.45f, 0.75f);
    const float rr = r * acak.antara(0.45f, 0.7f);
    const Vek3 p = pusat + Vek3{std::cos(a) * jauh, acak.antara(-0.25f, 0.45f) * r, std::sin(a) * jauh};
    m.bola(p, {rr, rr * pipih, rr}, w, 8, 4);
  }
}

}  // namespace pabrik
