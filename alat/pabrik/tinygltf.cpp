// tinygltf's implementation, compiled once. Its headers come first because the build tells tinygltf
// not to include them itself.
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_image_write.h>
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
