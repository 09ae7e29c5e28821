#include "mesin/grafis/jumlah_lampu.hpp"

#include <Ogre.h>
#include <RTShaderSystem/OgreRTShaderSystem.h>

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>

#include "mesin/grafis/bayangan.hpp"
#include "mesin/grafis/jendela.hpp"

namespace mesin {

Ogre::Vector3i jumlah_lampu_shader(const Ogre::Vector3i& n) {
  constexpr int MAKS = OGRE_MAX_SIMULTANEOUS_LIGHTS;
  // Directional lights sort first (nearest of all); points and spots share the rest by distance.
  const int arah = std::clamp(n[1], 0, MAKS);
  return {std::clamp(n[0], 0, MAKS - arah), arah, std::clamp(n[2], 0, MAKS - arah)};
}

namespace {

using Ogre::String;
using Ogre::RTShader::ShaderGenerator;

const String& skema_tanpa() {
  static const String s = SKEMA_TANPA_BAYANGAN;
  return s;
}
const String& pilih_bayangan() {
  static const String s = "TelviraPilih";
  return s;
}
const String& pilih_tanpa() {
  static const String s = "TelviraPilihTanpaBayangan";
  return s;
}

bool dasar_dikenal(const String& s) { return s == ShaderGenerator::DEFAULT_SCHEME_NAME || s == skema_tanpa(); }

// One scheme per light count and scheme behind it, with copies of that scheme's own states.
struct Varian {
  String nama, dasar;
  Ogre::Vector3i n;
  unsigned short indeks;  // the scheme's index, as techniques keep it
};
std::deque<Varian>& varian() {
  static auto* v = new std::deque<Varian>();  // references into it stay valid as it grows
  return *v;
}

void salin_keadaan(ShaderGenerator& sg, const Varian& v) {
  Ogre::RTShader::RenderState* rs = sg.getRenderState(v.nama);
  rs->reset();
  for (Ogre::RTShader::SubRenderState* s : sg.getRenderState(v.dasar)->getSubRenderStates()) {
    Ogre::RTShader::SubRenderState* c = sg.createSubRenderState(s->getType());
    *c = *s;
    rs->addTemplateSubRenderState(c);
  }
  rs->setLightCountAutoUpdate(false);
  rs->setLightCount(v.n);
}

const Varian& varian_untuk(const String& dasar, const Ogre::Vector3i& n) {
  for (const Varian& v : varian())
    if (v.n == n && v.dasar == dasar) return v;
  auto& sg = ShaderGenerator::getSingleton();
  Varian v;
  v.dasar = dasar;
  v.n = n;
  v.nama = dasar + "/lampu" + std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]);
  v.indeks = Ogre::MaterialManager::getSingleton()._getSchemeIndex(v.nama);
  sg.createScheme(v.nama);
  salin_keadaan(sg, v);
  varian().push_back(v);
  return varian().back();
}

Ogre::Technique* cari(Ogre::Material* m, unsigned short indeks) {
  for (Ogre::Technique* t : m->getTechniques())
    if (t->_getSchemeIndex() == indeks) return t;
  return nullptr;
}

// The material's generated technique in `skema`, made the first time (as the generator's own
// resolver makes it), with the states the material itself added to `salin_dari` (vertex palette,
// skinning) copied over. Null for materials the generator does not shade.
Ogre::Technique* teknik(Ogre::Material* m, const String& skema, unsigned short indeks, const String* salin_dari) {
  if (Ogre::Technique* t = cari(m, indeks)) return t;
  auto& sg = ShaderGenerator::getSingleton();
  try {
    if (!sg.createShaderBasedTechnique(*m, Ogre::MaterialManager::DEFAULT_SCHEME_NAME, skema)) return nullptr;
    if (salin_dari && sg.hasShaderBasedTechnique(m->getName(), m->getGroup(), Ogre::MaterialManager::DEFAULT_SCHEME_NAME,
                                                 *salin_dari)) {
      Ogre::RTShader::RenderState* asal = sg.getRenderState(*salin_dari, m->getName(), m->getGroup(), 0);
      Ogre::RTShader::RenderState* ke = sg.getRenderState(skema, m->getName(), m->getGroup(), 0);
      if (asal && ke)
        for (Ogre::RTShader::SubRenderState* s : asal->getSubRenderStates()) {
          Ogre::RTShader::SubRenderState* c = sg.createSubRenderState(s->getType());
          *c = *s;
          ke->addTemplateSubRenderState(c);
        }
    }
    sg.validateMaterial(skema, m->getName(), m->getGroup());
  } catch (const std::exception& e) {
    Ogre::LogManager::getSingleton().logMessage(std::string("jumlah_lampu: ") + e.what());
    return nullptr;
  }
  return cari(m, indeks);
}

