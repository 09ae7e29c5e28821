/*
 * Steps a world once per frame and keeps the lists of nodes that need work. Nodes enter those
 * lists through the private registration calls, each entry pairing a raw pointer with a weak token
 * that expires when the node dies, so a pointer is used only after its token is checked. The frame
 * step runs node hooks, then tweens, then rotations, and only then the distance checks, the queued
 * UV refreshes and the environment, which therefore see the positions of this frame. Removals wait
 * for a separate call at the end of the frame, so no hook loses a node through the queue while the
 * lists are being walked.
 */
#include "mesin/grafis/ruang.hpp"

#include <Ogre.h>
#include <OgreOverlaySystem.h>
#include <RTShaderSystem/OgreShaderGenerator.h>

#include <algorithm>
#include <cmath>

#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/jumlah_lampu.hpp"
#include "mesin/grafis/lingkungan.hpp"

namespace mesin {

// --- Kamera ---------------------------------------------------------------------------------

Kamera::Kamera(Ruang& ruang, std::string nama) : Simpul(ruang, std::move(nama)) {
  _kamera = ruang.sm()->createCamera(ruang.nama() + "/" + this->nama());
  _kamera->setNearClipDistance(0.05f);
  _kamera->setFarClipDistance(2000.0f);
  _kamera->setFOVy(Ogre::Degree(60));
  _kamera->setAutoAspectRatio(true);
  ogre()->setFixedYawAxis(true);
  // Attaching hands the camera to the node, whose destructor destroys it; the member pointer is
  // only borrowed.
  pasang(_kamera);
}

void Kamera::atur_fov(float fov) { _kamera->setFOVy(Ogre::Radian(fov)); }

void Kamera::atur_klip(float dekat, float jauh) {
  _kamera->setNearClipDistance(dekat);
  _kamera->setFarClipDistance(jauh);
}

// Scales the pixel to -1..1 with y turned upward, then by the half-angle tangents, on a plane one
// unit ahead. At 800 by 600 and a 60 degree view, the centre (400, 300) gives (0, 0, -1), and the
// top right corner (800, 0) gives about (0.770, 0.577, -1) before it is turned into the world and
// normalised. Sizes below 1 count as 1, so nothing divides by zero.
std::pair<Ogre::Vector3, Ogre::Vector3> Kamera::sinar(float x, float y, float lebar, float tinggi) const {
  const float tan_y = std::tan(_kamera->getFOVy().valueRadians() / 2);
  const float aspek = lebar / std::max(1.0f, tinggi);
  const float nx = (2 * x / std::max(1.0f, lebar) - 1) * tan_y * aspek;
  const float ny = (1 - 2 * y / std::max(1.0f, tinggi)) * tan_y;
  Ogre::Vector3 arah = orientasi_dunia() * Ogre::Vector3(nx, ny, -1);
  arah.normalise();
  return {posisi_dunia(), arah};
}

// --- Ruang ----------------------------------------------------------------------------------

Ruang::Ruang(Jendela& jendela, std::string nama) : _jendela(&jendela), _nama(std::move(nama)) {
  _sm = jendela.root().createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, _nama);
  ikuti_jumlah_lampu(_sm);
  if (auto* sg = Ogre::RTShader::ShaderGenerator::getSingletonPtr()) sg->addSceneManager(_sm);
  // Opaque draws nearest first: the software rasteriser then skips shading the fragments that
  // nearer ones hide (a fifth of the frame with two rasteriser threads in the city), worth more
  // than grouping draws by material. Transparent draws stay sorted farthest first.
  auto* grup = _sm->getRenderQueue()->getQueueGroup(Ogre::RENDER_QUEUE_MAIN);
  grup->resetOrganisationModes();
  grup->addOrganisationMode(Ogre::QueuedRenderableCollection::OM_SORT_ASCENDING);
  _akar = std::make_unique<Simpul>(*this, "akar");
  // The root has no parent, so the mark must be set before the refresh: it makes the refresh hang
  // the node under OGRE's own root. Without it the whole tree would stay cut off and undrawn.
  _akar->_adalah_akar = true;
  _akar->_segarkan_pasang();
  _kamera = _akar->tambah<Kamera>();
  _lingkungan = std::make_unique<Lingkungan>(*this);
  jendela._daftar_ruang(this);
}

// The order matters. Node destructors call back into this object and destroy their OGRE objects
// through the scene manager, so the tree goes while both still work and the scene manager goes
// last. The camera pointer is cleared first because the tree owns the camera.
Ruang::~Ruang() {
  _jendela->_lepas_ruang(this);
  _tween.clear();
  _putar.clear();
  _lingkungan.reset();
  _kamera = nullptr;
  _akar.reset();
  if (auto* sg = Ogre::RTShader::ShaderGenerator::getSingletonPtr()) sg->removeSceneManager(_sm);
  lepas_jumlah_lampu(_sm);
  if (_vp) _vp->getTarget()->removeViewport(_vp->getZOrder());
  _jendela->root().destroySceneManager(_sm);
}

