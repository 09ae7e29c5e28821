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

// How far a camera moves before a cell chooses its labels again; each label is chosen with this
// much to spare, so whatever the vertex program shows in between is among them.
constexpr float LANGKAH_PILIH = 4.0f;
constexpr float LANGKAH_SUDUT = 10.0f * 3.14159265f / 180.0f;  // and turns
constexpr float BALIK_SISI = -0.05f;  // the vertex program's cut for single-sided labels

template <class T>
void tulis_indeks(Ogre::HardwareIndexBuffer& buf, const std::vector<std::uint32_t>& indeks) {
  if constexpr (sizeof(T) == 4) {
    buf.writeData(0, indeks.size() * 4, indeks.data(), true);
  } else {
    const std::vector<T> pendek(indeks.begin(), indeks.end());
    buf.writeData(0, pendek.size() * sizeof(T), pendek.data(), true);
  }
}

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

struct KelompokLabel::Pendengar : Ogre::MovableObject::Listener {
  KelompokLabel* kelompok;
  bool objectRendering(const Ogre::MovableObject* o, const Ogre::Camera* cam) override {
    const Ogre::Node* n = o->getParentNode();
    if (!n) return true;
    const Ogre::Affine3 ke = n->_getFullTransform().inverse();
    // A cone holding the view's frustum (about its corners); all round for other projections.
    float kerucut = 3.14159265f;
    if (cam->getProjectionType() == Ogre::PT_PERSPECTIVE) {
      const float ty = std::tan(cam->getFOVy().valueRadians() / 2), tx = ty * cam->getAspectRatio();
      kerucut = std::atan(std::sqrt(tx * tx + ty * ty));
    }
    return kelompok->_pilih(ke * cam->getDerivedPosition(),
                            (ke.linear() * cam->getDerivedDirection()).normalisedCopy(), kerucut);
  }
};

KelompokLabel::KelompokLabel(Ruang& ruang, const Ogre::Vector3& pos)
    : Simpul(ruang, "label_gabungan"),
      _pendengar(std::make_unique<Pendengar>()),
      _pilihan(LANGKAH_PILIH, LANGKAH_SUDUT) {
  _pendengar->kelompok = this;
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
  _potongan.clear();
  _pilihan.lupakan();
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
      if (!ada) {
        _mesh->begin(bahan->getName(), RenderOperation::OT_TRIANGLE_LIST, bahan->getGroup());
        _potongan.emplace_back();
      }
      ada = true;
      const auto awal = static_cast<std::uint32_t>(_mesh->getCurrentVertexCount());
      AxisAlignedBox kotak_label;
      atlas::tulis(*_mesh, quad, h, tempat[n], kotak_label);
      kotak.merge(kotak_label);
      const atlas::Penempatan& p = tempat[n];
      const Vector3 normal =
          p.hadap == Hadap::tetap && p.satu_sisi ? (p.ke_mesh.linear() * Vector3::UNIT_Z).normalisedCopy() : Vector3::ZERO;
      const bool ada_kotak = !kotak_label.isNull();
      _potongan.back().push_back({p.ke_mesh * Vector3::ZERO, normal, p.jarak,
                                  ada_kotak ? kotak_label.getCenter() : p.ke_mesh * Vector3::ZERO,
                                  ada_kotak ? kotak_label.getHalfSize().length() : 0, awal,
                                  static_cast<std::uint32_t>(_mesh->getCurrentVertexCount()) - awal});
    }
    if (ada) {
      _mesh->end();
      ++_draw;
    }
  }
  if (!kotak.isNull()) _mesh->setBoundingBox(kotak);
  // OGRE adds the mesh's radius: a cell is drawn while any of its labels may be in range.
  if (!tanpa_jarak) _mesh->setRenderingDistance(jarak_maks);
  _mesh->setListener(_pendengar.get());
  pasang(_mesh);
}

std::size_t KelompokLabel::segitiga_terpilih() const {
  std::size_t n = 0;
  if (_mesh && _ada)
    for (auto* b : _mesh->getSections())
      if (const auto* d = b->getRenderOperation()->indexData) n += d->indexCount / 3;
  return n;
}

bool KelompokLabel::_pilih(const Ogre::Vector3& mata, const Ogre::Vector3& arah, float kerucut) {
  if (!_pilihan.perlu_ulang(mata, arah, kerucut)) return _ada;
  _ada = false;
  const auto& bagian = _mesh->getSections();
  std::vector<std::uint32_t> indeks;
  for (std::size_t i = 0; i < bagian.size() && i < _potongan.size(); ++i) {
    indeks.clear();
    for (const Potongan& p : _potongan[i]) {
      const Ogre::Vector3 ke = mata - p.jangkar;
      if (p.jarak > 0 && ke.length() > p.jarak + LANGKAH_PILIH) continue;
      if (p.normal != Ogre::Vector3::ZERO && ke.dotProduct(p.normal) <= BALIK_SISI - LANGKAH_PILIH) continue;
      // In view from any eye within the step and any turn within its angle: the cone widened by
      // both, and by how wide the label looks from here.
      const Ogre::Vector3 ke_label = p.tengah - mata;
      const float d = ke_label.length(), dekat = p.jari + LANGKAH_PILIH;
      if (d > dekat) {
        const float sudut = std::acos(std::clamp(ke_label.dotProduct(arah) / d, -1.0f, 1.0f));
        if (sudut > kerucut + LANGKAH_SUDUT + std::asin(dekat / d)) continue;
      }
      // As ManualObject::quad wrote them.
      for (std::uint32_t b = p.titik_awal; b + 4 <= p.titik_awal + p.titik; b += 4)
        indeks.insert(indeks.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
    }
    Ogre::IndexData* data = bagian[i]->getRenderOperation()->indexData;
    if (!data || !data->indexBuffer) continue;
    auto& buf = *data->indexBuffer;
    if (indeks.size() > buf.getNumIndexes()) continue;  // never: it holds them all
    if (!indeks.empty()) {
      if (buf.getType() == Ogre::HardwareIndexBuffer::IT_32BIT) tulis_indeks<std::uint32_t>(buf, indeks);
      else tulis_indeks<std::uint16_t>(buf, indeks);
    }
    data->indexStart = 0;
    data->indexCount = indeks.size();
    _ada = _ada || !indeks.empty();
  }
  return _ada;
}

}  // namespace mesin
