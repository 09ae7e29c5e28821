// The rooftop.
#include "skrip/dunia.hpp"

namespace skrip {

void Dunia::_rooftop(float) {}

}  // namespace skrip
