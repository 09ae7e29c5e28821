/*
 * Builds and drives one visible figure: it reads wardrobe indices from JSON, dresses the rigged
 * model with a skin material and bone-attached accessories, and cross-fades between the clips of a
 * shared library. Untrusted values pass through `rapikan`, which clamps them to the tables, so
 * `terapkan` can index those tables directly. The constructor makes the labels first, then the
 * model, the clips and the attachments, and ends by dressing the figure and starting "diam". From
 * then on `_bingkai` runs every frame, letting `_putar` pick up a changed `anim` before `_campur`
 * advances weights and times. Skin materials and clips are shared between figures, so they outlive
 * any single one.
 */
#include "skrip/avatar.hpp"

#include <OgreAnimationState.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreMaterial.h>
#include <OgreSkeletonInstance.h>
#include <OgreSubEntity.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "mesin/aset/ikut_tulang.hpp"
#include "mesin/aset/klip.hpp"
#include "mesin/aset/model.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/kulit_gpu.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/grafis/shader.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/isi.hpp"

namespace skrip {

namespace {

// The accessory slots in dressing order: key, table and the bone they hang from.
struct Slot {
  const char* kunci;
  const Busana* isi;
  std::size_t jumlah;
  const char* tulang;
};
// The position in this array is also the index into `_stem_hiasan` and into the per-slot list in
// `terapkan`, so the three stay in step. Several slots share the bone "Head", which is why a slot
// is identified by its key as well as its bone.
constexpr std::array<Slot, 5> SLOT{{
    {"rambut", RAMBUT.data(), RAMBUT.size(), "Head"},
    {"kacamata", KACAMATA.data(), KACAMATA.size(), "Head"},
    {"topi", TOPI.data(), TOPI.size(), "Head"},
    {"jenggot", JENGGOT.data(), JENGGOT.size(), "Head"},
    {"tas", TAS.data(), TAS.size(), "UpperChest"},
}};

struct Pita {
  float tinggi;
  int ukuran_font;
};
constexpr Pita PITA_NAMA{2.15f, 40};
constexpr Pita PITA_GELEMBUNG{2.45f, 34};
constexpr float PIKSEL_LABEL = 0.004f;
constexpr int GARIS_LABEL = 10;
constexpr int BUNGKUS_GELEMBUNG = 700;

constexpr float SKALA_KARDUS = 2.2f;
const Ogre::Vector3 LETAK_KARDUS{-0.23f, 0.95f, -0.45f};
// The phone, in the model's units (0.5 m each): a hand-sized slab.
const Ogre::Vector3 UKURAN_HP{0.09f, 0.26f, 0.03f};
constexpr const char* WARNA_HP = "#111318";

// A JSON value as a whole number: integers as they are, reals truncated toward zero, numeric
// text read the same way. Anything else (booleans, null, records, lists, other text) is no number.
bool bulat(const nlohmann::json& v, double& keluar) {
  double d;
  // `is_number_integer` is also true for unsigned values, so these are left to the next branch:
  // one above the signed 64-bit maximum would not fit a `long long`.
  if (v.is_number_integer() && !v.is_number_unsigned()) {
    d = static_cast<double>(v.get<long long>());
  } else if (v.is_number_unsigned()) {
    d = static_cast<double>(v.get<unsigned long long>());
  } else if (v.is_number_float()) {
    d = v.get<double>();
  } else if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s.empty()) return false;
    char* akhir = nullptr;
    d = std::strtod(s.c_str(), &akhir);
    while (akhir && (*akhir == ' ' || *akhir == '\t')) ++akhir;
    if (!akhir || *akhir != '\0' || akhir == s.c_str()) return false;
  } else {
    return false;
  }
  // NaN can't be ordered, so the clamp in `rapikan` would let it through to the cast to int.
  // Infinity may pass, because the clamp brings it to an end of the range.
  if (std::isnan(d)) return false;
  keluar = std::trunc(d);
  return true;
}

bool sama(std::string_view a, const char* b) { return a == b; }

}  // namespace

// ---- CfgAvatar -------------------------------------------------------------------------------

int* CfgAvatar::medan(std::string_view k) {
  if (k == "pakaian") return &pakaian;
  if (k == "rambut") return &rambut;
  if (k == "kacamata") return &kacamata;
  if (k == "topi") return &topi;
  if (k == "tas") return &tas;
  if (k == "jenggot") return &jenggot;
  return nullptr;
}

int CfgAvatar::nilai(std::string_view k) const {
  // `medan` only looks up an address, so the cast is just for sharing its key list; nothing is
  // written through the pointer.
  const int* p = const_cast<CfgAvatar*>(this)->medan(k);
  return p ? *p : 0;
}

