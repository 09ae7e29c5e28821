#include "mesin/grafis/jumlah_lampu.hpp"

#include <Ogre.h>
#include <RTShaderSystem/OgreRTShaderSystem.h>

#include <algorithm>

#include "mesin/grafis/jendela.hpp"

namespace mesin {

Ogre::Vector3i jumlah_lampu_shader(const Ogre::Vector3i& n) {
  constexpr int MAKS = OGRE_MAX_SIMULTANEOUS_LIGHTS;
  // Directional lights sort first (nearest of all); points and spots share the rest by distance.
  const int arah = std::clamp(n[1], 0, MAKS);
  return {std::clamp(n[0], 0, MAKS - arah), arah, std::clamp(n[2], 0, MAKS - arah)};
}

namespace {

class Pengikut : public Ogre::SceneManager::Listener {
 public:
  void preFindVisibleObjects(Ogre::SceneManager* sm, Ogre::SceneManager::IlluminationRenderStage,
                             Ogre::Viewport* vp) override {
    auto* sg = Ogre::RTShader::ShaderGenerator::getSingletonPtr();
    if (!sg || !vp) return;
    const Ogre::String& skema = vp->getMaterialScheme();
    if (skema != Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME && skema != SKEMA_TANPA_BAYANGAN) return;
    Ogre::Vector3i n(0, 0, 0);
    for (const Ogre::Light* l : sm->_getLightsAffectingFrustum())
      if (l->getType() <= Ogre::Light::LT_SPOTLIGHT) ++n[l->getType()];
    Ogre::RTShader::RenderState* rs = sg->getRenderState(skema);
    const Ogre::Vector3i perlu = jumlah_lampu_shader(n);
    if (!rs || rs->getLightCountAutoUpdate() || rs->getLightCount() == perlu) return;
    rs->setLightCount(perlu);
    sg->invalidateScheme(skema);  // rebuilt by the generator's own listener, next in line
  }
};

Pengikut& pengikut() {
  static auto* p = new Pengikut();  // outlives every scene manager it listens to
  return *p;
}

}  // namespace

void ikuti_jumlah_lampu(Ogre::SceneManager* sm) {
  if (sm) sm->addListener(&pengikut());
}

void lepas_jumlah_lampu(Ogre::SceneManager* sm) {
  if (sm) sm->removeListener(&pengikut());
}

}  // namespace mesin
