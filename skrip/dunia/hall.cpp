// The event hall and its booths.
#include "skrip/dunia.hpp"

namespace skrip {

void Dunia::_langkah_hall() { _hall(ASAL_HALL); }
void Dunia::_hall(const Ogre::Vector3&) {}
void Dunia::isi_acara(const DataAcara&) {}
void Dunia::_acara_kosong() { isi_acara(DataAcara{}); }
void Dunia::_hall_lengkap(const Ogre::Vector3&, float, float) {}
void Dunia::_booth_bangun(const Ogre::Vector3&, const std::string&, const std::string&) {}
void Dunia::_panji_hall(const Ogre::Vector3&) {}

}  // namespace skrip
