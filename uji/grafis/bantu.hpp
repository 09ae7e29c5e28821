#pragma once
// One window for the whole test binary (making OGRE and a GL context costs most of a second).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/ruang.hpp"

namespace uji {

inline mesin::Jendela& jendela() {
  static std::unique_ptr<mesin::Jendela> j = [] {
    mesin::SetelanJendela s;
    s.lebar = 320;
    s.tinggi = 240;
    s.judul = "uji grafis";
    return std::make_unique<mesin::Jendela>(s);
  }();
  return *j;
}

// Runs n frames of 1/60 s through the window.
inline void bingkai(int n = 1, double dt = 1.0 / 60) {
  for (int i = 0; i < n; ++i) jendela().bingkai(dt);
}

}  // namespace uji
