#include "glb.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_image_write.h>
#include <tiny_gltf.h>

namespace pabrik::karakter {

void Jala::gabung(const Jala& lain) {
  std::uint32_t awal = jumlah();
  posisi.insert(posisi.end(), lain.posisi.begin(), lain.posisi.end());
  normal.insert(normal.end(), lain.normal.begin(), lain.normal.end());
  uv.insert(uv.end(), lain.uv.begin(), lain.uv.end());
  sendi.insert(sendi.end(), lain.sendi.begin(), lain.sendi.end());
  bobot.insert(bobot.end(), lain.bobot.begin(), lain.bobot.end());
  for (auto i : lain.indeks) indeks.push_back(awal + i);
}

Glb::Glb() : _model(new tinygltf::Model) {
  _model->asset.version = "2.0";
  _model->asset.generator = "Telvira asset factory";
  _model->buffers.emplace_back();
  tinygltf::Scene adegan;
  _model->scenes.push_back(adegan);
  _model->defaultScene = 0;
}

Glb::~Glb() { delete _model; }

int Glb::_akses(const void* data, std::size_t ukuran, int jumlah, int jenis_komponen, int jenis, int target,
                std::vector<double> min, std::vector<double> max) {
  auto& buf = _model->buffers[0].data;
  while (buf.size() % 4) buf.push_back(0);
  tinygltf::BufferView bv;
  bv.buffer = 0;
  bv.byteOffset = buf.size();
  bv.byteLength = ukuran;
  bv.target = target;
  const auto* p = static_cast<const unsigned char*>(data);
  buf.insert(buf.end(), p, p + ukuran);
  _model->bufferViews.push_back(bv);
  tinygltf::Accessor a;
  a.bufferView = static_cast<int>(_model->bufferViews.size()) - 1;
  a.componentType = jenis_komponen;
  a.count = static_cast<std::size_t>(jumlah);
  a.type = jenis;
  a.minValues = std::move(min);
  a.maxValues = std::move(max);
  _model->accessors.push_back(a);
  return static_cast<int>(_model->accessors.size()) - 1;
}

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
    std::vector<double> mn(3, std::numeric_limits<double>::max()), mx(3, std::numeric_limits<double>::lowest());
    for (const auto& p : j->posisi) {
      const float c[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) {
        mn[k] = std::min(mn[k], double(c[k]));
        mx[k] = std::max(mx[k], double(c[k]));
      }
    }
    prim.attributes["POSITION"] =
        _akses(j->posisi.data(), j->posisi.size() * sizeof(V3), n, TINYGLTF_COMPONENT_TYPE_FLOAT,
               TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, mn, mx);
    prim.attributes["NORMAL"] = _akses(j->normal.data(), j->normal.size() * sizeof(V3), n,
                                       TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    if (!j->uv.empty())
      prim.attributes["TEXCOORD_0"] = _akses(j->uv.data(), j->uv.size() * sizeof(float), n,
                                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2,
                                             TINYGLTF_TARGET_ARRAY_BUFFER);
    if (!j->sendi.empty()) {
      prim.attributes["JOINTS_0"] = _akses(j->sendi.data(), j->sendi.size() * 4, n,
                                           TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4,
                                           TINYGLTF_TARGET_ARRAY_BUFFER);
      prim.attributes["WEIGHTS_0"] = _akses(j->bobot.data(), j->bobot.size() * sizeof(float) * 4, n,
                                            TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4,
                                            TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    if (n <= 65535) {
      std::vector<std::uint16_t> pendek(j->indeks.begin(), j->indeks.end());
      prim.indices = _akses(pendek.data(), pendek.size() * 2, static_cast<int>(pendek.size()),
                            TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                            TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    } else {
      prim.indices = _akses(j->indeks.data(), j->indeks.size() * 4, static_cast<int>(j->indeks.size()),
                            TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                            TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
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
  if (putar.x != 0 || putar.y != 0 || putar.z != 0) n.rotation = {putar.x, putar.y, putar.z, putar.w};
  n.mesh = mesh;
  _model->nodes.push_back(n);
  int i = static_cast<int>(_model->nodes.size()) - 1;
  if (induk < 0)
    _model->scenes[0].nodes.push_back(i);
  else
    _model->nodes[induk].children.push_back(i);
  return i;
}

int Glb::kulit(const std::vector<int>& sendi, const std::vector<V3>& posisi_global, int akar) {
  std::vector<float> ibm;
  for (const auto& p : posisi_global) {
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p.x, -p.y, -p.z, 1};
    ibm.insert(ibm.end(), m, m + 16);
  }
  tinygltf::Skin s;
  s.joints = sendi;
  s.skeleton = akar;
  s.inverseBindMatrices = _akses(ibm.data(), ibm.size() * sizeof(float), static_cast<int>(posisi_global.size()),
                                 TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, 0);
  _model->skins.push_back(s);
  return static_cast<int>(_model->skins.size()) - 1;
}

void Glb::pasang_kulit(int simpul, int kulit) { _model->nodes[simpul].skin = kulit; }

int Glb::animasi(const std::string& nama, const std::vector<Trek>& trek) {
  tinygltf::Animation anim;
  anim.name = nama;
  for (const auto& t : trek) {
    const int n = static_cast<int>(t.waktu.size());
    tinygltf::AnimationSampler s;
    s.input = _akses(t.waktu.data(), t.waktu.size() * sizeof(float), n, TINYGLTF_COMPONENT_TYPE_FLOAT,
                     TINYGLTF_TYPE_SCALAR, 0, {t.waktu.front()}, {t.waktu.back()});
    if (t.rotasi)
      s.output = _akses(t.putaran.data(), t.putaran.size() * sizeof(Q), n, TINYGLTF_COMPONENT_TYPE_FLOAT,
                        TINYGLTF_TYPE_VEC4, 0);
    else
      s.output = _akses(t.geseran.data(), t.geseran.size() * sizeof(V3), n, TINYGLTF_COMPONENT_TYPE_FLOAT,
                        TINYGLTF_TYPE_VEC3, 0);
    s.interpolation = "LINEAR";
    anim.samplers.push_back(s);
    tinygltf::AnimationChannel c;
    c.sampler = static_cast<int>(anim.samplers.size()) - 1;
    c.target_node = t.simpul;
    c.target_path = t.rotasi ? "rotation" : "translation";
    anim.channels.push_back(c);
  }
  _model->animations.push_back(anim);
  return static_cast<int>(_model->animations.size()) - 1;
}

std::vector<unsigned char> Glb::bita() const {
  tinygltf::TinyGLTF penulis;
  std::ostringstream keluar;
  if (!penulis.WriteGltfSceneToStream(_model, keluar, false, true)) return {};
  const std::string s = keluar.str();
  return {s.begin(), s.end()};
}

bool tulis_berkas(const std::filesystem::path& jalur, const std::vector<unsigned char>& isi) {
  if (isi.empty()) return false;
  std::error_code ec;
  // An unchanged file is left alone, so a rebuilt tree keeps its timestamps.
  if (std::filesystem::is_regular_file(jalur, ec) && std::filesystem::file_size(jalur, ec) == isi.size()) {
    std::ifstream lama(jalur, std::ios::binary);
    std::vector<unsigned char> isi_lama((std::istreambuf_iterator<char>(lama)), std::istreambuf_iterator<char>());
    if (isi_lama == isi) return true;
  }
  std::filesystem::create_directories(jalur.parent_path(), ec);
  if (ec) return false;
  // Through a temporary file and a rename, so no reader ever sees half a file.
  const std::filesystem::path sementara = jalur.string() + ".tmp";
  {
    std::ofstream f(sementara, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(isi.data()), static_cast<std::streamsize>(isi.size()));
    if (!f) return false;
  }
  std::filesystem::rename(sementara, jalur, ec);
  return !ec;
}

}  // namespace pabrik::karakter
