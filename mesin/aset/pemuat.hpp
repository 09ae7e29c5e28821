#pragma once
// The background loader: a file is read and decoded on a worker thread; the main thread polls its
// status (once per frame) and, at the first poll after decoding finished, makes its engine
// resources. Binary or text glTF becomes a `Model`, PNG and JPEG a texture. Other kinds (FBX) fail.
#include <OgreTexture.h>

#include <memory>
#include <string>

#include "mesin/aset/model.hpp"

namespace mesin {

// One loaded file of the packaged tree.
struct Aset {
  std::string jalur;
  std::shared_ptr<Model> model;
  Ogre::TexturePtr tekstur;
};

class Pemuat {
 public:
  enum class Status { TIDAK_DIMINTA, SEDANG, SELESAI, GAGAL };

  // Starts loading; false when the path is already in the loader.
  static bool minta(const std::string& jalur);
  // Main thread.
  static Status status(const std::string& jalur);
  // The finished file, handed over once (the loader forgets it); null when it failed or is not
  // finished. `galat` receives the reason of a failure.
  static std::shared_ptr<Aset> ambil(const std::string& jalur, std::string* galat = nullptr);
  // Reads, decodes and makes the resources right here, on the main thread.
  static std::shared_ptr<Aset> muat(const std::string& jalur, std::string* galat = nullptr);
  static bool adalah_model(const std::string& jalur);
  static bool adalah_gambar(const std::string& jalur);
  // Files still in the loader (in flight or not yet handed over).
  static std::size_t jumlah();
};

}  // namespace mesin
