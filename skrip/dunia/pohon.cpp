// Trees and flowers, the background city ring and parked cars.
#include "skrip/dunia.hpp"

namespace skrip {

void Dunia::_pohon() {}
void Dunia::_kota_latar() {}

}  // namespace skrip
