#include "mesin/grafis/lingkungan.hpp"

#include <Ogre.h>
#include <OgreShadowCameraSetupFocused.h>
#include <RTShaderSystem/OgreRTShaderSystem.h>

#include <algorithm>
#include <cmath>

#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/jumlah_lampu.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/grafis/shader.hpp"
#include "mesin/inti/sistem.hpp"

namespace mesin {

namespace {

// Around the camera, on the far plane: drawn after the opaque pieces, the sky is shaded only where
// none of them is (first and without a depth test it would shade the whole screen each frame).
const char* VS_LANGIT = R"(
uniform mat4 vp;
uniform vec4 kamera;
in vec4 vertex;
out vec3 arah;
void main() {
  arah = vertex.xyz;
  gl_Position = vp * vec4(kamera.xyz + vertex.xyz * 10.0, 1.0);
  gl_Position.z = gl_Position.w;
}
)";

// The sky's four colours: top and horizon above, ground horizon and ground bottom below. Bands
// hug the horizon the way a real sky's haze does.
const char* FS_LANGIT = R"(
uniform vec4 atas;
uniform vec4 cakrawala;
uniform vec4 cakrawala_bawah;
uniform vec4 bawah;
in vec3 arah;
void main() {
  vec3 d = normalize(arah);
  vec3 c;
  if (d.y >= 0.0) c = mix(cakrawala.rgb, atas.rgb, 1.0 - pow(1.0 - d.y, 4.0));
  else c = mix(cakrawala_bawah.rgb, bawah.rgb, 1.0 - pow(1.0 + d.y, 10.0));
  warna_keluar = vec4(c, 1.0);
}
)";

// Shadow casters store their light-space depth (0..1) in a float texture.
const char* VS_KASTER = R"(
uniform mat4 wvp;
in vec4 vertex;
out float kedalaman;
void main() {
  gl_Position = wvp * vertex;
  kedalaman = gl_Position.z / gl_Position.w * 0.5 + 0.5;
}
)";
// The constant bias covers the receiver's precision (GLES shaders compare at medium precision);
// the slope term covers the depth a surface gains across the receiver's taps, half a texel either
// side: without it a surface lit at a grazing angle shadows itself in one tap of four.
const char* FS_KASTER = R"(
uniform float bias;
uniform float bias_miring;
in float kedalaman;
void main() {
  float miring = max(abs(dFdx(kedalaman)), abs(dFdy(kedalaman)));
  warna_keluar = vec4(kedalaman + bias + bias_miring * miring, 0.0, 0.0, 1.0);
}
)";

// Depth targets take the depth as it is; the colour written goes nowhere.
const char* FS_KASTER_KEDALAMAN = R"(
void main() { warna_keluar = vec4(1.0); }
)";
// OGRE's bias points toward the viewer: negative moves casters away from the sun.
constexpr float BIAS_KASTER_TETAP = -4.0f;
constexpr float BIAS_KASTER_MIRING = -2.0f;

const char* VS_QUAD = R"(
uniform mat4 wvp;
in vec4 vertex;
in vec2 uv0;
out vec2 uv;
void main() {
  gl_Position = wvp * vertex;
  uv = uv0;
}
)";

// Bright parts at a quarter of the size: sixteen texels averaged by four bilinear taps.
const char* FS_TERANG = R"(
uniform sampler2D adegan;
uniform vec4 texel;
uniform float ambang;
in vec2 uv;
void main() {
  vec2 o = texel.xy;
  vec3 c = texture(adegan, uv + vec2(-o.x, -o.y)).rgb + texture(adegan, uv + vec2(o.x, -o.y)).rgb +
           texture(adegan, uv + vec2(-o.x, o.y)).rgb + texture(adegan, uv + vec2(o.x, o.y)).rgb;
  c *= 0.25;
  warna_keluar = vec4(max(c - vec3(ambang), vec3(0.0)), 1.0);
}
)";

