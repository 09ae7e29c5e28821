#include "mesin/grafis/gabungan.hpp"

#include <Ogre.h>
#include <RTShaderSystem/OgreShaderGenerator.h>

#include <cmath>
#include <map>
#include <tuple>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/ruang.hpp"

namespace mesin {

namespace {

void kumpulkan(Simpul& s, const Ogre::Affine3& m, std::vector<std::pair<Jala*, Ogre::Affine3>>& keluar, bool akar) {
  if (!akar && (s.dinamis() || !s.terlihat() || !s.dalam_jarak())) return;
  const Ogre::Affine3 mm = akar ? Ogre::Affine3::IDENTITY : m * s.transform_lokal();
  if (auto* j = dynamic_cast<Jala*>(&s); j && !akar && !j->sudah_digabung() && j->bentuk() && j->bahan())
    keluar.emplace_back(j, mm);
  for (auto& a : s.anak()) kumpulkan(*a, mm, keluar, false);
}

}  // namespace

HasilGabung Gabungan::gabung(Simpul& akar, float sel) {
  HasilGabung h;
  std::vector<std::pair<Jala*, Ogre::Affine3>> potong;
  kumpulkan(akar, Ogre::Affine3::IDENTITY, potong, true);
  if (potong.empty()) return h;

  // cell -> material -> merged data
  std::map<std::pair<int, int>, std::map<std::string, std::pair<Ogre::MaterialPtr, geometri::Mesh>>> sel_bahan;
  std::map<std::pair<int, int>, bool> bayangan;
  for (auto& [j, m] : potong) {
    const Ogre::Vector3 pusat = m * Ogre::Vector3::ZERO;
    const std::pair<int, int> kunci =
        sel > 0 ? std::pair{static_cast<int>(std::floor(pusat.x / sel)), static_cast<int>(std::floor(pusat.z / sel))} : std::pair{0, 0};
    geometri::Mesh d = j->bentuk()->data;
    const SpesBahan* sb = Bahan::spes(j->bahan());
    if (sb && sb->triplanar) uv_dunia(d, akar.transform_dunia() * m, sb->skala_triplanar);
    ubah_data(d, m);
    d.tangen.clear();
    // One batch per material. (Colours cannot travel per vertex here: the shadow receiver takes
    // its ambient term from the material, so merged colours would wash out in shade.)
    Ogre::MaterialPtr mat = j->bahan();
    auto& slot = sel_bahan[kunci][mat->getName()];
    slot.first = mat;
    if (slot.second.posisi.empty()) slot.second = std::move(d);
    else geometri::gabung(slot.second, d);
    bayangan[kunci] = bayangan[kunci] || j->bayangan();
    j->_atur_digabung(true);
    ++h.potongan;
  }

  auto* wadah = akar.tambah<Simpul>("gabungan");
  static int nomor = 0;
  for (auto& [kunci, bahan] : sel_bahan) {
    for (auto& [nama, isi] : bahan) {
      auto& [mat, data] = isi;
      geometri::hitung_batas(data);
      // One piece of the batch per material: its own entity, so each material's batch is culled
      // on its own bounds.
      auto b = bentuk::dari(std::move(data));
      auto* j = wadah->tambah<Jala>(b, mat);
      j->atur_dinamis(true);  // a batch is never batched again
      const SpesBahan* sb = Bahan::spes(mat);
      j->atur_bayangan(!(sb && sb->transparan));
      j->atur_nama("gabungan/" + std::to_string(nomor++));
      ++h.kelompok;
    }
  }
  return h;
}

// --- Instans --------------------------------------------------------------------------------

Instans::~Instans() {
  if (_entitas) lepas_objek(_entitas);
  _entitas = nullptr;
  if (_bahan_sendiri) {
    if (auto* sg = Ogre::RTShader::ShaderGenerator::getSingletonPtr())
      sg->removeAllShaderBasedTechniques(_bahan_sendiri->getName(), _bahan_sendiri->getGroup());
    Ogre::MaterialManager::getSingleton().remove(_bahan_sendiri);
  }
}

Instans::Instans(Ruang& ruang, BentukPtr bentuk, Ogre::MaterialPtr bahan) : Simpul(ruang, "instans"), _bentuk(std::move(bentuk)) {
  // Per-instance colours travel as vertex colours, which the material must take as its albedo.
  SpesBahan s;
  if (const SpesBahan* asal = Bahan::spes(bahan)) s = *asal;
  _albedo = s.albedo;
  s.warna_titik = true;
  s.albedo = Ogre::ColourValue::White;
  _bahan = Bahan::ambil(s);
  atur_proses({});
}

int Instans::tambah(const Ogre::Vector3& pos, const Ogre::Quaternion& rot, const Ogre::Vector3& skala, const Ogre::ColourValue& warna) {
  _isi.push_back({pos, rot, skala, warna});
  _kotor = true;
  return jumlah() - 1;
}

void Instans::atur(int i, const Ogre::Vector3& pos, const Ogre::Quaternion& rot, const Ogre::Vector3& skala) {
  if (i < 0 || i >= jumlah()) return;
  _isi[i].pos = pos;
  _isi[i].rot = rot;
  _isi[i].skala = skala;
  _kotor = true;
}

void Instans::atur_warna(int i, const Ogre::ColourValue& warna) {
  if (i < 0 || i >= jumlah()) return;
  _isi[i].warna = warna;
  _kotor = true;
}

void Instans::kosongkan() {
  _isi.clear();
  _kotor = true;
}

void Instans::segarkan() {
  if (!_kotor) return;
  _kotor = false;
  if (_entitas) lepas_objek(_entitas);
  _entitas = nullptr;
  _gabungan.reset();
  if (_isi.empty() || !_bentuk) return;
  geometri::Mesh semua;
  for (auto& s : _isi) {
    geometri::Mesh d = _bentuk->data;
    d.tangen.clear();
    ubah_data(d, Ogre::Affine3(s.pos, s.rot, s.skala));
    const Ogre::ColourValue w = s.warna * _albedo;
    geometri::warnai(d, {w.r, w.g, w.b, w.a});
    geometri::gabung(semua, d);
  }
  geometri::hitung_batas(semua);
  _gabungan = bentuk::dari(std::move(semua));
  auto* e = ruang().sm()->createEntity(_gabungan->mesh);
  // The shadow receiver takes its ambient term from the material, not the vertices: the mean
  // instance colour keeps shaded instances near their own colours.
  Ogre::ColourValue rata(0, 0, 0, 1);
  for (auto& s : _isi) rata += s.warna * _albedo;
  rata /= static_cast<float>(_isi.size());
  rata.a = 1;
  if (!_bahan_sendiri) _bahan_sendiri = Bahan::salin(_bahan);
  _bahan_sendiri->getTechnique(0)->getPass(0)->setAmbient(rata);
  e->setMaterial(_bahan_sendiri);
  pasang(e);
  _entitas = e;
}

void Instans::_proses(double) { segarkan(); }

}  // namespace mesin
