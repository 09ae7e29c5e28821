#include "skrip/lalu_lintas.hpp"

#include <cmath>

namespace skrip {

namespace {
constexpr float PI = 3.14159265358979f;
constexpr float DUA_PI = 2 * PI;
}  // namespace

const std::array<const char*, 10> LaluLintas::MODEL = {
    "mobil/sedan",      "mobil/taxi",     "mobil/suv",       "mobil/sedan-sports",
    "mobil/van",        "mobil/truck",    "mobil/ambulance", "mobil/hatchback-sports",
    "mobil/suv-luxury", "mobil/delivery",
};

LaluLintas::LaluLintas(mesin::Ruang& ruang) : mesin::Simpul(ruang, "lalu_lintas") {
  atur_proses([this](double dt) {
    if (aktif) perbarui(dt);
  });
}

float LaluLintas::bungkus(float s) {
  s = std::fmod(s, DUA_PI);
  if (s < 0) s += DUA_PI;
  return s >= DUA_PI ? 0.0f : s;  // fmod of a value just under 0 can round up to 2pi
}

float LaluLintas::sudut_awal(int i) { return DUA_PI * static_cast<float>(i) / 10; }
float LaluLintas::laju(int i) { return 7.0f + 1.5f * static_cast<float>(i % 3); }

void LaluLintas::tambah(mesin::Simpul* node, float sudut_awal, float r_lajur, float arah, float laju) {
  if (!node || r_lajur <= 0) return;
  Mobil m{node, bungkus(sudut_awal), r_lajur, arah >= 0 ? 1.0f : -1.0f, laju / r_lajur};
  _mobil.push_back(m);
  _letakkan(_mobil.back());
}

void LaluLintas::_letakkan(const Mobil& m) {
  if (!m.node) return;
  m.node->atur_posisi({m.r * std::cos(m.s), 0, m.r * std::sin(m.s)});
  // Models face their local +Z; yaw -s turns it along the direction of increasing angle.
  m.node->atur_yaw(m.arah > 0 ? -m.s : -m.s + PI);
}

void LaluLintas::perbarui(double dt) {
  for (Mobil& m : _mobil) {
    m.s = bungkus(m.s + m.arah * m.w * static_cast<float>(dt));
    _letakkan(m);
  }
}

}  // namespace skrip
