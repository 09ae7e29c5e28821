// Mall tower structure: the storey loop, slabs, façade, storey signs, atrium railing, the
// ground-floor shell and the automatic entrance doors.
#include <OgreCamera.h>
#include <OgreViewport.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/gabungan.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/grafis/ruang.hpp"
#include "skrip/dunia.hpp"
#include "skrip/dunia/menara_label.hpp"
#include "skrip/isi.hpp"

namespace skrip {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float DERAJAT = PI / 180.0f;

// Façade: 24 panels of 15° on the glass radius; GF leaves out the two nearest the entrance.
constexpr int PANEL_FASAD = 24;
constexpr float SUDUT_PANEL = 15.0f * DERAJAT;
constexpr float BUKAAN_MASUK = 0.3f;  // rad either side of 90°
constexpr float TINGGI_PANEL = 4.0f;
constexpr float TEBAL_BADAN_PANEL = 0.25f, TEBAL_KACA_PANEL = 0.12f;
constexpr float R_MULLION = 17.85f;

// Atrium railing: 40 segments of 9°; a segment near an escalator end is left out.
constexpr int SEGMEN_PAGAR = 40;
constexpr float SUDUT_SEGMEN_PAGAR = 9.0f * DERAJAT;
constexpr float JARAK_CELAH = 1.5f;
constexpr float X_ESKALATOR = 5.9f;

// Ground-floor fins: 48 of 7.5°, five left out around the entrance.
constexpr int SIRIP = 48;
constexpr float BUKAAN_SIRIP = 0.34f;

// Entrance: the chord that closes the façade's opening at 75°..105°.
const float Z_PINTU = Dunia::R_GEDUNG * std::cos(15.0f * DERAJAT) - 0.05f;  // 17.143
const float X_UJUNG_PINTU = Dunia::R_GEDUNG * std::sin(15.0f * DERAJAT);    // 4.607
constexpr float X_SISI_PINTU = 1.8f;
constexpr float TINGGI_PINTU = 3.4f;
constexpr float Z_DAUN = 17.263f;
constexpr float X_DAUN_TUTUP = 0.9f, X_DAUN_BUKA = 2.65f;
constexpr float LAMA_GESER = 0.7f;
constexpr const char* LAMPU_BUKA = "#38d17a";
constexpr const char* LAMPU_TUTUP = "#ff4d5a";
constexpr float NYALA_LAMPU = 2.5f;

// From inside, another storey's interiors count as seen when a sightline over its far fronts'
// floor edge is still inside the storey this far in (the stores' depth: nearer the front only
// the tops of the fronts' own pieces show); from the roof, eyes within this radius look down the
// skylight.
constexpr float KEDALAMAN_PANDANG = Dunia::R_GEDUNG - Dunia::R_KORIDOR;
constexpr float R_PANDANG_ATAP = 30.0f;

constexpr const char* CYAN = "#4ff0ff";
constexpr const char* PUTIH_LANTAI = "#e6e9f0";

// A floor finish 2 cm thick on its slab: the slab casts the shadow already.
void lapisan_tanpa_bayangan(mesin::Simpul& dunia) {
  if (auto* j = dynamic_cast<mesin::Jala*>(dunia.anak().back().get())) j->atur_bayangan(false);
}

}  // namespace

float Dunia::_sudut_slot(int i) { return (90.0f + 36.0f * static_cast<float>(i)) * DERAJAT; }

