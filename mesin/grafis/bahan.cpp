/*
 * Builds OGRE materials from descriptions, reusing one material for equal descriptions, and
 * creates textures from pixels or encoded images. Bahan::ambil turns a description into a text key
 * and calls buat only when the cache lacks it. buat and salin also record the description under
 * the material's name, where spes finds it again. These tables live in one shared registry that is
 * emptied when the window closes.
 */
#include "mesin/grafis/bahan.hpp"

#include <Ogre.h>
#include <RTShaderSystem/OgreShaderGenerator.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "mesin/grafis/shader.hpp"

namespace mesin {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Daftar {
  std::map<std::string, Ogre::MaterialPtr> cache;  // key -> material
  std::map<std::string, SpesBahan> spes;           // material name -> description
  // Not reset at shutdown or when the cache is emptied, so generated names do not repeat.
  int nomor = 0;
  bool terdaftar = false;
};

Daftar& daftar() {
  // Never destroyed at exit: the window releases it before OGRE goes, whatever the static order.
  static Daftar& d = *new Daftar();
  // Registers the cleanup again after each shutdown; the flag falls last, so the callback's own
  // daftar() calls do not re-register.
  if (!d.terdaftar) {
    d.terdaftar = true;
    shader::saat_tutup([] {
      daftar().cache.clear();
      daftar().spes.clear();
      daftar().terdaftar = false;
    });
  }
  return d;
}

std::string f(float v) {
  char b[32];
  // Four significant digits: 0.12341 and 0.12344 both print as 0.1234 and so share one material.
  std::snprintf(b, sizeof b, "%.4g", v);
  return b;
}

}  // namespace

std::optional<Ogre::ColourValue> warna_hex(std::string_view t) {
  if (!t.empty() && t.front() == '#') t.remove_prefix(1);
  if (t.size() != 3 && t.size() != 6 && t.size() != 8) return std::nullopt;
  int v[8];
  for (std::size_t i = 0; i < t.size(); ++i)
    if ((v[i] = hex_digit(t[i])) < 0) return std::nullopt;
  // Repeats the digit: 8 becomes 0x88, since 8 * 17 = 136, and f becomes 255.
  if (t.size() == 3) return Ogre::ColourValue(v[0] * 17 / 255.0f, v[1] * 17 / 255.0f, v[2] * 17 / 255.0f, 1);
  // Joins two digits: "d8" is 13 * 16 + 8 = 216, about 0.847.
  auto byte = [&](int i) { return (v[i] * 16 + v[i + 1]) / 255.0f; };
  return Ogre::ColourValue(byte(0), byte(2), byte(4), t.size() == 8 ? byte(6) : 1.0f);
}

Ogre::ColourValue warna(std::string_view teks) { return warna_hex(teks).value_or(Ogre::ColourValue(1, 0, 1, 1)); }

// A field that affects the material must appear here, or ambil would give two different
// descriptions the same material.
std::string SpesBahan::kunci() const {
  std::ostringstream k;
  k << f(albedo.r) << ',' << f(albedo.g) << ',' << f(albedo.b) << ',' << f(albedo.a) << '|' << tekstur << '|'
    << f(kekasaran) << '|' << f(logam) << '|' << f(nyala) << '|' << transparan << gunting << f(ambang_gunting) << '|'
    << static_cast<int>(cull) << '|' << triplanar << f(skala_triplanar) << '|' << f(skala_uv.x) << ',' << f(skala_uv.y)
    << '|' << tanpa_cahaya << warna_titik << tanpa_kedalaman << terima_bayangan;
  return k.str();
}

