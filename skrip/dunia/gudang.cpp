// The logistics hub.
#include "skrip/dunia.hpp"

namespace skrip {

void Dunia::_langkah_gudang() { _gudang(ASAL_GUDANG); }
void Dunia::_gudang(const Ogre::Vector3&) {}
void Dunia::_rak_gudang(const Ogre::Vector3&, float, float) {}
void Dunia::_konveyor(const Ogre::Vector3&, float) {}
mesin::Simpul* Dunia::_forklift() { return nullptr; }
mesin::Simpul* Dunia::_truk_boks() { return nullptr; }

}  // namespace skrip
