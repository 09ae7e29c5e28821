// Reading glTF: tinygltf parses, this file turns accessors into plain arrays, bakes skinned
// vertices into their skeleton's frame and decodes images. Runs on loader workers.
#define TINYGLTF_IMPLEMENTATION
#include "mesin/aset/gltf.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "mesin/aset/data_model.hpp"
#include "mesin/aset/gambar.hpp"
#include "mesin/aset/jalur_aset.hpp"

namespace mesin {

Ogre::Affine3 DataModel::lokal(int i) const {
  const auto& s = simpul[i];
  return Ogre::Affine3(s.posisi, s.putaran, s.skala);
}

// Climbs from the node to its root, putting each parent's transform on the left so that it applies
// after the child's. The walk ends only because baca_simpul refuses cyclic trees; a negative index
// gives the identity.
Ogre::Affine3 DataModel::global(int i) const {
  Ogre::Affine3 m = Ogre::Affine3::IDENTITY;
  for (int n = i; n >= 0; n = simpul[n].induk) m = lokal(n) * m;
  return m;
}

namespace {

// Images stay encoded until we know whether the engine already holds them (shared colour maps).
bool simpan_tersandi(tinygltf::Image* img, const int, std::string*, std::string*, int, int, const unsigned char* data,
                     int ukuran, void*) {
  // Returning true makes tinygltf accept the image although nothing was decoded. baca_gambar_model
  // later takes these bytes to decode them.
  img->image.assign(data, data + ukuran);
  img->width = 0;
  img->height = 0;
  return true;
}

// Reads one component as a double. The multi-byte cases go through memcpy because p need not be
// aligned. With normal set, integers map to 0..1 or -1..1: a byte of 255 becomes 1.0, and a signed
// -128 would give -1.008, so it is held at -1.
double komponen(const unsigned char* p, int jenis, bool normal) {
  switch (jenis) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return normal ? *p / 255.0 : *p;
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      auto v = static_cast<std::int8_t>(*p);
      return normal ? std::max(v / 127.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      std::uint16_t v;
      std::memcpy(&v, p, 2);
      return normal ? v / 65535.0 : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      std::int16_t v;
      std::memcpy(&v, p, 2);
      return normal ? std::max(v / 32767.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
      std::uint32_t v;
      std::memcpy(&v, p, 4);
      // Not scaled even when normal is set.
      return v;
    }
    default:
      return 0;
  }
}

// Every element of an accessor as doubles, `lebar` per element; false when it points outside its buffer.
bool baca_akses(const tinygltf::Model& m, int indeks, int lebar, std::vector<double>& keluar) {
  keluar.clear();
  if (indeks < 0 || indeks >= static_cast<int>(m.accessors.size())) return false;
  const auto& a = m.accessors[indeks];
  const int n_komp = tinygltf::GetNumComponentsInType(a.type);
  const int b_komp = tinygltf::GetComponentSizeInBytes(a.componentType);
  // The element width must match exactly: a VEC3 accessor read with lebar 4 is refused, not
  // padded.
  if (n_komp <= 0 || b_komp <= 0 || n_komp != lebar) return false;
  keluar.assign(a.count * lebar, 0.0);
  if (a.bufferView < 0) return true;  // all zeros (sparse-only accessors are not used by our files)
  if (a.bufferView >= static_cast<int>(m.bufferViews.size())) return false;
  const auto& bv = m.bufferViews[a.bufferView];
  if (bv.buffer < 0 || bv.buffer >= static_cast<int>(m.buffers.size())) return false;
  const auto& buf = m.buffers[bv.buffer].data;
  // A stride of 0 means the elements are tightly packed, so the step is the element's own size.
  const std::size_t langkah = bv.byteStride ? bv.byteStride : static_cast<std::size_t>(n_komp * b_komp);
  const std::size_t awal = bv.byteOffset + a.byteOffset;
  // The last element needs only its own bytes, not a full stride: 10 elements of 12 bytes at
  // stride 32 need 32 * 9 + 12 = 300 bytes, not 320. The count test comes first because count - 1
  // would wrap around at zero. The next line applies the same limit to the buffer view.
  if (a.count > 0 && awal + langkah * (a.count - 1) + n_komp * b_komp > buf.size()) return false;
  if (a.count > 0 && awal + langkah * (a.count - 1) + n_komp * b_komp > bv.byteOffset + bv.byteLength) return false;
  for (std::size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = buf.data() + awal + i * langkah;
    for (int k = 0; k < n_komp; ++k) keluar[i * lebar + k] = komponen(p + k * b_komp, a.componentType, a.normalized);
  }
  return true;
}

// Converts through double, which holds every 32-bit integer exactly, so vertex indices survive the
// trip unchanged.
template <class T>
bool baca_ke(const tinygltf::Model& m, int indeks, int lebar, std::vector<T>& keluar) {
  std::vector<double> d;
  if (!baca_akses(m, indeks, lebar, d)) return false;
  keluar.assign(d.begin(), d.end());
  return true;
}

// Returns the accessor index, or -1 when the primitive lacks the attribute.
int atribut(const tinygltf::Primitive& p, const char* nama) {
  auto it = p.attributes.find(nama);
  return it == p.attributes.end() ? -1 : it->second;
}

// Fills d from one primitive, or returns false with the reason in galat. POSITION is read first
// because its vertex count n is the measure for the other attributes and the indices. On success
// the result is an indexed triangle list with every index below n.
bool baca_primitif(const tinygltf::Model& m, const tinygltf::Primitive& p, DataPrimitif& d, std::string& galat) {
  // The value -1 is accepted as "mode not given", for which glTF's default is triangles.
  if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
    galat = "hanya segitiga";
    return false;
  }
  if (!baca_ke(m, atribut(p, "POSITION"), 3, d.posisi)) {
    galat = "POSITION rusak";
    return false;
  }
  const std::size_t n = d.jumlah_titik();
  // A missing attribute is fine and leaves its array empty, but one that is present must be
  // readable and have one element per vertex.
  auto opsional = [&](const char* nama, int lebar, auto& ke) {
    int a = atribut(p, nama);
    if (a < 0) return true;
    if (!baca_ke(m, a, lebar, ke) || ke.size() != n * lebar) return false;
    return true;
  };
  bool ok = opsional("NORMAL", 3, d.normal) && opsional("TEXCOORD_0", 2, d.uv) && opsional("JOINTS_0", 4, d.sendi) &&
            opsional("WEIGHTS_0", 4, d.bobot);
  // Colours end up with four components either way: an RGB colour gets an alpha of 1.
  if (int w = atribut(p, "COLOR_0"); ok && w >= 0) {
    const auto& a = m.accessors[w];
    if (a.type == TINYGLTF_TYPE_VEC4) {
      ok = baca_ke(m, w, 4, d.warna);
    } else {
      std::vector<float> rgb;
      ok = baca_ke(m, w, 3, rgb);
      for (std::size_t i = 0; ok && i < n; ++i)
        d.warna.insert(d.warna.end(), {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 1});
    }
  }
  if (!ok) {
    galat = "atribut rusak";
    return false;
  }
  // Joints and weights are useful only as a pair. Both have four values per vertex when present,
  // so differing sizes mean one is absent, and the other is dropped too.
  if (d.sendi.size() != d.bobot.size()) d.sendi.clear(), d.bobot.clear();
  if (p.indices >= 0) {
    if (!baca_ke(m, p.indices, 1, d.indeks)) {
      galat = "indeks rusak";
      return false;
    }
  } else {
    // Without indices the vertices are used in order, so later code has just the indexed form to
    // handle.
    d.indeks.resize(n);
    for (std::size_t i = 0; i < n; ++i) d.indeks[i] = static_cast<std::uint32_t>(i);
  }
  // Cuts off an incomplete last triangle: 11 indices become 9.
  d.indeks.resize(d.indeks.size() / 3 * 3);
  // After this check the indices can be used on the vertex arrays without further range tests.
  for (auto i : d.indeks)
    if (i >= n) {
      galat = "indeks di luar";
      return false;
    }
  d.bahan = p.material;
  return true;
}

// Takes the matrix at position i from a flat list of 16 numbers each. Element c * 4 + r is column
// c, row r, so the translation sits at 12, 13 and 14.
Ogre::Affine3 matriks(const std::vector<double>& v, std::size_t i) {
  // glTF matrices are column-major.
  Ogre::Matrix4 m;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) m[r][c] = static_cast<float>(v[i * 16 + c * 4 + r]);
  return Ogre::Affine3(m);
}