nlohmann::json CfgAvatar::json() const {
  nlohmann::json j = nlohmann::json::object();
  // Walks the same keys that `rapikan` reads, so a record written here comes back unchanged as
  // long as its values are in range.
  for (const auto& b : Avatar::BATAS) j[b.kunci] = nilai(b.kunci);
  return j;
}

// ---- static parts ----------------------------------------------------------------------------

std::vector<std::string> Avatar::berkas() {
  std::vector<std::string> b{MODEL};
  // These stems repeat those of `KLIP_BERKAS`, from which `_pustaka` builds the same paths. A clip
  // added to that table must be added here too, or it won't be listed for loading.
  for (const char* k : {"idle", "walk", "run", "jump", "interactStanding"})
    b.push_back(std::string(DIR) + "Animations/" + k + ".glb");
  for (const auto& p : PAKAIAN) b.push_back(std::string(DIR) + "Skins/" + p.stem + ".png");
  // Accessory tables in the order RAMBUT, KACAMATA, TOPI, TAS, JENGGOT (not the dressing order).
  auto tambah = [&](const Busana* isi, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      if (*isi[i].stem) b.push_back(std::string(DIR) + "Accessories/" + isi[i].stem + ".glb");
  };
  tambah(RAMBUT.data(), RAMBUT.size());
  tambah(KACAMATA.data(), KACAMATA.size());
  tambah(TOPI.data(), TOPI.size());
  tambah(TAS.data(), TAS.size());
  tambah(JENGGOT.data(), JENGGOT.size());
  b.push_back(KARDUS);
  return b;
}

CfgAvatar Avatar::bawaan() { return {}; }

CfgAvatar Avatar::rapikan(const nlohmann::json& data) {
  CfgAvatar h = bawaan();
  if (!data.is_object()) return h;
  // Each key stands alone: a missing or unreadable one keeps its default and the rest are still
  // read. For example {"pakaian": 25, "topi": "2.9", "rambut": -3} gives pakaian 17, topi 2 and
  // rambut 0. The clamp is done on the double, before the cast, so a huge number can't overflow
  // the int. Every key in `BATAS` must have a field in `medan`, since its result is dereferenced
  // unchecked.
  for (const auto& b : BATAS) {
    auto it = data.find(b.kunci);
    if (it == data.end()) continue;
    double v;
    if (!bulat(*it, v)) continue;
    *h.medan(b.kunci) = static_cast<int>(std::clamp(v, 0.0, static_cast<double>(b.jumlah - 1)));
  }
  return h;
}

std::map<std::string, Ogre::MaterialPtr>& Avatar::_mat() {
  // Released only when the window goes (its managers go with it), never by a figure.
  static auto& m = *new std::map<std::string, Ogre::MaterialPtr>();
  static bool terdaftar = false;
  if (!terdaftar) {
    terdaftar = true;
    // The callback calls `_mat()` while the flag is still true, so it doesn't register itself
    // again; only then is the flag lowered, letting the next use after a shutdown register afresh.
    mesin::shader::saat_tutup([] {
      _mat().clear();
      terdaftar = false;
    });
  }
  return m;
}

Ogre::MaterialPtr Avatar::_bahan_kulit(const std::string& stem) {
  auto& m = _mat();
  // One material per stem, kept once made, so the skin's texture should be in `Isi` before the
  // first figure wears it: a later load won't alter the cached material.
  if (auto it = m.find(stem); it != m.end()) return it->second;
  mesin::SpesBahan s;
  s.kekasaran = 0.9f;
  if (auto a = Isi::ambil(std::string(DIR) + "Skins/" + stem + ".png"); a && a->tekstur)
    s.tekstur = a->tekstur->getName();
  auto bahan = mesin::Bahan::buat(s, "avatar/kulit/" + stem);
  // Crowds stay cheap when the GPU deforms the body; TELVIRA_KULIT_CPU=1 keeps it on the CPU (for
  // comparing).
  const char* cpu = std::getenv("TELVIRA_KULIT_CPU");
  if (!(cpu && *cpu == '1'))
    if (auto a = Isi::ambil(MODEL); a && a->model)
      for (const auto& mesh : a->model->mesh())
        if (mesh && mesh->hasSkeleton()) {
          mesin::kulit_gpu(bahan, mesin::ukuran_kulit(mesh));
          break;
        }
  m.emplace(stem, bahan);
  return bahan;
}

// ---- a figure --------------------------------------------------------------------------------