Ogre::MaterialPtr Bahan::buat(const SpesBahan& s, const std::string& nama) {
  using namespace Ogre;
  auto& mm = MaterialManager::getSingleton();
  if (auto lama = mm.getByName(nama, RGN_DEFAULT)) {
    // The shader generator tracks its techniques by material name, so those of the old material go
    // before the name is used again.
    if (auto* sg = RTShader::ShaderGenerator::getSingletonPtr())
      sg->removeAllShaderBasedTechniques(lama->getName(), lama->getGroup());
    mm.remove(lama);
  }
  MaterialPtr m = mm.create(nama, RGN_DEFAULT);
  Pass* p = m->getTechnique(0)->getPass(0);
  const ColourValue a = s.albedo;
  p->setLightingEnabled(true);
  if (s.tanpa_cahaya) {
    // Unshaded: only the emissive term, which lighting and shadows leave alone.
    p->setDiffuse(0, 0, 0, a.a);
    p->setAmbient(0, 0, 0);
    p->setSpecular(0, 0, 0, 1);
    // Energy below 1 does not dim an unshaded material; above 1 it brightens it.
    p->setSelfIllumination(ColourValue(a.r, a.g, a.b) * std::max(1.0f, s.nyala));
    m->setReceiveShadows(false);
  } else {
    p->setDiffuse(a);
    p->setAmbient(a.r, a.g, a.b);
    // Rough surfaces give a faint wide highlight, smooth and metallic ones a tighter, stronger one.
    const float r = std::clamp(s.kekasaran, 0.02f, 1.0f);
    // A non-metal of roughness 0.5 gets 0.25; a full metal gets 0.8 at any roughness, tinted by
    // the albedo on the next line.
    const float kuat = (1 - r) * 0.5f * (1 - s.logam) + s.logam * 0.8f;
    ColourValue spek = ColourValue(kuat, kuat, kuat) * (1 - s.logam) + a * kuat * s.logam;
    spek.a = 1;
    p->setSpecular(spek);
    // Roughness 0.5 gives 2 / 0.0625 - 2 = 30. Roughness 1 would give 0 and is raised to 2; very
    // smooth surfaces stop at 256.
    p->setShininess(std::clamp(2.0f / (r * r * r * r) - 2.0f, 2.0f, 256.0f));
    // Full metal keeps 40% of its diffuse colour. The scaling also hits alpha, so the second term
    // adds the lost 60% back.
    if (s.logam > 0) p->setDiffuse(a * (1 - 0.6f * s.logam) + ColourValue(0, 0, 0, a.a * 0.6f * s.logam));
    if (s.nyala > 0) p->setSelfIllumination(ColourValue(a.r, a.g, a.b) * s.nyala);
    m->setReceiveShadows(s.terima_bayangan);
  }
  // Unshaded materials have black diffuse and ambient, so vertex colours must drive the emissive
  // term to show.
  if (s.warna_titik) p->setVertexColourTracking(s.tanpa_cahaya ? TVC_EMISSIVE : (TVC_DIFFUSE | TVC_AMBIENT));
  if (!s.tekstur.empty()) {
    TextureUnitState* t = p->createTextureUnitState(s.tekstur);
    t->setTextureFiltering(TFO_TRILINEAR);
    // OGRE scales the texture, not the coordinates: 4 repeats need a scale of 0.25.
    if (s.skala_uv.x != 1 || s.skala_uv.y != 1) t->setTextureScale(1 / s.skala_uv.x, 1 / s.skala_uv.y);
  }
  if (s.transparan) {
    p->setSceneBlending(SBT_TRANSPARENT_ALPHA);
    p->setDepthWriteEnabled(false);
    // BayanganStatis::bahan_kaster reads this flag and leaves blended materials out of the static
    // shadows.
    m->setTransparencyCastsShadows(false);
  }
  if (s.gunting)
    p->setAlphaRejectSettings(CMPF_GREATER_EQUAL,
                              static_cast<unsigned char>(std::clamp(s.ambang_gunting, 0.0f, 1.0f) * 255), true);
  if (s.cull == Cull::tidak) p->setCullingMode(CULL_NONE);
  if (s.tanpa_kedalaman) {
    p->setDepthCheckEnabled(false);
    p->setDepthWriteEnabled(false);
  }
  m->load();
  // Keeps fields not applied above, such as the triplanar ones, for callers of spes().
  daftar().spes[nama] = s;
  return m;
}

