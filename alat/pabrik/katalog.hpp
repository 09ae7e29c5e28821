#pragma once
// The catalogue folders, each built by its own unit, models in catalogue order.
#include <vector>

#include "alat/pabrik/model.hpp"

namespace pabrik {

std::vector<Model> model_alam();
std::vector<Model> model_arkade();
std::vector<Model> model_furnitur();
std::vector<Model> model_jalan();
std::vector<Model> model_kota();
std::vector<Model> model_makanan();
std::vector<Model> model_mobil();
std::vector<Model> model_pasar();

struct Folder {
  const char* nama;
  std::vector<Model> (*buat)();
};

inline constexpr Folder FOLDER[] = {
    {"alam", model_alam}, {"arkade", model_arkade},   {"furnitur", model_furnitur}, {"jalan", model_jalan},
    {"kota", model_kota}, {"makanan", model_makanan}, {"mobil", model_mobil},       {"pasar", model_pasar},
};

}  // namespace pabrik