// The glow's blur: a nine-tap Gaussian in five bilinear taps each way, both ways in one pass (the
// weights multiply, so the 5x5 taps give what a horizontal pass and then a vertical one gave, but
// in one draw and without the target between them).
const char* FS_KABUR = R"(
uniform sampler2D sumber;
uniform vec4 texel;
uniform vec4 arah;
in vec2 uv;
vec3 baris(vec2 p, vec2 dx) {
  vec3 c = texture(sumber, p).rgb * 0.227027;
  c += (texture(sumber, p + dx * 1.384615).rgb + texture(sumber, p - dx * 1.384615).rgb) * 0.316216;
  c += (texture(sumber, p + dx * 3.230769).rgb + texture(sumber, p - dx * 3.230769).rgb) * 0.070270;
  return c;
}
void main() {
  vec2 dx = vec2(arah.x * texel.x, 0.0);
  vec2 dy = vec2(0.0, arah.y * texel.y);
  vec3 c = baris(uv, dx) * 0.227027;
  c += (baris(uv + dy * 1.384615, dx) + baris(uv - dy * 1.384615, dx)) * 0.316216;
  c += (baris(uv + dy * 3.230769, dx) + baris(uv - dy * 3.230769, dx)) * 0.070270;
  warna_keluar = vec4(c, 1.0);
}
)";

// Filmic curve (the Uncharted 2 shoulder and toe), normalised so the white point maps to 1; glow
// is screened over the tone-mapped image.
const char* FS_AKHIR = R"(
uniform sampler2D adegan;
uniform sampler2D cahaya;
uniform float filmic;
uniform float eksposur;
uniform float putih;
uniform float kekuatan;
in vec2 uv;
vec3 kurva(vec3 x) {
  const float A = 0.22, B = 0.30, C = 0.10, D = 0.20, E = 0.01, F = 0.30;
  return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}
void main() {
  vec3 c = max(texture(adegan, uv).rgb * eksposur, vec3(0.0));
  float m = max(c.r, max(c.g, c.b));
  if (filmic > 0.5) {
    // Per channel below white; past it the curve is applied to the largest channel and the colour
    // scaled with it, so bright emissive colours keep their hue instead of fading to a pale tint.
    vec3 tiap = kurva(c) / kurva(vec3(putih));
    vec3 rona = c * (kurva(vec3(m)).r / kurva(vec3(putih)).r) / max(m, 1e-4);
    c = mix(tiap, rona, clamp(m - 1.0, 0.0, 1.0));
  }
  m = max(c.r, max(c.g, c.b));
  if (m > 1.0) c = c / m;
  c += texture(cahaya, uv).rgb * kekuatan;
  c = clamp(c, 0.0, 1.0);
  warna_keluar = vec4(c, 1.0);
}
)";

const char* KOMPOSITOR = R"(
compositor Telvira/Pasca
{
    technique
    {
        texture adegan target_width target_height FORMAT_PASCA
        texture terang target_width_scaled 0.25 target_height_scaled 0.25 FORMAT_PASCA
        texture kabur target_width_scaled 0.25 target_height_scaled 0.25 FORMAT_PASCA
        target adegan
        {
            input previous
        }
        target terang
        {
            input none
            pass render_quad
            {
                material Telvira/Pasca/Terang
                identifier 2
                input 0 adegan
            }
        }
        target kabur
        {
            input none
            pass render_quad
            {
                material Telvira/Pasca/Kabur
                input 0 terang
            }
        }
        target terang
        {
            input none
            pass render_quad
            {
                material Telvira/Pasca/Kabur2
                input 0 kabur
            }
        }
        target_output
        {
            input none
            pass render_quad
            {
                material Telvira/Pasca/Akhir
                identifier 1
                input 0 adegan
                input 1 terang
            }
        }
    }
}
)";

bool bisa_target(Ogre::PixelFormat f) {
  auto& tm = Ogre::TextureManager::getSingleton();
  return tm.isFormatSupported(Ogre::TEX_TYPE_2D, f, Ogre::TU_RENDERTARGET);
}

