// The event hall and its booths.
//
// The fixed hall is built once and batched with the city. What belongs to the shown event (the
// booths, the stage and interview zones, the title and meeting texts) is rebuilt by `isi_acara`,
// which the feed calls every few minutes while the user may stand in the hall: the booths live in
// their own group, are destroyed at once on every refill and merged into batches of their own.
#include <OgreMovableObject.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/gabungan.hpp"
#include "skrip/dunia.hpp"
#include "skrip/isi.hpp"

namespace skrip {

namespace {

using V = Ogre::Vector3;
constexpr float PI = 3.14159265358979f;
constexpr float KE_TIMUR = PI / 2;  // the yaw of labels read from +X

// The hall: 34 m along X, 26 m along Z, walls 6 m high.
constexpr float SETENGAH_PANJANG = 17, SETENGAH_LEBAR = 13, TINGGI_DINDING = 6, TEBAL_DINDING = 0.4f;
constexpr const char* WARNA_DINDING = "#dfe4ee";
constexpr const char* WARNA_UNGU = "#9b5cff";
constexpr const char* WARNA_GELAP = "#2a3142";
constexpr const char* WARNA_LAYAR = "#1b2a5a";
constexpr const char* WARNA_MEET = "#9fd3ff";

// The event's zones.
const V PANGGUNG_ZONA{-12, 0, 0};
constexpr float R_PANGGUNG = 3.2f;
constexpr float Z_WAWANCARA = 10.75f, X_WAWANCARA = -14.6f, R_WAWANCARA = 1.8f;
const V KIOS{20.5f, 0, -5.5f};
constexpr float R_KIOS = 2.6f;
const V REGISTRASI{20.5f, 0, 5.5f};

// Booths: their floor runs across x from local -4.5 to 14.0 and across z from -10.5 to 10.5.
constexpr float BOOTH_X0 = -4.5f, BOOTH_LEBAR_X = 18.5f, BOOTH_Z0 = -10.5f, BOOTH_LEBAR_Z = 21.0f;
constexpr float BOOTH_ZONA_DEPAN = 1.4f, R_BOOTH = 2.0f;
constexpr int BUNGKUS_BOOTH = 250;
constexpr const char* WARNA_DISPONSORI = "#d82429";  // the brand's main colour
constexpr const char* WARNA_DIPESAN = "#7a5b8a";
constexpr const char* WARNA_TERSEDIA = "#5b6478";

struct Kotak {
  V ukuran, pos;
  const char* warna;
  bool padat;
  float nyala;
};

// The fixed walls and light trims, offsets from the hall's centre.
constexpr float YT = TINGGI_DINDING / 2, YL = TINGGI_DINDING + 0.15f;
const Kotak DINDING[] = {
    {{2 * SETENGAH_PANJANG, TINGGI_DINDING, TEBAL_DINDING}, {0, YT, -SETENGAH_LEBAR}, WARNA_DINDING, true, 0},
    {{2 * SETENGAH_PANJANG, TINGGI_DINDING, TEBAL_DINDING}, {0, YT, SETENGAH_LEBAR}, WARNA_DINDING, true, 0},
    {{TEBAL_DINDING, TINGGI_DINDING, 2 * SETENGAH_LEBAR}, {-SETENGAH_PANJANG, YT, 0}, WARNA_DINDING, true, 0},
    // The east side leaves a doorway 7 m wide in its middle.
    {{TEBAL_DINDING, TINGGI_DINDING, 9.5f}, {SETENGAH_PANJANG, YT, -8.25f}, WARNA_DINDING, true, 0},
    {{TEBAL_DINDING, TINGGI_DINDING, 9.5f}, {SETENGAH_PANJANG, YT, 8.25f}, WARNA_DINDING, true, 0},
    {{0.6f, 0.3f, 26.4f}, {SETENGAH_PANJANG, YL, 0}, WARNA_UNGU, false, 2.0f},
    {{2 * SETENGAH_PANJANG, 0.3f, 0.5f}, {0, YL, -SETENGAH_LEBAR}, WARNA_UNGU, false, 2.0f},
    {{2 * SETENGAH_PANJANG, 0.3f, 0.5f}, {0, YL, SETENGAH_LEBAR}, WARNA_UNGU, false, 2.0f},
    // Stage and its backdrop.
    {{5, 0.6f, 14}, {-14.3f, 0.3f, 0}, "#3b2f5e", true, 0},
    {{0.2f, 3.6f, 11}, {-16.6f, 3.4f, 0}, WARNA_LAYAR, false, 0.8f},
};

// One interview room's pieces on its side s = +1 (south); the north room mirrors z.
const Kotak WAWANCARA[] = {
    {{5.2f, 3, 0.2f}, {-14.4f, 1.5f, 8.5f}, "#c5ccd9", true, 0},   // toward the stage
    {{0.2f, 3, 1.4f}, {-11.8f, 1.5f, 12.3f}, "#c5ccd9", true, 0},  // front wall, either side of the door
    {{0.2f, 3, 1.0f}, {-11.8f, 1.5f, 9.0f}, "#c5ccd9", true, 0},
    {{1.4f, 0.75f, 0.9f}, {X_WAWANCARA, 0.375f, Z_WAWANCARA}, "#6b4f3a", true, 0},  // desk
};

struct Prop {
  const char* nama;
  V pos;
  float yaw, skala;
};

const Prop TANAMAN[] = {
    {"furnitur/pottedPlant", {-16, 0, -12}, 0, Isi::SKALA_PERABOT},
    {"furnitur/pottedPlant", {-16, 0, 12}, 0, Isi::SKALA_PERABOT},
    {"furnitur/pottedPlant", {15.8f, 0, -12}, 0, Isi::SKALA_PERABOT},
    {"furnitur/pottedPlant", {15.8f, 0, 12}, 0, Isi::SKALA_PERABOT},
    {"furnitur/rugDoormat", {17.6f, 0.02f, 0}, KE_TIMUR, 3.0f},
};
constexpr float BARIS_KURSI[] = {-9.8f, -8.4f, -7.0f};
constexpr int KURSI_PER_BARIS = 9;

constexpr const char* NAMA_BARIS[] = {"ROW A", "ROW B", "ROW C", "ROW D"};

// A fixed label without an outline, in its own colour.
mesin::Label* tulisan_polos(mesin::Simpul& induk, const std::string& teks, const V& pos, int ukuran, float yaw,
                            const char* warna = "#ffffff") {
  mesin::SpesLabel s;
  s.teks = teks;
  s.ukuran_font = ukuran;
  s.ukuran_piksel = 0.01f;
  s.warna = mesin::warna(warna);
  auto* l = induk.tambah<mesin::Label>(s);
  l->atur_posisi(pos);
  l->atur_yaw(yaw);
  return l;
}

void tanpa_bayangan(mesin::Simpul& s) {
  for (auto* o : s.objek()) o->setCastShadows(false);
  for (auto& a : s.anak()) tanpa_bayangan(*a);
}

// Every channel halved.
std::string gelap_separuh(const std::string& warna) {
  const Ogre::ColourValue c = mesin::warna(warna);
  auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)) / 2; };
  char t[8];
  std::snprintf(t, sizeof t, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
  return t;
}

