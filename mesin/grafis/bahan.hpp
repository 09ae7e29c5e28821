#pragma once
// Standard materials: albedo colour or texture, roughness, metallic, emission in the albedo colour
// with an energy, alpha transparency or alpha scissor, culling, world-space triplanar mapping, an
// unshaded mode and vertex colours; a cache that hands out one material per description; colours
// parsed from hex or fractions; textures generated in memory.
#include <OgreColourValue.h>
#include <OgreMaterial.h>
#include <OgreTexture.h>
#include <OgreVector.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mesin {

// "#d82429", "#D82429", "d82429", "#d82429cc" (with opacity) or the short "#fff"; empty when the
// text is not a colour.
std::optional<Ogre::ColourValue> warna_hex(std::string_view teks);
// Like warna_hex, but a text that is not a colour gives magenta, so mistakes show.
Ogre::ColourValue warna(std::string_view teks);
inline Ogre::ColourValue warna(float r, float g, float b, float a = 1) { return Ogre::ColourValue(r, g, b, a); }

enum class Cull { belakang, tidak };

struct SpesBahan {
  Ogre::ColourValue albedo = Ogre::ColourValue::White;
  std::string tekstur;      // name of a loaded or generated texture; multiplies the albedo
  float kekasaran = 1.0f;   // roughness 0..1
  float logam = 0.0f;       // metallic 0..1
  float nyala = 0.0f;       // emission energy, in the albedo colour (and texture)
  bool transparan = false;  // alpha blending with the albedo's alpha
  bool gunting = false;     // alpha scissor
  float ambang_gunting = 0.5f;
  Cull cull = Cull::belakang;
  bool triplanar = false;                              // world-space planar mapping, see `skala_triplanar`
  float skala_triplanar = 1.0f;                        // texture repeats per metre
  Ogre::Vector3 skala_uv = Ogre::Vector3::UNIT_SCALE;  // texture repeats across the mesh's UVs
  bool tanpa_cahaya = false;                           // unshaded: the albedo as it is
  bool warna_titik = false;                            // vertex colours replace the albedo (instances)
  bool tanpa_kedalaman = false;                        // drawn over everything (no depth test)
  bool terima_bayangan = true;

  // Identity of the description: equal keys make equal materials.
  std::string kunci() const;
};

class Bahan {
 public:
  // A new material named `nama` (replacing one of that name).
  static Ogre::MaterialPtr buat(const SpesBahan& spes, const std::string& nama);
  // The one cached material for a description, made on first use.
  static Ogre::MaterialPtr ambil(const SpesBahan& spes);
  // A variant: a copy under a new name that may be changed freely.
  static Ogre::MaterialPtr salin(const Ogre::MaterialPtr& asal, const std::string& nama_baru = {});
  // The description a material was made from (for batching and triplanar mapping).
  static const SpesBahan* spes(const Ogre::MaterialPtr& m);
  static std::size_t jumlah_cache();
  static void kosongkan_cache();
};

// Textures generated in memory (RGBA8, rows from the top), mipmapped unless told.
class Tekstur {
 public:
  static Ogre::TexturePtr dari_rgba(const std::string& nama, int lebar, int tinggi,
                                    const std::vector<std::uint8_t>& rgba, bool mipmap = true);
  // A texture from an encoded image in memory (PNG, JPEG).
  static Ogre::TexturePtr dari_berkas(const std::string& nama, const std::vector<std::uint8_t>& data,
                                      const std::string& jenis);
  static void hapus(const std::string& nama);
};

}  // namespace mesin