// Keeps the closing slash so that a file name can be appended directly: "a/b.gltf" gives "a/", and
// a bare file name gives an empty string.
std::string folder_dari(const std::string& jalur) {
  auto p = jalur.find_last_of('/');
  return p == std::string::npos ? std::string() : jalur.substr(0, p + 1);
}

// "a/b/../c" -> "a/c"; refuses paths that climb out of the tree.
bool rapikan_jalur(const std::string& jalur, std::string& keluar) {
  std::vector<std::string> bagian;
  std::size_t i = 0;
  // The bound includes size() so that an empty path or a trailing slash just yields an empty part,
  // which is skipped. The last part moves i past the end and stops the loop.
  while (i <= jalur.size()) {
    auto j = jalur.find('/', i);
    if (j == std::string::npos) j = jalur.size();
    std::string s = jalur.substr(i, j - i);
    if (s == "..") {
      // A ".." with no folder left to remove would leave the root.
      if (bagian.empty()) return false;
      bagian.pop_back();
    } else if (!s.empty() && s != ".") {
      bagian.push_back(s);
    }
    i = j + 1;
  }
  keluar.clear();
  for (auto& s : bagian) keluar += (keluar.empty() ? "" : "/") + s;
  // A path that cancels itself out, such as "a/..", names no file and is refused as well.
  return !keluar.empty();
}

