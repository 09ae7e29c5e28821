// The atrium, the concierge and wayfinding.
#include "skrip/dunia.hpp"

namespace skrip {

void Dunia::_atrium() {}
void Dunia::_layar(const Ogre::Vector3&, float, const Ogre::Vector2&, const std::string&, const std::string&,
                   const std::string&) {}
void Dunia::_direktori(const Ogre::Vector3&, float) {}
void Dunia::_isi_lantai(int, float) {}
void Dunia::_banner_masuk() {}

}  // namespace skrip
