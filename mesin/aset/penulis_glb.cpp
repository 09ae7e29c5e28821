/*
 * Collects nodes, skins, clips and raw bytes in one in-memory glTF model, then serialises it to
 * GLB. Skins and channels store their numbers through `akses`, which appends to the single shared
 * buffer and hands back an accessor index. Parts refer to each other by such indices, so a parent
 * node or joint must be added before whatever names it.
 */
#include "mesin/aset/penulis_glb.hpp"

#include <sstream>
#include <utility>

#include "mesin/inti/berkas.hpp"

namespace mesin {

PenulisGlb::PenulisGlb() {
  model.asset.version = "2.0";
  model.buffers.emplace_back();
  model.scenes.emplace_back();
  model.defaultScene = 0;
}

int PenulisGlb::akses(const void* data, std::size_t bita, std::size_t jumlah, int komponen, int jenis, int target,
                      std::vector<double> min, std::vector<double> max) {
  // Padding goes in before the offset is taken: with 5 bytes in the buffer, three zeros follow and
  // the new view starts at 8.
  auto& buf = model.buffers[0].data;
  while (buf.size() % 4) buf.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buf.size();
  view.byteLength = bita;
  view.target = target;
  const auto* p = static_cast<const unsigned char*>(data);
  buf.insert(buf.end(), p, p + bita);
  model.bufferViews.push_back(view);

  tinygltf::Accessor a;
  a.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
  a.componentType = komponen;
  a.count = jumlah;
  a.type = jenis;
  a.minValues = std::move(min);
  a.maxValues = std::move(max);
  model.accessors.push_back(std::move(a));
  return static_cast<int>(model.accessors.size()) - 1;
}

int PenulisGlb::simpul(tinygltf::Node simpul, int induk) {
  model.nodes.push_back(std::move(simpul));
  const int i = static_cast<int>(model.nodes.size()) - 1;
  if (induk < 0) model.scenes[0].nodes.push_back(i);
  else model.nodes[induk].children.push_back(i);
  return i;
}

int PenulisGlb::kulit(const std::vector<int>& sendi, const std::vector<std::array<float, 3>>& geser_global, int akar) {
  std::vector<float> ibm;
  for (const auto& g : geser_global) {
    // Column-major, so the translation sits in the last four floats; a joint resting at (0, 1, 0)
    // gets (0, -1, 0). `geser_global` must follow the order of `sendi`, as glTF pairs matrices
    // with joints by position.
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -g[0], -g[1], -g[2], 1};
    ibm.insert(ibm.end(), m, m + 16);
  }
  tinygltf::Skin s;
  s.joints = sendi;
  s.skeleton = akar;
  s.inverseBindMatrices = akses(ibm, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4);
  model.skins.push_back(std::move(s));
  return static_cast<int>(model.skins.size()) - 1;
}

void PenulisGlb::kanal(tinygltf::Animation& animasi, int simpul, const std::string& jalur,
                       const std::vector<float>& waktu, const void* nilai, std::size_t bita_nilai, int jenis) {
  tinygltf::AnimationSampler s;
  // `waktu` must hold at least one key, in ascending order, since its first and last entries
  // become the min and max glTF requires for key times.
  s.input = akses(waktu, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, 0, {waktu.front()}, {waktu.back()});
  // One value per key: three VEC4 float keys need `bita_nilai` of 48.
  s.output = akses(nilai, bita_nilai, waktu.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, jenis);
  s.interpolation = "LINEAR";
  animasi.samplers.push_back(std::move(s));
  tinygltf::AnimationChannel c;
  // Sampler indices count within this animation, not across the model.
  c.sampler = static_cast<int>(animasi.samplers.size()) - 1;
  c.target_node = simpul;
  c.target_path = jalur;
  animasi.channels.push_back(std::move(c));
}

std::vector<unsigned char> PenulisGlb::bita() const {
  // A glTF buffer may not be empty: a file of nodes alone goes without one.
  const tinygltf::Model* keluar_model = &model;
  // Declared at function scope because `keluar_model` may point to it until the write is done; the
  // copy leaves `model` untouched.
  tinygltf::Model tanpa_buffer;
  if (!model.buffers.empty() && model.buffers[0].data.empty()) {
    tanpa_buffer = model;
    tanpa_buffer.buffers.clear();
    keluar_model = &tanpa_buffer;
  }
  tinygltf::TinyGLTF gltf;
  gltf.SetImageWriter(nullptr, nullptr);
  std::ostringstream keluar;
  bool ok = false;
  try {
    ok = gltf.WriteGltfSceneToStream(keluar_model, keluar, false, true);
  } catch (...) {  // the JSON library may throw while serialising
    ok = false;
  }
  if (!ok) return {};
  const std::string s = keluar.str();
  return {s.begin(), s.end()};
}

bool PenulisGlb::tulis(const std::filesystem::path& jalur) const {
  const auto isi = bita();
  return tulis_bila_berubah(jalur, {reinterpret_cast<const char*>(isi.data()), isi.size()});
}

}  // namespace mesin
