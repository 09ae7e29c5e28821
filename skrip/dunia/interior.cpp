// Concept and catalogue store interiors: five kinds built from primitive shapes and holographic
// glass (classroom, service desk, expo stands, job board, trade-in exchange), and seven kinds
// furnished with catalogue props only. All in the store frame: +Z toward the doorway.
#include <cmath>
#include <string_view>

#include "mesin/grafis/bahan.hpp"
#include "skrip/dunia.hpp"
#include "skrip/isi.hpp"

namespace skrip {

using V = Ogre::Vector3;

namespace {

constexpr float PI = 3.14159265358979f;

// Calls atur_garis with a width of 0, so the colour passed beside it has no visible effect. A null
// label is accepted, which lets callers wrap a _tulisan call directly without a check of their
// own.
void tanpa_garis(mesin::Label* l) {
  if (l) l->atur_garis(0, mesin::warna("#10162a"));
}

// One catalogue prop of a store kind.
struct Perabot {
  // Matched as text against the store kind in isi_toko, so a row whose spelling differs from the
  // kind asked for is simply not placed.
  const char* jenis;
  const char* model;
  V pos;
  // Radians about the vertical axis, in the store frame. The rows are filled by position, so a row
  // that sets its own scale must also spell out yaw and padat, as the television and the coffee
  // cup do.
  float yaw = 0;
  bool padat = false;
  float skala = Isi::SKALA_PERABOT;
};

// Small items carry the height of the surface they stand on as a plain number: 0.84 for the desk
// screens, 0.74 for things on the round tables, 0.92 for the kitchen bar. Nothing derives these
// from the furniture, so a change of model or scale below an item means adjusting its y as well.
// Rows may stand in any order, since the whole table is scanned.
const Perabot KATALOG[] = {
    {"studio", "furnitur/desk", {0, 0, -1.6f}, PI, true},
    {"studio", "furnitur/computerScreen", {0, 0.84f, -1.8f}, PI},
    {"studio", "furnitur/speakerSmall", {0.6f, 0.84f, -1.8f}, PI},
    {"studio", "furnitur/chairDesk", {0, 0, -0.5f}, PI},
    {"studio", "furnitur/speaker", {-2.6f, 0, -2.0f}, 0, true},
    {"studio", "furnitur/speaker", {2.6f, 0, -2.0f}, 0, true},

    {"rapat", "furnitur/tableCross", {-0.95f, 0, -0.9f}, 0, true},
    {"rapat", "furnitur/tableCross", {0.95f, 0, -0.9f}, 0, true},
    {"rapat", "furnitur/chairModernCushion", {-1.4f, 0, -1.9f}, 0},
    {"rapat", "furnitur/chairModernCushion", {-1.4f, 0, 0.1f}, PI},
    {"rapat", "furnitur/chairModernCushion", {0, 0, -1.9f}, 0},
    {"rapat", "furnitur/chairModernCushion", {0, 0, 0.1f}, PI},
    {"rapat", "furnitur/chairModernCushion", {1.4f, 0, -1.9f}, 0},
    {"rapat", "furnitur/chairModernCushion", {1.4f, 0, 0.1f}, PI},
    {"rapat", "furnitur/televisionModern", {0, 1.3f, -2.6f}, 0, false, 3.0f},

    {"ai", "furnitur/deskCorner", {-2.3f, 0, -1.4f}, PI, true},
    {"ai", "furnitur/computerScreen", {-2.6f, 0.84f, -2.0f}, PI},
    {"ai", "furnitur/computerScreen", {-1.7f, 0.84f, -1.1f}, PI / 2},
    {"ai", "furnitur/chairDesk", {-2.6f, 0, -0.8f}, PI},
    {"ai", "furnitur/deskCorner", {2.3f, 0, -1.4f}, PI, true},
    {"ai", "furnitur/computerScreen", {2.0f, 0.84f, -2.0f}, PI},
    {"ai", "furnitur/computerScreen", {2.9f, 0.84f, -1.1f}, PI / 2},
    {"ai", "furnitur/chairDesk", {2.0f, 0, -0.8f}, PI},

    {"buku", "furnitur/bookcaseClosedWide", {-2.3f, 0, -2.3f}, 0, true},
    {"buku", "furnitur/bookcaseClosedWide", {-0.8f, 0, -2.3f}, 0, true},
    {"buku", "furnitur/bookcaseClosedWide", {0.8f, 0, -2.3f}, 0, true},
    {"buku", "furnitur/bookcaseClosedWide", {2.3f, 0, -2.3f}, 0, true},
    {"buku", "furnitur/tableRound", {-2.0f, 0, 0.8f}, 0, true},
    {"buku", "furnitur/books", {-2.0f, 0.74f, 0.8f}, 0.4f},
    {"buku", "furnitur/chair", {-2.9f, 0, 0.8f}, PI / 2},
    {"buku", "furnitur/loungeChair", {2.2f, 0, 0.8f}, -PI / 2},

    {"podcast", "furnitur/rugRound", {0, 0.02f, -0.8f}, 0},
    {"podcast", "furnitur/tableRound", {0, 0, -0.8f}, 0, true},
    {"podcast", "furnitur/radio", {0, 0.74f, -0.8f}, 0},
    {"podcast", "furnitur/chairCushion", {-1.0f, 0, -0.8f}, PI / 2},
    {"podcast", "furnitur/chairCushion", {1.0f, 0, -0.8f}, -PI / 2},
    {"podcast", "furnitur/lampSquareFloor", {2.6f, 0, -2.2f}, 0},
    {"podcast", "furnitur/speakerSmall", {-2.5f, 0, -2.3f}, 0},

    {"lounge", "furnitur/rugRounded", {0, 0.02f, -0.8f}, 0},
    {"lounge", "furnitur/loungeDesignSofa", {0, 0, -2.0f}, 0, true},
    {"lounge", "furnitur/tableCoffee", {0, 0, -0.6f}, 0, true},
    {"lounge", "furnitur/loungeChair", {-2.3f, 0, -0.4f}, PI / 2},
    {"lounge", "furnitur/loungeChair", {2.3f, 0, -0.4f}, -PI / 2},
    {"lounge", "furnitur/pottedPlant", {2.7f, 0, -2.3f}, 0},

    {"kafe", "furnitur/kitchenBar", {-2.4f, 0, -2.2f}, 0, true},
    {"kafe", "furnitur/kitchenBar", {-1.45f, 0, -2.2f}, 0, true},
    {"kafe", "furnitur/kitchenBar", {-0.5f, 0, -2.2f}, 0, true},
    {"kafe", "furnitur/kitchenCoffeeMachine", {-1.45f, 0.92f, -2.2f}, 0},
    {"kafe", "makanan/cup-coffee", {-0.6f, 0.92f, -2.2f}, 0, false, 0.55f},
    {"kafe", "pasar/display-bread", {2.3f, 0, -1.9f}, 0, true},
    {"kafe", "furnitur/tableRound", {-2.0f, 0, 0.9f}, 0, true},
    {"kafe", "furnitur/chairCushion", {-2.9f, 0, 0.9f}, PI / 2},
    {"kafe", "furnitur/chairCushion", {-1.1f, 0, 0.9f}, -PI / 2},
    {"kafe", "furnitur/tableRound", {2.2f, 0, 0.9f}, 0, true},
    {"kafe", "furnitur/chairCushion", {1.3f, 0, 0.9f}, PI / 2},
    {"kafe", "furnitur/chairCushion", {3.1f, 0, 0.9f}, -PI / 2},
};

// The "talenta" board reads this with a fixed count of four, so the loop there and its row spacing
// must change together with the list.
constexpr const char* LOWONGAN[] = {"Network Technician", "System Administrator", "App Developer", "Data Analyst"};
constexpr const char* BARANG_RAK_BURSA[] = {"hp", "kotak", "router"};

}  // namespace

// Scans the whole table and places every row of the given kind under grup; a kind without rows
// places nothing and reports nothing. Note the argument order: taruh takes the scale before the
// solid flag, while Perabot stores them the other way round.
void Isi::isi_toko(mesin::Simpul& grup, const std::string& jenis) {
  for (const Perabot& p : KATALOG)
    if (jenis == p.jenis) taruh(grup, p.model, p.pos, p.yaw, p.skala, p.padat);
}

// Adds one glass pane as a child of grup and returns it for further changes. The material is
// shared by every pane of the same colour, so altering it through one pane would alter the others
// too.
mesin::Simpul* Dunia::_holo(mesin::Simpul& grup, const V& ukuran, const V& pos, const std::string& warna,
                            float miring) {
  // The lookup inserts an empty entry for a new colour, and the reference lets the next line fill
  // it in place. The colour is the whole key: this works because the other two material values are
  // constants here, and any value that varied per pane would have to join the key.
  auto& bahan = _bahan_holo[warna];
  if (!bahan) bahan = _bahan_kaca(warna, 0.35f, 1.3f);
  auto* j = grup.tambah<mesin::Jala>(mesin::bentuk::kotak(ukuran), bahan);
  j->atur_posisi(pos);
  j->atur_rotasi({miring, 0, 0});
  j->atur_bayangan(false);
  return j;
}

// Builds a curved counter from seven straight boxes. The circle's centre lies r behind z_depan, so
// the middle box is centred exactly on z_depan: with r 1.2 and z_depan -0.9 the centre is at z
// -2.1, and the arc bulges toward the doorway.
void Dunia::_busur_lokal(mesin::Simpul& grup, float r, float z_depan, float lebar_sudut, const std::string& warna) {
  constexpr int SEGMEN = 7;
  // Chord of one segment plus 3 cm, so that neighbouring boxes overlap instead of showing wedge
  // gaps on the outer side. For r 1.2 and an arc of 1.6 rad this gives about 0.274 + 0.03 = 0.304.
  const float lebar = 2 * r * std::sin(lebar_sudut / (2 * SEGMEN)) + 0.03f;
  for (int i = 0; i < SEGMEN; ++i) {
    // The half step aims at the middle of each segment. For an arc of 1.6 the angles run from PI/2
    // - 0.686 to PI/2 + 0.686, and i = 3 lands on PI/2, straight ahead.
    const float phi = PI / 2 - lebar_sudut / 2 + (i + 0.5f) * lebar_sudut / SEGMEN;
    const V titik(r * std::cos(phi), 0, z_depan - r + r * std::sin(phi));
    // The yaw PI/2 - phi turns the box's Z axis along the radius, so its broad face follows the
    // curve. The glowing strip after it uses the same yaw and is 2 cm deeper, which makes it stand
    // out on both faces.
    _kotak({lebar, 1.0f, 0.5f}, titik + V(0, 0.5f, 0), "#f4f6fb", true, 0, &grup)->atur_yaw(PI / 2 - phi);
    _kotak({lebar, 0.06f, 0.52f}, titik + V(0, 1.02f, 0), warna, false, 2.0f, &grup)->atur_yaw(PI / 2 - phi);
  }
}

// Returns true once a kind has been built and false when nothing was added to g, so the caller can
// tell whether the store still needs furnishing. The office kinds are tried first. c is the
// store's accent colour and nama the text of its title.
bool Dunia::_isi_konsep(mesin::Simpul& g, const std::string& jenis, const std::string& c, const std::string& nama) {
  if (_isi_kantor(g, jenis, c)) return true;

  if (jenis == "kelas") {
    _holo(g, {3.6f, 1.8f, 0.05f}, {0, 1.9f, -2.3f}, "#5fd3ff");
    _cincin(0.6f, 0.05f, {0, 1.9f, -2.25f}, "#ffb04a", 2.5f, &g);
    _bola(0.22f, {0, 1.9f, -2.25f}, "#ff8a3d", 2.0f, &g);
    tanpa_garis(_tulisan(nama, {0, 2.6f, -2.25f}, 34, false, 0, &g));
    for (int baris = 0; baris < 2; ++baris) {
      for (int kolom = 0; kolom < 3; ++kolom) {
        // Three columns at x -2.1, 0 and 2.1, two rows at z -0.6 and 1.0. Everything belonging to
        // one desk is offset from p, so the desk moves as a unit.
        const V p(-2.1f + 2.1f * kolom, 0, -0.6f + 1.6f * baris);
        _kotak({1.0f, 0.06f, 0.55f}, p + V(0, 0.76f, 0), "#f4f6fb", true, 0, &g);
        _kotak({0.08f, 0.73f, 0.08f}, p + V(0, 0.37f, 0), "#c3c9d6", false, 0, &g);
        _kotak({1.02f, 0.02f, 0.57f}, p + V(0, 0.8f, 0), "#4ff0ff", false, 1.6f, &g);
        // The negative tilt, about 20 degrees, leans the top edge toward -Z, away from the chair
        // that stands on the +Z side of the desk.
        _holo(g, {0.7f, 0.42f, 0.02f}, p + V(0, 1.05f, -0.1f), "#7fe6ff", -0.35f);
        Isi::taruh(g, "furnitur/chairModernCushion", p + V(0, 0, 0.55f), PI, 2.0f);
      }
    }
    return true;
  }

  if (jenis == "layanan") {
    _busur_lokal(g, 1.2f, -0.9f, 1.6f, c);
    auto* robot = robot_pemandu();
    // Reparented first, then positioned, so the coordinates are in the store frame: z -1.6 is
    // behind the curved counter, whose front box is centred at z -0.9.
    robot->pindah_ke(g);
    robot->atur_posisi({0, 0, -1.6f});
    _holo(g, {4.6f, 1.5f, 0.05f}, {0, 2.3f, -2.55f}, c);
    tanpa_garis(_tulisan(nama, {0, 2.6f, -2.5f}, 44, false, 0, &g));
    // The escapes are the UTF-8 bytes of a middle dot. The space after each one also ends the
    // escape: a hex escape takes in all hex digits that follow, so an "A" directly behind it would
    // be read as part of the number.
    tanpa_garis(_tulisan("Service desk \xc2\xb7 AI assistant \xc2\xb7 24/7", {0, 2.05f, -2.5f}, 22, false, 0, &g));
    _kotak({0.5f, 1.5f, 0.3f}, {2.6f, 0.75f, 0.6f}, "#f4f6fb", true, 0, &g);
    // The layers are stacked in z: the pillar's front face is at 0.75, this panel fills 0.75 to
    // 0.77, and the label floats at 0.78 so the panel does not cover it.
    _kotak({0.4f, 0.55f, 0.02f}, {2.6f, 1.15f, 0.76f}, c, false, 1.6f, &g);
    tanpa_garis(_tulisan("TAKE A\nNUMBER", {2.6f, 1.15f, 0.78f}, 14, false, 0, &g));
    Isi::taruh(g, "furnitur/loungeSofa", {-2.4f, 0, 1.2f}, PI / 2, 1.8f, true);
    return true;
  }

  if (jenis == "ekspo") {
    for (float px : {-2.0f, 2.0f}) {
      const V p(px, 0, -0.8f);
      _kotak({1.4f, 1.0f, 0.6f}, p + V(0, 0.5f, 0.4f), "#1f2638", true, 0, &g);
      _kotak({1.42f, 0.06f, 0.62f}, p + V(0, 1.02f, 0.4f), c, false, 2.0f, &g);
      _holo(g, {1.4f, 1.9f, 0.05f}, p + V(0, 1.6f, -0.6f), px < 0 ? "#5fd3ff" : "#ff9ae8");
      // The posts stand at 0.72 either side, just beyond the 1.4 wide pane's edges at 0.7, and so
      // frame it.
      for (float tx : {-0.72f, 0.72f}) _kotak({0.05f, 2.6f, 0.05f}, p + V(tx, 1.3f, -0.6f), c, false, 2.0f, &g);
      Isi::taruh(g, "furnitur/laptop", p + V(0, 1.05f, 0.4f), PI, 1.6f);
    }
    _kotak({0.6f, 0.02f, 4.8f}, {0, 0.14f, 0.2f}, "#4ff0ff", false, 1.8f, &g);
    tanpa_garis(_tulisan(nama, {0, 3.0f, -2.4f}, 40, false, 0, &g));
    return true;
  }

  if (jenis == "talenta") {
    _kotak({5.0f, 2.0f, 0.08f}, {0, 1.8f, -2.55f}, "#0b1640", false, 0.2f, &g);
    auto* judul = _tulisan("OPEN POSITIONS", {-2.3f, 2.6f, -2.5f}, 30, false, 0, &g);
    tanpa_garis(judul);
    _rata_kiri(judul);
    for (int i = 0; i < 4; ++i) {
      // Rows at 2.2, 1.86, 1.52 and 1.18. With strips 0.26 high, that leaves 0.08 between them,
      // and the lowest one ends at 1.05, above the board's lower edge at 0.8.
      const float yy = 2.2f - 0.34f * i;
      _kotak({4.6f, 0.26f, 0.02f}, {0, yy, -2.5f}, c, false, 0.6f, &g);
      auto* l = _tulisan(std::string(LOWONGAN[i]) + "   \xc2\xb7   Apply now", {-2.2f, yy, -2.48f}, 20, false, 0, &g);
      tanpa_garis(l);
      _rata_kiri(l);
    }
    for (float qx : {-1.9f, 1.9f}) {
      const V q(qx, 0, 0.8f);
      Isi::taruh(g, "furnitur/tableRound", q, 0, 1.8f, true);
      Isi::taruh(g, "furnitur/chairModernCushion", q + V(-0.8f, 0, 0), PI / 2, 1.8f);
      Isi::taruh(g, "furnitur/chairModernCushion", q + V(0.8f, 0, 0), -PI / 2, 1.8f);
      _holo(g, {0.05f, 1.8f, 1.8f}, q + V(qx < 0 ? -1.25f : 1.25f, 0.9f, 0), "#bfe6ff");
    }
    return true;
  }

  if (jenis == "bursa") {
    _kotak({5.6f, 0.7f, 0.08f}, {0, 2.75f, -2.55f}, "#0b1640", false, 0.2f, &g);
    for (int i = 0; i < 14; ++i) {
      // Fixed arithmetic in place of random numbers, so the chart looks the same on every run. k
      // goes 0, 2, 4, 1, 3 and repeats; naik is false for i = 0, 3, 6, 9 and 12, which gives those
      // bars the red colour.
      const int k = (37 * i) % 5;
      const bool naik = (7 * i) % 3 != 0;
      // The height grows by 0.08 per step of k and the centre rises by half of that, so all bars
      // share the same foot at y 2.49.
      _kotak({0.22f, 0.12f + 0.08f * k, 0.02f}, {-2.6f + 0.4f * i, 2.55f + 0.04f * k, -2.5f},
             naik ? "#38d17a" : "#ff4d5e", false, 2.0f, &g);
    }
    tanpa_garis(_tulisan("TRADE-IN INDEX  \xe2\x96\xb2 LAPTOP  \xe2\x96\xb2 PHONE  \xe2\x96\xbc PRINTER",
                         {0, 3.0f, -2.5f}, 18, false, 0, &g));
    _kotak({2.4f, 1.0f, 0.7f}, {0, 0.5f, -1.4f}, "#f4f6fb", true, 0, &g);
    _kotak({2.42f, 0.08f, 0.72f}, {0, 1.02f, -1.4f}, c, false, 1.6f, &g);
    const std::pair<float, const char*> meja[] = {{-0.7f, "laptop"}, {0, "hp"}, {0.7f, "tablet"}};
    for (auto [x, jenis_barang] : meja) _barang(g, jenis_barang, {x, 1.05f, -1.4f}, PI, c);
    for (float s : {-1.0f, 1.0f}) {
      _kotak({0.5f, 2.0f, 2.6f}, {3.1f * s, 1.0f, 0.2f}, "#e9edf3", true, 0, &g);
      // Adding tk to the index shifts the goods by one place per shelf: hp, kotak, router on the
      // lowest, then kotak, router, hp. The yaw -s * PI / 2 turns each item's +Z toward the middle
      // of the store on both sides.
      for (int tk = 0; tk < 3; ++tk)
        for (int j = 0; j < 3; ++j)
          _barang(g, BARANG_RAK_BURSA[(j + tk) % 3], {2.8f * s, 0.55f + 0.6f * tk, -0.6f + 0.8f * j}, -s * PI / 2, c);
    }
    return true;
  }

  return false;
}

}  // namespace skrip
