#include "mesin/grafis/palet_titik.hpp"

#include <Ogre.h>
#include <RTShaderSystem/OgreRTShaderSystem.h>
#include <RTShaderSystem/OgreShaderFFPRenderState.h>
#include <RTShaderSystem/OgreShaderFunction.h>
#include <RTShaderSystem/OgreShaderProgram.h>
#include <RTShaderSystem/OgreShaderProgramSet.h>

#include <algorithm>
#include <string>

#include "mesin/grafis/jendela.hpp"

namespace mesin {

namespace {

using namespace Ogre;
using namespace Ogre::RTShader;

// Adds the glow carried in the palette lookup's second coordinate to the lit colour. The lighting
// leaves the lit colour in the fragment's diffuse output, the shadow receiver writes its shaded
// result back there, and the texturing multiplies it by the palette colour: the sum goes in
// between, as the material's own emission would (kept whole in shade, coloured by the palette).
class NyalaTitik : public SubRenderState {
 public:
  static const String TYPE;
  const String& getType() const override { return TYPE; }
  // After the texturing has made the lookup's coordinate: the sum reuses it.
  int getExecutionOrder() const override { return FFP_TEXTURING + 1; }
  void copyFrom(const SubRenderState&) override {}
  bool createCpuSubPrograms(ProgramSet* ps) override {
    Function* fs = ps->getCpuProgram(GPT_FRAGMENT_PROGRAM)->getEntryPointFunction();
    ParameterPtr uv = fs->resolveInputParameter(Parameter::SPC_TEXTURE_COORDINATE0, GCT_FLOAT2);
    ParameterPtr warna = fs->resolveOutputParameter(Parameter::SPC_COLOR_DIFFUSE);
    if (!uv || !warna) return false;
    fs->getStage(FFP_PS_TEXTURING - 1).add(In(warna).xyz(), In(uv).y(), Out(warna).xyz());
    return true;
  }
};
const String NyalaTitik::TYPE = "Telvira_NyalaTitik";

class PabrikNyalaTitik : public SubRenderStateFactory {
 public:
  const String& getType() const override { return NyalaTitik::TYPE; }

 protected:
  SubRenderState* createInstanceImpl() override { return OGRE_NEW NyalaTitik(); }
};

PabrikNyalaTitik* pabrik = nullptr;
ShaderGenerator* pemilik = nullptr;

}  // namespace

void _daftarkan_palet_titik() {
  auto* sg = ShaderGenerator::getSingletonPtr();
  if (!sg || (pabrik && pemilik == sg)) return;
  pabrik = new PabrikNyalaTitik();
  pemilik = sg;
  sg->addSubRenderStateFactory(pabrik);
}

void _lepas_palet_titik() {
  if (auto* sg = ShaderGenerator::getSingletonPtr(); sg && pabrik && pemilik == sg) {
    sg->removeSubRenderStateFactory(pabrik);
  }
  delete pabrik;
  pabrik = nullptr;
  pemilik = nullptr;
}

bool palet_titik(const MaterialPtr& bahan) {
  auto* sg = ShaderGenerator::getSingletonPtr();
  if (!sg || !bahan || !pabrik || pemilik != sg) return false;
  for (const std::string& skema : {ShaderGenerator::DEFAULT_SCHEME_NAME, std::string(SKEMA_TANPA_BAYANGAN)}) {
    if (!sg->createShaderBasedTechnique(*bahan, MaterialManager::DEFAULT_SCHEME_NAME, skema)) return false;
    RenderState* rs = sg->getRenderState(skema, bahan->getName(), bahan->getGroup(), 0);
    if (!rs) return false;
    const auto& ada = rs->getSubRenderStates();
    if (std::any_of(ada.begin(), ada.end(), [](const SubRenderState* x) { return x->getType() == NyalaTitik::TYPE; }))
      continue;  // done before
    rs->addTemplateSubRenderState(sg->createSubRenderState(NyalaTitik::TYPE));
    sg->validateMaterial(skema, bahan->getName(), bahan->getGroup());
  }
  return true;
}

}  // namespace mesin
