// The whole `Dunia` as it stands: build time (the build runs within one frame, so this is the hitch
// the user feels), resident memory after entry, counts of nodes, meshes, static bodies, materials
// and labels, and for every viewpoint of the photo shots the draw calls, triangles, batches and
// labels drawn and the median frame time at 1280x720; then the 3,000-piece synthetic city of
// bench_grafis in the same window, so that a change reads as a ratio rather than a noisy time.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/dunia/bench_dunia --semua
// --semua runs itself four times (GL3Plus and GLES2, default rasteriser threads and
// LP_NUM_THREADS=2) and prints one table of all viewpoints; without it, one run in the current
// setting (TELVIRA_RENDER=gles2, LP_NUM_THREADS=2 in front choose it).
// Options: --foto=DIR writes DIR/<shot>.png per viewpoint (the first run only, with --semua);
// --saring=TEXT[,TEXT...] keeps the viewpoints whose name contains one of the texts; --bingkai=N measures N frames per
// viewpoint (default 15); --daftar=1 lists the batches, --daftar=2 every draw of each viewpoint by
// the node path it comes from (--daftar=3: and its material, --daftar=5: and the main pass's
// triangles by the same paths, --daftar=6: by path and material), --daftar=4 the entities in view
// with the most triangles, --daftar=7 what the city's batches in view are made of (shape kind, size,
// distance, far level drawn; --rinci=NAME: the pieces of one batch), --daftar=8 every draw with its point lights;
// --pemeran=0 leaves out the cast staged on the forecourt as photo mode stages it;
// --bayangan=1 lists the casters in the shadow camera's view (shadow-only meshes before the test of
// their reach); --pemanasan=1 draws every viewpoint once before measuring any.
#include <OgreCamera.h>
#include <OgreCompositorChain.h>
#include <OgreCompositorInstance.h>
#include <OgreCompositorManager.h>
#include <OgreLight.h>
#include <OgreRenderQueue.h>
#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreMath.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreRenderObjectListener.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreViewport.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include "bench/grafis/kota_sintetis.hpp"

#include "mesin/fisika/dunia_fisika.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/bayangan.hpp"
#include "mesin/grafis/gabungan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/putaran.hpp"
#include "mesin/inti/tugas.hpp"
#include "skrip/avatar.hpp"
#include "skrip/dunia.hpp"
#include "skrip/isi.hpp"
#include "skrip/lalu_lintas.hpp"
#include "skrip/udara.hpp"
#include "uji/bersama/jendela_tunggal.hpp"

using Ogre::Vector3;
using skrip::Dunia;