// Point lamps rounded up to a few steps: a variant with more slots than lamps lights the piece the
// same (the spare slots hold no light), and every variant is a compiled shader of its own.
constexpr int TANGGA_TITIK[] = {0, 2, 4};
Ogre::Vector3i bulatkan(Ogre::Vector3i n) {
  const int maks = OGRE_MAX_SIMULTANEOUS_LIGHTS - n[1] - n[2];
  int k = maks;
  for (int t : TANGGA_TITIK)
    if (n[0] <= t) {
      k = t;
      break;
    }
  n[0] = std::max(n[0], std::min(k, maks));
  return n;
}

class Pemilih : public Ogre::MaterialManager::Listener {
 public:
  Ogre::Technique* handleSchemeNotFound(unsigned short, const String& skema, Ogre::Material* m, unsigned short,
                                        const Ogre::Renderable* r) override {
    auto* sg = ShaderGenerator::getSingletonPtr();
    if (!sg || !m) return nullptr;
    const String& dasar = skema_dasar(skema);
    if (!dasar_dikenal(dasar) || !sg->hasRenderState(dasar)) return nullptr;
    Ogre::Technique* umum = teknik(m, dasar, Ogre::MaterialManager::getSingleton()._getSchemeIndex(dasar), nullptr);
    // Pieces of the scene: their lights are the ones OGRE hands their passes.
    if (!umum || !r || !(dynamic_cast<const Ogre::SubEntity*>(r) || dynamic_cast<const Ogre::ManualObject::ManualObjectSection*>(r)))
      return umum;
    Ogre::Vector3i n(0, 0, 0);
    int k = 0;
    for (const Ogre::Light* l : r->getLights()) {
      if (k++ == OGRE_MAX_SIMULTANEOUS_LIGHTS) break;
      if (l->getType() <= Ogre::Light::LT_SPOTLIGHT) ++n[l->getType()];
    }
    const Varian& v = varian_untuk(dasar, bulatkan(jumlah_lampu_shader(n)));
    Ogre::Technique* t = teknik(m, v.nama, v.indeks, &dasar);
    return t ? t : umum;
  }
};

Pemilih* pemilih = nullptr;

class SaringKotak : public Ogre::MovableObject::Listener {
 public:
  const Ogre::LightList* objectQueryLights(const Ogre::MovableObject* o) override {
    const Ogre::SceneNode* sn = o->getParentSceneNode();
    if (!sn) return nullptr;
    Isian& isi = _isian[o];
    const unsigned long bingkai = Ogre::Root::getSingleton().getNextFrameNumber();
    const unsigned long kotor = sn->getCreator()->_getLightsDirtyCounter();
    if (isi.dihitung && isi.bingkai == bingkai && isi.kotor == kotor) return &isi.daftar;
    isi.dihitung = true;
    isi.bingkai = bingkai;
    isi.kotor = kotor;
    isi.daftar.clear();
    Ogre::LightList semua;
    sn->findLights(semua, o->getBoundingRadiusScaled(), o->getLightMask());
    const Ogre::AxisAlignedBox& kotak = o->getWorldBoundingBox(true);
    int k = 0;
    for (Ogre::Light* l : semua) {
      if (k++ == OGRE_MAX_SIMULTANEOUS_LIGHTS) break;  // what a pass is handed at most
      if (l->getType() != Ogre::Light::LT_DIRECTIONAL && kotak.isFinite()) {
        const Ogre::Real r = l->getAttenuationRange();
        if (kotak.squaredDistance(l->getDerivedPosition()) > r * r) continue;
      }
      isi.daftar.push_back(l);
    }
    return &isi.daftar;
  }
  // It takes the place of the shadow pass's caster test (one listener per object).
  bool objectRendering(const Ogre::MovableObject* o, const Ogre::Camera* cam) override {
    return kaster_menaungi_pandangan(*o, *cam);
  }
  void objectDestroyed(Ogre::MovableObject* o) override { _isian.erase(o); }