Avatar::Avatar(mesin::Ruang& ruang) : mesin::Simpul(ruang, "avatar") {
  // Registered first, so the bone attachments made below follow this frame's pose.
  atur_proses([this](double dt) { _bingkai(dt); });

  mesin::SpesLabel s;
  s.ukuran_font = PITA_NAMA.ukuran_font;
  s.ukuran_piksel = PIKSEL_LABEL;
  s.garis = GARIS_LABEL;
  s.warna_garis = Ogre::ColourValue(0, 0, 0, 0.85f);
  s.hadap = mesin::Hadap::kamera;
  s.dua_sisi = true;
  s.di_atas = true;
  label_nama = tambah<mesin::Label>(s);
  label_nama->atur_nama("label_nama");
  label_nama->atur_posisi({0, PITA_NAMA.tinggi, 0});
  mesin::SpesLabel g = s;
  g.ukuran_font = PITA_GELEMBUNG.ukuran_font;
  g.warna = mesin::warna("#fffbe6");
  g.lebar_bungkus = BUNGKUS_GELEMBUNG;
  gelembung = tambah<mesin::Label>(g);
  gelembung->atur_nama("gelembung");
  gelembung->atur_posisi({0, PITA_GELEMBUNG.tinggi, 0});
  gelembung->atur_terlihat(false);

  // The labels already exist at this point, so the early returns below leave a figure that still
  // shows its name and chat. `_mesh` stays null then, and the dressing and clip code checks for
  // it.
  auto aset = Isi::ambil(MODEL);
  if (!aset || !aset->model || !aset->model->kerangka()) {
    mesin::Sistem::log(std::string("avatar: model belum dimuat: ") + MODEL);
    return;
  }
  const mesin::Model& m = *aset->model;
  _model = m.buat_instansi(*this);
  _model->atur_skala(SKALA);
  // The model faces +Z in its own frame; half a turn makes the figure face -Z.
  _model->atur_yaw(Ogre::Math::PI);
  _model->atur_dinamis(true);
  _simpul_mesh = _model->cari("characterMedium");
  _mesh = _simpul_mesh ? mesin::entitas(*_simpul_mesh) : nullptr;
  if (!_mesh || !_mesh->hasSkeleton()) {
    mesin::Sistem::log("avatar: model tanpa jala berkerangka \"characterMedium\"");
    _mesh = nullptr;
    return;
  }
  // This is the model's shared skeleton, not the entity's own instance: the library puts its clips
  // on it, and accessory offsets are worked out from its rest pose.
  _sk = m.kerangka().get();
  if (m.ruang_kerangka() >= 0) _root = m.global(m.ruang_kerangka());
  _pustaka(*_sk);
  // The entity's set of animation states was made with the entity, before the library may have
  // added clips to the skeleton. Without this refresh, `_keadaan` would not find the new clips.
  _mesh->refreshAvailableAnimationState();

  _kepala = _simpul_mesh->tambah<mesin::IkutTulang>(_mesh, "Head");
  _dada = _simpul_mesh->tambah<mesin::IkutTulang>(_mesh, "UpperChest");
  _tangan = _simpul_mesh->tambah<mesin::IkutTulang>(_mesh, "RightHand");

  // The box hangs from the figure rather than from a hand, so it keeps its place in front (-Z)
  // while the arms move.
  if (auto k = Isi::ambil(KARDUS); k && k->model) {
    _kardus = k->model->buat_instansi(*this);
    _kardus->atur_skala(SKALA_KARDUS);
    _kardus->atur_posisi(LETAK_KARDUS);
    _kardus->atur_terlihat(false);
  }
  mesin::SpesBahan sh;
  sh.albedo = mesin::warna(WARNA_HP);
  _hp = _tangan->tambah<mesin::Jala>(mesin::bentuk::kotak(UKURAN_HP), mesin::Bahan::ambil(sh));
  _hp->atur_nama("hp");
  _hp->atur_terlihat(false);

  terapkan(bawaan());
  // Starts the idle clip at full weight, and the zero-length step settles the weights, so the
  // figure has its pose before the first frame.
  _putar("diam");
  _campur(0);
}

Avatar::~Avatar() = default;

void Avatar::terapkan(const nlohmann::json& data) { terapkan(rapikan(data)); }

