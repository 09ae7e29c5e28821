/*
 * Makes the flat style boxes and assembles a fresh theme from them and the class constants, while
 * jangkar hands placement straight on to the control.
 */
#include "skrip/tema.hpp"

namespace skrip {

using mesin::ui::KotakGaya;
using mesin::ui::Warna;

KotakGaya Tema::kotak(Warna warna, float sudut, Warna garis, float tebal) {
  KotakGaya k;
  k.isi = warna;
  k.sudut = sudut;
  k.tepi = TEPI_KOTAK;
  // Without a positive thickness the border colour is ignored and the box keeps its default border
  // fields.
  if (tebal > 0) {
    k.garis = garis;
    k.tebal = tebal;
  }
  return k;
}

std::shared_ptr<mesin::ui::Gaya> Tema::buat() {
  auto g = std::make_shared<mesin::ui::Gaya>();
  g->ukuran_font = UKURAN_FONT;
  g->warna_teks = {1, 1, 1, 1};
  g->tombol_normal = kotak({0.1f, 0.12f, 0.18f, 0.8f});
  g->tombol_sorot = kotak({0.16f, 0.2f, 0.3f, 0.9f});
  g->tombol_tekan = kotak(UTAMA_TUA);
  g->tombol_fokus = KotakGaya{};
  g->tombol_fokus.kosong = true;
  g->tombol_jarak_ikon = 8;
  g->isian_normal = kotak({1, 1, 1, 0.95f});
  // Focus shows as full opacity and a 2 px border in the main colour.
  g->isian_fokus = kotak({1, 1, 1, 1}, 8, UTAMA, 2);
  g->isian_teks = Warna::hex(0x1a1a1a);
  g->isian_petunjuk = Warna::hex(0x777777);
  g->isian_kursor = Warna::hex(0x1a1a1a);
  return g;
}

void Tema::jangkar(mesin::ui::Kontrol& c, mesin::ui::Preset preset, float kiri, float atas, float kanan, float bawah) {
  c.jangkar(preset, kiri, atas, kanan, bawah);
}

}  // namespace skrip