// The host part of an http(s) address ("https://meet.example:8443/x" gives "meet.example").
std::string nama_host(const std::string& alamat) {
  std::string h = alamat;
  if (auto i = h.find("://"); i != std::string::npos) h = h.substr(i + 3);
  h = h.substr(0, h.find_first_of("/?#"));
  if (auto i = h.rfind('@'); i != std::string::npos) h = h.substr(i + 1);
  if (!h.empty() && h.front() == '[') return h.substr(1, h.find(']') - 1);
  return h.substr(0, h.find(':'));
}

// One booth as the hall shows it: name, id, room, state and texts made whole, whoever made the
// record (the feed's reader fills them; a record built in code may leave them out).
DataBooth booth_lengkap(const DataBooth& asal, int nomor, const std::string& ruang_dasar) {
  DataBooth b = asal;
  b.nomor = nomor;
  if (b.nama.empty()) b.nama = "Booth " + std::to_string(nomor);
  if (b.id.empty()) b.id = std::to_string(nomor);
  b.ruang = ruang_dasar + "-booth-" + b.id;
  b.x = std::isfinite(b.x) ? std::clamp(b.x, 0.0, 100.0) : 50.0;
  b.y = std::isfinite(b.y) ? std::clamp(b.y, 0.0, 100.0) : 50.0;
  b.sponsor_bio = baca_acara::potong_karakter(baca_acara::rapikan(b.sponsor_bio), 160);
  if (!b.sponsor_nama.empty()) b.keadaan = DataBooth::Keadaan::disponsori;
  else if (b.status == "LOCKED") b.keadaan = DataBooth::Keadaan::dipesan;
  else b.keadaan = DataBooth::Keadaan::tersedia;
  return b;
}