// Half floats keep colours above white for the tone mapping and glow (GL3Plus, and GLES 3 behind
// the GLES2 render system). Without them the image is kept in bytes: the glow still picks up the
// brightest colours, but they clip at white first.
const char* format_pasca() {
  if (bisa_target(Ogre::PF_FLOAT16_RGBA)) return "PF_FLOAT16_RGBA";
  Sistem::log("lingkungan: tanpa target half-float, pasca-proses 8 bit");
  return "PF_A8R8G8B8";
}

// The shadow map is a depth texture: no colour target to clear and fill, and the receiver compares
// in the texture unit (one filtered lookup gives 2x2 taps). Without depth targets the depth goes
// to one float channel, compared by hand (half floats need the larger caster bias). None: no
// shadows.
Ogre::PixelFormat format_bayangan() {
  for (auto f : {Ogre::PF_DEPTH16, Ogre::PF_FLOAT32_R, Ogre::PF_FLOAT16_R})
    if (bisa_target(f)) return f;
  return Ogre::PF_UNKNOWN;
}

bool peta_kedalaman() { return Ogre::PixelUtil::isDepth(format_bayangan()); }

// GLES samples no border colour: a receiver outside the shadow map's box takes the map's edge
// texel, and a caster that touches the edge streaks its shadow over everything beyond (seen from
// high viewpoints, where most of the ground lies past the reach). The outermost texels are
// cleared once the casters are drawn, so beyond the box is lit as on GL3Plus.
struct TepiPetaKosong : Ogre::RenderTargetListener {
  void postRenderTargetUpdate(const Ogre::RenderTargetEvent& e) override {
    if (e.source->getNumViewports() == 0) return;
    Ogre::Viewport* vp = e.source->getViewport(0);
    auto* rs = Ogre::Root::getSingleton().getRenderSystem();
    const float tx = 1.0f / static_cast<float>(std::max(1u, e.source->getWidth()));
    const float ty = 1.0f / static_cast<float>(std::max(1u, e.source->getHeight()));
    const float l = vp->getLeft(), t = vp->getTop(), w = vp->getWidth(), h = vp->getHeight();
    const float tepi[4][4] = {{0, 0, 1, ty}, {0, 1 - ty, 1, ty}, {0, 0, tx, 1}, {1 - tx, 0, tx, 1}};
    for (const auto& r : tepi) {
      vp->setDimensions(r[0], r[1], r[2], r[3]);
      rs->_setViewport(vp);
      rs->clearFrameBuffer(Ogre::FBT_COLOUR | Ogre::FBT_DEPTH, Ogre::ColourValue::White, 1.0f);
    }
    vp->setDimensions(l, t, w, h);
    rs->_setViewport(vp);
  }
};

