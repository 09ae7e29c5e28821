#pragma once
// Small glTF files for the loader's tests, written through the factory's writer: boxes on node trees,
// a skinned column with a clip, textures embedded or beside the file.
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mesin/aset/penulis_glb.hpp"

namespace uji {

class TulisGlb {
 public:
  template <class T>
  int akses(const std::vector<T>& data, int komponen, int jenis, std::vector<double> mn = {},
            std::vector<double> mx = {}) {
    return penulis.akses(data, komponen, jenis, 0, std::move(mn), std::move(mx));
  }

  // An image: embedded PNG bytes, or a uri relative to the file.
  int gambar_png(const std::vector<unsigned char>& png) {
    int bv_akses = akses(png, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_SCALAR);
    tinygltf::Image img;
    img.bufferView = m.accessors[bv_akses].bufferView;
    img.mimeType = "image/png";
    m.images.push_back(img);
    return tekstur(static_cast<int>(m.images.size()) - 1);
  }
  int gambar_luar(const std::string& uri) {
    tinygltf::Image img;
    img.uri = uri;
    m.images.push_back(img);
    return tekstur(static_cast<int>(m.images.size()) - 1);
  }
  int tekstur(int gambar) {
    tinygltf::Texture t;
    t.source = gambar;
    m.textures.push_back(t);
    return static_cast<int>(m.textures.size()) - 1;
  }
  int bahan(std::array<double, 4> warna, int tekstur = -1) {
    tinygltf::Material b;
    b.pbrMetallicRoughness.baseColorFactor = {warna[0], warna[1], warna[2], warna[3]};
    b.pbrMetallicRoughness.baseColorTexture.index = tekstur;
    m.materials.push_back(b);
    return static_cast<int>(m.materials.size()) - 1;
  }

