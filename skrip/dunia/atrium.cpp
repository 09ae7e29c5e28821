// The atrium, the concierge and wayfinding: the hanging screens, storey banners, the AI concierge
// with its zone, directories, the wayfinding post, each storey's furnishings and the entrance
// banners with the standee.
#include <algorithm>
#include <array>
#include <functional>
#include <cmath>

#include "mesin/aset/data_model.hpp"
#include "mesin/aset/model.hpp"

#include <OgreSubMesh.h>
#include "mesin/grafis/gabungan.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "skrip/dunia.hpp"
#include "skrip/dunia/menara_label.hpp"
#include "skrip/isi.hpp"

namespace skrip {

namespace {

// Builds the mall's central hall and its furnishings out of boxes, cylinders, labels and model
// props. _atrium reads the store zones already in zona for one screen's subtitle and then adds the
// concierge's own zone, so the stores must come first. _isi_lantai furnishes one storey at height
// y, and both it and _atrium put up boards through _direktori. Props go through _taruh_statis,
// which keeps each model's parts in _bagian_prop for later copies. _banner_masuk adds the entrance
// pieces and then merges the tower into batches, so it has to run after whatever should be in
// them.
constexpr float PI = 3.14159265358979f;
constexpr float DERAJAT = PI / 180.0f;
constexpr const char* CYAN = "#4ff0ff";
constexpr const char* ABU_TIANG = "#c3c9d6";

// One hanging screen; local +Z is its front, so yaw 0 faces +Z and PI / 2 faces +X.
struct Layar {
  Ogre::Vector3 pos;
  float yaw;
  const char* judul;
  const char* subjudul;  // null: the GF brand names
  const char* warna;
};

// Each yaw turns the front back to the central axis: the screen at x = 8.5 has yaw -PI / 2, which
// faces -X. Moving a screen to another side means changing its yaw too.
const std::array<Layar, 4> LAYAR = {{
    {{0, 14.4f, -8.5f}, 0, "Live. Work. Play.", "TELVIRA METAVERSE · office, mall & events in one city", "#1d5fbf"},
    {{8.5f, 6.4f, 0}, -PI / 2, "Featured Brands", nullptr, "#155e8a"},
    {{-8.5f, 22.4f, 0}, PI / 2, "The Future is Now.", "B2B, SOE & government procurement on L5", "#1f7a5a"},
    {{0, 26.4f, 8.5f}, PI, "Hi, I'm Telvira AI", "Ask the AI Concierge on GF", "#3a2a8a"},
}};

struct Rambu {
  const char* teks;
  const char* warna;
};
// Listed from the top board down. The loop in _atrium counts to 3 itself, so a further entry needs
// that bound raised as well.
constexpr std::array<Rambu, 3> RAMBU = {{
    {"INFORMATION  >", "#2D6BD8"},
    {"LIFT  >", "#155e8a"},
    {"RESTROOM  >", "#1f7a5a"},
}};

struct Banner {
  float x;
  const char* warna;
  const char* judul;
  const char* teks;
};
constexpr std::array<Banner, 2> BANNER = {{
    {-6.6f, "#d82429", "GRAND OPENING", "Telvira Tower\nUp to 30% off\nfeatured brands\non GF"},
    {6.6f, "#2f6fde", "EARN ZEMA COINS", "Finish daily\nmissions around\nthe city and\ncollect rewards"},
}};

// Unit vector on the floor plane that a piece with this yaw faces: 0 gives +Z, PI / 2 gives +X.
// Multiplied by a radius, it places a label on the column with its face outward.
Ogre::Vector3 arah_yaw(float yaw) { return {std::sin(yaw), 0, std::cos(yaw)}; }

// One primitive of a model file as plain vertex data in the model's frame.
mesin::geometri::Mesh data_bagian(const mesin::DataPrimitif& p, const Ogre::Affine3& global) {
  // Works on a copy, so the primitive read from the file keeps its own frame.
  mesin::geometri::Mesh m = Isi::data_bagian(p);
  mesin::ubah_data(m, global);  // bounds included
  return m;
}

}  // namespace

// The model file is read once more, for its vertex data (the engine's copy lives on the GPU);
// its parts keep the materials the loaded model made for them.
mesin::Simpul* Dunia::_taruh_statis(mesin::Simpul& induk, const std::string& nama, const Ogre::Vector3& pos, float yaw,
                                    float skala, bool padat) {
  // Keyed by model name, so the file is read for the first copy only and later copies share its
  // shapes and materials.
  auto it = _bagian_prop.find(nama);
  if (it == _bagian_prop.end()) {
    // The entry is made before anything is loaded. If loading fails it stays an empty list, so
    // later calls return null without trying the file again.
    auto& bagian = _bagian_prop[nama];
    auto aset = Isi::ambil(Isi::_jalur(nama));
    std::string galat;
    auto data = aset && aset->model ? mesin::baca_gltf(Isi::_jalur(nama), galat) : nullptr;
    if (data) {
      const auto& mesh = aset->model->mesh();
      std::function<void(int)> jalan = [&](int i) {
        const mesin::DataSimpul& s = data->simpul[i];
        // Returns before the children are visited, so a node marked sendi drops its whole subtree.
        // A node failing the next test loses only its own mesh and its children are still walked.
        if (s.sendi) return;
        // Geometry comes from the file data and materials from the loaded model, paired by mesh
        // index; the index must therefore be valid in both lists.
        if (s.mesh >= 0 && s.kulit < 0 && s.mesh < static_cast<int>(data->mesh.size()) &&
            s.mesh < static_cast<int>(mesh.size()) && mesh[s.mesh]) {
          const auto& dm = data->mesh[s.mesh];
          for (std::size_t k = 0; k < dm.bagian.size() && k < mesh[s.mesh]->getNumSubMeshes(); ++k) {
            // Skipping with continue still advances k, so the later primitives stay paired with
            // their own submesh materials.
            if (dm.bagian[k].indeks.empty()) continue;
            // The node's global transform is baked into the vertices, so the file's hierarchy is
            // gone and every part can hang directly under the one prop node.
            bagian.emplace_back(mesin::bentuk::dari(data_bagian(dm.bagian[k], data->global(i))),
                                mesh[s.mesh]->getSubMesh(static_cast<unsigned short>(k))->getMaterial());
            // The nature kit's plants are drawn coarser from afar by the batches they join.
            if (nama.starts_with("alam/")) mesin::bentuk::tandai_sederhana(bagian.back().first);
          }
        }
        for (int a : s.anak) jalan(a);
      };
      for (int r : data->akar) jalan(r);
    }
    it = _bagian_prop.find(nama);
  }
  if (it->second.empty()) return nullptr;

  auto* prop = induk.tambah<mesin::Simpul>(nama);
  prop->atur_posisi(pos);
  prop->atur_yaw(yaw);
  prop->atur_skala(skala);
  Ogre::AxisAlignedBox batas;
  // Read after position, yaw and scale are set, because the local transform depends on them. The
  // parent must already be in place too.
  const Ogre::Affine3 ke_dunia = induk.transform_dunia() * prop->transform_lokal();
  for (const auto& [bentuk, bahan] : it->second) {
    prop->tambah<mesin::Jala>(bentuk, bahan);
    const auto& b = bentuk->data.batas;
    Ogre::AxisAlignedBox kotak({b.min.x, b.min.y, b.min.z}, {b.max.x, b.max.y, b.max.z});
    // The box stays axis-aligned and grows to enclose the turned part: a 2 by 1 footprint at 45
    // degrees becomes about 2.12 by 2.12, so a solid prop at a slant blocks more than its outline.
    kotak.transform(ke_dunia);
    batas.merge(kotak);
  }
  // The collision box is passed without a parent, as its size and centre already include the
  // parent's transform. Props with no bounds or almost no size get none.
  if (padat && !batas.isNull() && batas.getSize().length() > 0.01f) _padat(nullptr, batas.getSize(), batas.getCenter());
  return prop;
}

// Children of the group are placed relative to pos, so callers subtract the group's position from
// the tower coordinates they work in.
mesin::Simpul* Dunia::_grup_prop(const std::string& nama, const Ogre::Vector3& pos, float jarak) {
  auto* g = tambah<mesin::Simpul>(nama);
  g->atur_posisi(pos);
  g->atur_jarak(jarak, Isi::MARGIN_JARAK);
  return g;
}

// The GF brand names in slot order, as the store ring listed them in its zones (the stores are
// built in tenant order, which is slot order, before the atrium).
std::string Dunia::_nama_brand_gf() const {
  std::string nama;
  for (const Zona& z : zona) {
    if (z.jenis != "toko" || z.lantai != 0) continue;
    // The separator goes in only once there is text, so two stores give "A · B" with no dot at
    // either end; with no GF store the result is empty.
    if (!nama.empty()) nama += " · ";
    nama += z.nama;
  }
  return nama;
}

void Dunia::_atrium() {
  for (const Layar& l : LAYAR) {
    _layar(l.pos, l.yaw, {6.0f, 2.1f}, l.judul, l.subjudul ? l.subjudul : _nama_brand_gf(), l.warna);
  }

  // Storey banners, L1 to L7.
  const float a_banner = 45.0f * DERAJAT;
  for (int n = 1; n < TERTUTUP; ++n) {
    const float y = TINGGI_LANTAI * static_cast<float>(n);
    const float yaw = _yaw_ke_pusat(a_banner);
    _kotak({1.1f, 2.0f, 0.06f}, _di_cincin(a_banner, 8.6f, y + 1.9f), LANTAI[n].warna, false, 1.2f)->atur_yaw(yaw);
    // Radius 8.55 against the board's 8.6 brings the text 0.05 towards the centre; half the
    // board's 0.06 depth takes 0.03 of that, leaving it 0.02 clear of the face.
    menara::label(*this, "LEVEL\n" + kode_lantai(n), _di_cincin(a_banner, 8.55f, y + 1.9f), yaw,
                  {.ukuran = 40, .garis = 0});
  }

  // The concierge: floor discs, plinth and column, the desk, the robot and its zone.
  _silinder(4.4f, 4.4f, 0.03f, {0, 0.12f, 0}, "#2D6BD8", false, 0.5f);
  // Its top is at 0.1425 and the wider disc's at 0.135, so the two surfaces never share a plane
  // and do not flicker.
  _silinder(3.9f, 3.9f, 0.035f, {0, 0.125f, 0}, "#e8f2ff", false, 0.4f);
  _cincin(4.4f, 0.12f, {0, 0.14f, 0}, CYAN);
  _silinder(1.75f, 1.9f, 0.5f, {0, 0.25f, 0}, ABU_TIANG, true);
  // Spans 0.25 to 11.75: the foot is sunk in the plinth, which ends at 0.5, and the highest ring
  // below sits at the column's top edge.
  _silinder(1.7f, 1.7f, 11.5f, {0, 6.0f, 0}, "#0d2350", true, 0.7f);
  for (float h : {0.6f, 5.1f, 11.75f}) _cincin(1.78f, 0.12f, {0, h, 0}, CYAN, 2.5f);
  for (int k = 0; k < 4; ++k) {
    const float yaw = static_cast<float>(k) * PI / 2;
    const Ogre::Vector3 d = arah_yaw(yaw);
    menara::label(*this, "WELCOME TO\nTELVIRA\nTECHNOLOGY MALL", d * 1.73f + Ogre::Vector3(0, 8.4f, 0), yaw,
                  {.ukuran = 44, .garis = 4});
    menara::label(*this, "AI CONCIERGE\nhere to help", d * 1.73f + Ogre::Vector3(0, 3.2f, 0), yaw,
                  {.ukuran = 26, .warna = "#8fefff", .garis = 0});
    _logo(this, d * 1.74f + Ogre::Vector3(0, 10.6f, 0), 1.6f, yaw, 0.5f);
  }
  for (int i = 0; i < 11; ++i) {
    // Eleven blocks run from 42 to 138 degrees, centred on 90, the +Z side where the robot stands.
    // Steps of 9.6 degrees at radius 3.25 are about 0.54 long, so the 1.05 wide blocks overlap and
    // the curve shows no gaps.
    const float a = (42.0f + 9.6f * static_cast<float>(i)) * DERAJAT;
    _kotak({1.05f, 1.05f, 0.6f}, _di_cincin(a, 3.25f, 0.525f), "#f4f6fb")->atur_yaw(_yaw_keluar(a));
    _kotak({1.07f, 0.1f, 0.62f}, _di_cincin(a, 3.25f, 1.1f), CYAN, false, 1.6f)->atur_yaw(_yaw_keluar(a));
  }
  menara::label(*this, "AI CONCIERGE", {0, 0.62f, 3.58f}, 0, {.ukuran = 40, .warna = "#8fefff"});
  auto* robot = tambah<mesin::Simpul>("robot_concierge");
  // 0.45 is the top of the pedestal made below, so the two heights must change together.
  robot->atur_posisi({0, 0.45f, 2.2f});
  robot->atur_skala(0.27f);
  _maskot(*robot);
  _silinder(0.5f, 0.55f, 0.45f, {0, 0.225f, 2.2f}, ABU_TIANG);
  // Rests at 1.15, the top of the desk's glowing trim (centre 1.1, height 0.1).
  _taruh_statis(*this, "furnitur/laptop", {0.75f, 1.15f, 3.1f}, PI);
  Zona asisten;
  asisten.jenis = "asisten";
  // Zone positions include the MENARA offset, unlike the pieces around, which use the tower's own
  // coordinates. With radius 2 it reaches from z = 2.4 to 6.4, covering the floor before the desk,
  // whose outer face is at 3.55.
  asisten.pos = MENARA + Ogre::Vector3(0, 0, 4.4f);
  asisten.r = 2.0f;
  zona.push_back(asisten);

  _direktori({-3.6f, 0, 5.6f}, 0.3f);

  // The wayfinding post.
  const Ogre::Vector3 w(5.4f, 0, -4.4f);
  _silinder(0.08f, 0.08f, 3.0f, w + Ogre::Vector3(0, 1.5f, 0), ABU_TIANG);
  for (int i = 0; i < 3; ++i) {
    // Half the 2.0 board width less 0.05 puts the board's near end at the post, so it points away
    // along +X like the arrow in its text.
    const Ogre::Vector3 p = w + Ogre::Vector3(0.95f, 2.7f - 0.5f * static_cast<float>(i), 0);
    _kotak({2.0f, 0.42f, 0.08f}, p, RAMBU[i].warna, false, 0.8f);
    menara::label(*this, RAMBU[i].teks, p + Ogre::Vector3(0, 0, 0.06f), 0, {.ukuran = 26, .garis = 0});
  }

  for (const Ogre::Vector3& p : {Ogre::Vector3(-3.5f, 0.4f, -4.8f), Ogre::Vector3(4.2f, 0.4f, -1.6f)}) {
    _silinder(0.7f, 0.8f, 0.8f, p, "#d5d0dc", true);
    _taruh_statis(*this, "alam/tree_palmBend", {p.x, 0.8f, p.z}, 0, 1.6f);
  }

  tambah<mesin::Lampu>(Ogre::ColourValue::White, 1.2f, 18.0f)->atur_posisi({0, 7, 0});
}

// Layers are stacked along local +Z: the frame ends at 0.07, the lit panel at 0.10 and the text
// sits at 0.11. Text heights are fractions of h, but the font sizes are fixed and do not follow
// ukuran.
void Dunia::_layar(const Ogre::Vector3& pos, float yaw, const Ogre::Vector2& ukuran, const std::string& judul,
                   const std::string& subjudul, const std::string& warna) {
  auto* g = tambah<mesin::Simpul>("layar");
  g->atur_posisi(pos);
  g->atur_yaw(yaw);
  const float w = ukuran.x, h = ukuran.y;
  _kotak({w + 0.3f, h + 0.3f, 0.14f}, Ogre::Vector3::ZERO, "#1f2638", false, 0, g);
  _kotak({w, h, 0.04f}, {0, 0, 0.08f}, warna, false, 1.1f, g);
  menara::label(*g, judul, {0, 0.12f * h, 0.11f}, 0, {.ukuran = 110, .garis = 8});
  menara::label(*g, subjudul, {0, -0.28f * h, 0.11f}, 0, {.ukuran = 46, .warna = "#dff4ff", .garis = 4});
}

// A directory board: nine storeys, the rooftop at the top; names and subtitles start at their
// anchors (left-aligned after the first frame), codes sit centred on their chips.
void Dunia::_direktori(const Ogre::Vector3& pos, float yaw) {
  // The origin is at floor level: the foot fills 0 to 0.4 and the board 0.4 to 3.85, so pos takes
  // the storey's floor height.
  auto* g = tambah<mesin::Simpul>("direktori");
  g->atur_posisi(pos);
  g->atur_yaw(yaw);
  _kotak({2.0f, 3.45f, 0.1f}, {0, 2.125f, 0}, "#0b1640", true, 0.15f, g);
  _kotak({2.0f, 0.06f, 0.11f}, {0, 3.82f, 0.005f}, CYAN, false, 2.0f, g);
  _kotak({0.14f, 0.4f, 0.14f}, {0, 0.2f, 0}, ABU_TIANG, false, 0, g);

  const float jarak = menara::jarak_label(22);  // the board's print, as far as its heading
  _rata_kiri(menara::label(*g, "DIRECTORY", {-0.86f, 3.63f, 0.06f}, 0,
                           {.ukuran = 22, .warna = "#8fefff", .garis = 0, .jarak = jarak}));
  _logo(g, {0.76f, 3.63f, 0.06f}, 0.34f, 0, 0.3f);
  for (int i = 0; i < JUMLAH_LANTAI; ++i) {
    // Rows run downwards while storeys count upwards: with nine storeys, row 0 shows n = 8 at 3.27
    // and row 8 shows n = 0 at 0.87.
    const int n = JUMLAH_LANTAI - 1 - i;
    const float yy = 3.27f - 0.3f * static_cast<float>(i);
    _kotak({0.32f, 0.22f, 0.02f}, {-0.7f, yy, 0.06f}, LANTAI[n].warna, false, 1.2f, g);
    menara::label(*g, kode_lantai(n), {-0.7f, yy, 0.075f}, 0, {.ukuran = 13, .garis = 0, .jarak = jarak});
    _rata_kiri(
        menara::label(*g, LANTAI[n].nama, {-0.45f, yy + 0.05f, 0.06f}, 0, {.ukuran = 12, .garis = 0, .jarak = jarak}));
    _rata_kiri(menara::label(*g, LANTAI[n].subjudul, {-0.45f, yy - 0.065f, 0.06f}, 0,
                             {.ukuran = 7, .warna = "#9fb3d9", .garis = 0, .jarak = jarak}));
    // The line lies halfway down the 0.3 row step, and the last row gets none beneath it.
    if (i < JUMLAH_LANTAI - 1) _kotak({1.7f, 0.005f, 0.01f}, {0.05f, yy - 0.15f, 0.06f}, "#24305a", false, 0, g);
  }
}

void Dunia::_isi_lantai(int n, float y) {
  const float a_dir = 292.0f * DERAJAT;
  _direktori(_di_cincin(a_dir, 11.6f, y), _yaw_ke_pusat(a_dir));
  _cincin(10.6f, 0.12f, {0, y + 3.6f, 0}, "#fff4d6", 1.6f);

  // Restroom door: its width runs radially, its face looks along the ring.
  const float a_wc = 321.0f * DERAJAT;
  // A yaw of -a turns local X onto (cos a, 0, sin a), which is what lays the width along the
  // radius.
  _kotak({1.1f, 2.3f, 0.08f}, _di_cincin(a_wc, 15.2f, y + 1.15f), "#6f7a90", false)->atur_yaw(-a_wc);
  menara::label(*this, "RESTROOM", _di_cincin(a_wc, 14.0f, y + 2.7f), 0, {.ukuran = 30, .putar = true});

  // The ground floor gets the ATMs and returns before the lounge. Their heights leave out y, which
  // relies on this floor being at 0.
  if (n == 0) {
    for (float d : {286.0f, 282.0f}) {
      const float a = d * DERAJAT;
      _kotak({0.9f, 1.8f, 0.7f}, _di_cincin(a, 16.6f, 0.9f), "#2f6fde")->atur_yaw(_yaw_ke_pusat(a));
    }
    menara::label(*this, "ATM", _di_cincin(284.0f * DERAJAT, 16.0f, 2.2f), 0, {.ukuran = 36, .putar = true});
    return;
  }

  // The sky lounge in slot 0.
  const float a_lounge = 90.0f * DERAJAT;
  menara::label(*this, "SKY LOUNGE", _di_cincin(a_lounge, 12.4f, y + 3.3f), _yaw_ke_pusat(a_lounge), {.ukuran = 40});
  // The lounges' furniture in a group per band of storeys, about the lounges' middle.
  auto*& lounge = _prop_lounge[static_cast<std::size_t>(_pita_prop(n))];
  if (!lounge) lounge = _grup_prop("prop_lounge", {0, 16.0f, 14.5f}, Isi::JARAK_PROP);
  // Taken off every prop below, since those are children of the group. The planters are added to
  // the tower directly and keep their full coordinates.
  const Ogre::Vector3 o = lounge->posisi();
  for (float s : {-1.0f, 1.0f}) {
    const float a = a_lounge + 9.0f * DERAJAT * s;
    _taruh_statis(*lounge, "furnitur/loungeDesignSofa", _di_cincin(a, 15.6f, y) - o, _yaw_ke_pusat(a),
                  Isi::SKALA_PERABOT, true);
    _taruh_statis(*lounge, "furnitur/tableCoffee", _di_cincin(a, 14.2f, y) - o, _yaw_ke_pusat(a),
                  Isi::SKALA_PERABOT, true);
    const float ap = a_lounge + 16.0f * DERAJAT * s;
    _silinder(0.6f, 0.7f, 0.7f, _di_cincin(ap, 13.6f, y + 0.35f), "#d5d0dc", true);
    // Even storeys get palms and odd ones bushes, both standing at 0.7, the top of the planter.
    _taruh_statis(*lounge, n % 2 == 0 ? "alam/tree_palmBend" : "alam/plant_bushLarge",
                  _di_cincin(ap, 13.6f, y + 0.7f) - o, 0.5f, 1.4f);
  }
}

void Dunia::_banner_masuk() {
  for (const Banner& b : BANNER) {
    auto* g = tambah<mesin::Simpul>("banner_masuk");
    g->atur_posisi({b.x, 0, 21.2f});
    for (float sx : {-0.96f, 0.96f}) {
      _halus(0.05f, 0.07f, 6.4f, {sx, 3.2f, 0}, "#d5dae4", *g);
      _halus(0.22f, 0.26f, 0.1f, {sx, 0.05f, 0}, ABU_TIANG, *g);
    }
    _kotak({2.0f, 0.08f, 0.08f}, {0, 6.2f, 0}, "#d5dae4", false, 0, g);
    _kotak({1.8f, 4.2f, 0.06f}, {0, 4.0f, 0}, b.warna, false, 0.5f, g);
    _kotak({1.8f, 0.06f, 0.08f}, {0, 1.88f, 0}, "#ffffff", false, 1.5f, g);
    // Logo and text are repeated on the back: the sign flips their depth and the yaw turns by PI,
    // so neither side reads mirrored. Depths of 0.04 and 0.045 clear the cloth's half thickness of
    // 0.03.
    for (float sisi : {1.0f, -1.0f}) {
      const float yaw = sisi > 0 ? 0 : PI;
      _logo(g, {0, 5.55f, 0.04f * sisi}, 0.9f, yaw, 0.5f);
      menara::label(*g, b.judul, {0, 4.85f, 0.045f * sisi}, yaw, {.ukuran = 18, .garis = 0});
      menara::label(*g, b.teks, {0, 3.55f, 0.045f * sisi}, yaw, {.ukuran = 19, .warna = "#f4f6fa", .garis = 0});
    }
  }

  // The standee: a panel with rounded corners standing upright, its screen and text.
  auto* st = tambah<mesin::Simpul>("standee");
  st->atur_posisi({3.2f, 0, 19.8f});
  st->atur_yaw(-0.35f);
  auto* tegak = st->tambah<mesin::Simpul>("panel");
  tegak->atur_posisi({0, 0.95f, 0});
  // The rounded plate is made lying flat; a quarter turn about X stands its 1.6 length upright,
  // from 0.15 to 1.75 above the floor.
  tegak->atur_orientasi(Ogre::Quaternion(Ogre::Radian(PI / 2), Ogre::Vector3::UNIT_X));
  _pelat_bulat(tegak, Ogre::Vector3::ZERO, {1.0f, 1.6f}, 0.05f, 0.1f, "#10162a");
  _kotak({0.92f, 1.5f, 0.01f}, {0, 0.98f, 0.03f}, "#1b2a5a", false, 0.9f, st);
  menara::label(*st, "NEW ON L7\nTELVIRA OFFICE\nCo-working,\nmeeting rooms\n& pantry", {0, 1.0f, 0.04f}, 0,
                {.ukuran = 18, .warna = "#cfe6ff", .garis = 0});
  _silinder(0.25f, 0.3f, 0.05f, {0, 0.03f, 0}, "#2b3040", false, 0, st);

  // The entrance's static pieces join the tower's batches, which are made now.
  if (_menara) {
    // This has to come before the merging calls, as pieces moved under the tower afterwards would
    // miss the batches. Without a tower the whole step is skipped.
    _ke_menara(_awal_pintu);
    menara::tanpa_bayangan(*_menara, 1.0f);
    _gabung_dalam_lantai();
    const auto h = _gabung_grup(*_menara, &wilayah_mata());
    // Appended rather than assigned, so entries already in the list are kept.
    _berwilayah.insert(_berwilayah.end(), h.berwilayah.begin(), h.berwilayah.end());
  }
  // Comes last, when the labels of the banners and the standee exist; it runs with or without a
  // tower.
  _daftar_label_satu_sisi();
}

}  // namespace skrip