const char* warna_booth(DataBooth::Keadaan k) {
  switch (k) {
    case DataBooth::Keadaan::disponsori:
      return WARNA_DISPONSORI;
    case DataBooth::Keadaan::dipesan:
      return WARNA_DIPESAN;
    case DataBooth::Keadaan::tersedia:
      break;
  }
  return WARNA_TERSEDIA;
}

}  // namespace

V Dunia::titik_booth(double x_persen, double y_persen) {
  const double x = std::clamp(x_persen, 0.0, 100.0), y = std::clamp(y_persen, 0.0, 100.0);
  return ASAL_HALL + V(BOOTH_X0 + BOOTH_LEBAR_X * static_cast<float>(x) / 100, 0,
                       BOOTH_Z0 + BOOTH_LEBAR_Z * static_cast<float>(y) / 100);
}

void Dunia::_langkah_hall() { _hall(ASAL_HALL); }

void Dunia::_hall(const V& a) {
  // The hall is merged on its own, in one cell: spread over the city's cells (it straddles four)
  // its dozen materials would cost four times the draws.
  auto* g = _hall_grup = tambah<mesin::Simpul>("hall");
  auto* lantai = g->tambah<mesin::Jala>(mesin::bentuk::kotak({2 * SETENGAH_PANJANG, 0.08f, 2 * SETENGAH_LEBAR}),
                                        _bahan_tekstur("karpet", "#8a92b8", 0.35f, 0.7f));
  lantai->atur_posisi(a + V(0, 0.04f, 0));
  for (const Kotak& k : DINDING) _kotak(k.ukuran, a + k.pos, k.warna, k.padat, k.nyala, g);

  // Over the doorway, outside, and the district sign beside it.
  _tulisan("EVENT HALL", a + V(17.3f, 7.2f, 0), 130, false, KE_TIMUR, g);
  _label_acara[0] = _tulisan("No active event", a + V(17.3f, 5.0f, 0), 60, false, KE_TIMUR, g);
  _papan("EVENT HALL", "Virtual Job Fair & Events", a + V(23, 12, 7));

  // On the stage's backdrop.
  _label_acara[1] = _tulisan("No active event", a + V(-16.4f, 3.6f, 0), 70, false, KE_TIMUR, g);
  _tulisan("MAIN STAGE", a + V(-16.4f, 5.6f, 0), 60, false, KE_TIMUR, g);
  _layar_meet = _tulisan("Telvira Meet", a + V(-16.4f, 2.2f, 0), 34, false, KE_TIMUR, g);
  _layar_meet->atur_warna(mesin::warna(WARNA_MEET));

  _hall_lengkap(a, SETENGAH_PANJANG, SETENGAH_LEBAR);

  for (int n = 1; n <= 2; ++n) {
    const float s = n == 1 ? -1.0f : 1.0f;  // room 1 on the north side
    for (const Kotak& k : WAWANCARA)
      _kotak(k.ukuran, a + V(k.pos.x, k.pos.y, s * k.pos.z), k.warna, k.padat, k.nyala, g);
    _tulisan("INTERVIEW ROOM " + std::to_string(n), a + V(-11.65f, 3.4f, s * Z_WAWANCARA), 40, false, KE_TIMUR, g);
  }

  const V k = a + KIOS;
  _kotak({1.2f, 1.4f, 0.6f}, k + V(0, 0.7f, 0), WARNA_GELAP, true, 0, g);
  _kotak({1.0f, 0.7f, 0.08f}, k + V(0, 1.75f, 0.2f), WARNA_UNGU, false, 1.5f, g);
  _tulisan("SELECT EVENT", k + V(0, 2.6f, 0), 50, true, 0, g);
  Zona kios;
  kios.jenis = "kios";
  kios.pos = k;
  kios.r = R_KIOS;
  zona.push_back(kios);

  _hall_isi(a);
  _gabung_grup(*g);
  g->atur_dinamis(true);  // merged already: the city's batching leaves it be
  _booth = _grup_gerak("booth");
  _tiap_bingkai([this](double) { _label_berikut(); });
}