void siapkan_program() {
  using namespace Ogre;
  static bool sudah = false;
  if (sudah && HighLevelGpuProgramManager::getSingleton().getByName("telvira/vs_quad", RGN_INTERNAL)) return;
  sudah = true;
  auto vs = shader::program("telvira/vs_quad", GPT_VERTEX_PROGRAM, VS_QUAD);
  vs->getDefaultParameters()->setNamedAutoConstant("wvp", GpuProgramParameters::ACT_WORLDVIEWPROJ_MATRIX);
  auto quad_pass = [](Pass* p) {
    p->setDepthCheckEnabled(false);
    p->setDepthWriteEnabled(false);
    p->setCullingMode(CULL_NONE);
  };
  auto unit = [](Pass* p, const char* nama) {
    auto* t = p->createTextureUnitState();
    t->setName(nama);
    t->setTextureAddressingMode(TextureUnitState::TAM_CLAMP);
    t->setTextureFiltering(TFO_BILINEAR);
  };
  shader::program("telvira/fs_terang", GPT_FRAGMENT_PROGRAM, FS_TERANG);
  shader::bahan("Telvira/Pasca/Terang", "telvira/vs_quad", "telvira/fs_terang", [&](Pass* p) {
    quad_pass(p);
    unit(p, "adegan");
    auto prm = p->getFragmentProgramParameters();
    prm->setNamedConstant("adegan", 0);
    prm->setNamedAutoConstant("texel", GpuProgramParameters::ACT_INVERSE_TEXTURE_SIZE, 0);
    prm->setNamedConstant("ambang", 1.0f);
  });
  shader::program("telvira/fs_kabur", GPT_FRAGMENT_PROGRAM, FS_KABUR);
  for (auto [nama, arah] : {std::pair{"Telvira/Pasca/Kabur", Vector4(1, 1, 0, 0)},
                            {"Telvira/Pasca/Kabur2", Vector4(2.5f, 2.5f, 0, 0)}})
    shader::bahan(nama, "telvira/vs_quad", "telvira/fs_kabur", [&](Pass* p) {
      quad_pass(p);
      unit(p, "sumber");
      auto prm = p->getFragmentProgramParameters();
      prm->setNamedConstant("sumber", 0);
      prm->setNamedAutoConstant("texel", GpuProgramParameters::ACT_INVERSE_TEXTURE_SIZE, 0);
      prm->setNamedConstant("arah", arah);
    });
  shader::program("telvira/fs_akhir", GPT_FRAGMENT_PROGRAM, FS_AKHIR);
  shader::bahan("Telvira/Pasca/Akhir", "telvira/vs_quad", "telvira/fs_akhir", [&](Pass* p) {
    quad_pass(p);
    unit(p, "adegan");
    unit(p, "cahaya");
    auto prm = p->getFragmentProgramParameters();
    prm->setNamedConstant("adegan", 0);
    prm->setNamedConstant("cahaya", 1);
    prm->setNamedConstant("filmic", 1.0f);
    prm->setNamedConstant("eksposur", 1.0f);
    prm->setNamedConstant("putih", 1.0f);
    prm->setNamedConstant("kekuatan", 0.8f);
  });
  std::string kompositor = KOMPOSITOR;
  const std::string format = format_pasca();
  for (auto i = kompositor.find("FORMAT_PASCA"); i != std::string::npos; i = kompositor.find("FORMAT_PASCA", i))
    kompositor.replace(i, 12, format);
  shader::skrip("telvira_pasca.compositor", kompositor);

  auto vsk = shader::program("telvira/vs_kaster", GPT_VERTEX_PROGRAM, VS_KASTER);
  vsk->getDefaultParameters()->setNamedAutoConstant("wvp", GpuProgramParameters::ACT_WORLDVIEWPROJ_MATRIX);
  if (peta_kedalaman()) {
    shader::program("telvira/fs_kaster_kedalaman", GPT_FRAGMENT_PROGRAM, FS_KASTER_KEDALAMAN);
    shader::bahan("Telvira/Kaster", "telvira/vs_kaster", "telvira/fs_kaster_kedalaman", [](Pass* p) {
      // Front faces only: half the fill of a software rasteriser's shadow pass.
      p->setCullingMode(CULL_CLOCKWISE);
      // Pushed away from the sun by the depth slope (a lit face at a grazing angle would otherwise
      // shadow itself across the filtered lookup) and a few steps of the 16-bit depth.
      p->setDepthBias(BIAS_KASTER_TETAP, BIAS_KASTER_MIRING);
    });
  } else {
    shader::program("telvira/fs_kaster", GPT_FRAGMENT_PROGRAM, FS_KASTER);
    shader::bahan("Telvira/Kaster", "telvira/vs_kaster", "telvira/fs_kaster", [](Pass* p) {
      // Front faces only: half the fill of a software rasteriser's shadow pass.
      p->setCullingMode(CULL_CLOCKWISE);
      // GLES2's receivers show acne with the small bias (seen under Mesa), and a half-float map
      // holds less than a float one.
      const bool kasar = shader::gles() || format_bayangan() == PF_FLOAT16_R;
      p->getFragmentProgramParameters()->setNamedConstant("bias", kasar ? 0.0015f : 0.0003f);
      p->getFragmentProgramParameters()->setNamedConstant("bias_miring", 2.0f);
    });
  }

  auto vsl = shader::program("telvira/vs_langit", GPT_VERTEX_PROGRAM, VS_LANGIT);
  vsl->getDefaultParameters()->setNamedAutoConstant("vp", GpuProgramParameters::ACT_VIEWPROJ_MATRIX);
  vsl->getDefaultParameters()->setNamedAutoConstant("kamera", GpuProgramParameters::ACT_CAMERA_POSITION);
  shader::program("telvira/fs_langit", GPT_FRAGMENT_PROGRAM, FS_LANGIT);
}

}  // namespace

