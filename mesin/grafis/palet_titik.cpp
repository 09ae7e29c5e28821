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

// Multiplies the lit colour by the vertex colour at the same place: what a tinted material's
// colour does to its ambient, light and emission terms, in shade too (the highlight is left alone,
// as the tint leaves it alone for materials that are not metallic). The glow rides on the colour's
// alpha as 1 - glow (so a piece of alpha 1 glows not at all), added before the tint as the
// material's own emission would be.
class RonaTitik : public SubRenderState {
 public:
  static const String TYPE;
  const String& getType() const override { return TYPE; }
  int getExecutionOrder() const override { return FFP_TEXTURING + 1; }
  void copyFrom(const SubRenderState&) override {}
  bool createCpuSubPrograms(ProgramSet* ps) override {
    Function* vs = ps->getCpuProgram(GPT_VERTEX_PROGRAM)->getEntryPointFunction();
    Function* fs = ps->getCpuProgram(GPT_FRAGMENT_PROGRAM)->getEntryPointFunction();
    // A varying of its own: the colour stages pass no vertex colour for materials that track none.
    constexpr auto RONA = static_cast<Parameter::Content>(Parameter::SPC_CUSTOM_CONTENT_BEGIN + 21);
    ParameterPtr masuk = vs->resolveInputParameter(Parameter::SPC_COLOR_DIFFUSE, GCT_FLOAT4);
    ParameterPtr keluar = vs->resolveOutputParameter(RONA, GCT_FLOAT4);
    if (!masuk || !keluar) return false;
    vs->getStage(FFP_VS_COLOUR).assign(In(masuk), Out(keluar));
    ParameterPtr rona = fs->resolveInputParameter(keluar);
    ParameterPtr warna = fs->resolveOutputParameter(Parameter::SPC_COLOR_DIFFUSE);
    if (!rona || !warna) return false;
    ParameterPtr nyala = fs->resolveLocalParameter(GCT_FLOAT1, "nyala_rona");
    if (!nyala) return false;
    const auto tahap = fs->getStage(FFP_PS_TEXTURING - 1);
    tahap.sub(In(1.0f), In(rona).w(), Out(nyala));
    tahap.add(In(warna).xyz(), In(nyala), Out(warna).xyz());
    tahap.mul(In(warna).xyz(), In(rona).xyz(), Out(warna).xyz());
    return true;
  }
};
const String RonaTitik::TYPE = "Telvira_RonaTitik";

template <class T>
class Pabrik : public SubRenderStateFactory {
 public:
  const String& getType() const override { return T::TYPE; }

 protected:
  SubRenderState* createInstanceImpl() override { return OGRE_NEW T(); }
};

Pabrik<NyalaTitik>* pabrik = nullptr;
Pabrik<RonaTitik>* pabrik_rona = nullptr;
ShaderGenerator* pemilik = nullptr;

bool pasang(const MaterialPtr& bahan, const String& jenis) {
  auto* sg = ShaderGenerator::getSingletonPtr();
  if (!sg || !bahan || !pabrik || pemilik != sg) return false;
  for (const std::string& skema : {ShaderGenerator::DEFAULT_SCHEME_NAME, std::string(SKEMA_TANPA_BAYANGAN)}) {
    if (!sg->createShaderBasedTechnique(*bahan, MaterialManager::DEFAULT_SCHEME_NAME, skema)) return false;
    RenderState* rs = sg->getRenderState(skema, bahan->getName(), bahan->getGroup(), 0);
    if (!rs) return false;
    const auto& ada = rs->getSubRenderStates();
    if (std::any_of(ada.begin(), ada.end(), [&](const SubRenderState* x) { return x->getType() == jenis; }))
      continue;  // done before
    rs->addTemplateSubRenderState(sg->createSubRenderState(jenis));
    sg->validateMaterial(skema, bahan->getName(), bahan->getGroup());
  }
  return true;
}

}  // namespace

void _daftarkan_palet_titik() {
  auto* sg = ShaderGenerator::getSingletonPtr();
  if (!sg || (pabrik && pemilik == sg)) return;
  pabrik = new Pabrik<NyalaTitik>();
  pabrik_rona = new Pabrik<RonaTitik>();
  pemilik = sg;
  sg->addSubRenderStateFactory(pabrik);
  sg->addSubRenderStateFactory(pabrik_rona);
}

void _lepas_palet_titik() {
  if (auto* sg = ShaderGenerator::getSingletonPtr(); sg && pabrik && pemilik == sg) {
    sg->removeSubRenderStateFactory(pabrik);
    sg->removeSubRenderStateFactory(pabrik_rona);
  }
  delete pabrik;
  delete pabrik_rona;
  pabrik = nullptr;
  pabrik_rona = nullptr;
  pemilik = nullptr;
}

bool palet_titik(const MaterialPtr& bahan) { return pasang(bahan, NyalaTitik::TYPE); }

bool rona_titik(const MaterialPtr& bahan) { return pasang(bahan, RonaTitik::TYPE); }

}  // namespace mesin