// Adds one DataGambar per glTF image, in the same order and also for images that fail, because
// baca_bahan uses the glTF image number as an index into d.gambar. A failed image is marked by an
// empty kunci and does not fail the model.
bool baca_gambar_model(const tinygltf::Model& m, const std::string& jalur, DataModel& d) {
  const std::string folder = folder_dari(jalur);
  for (std::size_t i = 0; i < m.images.size(); ++i) {
    const auto& img = m.images[i];
    DataGambar g;
    // True for an image in a file of its own, whose key is its tidied path, so models that name
    // the same file share a key. An embedded image gets a key made from the model's path and its
    // number, such as "a/b.glb#gambar0".
    bool luar = !img.uri.empty() && img.uri.rfind("data:", 0) != 0;
    if (luar) {
      if (!rapikan_jalur(folder + img.uri, g.kunci)) g.kunci.clear();
    } else {
      g.kunci = jalur + "#gambar" + std::to_string(i);
    }
    // An image the engine already knows is not decoded again; its entry carries the key without
    // new pixels.
    if (!g.kunci.empty() && !tekstur_dikenal(g.kunci)) {
      bool ok = !img.image.empty() && urai_gambar(img.image.data(), img.image.size(), g);
      // When the bytes held by tinygltf are absent or do not decode, an external image gets a
      // second try through its own path.
      if (!ok && luar) {
        std::string e;
        ok = baca_gambar(g.kunci, g, e);
      }
      if (!ok) g.kunci.clear();  // drawn with its colour alone
    }
    d.gambar.push_back(std::move(g));
  }
  return true;
}

// Must run after baca_gambar_model, since it looks into d.gambar to see which images are usable.
void baca_bahan(const tinygltf::Model& m, DataModel& d) {
  for (const auto& b : m.materials) {
    DataBahan h;
    h.nama = b.name;
    const auto& pbr = b.pbrMetallicRoughness;
    for (int k = 0; k < 4 && k < static_cast<int>(pbr.baseColorFactor.size()); ++k)
      h.warna[k] = static_cast<float>(pbr.baseColorFactor[k]);
    for (int k = 0; k < 3 && k < static_cast<int>(b.emissiveFactor.size()); ++k)
      h.emisi[k] = static_cast<float>(b.emissiveFactor[k]);
    h.kasar = static_cast<float>(pbr.roughnessFactor);
    h.logam = static_cast<float>(pbr.metallicFactor);
    // Two steps lead to the image: the material names a texture, and the texture names its source
    // image. If either index is out of range or the image failed, h.gambar keeps its default.
    int t = pbr.baseColorTexture.index;
    if (t >= 0 && t < static_cast<int>(m.textures.size())) {
      int s = m.textures[t].source;
      if (s >= 0 && s < static_cast<int>(d.gambar.size()) && !d.gambar[s].kunci.empty()) h.gambar = s;
    }
    h.dua_sisi = b.doubleSided;
    if (b.alphaMode == "MASK") h.alpha = DataBahan::Alpha::MASK;
    if (b.alphaMode == "BLEND") h.alpha = DataBahan::Alpha::BLEND;
    h.ambang_alpha = static_cast<float>(b.alphaCutoff);
    d.bahan.push_back(std::move(h));
  }
}

