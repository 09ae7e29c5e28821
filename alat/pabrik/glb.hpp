#pragma once
// Binary glTF of one catalogue model: one node named after the model holding one mesh, one primitive
// per material, all sampling the folder's colour map at "Textures/colormap.png" beside the file.
#include <vector>

#include "alat/pabrik/model.hpp"

namespace pabrik {

// The file's bytes; empty when the writer failed.
std::vector<unsigned char> glb_model(const Model& model);

}  // namespace pabrik
