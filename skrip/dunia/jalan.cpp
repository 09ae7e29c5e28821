// The ring road, sidewalks, fence, sports courts and the traffic node.
#include "skrip/dunia.hpp"

#include "skrip/lalu_lintas.hpp"

namespace skrip {

void Dunia::_jalan_lingkar() {}
void Dunia::_trotoar() {}
void Dunia::_pagar() {}

Ogre::Vector3 Dunia::_titik_lapangan(float sudut_derajat) {
  return _di_cincin(Ogre::Degree(sudut_derajat).valueRadians(), R_LAPANGAN, 0);
}

void Dunia::_semua_lapangan() {
  for (const auto& l : LAPANGAN) {
    const Ogre::Vector3 c = _titik_lapangan(l.sudut_derajat);
    _lapangan(l.jenis, c, Ogre::Degree(l.sudut_derajat).valueRadians());
    _titik_bebas.push_back(c);
  }
}

void Dunia::_lapangan(const std::string&, const Ogre::Vector3&, float) {}
void Dunia::_garis(mesin::Simpul&, const Ogre::Vector3&, const Ogre::Vector3&) {}
void Dunia::_bingkai_garis(mesin::Simpul&, float, float, const Ogre::Vector3&) {}
void Dunia::_lalu_lintas() {}

}  // namespace skrip