// Builds the node tree: local transforms, mesh and skin numbers, links in both directions and the
// list of roots. It returns false if the links do not form a proper tree, which the parent walks
// elsewhere depend on.
bool baca_simpul(const tinygltf::Model& m, DataModel& d, std::string& galat) {
  const int n = static_cast<int>(m.nodes.size());
  d.simpul.resize(n);
  for (int i = 0; i < n; ++i) {
    const auto& s = m.nodes[i];
    auto& h = d.simpul[i];
    h.nama = s.name.empty() ? "simpul" + std::to_string(i) : s.name;
    if (s.matrix.size() == 16) {
      Ogre::Affine3 a = matriks(s.matrix, 0);
      // Split into position, scale and rotation, since a node stores these three apart and lokal()
      // joins them again.
      a.decomposition(h.posisi, h.skala, h.putaran);
    } else {
      if (s.translation.size() == 3) h.posisi = Ogre::Vector3(s.translation[0], s.translation[1], s.translation[2]);
      if (s.rotation.size() == 4) {
        // glTF stores x, y, z, w, while Ogre's constructor takes w first.
        h.putaran = Ogre::Quaternion(s.rotation[3], s.rotation[0], s.rotation[1], s.rotation[2]);
        h.putaran.normalise();
      }
      if (s.scale.size() == 3) h.skala = Ogre::Vector3(s.scale[0], s.scale[1], s.scale[2]);
    }
    // Numbers past the end become -1, so a mesh or skin number that is not negative can be used as
    // an index.
    h.mesh = s.mesh < static_cast<int>(m.meshes.size()) ? s.mesh : -1;
    h.kulit = s.skin < static_cast<int>(m.skins.size()) ? s.skin : -1;
    for (int c : s.children) {
      // Each node may have one parent only. This also refuses a child listed twice, since the
      // first listing has already set its induk.
      if (c < 0 || c >= n || d.simpul[c].induk >= 0 || c == i) {
        galat = "pohon simpul rusak";
        return false;
      }
      h.anak.push_back(c);
      d.simpul[c].induk = i;
    }
  }
  // A cycle would leave nodes that are nobody's child but not roots either; check every chain ends.
  for (int i = 0; i < n; ++i) {
    // A chain without repeats has at most n nodes, so step n + 1 proves a loop: among 3 nodes, a
    // fourth step must revisit one.
    int langkah = 0;
    for (int p = i; p >= 0; p = d.simpul[p].induk)
      if (++langkah > n) {
        galat = "pohon simpul melingkar";
        return false;
      }
  }
  // Uses the default scene, or the first if none is named. A file without that scene takes every
  // parentless node as a root.
  int adegan = m.defaultScene >= 0 ? m.defaultScene : 0;
  if (adegan < static_cast<int>(m.scenes.size())) {
    for (int r : m.scenes[adegan].nodes)
      if (r >= 0 && r < n && d.simpul[r].induk < 0) d.akar.push_back(r);
  } else {
    for (int i = 0; i < n; ++i)
      if (d.simpul[i].induk < 0) d.akar.push_back(i);
  }
  return true;
}

