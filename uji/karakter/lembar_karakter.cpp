// lembar_karakter <packaged tree> <out.png>: writes the avatar's files, then a contact sheet of the figure rendered in
// software from the written files: the 18 outfits (alternately with hair and hats), then key moments of every clip seen
// from the side. For looking at what the factory makes before the engine's loader exists.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_image_write.h>
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

#include "alat/pabrik_karakter/kanvas.hpp"
#include "alat/pabrik_karakter/karakter.hpp"
#include "alat/pabrik_karakter/gerak.hpp"
#include "alat/pabrik_karakter/kerangka.hpp"

using namespace pabrik::karakter;
namespace fs = std::filesystem;

namespace {

// Loads the written glTF models and pictures back, poses the figure on the CPU and draws it with a
// small software rasteriser into one contact sheet. For each figure, sampel or a hand-made pose
// fills a PoseKlip, global turns it into posed bones, and kumpulkan skins the mesh into a triangle
// list that gambar draws into one cell. The cells share one canvas and one depth buffer, so both
// must have the same size. Pixels and accessory models are held by main and only pointed to by the
// triangles, so they must outlive the drawing. A separate path lays out the textures, logos and
// box prints without any model.
template <typename T>
std::vector<T> akses(const tinygltf::Model& m, int i) {
  const auto& a = m.accessors[i];
  const auto& bv = m.bufferViews[a.bufferView];
  std::vector<T> out(a.count * tinygltf::GetNumComponentsInType(a.type));
  // The values are copied as one packed block from the first buffer, so T must match the
  // accessor's component type. Ten VEC3 elements give 30 floats.
  std::memcpy(out.data(), m.buffers[0].data.data() + bv.byteOffset + a.byteOffset, out.size() * sizeof(T));
  return out;
}

// The loader's error and warning texts are dropped; the caller learns only whether the load
// worked.
bool muat(const fs::path& p, tinygltf::Model& m) {
  tinygltf::TinyGLTF r;
  std::string e, w;
  return r.LoadBinaryFromFile(&m, &e, &w, p.string());
}

struct Gambar {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  // Takes the nearest texel without filtering. The clamp keeps u = 1 on the last column: with w =
  // 512, int(1 * 512) = 512 becomes 511. Alpha is set to 1, so transparency in the picture is
  // ignored. The picture must hold at least one pixel.
  Warna ambil(float u, float v) const {
    int x = std::clamp(int(u * w), 0, w - 1), y = std::clamp(int(v * h), 0, h - 1);
    const unsigned char* p = &px[(y * w + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
};

// Asks for four channels whatever the file holds, which is the layout ambil indexes. When loading
// fails, px stays empty.
Gambar muat_gambar(const fs::path& p) {
  Gambar g;
  int n;
  unsigned char* d = stbi_load(p.c_str(), &g.w, &g.h, &n, 4);
  if (d) g.px.assign(d, d + g.w * g.h * 4), stbi_image_free(d);
  return g;
}

// One triangle ready to draw, with corner positions and normals in the model frame. uv holds u and
// v alternately for the three corners and matters only with a texture. tekstur is a borrowed
// pointer; when it is null, gambar uses warna instead.
struct Segitiga {
  std::array<V3, 3> p, n;
  std::array<float, 6> uv;
  const Gambar* tekstur;
  Warna warna;
};

// Bone rotations and the hips' position of a clip at time t (linear keys, spherical for rotations).
struct PoseKlip {
  // A bone that no channel addresses keeps this initial value; main also passes an untouched
  // PoseKlip as the rest pose.
  std::array<Q, JUMLAH_TULANG> r{};
  V3 hips = TULANG[HIPS].posisi;
};

Q slerp(Q a, Q b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation, so flipping b when the dot product is negative makes the blend
  // take the shorter way round.
  if (d < 0) b = {-b.x, -b.y, -b.z, -b.w}, d = -d;
  // Close to parallel, sin(th) nears zero and the division below loses precision, so a normalised
  // linear blend is used. The limit 0.9995 is a rotation difference of about 3.6 degrees.
  if (d > 0.9995f)
    return normal({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
  // The two weights move along the arc at constant speed. For th = 90 degrees and t = 0.5 both are
  // about 0.707, which keeps the result at unit length.
  float th = std::acos(d), s = std::sin(th), ka = std::sin((1 - t) * th) / s, kb = std::sin(t * th) / s;
  return {a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb};
}

// Evaluates every channel of the first animation at time t in seconds. A channel needs at least
// two keys, because key i is always blended with key i + 1.
PoseKlip sampel(const tinygltf::Model& klip, float t) {
  PoseKlip p;
  const auto& a = klip.animations[0];
  for (const auto& c : a.channels) {
    // Bones are matched by node name, since node numbers in a clip file need not equal the TULANG
    // indices. Names that are not in the skeleton are skipped.
    const int b = indeks_tulang(klip.nodes[c.target_node].name);
    if (b < 0) continue;
    const auto w = akses<float>(klip, a.samplers[c.sampler].input);
    const auto v = akses<float>(klip, a.samplers[c.sampler].output);
    // Finds the key interval holding t, stopping at the last but one key so that i + 1 stays
    // valid. With keys 0, 0.5 and 1.0 and t = 0.6, i becomes 1.
    std::size_t i = 0;
    while (i + 2 < w.size() && w[i + 1] < t) ++i;
    // The fraction within the interval, here (0.6 - 0.5) / 0.5 = 0.2. Clamping holds the first or
    // last key outside the clip's range, and the lower bound on the divisor covers two keys at the
    // same time.
    float f = std::clamp((t - w[i]) / std::max(1e-6f, w[i + 1] - w[i]), 0.0f, 1.0f);
    // Any path other than rotation is read as three floats and stored as the hips' position,
    // whichever bone it targets, so the hips' translation must be the only such channel in a clip.
    if (c.target_path == "rotation") {
      Q q0{v[4 * i], v[4 * i + 1], v[4 * i + 2], v[4 * i + 3]},
          q1{v[4 * i + 4], v[4 * i + 5], v[4 * i + 6], v[4 * i + 7]};
      p.r[b] = slerp(q0, q1, f);
    } else {
      V3 a0{v[3 * i], v[3 * i + 1], v[3 * i + 2]}, a1{v[3 * i + 3], v[3 * i + 4], v[3 * i + 5]};
      p.hips = a0 + (a1 - a0) * f;
    }
  }
  return p;
}

// A bone's posed rotation and position in the model frame.
struct Sendi {
  Q r;
  V3 t;
};

// Chains the local rotations down the skeleton in one pass. This works only while TULANG lists
// each parent before its children, because g[i] must be final when a child reads it.
std::array<Sendi, JUMLAH_TULANG> global(const PoseKlip& p) {
  std::array<Sendi, JUMLAH_TULANG> g{};
  for (int b = 0; b < JUMLAH_TULANG; ++b) {
    const int i = TULANG[b].induk;
    // The offset from the parent is the difference of the rest positions. No rest rotation enters
    // here, so the resulting global rotation can be applied directly to rest-pose vertices. A root
    // takes the clip's hips position instead.
    const V3 lokal = i < 0 ? p.hips : TULANG[b].posisi - TULANG[i].posisi;
    if (i < 0) g[b] = {p.r[b], lokal};
    else g[b] = {g[i].r * p.r[b], g[i].t + putar(g[i].r, lokal)};
  }
  return g;
}

// glTF stores colour factors as linear light, while the skins and the sheet hold sRGB values, so
// the factor is encoded before the two are drawn together. A linear 0.5 becomes about 0.735. The
// factor's alpha is dropped.
Warna linear_ke_srgb(const std::vector<double>& f) {
  auto s = [](double c) { return float(c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055); };
  return {s(f[0]), s(f[1]), s(f[2]), 1};
}

// Triangles of a posed figure in the model frame.
void kumpulkan(const tinygltf::Model& model, const Gambar& kulit, const std::vector<const tinygltf::Model*>& hiasan,
               const PoseKlip& pose, std::vector<Segitiga>& out) {
  // The bones are resolved once and shared by the body and its accessories, so hair and hats stay
  // with the head in any pose.
  const auto g = global(pose);
  const auto& prim = model.meshes[0].primitives[0];
  const auto pos = akses<float>(model, prim.attributes.at("POSITION"));
  const auto nor = akses<float>(model, prim.attributes.at("NORMAL"));
  const auto uv = akses<float>(model, prim.attributes.at("TEXCOORD_0"));
  const auto sendi = akses<unsigned char>(model, prim.attributes.at("JOINTS_0"));
  const auto bobot = akses<float>(model, prim.attributes.at("WEIGHTS_0"));
  const auto idx = akses<unsigned short>(model, prim.indices);
  const int n = int(pos.size() / 3);
  std::vector<V3> p(n), nn(n);
  for (int i = 0; i < n; ++i) {
    V3 v{pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]}, no{nor[3 * i], nor[3 * i + 1], nor[3 * i + 2]};
    for (int k = 0; k < 4; ++k) {
      float w = bobot[4 * i + k];
      // Unused influence slots have weight zero; skipping them means their joint numbers are never
      // used.
      if (w <= 0) continue;
      // The joint number indexes TULANG directly and the skin's own joint list is not consulted,
      // so the file must list its joints in TULANG order.
      const int b = sendi[4 * i + k];
      // Linear blend skinning: the vertex is taken relative to the bone's rest position, turned,
      // moved to the posed bone, and added by weight. A vertex at an elbow with weights 0.5 and
      // 0.5 lands halfway between the two bones' results.
      p[i] = p[i] + (g[b].t + putar(g[b].r, v - TULANG[b].posisi)) * w;
      nn[i] = nn[i] + putar(g[b].r, no) * w;
    }
  }
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    Segitiga s;
    for (int k = 0; k < 3; ++k) {
      s.p[k] = p[idx[i + k]];
      // The weighted sum of turned normals is shorter than one wherever the bones disagree, so it
      // is brought back to unit length here.
      s.n[k] = satuan(nn[idx[i + k]]);
      s.uv[2 * k] = uv[2 * idx[i + k]];
      s.uv[2 * k + 1] = uv[2 * idx[i + k] + 1];
    }
    // Only the address is kept, so the skin must stay in place until gambar has run.
    s.tekstur = &kulit;
    out.push_back(s);
  }
  // Accessories follow the head: posed head * (rest head)^-1 * (lift above the rest head).
  for (const auto* h : hiasan)
    for (const auto& pr : h->meshes[0].primitives) {
      const auto hp = akses<float>(*h, pr.attributes.at("POSITION"));
      const auto hn = akses<float>(*h, pr.attributes.at("NORMAL"));
      const auto hi = akses<unsigned short>(*h, pr.indices);
      // Accessories carry no picture here: each primitive is painted in the single base colour of
      // its material.
      const Warna w = linear_ke_srgb(h->materials[pr.material].pbrMetallicRoughness.baseColorFactor);
      for (std::size_t i = 0; i < hi.size(); i += 3) {
        Segitiga s;
        for (int k = 0; k < 3; ++k) {
          const unsigned j = hi[i + k];
          V3 v{hp[3 * j], hp[3 * j + 1], hp[3 * j + 2]};
          // An accessory's vertices are relative to a point GESER_HIASAN away from the head bone.
          // Adding that offset first makes them relative to the bone itself, so they turn about
          // the same pivot as the head.
          s.p[k] = g[HEAD].t + putar(g[HEAD].r, v + GESER_HIASAN);
          s.n[k] = putar(g[HEAD].r, V3{hn[3 * j], hn[3 * j + 1], hn[3 * j + 2]});
        }
        s.tekstur = nullptr;
        s.warna = w;
        out.push_back(s);
      }
    }
}

// Orthographic view: turned by `yaw` degrees about Y, into a cell of the sheet.
void gambar(Kanvas& k, std::vector<float>& z, int x0, int y0, int sel, float yaw, const std::vector<Segitiga>& tri) {
  const Q putar_kamera = RY(yaw);
  // A cell spans 4.2 model units: with sel = 200, one unit is about 47.6 pixels.
  const float skala = sel / 4.2f;
  auto layar = [&](V3 p) {
    V3 q = putar(putar_kamera, p);
    // Image rows grow downwards, so y is subtracted. The ground, y = 0, lies at 95 percent of the
    // cell height, pixel 190 of 200. The turned z is kept as depth, larger being nearer to the
    // viewer.
    return V3{x0 + sel * 0.5f + q.x * skala, y0 + sel * 0.95f - q.y * skala, q.z};
  };
  const V3 cahaya = satuan({0.4f, 0.8f, 0.6f});
  for (const auto& t : tri) {
    V3 a = layar(t.p[0]), b = layar(t.p[1]), c = layar(t.p[2]);
    // Twice the signed area of the triangle on screen. Dividing the edge terms by it below makes
    // the weights positive inside for either winding, so no face is culled.
    float luas = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Triangles seen edge-on cover no pixels and would cause a division by almost zero.
    if (std::abs(luas) < 1e-6f) continue;
    // The bounding box is cut to the cell, so a wide pose or a carried object cannot spill into a
    // neighbouring figure or past the sheet.
    int minx = std::max(x0, int(std::floor(std::min({a.x, b.x, c.x})))),
        maxx = std::min(x0 + sel - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    int miny = std::max(y0, int(std::floor(std::min({a.y, b.y, c.y})))),
        maxy = std::min(y0 + sel - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = miny; y <= maxy; ++y)
      for (int x = minx; x <= maxx; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        // Barycentric weights at the pixel centre: each is the share of the area opposite its
        // corner, so w0 is 1 at a and 0 on the edge from b to c.
        float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / luas;
        float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / luas;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        // The view is orthographic, so depth, normals and texture coordinates can all be blended
        // linearly without a perspective division.
        float d = a.z * w0 + b.z * w1 + c.z * w2;
        float& zb = z[y * k.lebar() + x];
        // Larger depth wins, and on a tie the triangle drawn first stays. The buffer therefore has
        // to start far below any real depth.
        if (d <= zb) continue;
        zb = d;
        V3 n = satuan(t.n[0] * w0 + t.n[1] * w1 + t.n[2] * w2);
        // The absolute value lights both sides of a surface alike, which suits drawing without
        // culling. Brightness runs from 0.45 to 1.05, hence the limit of 1 on each channel when
        // the pixel is stored.
        float terang = 0.45f + 0.6f * std::max(0.0f, std::abs(dot(n, cahaya)));
        Warna w = t.warna;
        if (t.tekstur)
          w = t.tekstur->ambil(t.uv[0] * w0 + t.uv[2] * w1 + t.uv[4] * w2, t.uv[1] * w0 + t.uv[3] * w1 + t.uv[5] * w2);
        k.taruh(x, y, {std::min(1.0f, w.r * terang), std::min(1.0f, w.g * terang), std::min(1.0f, w.b * terang), 1});
      }
  }
}

// The pictures: each floor texture tiled 2 x 2 (a seam would show as a cross), the logos on a dark and
// a light ground, the nine box prints.
bool lembar_tekstur(const fs::path& akar, const char* keluar) {
  Kanvas k(1600, 1000, hex("#7d8696"));
  const char* lantai[] = {"kayu", "marmer", "karpet", "keramik"};
  for (int i = 0; i < 4; ++i) {
    Gambar g = muat_gambar(akar / "aset/tekstur" / (std::string(lantai[i]) + ".jpg"));
    // One tile is 190 pixels wide, so 380 pixels show two. At x = 190 the fraction wraps to 0 and
    // the second copy starts right beside the first one's last column.
    for (int y = 0; y < 380; ++y)
      for (int x = 0; x < 380; ++x)
        k.taruh(10 + i * 395 + x, 10 + y, g.ambil(std::fmod(x / 190.0f, 1.0f), std::fmod(y / 190.0f, 1.0f)));
  }
  const char* logo[] = {"merek/logo.png", "aset/merek/telvira-logo.png"};
  for (int i = 0; i < 2; ++i) {
    int w, h, n;
    unsigned char* px = stbi_load((akar / logo[i]).c_str(), &w, &h, &n, 4);
    if (!px) return false;
    for (int y = 0; y < 250; ++y)
      for (int x = 0; x < 250; ++x) {
        // Nearest-pixel scaling to 250 x 250 in integers. Multiplying before dividing keeps the
        // precision: for a 512 pixel logo, x = 100 reads column 100 * 512 / 250 = 204.
        const unsigned char* p = px + ((y * h / 250) * w + x * w / 250) * 4;
        const int ox = 10 + i * 520, oy = 400;
        // Both grounds are put down before the logo pixel goes over them with its own alpha.
        k.taruh(ox + x, oy + y, hex("#1f2638"));
        k.taruh(ox + 260 + x, oy + y, hex("#ffffff"));
        Warna c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        k.lapis(ox + x, oy + y, c);
        k.lapis(ox + 260 + x, oy + y, c);
      }
    stbi_image_free(px);
  }
  const char* kardus[] = {"telvira", "zema", "kilat", "nusantara", "segar", "bintang", "ombak", "rimba", "polos"};
  // Nine prints at a pitch of 176 pixels fill the row: the last starts at 10 + 8 * 176 = 1418 and
  // ends at 1588, inside the 1600 pixel canvas.
  for (int i = 0; i < 9; ++i) {
    Gambar g = muat_gambar(akar / "aset/gudang" / ("kardus-" + std::string(kardus[i]) + ".png"));
    for (int y = 0; y < 170; ++y)
      for (int x = 0; x < 170; ++x) k.taruh(10 + i * 176 + x, 670 + y, g.ambil(x / 170.0f, y / 170.0f));
  }
  const auto png = k.png();
  std::FILE* f = std::fopen(keluar, "wb");
  if (!f) return false;
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: lembar_karakter <packaged tree> <out.png> [first row, rows | tekstur]\n");
    return 2;
  }
  const fs::path akar = argv[1];
  if (!pabrik::tulis_karakter(akar) || !pabrik::tulis_tekstur(akar)) return 1;  // brings the tree up to date first
  // A single extra argument selects the texture sheet; its text is not compared. Two extra
  // arguments are read as a row range at the end.
  if (argc == 4) return lembar_tekstur(akar, argv[2]) ? 0 : 1;
  const fs::path dir = akar / "aset/karakter";
  tinygltf::Model model;
  if (!muat(dir / "Models/characterMedium.glb", model)) return 1;
  const std::vector<std::string> kulit_stem = {"businessMaleA",       "businessMaleB",    "casualMaleA",
                                               "casualMaleB",         "casualFemaleA",    "casualFemaleB",
                                               "athleteMaleBlue",     "athleteFemaleRed", "athleteMaleGreen",
                                               "athleteFemaleYellow", "farmerA",          "farmerB",
                                               "survivorMaleA",       "survivorFemaleA",  "racerBlueMale",
                                               "racerOrangeFemale",   "astroMaleA",       "robot"};
  // The empty first name stands for no accessory and keeps the indices of names and models equal;
  // the loading loop below therefore starts at 1.
  const std::vector<std::string> hiasan_stem = {"",    "hairBobcut", "hairPonytail", "hairPigtail",  "hairTail",
                                                "cap", "farmerCap",  "strawhat",     "militaryBeret"};
  std::vector<Gambar> kulit;
  for (const auto& s : kulit_stem) kulit.push_back(muat_gambar(dir / "Skins" / (s + ".png")));
  // Sized before loading and never resized, so pointers to its elements stay valid while the
  // figures are drawn.
  std::vector<tinygltf::Model> hiasan(hiasan_stem.size());
  for (std::size_t i = 1; i < hiasan_stem.size(); ++i) muat(dir / "Accessories" / (hiasan_stem[i] + ".glb"), hiasan[i]);
  const std::vector<std::string> klip_stem = {"idle", "walk", "run", "jump", "interactStanding"};
  std::vector<tinygltf::Model> klip(klip_stem.size());
  for (std::size_t i = 0; i < klip.size(); ++i) muat(dir / "Animations" / (klip_stem[i] + ".glb"), klip[i]);

  const int sel = 200, kolom = 9;
  // Two rows of outfits, one of accessories, one per clip and one of key poses. With five clips
  // this makes 9 rows, a sheet of 1800 x 1800 pixels.
  const int baris = 2 + 1 + int(klip.size()) + 1;
  Kanvas k(sel * kolom, sel * baris, hex("#e9edf3"));
  // Filled with a depth below everything, so the first triangle at a pixel always passes. It is
  // never cleared between figures, since each one draws only inside its own cell.
  std::vector<float> z(std::size_t(k.lebar()) * k.tinggi(), -1e9f);
  // Rows 1-2: outfits, rest pose from the front (with an accessory on every other figure).
  for (int i = 0; i < 18; ++i) {
    std::vector<Segitiga> tri;
    std::vector<const tinygltf::Model*> h;
    // Odd figures take the accessories in turn: i = 1 gets number 1, i = 15 gets number 8, and i =
    // 17 starts again at 1.
    if (i % 2 == 1) h.push_back(&hiasan[1 + (i / 2) % 8]);
    kumpulkan(model, kulit[i], h, PoseKlip{}, tri);
    gambar(k, z, (i % kolom) * sel, (i / kolom) * sel, sel, 0, tri);
    k.teks(kulit_stem[i], (i % kolom) * sel + sel / 2.0f, (i / kolom) * sel + 14.0f, 12, hex("#1f2638"));
  }
  // Row 3: every accessory from three-quarters behind, in the idle pose.
  for (int i = 0; i < 9; ++i) {
    std::vector<Segitiga> tri;
    std::vector<const tinygltf::Model*> h;
    if (i > 0) h.push_back(&hiasan[i]);
    // Stepping by 5 through 18 skins visits nine different ones, because 5 and 18 share no factor.
    kumpulkan(model, kulit[(i * 5) % 18], h, sampel(klip[0], 0.6f), tri);
    gambar(k, z, i * sel, 2 * sel, sel, 150, tri);
    k.teks(i ? hiasan_stem[i] : "(no accessory)", i * sel + sel / 2.0f, 2 * sel + 14.0f, 12, hex("#1f2638"));
  }
  // Then one row per clip: nine moments from the figure's left side (walk, run, jump) or three-quarters.
  for (std::size_t c = 0; c < klip.size(); ++c) {
    // The first sampler's last key is taken as the clip's length, so that channel must span the
    // whole clip.
    const auto& w = akses<float>(klip[c], klip[c].animations[0].samplers[0].input);
    const float panjang = w.back();
    for (int i = 0; i < kolom; ++i) {
      // The nine moments include both ends: in a clip of 1 second, column 4 is 0.50 s and column 8
      // is 1.00 s. For a looping clip the first and last figures should therefore look alike.
      const float t = panjang * i / (kolom - 1);
      std::vector<Segitiga> tri;
      kumpulkan(model, kulit[(c * 3 + 6) % 18], {}, sampel(klip[c], t), tri);
      const int y0 = int(3 + c) * sel;
      gambar(k, z, i * sel, y0, sel, c == 0 || c == 4 ? 30.0f : -90.0f, tri);
      char label[64];
      std::snprintf(label, sizeof label, "%s %.2f s", klip_stem[c].c_str(), t);
      k.teks(label, i * sel + sel / 2.0f, y0 + 14.0f, 12, hex("#1f2638"));
    }
  }
  // Last row: the seven key poses the figure builds over idle, as the figure computes them, from
  // three-quarters; "bawa" with the carried box where the figure holds it.
  {
    tinygltf::Model kardus;
    muat(akar / "aset/furnitur/cardboardBoxClosed.glb", kardus);
    // Builds a pose from a list of bone rotations on top of dasar; a bone listed twice keeps its
    // later value.
    auto gabung = [](std::initializer_list<std::pair<int, Q>> a, Pose dasar = {}) {
      for (const auto& [b, q] : a) dasar.putar[b] = q;
      return dasar;
    };
    // Knee and hip angles are equal and opposite, so the thighs point forward while the shins
    // still hang down.
    const Pose duduk_kaki = gabung({{L_UPLEG, RX(-88)}, {R_UPLEG, RX(-88)}, {L_LEG, RX(88)}, {R_LEG, RX(88)}});
    // The rest pose holds the arms straight out to the sides; 70 degrees brings them to 20 degrees
    // from vertical.
    const Pose turun = gabung({{L_ARM, RZ(-70)}, {R_ARM, RZ(70)}});
    // Lays b over a, replacing whole bone rotations rather than adding to them. A bone counts as
    // set when its w is clearly away from 1, which means a turn of more than about 0.16 degrees,
    // so b cannot put a bone back to its rest rotation.
    auto dengan = [](Pose a, const Pose& b) {
      for (int i = 0; i < JUMLAH_TULANG; ++i)
        if (std::abs(b.putar[i].w) < 0.999999f) a.putar[i] = b.putar[i];
      return a;
    };
    // Because overlaying replaces a rotation, poses that swing a lowered arm repeat the lowering:
    // in RX(-35) * RZ(-70) the arm is first dropped by 70 degrees, then swung forward by 35.
    const std::vector<std::pair<std::string, Pose>> pose = {
        {"duduk", dengan(dengan(duduk_kaki, turun), gabung({{L_FOREARM, RX(-30)}, {R_FOREARM, RX(-30)}}))},
        {"ketik", dengan(duduk_kaki, gabung({{L_ARM, RX(-35) * RZ(-70)},
                                             {R_ARM, RX(-35) * RZ(70)},
                                             {L_FOREARM, RX(-51)},
                                             {R_FOREARM, RX(-59)},
                                             {HEAD, RX(8)}}))},
        {"telepon", dengan(turun, gabung({{R_ARM, RX(-20) * RZ(70)}, {R_FOREARM, RX(-150)}, {HEAD, RZ(-8)}}))},
        {"bawa", dengan(turun, gabung({{L_ARM, RX(-45) * RZ(-70)},
                                       {R_ARM, RX(-45) * RZ(70)},
                                       {L_FOREARM, RX(-40)},
                                       {R_FOREARM, RX(-40)}}))},
        {"lambai", dengan(turun, gabung({{R_ARM, RZ(-60)}, {R_FOREARM, RZ(-25)}}))},
        {"diskusi", dengan(turun, gabung({{L_FOREARM, RX(-80)}, {R_FOREARM, RX(-20)}, {HEAD, RY(10)}}))},
        {"joget", gabung({{SPINE, RZ(12)},
                          {L_ARM, RZ(-20)},
                          {R_ARM, RZ(60)},
                          {L_FOREARM, RX(-70)},
                          {R_FOREARM, RX(-70)},
                          {HEAD, RZ(-8)}})},
    };
    const int y0 = (baris - 1) * sel;
    for (std::size_t i = 0; i < pose.size(); ++i) {
      PoseKlip p;
      // Only rotations are set; the hips keep their rest position, so even the sitting figure is
      // drawn at standing hip height.
      p.r = rotasi_lokal(pose[i].second);
      std::vector<Segitiga> tri;
      kumpulkan(model, kulit[(i * 7 + 2) % 18], {}, p, tri);
      // The box joins the figure's own triangle list, so the depth test decides which parts of
      // hands and box hide each other.
      if (pose[i].first == "bawa")
        for (const auto& pr : kardus.meshes[0].primitives) {
          // The figure holds the box at (-0.23, 0.95, -0.45), scale 2.2, in its own frame, which is the
          // model's turned by pi and scaled by 2 (the model stands at 0.5 inside the figure).
          const auto hp = akses<float>(kardus, pr.attributes.at("POSITION"));
          const auto hn = akses<float>(kardus, pr.attributes.at("NORMAL"));
          const auto hi = akses<unsigned short>(kardus, pr.indices);
          const Warna w = linear_ke_srgb(kardus.materials[pr.material].pbrMetallicRoughness.baseColorFactor);
          for (std::size_t t = 0; t < hi.size(); t += 3) {
            Segitiga s;
            for (int c = 0; c < 3; ++c) {
              const unsigned j = hi[t + c];
              // The half turn negates x and z and the factor 2 doubles lengths: -0.23, 0.95, -0.45
              // become 0.46, 1.9, 0.9, and the scale 2.2 becomes 4.4.
              s.p[c] = V3{0.46f - 4.4f * hp[3 * j], 1.9f + 4.4f * hp[3 * j + 1], 0.9f - 4.4f * hp[3 * j + 2]};
              // Normals take only the half turn; a uniform scale does not change their direction.
              s.n[c] = V3{-hn[3 * j], hn[3 * j + 1], -hn[3 * j + 2]};
            }
            s.tekstur = nullptr;
            s.warna = w;
            tri.push_back(s);
          }
        }
      gambar(k, z, int(i) * sel, y0, sel, 35, tri);
      k.teks(pose[i].first, i * sel + sel / 2.0f, y0 + 14.0f, 12, hex("#1f2638"));
    }
  }
  // Optionally only some rows, to look at them closely.
  const int dari = argc == 5 ? std::atoi(argv[3]) : 0, jumlah = argc == 5 ? std::atoi(argv[4]) : baris;
  Kanvas potong(k.lebar(), sel * jumlah);
  // Copies the chosen rows into a smaller canvas. Arguments 3 and 5 read from pixel row 600 and
  // give 1000 rows, exactly the five clips. The range has to lie within the sheet.
  for (int y = 0; y < potong.tinggi(); ++y)
    for (int x = 0; x < k.lebar(); ++x) potong.taruh(x, y, k.ambil(x, y + dari * sel));
  const auto png = potong.png();
  std::FILE* f = std::fopen(argv[2], "wb");
  if (!f) return 1;
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  return 0;
}