  // A box from `mn` to `mx` (24 vertices, flat normals, UVs), optionally skinned to joint indices by height.
  int kotak(const std::array<float, 3>& mn, const std::array<float, 3>& mx, int bahan, bool kulit = false,
            float batas_sendi = 0) {
    std::vector<float> pos, nor, uv;
    std::vector<std::uint16_t> sendi;
    std::vector<float> bobot;
    std::vector<std::uint16_t> ind;
    for (int ax = 0; ax < 3; ++ax)
      for (int sisi = 0; sisi < 2; ++sisi) {
        const int u = (ax + 1) % 3, v = (ax + 2) % 3;
        const std::uint16_t dasar = static_cast<std::uint16_t>(pos.size() / 3);
        for (int k = 0; k < 4; ++k) {
          float p[3];
          p[ax] = sisi ? mx[ax] : mn[ax];
          p[u] = (k == 1 || k == 2) ? mx[u] : mn[u];
          p[v] = (k >= 2) ? mx[v] : mn[v];
          pos.insert(pos.end(), p, p + 3);
          float n[3] = {0, 0, 0};
          n[ax] = sisi ? 1.f : -1.f;
          nor.insert(nor.end(), n, n + 3);
          uv.insert(uv.end(), {k == 1 || k == 2 ? 1.f : 0.f, k >= 2 ? 1.f : 0.f});
          const std::uint16_t j = p[1] > batas_sendi ? 1 : 0;
          sendi.insert(sendi.end(), {j, 0, 0, 0});
          bobot.insert(bobot.end(), {1, 0, 0, 0});
        }
        if (sisi)
          ind.insert(ind.end(), {dasar, static_cast<std::uint16_t>(dasar + 1), static_cast<std::uint16_t>(dasar + 2),
                                 dasar, static_cast<std::uint16_t>(dasar + 2), static_cast<std::uint16_t>(dasar + 3)});
        else
          ind.insert(ind.end(), {dasar, static_cast<std::uint16_t>(dasar + 2), static_cast<std::uint16_t>(dasar + 1),
                                 dasar, static_cast<std::uint16_t>(dasar + 3), static_cast<std::uint16_t>(dasar + 2)});
      }
    tinygltf::Primitive p;
    p.attributes["POSITION"] =
        akses(pos, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, {mn[0], mn[1], mn[2]}, {mx[0], mx[1], mx[2]});
    p.attributes["NORMAL"] = akses(nor, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    p.attributes["TEXCOORD_0"] = akses(uv, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2);
    if (kulit) {
      p.attributes["JOINTS_0"] = akses(sendi, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4);
      p.attributes["WEIGHTS_0"] = akses(bobot, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4);
    }
    p.indices = akses(ind, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR);
    p.material = bahan;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.primitives.push_back(p);
    m.meshes.push_back(mesh);
    return static_cast<int>(m.meshes.size()) - 1;
  }

  int simpul(const std::string& nama, int induk, std::array<double, 3> geser = {0, 0, 0},
             std::array<double, 4> putar = {0, 0, 0, 1}, int mesh = -1, std::array<double, 3> skala = {1, 1, 1}) {
    tinygltf::Node n;
    n.name = nama;
    if (geser != std::array<double, 3>{0, 0, 0}) n.translation = {geser[0], geser[1], geser[2]};
    if (putar != std::array<double, 4>{0, 0, 0, 1}) n.rotation = {putar[0], putar[1], putar[2], putar[3]};
    if (skala != std::array<double, 3>{1, 1, 1}) n.scale = {skala[0], skala[1], skala[2]};
    n.mesh = mesh;
    return penulis.simpul(std::move(n), induk);
  }

  // A skin over joints whose global rest transforms are pure translations `global`.
  int kulit(const std::vector<int>& sendi, const std::vector<std::array<float, 3>>& global) {
    return penulis.kulit(sendi, global);
  }

  // One clip; each channel: node, "rotation"/"translation", times, values.
  struct Kanal {
    int simpul;
    std::string jalur;
    std::vector<float> waktu, nilai;
  };
  void animasi(const std::string& nama, const std::vector<Kanal>& kanal) {
    tinygltf::Animation a;
    a.name = nama;
    for (const auto& k : kanal)
      penulis.kanal(a, k.simpul, k.jalur, k.waktu, k.nilai.data(), k.nilai.size() * sizeof(float),
                    k.jalur == "rotation" ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3);
    m.animations.push_back(a);
  }

  // Images beside the file are written by the test itself.
  bool tulis(const std::filesystem::path& jalur) { return penulis.tulis(jalur); }

  mesin::PenulisGlb penulis;
  tinygltf::Model& m = penulis.model;
};

// w × h pixels of one colour, as many channels as `c` has.
template <std::size_t N>
std::vector<unsigned char> piksel_warna(int w, int h, const std::array<unsigned char, N>& c) {
  std::vector<unsigned char> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), c.begin(), c.end());
  return px;
}

// Collects what an stb image writer gives into a vector.
inline void kumpulkan_bita(void* ctx, void* data, int n) {
  auto* v = static_cast<std::vector<unsigned char>*>(ctx);
  v->insert(v->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + n);
}

// A PNG of one colour (w × h), for colour maps.
inline std::vector<unsigned char> png_warna(int w, int h, std::array<unsigned char, 4> c) {
  const auto px = piksel_warna(w, h, c);
  std::vector<unsigned char> keluar;
  stbi_write_png_to_func(kumpulkan_bita, &keluar, w, h, 4, px.data(), w * 4);
  return keluar;
}

// A JPEG of one colour (w × h), for the shared textures.
inline std::vector<unsigned char> jpg_warna(int w, int h, std::array<unsigned char, 3> c) {
  const auto px = piksel_warna(w, h, c);
  std::vector<unsigned char> keluar;
  stbi_write_jpg_to_func(kumpulkan_bita, &keluar, w, h, 3, px.data(), 90);
  return keluar;
}

}  // namespace uji
