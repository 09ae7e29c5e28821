#pragma once
// Shared by the avatar and player tests: one window per binary, frames through the real loop, and
// the avatar's packaged files (written by the asset factory at build time) loaded through Isi.
#include <gtest/gtest.h>

#include <memory>

#include "mesin/aset/jalur_aset.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/putaran.hpp"
#include "skrip/avatar.hpp"
#include "skrip/isi.hpp"
#include "uji/bersama/jendela_tunggal.hpp"

#ifndef UJI_LEBAR
#define UJI_LEBAR 320
#define UJI_TINGGI 240
#endif

namespace uji {

inline mesin::Jendela& jendela(int lebar = UJI_LEBAR, int tinggi = UJI_TINGGI) {
  return jendela_tunggal(lebar, tinggi, "uji avatar");
}

// One frame of the loop lasting dt (physics ticks included), drawn into the window.
inline void bingkai(int n = 1, double dt = 1.0 / 60) { bingkai_putaran(jendela(), n, dt); }

inline mesin::Tugas<> _jalankan(mesin::Tugas<int> t, int* hasil) { *hasil = co_await std::move(t); }

// Loads the avatar's files once; gives the number of failures (-1 when it never finished).
inline int muat_avatar() {
  static int gagal = [] {
    if (!jendela().siap()) return -1;
    mesin::Lingkup l;
    int hasil = -1;
    l.jalankan(_jalankan(skrip::Isi::muat_jalur(skrip::Avatar::berkas()), &hasil));
    for (int i = 0; i < 5000 && hasil < 0; ++i) bingkai();
    return hasil;
  }();
  return gagal;
}

class DenganAvatar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(jendela().siap()) << "no window";
    ASSERT_TRUE(mesin::JalurAset::ada(skrip::Avatar::MODEL)) << "no generated tree in " << mesin::JalurAset::akar();
    ASSERT_EQ(muat_avatar(), 0);
  }
};

}  // namespace uji