// The compositor works on its own copies of the materials: values reach them each frame here.
struct Lingkungan::Pendengar : Ogre::CompositorInstance::Listener {
  Lingkungan* l;
  explicit Pendengar(Lingkungan* l) : l(l) {}
  void notifyMaterialRender(Ogre::uint32 id, Ogre::MaterialPtr& m) override {
    auto prm = m->getTechnique(0)->getPass(0)->getFragmentProgramParameters();
    if (id == 1) {
      prm->setNamedConstant("filmic", l->_filmic ? 1.0f : 0.0f);
      prm->setNamedConstant("eksposur", l->_eksposur);
      prm->setNamedConstant("putih", l->_putih);
      prm->setNamedConstant("kekuatan", l->_glow ? l->_kekuatan : 0.0f);
    } else if (id == 2) {
      prm->setNamedConstant("ambang", l->_ambang);
    }
  }
};

Lingkungan::Lingkungan(Ruang& ruang) : _ruang(&ruang) { siapkan_program(); }

Lingkungan::~Lingkungan() {
  if (_vp && !_pasca.empty()) Ogre::CompositorManager::getSingleton().removeCompositor(_vp, _pasca);
  if (!_nama_bahan_langit.empty()) Ogre::MaterialManager::getSingleton().remove(_nama_bahan_langit, Ogre::RGN_INTERNAL);
}

void Lingkungan::atur_langit(const Langit& l) {
  using namespace Ogre;
  if (!_langit) {
    _nama_bahan_langit = "Telvira/Langit/" + _ruang->nama();
    auto m = shader::bahan(_nama_bahan_langit, "telvira/vs_langit", "telvira/fs_langit", [](Pass* p) {
      p->setDepthCheckEnabled(true);
      p->setDepthFunction(CMPF_LESS_EQUAL);
      p->setDepthWriteEnabled(false);
      p->setCullingMode(CULL_NONE);
      // With the unsorted transparent draws, which come after every opaque piece and before the
      // sorted ones (glass).
      p->setTransparentSortingForced(true);
      p->setTransparentSortingEnabled(false);
      // Nor does it receive shadows: an unbounded receiver would stretch the shadow map over
      // everything the camera sees, not just what lies within the reach.
      p->getParent()->getParent()->setReceiveShadows(false);
    });
    _langit = _ruang->sm()->createManualObject();
    _langit->begin(_nama_bahan_langit, RenderOperation::OT_TRIANGLE_LIST, RGN_INTERNAL);
    const int SISI = 24, CINCIN = 12;
    for (int r = 0; r <= CINCIN; ++r) {
      const float v = Math::PI * r / CINCIN;
      for (int s = 0; s <= SISI; ++s) {
        const float u = 2 * Math::PI * s / SISI;
        _langit->position(std::sin(v) * std::cos(u), std::cos(v), std::sin(v) * std::sin(u));
      }
    }
    for (int r = 0; r < CINCIN; ++r)
      for (int s = 0; s < SISI; ++s) {
        const int a = r * (SISI + 1) + s, b = a + SISI + 1;
        _langit->quad(a, a + 1, b + 1, b);
      }
    _langit->end();
    _langit->setCastShadows(false);
    // Always drawn: the camera sits inside it.
    _langit->setBoundingBox(AxisAlignedBox::BOX_INFINITE);
    _simpul_langit = _ruang->akar().tambah<Simpul>("langit");
    _simpul_langit->atur_dinamis(true);
    _simpul_langit->pasang(_langit);
  }
  auto m = MaterialManager::getSingleton().getByName(_nama_bahan_langit, RGN_INTERNAL);
  auto prm = m->getTechnique(0)->getPass(0)->getFragmentProgramParameters();
  prm->setNamedConstant("atas", l.atas);
  prm->setNamedConstant("cakrawala", l.cakrawala);
  prm->setNamedConstant("cakrawala_bawah", l.cakrawala_bawah);
  prm->setNamedConstant("bawah", l.bawah);
  _simpul_langit->atur_terlihat(true);
  _latar = l.cakrawala;
  if (_vp) _vp->setBackgroundColour(_latar);
}

