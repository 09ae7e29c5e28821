#include "mesin/aset/gambar.hpp"

#include <OgreImage.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>
#include <stb_image.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>

#include "mesin/aset/jalur_aset.hpp"
#include "mesin/grafis/shader.hpp"

namespace mesin {

namespace {
// Never destroyed: the window's shutdown may empty it during static destruction.
std::mutex& kunci_kenal = *new std::mutex;
std::set<std::string>& kenal = *new std::set<std::string>;

// Small images by their pixels: one with the same pixels as an image already made (the asset
// kits' colour maps are one picture in each kit's folder) becomes a second name for that
// texture, so the materials sampling it are one material and their pieces batch together.
// Large images (photos) are never alike and are not kept.
constexpr std::size_t PIKSEL_SAMA_MAKS = 256 * 256;
std::map<std::string, std::string>& nama_lain = *new std::map<std::string, std::string>;  // key -> texture
std::map<std::string, std::string>& menurut_isi = *new std::map<std::string, std::string>;  // pixels -> texture

std::string isi_gambar(const DataGambar& g) {
  std::string k = std::to_string(g.lebar) + "x" + std::to_string(g.tinggi) + ":";
  k.append(reinterpret_cast<const char*>(g.rgba.data()), g.rgba.size());
  return k;
}

const std::string& grup() { return Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME; }
}  // namespace

bool urai_gambar(const unsigned char* data, std::size_t ukuran, DataGambar& hasil) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load_from_memory(data, static_cast<int>(ukuran), &w, &h, &n, 4);
  if (!px) return false;
  hasil.lebar = w;
  hasil.tinggi = h;
  hasil.rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(px);
  hasil.transparan = false;
  for (std::size_t i = 3; i < hasil.rgba.size(); i += 4)
    if (hasil.rgba[i] < 255) {
      hasil.transparan = true;
      break;
    }
  return true;
}

bool baca_gambar(const std::string& jalur_paket, DataGambar& hasil, std::string& galat) {
  auto f = JalurAset::berkas(jalur_paket);
  if (!f) {
    galat = "jalur tidak sah";
    return false;
  }
  std::ifstream in(*f, std::ios::binary);
  if (!in) {
    galat = "tidak ada";
    return false;
  }
  std::vector<unsigned char> bita((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  hasil.kunci = jalur_paket;
  if (!urai_gambar(bita.data(), bita.size(), hasil)) {
    galat = "bukan gambar";
    return false;
  }
  return true;
}

bool tekstur_dikenal(const std::string& kunci) {
  std::lock_guard lk(kunci_kenal);
  return kenal.count(kunci) > 0;
}

Ogre::TexturePtr cari_tekstur(const std::string& kunci) {
  auto& tm = Ogre::TextureManager::getSingleton();
  if (auto t = tm.getByName(kunci, grup())) return t;
  std::string nama;
  {
    std::lock_guard lk(kunci_kenal);
    auto it = nama_lain.find(kunci);
    if (it == nama_lain.end()) return {};
    nama = it->second;
  }
  return tm.getByName(nama, grup());
}

Ogre::TexturePtr buat_tekstur(const DataGambar& g) {
  if (auto ada = cari_tekstur(g.kunci)) return ada;
  static bool terdaftar = false;
  if (!terdaftar) {
    terdaftar = true;
    // Names made under one window mean nothing to the next.
    shader::saat_tutup([] {
      lupakan_tekstur();
      terdaftar = false;
    });
  }
  if (g.rgba.empty() || g.lebar <= 0 || g.tinggi <= 0) return {};
  const bool kecil = static_cast<std::size_t>(g.lebar) * g.tinggi <= PIKSEL_SAMA_MAKS;
  std::string isi;
  if (kecil) {
    isi = isi_gambar(g);
    std::string nama;
    {
      std::lock_guard lk(kunci_kenal);
      if (auto it = menurut_isi.find(isi); it != menurut_isi.end()) nama = it->second;
    }
    if (auto ada = nama.empty() ? Ogre::TexturePtr() : cari_tekstur(nama)) {
      std::lock_guard lk(kunci_kenal);
      nama_lain[g.kunci] = nama;
      kenal.insert(g.kunci);
      return ada;
    }
  }
  Ogre::Image img;
  // The image only borrows the pixels; loadImage copies them into the texture.
  img.loadDynamicImage(const_cast<std::uint8_t*>(g.rgba.data()), g.lebar, g.tinggi, 1, Ogre::PF_BYTE_RGBA);
  Ogre::TexturePtr t;
  try {
    t = Ogre::TextureManager::getSingleton().loadImage(g.kunci, grup(), img, Ogre::TEX_TYPE_2D, Ogre::MIP_DEFAULT);
  } catch (const std::exception&) {
    return {};
  }
  std::lock_guard lk(kunci_kenal);
  kenal.insert(g.kunci);
  if (kecil) menurut_isi[std::move(isi)] = g.kunci;
  return t;
}

Ogre::TexturePtr muat_tekstur(const std::string& jalur_paket, std::string* galat) {
  if (auto ada = cari_tekstur(jalur_paket)) return ada;
  DataGambar g;
  std::string e;
  if (!baca_gambar(jalur_paket, g, e)) {
    if (galat) *galat = e;
    return {};
  }
  return buat_tekstur(g);
}

void lupakan_tekstur() {
  std::lock_guard lk(kunci_kenal);
  kenal.clear();
  nama_lain.clear();
  menurut_isi.clear();
}

}  // namespace mesin