// The storey loop. Each enclosed storey: floor, façade, ledge, signs, stores, lights, lift,
// furnishings, escalator up; the rooftop only has its lift. The zone list follows this order.
void Dunia::_mall() {
  const Ogre::MaterialPtr kaca_fasad = _bahan_kaca("#2a4f86", 0.5f, 0.25f);
  const float lebar_panel = 2 * R_GEDUNG * std::sin(SUDUT_PANEL / 2) + 0.05f;
  const auto bentuk_kaca = mesin::bentuk::kotak({lebar_panel, TINGGI_PANEL, TEBAL_KACA_PANEL});
  _menara = tambah<mesin::Simpul>("menara");
  // The ledge plants in bands of storeys, each band its own batches: from the forecourt or a
  // storey the camera culls the bands out of view. All hang at one point, so they keep one range.
  std::array<mesin::Simpul*, PITA_PROP> tanaman_pita{};
  std::array<std::vector<LetakAlam>, PITA_PROP> letak_tanaman;
  for (auto*& t : tanaman_pita) t = _grup_prop("tanaman_tepian", {0, 16.0f, 0}, 70.0f);

  for (int n = 0; n <= TERTUTUP; ++n) {
    const float y = TINGGI_LANTAI * static_cast<float>(n);
    const Ogre::Vector3 sumbu_lift = LIFT_MALL + Ogre::Vector3(0, y, 0);
    if (n == TERTUTUP) {
      _rooftop(y);
      _lift(n, y, sumbu_lift);
      break;
    }
    std::size_t awal = anak().size();
    const std::string warna = LANTAI[n].warna;
    const std::string pucat = menara::campur_putih(warna, 0.62f);

    // Floor.
    if (n == 0) {
      _pelat_cincin(0, R_GEDUNG, 0, 0.3f, PUTIH_LANTAI);
      _pelat_cincin(0, 17.6f, 0.02f, 0.02f, "#f4f6fa", "#f4f6fa", false);
      lapisan_tanpa_bayangan(*this);
    } else {
      _pelat_cincin(ATRIUM, R_GEDUNG, y, 0.3f, PUTIH_LANTAI);
      _pelat_cincin(9.05f, 17.6f, y + 0.02f, 0.02f, pucat, pucat, false);
      lapisan_tanpa_bayangan(*this);
      _cincin(9.02f, 0.1f, {0, y - 0.15f, 0}, warna, 1.8f);
      _pagar_atrium(n, y);
    }

    // Façade panels, each with the mullion at its starting angle.
    for (int i = 0; i < PANEL_FASAD; ++i) {
      const float a = (static_cast<float>(i) + 0.5f) * SUDUT_PANEL;
      if (n == 0 && std::abs(a - PI / 2) < BUKAAN_MASUK) continue;
      auto* panel = tambah<mesin::Simpul>("fasad");
      panel->atur_posisi(_di_cincin(a, R_GEDUNG, y + 2));
      panel->atur_yaw(_yaw_keluar(a));
      _badan_kotak(*panel, {lebar_panel, TINGGI_PANEL, TEBAL_BADAN_PANEL});
      panel->tambah<mesin::Jala>(bentuk_kaca, kaca_fasad)->atur_bayangan(false);
      const float am = static_cast<float>(i) * SUDUT_PANEL;
      _kotak({0.18f, 4.0f, 0.3f}, _di_cincin(am, R_MULLION, y + 2), "#e9edf3", false)->atur_yaw(_yaw_keluar(am));
    }

    // Outer ledge with its planter, glow and plants.
    if (n >= 1) {
      _pelat_cincin(17.7f, 19.3f, y + 0.05f, 0.4f, "#f2f4f8", "", false);
      _pelat_cincin(18.3f, 19.1f, y + 0.3f, 0.12f, "#4a7a3a", "", false);
      _cincin(19.3f, 0.08f, {0, y - 0.18f, 0}, warna, 2.2f);
      const auto pita = static_cast<std::size_t>(_pita_prop(n));
      for (int i = 0; i < 15; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / 15 + 0.2f * static_cast<float>(n);
        letak_tanaman[pita].push_back({i % 3 == 0 ? "alam/flower_yellowA" : "alam/plant_bushLarge",
                                       _di_cincin(a, 18.7f, y + 0.36f) - tanaman_pita[pita]->posisi(), a, 1.6f});
      }
    }

    // Outside storey sign and the title over the atrium.
    const float a_tanda = 110.0f * DERAJAT;
    menara::label(*this, kode_lantai(n) + "  " + LANTAI[n].nama, _di_cincin(a_tanda, 19.4f, y + 2.0f),
                  _yaw_keluar(a_tanda), {.ukuran = 56, .warna = pucat.c_str()});
    menara::label(*this, "LEVEL " + kode_lantai(n) + " · " + LANTAI[n].nama + "  —  " + LANTAI[n].subjudul,
                  {0, y + 3.3f, -9.3f}, 0, {.ukuran = 34, .warna = pucat.c_str()});

    _ke_menara(awal);

    const std::size_t awal_toko = anak().size();
    _toko_lantai(n, y);
    _ke_dalam_lantai(n, awal_toko);

    awal = anak().size();
    for (float x : {-12.0f, 12.0f}) {
      auto* lampu = tambah<mesin::Lampu>(Ogre::ColourValue::White, 1.3f, 15.0f);
      lampu->atur_posisi({x, y + 3.3f, 0});
    }
    _lift(n, y, sumbu_lift);
    _isi_lantai(n, y);
    if (n < TERTUTUP - 1) _eskalator(n);
    _ke_menara(awal);
  }

  const std::size_t awal = anak().size();
  _cincin(ATRIUM, 0.25f, {0, 29.0f, 0}, CYAN, 2.5f);
  _gedung_luar();
  _atrium();
  _ke_menara(awal);

  // The tower's own pieces are merged after the entrance steps have added theirs (they share
  // most materials); the prop groups now.
  for (std::size_t b = 0; b < tanaman_pita.size(); ++b) _rumpun_alam(*tanaman_pita[b], letak_tanaman[b]);
  for (auto* l : _prop_lounge)
    if (l) _gabung_grup(*l);  // their range is the shadow's reach
}

