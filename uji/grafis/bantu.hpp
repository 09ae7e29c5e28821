#pragma once
// One window for the whole test binary (making OGRE and a GL context costs most of a second).
#include <gtest/gtest.h>

#include <cstdlib>

#include "mesin/grafis/ruang.hpp"
#include "uji/bersama/jendela_tunggal.hpp"

namespace uji {

inline mesin::Jendela& jendela() { return jendela_tunggal(320, 240, "uji grafis"); }

// Runs n frames of 1/60 s through the window.
inline void bingkai(int n = 1, double dt = 1.0 / 60) {
  for (int i = 0; i < n; ++i) jendela().bingkai(dt);
}

}  // namespace uji