namespace {

struct Pandang {
  std::string nama;
  float fov;  // degrees, vertical
  Vector3 p, t;
  Vector3 atas = Vector3::UNIT_Y;
};

float rad(float d) { return d * Ogre::Math::PI / 180.0f; }
Vector3 C(float a, float r, float y) { return {r * std::cos(rad(a)), y, r * std::sin(rad(a))}; }

// Shots taken through the player's own camera stand behind the player on the forecourt.
const Vector3 P_PEMAIN(1.5f, 1.6f, 29.5f), T_PEMAIN(1.5f, 1.2f, 25.5f);
constexpr float FOV_PEMAIN = 70;

// The photo shots' cameras, in shot order (1 to 57).
std::vector<Pandang> pandangan(const Dunia& d) {
  const float T = Dunia::TINGGI_LANTAI;
  const Vector3 A = Dunia::ASAL_HALL, G = Dunia::ASAL_GUDANG, L = Dunia::LIFT_MALL, M0 = Dunia::MENARA;
  const Vector3 F = Vector3(-L.x, 0, -L.z).normalisedCopy(), S(-F.z, 0, F.x);
  const Vector3 R = Dunia::pusat_distrik("arena"), H = Dunia::pusat_distrik("care"),
                K = Dunia::pusat_distrik("akademi");
  const Vector3 M(0, 0, 30);
  const float y7 = 7 * T, yr = Dunia::TERTUTUP * T;
  const Vector3 Kk = Vector3(std::cos(rad(22.5f)), 0, std::sin(rad(22.5f))) * 70;
  std::vector<Pandang> v = {
      {"pembuat-avatar", FOV_PEMAIN, P_PEMAIN, T_PEMAIN},
      {"alun-alun", FOV_PEMAIN, P_PEMAIN, T_PEMAIN},
      {"kantor", 72, C(150, 13.2f, y7 + 3.1f), C(166, 16.4f, y7 + 0.5f)},
      {"avatar", 42, M + Vector3(0, 1.6f, -7.2f), M + Vector3(0, 1.1f, 0)},
      {"event-hall", 55, A + Vector3(19, 15, 17), A + Vector3(-1, 0, 0)},
      {"atrium", 72, {1.5f, 1.7f, 6.9f}, {-1.0f, 6.5f, -6.0f}},
      {"atrium-atas", 72, {-1.0f, 1.6f, 7.0f}, {0.5f, 22.0f, -1.0f}, {0, 0, -1}},
      {"lobby-concierge", 62, M0 + Vector3(1.8f, 2.0f, 8.6f), M0 + Vector3(0, 2.4f, 0)},
      {"toko", 68, C(196, 10.2f, 2.0f), C(140, 12.8f, 1.7f)},
      {"toko-samping", 68, C(78, 10.2f, 2.0f), C(25, 12.8f, 1.7f)},
      {"toko-dalam", 70, C(162, 11.4f, 1.9f), C(162, 17.5f, 1.3f)},
      {"toko-dalam-2", 70, C(126, 11.4f, 1.9f), C(126, 17.5f, 1.3f)},
      {"toko-l1", 68, C(196, 10.2f, T + 2.0f), C(140, 12.8f, T + 1.7f)},
      {"mall", 70, C(65, 11.2f, 4 * T + 2.6f), C(225, 9.5f, 4 * T + 0.5f)},
      {"lift", 60, L + 8 * F + 3 * S + Vector3(0, 2.2f, 0), L + Vector3(0, 1.4f, 0)},
  };
  const std::pair<const char*, int> konsep[] = {{"konsep-l1-layanan", 1}, {"konsep-l2-kelas", 2},
                                                {"konsep-l3-ekspo", 3},   {"konsep-l4-talenta", 4},
                                                {"konsep-l6-bursa", 6},   {"konsep-l7-office", 7}};
  for (auto [nama, n] : konsep) v.push_back({nama, 70, C(126, 11.3f, n * T + 1.9f), C(126, 17.5f, n * T + 1.4f)});
  v.push_back({"direktori", 55, C(286, 7.0f, 2.3f), C(292, 11.6f, 2.2f)});
  v.push_back({"rooftop", 62, {6, yr + 9.0f, 26}, {0, yr + 1.0f, 0}});
  v.push_back({"rooftop-dek", 62, C(80, 15.5f, yr + 1.8f), C(200, 12.0f, yr + 1.2f)});
  v.push_back({"kereta", 58, C(38, 74, 26), C(70, 58, 15)});
  v.push_back({"kota-terhubung", 60, {70, 48, 78}, {0, 10, 0}});
  v.push_back({"trotoar", 66, C(100, 49.6f, 1.8f), C(128, 48.5f, 1.6f)});
  v.push_back({"kota", 55, {38, 20, 6}, Kk + Vector3(-8, 0, -3)});
  // The coin shot looks at the first coin spot once coins exist; until then at the forecourt.
  if (!d.koin.empty() && d.koin[0].figur) {
    const Vector3 Q = d.koin[0].figur->posisi_dunia(), U = Q.normalisedCopy();
    v.push_back({"koin-zema", 55, Q - 5 * U + Vector3(0, 0.8f, 0), Q - Vector3(0, 0.3f, 0)});
  } else {
    v.push_back({"koin-zema", 55, P_PEMAIN, T_PEMAIN});
  }
  v.push_back({"kota-masa-depan", 58, {30, 26, 52}, {4, 30, 0}});
  v.push_back({"gedung-depan", 60, {8, 4.5f, 44}, {0, 13.0f, 0}});
  v.push_back({"balon-maskot", 50, {13, 41, 24}, {10, 39.5f, 5}});
  v.push_back({"air-mancur", 55, {6, 4.5f, 64}, {0, 2.0f, 53.5f}});
  const std::pair<const char*, float> kantor[] = {{"kantor-kreatif", 342},
                                                  {"kantor-lounge", 18},
                                                  {"kantor-rapat", 234},
                                                  {"kantor-resepsi", 126},
                                                  {"kantor-pantry", 54}};
  for (auto [nama, a] : kantor) v.push_back({nama, 72, C(a - 12, 13.2f, y7 + 3.1f), C(a + 4, 16.4f, y7 + 0.5f)});
  v.push_back({"pintu-otomatis", 62, {3.5f, 2.4f, 25.5f}, {0, 1.9f, 17.0f}});
  v.push_back({"pintu-otomatis-buka", 62, {3.5f, 2.4f, 25.5f}, {0, 1.9f, 17.0f}});
  v.push_back({"lift-kapsul", 62, 0.6f * L + Vector3(1.0f, 1.8f, 0), L + Vector3(0, 1.5f, 0)});
  // The two HUD shots use the player's camera at the third chair; the forecourt until chairs exist.
  v.push_back({"hud-kerja", FOV_PEMAIN, P_PEMAIN, T_PEMAIN});
  v.push_back({"hud-keluar", FOV_PEMAIN, P_PEMAIN, T_PEMAIN});
  v.push_back({"gudang", 60, G + Vector3(16, 10, 28), G + Vector3(0, 2.5f, -3)});
  v.push_back({"gudang-dalam", 60, G + Vector3(-15, 3.2f, -1.0f), G + Vector3(2, 1.6f, -9)});
  v.push_back({"kardus-merek", 55, G + Vector3(9.0f, 1.7f, -4.6f), G + Vector3(9.0f, 1.0f, -8.0f)});
  v.push_back({"banner-masuk", 62, {0, 3.2f, 32.0f}, {0, 3.6f, 19.0f}});
  v.push_back({"arena", 58, R + Vector3(-24, 20, 16), R + Vector3(0, 3, 0)});
  v.push_back({"arena-dalam", 75, R + Vector3(-11.0f, 3.6f, -3.5f), R + Vector3(2, 6.5f, 1)});
  v.push_back({"care", 62, H - 24 * H.normalisedCopy() + Vector3(-9, 3.5f, 9), H + Vector3(0, 5, 0)});
  v.push_back({"akademi", 58, K + Vector3(30, 15, 20), K + Vector3(-5, 4, 0)});
  v.push_back({"ai", 64, C(-28, 47, 5), {48, 17, -48}});
  v.push_back({"kreator", 62, {-26, 14, -26}, {-48, 9, -48}});
  v.push_back({"hunian", 70, C(90, 63, 14), C(90, 82, 5)});
  v.push_back({"playground", 60, C(95, 76, 5), C(88, 85, 1)});
  v.push_back({"jogging", 66, C(28, 89.5f, 2.2f), C(42, 93.2f, 0.8f)});
  v.push_back({"peta", 50, {55, 95, 120}, {-5, 0, 5}});
  return v;
}

mesin::Jendela& jendela() { return uji::jendela_tunggal(1280, 720, "bench dunia"); }

void bingkai(double dt = 1.0 / 60) { uji::bingkai_putaran(jendela(), 1, dt); }

mesin::Tugas<> muat(int* hasil) {
  const int katalog = co_await skrip::Isi::muat_semua();
  auto berkas = skrip::Isi::muat_jalur(skrip::Avatar::berkas());
  *hasil = katalog + co_await berkas;  // set last: the caller waits for it
}

// The forecourt's cast as photo mode stages it for its first shots (name, wardrobe: outfit, hair,
// hat; place, yaw, animation), and the player's own figure where its camera looks.
struct Pemeran {
  const char* nama;
  int pakaian, rambut, topi;
  Vector3 p;
  float yaw;
  const char* anim;
  const char* chat = nullptr;
};
const Pemeran PEMERAN[] = {
    {"Rina", 4, 2, 0, {-1.8f, 0, 24.2f}, 2.6f, "lambai", "Good morning, everyone!"},
    {"Budi", 0, 0, 0, {3.8f, 0, 23.4f}, -2.4f, "joget"},
    {"Dimas", 2, 0, 1, {-4.5f, 0, 21.5f}, 0.8f, "jalan"},
    {"Lia", 7, 3, 0, {6.0f, 0.45f, 27.0f}, 3.14159f, "duduk", "See you at the Event Hall"},
    {"Yosua", 1, 0, 0, {-6.0f, 0, 26.5f}, -0.6f, "lari"},
    {"Tamu", 5, 1, 0, {1.5f, 0, 25.5f}, 0, "diam"},
};

void panggungkan(mesin::Simpul& induk) {
  for (const Pemeran& p : PEMERAN) {
    auto* a = induk.tambah<skrip::Avatar>();
    a->terapkan(nlohmann::json{
        {"pakaian", p.pakaian}, {"rambut", p.rambut}, {"kacamata", 0}, {"topi", p.topi}, {"tas", 0}, {"jenggot", 0}});
    if (a->label_nama) a->label_nama->atur_teks(p.nama);
    a->atur_posisi(p.p);
    a->atur_yaw(p.yaw);
    a->anim = p.anim;
    if (p.chat) a->tampilkan_chat(p.chat);
  }
}

void arahkan(mesin::Kamera& k, const Pandang& v) {
  k.atur_fov(rad(v.fov));
  k.atur_posisi(v.p);
  const Vector3 z = (v.p - v.t).normalisedCopy();  // the camera looks along its -Z
  const Vector3 x = v.atas.crossProduct(z).normalisedCopy();
  k.atur_orientasi(Ogre::Quaternion(x, z.crossProduct(x), z));
}

struct Hitungan {
  int simpul = 0, jala = 0, label = 0;
};
void hitung(const mesin::Simpul& s, Hitungan& h) {
  ++h.simpul;
  if (dynamic_cast<const mesin::Jala*>(&s)) ++h.jala;
  if (dynamic_cast<const mesin::Label*>(&s)) ++h.label;
  for (const auto& a : s.anak()) hitung(*a, h);
}

// Drawn this frame: attached to the drawn graph and inside the camera's view.
bool tergambar(const mesin::Simpul& s, const Ogre::Camera& k) {
  for (auto* o : s.objek())
    if (o->isVisible() && o->isInScene() && k.isVisible(o->getWorldBoundingBox(true))) return true;
  return false;
}

void hitung_tergambar(const mesin::Simpul& s, const Ogre::Camera& k, int& label) {
  if (!s.terlihat() || !s.dalam_jarak()) return;
  if (dynamic_cast<const mesin::Label*>(&s) && tergambar(s, k)) ++label;
  for (const auto& a : s.anak()) hitung_tergambar(*a, k, label);
}

// The batches the world's batching made (its containers are children of the world).
std::vector<const mesin::Simpul*> kelompok(const Dunia& d) {
  std::vector<const mesin::Simpul*> v;
  for (const auto& a : d.anak())
    if (a->nama() == "gabungan" || a->nama() == "gabungan_prop")
      for (const auto& b : a->anak()) v.push_back(b.get());
  return v;
}

// --daftar=2: every draw of a frame by where it comes from (the world's node path, numbers
// folded), the shadow pass apart, to find which groups of pieces cost the most draws.
class DaftarDraw : public Ogre::RenderObjectListener {
 public:
  DaftarDraw(Ogre::SceneManager* sm, bool bahan, bool lampu = false) : _sm(sm), _dengan_bahan(bahan), _dengan_lampu(lampu) { _sm->addRenderObjectListener(this); }
  ~DaftarDraw() override { _sm->removeRenderObjectListener(this); }
  // Starts counting one frame, knowing the nodes under `akar` as they are now.
  void mulai(const mesin::Simpul& akar) {
    _simpul.clear();
    petakan(akar);
    // A manual object's sections do not name it: found through the objects of the scene.
    _bagian.clear();
    for (const auto& [nama, o] : _sm->getMovableObjects("ManualObject")) {
      auto* m = static_cast<Ogre::ManualObject*>(o);
      for (std::size_t i = 0; i < m->getNumSections(); ++i) _bagian[m->getSection(i)] = m;
    }
    utama.clear();
    bayangan.clear();
    _aktif = true;
  }
  void henti() { _aktif = false; }
  void notifyRenderSingleObject(Ogre::Renderable* r, const Ogre::Pass* pass, const Ogre::AutoParamDataSource*,
                                const Ogre::LightList* lampu, bool) override {
    if (!_aktif) return;
    auto& peta = _sm->_getCurrentRenderStage() == Ogre::SceneManager::IRS_RENDER_TO_TEXTURE ? bayangan : utama;
    std::string k = sumber(r);
    if (_dengan_lampu && lampu) {
      int n = 0;
      for (const auto* l : *lampu) n += l->getType() == Ogre::Light::LT_POINT;
      k += "  points " + std::to_string(std::min(n, 8));
    }
    if (_dengan_bahan && pass && pass->getParent()) {
      k += "  " + pass->getParent()->getParent()->getName();
      if (pass->isTransparent()) k += " (blended)";
    }
    ++peta[k];
    (&peta == &utama ? segitiga_utama : segitiga_bayangan)[k] += segitiga(r);
  }
  std::map<std::string, int> utama, bayangan;
  std::map<std::string, int> segitiga_utama, segitiga_bayangan;  // --daftar=5: the triangles by source

