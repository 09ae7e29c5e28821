// Concept and catalogue store interiors.
#include "skrip/dunia.hpp"

namespace skrip {

bool Dunia::_isi_konsep(mesin::Simpul&, const std::string&, const std::string&, const std::string&) { return false; }
mesin::Simpul* Dunia::_holo(mesin::Simpul&, const Ogre::Vector2&, const Ogre::Vector3&, const std::string&, float) {
  return nullptr;
}
void Dunia::_busur_lokal(mesin::Simpul&, float, float, float, const std::string&) {}

}  // namespace skrip
