#pragma once
// tinygltf with the JSON and image headers it expects included first (the build tells it not to
// include its own copies). Our library holds tinygltf's implementation; tests that write glTF
// files link against it and include this header.
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_image_write.h>
#include <tiny_gltf.h>
