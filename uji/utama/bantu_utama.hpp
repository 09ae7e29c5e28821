#pragma once
// Shared by the controller's tests: one loop, one window and one interface per binary, frames
// driven through the real loop (input, ticks, processing, drawing), the avatar's files loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "mesin/antarmuka/kontrol.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/inti/putaran.hpp"
#include "skrip/avatar.hpp"
#include "skrip/isi.hpp"

namespace uji {

struct Klien {
  mesin::Putaran putaran;
  std::unique_ptr<mesin::Jendela> jendela;
  std::unique_ptr<mesin::ui::Antarmuka> antarmuka;
};

inline Klien& klien(int lebar = 480, int tinggi = 270) {
  static Klien* k = [&] {
    auto* baru = new Klien;
    mesin::SetelanJendela s;
    s.lebar = lebar;
    s.tinggi = tinggi;
    s.judul = "uji utama";
    baru->jendela = std::make_unique<mesin::Jendela>(s);
    baru->antarmuka = std::make_unique<mesin::ui::Antarmuka>(*baru->jendela);
    return baru;
  }();
  return *k;
}

inline void bingkai(int n = 1, double dt = 1.0 / 60) {
  auto& k = klien();
  for (int i = 0; i < n; ++i) {
    k.jendela->masukan();
    k.putaran.bingkai_sekali(dt, k.jendela.get());
  }
}

// Frames until `f` holds or `detik` of real time pass.
template <class F>
bool sampai(F f, double detik = 20) {
  const auto batas = std::chrono::steady_clock::now() + std::chrono::duration<double>(detik);
  while (!f()) {
    if (std::chrono::steady_clock::now() > batas) return false;
    bingkai();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return true;
}

inline mesin::Tugas<> _jalankan(mesin::Tugas<int> t, int* hasil) { *hasil = co_await t; }

// Loads the avatar's files once; the number of failures (-1 when it never finished).
inline int muat_avatar() {
  static int gagal = [] {
    mesin::Lingkup l;
    int hasil = -1;
    l.jalankan(_jalankan(skrip::Isi::muat_jalur(skrip::Avatar::berkas()), &hasil));
    sampai([&] { return hasil >= 0; }, 60);
    return hasil;
  }();
  return gagal;
}

}  // namespace uji