void Avatar::terapkan(const CfgAvatar& data) {
  // The round trip through JSON sends hand-filled records through the same clamp as network data,
  // which keeps the `PAKAIAN` index below in range. `cfg` is stored even when there is no mesh to
  // dress.
  cfg = rapikan(data.json());
  if (!_mesh) return;
  const auto kulit = _bahan_kulit(PAKAIAN[cfg.pakaian].stem);
  if (_mesh->getSubEntity(0)->getMaterial() != kulit) _mesh->setMaterial(kulit);

  // Only the slots whose item changed are rebuilt; an unchanged accessory keeps its instance.
  if (_stem_hiasan.size() != SLOT.size()) _stem_hiasan.assign(SLOT.size(), std::string());
  // `_hiasan` leaves out empty slots, so its positions say nothing about the slot; holders are
  // matched back by parent bone and name.
  std::vector<mesin::Simpul*> per_slot(SLOT.size(), nullptr);
  for (auto* h : _hiasan)
    for (std::size_t i = 0; i < SLOT.size(); ++i)
      if (h->induk() == _tulang_slot(SLOT[i].tulang) && h->nama() == "slot " + std::string(SLOT[i].kunci))
        per_slot[i] = h;
  for (std::size_t i = 0; i < SLOT.size(); ++i) {
    const Slot& sl = SLOT[i];
    const std::string stem = sl.isi[std::min<std::size_t>(cfg.nilai(sl.kunci), sl.jumlah - 1)].stem;
    // Going from "cap" to "farmerCap" rebuilds only the hat. A slot without a holder always goes
    // on, so an accessory that wasn't available last time is tried again.
    if (per_slot[i] && stem == _stem_hiasan[i]) continue;
    if (per_slot[i]) {
      per_slot[i]->induk()->lepas_anak(per_slot[i]);  // destroyed at once
      per_slot[i] = nullptr;
    }
    _stem_hiasan[i] = stem;
    if (stem.empty()) continue;
    auto a = Isi::ambil(std::string(DIR) + "Accessories/" + stem + ".glb");
    mesin::IkutTulang* ikut = _tulang_slot(sl.tulang);
    if (!a || !a->model || !ikut) continue;
    // A holder per slot carries the offset, so the instance itself stays as the file made it.
    auto* pegangan = ikut->tambah<mesin::Simpul>("slot " + std::string(sl.kunci));
    Ogre::Vector3 p, sk;
    Ogre::Quaternion q;
    // The node takes position, orientation and scale separately, so the offset matrix is split
    // into those parts.
    _transform_hiasan(*ikut).decomposition(p, sk, q);
    pegangan->atur_posisi(p);
    pegangan->atur_orientasi(q);
    pegangan->atur_skala(sk);
    a->model->buat_instansi(*pegangan, /*satu_warna=*/true);  // one draw per accessory
    per_slot[i] = pegangan;
  }
  // The old list may still point to holders destroyed above, so it is refilled from the surviving
  // and new ones, in slot order.
  _hiasan.clear();
  for (auto* h : per_slot)
    if (h) _hiasan.push_back(h);
}

mesin::IkutTulang* Avatar::_tulang_slot(std::string_view tulang) const {
  if (tulang == "Head") return _kepala;
  if (tulang == "UpperChest") return _dada;
  if (tulang == "RightHand") return _tangan;
  return nullptr;
}

// H⁻¹ · R⁻¹ · T: at rest the accessory sits unturned and unscaled in the model's frame, GESER above
// the bone's rest position, and from then on it moves with the bone.
Ogre::Affine3 Avatar::_transform_hiasan(const mesin::IkutTulang& ikut) const {
  if (!_sk || !_sk->hasBone(ikut.nama_tulang())) return Ogre::Affine3::IDENTITY;
  const Ogre::Affine3 H = mesin::rest_global(*_sk->getBone(ikut.nama_tulang()));
  // `_root` carries the bone's rest position from the skeleton's space into the model's. With the
  // bone at rest, R · H · (H⁻¹ · R⁻¹ · T) leaves just T. GESER is in model units, so at SKALA 0.5
  // its 0.55 becomes 0.275 on the figure.
  const Ogre::Affine3 T(_root * H.getTrans() + GESER, Ogre::Quaternion::IDENTITY, Ogre::Vector3::UNIT_SCALE);
  return H.inverse() * _root.inverse() * T;
}

void Avatar::tampilkan_chat(const std::string& teks) {
  gelembung->atur_teks(teks);
  gelembung->atur_terlihat(true);
  _sisa_gelembung = LAMA_GELEMBUNG;
}