// Skinned vertices are stored in the frame where joints times inverse bind matrices put them (the
// model's frame). The engine skins in the skeleton's own frame, so bring them there once.
void siapkan_kulit(const tinygltf::Model& m, DataModel& d) {
  for (std::size_t k = 0; k < m.skins.size(); ++k) {
    const auto& s = m.skins[k];
    DataKulit h;
    std::set<int> anggota;
    for (int j : s.joints)
      if (j >= 0 && j < static_cast<int>(d.simpul.size())) {
        h.sendi.push_back(j);
        anggota.insert(j);
        d.simpul[j].sendi = true;
      }
    // The skeleton's frame: parent of the first root joint (a joint whose parent is no joint).
    for (int j : h.sendi)
      if (!anggota.count(d.simpul[j].induk)) {
        // If that joint is itself a root of the tree, this stores -1, which below means the
        // model's own frame.
        h.ruang = d.simpul[j].induk;
        break;
      }
    std::vector<double> ibm;
    Ogre::Affine3 ke_kerangka = Ogre::Affine3::IDENTITY;
    if (!h.sendi.empty() && baca_akses(m, s.inverseBindMatrices, 16, ibm) && ibm.size() >= 16) {
      // joint_rest (in skeleton frame) * IBM maps stored vertices into the skeleton frame.
      Ogre::Affine3 ruang = h.ruang >= 0 ? d.global(h.ruang) : Ogre::Affine3::IDENTITY;
      // Read from right to left: into the first joint's space, out to the model, then into the
      // skeleton's frame. With a vertex at x = 13, an inverse bind of -12, the joint at 12 and the
      // skeleton's parent at 10, it goes 13, 1, 13, 3. The first joint alone is enough when the
      // rest pose equals the bind pose, as each joint then gives the same product.
      ke_kerangka = ruang.inverse() * d.global(h.sendi[0]) * matriks(ibm, 0);
    } else if (h.ruang >= 0) {
      // Without usable bind matrices the vertices are taken to be in the model's frame already, so
      // only the parent's transform is undone.
      ke_kerangka = d.global(h.ruang).inverse();
    }
    if (ke_kerangka != Ogre::Affine3::IDENTITY) {
      const Ogre::Matrix3 putar = ke_kerangka.linear();
      // Normals need the inverse transpose to stay perpendicular under uneven scale: where
      // positions double along x, normals halve along x. The length changes, hence the normalising
      // below.
      Ogre::Matrix3 normal = putar.Inverse().Transpose();
      for (auto& sp : d.simpul) {
        // Touches just the meshes that a node draws with this skin; the others stay as they were
        // read.
        if (sp.kulit != static_cast<int>(k) || sp.mesh < 0) continue;
        for (auto& b : d.mesh[sp.mesh].bagian) {
          for (std::size_t i = 0; i + 2 < b.posisi.size(); i += 3) {
            auto v = ke_kerangka * Ogre::Vector3(b.posisi[i], b.posisi[i + 1], b.posisi[i + 2]);
            b.posisi[i] = v.x, b.posisi[i + 1] = v.y, b.posisi[i + 2] = v.z;
          }
          for (std::size_t i = 0; i + 2 < b.normal.size(); i += 3) {
            auto v = (normal * Ogre::Vector3(b.normal[i], b.normal[i + 1], b.normal[i + 2])).normalisedCopy();
            b.normal[i] = v.x, b.normal[i + 1] = v.y, b.normal[i + 2] = v.z;
          }
        }
      }
    }
    // Added even when no joint was valid, so that a node's kulit number still matches its place in
    // d.kulit.
    d.kulit.push_back(std::move(h));
  }
}

// Turns each animation into a clip of tracks, one per usable channel. A channel with a bad index,
// unreadable data or a wrong value count is skipped, and the rest of the clip is kept.
void baca_klip(const tinygltf::Model& m, DataModel& d) {
  for (std::size_t a = 0; a < m.animations.size(); ++a) {
    const auto& an = m.animations[a];
    DataKlip k;
    k.nama = an.name.empty() ? "klip" + std::to_string(a) : an.name;
    for (const auto& c : an.channels) {
      if (c.sampler < 0 || c.sampler >= static_cast<int>(an.samplers.size())) continue;
      if (c.target_node < 0 || c.target_node >= static_cast<int>(d.simpul.size())) continue;
      const auto& s = an.samplers[c.sampler];
      DataTrek t;
      t.simpul = c.target_node;
      // Position and scale have three numbers per key; rotation has four, kept in glTF's x, y, z,
      // w order, unlike the quaternions stored in the nodes.
      int lebar = 3;
      if (c.target_path == "rotation") {
        t.jenis = DataTrek::Jenis::ROTASI;
        lebar = 4;
      } else if (c.target_path == "translation") {
        t.jenis = DataTrek::Jenis::POSISI;
      } else if (c.target_path == "scale") {
        t.jenis = DataTrek::Jenis::SKALA;
      } else {
        continue;  // morph weights: our models have none
      }
      std::vector<float> nilai;
      if (!baca_ke(m, s.input, 1, t.waktu) || !baca_ke(m, s.output, lebar, nilai)) continue;
      const bool kubik = s.interpolation == "CUBICSPLINE";
      t.tangga = s.interpolation == "STEP";
      const std::size_t n = t.waktu.size();
      if (kubik) {
        // in-tangent, value, out-tangent per key: keep the values.
        if (nilai.size() != n * 3 * lebar) continue;
        // With lebar 3 each key holds 9 numbers, and key 0 keeps numbers 3 to 5. The tangents are
        // dropped, so the curve's shape between keys is not preserved.
        for (std::size_t i = 0; i < n; ++i)
          t.nilai.insert(t.nilai.end(), nilai.begin() + (i * 3 + 1) * lebar, nilai.begin() + (i * 3 + 2) * lebar);
      } else {
        if (nilai.size() != n * lebar) continue;
        t.nilai = std::move(nilai);
      }
      // The clip is as long as its longest track. Key times rise in glTF, so the last one is the
      // largest; n is tested first because back() needs a non-empty array.
      if (n && t.waktu.back() > k.panjang) k.panjang = t.waktu.back();
      k.trek.push_back(std::move(t));
    }
    d.klip.push_back(std::move(k));
  }
}

