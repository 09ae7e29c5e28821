// Stores and the tenant table: the ring of eight stores on every enclosed storey, their fronts,
// signs and store zones, the extras of the named stores, and the ground floor's brand showrooms.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <OgreEntity.h>

#include "mesin/aset/model.hpp"
#include "mesin/grafis/bahan.hpp"
#include "skrip/dunia.hpp"
#include "skrip/isi.hpp"

namespace skrip {

using V = Ogre::Vector3;

namespace {

// Builds the stores of each enclosed storey from the TOKO table. _toko_lantai sets the partition
// walls and calls _toko for each of the eight stores; that builds the front, picks the interior by
// kind and adds the store's zones to the shared zona list. Names tie the tables together: a
// brand's colour and goods, and the extras of a few stores, are found by comparing text. The front
// hangs on the world node and the interior on the store's own node g, so the closing passes over g
// for text range, prop range and shadows touch the interior only and have to run last.
constexpr float PI = 3.14159265358979f;
constexpr float DERAJAT = PI / 180.0f;

// Partition walls bound all ten slots, slot 0 and slot 6 included.
constexpr int DINDING = 10;
// Walls stand at 72°, 108° and so on, which puts the middle of the first slot at 90°. Half a step,
// 18°, is the reach of a store to either side.
constexpr float SUDUT_DINDING0 = 72.0f, LANGKAH_DINDING = 36.0f;
constexpr const char* WARNA_DINDING = "#e9edf3";

// The glazed front: three panes either side of a 10° doorway.
constexpr float SETENGAH_PINTU = 5.0f * DERAJAT;
// 5° of half doorway plus 12.5° of glass ends at 17.5°, half a degree short of the partition wall
// at 18°.
constexpr float LEBAR_KACA_SUDUT = 12.5f * DERAJAT;
constexpr int KACA_PER_SISI = 3;

// A sign's name: up to this many characters at the large size.
constexpr std::size_t NAMA_PENDEK = 14;
constexpr int UKURAN_NAMA_BRAND = 62, UKURAN_NAMA = 46, UKURAN_NAMA_PANJANG = 32;

// Names the program compares against.
constexpr std::string_view TOKO_MEET = "TELVIRA MEET";
// These must match the TOKO entries letter for letter. A renamed store would still be built, but
// lose its extras without any error.
constexpr std::string_view TOKO_AI = "TELVIRA AI";
constexpr std::string_view TOKO_DATA = "AI & DATA SCIENCE";

// Goods of one brand showroom: on its two podiums and on its side shelves.
struct Barang {
  // The lists are only views of arrays that live as long as the static tables below. Copying a
  // Barang does not copy its goods, so don't keep one built from a temporary.
  const char* nama;
  std::initializer_list<const char*> podium;
  std::initializer_list<const char*> rak;
};

// A kind may appear more than once; each mention is one more piece on the podium or one more place
// in the shelf sequence.
const Barang BARANG[] = {
    {"NOVALAP", {"laptop", "monitor"}, {"kotak", "laptop", "kotak", "router"}},
    {"MONOLITH", {"laptop", "hp", "tablet"}, {"hp", "tablet", "kotak", "hp"}},
    {"AZUREX", {"laptop", "monitor"}, {"router", "kotak", "laptop", "kotak"}},
    {"GREENRACK", {"server"}, {"router", "kotak", "router", "kotak"}},
    {"REDLINE", {"laptop", "tablet"}, {"kotak", "tablet", "laptop", "kotak"}},
    {"SKYPRINT", {"printer", "laptop"}, {"printer", "kotak", "kotak", "printer"}},
    {"CARRYON", {"tas", "tas"}, {"tas", "kotak", "tas", "tas"}},
    {"LINKWIRE", {"kabel", "router", "kabel"}, {"kabel", "kotak", "kabel", "kabel"}},
};
// Stands in for a brand without an entry. Its shelf list must not be empty, because _isi_brand
// takes a remainder by the list's size.
const Barang BARANG_LAIN = {"", {"laptop"}, {"kotak"}};

const Barang& barang_dari(std::string_view nama) {
  for (const Barang& b : BARANG)
    if (nama == b.nama) return b;
  return BARANG_LAIN;
}

float rad(float derajat) { return derajat * DERAJAT; }

void tanpa_garis(mesin::Label* l) {
  if (l) l->atur_garis(0, mesin::warna("#10162a"));
}

// Inside a store the sun is mostly kept off by the slab above; the furnishings' shadows would cost
// a second pass over the storey's many small pieces for little to see.
void tanpa_bayangan(mesin::Simpul& akar) {
  // Primitive pieces and catalogue models switch shadows off by different calls, so the node's
  // type is tested first. The recursion goes on below either kind.
  if (auto* j = dynamic_cast<mesin::Jala*>(&akar)) j->atur_bayangan(false);
  else if (auto* e = mesin::entitas(akar)) e->setCastShadows(false);
  for (const auto& a : akar.anak()) tanpa_bayangan(*a);
}

// Catalogue props only: primitive pieces are merged into the static batches, and a piece with a
// range of its own would stay out of them.
void jarak_prop(mesin::Simpul& akar, float jarak) {
  if (!dynamic_cast<mesin::Jala*>(&akar) && mesin::entitas(akar)) akar.atur_jarak(jarak, Dunia::MARGIN_DALAM);
  for (const auto& a : akar.anak()) jarak_prop(*a, jarak);
}

}  // namespace

// Rows are storeys from 0 up; the position within a row selects the ring slot through TOKO_SLOT.
// The second text picks the interior, and only "brand" is handled by _isi_brand.
const std::array<std::array<Dunia::Toko, 8>, Dunia::TERTUTUP> Dunia::TOKO = {{
    {{{"NOVALAP", "brand"},
      {"MONOLITH", "brand"},
      {"AZUREX", "brand"},
      {"GREENRACK", "brand"},
      {"REDLINE", "brand"},
      {"SKYPRINT", "brand"},
      {"CARRYON", "brand"},
      {"LINKWIRE", "brand"}}},
    {{{"FAST & FIXED", "layanan"},
      {"PURNAKREASI", "studio"},
      {"TELVIRA MEET", "rapat"},
      {"TELVIRA AI", "ai"},
      {"BUSINESS SOFTWARE", "layanan"},
      {"INFRA & CLOUD", "layanan"},
      {"CYBER SECURITY", "layanan"},
      {"PURNARENTAL", "layanan"}}},
    {{{"PURNADAYA ACADEMY", "kelas"},
      {"POS & ERP CLASS", "kelas"},
      {"PROGRAMMING", "kelas"},
      {"AI & DATA SCIENCE", "kelas"},
      {"CLOUD & DEVOPS", "kelas"},
      {"CYBERSECURITY LAB", "kelas"},
      {"UX/UI & GAME DEV", "kelas"},
      {"LIBRARY", "buku"}}},
    {{{"TECH NEWS", "ekspo"},
      {"LIVE COVERAGE", "studio"},
      {"AI & AUTOMATION", "ekspo"},
      {"BUSINESS & ERP", "ekspo"},
      {"CYBER SECURITY TALK", "ekspo"},
      {"PC & GAMING", "ekspo"},
      {"TECH PODCAST", "podcast"},
      {"TECH EVENTS", "ekspo"}}},
    {{{"JOB BOARD", "talenta"},
      {"TALENT DATABASE", "talenta"},
      {"INTERVIEW ROOM", "rapat"},
      {"NETWORK TECHNICIAN", "talenta"},
      {"SYSTEM ADMIN", "talenta"},
      {"APP DEVELOPER", "talenta"},
      {"DATA ANALYST", "talenta"},
      {"CAREER LOUNGE", "lounge"}}},
    {{{"LAPTOP-AS-A-SERVICE", "layanan"},
      {"SERVER-AS-A-SERVICE", "layanan"},
      {"EVENT & MEETING GEAR", "layanan"},
      {"PRINTER-AS-A-SERVICE", "layanan"},
      {"CLOUD BUNDLE", "layanan"},
      {"SOFTWARE LICENSE", "layanan"},
      {"E-KATALOG GOV", "layanan"},
      {"PADI SOE MARKET", "layanan"}}},
    {{{"TRADE-IN", "bursa"},
      {"IT UPGRADE", "bursa"},
      {"CORPORATE BUYBACK", "bursa"},
      {"DEVICE CHECK", "bursa"},
      {"CERTIFIED PRE-OWNED", "bursa"},
      {"IT ASSET AUCTION", "bursa"},
      {"EXCHANGE CAFE", "kafe"},
      {"CONSULTATION", "rapat"}}},
    {{{"RECEPTION", "resepsi"},
      {"WORKSPACE A", "kerja"},
      {"WORKSPACE B", "kerja"},
      {"MEETING ROOM", "rapat-kantor"},
      {"WORKSPACE C", "kerja"},
      {"CREATIVE ZONE", "kreatif"},
      {"LOUNGE", "lounge-kantor"},
      {"PANTRY", "pantry"}}},
}};

const std::array<Dunia::Brand, 8> Dunia::BRAND = {{
    {"NOVALAP", "#0076CE"},
    {"MONOLITH", "#1d1d1f"},
    {"AZUREX", "#00539B"},
    {"GREENRACK", "#01A982"},
    {"REDLINE", "#E2231A"},
    {"SKYPRINT", "#0096D6"},
    {"CARRYON", "#c8102e"},
    {"LINKWIRE", "#2b2f36"},
}};

// Gives null for an unknown name, which warna_toko turns into the storey's colour.
const char* Dunia::warna_brand(std::string_view nama) {
  for (const Brand& b : BRAND)
    if (nama == b.nama) return b.warna;
  return nullptr;
}

std::string Dunia::warna_toko(int n, const std::string& nama, const std::string& jenis) {
  // The storey number is clamped, so an n outside the table takes the colour of the nearest storey
  // instead of reading past the ends.
  const char* lantai = LANTAI[std::clamp(n, 0, JUMLAH_LANTAI - 1)].warna;
  if (jenis != "brand") return lantai;
  const char* brand = warna_brand(nama);
  return brand ? brand : lantai;
}

std::string Dunia::campur_putih(const std::string& warna, float f) {
  const Ogre::ColourValue c = mesin::warna(warna);
  // Moves a channel the fraction f of the way to white: with f = 0.85 a channel at 0 becomes 217
  // (d9), and one at 255 stays.
  auto kanal = [f](float v) { return static_cast<int>(std::lround((v + (1.0f - v) * f) * 255.0f)); };
  // Room for exactly "#rrggbb" and the closing zero, so f and the channels must stay within 0 to
  // 1.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", kanal(c.r), kanal(c.g), kanal(c.b));
  return buf;
}

void Dunia::_toko_lantai(int n, float y) {
  // TOKO has rows for the enclosed storeys only; other storeys get neither walls nor stores.
  if (n < 0 || n >= TERTUTUP) return;
  for (int i = 0; i < DINDING; ++i) {
    const float a = rad(SUDUT_DINDING0 + LANGKAH_DINDING * i);
    _kotak({0.16f, 3.7f, 5.6f}, _di_cincin(a, R_TOKO, y + 1.85f), WARNA_DINDING)->atur_yaw(_yaw_keluar(a));
  }
  for (int j = 0; j < 8; ++j) {
    // j counts the stores, not the ring slots: there are ten slots and eight stores, so the angle
    // has to come through TOKO_SLOT.
    const Toko& t = TOKO[n][j];
    _toko(n, _sudut_slot(TOKO_SLOT[j]), y, t.nama, t.jenis);
  }
}

void Dunia::_toko(int n, float a, float y, const std::string& nama, const std::string& jenis) {
  const bool brand = jenis == "brand";
  const std::string c = warna_toko(n, nama, jenis);
  const float yaw_toko = _yaw_ke_pusat(a);

  // 1. The store frame: +Z to the corridor, +X toward increasing ring angle.
  auto* g = tambah<mesin::Simpul>("toko");
  // Everything hung on g below uses store coordinates, with the floor at y = 0. Later steps that
  // convert from g to the world need these two calls done first.
  g->atur_posisi(_di_cincin(a, R_TOKO, y));
  g->atur_yaw(yaw_toko);

  // 2. The glazed front; the doorway between a - 5° and a + 5° is always open.
  const float lebar_kaca = 2 * R_KORIDOR * std::sin(LEBAR_KACA_SUDUT / (2 * KACA_PER_SISI)) + 0.02f;
  const std::string warna_tiang = brand ? c : "#c3c9d6";
  const float nyala_tiang = brand ? 1.4f : 0;
  for (float s : {-1.0f, 1.0f}) {
    for (int i = 0; i < KACA_PER_SISI; ++i) {
      // The half step puts each pane at the middle of its share: 7.08°, 11.25° and 15.42° from the
      // store's centre line, mirrored by s.
      const float aa = a + s * (SETENGAH_PINTU + LEBAR_KACA_SUDUT * (i + 0.5f) / KACA_PER_SISI);
      auto* panel = tambah<mesin::Simpul>("kaca_toko");
      panel->atur_posisi(_di_cincin(aa, R_KORIDOR, y));
      panel->atur_yaw(_yaw_keluar(aa));
      _kaca({lebar_kaca, 2.9f, 0.06f}, {0, 1.55f, 0}, true, panel);
    }
    const float at = a + s * SETENGAH_PINTU;
    _kotak({0.14f, 3.0f, 0.16f}, _di_cincin(at, R_KORIDOR, y + 1.5f), warna_tiang, false, nyala_tiang)
        ->atur_yaw(PI / 2 - at);
  }

  // 3. Fascia and the light strip under it.
  _busur_kotak(12.18f, a - rad(18), a + rad(18), y + 3.38f, 0.72f, 0.14f, brand ? c : "#1f2638", brand ? 1.2f : 0);
  _busur_kotak(12.1f, a - rad(17), a + rad(17), y + 2.99f, 0.07f, 0.05f, brand ? "#ffffff" : c, 2.0f);

  // 4. The name sign, read from the corridor.
  const int ukuran = brand ? UKURAN_NAMA_BRAND : (nama.size() <= NAMA_PENDEK ? UKURAN_NAMA : UKURAN_NAMA_PANJANG);
  auto* papan_nama = _tulisan(nama, _di_cincin(a, 11.7f, y + 3.38f), ukuran, false, yaw_toko);
  tanpa_garis(papan_nama);
  // The sign hangs on the world node, out of reach of the _jarak_tulisan pass over g, so it gets
  // its own range here.
  papan_nama->atur_jarak(JARAK_NAMA_TOKO, MARGIN_DALAM);

  // 5. Floor tint, threshold strip, ceiling spots.
  _kotak({6.4f, 0.02f, 5.0f}, {0, 0.13f, 0}, campur_putih(c, 0.85f), false, 0, g);
  // Lies partly over the tint; its top is about 1.25 cm higher, so the two don't flicker.
  _kotak({2.4f, 0.025f, 0.4f}, {0, 0.14f, 2.5f}, c, false, 1.2f, g);
  for (float x : {-1.8f, 0.0f, 1.8f}) _silinder(0.18f, 0.18f, 0.03f, {x, 3.62f, -0.3f}, "#fff4d6", false, 2.5f, g);

  // 6. The interior by kind.
  if (brand) _isi_brand(*g, nama, c);
  else if (!_isi_konsep(*g, jenis, c, nama)) Isi::isi_toko(*g, jenis);

  // 7. The store's own zone, in the corridor.
  Zona z;
  z.jenis = "toko";
  z.pos = _di_cincin(a, R_ZONA_TOKO, y);
  z.r = 1.4f;
  z.lantai = n;
  z.nama = nama;
  zona.push_back(z);

  // 8.–10. The named stores.
  if (nama == TOKO_MEET) {
    // A second zone, in addition to the corridor one, placed inside the store at its centre.
    Zona m;
    m.jenis = "meet";
    m.pos = _di_cincin(a, R_TOKO, y);
    m.r = 2.4f;
    m.ruang = "metaverse-mall-solusi";
    m.judul = "Telvira Meet Room L1";
    zona.push_back(m);
  }
  // The board is placed in world coordinates, hence the conversion of a point near the back wall
  // out of the store's frame.
  if (nama == TOKO_AI) _papan_interaktif("mall-ai", g->ke_dunia({0, 0, -2.55f}), yaw_toko, 3.0f);
  if (nama == TOKO_AI || nama == TOKO_DATA) {
    for (int i = 0; i < 3; ++i) {
      const float x = -1.6f + 1.6f * i;
      _silinder(0.45f, 0.45f, 0.75f, {x, 0.375f, 0.6f}, "#d5dae4", false, 0, g);
      auto* robot = robot_pemandu();
      // Moved into the store before it is positioned, so the numbers below count in the store's
      // frame: 0.75 is the top of the pedestal.
      robot->pindah_ke(*g);
      robot->atur_posisi({x, 0.75f, 0.6f});
      robot->atur_skala(0.8f);
    }
  }
  // These three passes only reach what already hangs on g. Furnishings added after them would keep
  // their own range and shadows.
  _jarak_tulisan(*g, JARAK_TULISAN_DALAM);
  jarak_prop(*g, JARAK_PROP_DALAM);
  tanpa_bayangan(*g);
}

// Covers the given node and all its descendants, and overrides a range a label was given earlier.
void Dunia::_jarak_tulisan(mesin::Simpul& akar, float jarak) {
  if (auto* l = dynamic_cast<mesin::Label*>(&akar)) l->atur_jarak(jarak, MARGIN_DALAM);
  for (const auto& a : akar.anak()) _jarak_tulisan(*a, jarak);
}

void Dunia::_isi_brand(mesin::Simpul& g, const std::string& nama, const std::string& c) {
  const Barang& b = barang_dari(nama);

  // 1. The back wall display.
  _kotak({5.8f, 2.7f, 0.12f}, {0, 1.75f, -2.6f}, "#10162a", false, 0, &g);
  // The layers step forward so that none coincide: the dark panel's face is at -2.54, the coloured
  // one's at -2.50 and the text at -2.48.
  _kotak({5.5f, 2.4f, 0.04f}, {0, 1.75f, -2.52f}, c, false, 0.9f, &g);
  tanpa_garis(_tulisan(nama, {0, 2.0f, -2.48f}, 120, false, 0, &g));
  // The two escapes are the UTF-8 bytes of a middle dot. The space after them matters: a hex digit
  // there would be read as part of the escape.
  auto* sub = _tulisan("Featured Brand \xc2\xb7 Telvira Mall", {0, 1.4f, -2.48f}, 30, false, 0, &g);
  tanpa_garis(sub);
  sub->atur_warna(mesin::warna("#e8f2ff"));

  // 2. Side shelves, goods turned toward the store's middle.
  const std::vector<const char*> rak(b.rak);
  for (float sx : {-1.0f, 1.0f}) {
    // sx mirrors the whole side. Subtracting a multiple of sx from x always moves a piece toward
    // the middle of the store.
    const float x = 3.3f * sx;
    _kotak({0.5f, 2.5f, 3.0f}, {x + 0.08f * sx, 1.25f, -0.7f}, "#f4f6fb", true, 0, &g);
    _kotak({0.06f, 2.3f, 2.9f}, {x - 0.17f * sx, 1.25f, -0.7f}, c, false, 0.5f, &g);
    for (int tk = 0; tk < 3; ++tk) {
      const float yy = 0.62f + 0.68f * tk;
      _kotak({0.5f, 0.04f, 2.9f}, {x - 0.25f * sx, yy, -0.7f}, "#ffffff", false, 0.3f, &g);
      for (int j = 0; j < 4; ++j)
        _barang(g, rak[(j + tk) % rak.size()], {x - 0.3f * sx, yy + 0.02f, -1.8f + 0.72f * j}, -sx * PI / 2, c);
    }
  }

  // 3. Two podiums with their goods in a small circle.
  const std::vector<const char*> podium(b.podium);
  for (float px : {-1.25f, 1.25f}) {
    _silinder(0.7f, 0.75f, 0.9f, {px, 0.45f, 0.6f}, "#f7f8fb", true, 0, &g);
    _cincin(0.76f, 0.05f, {px, 0.06f, 0.6f}, c, 2.0f, &g);
    const int m = static_cast<int>(podium.size());
    for (int j = 0; j < m; ++j) {
      // Spreads m goods evenly round the podium: two stand opposite each other at 0.3 m either
      // side, three are 120° apart, and a single one stands 0.3 m off the middle.
      const float t = 2 * PI * j / m;
      _barang(g, podium[j], {px + 0.3f * std::cos(t), 0.9f, 0.6f + 0.25f * std::sin(t)}, PI + 0.3f * t, c);
    }
  }

  // 4. The counter.
  _kotak({2.0f, 1.0f, 0.6f}, {0, 0.5f, -1.75f}, "#ffffff", true, 0, &g);
  _kotak({2.02f, 0.08f, 0.62f}, {0, 0.98f, -1.75f}, c, false, 1.4f, &g);
  // 1.02 is the top of the coloured band, 0.98 plus half its 0.08 height.
  Isi::taruh(g, "furnitur/laptop", {0.75f, 1.02f, -1.7f}, 0, 1.4f);
}

// Builds one article on a node of its own. The shapes start at about y = 0, so pos is the point on
// the shelf or podium where it stands. An unknown kind leaves the node empty.
void Dunia::_barang(mesin::Simpul& induk, const std::string& jenis, const V& pos, float yaw, const std::string& c) {
  auto* g = induk.tambah<mesin::Simpul>("barang");
  g->atur_posisi(pos);
  g->atur_yaw(yaw);
  if (jenis == "laptop") {
    Isi::taruh(*g, "furnitur/laptop", V::ZERO, PI, 1.5f, false, 30);
  } else if (jenis == "monitor") {
    Isi::taruh(*g, "furnitur/computerScreen", V::ZERO, PI, 1.4f, false, 30);
  } else if (jenis == "hp" || jenis == "tablet") {
    const bool hp = jenis == "hp";
    const float w = hp ? 0.09f : 0.22f, h = hp ? 0.17f : 0.16f;
    _kotak({0.06f, 0.03f, 0.06f}, {0, 0.015f, 0}, "#c3c9d6", false, 0, g);
    _kotak({w, h, 0.012f}, {0, 0.11f, 0}, "#1f2638", false, 0, g)->atur_rotasi({-0.25f, 0, 0});
    // The screen has the same tilt as the body and sits slightly in front of it, smaller all round
    // so that a dark rim stays visible.
    _kotak({w - 0.012f, h - 0.02f, 0.004f}, {0, 0.11f, 0.008f}, c, false, 1.6f, g)->atur_rotasi({-0.25f, 0, 0});
  } else if (jenis == "kotak") {
    _kotak({0.36f, 0.26f, 0.1f}, {0, 0.13f, 0}, "#ffffff", false, 0, g);
    _kotak({0.37f, 0.07f, 0.105f}, {0, 0.18f, 0}, c, false, 0.4f, g);
  } else if (jenis == "server") {
    _kotak({0.6f, 1.0f, 0.7f}, {0, 0.5f, 0}, "#1b1f29", false, 0, g);
    for (int k = 0; k < 6; ++k)
      _kotak({0.5f, 0.03f, 0.02f}, {0, 0.15f + 0.14f * k, 0.36f}, k % 2 == 0 ? "#01A982" : "#4ff0ff", false, 2.0f, g);
  } else if (jenis == "printer") {
    _kotak({0.48f, 0.24f, 0.38f}, {0, 0.12f, 0}, "#f4f6fb", false, 0, g);
    _kotak({0.36f, 0.03f, 0.2f}, {0, 0.255f, 0.04f}, "#2a3142", false, 0, g);
    _kotak({0.06f, 0.03f, 0.02f}, {0.16f, 0.2f, 0.2f}, c, false, 2.0f, g);
  } else if (jenis == "tas") {
    // One sphere squeezed into a bag: scaled to 0.25 m half height, it needs its centre at 0.24 to
    // rest on the surface.
    _bola(0.2f, {0, 0.24f, 0}, "#2a2f3a", 0, g)->atur_skala({0.9f, 1.25f, 0.55f});
    _kotak({0.22f, 0.1f, 0.03f}, {0, 0.2f, 0.11f}, c, false, 0.6f, g);
  } else if (jenis == "kabel") {
    _cincin(0.1f, 0.025f, {0, 0.03f, 0}, c, 0.6f, g);
    _cincin(0.07f, 0.02f, {0, 0.05f, 0}, "#2a2f3a", 0, g);
  } else if (jenis == "router") {
    _kotak({0.3f, 0.05f, 0.2f}, {0, 0.03f, 0}, "#1f2638", false, 0, g);
    for (float x : {-0.11f, 0.0f, 0.11f}) _kotak({0.015f, 0.16f, 0.015f}, {x, 0.13f, -0.08f}, "#1f2638", false, 0, g);
    _kotak({0.2f, 0.01f, 0.01f}, {0, 0.035f, 0.1f}, c, false, 2.0f, g);
  }
}

}  // namespace skrip
