// Lifts and escalators.
#include "skrip/dunia.hpp"

namespace skrip {

void Dunia::_lift(int, float, const Ogre::Vector3&) {}
void Dunia::_busur_mesh(mesin::Simpul&, float, float, float, float, float, float, const std::string&, float, bool) {}
void Dunia::_lift_pintu(mesin::IdBadan, const std::vector<mesin::Simpul*>&, bool) {}
void Dunia::_eskalator(int) {}

}  // namespace skrip