void Dunia::_hall_lengkap(const V& a, float setengah_panjang, float setengah_lebar) {
  const float dinding_dalam = setengah_lebar - 0.3f;  // the screens hang on the walls' inner faces
  mesin::Simpul* g = _hall_grup ? _hall_grup : this;
  for (float s : {-1.0f, 1.0f}) {
    Isi::taruh(*g, "furnitur/speaker", a + V(-12.4f, 0.6f, 6.4f * s), KE_TIMUR, 3.0f, true);
    _kotak({0.1f, 2.4f, 0.9f}, a + V(setengah_panjang + 1.3f, 1.2f, 4.6f * s), WARNA_UNGU, false, 0.6f, g);
    tulisan_polos(*g, "WELCOME", a + V(setengah_panjang + 1.37f, 1.6f, 4.6f * s), 24, KE_TIMUR);
    _kotak({4.0f, 2.2f, 0.1f}, a + V(4.0f, 3.6f, dinding_dalam * s), WARNA_LAYAR, false, 0.8f, g);
    _tulisan("TELVIRA EVENT", a + V(4.0f, 3.6f, (dinding_dalam - 0.07f) * s), 50, false, s < 0 ? 0 : PI, g);
  }
  _kotak({0.6f, 1.1f, 0.8f}, a + V(-13.2f, 1.15f, -2.2f), WARNA_GELAP, true, 0, g);  // lectern
  _kotak({0.25f, 0.25f, 14}, a + V(-11.6f, 5.4f, 0), WARNA_GELAP, false, 0, g);      // lighting bar
  for (int i = 0; i < 6; ++i) _kotak(V(0.3f), a + V(-11.6f, 5.15f, -6.0f + 2.4f * i), "#fff4d6", false, 2.5f, g);

  const V r = a + REGISTRASI;
  _kotak({0.7f, 1.0f, 2.4f}, r + V(0, 0.5f, 0), "#f2efe9", true, 0, g);
  _kotak({0.72f, 0.12f, 2.42f}, r + V(0, 1.06f, 0), WARNA_UNGU, false, 1.2f, g);
  Isi::taruh(*g, "furnitur/chairDesk", r + V(-0.9f, 0, 0), KE_TIMUR);
  _tulisan("REGISTRATION", r + V(0, 2.4f, 0), 50, true, 0, g);
}

void Dunia::_hall_isi(const V& a) {
  mesin::Simpul* g = _hall_grup ? _hall_grup : this;
  // Props are drawn one by one: the 27 seats cast no shadow, or they would be drawn twice.
  for (float x : BARIS_KURSI)
    for (int i = 0; i < KURSI_PER_BARIS; ++i)
      if (auto* kursi = Isi::taruh(*g, "furnitur/chairModernFrameCushion", a + V(x, 0, -5.0f + 1.25f * i), -PI / 2))
        tanpa_bayangan(*kursi);
  for (const Prop& p : TANAMAN) Isi::taruh(*g, p.nama, a + p.pos, p.yaw, p.skala);
}

void Dunia::_panji_hall(const V& a) {
  auto* g = tambah<mesin::Simpul>("panji hall");  // merged on their own, as the hall is
  for (int i = 0; i < 4; ++i) {
    const bool utara = i % 2 == 0;  // even banners along the north wall, odd along the south
    const float yaw = utara ? 0 : PI, depan = utara ? 1.0f : -1.0f;
    const V p = a + V(-7.0f + 6.5f * i, 0, utara ? -12.2f : 12.2f);
    _kotak({0.12f, 8.5f, 0.12f}, p + V(0, 4.25f, 0), WARNA_GELAP, false, 0, g);
    _kotak({1.8f, 3.0f, 0.1f}, p + V(0, 6.6f, 0), "#1c2233", false, 0, g)->atur_yaw(yaw);
    _logo(g, p + V(0, 7.45f, 0.08f * depan), 0.9f, yaw, 0.4f);
    tulisan_polos(*g, NAMA_BARIS[i], p + V(0, 6.2f, 0.07f * depan), 48, yaw);
  }
  _gabung_grup(*g);
  g->atur_dinamis(true);
}

void Dunia::_acara_kosong() { isi_acara(DataAcara{}); }

