#pragma once
// One window for the whole test or benchmark binary: making OGRE and a GL context costs most of a
// second, so every case of a binary draws into the same one.
#include <memory>

#include "mesin/grafis/jendela.hpp"
#include "mesin/inti/putaran.hpp"

namespace uji {

// The binary's window, made by the first call at that call's size and title; later calls return it.
inline mesin::Jendela& jendela_tunggal(int lebar, int tinggi, const char* judul) {
  static std::unique_ptr<mesin::Jendela> j = [&] {
    mesin::SetelanJendela s;
    s.lebar = lebar;
    s.tinggi = tinggi;
    s.judul = judul;
    return std::make_unique<mesin::Jendela>(s);
  }();
  return *j;
}

// `n` frames of the whole loop (input, waits, frame handlers, physics ticks) lasting `dt` each,
// each drawn into `jendela`.
inline void bingkai_putaran(mesin::Jendela& jendela, int n = 1, double dt = 1.0 / 60) {
  for (int i = 0; i < n; ++i) {
    jendela.masukan();
    mesin::Putaran::utama().bingkai_sekali(dt, &jendela);
  }
}

}  // namespace uji