int Dunia::_pita_prop(int n) { return std::clamp(n * PITA_PROP / TERTUTUP, 0, PITA_PROP - 1); }

void Dunia::_ke_dalam_lantai(int n, std::size_t dari) {
  if (n < 0 || n >= TERTUTUP || !_menara) return;
  auto*& g = _dalam_lantai[static_cast<std::size_t>(n)];
  if (!g) g = _menara->tambah<mesin::Simpul>("dalam_lantai");
  std::vector<mesin::Simpul*> pindah;
  for (std::size_t i = dari; i < anak().size(); ++i)
    if (anak()[i]->nama() == "toko") pindah.push_back(anak()[i].get());
  for (auto* s : pindah) s->pindah_ke(*g);
}

// After the tower's groups are filled: the interiors become batches twice, once for the whole
// tower (drawn from outside, where every storey shows) and once per storey (the catalogue props
// with them), and the sets are switched on and off every frame.
void Dunia::_gabung_dalam_lantai() {
  // Blended pieces are drawn far to near by their batches' middles: in one storey-wide batch, its
  // middle on the axis, they would be drawn out of turn with the fronts' and the façade's glass.
  // They go back to the city's batches per ground cell, always drawn (as do the catalogue props,
  // which have ranges of their own).
  std::vector<mesin::Jala*> bening;
  std::function<void(mesin::Simpul&)> cari_bening = [&](mesin::Simpul& s) {
    if (auto* j = dynamic_cast<mesin::Jala*>(&s)) {
      const mesin::SpesBahan* b = mesin::Bahan::spes(j->bahan());
      if (b && b->transparan && !j->dinamis()) bening.push_back(j);
    }
    for (auto& a : s.anak()) cari_bening(*a);
  };
  bool ada = false;
  for (mesin::Simpul* g : _dalam_lantai) {
    if (!g) continue;
    ada = true;
    bening.clear();
    cari_bening(*g);
    for (mesin::Jala* j : bening) {
      Ogre::Vector3 p, sk;
      Ogre::Quaternion q;
      j->transform_dunia().decomposition(p, sk, q);
      const Ogre::Vector3 asal = transform_dunia() * Ogre::Vector3::ZERO;
      j->pindah_ke(*this);
      j->atur_posisi(p - asal);
      j->atur_orientasi(q);
      j->atur_skala(sk);
    }
  }
  if (!ada) return;
  // Each storey's static pieces: the palette's (one family, drawn in sectors) with their sector and
  // whether they are small round ones; the others.
  struct Potong {
    mesin::Jala* jala;
    int sektor;  // -1: not of the palette
    bool kecil;
  };
  std::array<std::vector<Potong>, TERTUTUP> potong;
  const Ogre::Affine3 ke_dunia_ini = transform_dunia().inverse();  // sectors in the world node's frame
  std::function<void(mesin::Simpul&, std::vector<Potong>&)> cari = [&](mesin::Simpul& s, std::vector<Potong>& keluar) {
    // What the batching takes: static, shown, within range.
    if (s.dinamis() || !s.terlihat() || !s.dalam_jarak()) return;
    if (auto* j = dynamic_cast<mesin::Jala*>(&s); j && j->bentuk() && j->bahan()) {
      const Ogre::Affine3 m = ke_dunia_ini * j->transform_dunia();
      const auto& b = j->bentuk()->data.batas;
      Ogre::AxisAlignedBox kotak({b.min.x, b.min.y, b.min.z}, {b.max.x, b.max.y, b.max.z});
      kotak.transform(m);
      const bool palet = !mesin::InstansPalet::keluarga(j->bahan()).empty();
      keluar.push_back({j, palet ? sektor_dalam(kotak.getCenter() - MENARA) : -1,
                        kecil_dalam(*j, kotak.getSize().length())});
    }
    for (auto& a : s.anak()) cari(*a, keluar);
  };
  for (std::size_t n = 0; n < TERTUTUP; ++n)
    if (_dalam_lantai[n])
      for (auto& a : _dalam_lantai[n]->anak()) cari(*a, potong[n]);
  // Marks every piece of a storey but those `ambil` takes as merged already, so that the next
  // batching takes those alone.
  auto hanya = [](const std::vector<Potong>& daftar, auto&& ambil) {
    for (const Potong& p : daftar) mesin::Gabungan::_tandai_digabung(*p.jala, !ambil(p));
  };
  // A band's set: its storeys merged together under one group, which keeps the batches (and their
  // shadow) once the storeys are back in the tower; the small pieces stay out of it.
  for (std::size_t b = 0; b < _dalam_pita.size(); ++b) {
    std::vector<mesin::Simpul*> lantai;
    const int akhir = b + 1 < AWAL_PITA_DALAM.size() ? AWAL_PITA_DALAM[b + 1] : TERTUTUP;
    for (int n = AWAL_PITA_DALAM[b]; n < akhir; ++n)
      if (auto* g = _dalam_lantai[static_cast<std::size_t>(n)]) {
        lantai.push_back(g);
        hanya(potong[static_cast<std::size_t>(n)], [](const Potong& p) { return !p.kecil; });
      }
    if (lantai.empty()) continue;
    auto* pita = _dalam_pita[b] = _menara->tambah<mesin::Simpul>("dalam_pita");
    for (mesin::Simpul* g : lantai) g->pindah_ke(*pita);
    // Drawn from outside alone: the outside boxes.
    static const std::vector<mesin::geometri::Batas> luar(wilayah_mata().begin(),
                                                          wilayah_mata().begin() + WILAYAH_LUAR);
    const auto h = mesin::Gabungan::gabung(*pita, 0, nullptr, JENJANG_PITA_DALAM, &luar);
    _berwilayah.insert(_berwilayah.end(), h.berwilayah.begin(), h.berwilayah.end());
    for (mesin::Simpul* g : lantai) g->pindah_ke(*_menara);
    pita->atur_dinamis(true);
  }
  // The same pieces again, per storey: the palette's a sector at a time for the near view and the
  // larger of them together from their far copies for the far view, then the rest, always drawn.
  for (std::size_t n = 0; n < TERTUTUP; ++n) {
    mesin::Simpul* g = _dalam_lantai[n];
    if (!g) continue;
    // The storey's catalogue props (goods, furniture) in batches of their own, shown with the
    // storey: the city's prop batching leaves the storeys alone, and one by one they cost a draw each.
    Isi::gabung_prop(*g);
    auto gabung_ke = [&](mesin::Simpul* ke, std::size_t jenjang = 0) {
      const std::size_t sebelum = g->anak().size();
      mesin::Gabungan::gabung(*g, 0, nullptr, jenjang);
      if (ke)
        while (g->anak().size() > sebelum) g->anak()[sebelum]->pindah_ke(*ke);
    };
    auto* dekat = _dalam_dekat[n] = g->tambah<mesin::Simpul>("dalam_dekat");
    auto* jauh = _dalam_jauh[n] = g->tambah<mesin::Simpul>("dalam_jauh");
    dekat->atur_dinamis(true);
    jauh->atur_dinamis(true);
    for (int k = 0; k < SEKTOR_DALAM; ++k) {
      hanya(potong[n], [k](const Potong& p) { return p.sektor == k; });
      gabung_ke(dekat);
    }
    hanya(potong[n], [](const Potong& p) { return p.sektor >= 0 && !p.kecil; });
    gabung_ke(jauh, JENJANG_DALAM_JAUH);
    hanya(potong[n], [](const Potong& p) { return p.sektor < 0; });
    gabung_ke(nullptr);
    hanya(potong[n], [](const Potong&) { return false; });
    g->atur_dinamis(true);  // the tower's and the city's batching leave it alone
  }
  _tiap_bingkai([this](double) { _lantai_terlihat_sekarang(); });
}