// Parses the bytes and builds the whole model, or returns null with the reason in galat. A broken
// node tree or primitive rejects the model, while a bad image or animation channel costs only
// itself.
std::shared_ptr<DataModel> urai(const std::string& jalur, const std::vector<unsigned char>& bita, std::string& galat) {
  tinygltf::TinyGLTF pembaca;
  pembaca.SetImageLoader(simpan_tersandi, nullptr);
  tinygltf::Model m;
  std::string warn;
  bool ok = false;
  try {
    // The format is told by the four bytes that open every binary glTF, not by the file's
    // extension.
    const bool biner = bita.size() >= 4 && std::memcmp(bita.data(), "glTF", 4) == 0;
    auto berkas = JalurAset::berkas(jalur);
    // tinygltf looks in this folder for the external files a model names.
    const std::string folder = berkas ? berkas->parent_path().string() : std::string();
    if (biner)
      ok = pembaca.LoadBinaryFromMemory(&m, &galat, &warn, bita.data(), static_cast<unsigned>(bita.size()), folder);
    else
      ok = pembaca.LoadASCIIFromString(&m, &galat, &warn, reinterpret_cast<const char*>(bita.data()),
                                       static_cast<unsigned>(bita.size()), folder);
  } catch (const std::exception& e) {
    galat = e.what();
    ok = false;
  }
  if (!ok) {
    // Gives the caller a reason even when tinygltf reported none.
    if (galat.empty()) galat = "glTF rusak";
    return nullptr;
  }
  auto d = std::make_shared<DataModel>();
  d->jalur = jalur;
  // The order matters from here on: materials check images, primitives check materials, and
  // siapkan_kulit needs both the finished tree and the meshes it changes in place.
  if (!baca_simpul(m, *d, galat)) return nullptr;
  baca_gambar_model(m, jalur, *d);
  baca_bahan(m, *d);
  for (const auto& mesh : m.meshes) {
    DataMesh dm;
    dm.nama = mesh.name;
    for (const auto& p : mesh.primitives) {
      DataPrimitif dp;
      if (!baca_primitif(m, p, dp, galat)) return nullptr;
      // A material number past the end becomes -1, the same value as a primitive without a
      // material.
      if (dp.bahan >= static_cast<int>(d->bahan.size())) dp.bahan = -1;
      if (!dp.indeks.empty()) dm.bagian.push_back(std::move(dp));
    }
    // Pushed even when it has no parts left, so that the mesh numbers in the nodes stay correct.
    d->mesh.push_back(std::move(dm));
  }
  siapkan_kulit(m, *d);
  baca_klip(m, *d);
  return d;
}

}  // namespace

// For bytes the caller already holds. The path is not opened for the model itself, but it still
// decides the image keys and the folder for external files.
std::shared_ptr<DataModel> baca_gltf_bita(const std::string& jalur, const std::vector<unsigned char>& bita,
                                          std::string& galat) {
  return urai(jalur, bita, galat);
}

std::shared_ptr<DataModel> baca_gltf(const std::string& jalur, std::string& galat) {
  auto f = JalurAset::berkas(jalur);
  if (!f) {
    galat = "jalur tidak sah";
    return nullptr;
  }
  // Binary mode keeps the bytes exact on platforms that translate line ends.
  std::ifstream in(*f, std::ios::binary);
  if (!in) {
    galat = "tidak ada";
    return nullptr;
  }
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::vector<unsigned char> bita((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return urai(jalur, bita, galat);
}

}  // namespace mesin