void Lingkungan::atur_latar(const Ogre::ColourValue& warna) {
  _latar = warna;
  if (_simpul_langit) _simpul_langit->atur_terlihat(false);
  if (_vp) _vp->setBackgroundColour(warna);
}

void Lingkungan::atur_ambien(const Ogre::ColourValue& warna, float energi) {
  Ogre::ColourValue c = warna * energi;
  c.a = 1;
  _ruang->sm()->setAmbientLight(c);
}

namespace {

const Ogre::Camera* kamera_bayangan_kini = nullptr;

// OGRE's focused shadow camera, noting which camera it fits the map to: what may cast into the
// view is judged against that camera, not the world's own.
class FokusTercatat : public Ogre::FocusedShadowCameraSetup {
 public:
  void getShadowCamera(const Ogre::SceneManager* sm, const Ogre::Camera* cam, const Ogre::Viewport* vp,
                       const Ogre::Light* light, Ogre::Camera* texCam, size_t iteration) const override {
    kamera_bayangan_kini = cam;
    Ogre::FocusedShadowCameraSetup::getShadowCamera(sm, cam, vp, light, texCam, iteration);
  }
};

}  // namespace

const Ogre::Camera* Lingkungan::kamera_peta_bayangan() { return kamera_bayangan_kini; }