void Dunia::_lantai_terlihat_sekarang() {
  // The viewport's camera: photo mode draws through a camera of its own.
  const Ogre::Viewport* vp = ruang().viewport();
  const Ogre::Vector3 mata = vp && vp->getCamera() ? vp->getCamera()->getDerivedPosition()
                                                   : ruang().kamera().posisi_dunia();
  const bool luar = di_luar_menara(mata);
  const auto terlihat = lantai_terlihat(mata);
  const int w = wilayah_dari(_menara ? _menara->transform_dunia().inverse() * mata : mata);
  for (auto& b : _berwilayah) mesin::Gabungan::pilih_wilayah(b, w, mata);
  for (mesin::Simpul* p : _dalam_pita)
    if (p && p->terlihat() != luar) p->atur_terlihat(luar);
  // The sky lounges' furniture stands in slot 0 of its storeys, seen through the same sightlines
  // as the stores: a band of lounges is drawn while one of its storeys is.
  std::array<bool, PITA_PROP> lounge{};
  for (int n = 1; n < TERTUTUP; ++n) lounge[static_cast<std::size_t>(_pita_prop(n))] |= terlihat[n];
  for (std::size_t b = 0; b < _prop_lounge.size(); ++b)
    if (_prop_lounge[b] && _prop_lounge[b]->terlihat() != lounge[b]) _prop_lounge[b]->atur_terlihat(lounge[b]);
  const int c = static_cast<int>(std::floor((mata.y - MENARA.y) / TINGGI_LANTAI));
  for (std::size_t n = 0; n < _dalam_lantai.size(); ++n) {
    const bool ya = terlihat[n] && !luar;
    if (_dalam_lantai[n] && _dalam_lantai[n]->terlihat() != ya) _dalam_lantai[n]->atur_terlihat(ya);
    const bool dekat = static_cast<int>(n) == c;
    if (_dalam_dekat[n] && _dalam_dekat[n]->terlihat() != dekat) _dalam_dekat[n]->atur_terlihat(dekat);
    if (_dalam_jauh[n] && _dalam_jauh[n]->terlihat() == dekat) _dalam_jauh[n]->atur_terlihat(!dekat);
  }
}