void Avatar::_bingkai(double dt) {
  if (_sisa_gelembung > 0) {
    _sisa_gelembung -= static_cast<float>(dt);
    if (_sisa_gelembung <= 0) {
      _sisa_gelembung = 0;
      gelembung->atur_terlihat(false);
    }
  }
  // Called every frame, but it returns at once while the clip is unchanged. It goes before
  // `_campur`, so a new clip begins its fade in the same frame.
  _putar(anim);
  _campur(static_cast<float>(dt));
}

Ogre::AnimationState* Avatar::_keadaan(std::string_view id) const {
  if (!_mesh || !_mesh->getAllAnimationStates()) return nullptr;
  const std::string n(id);
  // Ogre throws when asked for a state that doesn't exist, hence the test first.
  return _mesh->getAllAnimationStates()->hasAnimationState(n) ? _mesh->getAnimationState(n) : nullptr;
}

void Avatar::_putar(const std::string& id) {
  const bool dikenal = _lib && _lib->count(id);
  // The fallback is resolved before the comparison, so an unknown id on an idling figure doesn't
  // restart "diam".
  const std::string pakai = dikenal ? id : std::string("diam");
  if (pakai == _anim_kini) return;
  _anim_kini = pakai;

  if (Ogre::AnimationState* st = _keadaan(pakai)) {
    const bool pertama = _lapis.empty();
    float dari = 0;
    auto it = std::find_if(_lapis.begin(), _lapis.end(), [&](const Lapis& l) { return l.st == st; });
    if (it != _lapis.end()) {
      // Still fading out: it fades back in from where it is, without a jump.
      dari = st->getWeight();
      _lapis.erase(it);
    } else {
      st->setTimePosition(0);
    }
    // A switch may come in the middle of a fade, so every remaining layer starts the new one from
    // its present weight. If A and B are at 0.5 each when C is chosen, halfway through they are at
    // 0.25 each and C is at 0.5.
    for (auto& l : _lapis) l.dari = l.st->getWeight();
    st->setLoop(_lib->at(pakai).ulang);
    st->setEnabled(true);
    st->setWeight(pertama ? 1.0f : dari);
    _lapis.push_back({st, pertama ? 1.0f : dari});
    // The first clip has nothing to fade from, so its fade counts as already finished.
    _silang = pertama ? LAMA_SILANG : 0;
  }

  // Tests the clip really chosen, not the requested id: if "bawa" is not in the library, the
  // figure idles without a box. The phone follows the same rule.
  if (_kardus) _kardus->atur_terlihat(pakai == "bawa");
  if (_hp) _hp->atur_terlihat(pakai == "telepon");
  if (_model) {
    const bool duduk = std::any_of(DUDUK.begin(), DUDUK.end(), [&](const char* d) { return sama(pakai, d); });
    auto p = _model->posisi();
    // Written on every switch, so leaving a seated clip also puts the model back at height 0.
    p.y = duduk ? TURUN_DUDUK : 0.0f;
    _model->atur_posisi(p);
  }
}

// Every clip beneath the newest fades from its weight to 0 while the newest rises to 1, all over
// LAMA_SILANG, so the weights always sum to 1.
void Avatar::_campur(float dt) {
  if (_lapis.empty()) return;
  // Capped, so a long frame can't push the fade fraction past 1 and the weights out of range.
  _silang = std::min(LAMA_SILANG, _silang + dt);
  const float f = LAMA_SILANG > 0 ? _silang / LAMA_SILANG : 1.0f;
  for (std::size_t i = 0; i < _lapis.size(); ++i) {
    Lapis& l = _lapis[i];
    const bool atas = i + 1 == _lapis.size();
    l.st->setWeight(atas ? l.dari + (1 - l.dari) * f : l.dari * (1 - f));
    // Clips that are fading out keep running too, so their motion doesn't freeze beneath the new
    // one.
    l.st->addTime(dt);
  }
  if (f >= 1) {
    // Once the fade is complete, the lower clips are switched off and dropped, leaving the newest
    // as the only layer.
    for (std::size_t i = 0; i + 1 < _lapis.size(); ++i) {
      _lapis[i].st->setWeight(0);
      _lapis[i].st->setEnabled(false);
    }
    _lapis.erase(_lapis.begin(), _lapis.end() - 1);
  }
}

float Avatar::bobot(std::string_view id) const {
  for (const auto& l : _lapis)
    if (l.st->getAnimationName() == id) return l.st->getEnabled() ? l.st->getWeight() : 0.0f;
  return 0.0f;
}

float Avatar::waktu_klip(std::string_view id) const {
  // Asks the entity rather than the layers, so a clip that has stopped still reports the time
  // where it was left.
  auto* st = _keadaan(id);
  return st ? st->getTimePosition() : 0.0f;
}

}  // namespace skrip