void Lingkungan::atur_matahari(const Matahari& m) {
  using namespace Ogre;
  auto* sm = _ruang->sm();
  if (!_matahari) {
    _matahari = sm->createLight();
    _matahari->setType(Light::LT_DIRECTIONAL);
    _simpul_matahari = _ruang->akar().tambah<Simpul>("matahari");
    _simpul_matahari->atur_dinamis(true);
    _simpul_matahari->pasang(_matahari);
  }
  _simpul_matahari->atur_rotasi(Vector3(m.pitch, m.yaw, 0));
  ColourValue c = m.warna * m.energi;
  c.a = 1;
  _matahari->setDiffuseColour(c);
  _matahari->setSpecularColour(c * 0.5f);
  const PixelFormat format = format_bayangan();
  if (m.bayangan && format == PF_UNKNOWN) Sistem::log("lingkungan: tanpa target float, matahari tanpa bayangan");
  const bool bayangan = m.bayangan && format != PF_UNKNOWN;
  _matahari->setCastShadows(bayangan);
  _bayangan = bayangan;
  _segarkan_skema();
  if (!bayangan) sm->setShadowTechnique(SHADOWTYPE_NONE);
  if (bayangan) {
    // One shadow map over the reach, not several splits: shadow passes dominate a software
    // rasteriser's frame.
    sm->setShadowTechnique(SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
    sm->setShadowTextureCountPerLightType(Light::LT_DIRECTIONAL, 1);
    sm->setShadowTextureSettings(static_cast<unsigned short>(std::clamp(m.ukuran_peta, 256, 4096)), 1, format);
    sm->setShadowTextureSelfShadow(true);
    sm->setShadowFarDistance(m.jarak_bayangan);
    sm->setShadowDirectionalLightExtrusionDistance(150);
    sm->setShadowCasterRenderBackFaces(false);
    sm->setShadowTextureCasterMaterial(MaterialManager::getSingleton().getByName("Telvira/Kaster", RGN_INTERNAL));
    sm->setShadowCameraSetup(ShadowCameraSetupPtr(new FokusTercatat()));
    if (shader::gles()) {
      static auto* tepi = new TepiPetaKosong();  // outlives every shadow map it listens to
      RenderTarget* peta = sm->getShadowTexture(0)->getBuffer()->getRenderTarget();
      if (peta != _peta_bayangan) {
        peta->addListener(tepi);
        _peta_bayangan = peta;
      }
    }
    auto& sg = RTShader::ShaderGenerator::getSingleton();
    RTShader::RenderState* rs = sg.getRenderState(RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
    // One receiver state for the shadowed scheme, shared by every world that has a sun.
    static RTShader::IntegratedPSSM3* pssm = nullptr;
    static RTShader::ShaderGenerator* milik = nullptr;
    if (!pssm || milik != &sg) {
      pssm = static_cast<RTShader::IntegratedPSSM3*>(sg.createSubRenderState(RTShader::IntegratedPSSM3::Type));
      rs->addTemplateSubRenderState(pssm);
      milik = &sg;
    }
    pssm->setSplitPoints({0.05f, m.jarak_bayangan});
    sg.invalidateScheme(RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
    segarkan_varian_lampu(RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
  }
}

Ogre::Vector3 Lingkungan::arah_matahari() const {
  return _simpul_matahari ? _simpul_matahari->depan_dunia() : Ogre::Vector3::NEGATIVE_UNIT_Y;
}

void Lingkungan::atur_tonemap(bool filmic, float eksposur, float putih) {
  _filmic = filmic;
  _eksposur = eksposur;
  _putih = putih;
  _segarkan_pasca();
}

void Lingkungan::atur_glow(bool nyala, float ambang, float kekuatan) {
  _glow = nyala;
  _ambang = ambang;
  _kekuatan = kekuatan;
  _segarkan_pasca();
}

void Lingkungan::_segarkan_skema() {
  if (_vp)
    _vp->setMaterialScheme(skema_pilih(_bayangan ? Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME
                                                 : Ogre::String(SKEMA_TANPA_BAYANGAN)));
}

void Lingkungan::_pasang_viewport(Ogre::Viewport* vp) {
  _vp = vp;
  _segarkan_skema();
  _vp->setBackgroundColour(_latar);
  _segarkan_pasca();
}

void Lingkungan::_segarkan_pasca() {
  using namespace Ogre;
  if (!_vp) return;
  auto& cm = CompositorManager::getSingleton();
  const bool perlu = _filmic || _glow;
  if (perlu && _pasca.empty()) {
    auto* ci = cm.addCompositor(_vp, "Telvira/Pasca");
    if (!ci) {
      Sistem::log("lingkungan: pasca-proses tidak tersedia");
      return;
    }
    _pasca = "Telvira/Pasca";
    if (!_pendengar) _pendengar = std::make_unique<Pendengar>(this);
    ci->addListener(_pendengar.get());
    cm.setCompositorEnabled(_vp, _pasca, true);
  } else if (!perlu && !_pasca.empty()) {
    cm.removeCompositor(_vp, _pasca);
    _pasca.clear();
    return;
  }
}

void Lingkungan::_sebelum_gambar() {
  if (_simpul_langit) _simpul_langit->atur_posisi(_ruang->kamera().posisi_dunia());
}

// --- Lampu ----------------------------------------------------------------------------------

Lampu::Lampu(Ruang& ruang, Ogre::ColourValue warna, float energi, float jangkau) : Simpul(ruang, "lampu") {
  _cahaya = ruang.sm()->createLight();
  _cahaya->setType(Ogre::Light::LT_POINT);
  _cahaya->setCastShadows(false);
  pasang(_cahaya);
  atur_dinamis(true);
  atur(warna, energi, jangkau);
}

void Lampu::atur(Ogre::ColourValue warna, float energi, float jangkau) {
  Ogre::ColourValue c = warna * energi;
  c.a = 1;
  _cahaya->setDiffuseColour(c);
  _cahaya->setSpecularColour(c * 0.3f);
  jangkau = std::max(0.01f, jangkau);
  // Falls to about a tenth at half the range and to nothing at the range.
  _cahaya->setAttenuation(jangkau, 1.0f, 4.5f / jangkau, 75.0f / (jangkau * jangkau));
}

}  // namespace mesin