 private:
  struct Isian {
    bool dihitung = false;
    unsigned long bingkai = 0, kotor = 0;
    Ogre::LightList daftar;
  };
  std::unordered_map<const Ogre::MovableObject*, Isian> _isian;
};

SaringKotak& saring() {
  static auto* s = new SaringKotak();  // outlives every object it listens to
  return *s;
}

class Pengikut : public Ogre::SceneManager::Listener {
 public:
  void preFindVisibleObjects(Ogre::SceneManager* sm, Ogre::SceneManager::IlluminationRenderStage,
                             Ogre::Viewport* vp) override {
    auto* sg = Ogre::RTShader::ShaderGenerator::getSingletonPtr();
    if (!sg || !vp) return;
    const Ogre::String& skema = skema_dasar(vp->getMaterialScheme());
    if (!dasar_dikenal(skema)) return;
    Ogre::Vector3i n(0, 0, 0);
    for (const Ogre::Light* l : sm->_getLightsAffectingFrustum())
      if (l->getType() <= Ogre::Light::LT_SPOTLIGHT) ++n[l->getType()];
    Ogre::RTShader::RenderState* rs = sg->getRenderState(skema);
    const Ogre::Vector3i perlu = jumlah_lampu_shader(n);
    if (rs && !rs->getLightCountAutoUpdate() && rs->getLightCount() != perlu) {
      rs->setLightCount(perlu);
      sg->invalidateScheme(skema);  // rebuilt by the generator's own listener, next in line
    }
    // Through the selecting scheme the generator validates only that (empty) scheme: the one
    // behind it and its variants are brought up to date here.
    if (&skema != &vp->getMaterialScheme()) {
      sg->_setActiveSceneManager(sm);  // the lights an automatic count follows
      sg->validateScheme(skema);
      for (const Varian& v : varian())
        if (v.dasar == skema) sg->validateScheme(v.nama);
    }
  }
};

Pengikut& pengikut() {
  static auto* p = new Pengikut();  // outlives every scene manager it listens to
  return *p;
}

}  // namespace

void saring_lampu_kotak(Ogre::MovableObject* o) {
  if (o && !o->getListener()) o->setListener(&saring());
}

void ikuti_jumlah_lampu(Ogre::SceneManager* sm) {
  if (sm) sm->addListener(&pengikut());
}

void lepas_jumlah_lampu(Ogre::SceneManager* sm) {
  if (sm) sm->removeListener(&pengikut());
}

const Ogre::String& skema_pilih(const Ogre::String& dasar) {
  if (!pemilih) return dasar;
  if (dasar == ShaderGenerator::DEFAULT_SCHEME_NAME) return pilih_bayangan();
  if (dasar == skema_tanpa()) return pilih_tanpa();
  return dasar;
}

const Ogre::String& skema_dasar(const Ogre::String& skema) {
  if (skema == pilih_bayangan()) return ShaderGenerator::DEFAULT_SCHEME_NAME;
  if (skema == pilih_tanpa()) return skema_tanpa();
  return skema;
}

void pasang_pemilih_lampu() {
  auto* sg = ShaderGenerator::getSingletonPtr();
  if (!sg || pemilih) return;
  pemilih = new Pemilih();
  auto& mm = Ogre::MaterialManager::getSingleton();
  for (const String* s : {&pilih_bayangan(), &pilih_tanpa()}) {
    // An empty scheme of the generator's, so that it still updates the passes it made while a
    // viewport draws through it; its materials' techniques come from the listener.
    sg->createScheme(*s);
    sg->getRenderState(*s)->setLightCountAutoUpdate(false);
    mm.addListener(pemilih, *s);
  }
}

void lepas_pemilih_lampu() {
  if (!pemilih) return;
  auto& mm = Ogre::MaterialManager::getSingleton();
  for (const String* s : {&pilih_bayangan(), &pilih_tanpa()}) mm.removeListener(pemilih, *s);
  delete pemilih;
  pemilih = nullptr;
  varian().clear();  // the schemes go with the generator
}

void segarkan_varian_lampu(const Ogre::String& dasar) {
  auto* sg = ShaderGenerator::getSingletonPtr();
  if (!sg) return;
  for (const Varian& v : varian())
    if (v.dasar == dasar) {
      salin_keadaan(*sg, v);
      sg->invalidateScheme(v.nama);
    }
}

}  // namespace mesin
