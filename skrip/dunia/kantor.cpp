// The office floor and its furniture.
#include "skrip/dunia.hpp"

namespace skrip {

bool Dunia::_isi_kantor(mesin::Simpul&, const std::string&, const std::string&) { return false; }
void Dunia::_meja_halus(mesin::Simpul&, const Ogre::Vector3&, float, const std::string&) {}
void Dunia::_kursi_ergo(mesin::Simpul&, const Ogre::Vector3&, float, const std::string&) {}
void Dunia::_sofa_halus(mesin::Simpul&, const Ogre::Vector3&, float, float, const std::string&, const std::string&) {}
void Dunia::_karpet(mesin::Simpul&, const Ogre::Vector3&, const Ogre::Vector2&, const std::string&, const std::string&) {}
void Dunia::_karpet_bulat(mesin::Simpul&, const Ogre::Vector3&, float, const std::string&, const std::string&) {}
void Dunia::_lukisan(mesin::Simpul&, const Ogre::Vector3&, float, const Ogre::Vector2&, int) {}
void Dunia::_pot_tinggi(mesin::Simpul&, const Ogre::Vector3&, int) {}
mesin::Jala* Dunia::_kapsul(float, float, const Ogre::Vector3&, const Ogre::Vector3&, const std::string&, mesin::Simpul&,
                            const Ogre::Vector3&) {
  return nullptr;
}
float Dunia::_hadap(const mesin::Simpul&, const Ogre::Vector3&) const { return 0; }

}  // namespace skrip