const std::vector<mesin::geometri::Batas>& Dunia::wilayah_mata() {
  static const std::vector<mesin::geometri::Batas> semua = [] {
    std::vector<mesin::geometri::Batas> w;
    auto kotak = [&](float x0, float x1, float y0, float y1, float z0, float z1) {
      constexpr float M = TEPI_WILAYAH;
      w.push_back({{x0 - M, y0 - M, z0 - M}, {x1 + M, y1 + M, z1 + M}});
    };
    // Outside: ring sectors from the façade out to where the far copies take over (45 m from the
    // batches' boxes), each box bounding its sector, in bands of height (from the forecourt's
    // eyes the tops of the storeys' pieces face away).
    for (std::size_t k = 0; k < SEKTOR_LUAR; ++k) {
      const float a0 = 2 * PI * static_cast<float>(k) / SEKTOR_LUAR, a1 = 2 * PI * static_cast<float>(k + 1) / SEKTOR_LUAR;
      float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
      auto tambah_titik = [&](float r, float a) {
        x0 = std::min(x0, r * std::cos(a));
        x1 = std::max(x1, r * std::cos(a));
        z0 = std::min(z0, r * std::sin(a));
        z1 = std::max(z1, r * std::sin(a));
      };
      for (float r : {R_GEDUNG, R_WILAYAH_LUAR})
        for (float a : {a0, a1}) tambah_titik(r, a);
      for (int q = 0; q <= 4; ++q)
        if (const float a = PI / 2 * static_cast<float>(q); a > a0 && a < a1) tambah_titik(R_WILAYAH_LUAR, a);
      for (std::size_t t = 0; t + 1 < TINGGI_WILAYAH_LUAR.size(); ++t)
        kotak(x0, x1, TINGGI_WILAYAH_LUAR[t], TINGGI_WILAYAH_LUAR[t + 1], z0, z1);
    }
    // Inside: each storey whole (halves saved 3k triangles for 2 MB of lists); over the roof, out
    // to where the skylight still shows the storeys.
    for (int n = 0; n < TERTUTUP; ++n) {
      const float y0 = TINGGI_LANTAI * static_cast<float>(n);
      kotak(-R_GEDUNG, R_GEDUNG, y0, y0 + TINGGI_LANTAI, -R_GEDUNG, R_GEDUNG);
    }
    const float atap = TINGGI_LANTAI * static_cast<float>(TERTUTUP);
    kotak(-R_WILAYAH_ATAP, R_WILAYAH_ATAP, atap, TINGGI_WILAYAH_ATAP, -R_WILAYAH_ATAP, R_WILAYAH_ATAP);
    return w;
  }();
  return semua;
}

int Dunia::wilayah_dari(const Ogre::Vector3& mata) {
  const auto& w = wilayah_mata();
  // Within the box as drawn, short of its margin: the region picked at the frame's update still
  // holds the eye when the camera moves on before the frame is drawn.
  auto di = [&](std::size_t i) {
    constexpr float M = TEPI_WILAYAH;
    const auto& b = w[i];
    return mata.x >= b.min.x + M && mata.x <= b.max.x - M && mata.y >= b.min.y + M && mata.y <= b.max.y - M &&
           mata.z >= b.min.z + M && mata.z <= b.max.z - M;
  };
  // The inside boxes are the smaller: they first.
  for (std::size_t i = WILAYAH_LUAR; i < w.size(); ++i)
    if (di(i)) return static_cast<int>(i);
  for (std::size_t i = 0; i < WILAYAH_LUAR; ++i)
    if (di(i)) return static_cast<int>(i);
  return -1;
}

