// The office floor (L7): reception, three workspaces, the meeting room, the creative zone, the
// lounge and the pantry, built in their store frames, and the smooth furniture they use. Desk and
// meeting chairs are "kursi" zones; the meeting room is also a "meet" zone.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "mesin/grafis/bahan.hpp"
#include "skrip/dunia.hpp"
#include "skrip/isi.hpp"

namespace skrip {

using V = Ogre::Vector3;
using V2 = Ogre::Vector2;

namespace {

constexpr float PI = 3.14159265358979f;

// Rooms stand on the storey's floor; furniture sits on the floor finish, 0.15 up.
constexpr float LANTAI_RUANG = 0.15f;

constexpr const char* PALET_LUKISAN[] = {"#d82429", "#ff8a3d", "#2f6fde", "#1fa7a0", "#ffc83d", "#8a4fd6"};
constexpr const char* TANAMAN_POT[] = {"alam/plant_bushDetailed", "alam/plant_bushLarge", "alam/flower_purpleA"};

// Desk positions of a workspace, in zone order: x = -1.55 before 1.55, the back row first.
constexpr float MEJA_X[] = {-1.55f, 1.55f};
// The back row must stay first: the chair colour in "kerja" is chosen by comparing with MEJA_Z[0].
constexpr float MEJA_Z[] = {-0.6f, 1.45f};
constexpr float JARAK_KURSI = 0.72f;

// Capsules are small (chair legs, armrests, cushions) and an office holds eighteen chairs: a coarse
// tessellation keeps the storey's triangles in budget without a visible difference.
constexpr int SISI_KAPSUL = 12, CINCIN_KAPSUL = 3;

constexpr int UKURAN_LAYAR_RAPAT = 18;

void tanpa_garis(mesin::Label* l) {
  if (l) l->atur_garis(0, mesin::warna("#10162a"));
}

// The host part of a link: "https://meet.example/x" gives "meet.example".
std::string host_dari(std::string_view url) {
  // Skips the three characters of "://" when a scheme is present. Without one the text is used
  // from its start, and without a path, query or fragment it is kept to its end; a port stays part
  // of the result.
  if (auto p = url.find("://"); p != std::string_view::npos) url.remove_prefix(p + 3);
  if (auto p = url.find_first_of("/?#"); p != std::string_view::npos) url = url.substr(0, p);
  return std::string(url);
}

}  // namespace

// Builds one office room in the frame of g and returns true, or returns false without touching g
// for any other kind. Zones, the door point and the meeting point are stored in world coordinates
// computed here, so g must already have its final place and turn: moving it later would leave them
// behind.
bool Dunia::_isi_kantor(mesin::Simpul& g, const std::string& jenis, const std::string& c) {
  const float yaw_ruang = g.yaw();

  if (jenis == "resepsi") {
    _kotak({5.6f, 2.8f, 0.06f}, {0, 1.55f, -2.42f}, "#f4f6fa", false, 0, &g);
    _kotak({5.6f, 0.05f, 0.08f}, {0, 2.95f, -2.38f}, c, false, 2.0f, &g);
    _logo(&g, {0, 2.05f, -2.36f}, 1.3f, 0, 0.4f);
    auto* l = _tulisan("TELVIRA OFFICE", {0, 1.15f, -2.37f}, 44, false, 0, &g);
    tanpa_garis(l);
    l->atur_warna(mesin::warna("#1f2638"));
    // Body from 0.05 to 1.05 high, with the wooden top resting on it from 1.05 to 1.09. The
    // rounded plates are only the visible part; the _padat call below covers the counter with one
    // plain box.
    _pelat_bulat(&g, {0, 0.55f, -0.7f}, {2.8f, 0.7f}, 1.0f, 0.33f, "#f6f7fa");
    _pelat_bulat(&g, {0, 1.07f, -0.7f}, {2.9f, 0.8f}, 0.04f, 0.36f, "#c89b6d");
    _kotak({2.2f, 0.05f, 0.02f}, {0, 0.3f, -0.33f}, c, false, 2.0f, &g);
    _padat(&g, {2.8f, 1.1f, 0.7f}, {0, 0.55f, -0.7f});
    auto* robot = robot_pemandu();
    robot->pindah_ke(g);
    // Behind the counter, whose back edge is at z -1.05, on the side away from the doorway.
    robot->atur_posisi({0, 0, -1.5f});
    robot->atur_skala(0.7f);
    for (float s : {-1.0f, 1.0f}) {
      // The sofa's back is on its local +Z, so s * PI / 2 puts both backs to the outside and the
      // seats face each other across the room.
      _sofa_halus(g, {2.3f * s, 0, 0.9f}, s * PI / 2, 1.6f, "#d9dde6", "#d82429");
      _pot_tinggi(g, {2.6f * s, 0, -1.9f}, 1);
    }
    // A point near the doorway, kept in world coordinates.
    kantor_pintu = g.ke_dunia({0, 0, 1.9f});
    return true;
  }

  if (jenis == "kerja") {
    _karpet(g, {0, LANTAI_RUANG, 0.2f}, {6.0f, 4.2f}, "#3b4a6b", "#5a6d96");
    for (float bx : MEJA_X) {
      for (float bz : MEJA_Z) {
        // Desk and chair are both turned by PI, so the sitter is on the -Z side of the desk and
        // looks toward the doorway. The chairs end up at z -1.32 and 0.73.
        _meja_halus(g, {bx, LANTAI_RUANG, bz}, PI, c);
        _kursi_ergo(g, {bx, LANTAI_RUANG, bz - JARAK_KURSI}, PI, bz == MEJA_Z[0] ? "#c7303a" : "#2f6fde");
      }
    }
    // Picks a painting from the room's own world position, so each workspace keeps its picture
    // from run to run. Masking with 3 gives 0 to 3 for negative positions too: -5 becomes 3.
    // _lukisan depends on this, as it needs a variant that is not negative.
    const int varian = static_cast<int>(std::trunc(g.posisi_dunia().x)) & 3;
    _lukisan(g, {0, 1.9f, -2.42f}, 0, {1.8f, 1.1f}, varian);
    _pot_tinggi(g, {-3.0f, LANTAI_RUANG, -2.0f}, 0);
    _pot_tinggi(g, {3.0f, LANTAI_RUANG, -2.0f}, 2);
    const float hadap = _hadap(g, V::UNIT_Z);
    // Same nesting as the loop that places the desks, which keeps the zones in desk order: left
    // back, left front, right back, right front. Each zone is centred on its chair, not on the
    // desk.
    for (float bx : MEJA_X) {
      for (float bz : MEJA_Z) {
        Zona z;
        z.jenis = "kursi";
        z.pos = g.ke_dunia({bx, 0, bz - JARAK_KURSI});
        z.r = 0.8f;
        z.hadap = hadap;
        zona.push_back(z);
      }
    }
    return true;
  }

  if (jenis == "rapat-kantor") {
    _karpet_bulat(g, {0, LANTAI_RUANG, -0.3f}, 2.3f, "#2a3550", "#4f6290");
    auto* meja = g.tambah<mesin::Jala>(mesin::bentuk::silinder(1.0f, 1.0f, 0.05f, 64, 1), _bahan("#f6f7fa"));
    meja->atur_posisi({0, 0.78f, -0.3f});
    // A round disc of radius 1 stretched to an oval 3.6 long and 1.44 wide. The wooden disc under
    // it is scaled slightly smaller, so the white top overhangs all round.
    meja->atur_skala({1.8f, 1, 0.72f});
    _halus(1.0f, 1.0f, 0.03f, {0, 0.745f, -0.3f}, "#c89b6d", g, {1.72f, 1, 0.66f});
    for (float x : {-0.9f, 0.9f}) _halus(0.08f, 0.2f, 0.62f, {x, 0.45f, -0.3f}, "#2b3040", g);
    // One box stands in for the oval. It is a little smaller than the table top, so only the rim
    // of the oval lies outside it.
    _padat(&g, {3.4f, 0.8f, 1.3f}, {0, 0.4f, -0.3f});
    // These seats look toward -Z, where the display hangs.
    const float hadap = _hadap(g, V::NEGATIVE_UNIT_Z);
    for (float x : {-1.0f, 0.0f, 1.0f}) {
      _kursi_ergo(g, {x, LANTAI_RUANG, -1.4f}, PI, "#1fa7a0");
      _kursi_ergo(g, {x, LANTAI_RUANG, 0.8f}, 0, "#1fa7a0");
      // Only the chairs on the doorway side become seats; those with their backs to the display
      // are furniture only. The seats are 1.0 apart and the radius is 0.5, so neighbouring zones
      // touch without overlapping.
      Zona z;
      z.jenis = "kursi";
      z.pos = g.ke_dunia({x, 0, 0.8f});
      z.r = 0.5f;
      z.hadap = hadap;
      zona.push_back(z);
    }
    _kotak({3.0f, 1.6f, 0.05f}, {0, 1.85f, -2.42f}, "#10162a", false, 0, &g);
    _kotak({2.85f, 1.45f, 0.01f}, {0, 1.85f, -2.39f}, "#1b2a5a", false, 0.8f, &g);
    // At size 30 the room line runs well past the 2.85 m display; 18 keeps all three lines on it.
    auto* l = _tulisan("TELVIRA MEET\n" + host_dari(BASIS_MEET) + "\nroom: metaverse-kantor-rapat", {0, 1.85f, -2.38f},
                       UKURAN_LAYAR_RAPAT, false, 0, &g);
    tanpa_garis(l);
    l->atur_warna(mesin::warna("#cfe6ff"));
    kantor_rapat = g.ke_dunia({0, 0, -0.3f});
    Zona m;
    m.jenis = "meet";
    m.pos = kantor_rapat;
    // Wide enough to hold all three seats: the outer ones are about 1.49 from the table's centre.
    // Someone seated is therefore inside the "kursi" and the "meet" zone at once.
    m.r = 1.6f;
    // The same room name is written out in the label on the display above; change both together.
    m.ruang = "metaverse-kantor-rapat";
    m.judul = "Office Meeting Room L7";
    zona.push_back(m);
    return true;
  }

  if (jenis == "kreatif") {
    _karpet(g, {0, LANTAI_RUANG, -0.2f}, {5.6f, 3.6f}, "#ffb04a", "#e0761f");
    // This call is given a world position and yaw instead of the group, which is why the room's
    // yaw is read at the top.
    _papan_interaktif("kantor", g.ke_dunia({0, 0, -2.35f}), yaw_ruang, 3.6f);
    struct BeanBag {
      V pos;
      const char* warna;
    };
    const BeanBag TAS[] = {{{-1.8f, 0.42f, 1.3f}, "#d82429"},
                           {{-0.75f, 0.42f, 0.6f}, "#2f6fde"},
                           {{1.1f, 0.42f, 1.3f}, "#1fa7a0"},
                           {{2.15f, 0.42f, 0.6f}, "#8a4fd6"}};
    // Spheres flattened to 62 percent: half the height is 0.26, so with the centre at 0.42 they
    // end at 0.16, just above the floor finish at 0.15.
    for (const BeanBag& b : TAS) _bola(0.42f, b.pos, b.warna, 0, &g)->atur_skala({1, 0.62f, 1});
    _halus(0.35f, 0.35f, 0.04f, {2.5f, 1.05f, -1.4f}, "#f6f7fa", g);
    _halus(0.04f, 0.2f, 1.05f, {2.5f, 0.53f, -1.4f}, "#2b3040", g);
    constexpr const char* CATATAN[] = {"#ffe066", "#ff9ec7", "#9be7ff"};
    // Twelve notes in four columns and three rows; colour and tilt repeat every three. Note 7 is
    // column 3, row 1: x -1.76, y 1.58, second colour, no tilt. As the row is four long, the
    // colours shift from one row to the next.
    for (int i = 0; i < 12; ++i) {
      _kotak({0.22f, 0.22f, 0.01f}, {-2.6f + 0.28f * (i % 4), 1.3f + 0.28f * (i / 4), -2.4f}, CATATAN[i % 3], false,
             0.3f, &g)
          ->atur_rotasi({0, 0, 0.08f * ((i % 3) - 1)});
    }
    return true;
  }

  if (jenis == "lounge-kantor") {
    _karpet_bulat(g, {0, LANTAI_RUANG, -0.2f}, 2.4f, "#e9e2d6", "#c89b6d");
    _sofa_halus(g, {0, LANTAI_RUANG, -1.55f}, PI, 2.6f, "#3b4a6b", "#ffb04a");
    _sofa_halus(g, {-1.9f, LANTAI_RUANG, 0.2f}, -PI / 2, 1.8f, "#3b4a6b", "#d82429");
    _halus(0.55f, 0.55f, 0.04f, {0, 0.55f, -0.2f}, "#f6f7fa", g);
    _halus(0.06f, 0.25f, 0.4f, {0, 0.35f, -0.2f}, "#c89b6d", g);
    // A standing lamp: the pole and the arm share the point at 1.9 high, and the arm's far end
    // lies inside the shade. The three positions have to move together.
    _batang({2.3f, 0.15f, -1.8f}, {2.3f, 1.9f, -1.8f}, 0.025f, "#2b3040", &g);
    _batang({2.3f, 1.9f, -1.8f}, {1.4f, 2.0f, -0.8f}, 0.02f, "#2b3040", &g);
    _halus(0.05f, 0.22f, 0.2f, {1.4f, 1.9f, -0.8f}, "#f4f6fa", g);
    _bola(0.07f, {1.4f, 1.82f, -0.8f}, "#fff4d6", 3.0f, &g);
    _lukisan(g, {0, 2.0f, -2.42f}, 0, {2.2f, 0.9f}, 3);
    _pot_tinggi(g, {2.6f, LANTAI_RUANG, 1.0f}, 0);
    return true;
  }

  if (jenis == "pantry") {
    _pelat_bulat(&g, {0, 0.5f, -2.05f}, {5.0f, 0.62f}, 0.9f, 0.05f, "#c89b6d");
    _pelat_bulat(&g, {0, 0.97f, -2.05f}, {5.1f, 0.68f}, 0.04f, 0.06f, "#f6f7fa");
    _padat(&g, {5.0f, 1.0f, 0.62f}, {0, 0.5f, -2.05f});
    _pelat_bulat(&g, {-1.6f, 1.2f, -2.15f}, {0.4f, 0.35f}, 0.42f, 0.06f, "#1f2638");
    _kotak({0.18f, 0.08f, 0.01f}, {-1.6f, 1.3f, -1.97f}, "#4ff0ff", false, 2.0f, &g);
    _pelat_bulat(&g, {2.85f, 1.0f, -1.95f}, {0.75f, 0.7f}, 2.0f, 0.08f, "#d5dae4");
    _padat(&g, {0.75f, 2.0f, 0.7f}, {2.85f, 1.0f, -1.95f});
    const std::pair<float, const char*> BUAH[] = {{0.2f, "#ff8a3d"}, {0.32f, "#ffc83d"}, {0.44f, "#4f9a4a"}};
    // The counter's top is at 0.99, so spheres of radius 0.06 at 1.05 rest on it, and steps of
    // 0.12 make them just touch.
    for (auto [x, w] : BUAH) _bola(0.06f, {x, 1.05f, -2.05f}, w, 0, &g);
    _halus(0.55f, 0.55f, 0.04f, {0, 1.05f, 0.3f}, "#f6f7fa", g);
    _halus(0.07f, 0.25f, 0.9f, {0, 0.6f, 0.3f}, "#2b3040", g);
    for (int k = 0; k < 3; ++k) {
      // Three stools a third of a turn apart on a circle of 0.95 around the table's axis at z 0.3;
      // the added 0.5 only turns the whole ring.
      const float a = 2 * PI * k / 3 + 0.5f;
      const V p(0.95f * std::sin(a), LANTAI_RUANG, 0.3f + 0.95f * std::cos(a));
      _halus(0.2f, 0.2f, 0.06f, p + V(0, 0.72f, 0), c, g);
      _silinder(0.025f, 0.025f, 0.7f, p + V(0, 0.36f, 0), "#c3c9d6", false, 0, &g);
      _halus(0.16f, 0.16f, 0.02f, p + V(0, 0.01f, 0), "#c3c9d6", g);
    }
    return true;
  }

  return false;
}

// In the desk's own frame the screen stands toward -Z and the keyboard toward +Z, so the user sits
// on +Z. A chair belongs JARAK_KURSI away on that side, and with the yaw of PI used by the
// workspaces this becomes room -Z.
void Dunia::_meja_halus(mesin::Simpul& induk, const V& pos, float yaw, const std::string& aksen) {
  auto* g = induk.tambah<mesin::Simpul>("meja");
  g->atur_posisi(pos);
  g->atur_yaw(yaw);
  _pelat_bulat(g, {0, 0.76f, 0}, {1.6f, 0.8f}, 0.05f, 0.22f, "#f6f7fa");
  _pelat_bulat(g, {0, 0.725f, 0}, {1.5f, 0.7f}, 0.03f, 0.18f, "#c89b6d");
  for (float x : {-0.64f, 0.64f}) _pelat_bulat(g, {x, 0.36f, 0}, {0.06f, 0.62f}, 0.72f, 0.03f, "#2b3040");
  _kotak({1.1f, 0.32f, 0.03f}, {0, 0.55f, -0.3f}, aksen, false, 0, g);
  _halus(0.1f, 0.1f, 0.015f, {0, 0.79f, -0.22f}, "#2b3040", *g);
  _halus(0.022f, 0.022f, 0.3f, {0, 0.94f, -0.24f}, "#c3c9d6", *g);
  _pelat_bulat(g, {0, 1.13f, -0.25f}, {0.64f, 0.025f}, 0.38f, 0.012f, "#1a1f2e");
  // The lit image is centred 1 mm or so in front of the monitor housing's face, so it is not
  // hidden inside it.
  _kotak({0.6f, 0.34f, 0.004f}, {0, 1.13f, -0.236f}, "#3a7bd5", false, 0.9f, g);
  _pelat_bulat(g, {0, 0.79f, 0.08f}, {0.44f, 0.14f}, 0.015f, 0.03f, "#e9ecf2");
  _bola(0.035f, {0.34f, 0.795f, 0.1f}, "#e9ecf2", 0, g)->atur_skala({1, 0.45f, 1.4f});
  _halus(0.06f, 0.05f, 0.09f, {-0.62f, 0.83f, -0.22f}, "#ffffff", *g);
  _bola(0.09f, {-0.62f, 0.93f, -0.22f}, "#4f9a4a", 0, g)->atur_skala({1, 0.8f, 1});
  _padat(g, {1.6f, 0.78f, 0.8f}, {0, 0.39f, 0});
}

// The backrest is on local +Z, so a chair with yaw 0 looks toward -Z, the same convention _hadap
// uses. Nothing here calls _padat, so the chair adds no box of its own.
void Dunia::_kursi_ergo(mesin::Simpul& induk, const V& pos, float yaw, const std::string& aksen) {
  auto* g = induk.tambah<mesin::Simpul>("kursi");
  g->atur_posisi(pos);
  g->atur_yaw(yaw);
  for (int k = 0; k < 5; ++k) {
    const float a = 2 * PI * k / 5;
    const V arah(std::sin(a), 0, std::cos(a));
    // Each leg is a capsule laid flat and turned to its direction. It is 0.3 long and centred 0.15
    // out, so it runs from the column to just past the caster at 0.29.
    _kapsul(0.022f, 0.3f, arah * 0.15f + V(0, 0.07f, 0), {PI / 2, a, 0}, "#3a3f4d", *g);
    _bola(0.032f, arah * 0.29f + V(0, 0.035f, 0), "#1a1d26", 0, g);
  }
  _halus(0.028f, 0.028f, 0.34f, {0, 0.25f, 0}, "#c3c9d6", *g);
  _halus(0.25f, 0.23f, 0.07f, {0, 0.44f, 0}, "#2a2f3d", *g, {1, 1, 0.94f});
  _bola(0.25f, {0, 0.485f, 0}, aksen, 0, g)->atur_skala({1, 0.2f, 0.94f});
  // A capsule flattened to 30 percent of its depth. The tilt of 0.14, about 8 degrees, leans its
  // top away from the sitter.
  _kapsul(0.21f, 0.62f, {0, 0.84f, 0.25f}, {0.14f, 0, 0}, aksen, *g, {1, 1, 0.3f});
  _kapsul(0.03f, 0.36f, {0, 0.6f, 0.27f}, {0.14f, 0, 0}, "#2a2f3d", *g);
  for (float s : {-1.0f, 1.0f}) {
    _kapsul(0.035f, 0.3f, {0.27f * s, 0.66f, 0.02f}, {PI / 2, 0, 0}, "#2a2f3d", *g);
    _halus(0.015f, 0.015f, 0.2f, {0.27f * s, 0.55f, 0.05f}, "#c3c9d6", *g);
  }
}

// L is the overall length, and the parts along X are placed from it: for L = 1.6 the armrests sit
// at 0.74 and the cushions at 0.35 either side. The back is on local +Z, so yaw 0 faces -Z like
// the chairs.
void Dunia::_sofa_halus(mesin::Simpul& induk, const V& pos, float yaw, float L, const std::string& warna,
                        const std::string& warna_bantal) {
  auto* g = induk.tambah<mesin::Simpul>("sofa");
  g->atur_posisi(pos);
  g->atur_yaw(yaw);
  _pelat_bulat(g, {0, 0.2f, 0}, {L, 0.85f}, 0.3f, 0.15f, "#2a2f3d");
  _kapsul(0.2f, L - 0.1f, {0, 0.45f, -0.02f}, {0, 0, PI / 2}, warna, *g, {1, 0.6f, 1.9f});
  _kapsul(0.2f, L - 0.1f, {0, 0.78f, 0.32f}, {0, 0, PI / 2}, warna, *g, {1, 1.2f, 0.8f});
  for (float s : {-1.0f, 1.0f}) {
    _kapsul(0.13f, 0.8f, {s * (L / 2 - 0.06f), 0.55f, 0}, {PI / 2, 0, 0}, warna, *g);
    _bola(0.17f, {s * (L / 2 - 0.45f), 0.7f, 0.18f}, warna_bantal, 0, g)->atur_skala({1, 0.95f, 0.45f});
  }
  _padat(g, {L, 0.8f, 0.85f}, {0, 0.4f, 0});
}

// The border is a full-size plate, and the inner plate lies on it, 0.24 smaller in both
// directions, leaving a 12 cm edge. Lifting it by 4 mm keeps the two upper faces from flickering;
// pos is the height of the lower plate's centre.
void Dunia::_karpet(mesin::Simpul& induk, const V& pos, const V2& ukuran, const std::string& warna,
                    const std::string& warna_tepi) {
  _pelat_bulat(&induk, pos, ukuran, 0.012f, 0.45f, warna_tepi);
  _pelat_bulat(&induk, pos + V(0, 0.004f, 0), ukuran - V2(0.24f, 0.24f), 0.012f, 0.35f, warna);
}

void Dunia::_karpet_bulat(mesin::Simpul& induk, const V& pos, float r, const std::string& warna,
                          const std::string& warna_tepi) {
  _halus(r, r, 0.012f, pos, warna_tepi, induk);
  _halus(r - 0.14f, r - 0.14f, 0.012f, pos + V(0, 0.004f, 0), warna, induk);
  // A third disc in the border colour makes a medallion, another 4 mm up. For r = 2.3 the discs
  // measure 2.3, 2.16 and 1.265.
  _halus(0.55f * r, 0.55f * r, 0.012f, pos + V(0, 0.008f, 0), warna_tepi, induk);
}

// v selects colours and shapes and must not be negative, since the remainder would then give an
// index outside the palette. For v = 3 the colours are entries 3, 5 and 1, and the shapes are bar,
// disc, bar.
void Dunia::_lukisan(mesin::Simpul& induk, const V& pos, float yaw, const V2& ukuran, int v) {
  const float w = ukuran.x, h = ukuran.y;
  auto* g = induk.tambah<mesin::Simpul>("lukisan");
  g->atur_posisi(pos);
  g->atur_yaw(yaw);
  _kotak({w, h, 0.04f}, V::ZERO, "#20242e", false, 0, g);
  _kotak({w - 0.1f, h - 0.1f, 0.01f}, {0, 0, 0.022f}, "#f3efe6", false, 0, g);
  for (int i = 0; i < 3; ++i) {
    const char* warna = PALET_LUKISAN[(v + 2 * i) % 6];
    const float x = (-0.25f + 0.25f * i) * w;
    if ((v + i) % 2 == 0) {
      // A cylinder stands along Y; the quarter turn about X lays its flat face against the canvas.
      // Discs and bars differ by 1 mm in depth so that overlapping faces do not flicker.
      _halus(0.2f * h, 0.2f * h, 0.01f, {x, (0.12f - 0.1f * i) * h, 0.03f}, warna, *g)->atur_rotasi({PI / 2, 0, 0});
    } else {
      _kotak({0.18f * w, 0.55f * h, 0.01f}, {x, 0, 0.031f}, warna, false, 0, g)->atur_rotasi({0, 0, 0.3f * (i - 1)});
    }
  }
}

void Dunia::_pot_tinggi(mesin::Simpul& induk, const V& pos, int i) {
  _halus(0.32f, 0.26f, 0.6f, pos + V(0, 0.3f, 0), "#f4f6fa", induk);
  _halus(0.3f, 0.3f, 0.02f, pos + V(0, 0.6f, 0), "#4a3b2a", induk);
  // The double remainder keeps the index within 0 to 2 even for a negative i: -1 gives 2. i also
  // sets the plant's yaw, so pots with different numbers do not look alike.
  Isi::taruh(induk, TANAMAN_POT[((i % 3) + 3) % 3], pos + V(0, 0.6f, 0), 1.1f * i, 1.5f, false, 50);
}

mesin::Jala* Dunia::_kapsul(float r, float panjang, const V& pos, const V& rot, const std::string& warna,
                            mesin::Simpul& induk, const V& skala) {
  auto* j = induk.tambah<mesin::Jala>(
      mesin::bentuk::kapsul(r, std::max(panjang, 2 * r + 0.01f), SISI_KAPSUL, CINCIN_KAPSUL), _bahan(warna));
  j->atur_posisi(pos);
  j->atur_rotasi(rot);
  j->atur_skala(skala);
  return j;
}

// Turns a direction in the group's frame into a world yaw. Both signs are negated because yaw 0
// means looking toward -Z: world -Z gives 0, and world +X gives -PI/2. The group's own rotation is
// included, so rooms turned on the storey give correct seats.
float Dunia::_hadap(const mesin::Simpul& grup, const V& arah_lokal) const {
  const V d = grup.orientasi_dunia() * arah_lokal;
  return std::atan2(-d.x, -d.z);
}

}  // namespace skrip
