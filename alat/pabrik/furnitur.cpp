#include "alat/pabrik/bagian.hpp"
#include "alat/pabrik/katalog.hpp"

namespace pabrik {
std::vector<Model> model_furnitur() { return {}; }
}  // namespace pabrik
