/*
 * Renders a private world into a texture and shows that texture on an overlay panel in the window.
 * The constructor builds a chain in which each link needs the one before: texture, world with a
 * viewport on it, material that samples it by name, panel that wears the material. After that only
 * the panel's place and visibility change, while the texture keeps the size it was made with.
 */
#include "mesin/grafis/pandangan.hpp"

#include <Ogre.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <RTShaderSystem/OgreShaderGenerator.h>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/ruang.hpp"

namespace mesin {

namespace {
// Goes up with each view and is not reused, so the texture, world, material and overlay named from
// it cannot clash with those of an earlier view.
int g_nomor = 0;
}

Pandangan::Pandangan(Jendela& jendela, int lebar, int tinggi, int msaa)
    : _jendela(&jendela),
      _nama("pandangan/" + std::to_string(g_nomor++)),
      _lebar(std::max(1, lebar)),
      _tinggi(std::max(1, tinggi)) {
  using namespace Ogre;
  _tekstur = TextureManager::getSingleton().createManual(_nama, RGN_DEFAULT, TEX_TYPE_2D, _lebar, _tinggi, 0,
                                                         PF_BYTE_RGBA, TU_RENDERTARGET, nullptr, false,
                                                         static_cast<uint>(std::max(0, msaa)));
  _ruang = std::make_unique<Ruang>(jendela, _nama);
  RenderTarget* rt = _tekstur->getBuffer()->getRenderTarget();
  rt->setAutoUpdated(true);
  Viewport* vp = _ruang->pasang_ke(rt);
  // With overlays on, the panel that shows this texture would be drawn into the texture itself.
  vp->setOverlaysEnabled(false);
  vp->setClearEveryFrame(true);

  SpesBahan sb;
  sb.tekstur = _nama;
  sb.tanpa_cahaya = true;
  sb.terima_bayangan = false;
  _bahan = Bahan::buat(sb, _nama + "/bahan");
  auto* pass = _bahan->getTechnique(0)->getPass(0);
  pass->setDepthCheckEnabled(false);
  pass->setDepthWriteEnabled(false);
  pass->getTextureUnitState(0)->setTextureAddressingMode(TextureUnitState::TAM_CLAMP);

  auto& om = OverlayManager::getSingleton();
  _overlay = om.create(_nama);
  _overlay->setZOrder(200);  // under the interface (300)
  _panel = static_cast<OverlayContainer*>(om.createOverlayElement("Panel", _nama + "/panel"));
  _panel->setMetricsMode(GMM_PIXELS);
  _panel->setMaterialName(_bahan->getName(), _bahan->getGroup());
  _overlay->add2D(_panel);
}

// Takes the chain apart from its user end: the panel before the material it wears, and the world
// before the texture, because the world's destructor removes its viewport from the texture's
// render target.
Pandangan::~Pandangan() {
  using namespace Ogre;
  auto& om = OverlayManager::getSingleton();
  if (_overlay) {
    _overlay->remove2D(_panel);
    om.destroyOverlayElement(_panel);
    om.destroy(_overlay);
  }
  _ruang.reset();
  if (_bahan) {
    if (auto* sg = RTShader::ShaderGenerator::getSingletonPtr())
      sg->removeAllShaderBasedTechniques(_bahan->getName(), _bahan->getGroup());
    MaterialManager::getSingleton().remove(_bahan);
  }
  _bahan.reset();
  if (_tekstur) TextureManager::getSingleton().remove(_tekstur);
  _tekstur.reset();
}

int Pandangan::msaa() const { return _tekstur ? static_cast<int>(_tekstur->getFSAA()) : 0; }

void Pandangan::tampilkan_di(float x, float y, float lebar, float tinggi) {
  _panel->setPosition(x, y);
  _panel->setDimensions(lebar, tinggi);
  _overlay->show();
  _tampil = true;
}

void Pandangan::sembunyikan() {
  _overlay->hide();
  _tampil = false;
}

}  // namespace mesin