void Dunia::isi_acara(const DataAcara& e) {
  if (!_booth) return;  // no hall to show it in
  // At once, not at the end of the frame: the new booths stand where the old ones stood. Signs
  // are set aside first: a new booth showing the same text takes one over instead of drawing it
  // again (the feed shows the same event every few minutes); the rest go at the end.
  _antrian_label.clear();
  _tanda_cadangan.clear();
  while (!_booth->anak().empty()) {
    auto anak = _booth->lepas_anak(_booth->anak().back().get());
    if (dynamic_cast<mesin::Label*>(anak.get())) _tanda_cadangan.push_back(std::move(anak));
  }
  std::erase_if(zona, [](const Zona& z) { return z.jenis == "booth" || z.acara; });

  const std::string judul = e.judul_label();
  for (auto* l : _label_acara) _ganti_teks(l, judul);

  const std::string ruang = e.ruang_dasar();
  const std::string tautan = e.tautan_meet();
  const std::string mode = e.mode_kapital();
  std::string garis = "Telvira Meet";
  if (!mode.empty()) garis += " · " + mode;
  garis += " · " + (tautan.empty() ? nama_host(BASIS_MEET) + " · room " + ruang : tautan);
  _ganti_teks(_layar_meet, garis);

  const V a = ASAL_HALL;
  Zona panggung;
  panggung.jenis = "meet";
  panggung.pos = a + PANGGUNG_ZONA;
  panggung.r = R_PANGGUNG;
  panggung.ruang = ruang;
  panggung.url = tautan;
  panggung.judul = e.judul_panggung();
  panggung.acara = true;
  zona.push_back(panggung);
  for (int n = 1; n <= 2; ++n) {
    Zona w;
    w.jenis = "meet";
    w.pos = a + V(X_WAWANCARA, 0, (n == 1 ? -1 : 1) * Z_WAWANCARA);
    w.r = R_WAWANCARA;
    w.ruang = ruang + "-wawancara-" + std::to_string(n);
    w.judul = "Interview Room " + std::to_string(n);
    w.acara = true;
    zona.push_back(w);
  }

  int nomor = 0;
  for (const DataBooth& asal : e.booth) {
    const DataBooth b = booth_lengkap(asal, ++nomor, ruang);
    const V p = titik_booth(b.x, b.y);
    _booth_bangun(p, warna_booth(b.keadaan), b.teks_papan());
    Zona z;
    z.jenis = "booth";
    z.pos = p + V(0, 0, BOOTH_ZONA_DEPAN);
    z.r = R_BOOTH;
    z.info = b.info();
    z.ruang = b.ruang;
    z.judul = b.nama;
    zona.push_back(z);
  }
  _tanda_cadangan.clear();
  // A few booths of a few colours: merged, they cost a draw or two instead of three each.
  if (nomor > 0) mesin::Gabungan::gabung(*_booth, 0);
}

// Drawing a label's text costs a few milliseconds, more than a whole refill may take; labels
// whose text changes are redrawn one per frame after it, in order.
void Dunia::_ganti_teks(mesin::Label* label, const std::string& teks) {
  if (!label || label->teks() == teks) return;
  _antrian_label.push_back([label, teks] { label->atur_teks(teks); });
}

void Dunia::_label_berikut() {
  if (_antrian_label.empty()) return;
  auto kerja = std::move(_antrian_label.front());
  _antrian_label.erase(_antrian_label.begin());  // a dozen entries at most
  kerja();
}

void Dunia::selesaikan_label_acara() {
  while (!_antrian_label.empty()) _label_berikut();
}

void Dunia::_booth_bangun(const V& p, const std::string& warna, const std::string& teks) {
  if (!_booth) return;
  _kotak({2.8f, 0.03f, 2.4f}, p + V(0, 0.1f, 0.2f), gelap_separuh(warna), false, 0, _booth);
  _kotak_booth({2.0f, 0.9f, 0.6f}, p + V(0, 0.45f, 0.5f), WARNA_GELAP);
  _kotak_booth({2.8f, 2.4f, 0.12f}, p + V(0, 1.2f, -0.9f), warna);
  const V pos = p + V(0, 1.6f, -0.82f);
  for (auto& c : _tanda_cadangan) {
    if (!c || static_cast<mesin::Label&>(*c).teks() != teks) continue;
    _booth->tambah_anak(std::move(c))->atur_posisi(pos);
    return;
  }
  _antrian_label.push_back([this, pos, teks] {
    mesin::SpesLabel s;  // the shared label look, wrapped within the panel
    s.teks = teks;
    s.ukuran_font = 36;
    s.ukuran_piksel = 0.01f;
    s.garis = 12;
    s.warna_garis = mesin::warna("#10162a");
    s.lebar_bungkus = BUNGKUS_BOOTH;
    _booth->tambah<mesin::Label>(s)->atur_posisi(pos);
  });
}

// A solid box of a booth. Its body follows the node and goes with it, and it is placed now, as
// booths are built after the world's own bodies were put in place.
void Dunia::_kotak_booth(const V& ukuran, const V& pos, const std::string& warna) {
  auto* node = _booth->tambah<mesin::Simpul>("padat");
  node->atur_posisi(pos);
  node->tambah<mesin::Jala>(mesin::bentuk::kotak(ukuran), _bahan(warna));
  if (const mesin::IdBadan id = fisika().tambah_kotak(ukuran)) {
    fisika().ikuti_node(id, node->ogre(), false);
    fisika().selaraskan(id);
  }
}

}  // namespace skrip