bool Dunia::kecil_dalam(const mesin::Jala& j, float diagonal) {
  if (diagonal >= UKURAN_KECIL_DALAM || mesin::InstansPalet::keluarga(j.bahan()).empty()) return false;
  const std::string& k = j.bentuk()->kunci;
  const std::string jenis = k.substr(0, k.find(' '));
  return jenis == "silinder" || jenis == "bola" || jenis == "setengah_bola" || jenis == "torus" || jenis == "kapsul";
}

int Dunia::sektor_dalam(const Ogre::Vector3& p) {
  const float a = std::atan2(p.z, p.x) + PI;  // 0 .. 2 pi
  return std::clamp(static_cast<int>(a / (2 * PI) * SEKTOR_DALAM), 0, SEKTOR_DALAM - 1);
}

bool Dunia::di_luar_menara(const Ogre::Vector3& mata) {
  const Ogre::Vector3 p = mata - MENARA;
  const float r = std::hypot(p.x, p.z);
  const float atap = TINGGI_LANTAI * static_cast<float>(TERTUTUP);
  const bool dalam = r < R_GEDUNG && p.y < atap;
  const bool di_atas = p.y >= atap && r < R_PANDANG_ATAP;
  return !dalam && !di_atas;
}

std::array<bool, Dunia::TERTUTUP> Dunia::lantai_terlihat(const Ogre::Vector3& mata) {
  std::array<bool, TERTUTUP> hasil{};
  const Ogre::Vector3 p = mata - MENARA;
  const float r = std::hypot(p.x, p.z);
  const float atap = TINGGI_LANTAI * static_cast<float>(TERTUTUP);
  const bool dalam = r < R_GEDUNG && p.y < atap;
  const bool di_atas = p.y >= atap && r < R_PANDANG_ATAP;
  // From outside, what stands just behind the façade's tinted glass shows on every storey in view.
  if (di_luar_menara(mata)) {
    hasil.fill(true);
    return hasil;
  }
  const int c = static_cast<int>(std::floor(p.y / TINGGI_LANTAI));
  // The horizontal run of the longest sightline into another storey: across the atrium to the
  // far fronts.
  const float d = r + R_KORIDOR;
  for (int n = 0; n < TERTUTUP; ++n) {
    if (dalam && std::abs(n - c) <= 1) {
      hasil[static_cast<std::size_t>(n)] = true;
      continue;
    }
    const float y0 = TINGGI_LANTAI * static_cast<float>(n), y1 = y0 + TINGGI_LANTAI;
    const float dy = std::max({0.0f, y0 - p.y, p.y - y1});
    // Over the front's floor edge (or under its ceiling edge) the sightline must still be within
    // the storey KEDALAMAN_PANDANG further in.
    bool bisa = dy * KEDALAMAN_PANDANG < TINGGI_LANTAI * d;
    // From above, the sightline to the far fronts' top must cross the roof within the skylight.
    if (bisa && di_atas) bisa = r - d * (p.y - atap) / std::max(p.y - y1, 0.01f) < ATRIUM;
    hasil[static_cast<std::size_t>(n)] = bisa;
  }
  return hasil;
}

void Dunia::_ke_menara(std::size_t dari) {
  std::vector<mesin::Simpul*> pindah;
  for (std::size_t i = dari; i < anak().size(); ++i)
    if (anak()[i].get() != _menara && !anak()[i]->dinamis()) pindah.push_back(anak()[i].get());
  for (auto* s : pindah) s->pindah_ke(*_menara);
}

// Escalator ends on storey n's atrium edge: the foot of the one leaving n, the head of the one
// arriving from n - 1. Even escalators lie at -X and rise toward -Z, odd ones at +X toward +Z.
std::vector<Ogre::Vector2> Dunia::_celah(int n) {
  std::vector<Ogre::Vector2> celah;
  if (n < TERTUTUP - 1)
    celah.push_back(n % 2 == 0 ? Ogre::Vector2(-X_ESKALATOR, ESK_Z) : Ogre::Vector2(X_ESKALATOR, -ESK_Z));
  if (n >= 1) {
    const bool genap = (n - 1) % 2 == 0;
    celah.push_back(genap ? Ogre::Vector2(-X_ESKALATOR, -ESK_Z) : Ogre::Vector2(X_ESKALATOR, ESK_Z));
  }
  return celah;
}

