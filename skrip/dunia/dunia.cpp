// The world frame: tables, the ordered build steps, the material cache, environment, ground, the
// zone scan and the deferred left-alignment of labels.
#include "skrip/dunia.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include <OgreSceneNode.h>

#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/isi.hpp"

namespace skrip {

const std::array<Lantai, Dunia::JUMLAH_LANTAI> Dunia::LANTAI = {{
    {"SHOP", "Devices & featured brands", "#2f6fde"},
    {"SOLUTIONS", "Repair, PurnaRental & business systems", "#1fa7a0"},
    {"LEARN", "Classes, tips & certification", "#38a85c"},
    {"NEWS", "Reviews, coverage, news & tech events", "#8a4fd6"},
    {"TALENT", "Jobs & tech talent database", "#d9a520"},
    {"PROCUREMENT", "B2B, SOE & government procurement", "#e0761f"},
    {"EXCHANGE", "Marketplace & trade-in", "#d82429"},
    {"OFFICE", "Telvira headquarters & co-working", "#3b5bdb"},
    {"ROOFTOP", "Sky garden, lounge & events", "#38d17a"},
}};

const std::array<Distrik, 8> Dunia::DISTRIK = {{
    {"kantor", {0, 0, -60}},
    {"ai", {48, 0, -48}},
    {"arena", {62, 0, 0}},
    {"care", {48, 0, 48}},
    {"taman", {0, 0, 62}},
    {"hall", {-50, 0, 48}},
    {"akademi", {-62, 0, 0}},
    {"kreator", {-48, 0, -48}},
}};

const std::array<Lapangan, 4> Dunia::LAPANGAN = {{
    {"futsal", 22.5f},
    {"voli", 337.5f},
    {"basket", 157.5f},
    {"tenis", 202.5f},
}};

// The city in its fixed order. An area adds its one row here when it arrives.
const std::array<Dunia::Langkah, 18> Dunia::LANGKAH = {{
    {"lingkungan", &Dunia::_lingkungan},
    {"tanah", &Dunia::_tanah},
    {"plaza", &Dunia::_plaza},
    {"mall", &Dunia::_mall},
    {"pintu_otomatis", &Dunia::_pintu_otomatis},
    {"banner_masuk", &Dunia::_banner_masuk},
    {"gudang", &Dunia::_langkah_gudang},
    {"hall", &Dunia::_langkah_hall},
    {"distrik", &Dunia::_distrik},
    {"jalan_lingkar", &Dunia::_jalan_lingkar},
    {"lapangan", &Dunia::_semua_lapangan},
    {"pohon", &Dunia::_pohon},
    {"kota_latar", &Dunia::_kota_latar},
    {"lalu_lintas", &Dunia::_lalu_lintas},
    {"masa_depan", &Dunia::_kota_masa_depan},
    {"pagar", &Dunia::_pagar},
    {"acara_kosong", &Dunia::_acara_kosong},
    {"rata_kiri", &Dunia::_rapikan_kiri},
}};

std::string Dunia::kode_lantai(int n) { return n == 0 ? std::string("GF") : "L" + std::to_string(n); }

std::string Dunia::MEET(std::string_view ruang) { return BASIS_MEET + "/join?room=" + std::string(ruang); }

Ogre::Vector3 Dunia::pusat_distrik(std::string_view kunci) {
  for (const auto& d : DISTRIK)
    if (kunci == d.kunci) return d.pusat;
  return Ogre::Vector3::ZERO;
}

int Dunia::cari_zona(const std::vector<Zona>& daftar, const Ogre::Vector3& p) {
  int terbaik = -1;
  float jarak_terbaik = 0;
  for (int i = 0; i < static_cast<int>(daftar.size()); ++i) {
    const Zona& z = daftar[i];
    if (std::abs(p.y - z.pos.y) > TINGGI_ZONA) continue;
    const float d = std::hypot(p.x - z.pos.x, p.z - z.pos.z);
    if (d > z.r) continue;
    if (terbaik < 0 || d < jarak_terbaik) {  // strictly nearer: a tie keeps the earlier zone
      terbaik = i;
      jarak_terbaik = d;
    }
  }
  return terbaik;
}

const Zona* Dunia::zona_di(const Ogre::Vector3& p) const {
  const int i = cari_zona(zona, p);
  return i < 0 ? nullptr : &zona[i];
}

Dunia::Dunia(mesin::Ruang& ruang, mesin::DuniaFisika& fisika) : mesin::Simpul(ruang, "dunia"), _fisika(&fisika) {
  // The world node itself processes every frame; batching starts below it, so this keeps nothing
  // out of the batches.
  atur_proses([this](double dt) { perbarui(dt); });
}

Dunia::~Dunia() {
  if (Isi::fisika == _fisika) Isi::fisika = nullptr;
}

void Dunia::bangun() {
  if (_dibangun) return;
  _dibangun = true;
  Isi::fisika = _fisika;  // solid props placed by any area go into this world
  using Jam = std::chrono::steady_clock;
  _waktu_langkah.clear();
  for (const Langkah& l : LANGKAH) {
    const auto t0 = Jam::now();
    (this->*l.jalankan)();
    _waktu_langkah.emplace_back(l.nama, std::chrono::duration<double>(Jam::now() - t0).count());
    // Once the sun stands (the first step), for the groups merged on their own as they are built.
    if (!_bayangan_kota)
      _bayangan_kota = std::make_unique<mesin::BayanganStatis>(mesin::SEL_BAYANGAN_KOTA,
                                                               mesin::BayanganStatis::arah_matahari(ruang()),
                                                               mesin::BayanganStatis::jangkau_bayangan(ruang()));
  }
  const auto t0 = Jam::now();
  // One set of shadow-only meshes for the city's pieces, the props, the areas' own static batches
  // and the fixed groups merged on their own.
  mesin::BayanganStatis& bayangan = *_bayangan_kota;
  const Isi::HasilGabungProp prop = Isi::gabung_prop(*this, &bayangan);
  _hasil_gabung = mesin::Gabungan::gabung(*this, SEL_GABUNGAN, &bayangan);
  const Ogre::Affine3 ke_sini = transform_dunia().inverse();
  for (mesin::Jala* j : _bayangan_statis) {
    const auto kasar = _kaster_kasar.find(j);
    bayangan.ambil(*j, ke_sini * j->transform_dunia(), kasar != _kaster_kasar.end() ? &kasar->second : nullptr);
    mesin::bentuk::lepas_data(j->bentuk());  // drawn only from here on
  }
  _bayangan_statis.clear();
  _kaster_kasar.clear();
  _hasil_gabung.bayangan = bayangan.pasang(*this);
  _bayangan_kota.reset();
  _hasil_gabung.potongan += prop.potongan;
  _hasil_gabung.kelompok += prop.kelompok;
  for (mesin::IdBadan id : _badan) _fisika->selaraskan(id);
  _waktu_langkah.emplace_back("gabung", std::chrono::duration<double>(Jam::now() - t0).count());
  // The build's scratch (merged pieces' copies, label pixels) is freed by now.
  mesin::Sistem::lepas_memori_bebas();
}

mesin::HasilGabung Dunia::_gabung_grup(mesin::Simpul& grup, const std::vector<mesin::geometri::Batas>* wilayah) {
  if (!_bayangan_kota) return mesin::Gabungan::gabung(grup, 0, nullptr, 0, wilayah);
  _bayangan_kota->atur_bingkai(transform_dunia().inverse() * grup.transform_dunia());
  auto h = mesin::Gabungan::gabung(grup, 0, _bayangan_kota.get(), 0, wilayah);
  _bayangan_kota->atur_bingkai(Ogre::Affine3::IDENTITY);
  return h;
}

void Dunia::_tiap_bingkai(std::function<void(double)> fn) { _gerak.push_back(std::move(fn)); }

void Dunia::perbarui(double dt) {
  if (_kiri_menunggu) {
    _kiri_menunggu = false;
    _rata_kiri_sekarang();
    _gabung_label();
  }
  for (auto& fn : _gerak) fn(dt);
}

mesin::Simpul* Dunia::_grup_gerak(const std::string& nama, mesin::Simpul* induk) {
  auto* g = (induk ? induk : this)->tambah<mesin::Simpul>(nama);
  g->atur_dinamis(true);
  return g;
}

Ogre::MaterialPtr Dunia::_bahan(const std::string& warna, float nyala) {
  char kunci[64];
  std::snprintf(kunci, sizeof kunci, "%s|%.3f", warna.c_str(), nyala);
  auto& m = _mat[kunci];
  if (!m) {
    mesin::SpesBahan s;
    s.albedo = mesin::warna(warna);
    s.kekasaran = 0.9f;
    s.nyala = nyala > 0 ? nyala : 0;
    m = mesin::Bahan::ambil(s);
  }
  return m;
}

Ogre::MaterialPtr Dunia::_bahan_kaca(const std::string& warna, float alfa, float nyala) {
  mesin::SpesBahan s;
  s.albedo = mesin::warna(warna);
  s.albedo.a = alfa;
  s.transparan = true;
  s.cull = mesin::Cull::tidak;
  s.nyala = nyala;
  s.kekasaran = 0.9f;
  return mesin::Bahan::buat(s, "dunia/kaca/" + std::to_string(_nomor++));
}

void Dunia::_lingkungan() {
  auto& env = ruang().lingkungan();
  env.atur_langit({mesin::warna("#1b2b5e"), mesin::warna("#e99a63"), mesin::warna("#c98a6a"), mesin::warna("#1a1f2e")});
  env.atur_ambien(mesin::warna("#c3cbe6"), 0.75f);
  mesin::Matahari m;
  m.pitch = Ogre::Degree(-38).valueRadians();
  m.yaw = Ogre::Degree(-55).valueRadians();
  m.warna = mesin::warna("#ffd9b3");
  m.energi = 1.25f;
  m.bayangan = true;
  m.jarak_bayangan = 45;
  env.atur_matahari(m);
  env.atur_tonemap(true);
  env.atur_glow(true);
}

void Dunia::_tanah() {
  constexpr float SISI = 240;
  auto* badan = tambah<mesin::Simpul>("tanah");
  badan->atur_posisi({0, -1, 0});
  _badan_kotak(*badan, {SISI, 2, SISI});
  auto* bidang = tambah<mesin::Jala>(mesin::bentuk::bidang(SISI, SISI), _bahan("#4f8a46"));
  bidang->atur_nama("tanah_bidang");
}

void Dunia::_rata_kiri(mesin::Label* label) {
  if (label) _kiri.emplace_back(label, label->nyawa());
}

// The last build step: labels measure themselves in the frame they are made, so the shift waits
// for the next frame.
void Dunia::_rapikan_kiri() { _kiri_menunggu = true; }

void Dunia::_rata_kiri_sekarang() {
  for (auto& [label, nyawa] : _kiri) {
    if (nyawa.expired() || label->akan_dihapus()) continue;  // freed before the pass
    const float setengah = label->ukuran().x / 2;
    label->atur_posisi(label->posisi() + label->orientasi() * Ogre::Vector3(setengah, 0, 0));
  }
  _kiri.clear();
  _sudah_rata = true;
}

// Groups batched on their own (dynamic only to keep the city's batching off them): their labels
// merge inside them, so the batches move and hide with the group.
constexpr std::array<std::string_view, 4> GRUP_LABEL_SENDIRI{"hall", "panji hall", "hologram", "truk_boks"};

// Once the labels stand where they stay: the static ones merge into a few draws, their ranges and
// sides then kept by the vertex program (single-sided ones are shown for it to judge).
void Dunia::_gabung_label() {
  for (auto& l : _label_satu_sisi)
    if (!l.nyawa.expired()) l.label->atur_terlihat(true);
  _hasil_gabung_label = mesin::gabung_label(*this);
  for (const auto& a : anak())
    if (a->dinamis() &&
        std::find(GRUP_LABEL_SENDIRI.begin(), GRUP_LABEL_SENDIRI.end(), a->nama()) != GRUP_LABEL_SENDIRI.end()) {
      const mesin::HasilGabungLabel h = mesin::gabung_label(*a, 0);
      _hasil_gabung_label.label += h.label;
      _hasil_gabung_label.kelompok += h.kelompok;
      _hasil_gabung_label.draw += h.draw;
      _hasil_gabung_label.detik += h.detik;
    }
}

mesin::IdBadan Dunia::_badan_kotak(mesin::Simpul& simpul, const Ogre::Vector3& ukuran) {
  const mesin::IdBadan id = _fisika->tambah_kotak(ukuran);
  if (id) {
    _fisika->ikuti_node(id, simpul.ogre(), false);
    _badan.push_back(id);
  }
  return id;
}

mesin::IdBadan Dunia::_badan_silinder(mesin::Simpul& simpul, float r, float tinggi) {
  const mesin::IdBadan id = _fisika->tambah_silinder(r, tinggi);
  if (id) {
    _fisika->ikuti_node(id, simpul.ogre(), false);
    _badan.push_back(id);
  }
  return id;
}

mesin::IdBadan Dunia::_badan_mesh(mesin::Simpul& simpul, const mesin::geometri::Mesh& mesh) {
  std::vector<Ogre::Vector3> titik;
  titik.reserve(mesh.posisi.size());
  for (const auto& p : mesh.posisi) titik.emplace_back(p.x, p.y, p.z);
  const mesin::IdBadan id = _fisika->tambah_mesh(titik, mesh.indeks);
  if (id) {
    _fisika->ikuti_node(id, simpul.ogre(), false);
    _badan.push_back(id);
  }
  return id;
}

}  // namespace skrip