 private:
  void petakan(const mesin::Simpul& s) {
    _simpul[s.ogre()] = &s;
    for (const auto& a : s.anak()) petakan(*a);
  }
  static int segitiga(Ogre::Renderable* r) {
    Ogre::RenderOperation op;
    r->getRenderOperation(op);
    if (op.operationType != Ogre::RenderOperation::OT_TRIANGLE_LIST) return 0;
    const std::size_t n = op.useIndexes && op.indexData ? op.indexData->indexCount
                          : op.vertexData                ? op.vertexData->vertexCount
                                                         : 0;
    return static_cast<int>(n / 3 * std::max<std::size_t>(1, op.numberOfInstances));
  }
  static std::string lipat(const std::string& t) {
    std::string o;
    for (char c : t)
      if (!(c >= '0' && c <= '9')) o += c;
      else if (o.empty() || o.back() != '#') o += '#';
    return o;
  }
  std::string sumber(Ogre::Renderable* r) const {
    Ogre::MovableObject* mo = nullptr;
    if (auto* se = dynamic_cast<Ogre::SubEntity*>(r)) mo = se->getParent();
    else if (auto it = _bagian.find(r); it != _bagian.end()) mo = it->second;
    else mo = dynamic_cast<Ogre::MovableObject*>(r);
    if (!mo) return "(renderable)";
    const Ogre::Node* n = mo->getParentNode();
    for (; n; n = n->getParent())
      if (auto it = _simpul.find(n); it != _simpul.end()) {
        std::string jalur;
        for (const mesin::Simpul* s = it->second; s && s->induk(); s = s->induk())
          jalur = "/" + lipat(s->nama().empty() ? "?" : s->nama()) + jalur;
        return jalur + "  [" + mo->getMovableType() + "]";
      }
    return "(" + mo->getMovableType() + " " + lipat(mo->getName()) + ")";
  }
  Ogre::SceneManager* _sm;
  std::unordered_map<const Ogre::Node*, const mesin::Simpul*> _simpul;
  std::unordered_map<const Ogre::Renderable*, Ogre::MovableObject*> _bagian;
  bool _dengan_bahan, _dengan_lampu;
  bool _aktif = false;
};

void cetak_daftar(const char* judul, const std::map<std::string, int>& peta) {
  std::vector<std::pair<int, std::string>> urut;
  int n = 0;
  for (const auto& [k, v] : peta) {
    urut.push_back({v, k});
    n += v;
  }
  std::sort(urut.rbegin(), urut.rend());
  std::printf("  %s: %d draws\n", judul, n);
  for (const auto& [v, k] : urut) std::printf("  %5d  %s\n", v, k.c_str());
}

// --daftar=7: the main pass's triangles of the city's own batches (/dunia/gabungan) by the kind
// of shape, its size and the far level its batch draws.
// --rinci=NAME: and the pieces of batch NAME by kind (the large ones one by one).
void rincian_kota(const mesin::Simpul& dunia, const std::vector<mesin::Gabungan::CatatanPotong>& catatan,
                  const Ogre::Camera& k, const std::string& rinci) {
  std::unordered_map<std::string, const mesin::Jala*> batch;
  for (const auto& a : dunia.anak())
    if (a->nama() == "gabungan")
      for (const auto& b : a->anak())
        if (auto* j = dynamic_cast<const mesin::Jala*>(b.get())) batch[j->nama()] = j;
  std::map<std::string, long> jumlah;
  long semua = 0;
  for (const auto& c : catatan) {
    auto it = batch.find(c.batch);
    if (it == batch.end()) continue;
    Ogre::Entity* e = it->second->entitas();
    if (!e || !e->isInScene() || !k.isVisible(e->getWorldBoundingBox(true))) continue;
    const auto lod = e->getCurrentLodIndex();
    int l = 0;
    if (lod > 0) {
      const float d = e->getMesh()->getLodLevel(lod).userValue;
      l = d < 20 ? 1 : d < 60 ? 2 : d < 120 ? 3 : 4;
    }
    const long n = static_cast<long>(c.segitiga[std::min(l, 4)]);
    const char* ukuran = c.ukuran < 0.5f ? "<0.5" : c.ukuran < 1.5f ? "<1.5" : c.ukuran < 4 ? "<4" : c.ukuran < 12 ? "<12" : ">=12";
    const float jarak = k.getDerivedPosition().distance(c.pusat);
    const char* jauh = jarak < 10 ? "d<10" : jarak < 25 ? "d<25" : jarak < 50 ? "d<50" : "d>=50";
    jumlah[c.jenis + " " + ukuran + " L" + std::to_string(l) + " " + jauh] += n;
    jumlah[std::string("ALL L") + std::to_string(l) + " " + jauh] += n;
    semua += n;
  }
  std::map<std::string, std::array<long, 3>> per_batch;
  for (const auto& c : catatan)
    for (int l = 0; l < 3; ++l) per_batch[c.batch][l] += static_cast<long>(c.segitiga[l]);
  for (auto& [nama, j] : batch) {
    Ogre::Entity* e = j->entitas();
    if (!e || !e->isInScene() || !k.isVisible(e->getWorldBoundingBox(true))) continue;
    const auto& pb = per_batch[nama];
    const auto bb = e->getWorldBoundingBox(true);
    std::printf("   batch %-14s %7zu tris  L1 %6ld L2 %6ld  levels %d now %d  box %.0fx%.0f dist %.0f  %s\n", nama.c_str(),
                j->bentuk()->segitiga, pb[1], pb[2], e->getMesh()->getNumLodLevels(), e->getCurrentLodIndex(),
                bb.getSize().x, bb.getSize().z, bb.distance(k.getDerivedPosition()), j->bahan()->getName().c_str());
  }
  if (!rinci.empty()) {
    const std::string& b = rinci;
    std::map<std::string, std::pair<int, long>> isi;
    for (const auto& c : catatan)
      if (c.batch == b) {
        char u[64];
        std::snprintf(u, sizeof u, " %.1f m at %.0f %.0f %.0f", c.ukuran, c.pusat.x, c.pusat.y, c.pusat.z);
        auto& e = isi[c.jenis + (c.ukuran > 10 ? std::string(u) : std::string(c.ukuran < 1.5f ? " small" : " mid"))];
        ++e.first;
        e.second += static_cast<long>(c.segitiga[0]);
      }
    for (auto& [n, e] : isi) std::printf("   in %s: %-50s x%d %ld tris\n", b.c_str(), n.c_str(), e.first, e.second);
  }
  std::vector<std::pair<long, std::string>> urut;
  for (auto& [n, v] : jumlah) urut.push_back({v, n});
  std::sort(urut.rbegin(), urut.rend());
  std::printf("   city batches in view: %ld tris\n", semua);
  for (std::size_t i = 0; i < urut.size() && i < 40; ++i)
    std::printf("   city %8ld  %s\n", urut[i].first, urut[i].second.c_str());
}

// --daftar=4: the entities in view with the most triangles (what this viewpoint's count is made of).
void rincian(Ogre::SceneManager& sm, const Ogre::Camera& k) {
  std::vector<std::pair<std::size_t, std::string>> v;
  std::size_t jumlah = 0;
  for (const auto& [nama, o] : sm.getMovableObjects("Entity")) {
    auto* e = static_cast<Ogre::Entity*>(o);
    if (!e->isInScene() || !e->isVisible() || !k.isVisible(e->getWorldBoundingBox(true))) continue;
    std::size_t t = 0;
    for (const auto& sub : e->getMesh()->getSubMeshes())
      t += sub->indexData ? sub->indexData->indexCount / 3 : 0;
    const auto p = e->getParentSceneNode()->_getDerivedPosition();
    const auto uk = e->getWorldBoundingBox(true).getSize();
    const auto* sb = mesin::Bahan::spes(e->getSubEntity(0)->getMaterial());
    char buf[512];
    std::snprintf(buf, sizeof buf, "at %6.1f %5.1f %6.1f size %5.1f %5.1f %5.1f cast %d  %s", p.x, p.y, p.z, uk.x, uk.y,
                  uk.z, e->getCastShadows(), sb ? sb->kunci().c_str() : e->getSubEntity(0)->getMaterialName().c_str());
    v.push_back({t, buf});
    jumlah += t;
  }
  std::sort(v.rbegin(), v.rend());
  std::printf("   in view: %zu entities, %zu triangles\n", v.size(), jumlah);
  for (std::size_t i = 0; i < v.size() && i < 40; ++i) std::printf("   %8zu  %s\n", v[i].first, v[i].second.c_str());
}

double rss_mb() {
  std::ifstream f("/proc/self/status");
  std::string baris;
  while (std::getline(f, baris))
    if (baris.rfind("VmRSS:", 0) == 0) return std::atof(baris.c_str() + 6) / 1024.0;
  return 0;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

std::string opsi(int argc, char** argv, const std::string& nama) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind(nama + "=", 0) == 0) return a.substr(nama.size() + 1);
  }
  return {};
}