void Dunia::_pagar_atrium(int n, float y) {
  const auto celah = _celah(n);
  const float lebar = 2 * ATRIUM * std::sin(SUDUT_SEGMEN_PAGAR / 2) + 0.02f;
  for (int i = 0; i < SEGMEN_PAGAR; ++i) {
    const float a = (static_cast<float>(i) + 0.5f) * SUDUT_SEGMEN_PAGAR;
    const Ogre::Vector3 p = _di_cincin(a, ATRIUM, y);
    bool terbuka = false;
    for (const auto& c : celah) terbuka = terbuka || Ogre::Vector2(p.x, p.z).distance(c) < JARAK_CELAH;
    if (terbuka) continue;
    auto* seg = tambah<mesin::Simpul>("pagar_atrium");
    seg->atur_posisi(p);
    seg->atur_yaw(_yaw_keluar(a));
    _kaca({lebar, 1.1f, 0.06f}, {0, 0.6f, 0}, true, seg);
    _kotak({lebar, 0.08f, 0.09f}, {0, 1.18f, 0}, CYAN, false, 1.6f, seg);
  }
}

void Dunia::_gedung_luar() {
  for (int i = 0; i < SIRIP; ++i) {
    const float a = 7.5f * DERAJAT * static_cast<float>(i);
    if (std::abs(a - PI / 2) < BUKAAN_SIRIP) continue;
    _kotak({0.16f, 4.0f, 0.7f}, _di_cincin(a, 18.2f, 2.0f), "#d5dae4", false)->atur_yaw(_yaw_keluar(a));
  }

  // Canopy, its glowing front edge, the logo and the mall's name.
  _kotak({11.0f, 0.35f, 3.4f}, {0, 4.1f, 19.0f}, "#f2f4f8", false);
  _kotak({11.0f, 0.08f, 0.1f}, {0, 3.9f, 20.7f}, CYAN, false, 2.0f);
  _logo(this, {0, 5.25f, 20.72f}, 2.2f, 0, 0.4f);
  menara::label(*this, "TELVIRA TECHNOLOGY MALL", {0, 4.28f, 20.75f}, 0, {.ukuran = 40});

  // The emblem above the entrance: ring, white disc, logo.
  auto* emblem = tambah<mesin::Simpul>("emblem");
  emblem->atur_posisi({0, 14.4f, 19.8f});
  const Ogre::Quaternion tegak(Ogre::Radian(PI / 2), Ogre::Vector3::UNIT_X);
  emblem->tambah<mesin::Jala>(mesin::bentuk::torus(4.45f, 0.25f, 64, 8), _bahan(CYAN, 2.2f))->atur_orientasi(tegak);
  _silinder(4.2f, 4.2f, 0.1f, {0, 0, -0.05f}, "#ffffff", false, 0.5f, emblem)->atur_orientasi(tegak);
  _logo(emblem, {0, 0, 0.12f}, 7.6f, 0, 0.35f);
}

// The doors, the fixed glass beside them and the sensor. Only the leaves and the lamp change, so
// they live in a group of their own, outside the static batches.
void Dunia::_pintu_otomatis() {
  _awal_pintu = anak().size();
  const float lebar_tetap = X_UJUNG_PINTU - X_SISI_PINTU;
  for (float s : {-1.0f, 1.0f}) {
    _kaca({lebar_tetap, TINGGI_PINTU, 0.08f}, {s * (X_SISI_PINTU + lebar_tetap / 2), 2.0f, Z_PINTU});
    for (float x : {X_SISI_PINTU, X_UJUNG_PINTU})
      _kotak({0.14f, TINGGI_PINTU, 0.16f}, {s * x, 2.0f, Z_PINTU}, "#c3c9d6", false);
  }
  _kotak({2 * X_UJUNG_PINTU, 0.3f, 0.3f}, {0, 3.85f, Z_PINTU}, "#d5dae4", false);
  _kotak({3.4f, 0.05f, 0.05f}, {0, 3.68f, Z_PINTU + 0.16f}, CYAN, false, 2.2f);

  auto* gerak = _grup_gerak("pintu_otomatis");
  _sensor_pintu = _bola(0.06f, {0, 3.62f, Z_PINTU + 0.17f}, LAMPU_TUTUP, NYALA_LAMPU, gerak);
  _daun_pintu.clear();
  for (float s : {-1.0f, 1.0f}) {
    auto* daun = gerak->tambah<mesin::Simpul>(s < 0 ? "daun_kiri" : "daun_kanan");
    daun->atur_posisi({X_DAUN_TUTUP * s, 0, Z_DAUN});
    _kaca({1.78f, 3.3f, 0.06f}, {0, 2.0f, 0}, false, daun);
    _kotak({0.05f, 3.3f, 0.08f}, {-0.87f * s, 2.0f, 0}, "#c3c9d6", false, 0, daun);
    _kotak({0.04f, 0.6f, 0.08f}, {-0.7f * s, 1.3f, 0.05f}, "#c3c9d6", false, 0, daun);
    _daun_pintu.push_back(daun);
  }
  _satukan_daun(*gerak);

  _fisika->tambah_pemicu({4.0f, 2.4f, 7.0f}, {{0, 1.2f, Z_PINTU}}, [this](mesin::IdBadan badan, bool masuk) {
    _pintu_geser(badan, _daun_pintu, _sensor_pintu, masuk);
  });
}

