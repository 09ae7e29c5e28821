// Green spaces and housing.
#include "skrip/dunia.hpp"

namespace skrip {

void Dunia::_ruang_hijau() {}
void Dunia::_hijau() {}
void Dunia::_jogging_track() {}
void Dunia::_setapak(float, float, float) {}
void Dunia::_pot_bunga(const Ogre::Vector3&, int) {}
void Dunia::_hunian(const Ogre::Vector3&, bool) {}
void Dunia::_taman_bermain(const Ogre::Vector3&) {}
void Dunia::_busur_tegak(const Ogre::Vector3&, float, float, const std::string&) {}
void Dunia::_sektor_datar(float, float, float, float, float, const std::string&, float) {}
bool Dunia::_dekat_setapak(float, float, float) const { return false; }

}  // namespace skrip
