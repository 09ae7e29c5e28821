#include "mesin/grafis/label_gabungan.hpp"

#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <tuple>

#include "mesin/grafis/atlas_huruf.hpp"
#include "mesin/grafis/ruang.hpp"

namespace mesin {

namespace {

void kumpulkan(Simpul& s, std::vector<Label*>& hasil) {
  for (const auto& a : s.anak()) {
    Simpul& c = *a;
    if (c.akan_dihapus() || !c.terlihat() || dynamic_cast<KelompokLabel*>(&c)) continue;
    if (auto* l = dynamic_cast<Label*>(&c)) {
      if (!l->digabung() && !l->spes().di_atas && !l->quad().empty()) hasil.push_back(l);
      continue;  // what hangs under a label moves with it
    }
    if (c.dinamis() || c.punya_jarak()) continue;
    kumpulkan(c, hasil);
  }
}

Ogre::Vector3 skala_dari(const Ogre::Affine3& m) { return {m.linear().GetColumn(0).length(), 0, 0}; }

}  // namespace

HasilGabungLabel gabung_label(Simpul& akar, float sel) {
  const auto mulai = std::chrono::steady_clock::now();
  HasilGabungLabel h;
  std::vector<Label*> label;
  kumpulkan(akar, label);
  std::map<std::tuple<float, int, int, int>, std::vector<Label*>> sel_ke;
  const Ogre::Affine3 ke_akar = akar.transform_dunia().inverse();
  for (Label* l : label) {
    const Ogre::Vector3 p = ke_akar * l->posisi_dunia();
    const bool dekat = l->punya_jarak() && l->jarak_akhir() + l->jarak_margin() <= JARAK_LABEL_DEKAT;
    const float s = sel <= 0 ? 0 : (dekat ? std::min(sel, SEL_LABEL_DEKAT) : sel);
    // Cells centred on the root's origin: a cell as wide as the city holds all of it.
    auto indeks = [s](float v) { return s > 0 ? static_cast<int>(std::floor(v / s + 0.5f)) : 0; };
    sel_ke[std::make_tuple(s, indeks(p.x), indeks(p.y), indeks(p.z))].push_back(l);
  }
  for (auto& [kunci, isi] : sel_ke) {
    // Transparent draws are sorted by their node: a batch stands amid its labels.
    Ogre::Vector3 tengah = Ogre::Vector3::ZERO;
    for (Label* l : isi) tengah += ke_akar * l->posisi_dunia();
    auto* k = akar.tambah<KelompokLabel>(tengah / static_cast<float>(isi.size()));
    for (Label* l : isi) k->tambah_label(*l);
    h.label += isi.size();
    k->bangun_mesh();
    ++h.kelompok;
    h.draw += k->jumlah_draw();
  }
  h.detik = std::chrono::duration<double>(std::chrono::steady_clock::now() - mulai).count();
  return h;
}

KelompokLabel::KelompokLabel(Ruang& ruang, const Ogre::Vector3& pos) : Simpul(ruang, "label_gabungan") {
  atur_posisi(pos);
  atur_proses([this](double) {
    if (_kotor) bangun_mesh();
  });
}

KelompokLabel::~KelompokLabel() {
  // Labels that outlive their batch draw themselves again.
  for (auto& i : _label)
    if (!i.nyawa.expired() && i.label->_kelompok == this) {
      i.label->_kelompok = nullptr;
      i.label->_bangun_mesh();
    }
  if (_mesh) lepas_objek(_mesh);
}

void KelompokLabel::tambah_label(Label& l) {
  l._lepas_mesh();
  l._kelompok = this;
  l._nyawa_kelompok = nyawa();
  _label.push_back({&l, l.nyawa()});
  _kotor = true;
}

void KelompokLabel::_lepaskan(Label* l) {
  std::erase_if(_label, [l](const Isi& i) { return i.label == l; });
  _kotor = true;
}

void KelompokLabel::bangun_mesh() {
  using namespace Ogre;
  _kotor = false;
  if (_mesh) lepas_objek(_mesh);
  _mesh = nullptr;
  _draw = 0;
  std::erase_if(_label, [](const Isi& i) { return i.nyawa.expired(); });
  if (_label.empty()) return;
  int halaman_maks = 0;
  for (const auto& i : _label)
    for (const auto& q : i.label->quad()) halaman_maks = std::max(halaman_maks, q.halaman);
  const Affine3 ke_sini = transform_dunia().inverse();
  float jarak_maks = 0;  // drawn out to the farthest range among its labels; 0: always
  bool tanpa_jarak = false;
  std::vector<atlas::Penempatan> tempat;
  tempat.reserve(_label.size());
  for (const auto& i : _label) {
    const Label& l = *i.label;
    const SpesLabel& s = l.spes();
    atlas::Penempatan p;
    p.ke_mesh = ke_sini * l.transform_dunia();
    p.skala = skala_dari(p.ke_mesh).x;
    p.hadap = s.hadap;
    p.satu_sisi = s.hadap == Hadap::tetap && !s.dua_sisi;
    // Hidden where a range of its own would hide it coming from near: past its end and margin.
    p.jarak = l.punya_jarak() ? l.jarak_akhir() + l.jarak_margin() : 0;
    jarak_maks = std::max(jarak_maks, p.jarak);
    tanpa_jarak = tanpa_jarak || p.jarak <= 0;
    p.isi = s.warna;
    p.garis = s.warna_garis;
    tempat.push_back(p);
  }
  _mesh = ruang().sm()->createManualObject();
  _mesh->setCastShadows(false);
  AxisAlignedBox kotak;
  for (int h = 0; h <= halaman_maks; ++h) {
    auto bahan = atlas::bahan(h, false);
    if (!bahan) continue;
    bool ada = false;
    for (std::size_t n = 0; n < _label.size(); ++n) {
      const auto& quad = _label[n].label->quad();
      if (std::none_of(quad.begin(), quad.end(), [h](const QuadGlif& q) { return q.halaman == h; })) continue;
      if (!ada) _mesh->begin(bahan->getName(), RenderOperation::OT_TRIANGLE_LIST, bahan->getGroup());
      ada = true;
      atlas::tulis(*_mesh, quad, h, tempat[n], kotak);
    }
    if (ada) {
      _mesh->end();
      ++_draw;
    }
  }
  if (!kotak.isNull()) _mesh->setBoundingBox(kotak);
  // OGRE adds the mesh's radius: a cell is drawn while any of its labels may be in range.
  if (!tanpa_jarak) _mesh->setRenderingDistance(jarak_maks);
  pasang(_mesh);
}

}  // namespace mesin