// Both leaves' pieces drawn together, one draw per palette family (frames, glass), each piece
// re-posed as its leaf slides; a piece of no palette family keeps its own draw.
void Dunia::_satukan_daun(mesin::Simpul& gerak) {
  struct Salinan {
    mesin::InstansPalet* palet;
    int nomor;
    mesin::Simpul* daun;
    Ogre::Affine3 m;  // in the leaf's frame
  };
  auto salinan = std::make_shared<std::vector<Salinan>>();
  std::map<std::pair<std::string, bool>, mesin::InstansPalet*> palet;
  for (mesin::Simpul* daun : _daun_pintu)
    for (auto& a : daun->anak()) {
      auto* j = dynamic_cast<mesin::Jala*>(a.get());
      if (!j || !j->bentuk() || !j->bahan()) continue;
      const std::string k = mesin::InstansPalet::keluarga(j->bahan());
      if (k.empty()) continue;
      auto*& p = palet[{k, j->bayangan()}];
      if (!p) {
        p = gerak.tambah<mesin::InstansPalet>();
        p->atur_bayangan(j->bayangan());
      }
      const int nomor = p->tambah(j->bentuk(), j->bahan());
      if (nomor < 0) continue;
      salinan->push_back({p, nomor, daun, j->transform_lokal()});
      j->atur_terlihat(false);
    }
  auto letak = std::make_shared<std::vector<Ogre::Vector3>>();
  auto ikut = [salinan, letak, daun = _daun_pintu](double) {
    std::vector<Ogre::Vector3> kini;
    for (const mesin::Simpul* d : daun) kini.push_back(d->posisi());
    if (kini == *letak) return;
    *letak = std::move(kini);
    for (const Salinan& s : *salinan) {
      Ogre::Vector3 p, k;
      Ogre::Quaternion q;
      (s.daun->transform_lokal() * s.m).decomposition(p, k, q);
      s.palet->atur(s.nomor, p, q, k);
    }
  };
  ikut(0);
  _tiap_bingkai(ikut);
}

// Leaves slide from wherever they are; a later slide overrides an earlier one still running.
void Dunia::_pintu_geser(mesin::IdBadan badan, const std::vector<mesin::Simpul*>& daun, mesin::Jala* sensor,
                         bool buka) {
  if (badan == 0 || badan != badan_pemain) return;
  if (sensor) sensor->atur_bahan(_bahan(buka ? LAMPU_BUKA : LAMPU_TUTUP, NYALA_LAMPU));
  for (std::size_t i = 0; i < daun.size(); ++i) {
    if (!daun[i]) continue;
    const float s = i == 0 ? -1.0f : 1.0f;
    Ogre::Vector3 ke = daun[i]->posisi();
    ke.x = s * (buka ? X_DAUN_BUKA : X_DAUN_TUTUP);
    ruang().tween_posisi(*daun[i], ke, LAMA_GESER);
  }
}

void Dunia::_daftar_label_satu_sisi() {
  std::function<void(mesin::Simpul&)> jalan = [&](mesin::Simpul& s) {
    if (auto* l = dynamic_cast<mesin::Label*>(&s);
        l && l->nama() == menara::NAMA_LABEL && l->spes().hadap == mesin::Hadap::tetap && !l->spes().dua_sisi)
      _label_satu_sisi.push_back({l, l->nyawa(), l->posisi_dunia(), l->orientasi_dunia() * Ogre::Vector3::UNIT_Z});
    for (auto& a : s.anak()) jalan(*a);
  };
  jalan(*this);
  if (!_label_satu_sisi.empty()) _tiap_bingkai([this](double) { _sisi_label(); });
}

void Dunia::_sisi_label() {
  const Ogre::Vector3 mata = ruang().kamera().posisi_dunia();
  for (auto& l : _label_satu_sisi) {
    if (l.nyawa.expired() || l.label->digabung()) continue;  // merged: the vertex program judges
    const bool depan = (mata - l.pos).dotProduct(l.normal) > -0.05f;
    if (l.label->terlihat() != depan) l.label->atur_terlihat(depan);
  }
}

}  // namespace skrip
