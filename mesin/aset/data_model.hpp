#pragma once
// A glTF file read and decoded into plain data: what a loader worker produces and the main thread
// turns into engine resources. Nothing here touches the engine, so it is safe off the main thread.
#include <OgreMatrix4.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mesin {

// A decoded image as RGBA8 rows, or (kunci set, no pixels) an image the engine already holds.
struct DataGambar {
  std::string kunci;  // texture name: the file path for external images, file#index for embedded
  int lebar = 0, tinggi = 0;
  std::vector<std::uint8_t> rgba;
  bool transparan = false;  // some pixel is not fully opaque
};

struct DataBahan {
  std::string nama;
  float warna[4] = {1, 1, 1, 1};  // base colour factor, linear
  float emisi[3] = {0, 0, 0};
  float kasar = 1, logam = 0;
  int gambar = -1;  // index into DataModel::gambar of the base colour map
  bool dua_sisi = false;
  enum class Alpha { OPAQUE, MASK, BLEND } alpha = Alpha::OPAQUE;
  float ambang_alpha = 0.5f;
};

struct DataPrimitif {
  std::vector<float> posisi;         // 3 per vertex
  std::vector<float> normal;         // 3 per vertex, may be empty
  std::vector<float> uv;             // 2 per vertex, may be empty
  std::vector<float> warna;          // 4 per vertex (COLOR_0), may be empty
  std::vector<std::uint16_t> sendi;  // 4 per vertex: indices into the skin's joint list
  std::vector<float> bobot;          // 4 per vertex
  std::vector<std::uint32_t> indeks;
  int bahan = -1;
  std::size_t jumlah_titik() const { return posisi.size() / 3; }
};

struct DataMesh {
  std::string nama;
  std::vector<DataPrimitif> bagian;
};

struct DataSimpul {
  std::string nama;
  int induk = -1;
  std::vector<int> anak;
  Ogre::Vector3 posisi = Ogre::Vector3::ZERO;
  Ogre::Quaternion putaran = Ogre::Quaternion::IDENTITY;
  Ogre::Vector3 skala = Ogre::Vector3::UNIT_SCALE;
  int mesh = -1;
  int kulit = -1;
  bool sendi = false;  // a joint of some skin: it becomes a bone, not a scene node
};

struct DataKulit {
  std::vector<int> sendi;  // node indices
  // The node whose frame the skeleton lives in (parent of the root joints), -1 for the scene root.
  int ruang = -1;
};

struct DataTrek {
  int simpul = -1;
  enum class Jenis { ROTASI, POSISI, SKALA } jenis = Jenis::ROTASI;
  bool tangga = false;  // STEP interpolation
  std::vector<float> waktu;
  std::vector<float> nilai;  // 4 (x, y, z, w) or 3 per key
};

struct DataKlip {
  std::string nama;
  float panjang = 0;
  std::vector<DataTrek> trek;
};

struct DataModel {
  std::string jalur;  // packaged path, names the engine resources
  std::vector<DataSimpul> simpul;
  std::vector<int> akar;  // root nodes of the default scene
  std::vector<DataMesh> mesh;
  std::vector<DataBahan> bahan;
  std::vector<DataGambar> gambar;
  std::vector<DataKulit> kulit;
  std::vector<DataKlip> klip;

  // Rest transform of a node in the model's frame.
  Ogre::Affine3 global(int simpul) const;
  Ogre::Affine3 lokal(int simpul) const;
};

// Reads a .glb or .gltf file and decodes it (images included). Empty with a reason on any failure.
std::shared_ptr<DataModel> baca_gltf(const std::string& jalur_paket, std::string& galat);
// The same from bytes in memory (tests); external images are looked up beside `jalur_paket`.
std::shared_ptr<DataModel> baca_gltf_bita(const std::string& jalur_paket, const std::vector<unsigned char>& bita,
                                          std::string& galat);

}  // namespace mesin