// Remembers the newest viewport, which the distance checks, the draw count and the destructor
// read. A null target returns null and leaves the remembered viewport as it was.
Ogre::Viewport* Ruang::pasang_ke(Ogre::RenderTarget* sasaran, int z) {
  if (!sasaran) return nullptr;
  _vp = sasaran->addViewport(_kamera->ogre_kamera(), z);
  _vp->setMaterialScheme(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
  _lingkungan->_pasang_viewport(_vp);
  return _vp;
}

void Ruang::proses(double dt) {
  _waktu += dt;
  // Node hooks. The list may grow during the calls; nodes made now start next frame.
  const std::size_t n = _proses.size();
  bool ada_mati = false;
  // Walks by index because a hook may add to the list and move its storage, which would break
  // iterators.
  for (std::size_t i = 0; i < n; ++i) {
    if (_proses[i].second.expired()) {
      ada_mati = true;
      continue;
    }
    Simpul* s = _proses[i].first;
    // A node already queued for removal still exists until the end of the frame but gets no more
    // steps.
    if (!s->_akan_dihapus) s->_proses(dt);
  }
  if (ada_mati) std::erase_if(_proses, [](auto& p) { return p.second.expired(); });

  // Tweens: a finished one writes its exact end value.
  for (std::size_t i = 0; i < _tween.size(); ++i) {
    auto& t = _tween[i];
    if (t.nyawa.expired()) continue;
    t.t += static_cast<float>(dt);
    // A duration of zero or less jumps straight to the end value on the next step, and the entry
    // is then dropped below.
    const float f = t.durasi > 0 ? std::min(1.0f, t.t / t.durasi) : 1.0f;
    t.tulis(t.dari + (t.ke - t.dari) * kurva_sinus(f));
  }
  std::erase_if(_tween, [](const Tween& t) { return t.nyawa.expired() || t.t >= t.durasi; });

  for (auto& p : _putar) {
    if (p.nyawa.expired()) continue;
    // Wrapping keeps the time below one period and carries the remainder over. With a period of 4
    // s, 3.9 s plus a 0.2 s step becomes 0.1 s, an angle of about 0.157 radians.
    p.t = std::fmod(p.t + static_cast<float>(dt), p.periode);
    const float sudut = 2 * Ogre::Math::PI * p.t / p.periode;
    // Built from the starting orientation each time, not from the last one, so rounding errors do
    // not pile up. It also overwrites any orientation set on the node in between.
    p.s->atur_orientasi(p.dasar * Ogre::Quaternion(Ogre::Radian(sudut), p.sumbu));
  }
  std::erase_if(_putar, [](const Putar& p) { return p.nyawa.expired(); });

  _jalankan_jarak();
  _segarkan_uv_tertunda();
  _lingkungan->_sebelum_gambar();
}

void Ruang::_antre_uv(Jala* j) { _uv.emplace_back(j, j->nyawa()); }

void Ruang::_segarkan_uv_tertunda() {
  // The queue is taken out first, so a refresh that queues another leaves it for the next round
  // and does not change the list being walked.
  auto antre = std::move(_uv);
  _uv.clear();
  for (auto& [s, nyawa] : antre)
    if (!nyawa.expired()) static_cast<Jala*>(s)->segarkan_uv();
}

void Ruang::_jalankan_jarak() {
  // Judged from the camera the frame is drawn through: a view through another camera (the photo
  // shots) shows what is near it, not what is near the world's own camera.
  const Ogre::Camera* k = _vp ? _vp->getCamera() : nullptr;
  const Ogre::Vector3 mata = k ? k->getDerivedPosition() : _kamera->posisi_dunia();
  bool ada_mati = false;
  for (auto& [s, nyawa] : _jarak) {
    if (nyawa.expired()) {
      ada_mati = true;
      continue;
    }
    if (s->_jarak_akhir <= 0) continue;
    const float d = s->posisi_dunia().distance(mata);
    // The margin on both sides stops flicker at the border. With an end of 50 and a margin of 5, a
    // shown node hides beyond 55 and comes back only under 45; between the two it keeps its state.
    if (s->_dalam_jarak && d > s->_jarak_akhir + s->_jarak_margin) s->_atur_dalam_jarak(false);
    else if (!s->_dalam_jarak && d < s->_jarak_akhir - s->_jarak_margin) s->_atur_dalam_jarak(true);
  }
  if (ada_mati) std::erase_if(_jarak, [](auto& p) { return p.second.expired(); });
}

void Ruang::akhir_bingkai() {
  // A node removed together with an ancestor is already gone: its token tells.
  auto antre = std::move(_hapus);
  _hapus.clear();
  for (auto& [s, nyawa] : antre) {
    if (nyawa.expired()) continue;
    // Taking the node from its parent returns its ownership, and the reset destroys it with its
    // subtree. A node without a parent has no owner here to release it, so it is left alone.
    if (Simpul* induk = s->induk()) induk->lepas_anak(s).reset();
  }
}

float Ruang::kurva_sinus(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Half a cosine wave: 0.25 gives about 0.146, 0.5 gives 0.5 and 0.75 gives about 0.854, with no
  // speed at either end.
  return 0.5f - 0.5f * std::cos(Ogre::Math::PI * t);
}

void Ruang::tween(Simpul& pemilik, const std::string& sifat, std::function<float()> baca,
                  std::function<void(float)> tulis, float ke, float durasi) {
  pemilik.atur_dinamis(true);
  // The start value is read now, once, so the caller's reader is not kept. The node is marked
  // dynamic above, since its value will change from here on.
  Tween t{&pemilik, pemilik.nyawa(), sifat, std::move(tulis), baca(), ke, durasi, 0};
  for (auto& lama : _tween)
    if (lama.pemilik == &pemilik && lama.sifat == sifat && !lama.nyawa.expired()) {
      lama = std::move(t);  // the later tween wins, from wherever the value is now
      return;
    }
  _tween.push_back(std::move(t));
}

void Ruang::tween_posisi(Simpul& s, const Ogre::Vector3& ke, float durasi) {
  // One tween per axis, each under its own name. The writer reads the whole vector again and
  // replaces one component, so the three do not undo each other and another axis can be changed
  // meanwhile. The node is held by reference and must outlive the tween, which its destructor sees
  // to by dropping its entries.
  for (int i = 0; i < 3; ++i)
    tween(
        s, "posisi." + std::to_string(i), [&s, i] { return s.posisi()[i]; },
        [&s, i](float v) {
          auto p = s.posisi();
          p[i] = v;
          s.atur_posisi(p);
        },
        ke[i], durasi);
}

void Ruang::tween_skala(Simpul& s, const Ogre::Vector3& ke, float durasi) {
  for (int i = 0; i < 3; ++i)
    tween(
        s, "skala." + std::to_string(i), [&s, i] { return s.skala()[i]; },
        [&s, i](float v) {
          auto p = s.skala();
          p[i] = v;
          s.atur_skala(p);
        },
        ke[i], durasi);
}

void Ruang::tween_rotasi(Simpul& s, const Ogre::Vector3& ke, float durasi) {
  // The three angles move together from the current angles, so each component's reading stays
  // the one it started from.
  const Ogre::Vector3 awal = s.rotasi();
  // Shared by the three writers. Reading the angles back from the node between writes could return
  // a different set for the same orientation, so they are gathered here instead.
  auto kini = std::make_shared<Ogre::Vector3>(awal);
  for (int i = 0; i < 3; ++i)
    tween(
        s, "rotasi." + std::to_string(i), [awal, i] { return awal[i]; },
        [&s, kini, i](float v) {
          (*kini)[i] = v;
          s.atur_rotasi(*kini);
        },
        ke[i], durasi);
}

bool Ruang::ada_tween(const Simpul& s, const std::string& sifat) const {
  // A plain name also finds its parts: "posisi" matches "posisi.0" because the dot must follow the
  // name.
  for (auto& t : _tween)
    if (t.pemilik == &s && !t.nyawa.expired() && (t.sifat == sifat || t.sifat.rfind(sifat + ".", 0) == 0)) return true;
  return false;
}

void Ruang::putar_terus(Simpul& s, const Ogre::Vector3& sumbu, float periode) {
  // The frame step divides by the period, so zero and negative ones are refused.
  if (periode <= 0) return;
  s.atur_dinamis(true);
  Ogre::Vector3 a = sumbu.normalisedCopy();
  // A node has at most one live rotation. Asking again changes axis and period but keeps the base
  // orientation and the time already run.
  for (auto& p : _putar)
    if (p.s == &s && !p.nyawa.expired()) {
      p.sumbu = a;
      p.periode = periode;
      return;
    }
  _putar.push_back({&s, s.nyawa(), s.orientasi(), a, periode, 0});
}

// Values stay where the last step left them; end values are not written.
void Ruang::hentikan_animasi(Simpul& s) {
  std::erase_if(_tween, [&](const Tween& t) { return t.pemilik == &s; });
  std::erase_if(_putar, [&](const Putar& p) { return p.s == &s; });
}

std::size_t Ruang::jumlah_draw_terakhir() const { return _vp ? _vp->getTarget()->getStatistics().batchCount : 0; }

void Ruang::_daftar_proses(Simpul* s) { _proses.emplace_back(s, s->nyawa()); }
void Ruang::_daftar_jarak(Simpul* s) { _jarak.emplace_back(s, s->nyawa()); }
void Ruang::_antre_hapus(Simpul* s) { _hapus.emplace_back(s, s->nyawa()); }

void Ruang::_lepas_simpul(Simpul* s) {
  // Tokens expire with the node; only the tween list holds raw owners worth dropping at once.
  std::erase_if(_tween, [&](const Tween& t) { return t.pemilik == s; });
  std::erase_if(_putar, [&](const Putar& p) { return p.s == s; });
}

}  // namespace mesin
