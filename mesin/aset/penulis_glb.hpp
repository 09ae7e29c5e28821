#pragma once
// Building binary glTF files with tinygltf: raw data as buffer views with accessors, node trees,
// skins and clips. The asset factory and the loader's tests both write through it, so there is one
// place that knows how a buffer is laid out. The library carries no tinygltf implementation: the
// program links the one it already has.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "mesin/aset/gltf.hpp"

namespace mesin {

class PenulisGlb {
 public:
  // glTF 2.0 with one buffer and one scene, the default.
  PenulisGlb();

  // Appends `bita` bytes (4-aligned in the buffer) as one buffer view with one accessor of `jumlah`
  // elements; returns the accessor's index. `target` 0 leaves the view untargeted (skins, clips).
  int akses(const void* data, std::size_t bita, std::size_t jumlah, int komponen, int jenis, int target = 0,
            std::vector<double> min = {}, std::vector<double> max = {});
  // The same for a whole vector; the count follows from the element type `jenis`.
  template <class T>
  int akses(const std::vector<T>& data, int komponen, int jenis, int target = 0, std::vector<double> min = {},
            std::vector<double> max = {}) {
    const std::size_t bita = data.size() * sizeof(T);
    return akses(data.data(), bita,
                 bita / (tinygltf::GetComponentSizeInBytes(komponen) * tinygltf::GetNumComponentsInType(jenis)),
                 komponen, jenis, target, std::move(min), std::move(max));
  }

  // Adds `simpul` under `induk` (-1: a root of the scene); returns its index.
  int simpul(tinygltf::Node simpul, int induk);
  // A skin over `sendi` whose global rest transforms are the translations `geser_global` (no rest
  // rotations), so the inverse bind matrices are translations back.
  int kulit(const std::vector<int>& sendi, const std::vector<std::array<float, 3>>& geser_global, int akar = -1);
  // One linearly interpolated channel of `animasi`: `waktu` key times, `nilai` the keys' values of type
  // `jenis` (VEC4 rotations, VEC3 translations) for the node's `jalur` ("rotation", "translation").
  void kanal(tinygltf::Animation& animasi, int simpul, const std::string& jalur, const std::vector<float>& waktu,
             const void* nilai, std::size_t bita_nilai, int jenis);

  // The GLB bytes (empty on failure). Images are referred to as they stand, never written out.
  std::vector<unsigned char> bita() const;
  // The GLB written to `jalur` only where it changed, through a temporary file and a rename.
  bool tulis(const std::filesystem::path& jalur) const;

  tinygltf::Model model;
};

}  // namespace mesin
