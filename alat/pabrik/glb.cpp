/*
 * Turns a model into GLB bytes by filling the tinygltf document held by a writer. A shared
 * sampler, image and texture come first, all at index 0, which the materials refer to by number.
 * Each non-empty material part then adds a material and a primitive, its vertex and index arrays
 * passing through the writer's accessor call. The mesh, node and scene name are set last, just
 * before the bytes are requested.
 */
#include "alat/pabrik/glb.hpp"

#include <limits>

#include "mesin/aset/penulis_glb.hpp"

namespace pabrik {
namespace {

constexpr const char* URI_PALET = "Textures/colormap.png";

tinygltf::Material bahan(Bahan b) {
  tinygltf::Material m;
  m.pbrMetallicRoughness.baseColorTexture.index = 0;
  // glTF defaults this factor to 1.0, so leaving it unset would make surfaces fully metallic.
  m.pbrMetallicRoughness.metallicFactor = 0.0;
  switch (b) {
    case Bahan::cat:
      m.name = "warna";
      m.pbrMetallicRoughness.roughnessFactor = 0.8;
      break;
    case Bahan::kaca:
      m.name = "kaca";
      m.alphaMode = "BLEND";
      // The factor multiplies the palette sample: white keeps its colour, while 0.4 scales its
      // alpha for blending.
      m.pbrMetallicRoughness.baseColorFactor = {1.0, 1.0, 1.0, 0.4};
      m.pbrMetallicRoughness.roughnessFactor = 0.1;
      break;
    case Bahan::nyala:
      m.name = "nyala";
      m.pbrMetallicRoughness.roughnessFactor = 0.5;
      // Reusing the palette as emissive map makes each lamp glow in its own palette colour.
      m.emissiveTexture.index = 0;
      m.emissiveFactor = {1.0, 1.0, 1.0};
      break;
    case Bahan::JUMLAH:
      break;
  }
  return m;
}

}  // namespace

std::vector<unsigned char> glb_model(const Model& model) {
  mesin::PenulisGlb tulis;
  tinygltf::Model& m = tulis.model;
  m.asset.generator = "Telvira asset factory";
  m.asset.copyright = "Telvira Metaverse project";

  tinygltf::Sampler sampler;
  sampler.magFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
  sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
  sampler.wrapS = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
  sampler.wrapT = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
  m.samplers.push_back(sampler);
  tinygltf::Image gambar;
  gambar.name = "colormap";
  gambar.uri = URI_PALET;
  gambar.mimeType = "image/png";
  m.images.push_back(gambar);
  tinygltf::Texture tekstur;
  tekstur.source = 0;
  tekstur.sampler = 0;
  m.textures.push_back(tekstur);

  tinygltf::Mesh mesh;
  mesh.name = model.nama();
  // Relies on the enumerators running from zero without gaps, with JUMLAH last.
  for (int i = 0; i < int(Bahan::JUMLAH); ++i) {
    const g::Mesh bagian = model.hasil(Bahan(i));
    if (bagian.kosong()) continue;
    m.materials.push_back(bahan(Bahan(i)));

    tinygltf::Primitive prim;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    // Empty parts add no material, so the index comes from the list size, not the enum: if cat is
    // empty and kaca is not, kaca gets material 0.
    prim.material = int(m.materials.size()) - 1;
    const std::size_t n = bagian.jumlah_titik();
    const auto& b = bagian.batas;
    // glTF requires min and max on POSITION. The same n sizes normals and UVs too, so all three
    // arrays must hold n entries.
    prim.attributes["POSITION"] =
        tulis.akses(bagian.posisi.data(), n * sizeof(Vek3), n, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                    TINYGLTF_TARGET_ARRAY_BUFFER, {b.min.x, b.min.y, b.min.z}, {b.max.x, b.max.y, b.max.z});
    prim.attributes["NORMAL"] = tulis.akses(bagian.normal.data(), n * sizeof(Vek3), n, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                            TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    prim.attributes["TEXCOORD_0"] = tulis.akses(bagian.uv.data(), n * sizeof(g::Vek2), n, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER);
    // At n = 65535 the highest index is 65534, which leaves out 65535, the value glTF reserves for
    // primitive restart. From 65536 vertices on, indices take 32 bits.
    if (n <= std::numeric_limits<std::uint16_t>::max()) {
      const std::vector<std::uint16_t> indeks(bagian.indeks.begin(), bagian.indeks.end());
      prim.indices =
          tulis.akses(indeks.data(), indeks.size() * 2, indeks.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                      TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    } else {
      prim.indices =
          tulis.akses(bagian.indeks.data(), bagian.indeks.size() * 4, bagian.indeks.size(),
                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    }
    mesh.primitives.push_back(prim);
  }
  // A model with no geometry also yields an empty result.
  if (mesh.primitives.empty()) return {};
  m.buffers[0].name = model.nama();
  m.meshes.push_back(mesh);

  tinygltf::Node simpul;
  simpul.name = model.nama();
  simpul.mesh = 0;
  tulis.simpul(simpul, -1);
  m.scenes[0].name = model.nama();
  return tulis.bita();
}

}  // namespace pabrik
