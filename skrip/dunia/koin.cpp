// Coins and interactive boards.
#include "skrip/dunia.hpp"

namespace skrip {

void Dunia::_sebar_koin() {}
void Dunia::_papan_interaktif(const std::string&, const Ogre::Vector3&, float, float) {}
void Dunia::tulis_papan(const std::string& id, const std::string& teks) {
  auto it = _papan_teks.find(id);
  if (it != _papan_teks.end() && it->second) it->second->atur_teks(teks);
}

}  // namespace skrip
