// The future city: skyline towers, mascot balloon, pod train, skybridges, drones, holograms.
#include "skrip/dunia.hpp"

#include "skrip/udara.hpp"

namespace skrip {

void Dunia::_kota_masa_depan() {}
void Dunia::menara_latar(const Ogre::Vector3&, int) {}
void Dunia::_balon_maskot() {}
void Dunia::_hyperloop() {}
void Dunia::_stasiun(float) {}
mesin::Simpul* Dunia::_gerbong(bool) { return nullptr; }
void Dunia::_jembatan_kota() {}
std::pair<mesin::Simpul*, std::vector<mesin::Simpul*>> Dunia::_drone(bool) { return {}; }
void Dunia::_hologram(const Ogre::Vector3&, const std::string&, const std::string&) {}

}  // namespace skrip
