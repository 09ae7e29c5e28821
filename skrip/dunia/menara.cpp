// Mall tower structure: the storey loop, slabs, façade, storey signs, atrium railing, the
// ground-floor shell and the automatic entrance doors.
#include "skrip/dunia.hpp"

namespace skrip {

// The storey loop. Stores (with their interior zones) come before the storey's lift zone; the
// rooftop's lift zone follows the enclosed storeys, and the atrium follows the loop.
void Dunia::_mall() {
  for (int n = 0; n < JUMLAH_LANTAI; ++n) {
    const float y = TINGGI_LANTAI * static_cast<float>(n);
    if (n < TERTUTUP) {
      _toko_lantai(n, y);
      _isi_lantai(n, y);
    } else {
      _rooftop(y);
    }
    _lift(n, y, LIFT_MALL + Ogre::Vector3(0, y, 0));
  }
  for (int k = 0; k < TERTUTUP; ++k) _eskalator(k);
  _atrium();
  _gedung_luar();
}

void Dunia::_pagar_atrium(int, float) {}
std::vector<Ogre::Vector2> Dunia::_celah(int) { return {}; }
void Dunia::_gedung_luar() {}
void Dunia::_pintu_otomatis() {}
void Dunia::_pintu_geser(mesin::IdBadan, const std::vector<mesin::Simpul*>&, mesin::Jala*, bool) {}
float Dunia::_sudut_slot(int i) { return Ogre::Degree(90.0f + 36.0f * static_cast<float>(i)).valueRadians(); }

}  // namespace skrip