Ogre::MaterialPtr Bahan::ambil(const SpesBahan& s) {
  auto& d = daftar();
  const std::string k = s.kunci();
  auto it = d.cache.find(k);
  if (it != d.cache.end()) return it->second;
  // The result is shared by everyone with this description; use salin before changing it.
  auto m = buat(s, "bahan/" + std::to_string(d.nomor++));
  d.cache.emplace(k, m);
  return m;
}

Ogre::MaterialPtr Bahan::salin(const Ogre::MaterialPtr& asal, const std::string& nama_baru) {
  if (!asal) return {};
  auto& d = daftar();
  const std::string nama = nama_baru.empty() ? asal->getName() + "/salinan" + std::to_string(d.nomor++) : nama_baru;
  auto m = asal->clone(nama);
  // The copy inherits the description as it was; later changes to the copy are not reflected in
  // it. A source without one leaves the copy without one.
  if (auto it = d.spes.find(asal->getName()); it != d.spes.end()) d.spes[nama] = it->second;
  return m;
}

const SpesBahan* Bahan::spes(const Ogre::MaterialPtr& m) {
  if (!m) return nullptr;
  auto& d = daftar();
  auto it = d.spes.find(m->getName());
  // Points into the registry: buat under the same name overwrites the value, and shutdown ends it.
  return it == d.spes.end() ? nullptr : &it->second;
}

std::size_t Bahan::jumlah_cache() { return daftar().cache.size(); }
// Drops only the lookup. Descriptions stay, and the next ambil builds a new material under a new
// number.
void Bahan::kosongkan_cache() { daftar().cache.clear(); }

Ogre::TexturePtr Tekstur::dari_rgba(const std::string& nama, int lebar, int tinggi,
                                    const std::vector<std::uint8_t>& rgba, bool mipmap) {
  using namespace Ogre;
  // A 64 x 64 image needs 16384 bytes. Widening before the multiplication keeps large sizes from
  // overflowing int.
  if (lebar <= 0 || tinggi <= 0 || rgba.size() < static_cast<std::size_t>(lebar) * tinggi * 4) return {};
  auto& tm = TextureManager::getSingleton();
  if (tm.resourceExists(nama, RGN_DEFAULT)) tm.remove(nama, RGN_DEFAULT);
  Image img;
  img.loadDynamicImage(const_cast<uchar*>(rgba.data()), lebar, tinggi, 1, PF_BYTE_RGBA);
  auto tex = tm.loadImage(nama, RGN_DEFAULT, img, TEX_TYPE_2D, mipmap ? MIP_UNLIMITED : 0);
  return tex;
}

Ogre::TexturePtr Tekstur::dari_berkas(const std::string& nama, const std::vector<std::uint8_t>& data,
                                      const std::string& jenis) {
  using namespace Ogre;
  try {
    // The stream borrows `data` read-only and does not free it.
    DataStreamPtr s(new MemoryDataStream(const_cast<std::uint8_t*>(data.data()), data.size(), false, true));
    Image img;
    // Decoding comes before the removal below, so data that cannot be decoded leaves an existing
    // texture of that name in place.
    img.load(s, jenis);
    auto& tm = TextureManager::getSingleton();
    if (tm.resourceExists(nama, RGN_DEFAULT)) tm.remove(nama, RGN_DEFAULT);
    return tm.loadImage(nama, RGN_DEFAULT, img, TEX_TYPE_2D, MIP_UNLIMITED);
  } catch (const std::exception&) {
    return {};
  }
}

void Tekstur::hapus(const std::string& nama) {
  auto& tm = Ogre::TextureManager::getSingleton();
  if (tm.resourceExists(nama, Ogre::RGN_DEFAULT)) tm.remove(nama, Ogre::RGN_DEFAULT);
}

}  // namespace mesin