// CPU time of the whole process, rasteriser threads included: the work a frame costs, which a
// busy machine stretches less than the wall time.
double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

// --saring=a,b,c keeps the viewpoints whose name contains any of the comma-separated texts.
bool cocok(const std::string& saring, const std::string& nama) {
  if (saring.empty()) return true;
  std::istringstream in(saring);
  for (std::string t; std::getline(in, t, ',');)
    if (!t.empty() && nama.find(t) != std::string::npos) return true;
  return false;
}


// --coba=a,b,...: pieces of the frame left out or changed, to find what the fragment work of a
// viewpoint is made of (a debug switch: the pictures change). pasca0: no post-processing;
// bayangan0: no shadows; lampu0: no point lights; bening0: no blended pieces; gunting0: no
// alpha-tested pieces; urut: solids drawn nearest first.
void coba(const std::string& daftar) {
  if (daftar.empty()) return;
  auto ada = [&](const char* t) { return cocok(daftar, t); };
  auto& ruang = jendela().ruang();
  auto* sm = ruang.sm();
  if (ada("pasca0") && ruang.viewport())
    for (auto* ci : Ogre::CompositorManager::getSingleton().getCompositorChain(ruang.viewport())->getCompositorInstances())
      ci->setEnabled(false);
  if (ada("bayangan0")) {
    sm->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
    ruang.viewport()->setMaterialScheme(mesin::SKEMA_TANPA_BAYANGAN);
  }
  if (ada("lampu0"))
    for (const auto& [nama, o] : sm->getMovableObjects("Light"))
      if (static_cast<Ogre::Light*>(o)->getType() == Ogre::Light::LT_POINT) o->setVisible(false);
  const bool bening = ada("bening0"), gunting = ada("gunting0");
  if (bening || gunting) {
    auto buang = [&](const Ogre::MaterialPtr& m) {
      if (!m || !m->getTechnique(0) || !m->getTechnique(0)->getPass(0)) return false;
      const Ogre::Pass* p = m->getTechnique(0)->getPass(0);
      return (bening && p->isTransparent()) || (gunting && p->getAlphaRejectFunction() != Ogre::CMPF_ALWAYS_PASS);
    };
    int n = 0;
    for (const auto& [nama, o] : sm->getMovableObjects("Entity")) {
      auto* e = static_cast<Ogre::Entity*>(o);
      for (std::size_t i = 0; i < e->getNumSubEntities(); ++i)
        if (buang(e->getSubEntity(i)->getMaterial())) e->getSubEntity(i)->setVisible(false), ++n;
    }
    for (const auto& [nama, o] : sm->getMovableObjects("ManualObject")) {
      auto* m = static_cast<Ogre::ManualObject*>(o);
      bool semua = m->getNumSections() > 0;
      for (std::size_t i = 0; i < m->getNumSections(); ++i) semua = semua && buang(m->getSection(i)->getMaterial());
      if (semua) m->setVisible(false), ++n;
    }
    std::printf("coba: %d pieces left out\n", n);
  }
  if (ada("urut")) {
    auto* g = sm->getRenderQueue()->getQueueGroup(Ogre::RENDER_QUEUE_MAIN);
    g->resetOrganisationModes();
    g->addOrganisationMode(Ogre::QueuedRenderableCollection::OM_SORT_ASCENDING);
  }
}
}  // namespace

