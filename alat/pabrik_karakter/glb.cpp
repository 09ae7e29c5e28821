/*
 * Builds a glTF model in memory and turns it into bytes. Vertex and index arrays go through one
 * helper into the writer, which gives back the accessor numbers that primitives refer to.
 * Materials, meshes, nodes, skins and clips are likewise known by index, so a model grows
 * bottom-up: materials before the mesh that uses them, a mesh before its node, nodes before the
 * skin or clip that names them.
 */
#include "glb.hpp"

#include <algorithm>
#include <limits>

#include "mesin/aset/penulis_glb.hpp"
#include "mesin/inti/berkas.hpp"

namespace pabrik::karakter {

// Indices of `lain` are shifted by the vertex count held before the append: merged into 10
// vertices, its index 0 becomes 10. Both meshes need the same optional arrays (uv, joints,
// weights), or these stop lining up with the positions. `lain` must be another object, as it is
// read while this one grows.
void Jala::gabung(const Jala& lain) {
  std::uint32_t awal = jumlah();
  posisi.insert(posisi.end(), lain.posisi.begin(), lain.posisi.end());
  normal.insert(normal.end(), lain.normal.begin(), lain.normal.end());
  uv.insert(uv.end(), lain.uv.begin(), lain.uv.end());
  sendi.insert(sendi.end(), lain.sendi.begin(), lain.sendi.end());
  bobot.insert(bobot.end(), lain.bobot.begin(), lain.bobot.end());
  for (auto i : lain.indeks) indeks.push_back(awal + i);
}

// `_model` points into the writer, so it relies on `_penulis` being declared, and thus
// initialised, first.
Glb::Glb() : _penulis(new mesin::PenulisGlb), _model(&_penulis->model) {
  _model->asset.generator = "Telvira asset factory";
}

Glb::~Glb() { delete _penulis; }

// `ukuran` counts bytes and `jumlah` elements: three float VEC3 vertices are 36 and 3.
int Glb::_akses(const void* data, std::size_t ukuran, int jumlah, int jenis_komponen, int jenis, int target,
                std::vector<double> min, std::vector<double> max) {
  return _penulis->akses(data, ukuran, static_cast<std::size_t>(jumlah), jenis_komponen, jenis, target, std::move(min),
                         std::move(max));
}

// `warna` is linear RGBA, as glTF factors are.
int Glb::bahan(const std::string& nama, std::array<float, 4> warna, float kasar, bool dua_sisi) {
  tinygltf::Material m;
  m.name = nama;
  m.pbrMetallicRoughness.baseColorFactor = {warna[0], warna[1], warna[2], warna[3]};
  m.pbrMetallicRoughness.metallicFactor = 0.0;
  m.pbrMetallicRoughness.roughnessFactor = kasar;
  m.doubleSided = dua_sisi;
  _model->materials.push_back(m);
  return static_cast<int>(_model->materials.size()) - 1;
}

int Glb::mesh(const std::string& nama, const std::vector<std::pair<const Jala*, int>>& bagian) {
  tinygltf::Mesh mesh;
  mesh.name = nama;
  for (const auto& [j, bahan] : bagian) {
    tinygltf::Primitive prim;
    const int n = static_cast<int>(j->jumlah());
    // Inverted extremes, so the first vertex replaces both; glTF requires these bounds on
    // POSITION.
    std::vector<double> mn(3, std::numeric_limits<double>::max()), mx(3, std::numeric_limits<double>::lowest());
    for (const auto& p : j->posisi) {
      const float c[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) {
        mn[k] = std::min(mn[k], double(c[k]));
        mx[k] = std::max(mx[k], double(c[k]));
      }
    }
    prim.attributes["POSITION"] =
        _akses(j->posisi.data(), j->posisi.size() * sizeof(V3), n, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
               TINYGLTF_TARGET_ARRAY_BUFFER, mn, mx);
    prim.attributes["NORMAL"] = _akses(j->normal.data(), j->normal.size() * sizeof(V3), n,
                                       TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    if (!j->uv.empty())
      prim.attributes["TEXCOORD_0"] =
          _akses(j->uv.data(), j->uv.size() * sizeof(float), n, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2,
                 TINYGLTF_TARGET_ARRAY_BUFFER);
    // Joints decide for both attributes, so `bobot` must hold one entry per vertex whenever
    // `sendi` does.
    if (!j->sendi.empty()) {
      prim.attributes["JOINTS_0"] =
          _akses(j->sendi.data(), j->sendi.size() * 4, n, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4,
                 TINYGLTF_TARGET_ARRAY_BUFFER);
      prim.attributes["WEIGHTS_0"] =
          _akses(j->bobot.data(), j->bobot.size() * sizeof(float) * 4, n, TINYGLTF_COMPONENT_TYPE_FLOAT,
                 TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    // 65535 vertices reach index 65534 at most. One more would need 65535, which glTF reserves as
    // the 16-bit restart value, hence 32-bit indices from there.
    if (n <= 65535) {
      std::vector<std::uint16_t> pendek(j->indeks.begin(), j->indeks.end());
      prim.indices =
          _akses(pendek.data(), pendek.size() * 2, static_cast<int>(pendek.size()),
                 TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    } else {
      prim.indices =
          _akses(j->indeks.data(), j->indeks.size() * 4, static_cast<int>(j->indeks.size()),
                 TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    }
    prim.material = bahan;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    mesh.primitives.push_back(prim);
  }
  _model->meshes.push_back(mesh);
  return static_cast<int>(_model->meshes.size()) - 1;
}

int Glb::simpul(const std::string& nama, int induk, V3 geser, Q putar, int mesh) {
  tinygltf::Node n;
  n.name = nama;
  if (geser.x != 0 || geser.y != 0 || geser.z != 0) n.translation = {geser.x, geser.y, geser.z};
  // For a unit quaternion, a zero vector part means no turn, whatever the sign of w; glTF's
  // default then serves.
  if (putar.x != 0 || putar.y != 0 || putar.z != 0) n.rotation = {putar.x, putar.y, putar.z, putar.w};
  n.mesh = mesh;
  return _penulis->simpul(std::move(n), induk);
}

// `posisi_global[i]` belongs to `sendi[i]`.
int Glb::kulit(const std::vector<int>& sendi, const std::vector<V3>& posisi_global, int akar) {
  std::vector<std::array<float, 3>> geser;
  for (const auto& p : posisi_global) geser.push_back({p.x, p.y, p.z});
  return _penulis->kulit(sendi, geser, akar);
}

// Separate from `simpul` because a skin names joint nodes, which must exist before it; the node
// index is not checked.
void Glb::pasang_kulit(int simpul, int kulit) { _model->nodes[simpul].skin = kulit; }

int Glb::animasi(const std::string& nama, const std::vector<Trek>& trek) {
  tinygltf::Animation anim;
  anim.name = nama;
  for (const auto& t : trek) {
    // Only the array chosen by `rotasi` is read, and it needs one value per entry of `waktu`.
    if (t.rotasi)
      _penulis->kanal(anim, t.simpul, "rotation", t.waktu, t.putaran.data(), t.putaran.size() * sizeof(Q),
                      TINYGLTF_TYPE_VEC4);
    else
      _penulis->kanal(anim, t.simpul, "translation", t.waktu, t.geseran.data(), t.geseran.size() * sizeof(V3),
                      TINYGLTF_TYPE_VEC3);
  }
  _model->animations.push_back(anim);
  return static_cast<int>(_model->animations.size()) - 1;
}

std::vector<unsigned char> Glb::bita() const { return _penulis->bita(); }

bool tulis_berkas(const std::filesystem::path& jalur, const std::vector<unsigned char>& isi) {
  // The explicit length keeps zero bytes inside the binary content.
  return mesin::tulis_bila_berubah(jalur, {reinterpret_cast<const char*>(isi.data()), isi.size()});
}

}  // namespace pabrik::karakter
