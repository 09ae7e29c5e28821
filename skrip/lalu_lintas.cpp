#include "skrip/lalu_lintas.hpp"

namespace skrip {

LaluLintas::LaluLintas(mesin::Ruang& ruang) : mesin::Simpul(ruang, "lalu_lintas") {
  atur_proses([this](double dt) {
    if (aktif) perbarui(dt);
  });
}

void LaluLintas::tambah(mesin::Simpul* node, float sudut_awal, float r_lajur, float arah, float laju) {
  if (!node || r_lajur <= 0) return;
  Mobil m{node, sudut_awal, r_lajur, arah, laju / r_lajur};
  _mobil.push_back(m);
  _letakkan(_mobil.back());
}

void LaluLintas::_letakkan(const Mobil&) {}

void LaluLintas::perbarui(double) {}

}  // namespace skrip