// One run per setting, each in a process of its own (the render system and the rasteriser's
// threads are chosen when the window is made), merged into one table.
struct Setelan {
  const char* nama;
  const char* render;
  const char* lp;  // null: the default
};
constexpr Setelan SETELAN[] = {
    {"gl3", "gl3", nullptr}, {"gl3 2t", "gl3", "2"}, {"gles2", "gles2", nullptr}, {"gles2 2t", "gles2", "2"}};

struct Baris {
  std::string nama;
  long draw = 0, segitiga = 0, kelompok = 0, label = 0;
  double ms[4] = {0, 0, 0, 0};
  double cpu[4] = {0, 0, 0, 0};  // CPU time per frame: the work, less stretched by a busy machine
};

int semua(int argc, char** argv) {
  std::vector<Baris> baris;
  double bangun[4] = {}, rss[4] = {}, kota[4] = {};
  long kota_draw = 0;
  std::string ringkas;
  for (int c = 0; c < 4; ++c) {
    std::string perintah = std::string("TELVIRA_RENDER=") + SETELAN[c].render + " ";
    perintah +=
        SETELAN[c].lp ? std::string("LP_NUM_THREADS=") + SETELAN[c].lp + " " : std::string("env -u LP_NUM_THREADS ");
    perintah += std::string("/proc/") + std::to_string(getpid()) + "/exe";
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "--semua" || (c > 0 && a.rfind("--foto=", 0) == 0)) continue;
      perintah += " '" + a + "'";
    }
    FILE* p = popen(perintah.c_str(), "r");
    if (!p) return 1;
    char buf[4096];
    int i = 0;
    while (std::fgets(buf, sizeof buf, p)) {
      std::istringstream in(buf);
      std::string jenis;
      in >> jenis;
      if (jenis == "@v") {
        Baris b;
        double ms = 0, cpu = 0;
        in >> b.nama >> b.draw >> b.segitiga >> b.kelompok >> b.label >> ms >> cpu;
        if (c == 0) baris.push_back(b);
        if (i < static_cast<int>(baris.size())) baris[i].ms[c] = ms, baris[i].cpu[c] = cpu;
        ++i;
      } else if (jenis == "@bangun") {
        in >> bangun[c];
      } else if (jenis == "@rss") {
        in >> rss[c];
      } else if (jenis == "@kota") {
        in >> kota[c] >> kota_draw;
      } else if (c == 0 && jenis[0] != '@') {
        ringkas += buf;  // the first run's counts and step times
      }
    }
    pclose(p);
  }
  std::fputs(ringkas.c_str(), stdout);
  std::printf("\n%-22s %5s %8s %5s %5s | %8s %8s %8s %8s %6s %7s\n", "viewpoint", "draws", "tris", "batch", "label",
              "gl3", "gl3 2t", "gles2", "gles2 2t", "es2/gl", "cpu e/g");
  int lebih_draw = 0, lebih_segitiga = 0;
  std::vector<double> kolom[4];
  for (std::size_t i = 0; i < baris.size(); ++i) {
    const Baris& b = baris[i];
    const bool ld = b.draw > 150, ls = b.segitiga > 300000;
    lebih_draw += ld;
    lebih_segitiga += ls;
    for (int c = 0; c < 4; ++c) kolom[c].push_back(b.ms[c]);
    std::printf("%-22s %4ld%s %7ldk%s %5ld %5ld | %8.1f %8.1f %8.1f %8.1f %6.2f %7.2f\n", b.nama.c_str(), b.draw,
                ld ? "!" : " ", (b.segitiga + 500) / 1000, ls ? "!" : " ", b.kelompok, b.label, b.ms[0], b.ms[1],
                b.ms[2], b.ms[3], b.ms[0] > 0 ? b.ms[2] / b.ms[0] : 0.0, b.cpu[0] > 0 ? b.cpu[2] / b.cpu[0] : 0.0);
  }
  std::printf("\n%-22s %8s %8s %8s %8s\n", "", "gl3", "gl3 2t", "gles2", "gles2 2t");
  auto rij = [&](const char* nama, auto f) {
    std::printf("%-22s", nama);
    for (int c = 0; c < 4; ++c) std::printf(" %8.1f", f(c));
    std::printf("\n");
  };
  rij("median viewpoint ms", [&](int c) { return median(kolom[c]); });
  rij("worst viewpoint ms",
      [&](int c) { return kolom[c].empty() ? 0.0 : *std::max_element(kolom[c].begin(), kolom[c].end()); });
  rij("worst / median", [&](int c) {
    const double m = median(kolom[c]);
    return m > 0 ? *std::max_element(kolom[c].begin(), kolom[c].end()) / m : 0.0;
  });
  rij("city-3000 ms", [&](int c) { return kota[c]; });
  rij("median / city-3000", [&](int c) { return kota[c] > 0 ? median(kolom[c]) / kota[c] : 0.0; });
  rij("world build ms", [&](int c) { return bangun[c]; });
  rij("resident MB", [&](int c) { return rss[c]; });
  std::printf("city-3000 draws %ld; viewpoints over 150 draws: %d, over 300k triangles: %d (of %zu)\n", kota_draw,
              lebih_draw, lebih_segitiga, baris.size());
  return 0;
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--semua") return semua(argc, argv);
  const std::string folder = opsi(argc, argv, "--foto");
  const std::string saring = opsi(argc, argv, "--saring");
  const std::string n_teks = opsi(argc, argv, "--bingkai");
  const int n_bingkai = n_teks.empty() ? 15 : std::max(1, std::atoi(n_teks.c_str()));
  if (!jendela().siap()) {
    std::fprintf(stderr, "no window (run under xvfb-run)\n");
    return 1;
  }
  int gagal = -1;
  {
    mesin::Lingkup l;
    l.jalankan(muat(&gagal));
    for (int i = 0; i < 5000 && gagal < 0; ++i) bingkai();
  }
  std::printf("catalogue: %d failed\n", gagal);

  mesin::DuniaFisika fisika;
  using Jam = std::chrono::steady_clock;
  const auto t0 = Jam::now();
  auto* dunia = jendela().ruang().akar().tambah<Dunia>(fisika);
  // --daftar=7: what the city's batches in view are made of (by shape kind, size and level drawn).
  std::vector<mesin::Gabungan::CatatanPotong> catatan;
  if (opsi(argc, argv, "--daftar") == "7") mesin::Gabungan::catatan = &catatan;
  dunia->bangun();
  mesin::Gabungan::catatan = nullptr;
  const double t_bangun = std::chrono::duration<double>(Jam::now() - t0).count();
  // --pemeran=0 leaves the cast out.
  if (opsi(argc, argv, "--pemeran") != "0") panggungkan(jendela().ruang().akar());
  const auto t1 = Jam::now();
  bingkai();  // the first frame also makes the materials' shaders
  const double t_pertama = std::chrono::duration<double>(Jam::now() - t1).count();

  Hitungan h;
  hitung(*dunia, h);
  const auto gabung = dunia->hasil_gabung();
  std::printf("build: %.1f ms, first frame %.1f ms\n", t_bangun * 1000, t_pertama * 1000);
  std::printf("resident memory after entry: %.0f MB\n", rss_mb());
  {
    // Of the resident memory: the heap's live blocks (our data and the rasteriser's buffers and
    // textures) and what it holds free.
    const struct mallinfo2 mi = mallinfo2();
    std::printf("heap: %.0f MB in use, %.0f MB free, %.0f MB mapped\n", mi.uordblks / 1048576.0,
                mi.fordblks / 1048576.0, mi.hblkhd / 1048576.0);
  }
  std::printf("@bangun %.1f\n@rss %.0f\n", t_bangun * 1000, rss_mb());
  for (const auto& [nama, t] : dunia->waktu_langkah()) std::printf("  step %-16s %8.2f ms\n", nama.c_str(), t * 1000);
  std::printf("nodes %d  meshes %d  labels %d  static bodies %zu  world materials %zu  all materials %zu\n", h.simpul,
              h.jala, h.label, fisika.jumlah_badan_statis(), dunia->jumlah_bahan(), mesin::Bahan::jumlah_cache());
  std::printf("batching: %zu pieces into %zu batches; zones %zu, coins %zu\n", gabung.potongan, gabung.kelompok,
              dunia->zona.size(), dunia->koin.size());
  const auto gl = dunia->hasil_gabung_label();
  std::printf(
      "labels: %zu merged into %zu cells, %zu draws, in %.1f ms (the first frame); atlas %d pages, %zu glyphs\n",
      gl.label, gl.kelompok, gl.draw, gl.detik * 1000, mesin::statistik_atlas().halaman, mesin::statistik_atlas().glif);
  {
    // The per-frame update of the pieces that move round the tower: traffic and the hub.
    constexpr int N = 2000;
    const auto a = Jam::now();
    for (int i = 0; i < N; ++i) {
      if (dunia->_lalu) dunia->_lalu->perbarui(1.0 / 60);
      dunia->_gerak_gudang(1.0 / 60);
    }
    const double ms = std::chrono::duration<double>(Jam::now() - a).count() * 1000 / N;
    std::printf("moving pieces (traffic, hub): %.4f ms per frame\n", ms);
  }
  if (dunia->_udara) {
    // Drones, the guide robot and the pod train.
    constexpr int N = 2000;
    const auto a = Jam::now();
    for (int i = 0; i < N; ++i) dunia->_udara->perbarui(1.0 / 60);
    std::printf("udara: %.4f ms per frame\n", std::chrono::duration<double>(Jam::now() - a).count() * 1000 / N);
  }
  const char* lp = std::getenv("LP_NUM_THREADS");
  std::printf("rasteriser threads: %s\n", lp ? lp : "default");

  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::printf("%-22s %6s %10s %7s %6s %10s\n", "viewpoint", "draws", "triangles", "batches", "labels", "frame ms");
  const auto batch = kelompok(*dunia);
  const bool daftar_batch = opsi(argc, argv, "--daftar") == "1";
  // --daftar=1: the shapes that carry the most triangles, then every batch with its material's
  // description, to see what splits them.
  if (daftar_batch) {
    std::map<std::string, std::pair<long, long>> bentuk;  // shape key -> pieces, triangles
    std::function<void(const mesin::Simpul&)> jalan = [&](const mesin::Simpul& s) {
      if (auto* j = dynamic_cast<const mesin::Jala*>(&s); j && j->bentuk() && s.sudah_digabung()) {
        auto& b = bentuk[j->bentuk()->kunci.empty() ? "(" + s.nama() + ")" : j->bentuk()->kunci];
        ++b.first;
        b.second += static_cast<long>(j->bentuk()->segitiga);
      }
      for (const auto& a : s.anak()) jalan(*a);
    };
    jalan(*dunia);
    std::vector<std::pair<long, std::string>> urut;
    for (auto& [k, v] : bentuk) urut.push_back({v.second, k + "  x" + std::to_string(v.first)});
    std::sort(urut.rbegin(), urut.rend());
    for (std::size_t i = 0; i < urut.size() && i < 30; ++i)
      std::printf("shape %8ld tris  %s\n", urut[i].first, urut[i].second.c_str());
  }
  // --daftar=1: every batch with its material's description, to see what splits them.
  if (daftar_batch)
    for (const auto* b : batch)
      if (auto* j = dynamic_cast<const mesin::Jala*>(b)) {
        const auto* sb = mesin::Bahan::spes(j->bahan());
        const auto p = j->posisi_dunia();
        std::printf("batch %-18s %7zu tris  shadow %d  range %3.0f  at %6.0f %5.0f %6.0f  %s\n", j->nama().c_str(),
                    j->bentuk()->segitiga, j->bayangan(), j->jarak_akhir(), p.x, p.y, p.z,
                    sb ? sb->kunci().c_str() : j->bahan()->getName().c_str());
      }
  auto& kamera = jendela().ruang().kamera();
  coba(opsi(argc, argv, "--coba"));
  // --pemanasan=1: every viewpoint drawn once before any is measured, so that shaders and buffers
  // a view needs first are made then and the first viewpoints are not charged for the warm-up. Off
  // by default: the frames it adds move the traffic and drones on, so the counts of a viewpoint
  // differ from a run without it.
  if (opsi(argc, argv, "--pemanasan") == "1")
    for (const Pandang& v : pandangan(*dunia))
      if (cocok(saring, v.nama)) {
        arahkan(kamera, v);
        for (int i = 0; i < 2; ++i) bingkai();
      }
  int nomor = 0;
  for (const Pandang& v : pandangan(*dunia)) {
    ++nomor;
    if (!cocok(saring, v.nama)) continue;
    arahkan(kamera, v);
    if (dunia->_udara) {
      // As photo mode does: the train posed at 80 degrees for the three shots of the pod train.
      const bool kereta = v.nama == "kereta" || v.nama == "kota-terhubung" || v.nama == "trotoar";
      dunia->_udara->aktif = !kereta;
      if (kereta) {
        dunia->_udara->_pod_s = 80 * 3.14159265f / 180;
        dunia->_udara->perbarui(0);
      }
    }
    for (int i = 0; i < 3; ++i) bingkai();  // settle ranges and shadows
    std::vector<double> waktu, kerja;
    std::size_t draw = 0, segitiga = 0;
    for (int i = 0; i < n_bingkai; ++i) {
      const auto a = Jam::now();
      const double c = cpu_ms();
      bingkai();
      waktu.push_back(std::chrono::duration<double>(Jam::now() - a).count() * 1000);
      kerja.push_back(cpu_ms() - c);
      draw = jendela().jumlah_draw();
      segitiga = jendela().jumlah_segitiga();
    }
    if (const std::string d = opsi(argc, argv, "--daftar"); d == "2" || d == "3" || d == "5" || d == "6" || d == "8") {
      DaftarDraw daftar(jendela().ruang().sm(), d == "3" || d == "6", d == "8");
      daftar.mulai(jendela().ruang().akar());
      bingkai();
      daftar.henti();
      std::printf("draws at %s\n", v.nama.c_str());
      cetak_daftar("main pass", daftar.utama);
      cetak_daftar("shadow pass", daftar.bayangan);
      if (d == "5" || d == "6" || d == "8") cetak_daftar("main pass triangles", daftar.segitiga_utama);
      if (d == "5" || d == "6") cetak_daftar("shadow pass triangles", daftar.segitiga_bayangan);
    }
    const Ogre::Camera& k = *kamera.ogre_kamera();
    int n_batch = 0, n_label = 0;
    for (const auto* b : batch) n_batch += tergambar(*b, k);
    hitung_tergambar(*dunia, k, n_label);
    const double ms = median(waktu);
    // The shadow pass's share of the draws.
    std::size_t draw_bayangan = 0, segitiga_bayangan = 0;
    auto* sm = jendela().ruang().sm();
    if (sm->getShadowTechnique() != Ogre::SHADOWTYPE_NONE && sm->getShadowTexture(0)) {
      const auto& st = sm->getShadowTexture(0)->getBuffer()->getRenderTarget()->getStatistics();
      draw_bayangan = st.batchCount;
      segitiga_bayangan = st.triangleCount;
    }
    std::printf("%2d %-19s %6zu %10zu %7d %6d %10.1f  shadow %zu draws %zu tris  cpu %.1f ms\n", nomor, v.nama.c_str(),
                draw, segitiga, n_batch, n_label, ms, draw_bayangan, segitiga_bayangan, median(kerja));
    // --bayangan: what the shadow pass may draw (in the shadow camera's view), by kind.
    if (!opsi(argc, argv, "--bayangan").empty() && sm->getShadowTexture(0)) {
      Ogre::Camera* kb = sm->getShadowTexture(0)->getBuffer()->getRenderTarget()->getViewport(0)->getCamera();
      std::map<std::string, std::pair<int, long>> jenis;
      std::function<void(const mesin::Simpul&, const std::string&)> jalan = [&](const mesin::Simpul& s, const std::string& asal) {
        if (!s.terlihat() || !s.dalam_jarak()) return;
        std::string a = asal;
        if (a.empty() || a == "dunia") a = s.nama();
        if (auto* j = dynamic_cast<const mesin::Jala*>(&s); j && j->entitas() && j->entitas()->isInScene() &&
            j->entitas()->getCastShadows() && kb->isVisible(j->entitas()->getWorldBoundingBox(true))) {
          std::string k = s.induk() ? s.induk()->nama() : "";
          if (k != "gabungan" && k != "gabungan_prop") k = a;
          auto& e = jenis[k];
          ++e.first;
          e.second += static_cast<long>(j->bentuk()->data.jumlah_segitiga());
        }
        if (auto* k = dynamic_cast<const mesin::Kaster*>(&s); k && !k->objek().empty() && k->objek()[0]->isInScene() &&
            kb->isVisible(k->objek()[0]->getWorldBoundingBox(true))) {
          auto& e = jenis[(k->tergambar() ? "kaster " : "kaster (beyond reach) ") + a +
                          (k->punya_jarak() ? " to " + std::to_string(static_cast<int>(k->jarak_akhir())) + " m" : "")];
          ++e.first;
          e.second += static_cast<long>(k->tergambar() ? k->segitiga_tergambar() : k->jumlah_segitiga());
        }
        for (const auto& c : s.anak()) jalan(*c, a);
      };
      jalan(*dunia, "");
      for (auto& [k, e] : jenis) std::printf("   caster %-24s %4d %8ld tris\n", k.c_str(), e.first, e.second);
    }
    std::printf("@v %s %zu %zu %d %d %.2f %.2f\n", v.nama.c_str(), draw, segitiga, n_batch, n_label, ms, median(kerja));
    if (!folder.empty()) jendela().tangkap_png(folder + "/" + v.nama + ".png");
    if (opsi(argc, argv, "--daftar") == "4") rincian(*jendela().ruang().sm(), k);
    if (opsi(argc, argv, "--daftar") == "7") rincian_kota(*dunia, catatan, k, opsi(argc, argv, "--rinci"));
  }
  // What the views added (shaders made for what they showed, buffers).
  std::printf("resident memory after the viewpoints: %.0f MB\n", rss_mb());
  {
    // The synthetic city in the same window and light, the world hidden.
    dunia->atur_terlihat(false);
    auto* kota = bench::bangun_kota(jendela().ruang().akar(), bench::bahan_kota());
    mesin::Gabungan::gabung(*kota);
    bench::kamera_kota(kamera, 0);
    for (int i = 0; i < 5; ++i) bingkai();
    std::vector<double> waktu;
    for (int i = 0; i < 60; ++i) {
      bench::kamera_kota(kamera, i);
      const auto a = Jam::now();
      bingkai();
      waktu.push_back(std::chrono::duration<double>(Jam::now() - a).count() * 1000);
    }
    std::printf("city-3000: %.1f ms, %zu draws\n@kota %.2f %zu\n", median(waktu), jendela().jumlah_draw(),
                median(waktu), jendela().jumlah_draw());
    kota->hapus();
    bingkai();
  }
  jendela().ruang().akar().lepas_anak(dunia);
  return 0;
}
