#pragma once
// Building binary glTF files: vertex data, materials, node trees, skins and clips.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "matematika.hpp"

namespace tinygltf {
class Model;
}
namespace mesin {
class PenulisGlb;
}

namespace pabrik::karakter {

// One primitive's vertices; joints and weights only for skinned meshes.
struct Jala {
  std::vector<V3> posisi;
  std::vector<V3> normal;
  std::vector<float> uv;  // two per vertex
  std::vector<std::array<std::uint8_t, 4>> sendi;
  std::vector<std::array<float, 4>> bobot;
  std::vector<std::uint32_t> indeks;

  std::uint32_t jumlah() const { return static_cast<std::uint32_t>(posisi.size()); }
  void gabung(const Jala& lain);
};

// A key-framed track of one node: rotations (x, y, z, w) or translations.
struct Trek {
  int simpul = -1;
  bool rotasi = true;
  std::vector<float> waktu;
  std::vector<Q> putaran;
  std::vector<V3> geseran;
};

class Glb {
 public:
  Glb();
  ~Glb();
  Glb(const Glb&) = delete;
  Glb& operator=(const Glb&) = delete;

  int bahan(const std::string& nama, std::array<float, 4> warna, float kasar, bool dua_sisi = false);
  // One mesh of one primitive per (vertices, material) pair.
  int mesh(const std::string& nama, const std::vector<std::pair<const Jala*, int>>& bagian);
  // A node under `induk` (-1: a root of the scene).
  int simpul(const std::string& nama, int induk, V3 geser = {}, Q putar = {}, int mesh = -1);
  // A skin over `sendi`, whose global rest positions give the inverse bind matrices (no rest rotations).
  int kulit(const std::vector<int>& sendi, const std::vector<V3>& posisi_global, int akar);
  void pasang_kulit(int simpul, int kulit);
  int animasi(const std::string& nama, const std::vector<Trek>& trek);

  std::vector<unsigned char> bita() const;
  tinygltf::Model& model() { return *_model; }

 private:
  int _akses(const void* data, std::size_t ukuran, int jumlah, int jenis_komponen, int jenis, int target,
             std::vector<double> min = {}, std::vector<double> max = {});
  mesin::PenulisGlb* _penulis;
  tinygltf::Model* _model;
};

// Writes bytes to a file, creating its folders, only where they changed; false on any failure.
bool tulis_berkas(const std::filesystem::path& jalur, const std::vector<unsigned char>& isi);

}  // namespace pabrik::karakter
