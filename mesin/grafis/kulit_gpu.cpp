/*
 * Moves skeletal deformation of a material's meshes into vertex shaders. The bone and weight
 * counts read from a mesh's first submesh size two things that must agree: a shadow caster program
 * written here and the RTShader skinning stage added to the material's generated techniques. A
 * caller measures the mesh first and passes the result on; a zero or too large count is refused
 * before the material is touched.
 */
#include "mesin/grafis/kulit_gpu.hpp"

#include <Ogre.h>
#include <RTShaderSystem/OgreRTShaderSystem.h>
#include <RTShaderSystem/OgreShaderExHardwareSkinning.h>

#include <string>

#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/shader.hpp"

namespace mesin {

namespace {

// Each bone takes three vec4 uniforms, so 60 bones already fill 180.
constexpr unsigned TULANG_MAKS = 60;

// The shadow caster of a skinned mesh: the same light-space depth as the plain caster, after the
// vertex is blended by up to four bones.
std::string vs_kaster(unsigned tulang, unsigned bobot) {
  // Both counts are baked into the source. With 40 bones the array holds 120 rows, and bone 5
  // reads rows 15, 16 and 17.
  return "const int W = " + std::to_string(bobot) + ";\n" + "uniform vec4 matriks[" + std::to_string(3 * tulang) +
         "];\n" + R"(
uniform mat4 vp;
in vec4 vertex;
in vec4 blendIndices;
in vec4 blendWeights;
out float kedalaman;
void main() {
  vec3 p = vec3(0.0);
  for (int i = 0; i < W; ++i) {
    int b = int(blendIndices[i]) * 3;
    float w = blendWeights[i];
    p += w * vec3(dot(matriks[b], vertex), dot(matriks[b + 1], vertex), dot(matriks[b + 2], vertex));
  }
  gl_Position = vp * vec4(p, 1.0);
  kedalaman = gl_Position.z / gl_Position.w * 0.5 + 0.5;
}
)";
}

const char* FS_KASTER = R"(
uniform float bias;
in float kedalaman;
void main() { warna_keluar = vec4(kedalaman + bias, 0.0, 0.0, 1.0); }
)";

Ogre::MaterialPtr kaster(UkuranKulit u) {
  using namespace Ogre;
  // The sizes are part of the program and material names, so meshes of 40 bones with 4 and with 2
  // weights get separate casters.
  const std::string akhiran = std::to_string(u.tulang) + "_" + std::to_string(u.bobot);
  const std::string nama_vs = "telvira/vs_kaster_kulit" + akhiran;
  auto vs = shader::program(nama_vs, GPT_VERTEX_PROGRAM, vs_kaster(u.tulang, u.bobot));
  // Tells OGRE that the program blends the vertices itself, so they are not also skinned on the
  // CPU.
  vs->setSkeletalAnimationIncluded(true);
  auto prm = vs->getDefaultParameters();
  prm->setNamedAutoConstant("matriks", GpuProgramParameters::ACT_WORLD_MATRIX_ARRAY_3x4);
  prm->setNamedAutoConstant("vp", GpuProgramParameters::ACT_VIEWPROJ_MATRIX);
  shader::program("telvira/fs_kaster_kulit", GPT_FRAGMENT_PROGRAM, FS_KASTER);
  return shader::bahan("Telvira/KasterKulit" + akhiran, nama_vs, "telvira/fs_kaster_kulit", [](Pass* p) {
    p->setCullingMode(CULL_CLOCKWISE);
    // As the plain caster: the larger bias where receivers compare at lower precision.
    p->getFragmentProgramParameters()->setNamedConstant("bias", shader::gles() ? 0.0015f : 0.0003f);
  });
}

}  // namespace

UkuranKulit ukuran_kulit(const Ogre::MeshPtr& mesh) {
  UkuranKulit u;
  if (!mesh || !mesh->hasSkeleton() || mesh->getNumSubMeshes() == 0) return u;
  const Ogre::SubMesh* sub = mesh->getSubMesh(0);
  const Ogre::VertexData* vd = sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData;
  if (!vd) return u;
  const auto* e = vd->vertexDeclaration->findElementBySemantic(Ogre::VES_BLEND_WEIGHTS);
  if (!e) return u;
  u.bobot = Ogre::VertexElement::getTypeCount(e->getType());
  // Vertex indices point into this map rather than at the skeleton, so its length is the matrix
  // count the shader needs. An empty map falls back to the whole skeleton.
  u.tulang = static_cast<unsigned>(sub->blendIndexToBoneIndexMap.size());
  if (u.tulang == 0) u.tulang = mesh->getSkeleton()->getNumBones();
  return u;
}

bool kulit_gpu(const Ogre::MaterialPtr& bahan, UkuranKulit u) {
  using namespace Ogre;
  auto* sg = RTShader::ShaderGenerator::getSingletonPtr();
  if (!sg || !bahan || u.tulang == 0 || u.tulang > TULANG_MAKS || u.bobot == 0 || u.bobot > 4) return false;
  // Set before the generated techniques copy the source technique.
  bahan->getTechnique(0)->setShadowCasterMaterial(kaster(u));
  for (const std::string& skema : {RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME, std::string(SKEMA_TANPA_BAYANGAN)}) {
    if (!sg->createShaderBasedTechnique(*bahan, MaterialManager::DEFAULT_SCHEME_NAME, skema)) return false;
    RTShader::RenderState* rs = sg->getRenderState(skema, bahan->getName(), bahan->getGroup(), 0);
    if (!rs) return false;
    auto* hs = static_cast<RTShader::HardwareSkinning*>(sg->createSubRenderState(RTShader::HardwareSkinning::Type));
    hs->setHardwareSkinningParam(static_cast<ushort>(u.tulang), static_cast<ushort>(u.bobot), RTShader::ST_LINEAR);
    rs->addTemplateSubRenderState(hs);
    // Comes after the skinning stage is added, so the shaders generated here include it.
    sg->validateMaterial(skema, bahan->getName(), bahan->getGroup());
  }
  return true;
}

}  // namespace mesin
