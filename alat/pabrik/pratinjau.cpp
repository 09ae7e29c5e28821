// pabrik_pratinjau <out.png> <columns> <model.glb>...: a quick software-rendered sheet of models, seen
// from the front-right and above, for checking the factory's output without the engine.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_image_write.h>
#include <tiny_gltf.h>

namespace {

constexpr int SEL = 256;

// Vertex positions are copied from the model's buffer straight into this type, so it must remain
// exactly three floats in x, y, z order.
struct V {
  float x, y, z;
};
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V silang(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float titik(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V satuan(V a) {
  const float p = std::sqrt(titik(a, a));
  return p > 0 ? V{a.x / p, a.y / p, a.z / p} : a;
}

// Copies an accessor's elements as raw memory. T must match the stored component type and element
// size, and the elements must lie tightly packed, because neither type nor stride is consulted.
template <class T>
std::vector<T> baca(const tinygltf::Model& m, int akses) {
  const auto& a = m.accessors[std::size_t(akses)];
  const auto& v = m.bufferViews[std::size_t(a.bufferView)];
  const unsigned char* p = m.buffers[std::size_t(v.buffer)].data.data() + v.byteOffset + a.byteOffset;
  std::vector<T> hasil(a.count);
  std::copy_n(reinterpret_cast<const T*>(p), a.count, hasil.data());
  return hasil;
}

std::vector<std::uint32_t> baca_indeks(const tinygltf::Model& m, int akses) {
  const auto& a = m.accessors[std::size_t(akses)];
  // 16-bit indices are widened so that callers handle one type; everything else is read as 32-bit.
  if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
    const auto s = baca<std::uint16_t>(m, akses);
    return {s.begin(), s.end()};
  }
  return baca<std::uint32_t>(m, akses);
}

// Corners are in model space. `warna` is on a 0 to 255 scale, while `alfa` runs from 0 to 1 and
// decides the drawing pass.
struct Segitiga {
  V p[3];
  std::array<float, 3> warna;
  float alfa;
  bool nyala;
};

void gambar(const std::vector<Segitiga>& tri, std::vector<unsigned char>& img, int lebar_img, int ox, int oy) {
  // View: yaw 35° to the right of +Z, pitch 25° down; orthographic, fitted to the model.
  const float yaw = 0.6f, pitch = 0.45f;
  const auto lihat = [&](V p) {
    const float x = p.x * std::cos(yaw) - p.z * std::sin(yaw);
    const float z = p.x * std::sin(yaw) + p.z * std::cos(yaw);
    const float y = p.y * std::cos(pitch) - z * std::sin(pitch);
    // d grows toward the viewer. That is why the depth buffer starts at a huge negative value and
    // a pixel is rejected when its d is smaller.
    const float d = p.y * std::sin(pitch) + z * std::cos(pitch);
    return V{x, y, d};
  };
  float mnx = 1e9, mxx = -1e9, mny = 1e9, mxy = -1e9;
  for (const auto& t : tri)
    for (const auto& p : t.p) {
      const V q = lihat(p);
      mnx = std::min(mnx, q.x), mxx = std::max(mxx, q.x), mny = std::min(mny, q.y), mxy = std::max(mxy, q.y);
    }
  // The larger extent fills 90% of the cell, 230.4 pixels. A model spanning 2 by 1 in view is
  // drawn at 115.2 pixels per unit, so models on one sheet are not to a common scale.
  const float skala = 0.9f * SEL / std::max(mxx - mnx, mxy - mny);
  const float cx = (mnx + mxx) / 2, cy = (mny + mxy) / 2;
  std::vector<float> zbuf(SEL * SEL, -1e9f);
  const V cahaya = satuan({0.4f, 0.8f, 0.5f});
  // Opaque triangles go first and fill the depth buffer; see-through ones are then blended over
  // them. Glass is tested against depth but does not write it, so panes behind one another all
  // show, blended in list order.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : tri) {
      if ((t.alfa < 1) != (pass == 1)) continue;
      V s[3];
      for (int k = 0; k < 3; ++k) {
        const V q = lihat(t.p[k]);
        s[k] = {SEL / 2 + (q.x - cx) * skala, SEL / 2 - (q.y - cy) * skala, q.z};
      }
      const float luas = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
      // Flipping y makes counter-clockwise triangles negative: (0,0), (10,0), (0,-10) on screen
      // gives -100 and is kept. Zero area is dropped as well, which protects the divisions by
      // `luas` below.
      if (luas >= 0) continue;  // back face (screen y points down)
      const V n = satuan(silang(t.p[1] - t.p[0], t.p[2] - t.p[0]));
      // Faces turned from the light keep 45% brightness; a cosine of 0.5 gives 0.725. Glowing
      // surfaces ignore the light.
      const float terang = t.nyala ? 1.0f : 0.45f + 0.55f * std::max(0.0f, titik(n, cahaya));
      // Clamping to the cell keeps a triangle from writing into its neighbour on the sheet or
      // outside the depth buffer.
      const int x0 = std::max(0, int(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
      const int x1 = std::min(SEL - 1, int(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
      const int y0 = std::max(0, int(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
      const int y1 = std::min(SEL - 1, int(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const float px = x + 0.5f, py = y + 0.5f;
          // Each weight is the signed area opposite a corner divided by the whole, so the signs
          // cancel and all three are non-negative inside. The view is orthographic, so the same
          // weights interpolate depth exactly.
          const float w0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / luas;
          const float w1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / luas;
          const float w2 = 1 - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          const float d = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
          float& zb = zbuf[std::size_t(y * SEL + x)];
          if (d < zb) continue;
          if (t.alfa >= 1) zb = d;
          unsigned char* p = &img[std::size_t(((oy + y) * lebar_img + ox + x) * 3)];
          for (int c = 0; c < 3; ++c) {
            const float v = std::min(255.0f, t.warna[std::size_t(c)] * terang);
            p[c] = (unsigned char)(p[c] * (1 - t.alfa) + v * t.alfa);
          }
        }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pabrik_pratinjau <out.png> <columns> <model.glb>...\n");
    return 2;
  }
  // atoi returns 0 for text that is not a number; the minimum of 1 keeps the divisions by `kolom`
  // valid.
  const int kolom = std::max(1, std::atoi(argv[2]));
  const int n = argc - 3;
  // Rounds up: 7 models in 3 columns need (7 + 2) / 3 = 3 rows.
  const int baris = (n + kolom - 1) / kolom;
  const int W = kolom * SEL, H = baris * SEL;
  std::vector<unsigned char> img(std::size_t(W * H * 3), 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool kotak = ((x / SEL) + (y / SEL)) % 2;
      for (int c = 0; c < 3; ++c) img[std::size_t((y * W + x) * 3 + c)] = kotak ? 70 : 85;
    }
  for (int i = 0; i < n; ++i) {
    tinygltf::TinyGLTF gltf;
    tinygltf::Model m;
    std::string galat, awas;
    if (!gltf.LoadBinaryFromFile(&m, &galat, &awas, argv[i + 3])) {
      std::fprintf(stderr, "%s: %s\n", argv[i + 3], galat.c_str());
      // A model that fails to load leaves its checkered cell empty, so the others keep their
      // places, and the exit code is unaffected.
      continue;
    }
    std::vector<Segitiga> tri;
    for (const auto& mesh : m.meshes)
      for (const auto& prim : mesh.primitives) {
        const auto pos = baca<V>(m, prim.attributes.at("POSITION"));
        const auto ada_uv = prim.attributes.find("TEXCOORD_0");
        const auto uv = ada_uv != prim.attributes.end() ? baca<std::array<float, 2>>(m, ada_uv->second)
                                                        : std::vector<std::array<float, 2>>(pos.size());
        const auto idx = baca_indeks(m, prim.indices);
        const auto& bahan = m.materials[std::size_t(prim.material)];
        const auto& faktor = bahan.pbrMetallicRoughness.baseColorFactor;
        const int tekstur = bahan.pbrMetallicRoughness.baseColorTexture.index;
        const tinygltf::Image* gambar_warna =
            tekstur >= 0 ? &m.images[std::size_t(m.textures[std::size_t(tekstur)].source)] : nullptr;
        const float alfa = float(faktor[3]);
        const bool nyala = bahan.emissiveTexture.index >= 0 || bahan.emissiveFactor[0] > 0;
        for (std::size_t k = 0; k + 2 < idx.size(); k += 3) {
          Segitiga t{{pos[idx[k]], pos[idx[k + 1]], pos[idx[k + 2]]},
                     {float(faktor[0]) * 255, float(faktor[1]) * 255, float(faktor[2]) * 255},
                     alfa,
                     nyala};
          if (gambar_warna && !gambar_warna->image.empty()) {
            const auto& gbr = *gambar_warna;
            // The first corner's UV colours the whole triangle, which is enough when all corners
            // point at one flat palette cell. With a 128 pixel map, u = 0.1875 picks pixel 24,
            // inside the second cell. The texture colour replaces the material's factor, but alpha
            // still comes from the factor.
            const auto u = uv[idx[k]];
            const int px = std::clamp(int(u[0] * gbr.width), 0, gbr.width - 1);
            const int py = std::clamp(int(u[1] * gbr.height), 0, gbr.height - 1);
            for (int c = 0; c < 3; ++c)
              t.warna[std::size_t(c)] = gbr.image[std::size_t((py * gbr.width + px) * gbr.component + c)];
          }
          tri.push_back(t);
        }
      }
    gambar(tri, img, W, (i % kolom) * SEL, (i / kolom) * SEL);
  }
  return stbi_write_png(argv[1], W, H, 3, img.data(), W * 3) ? 0 : 1;
}
