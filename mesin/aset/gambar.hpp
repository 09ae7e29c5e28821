#pragma once
// PNG and JPEG images: decoding (any thread) and engine textures (main thread). A texture is named
// after its packaged path, so a colour map shared by many models and asked for by the asset cache
// too exists once.
#include <OgreTexture.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mesin/aset/data_model.hpp"

namespace mesin {

// Decodes encoded image bytes into RGBA8. False when the bytes are not an image stb can read.
bool urai_gambar(const unsigned char* data, std::size_t ukuran, DataGambar& hasil);
// Reads and decodes a packaged image file.
bool baca_gambar(const std::string& jalur_paket, DataGambar& hasil, std::string& galat);

// True once a texture of this name was made (safe to ask from a worker: decoding is then skipped).
bool tekstur_dikenal(const std::string& kunci);
// The engine texture of a decoded image (made once per key; later calls return the same texture).
// A small image with the same pixels as one made before gets that texture (its key becomes a
// second name for it): materials should name the texture returned, not the key.
Ogre::TexturePtr buat_tekstur(const DataGambar& g);
// By key, second names included.
Ogre::TexturePtr cari_tekstur(const std::string& kunci);
// Reads, decodes and creates at once (main thread). Null on failure.
Ogre::TexturePtr muat_tekstur(const std::string& jalur_paket, std::string* galat = nullptr);
// The engine went away (a test's window closed): every remembered texture name is forgotten.
void lupakan_tekstur();

}  // namespace mesin
