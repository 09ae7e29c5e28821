// The rooftop (L8): an open deck around a walkable glass skylight over the atrium, a glass railing
// at the edge, a ring of plants, and the sky bar, infinity pool, sky lounge, stage, telescopes and
// logo sign placed around the ring.
#include <OgreEntity.h>

#include <cmath>

#include "mesin/aset/model.hpp"
#include "mesin/grafis/bahan.hpp"
#include "skrip/dunia.hpp"
#include "skrip/isi.hpp"

namespace skrip {

using V = Ogre::Vector3;

namespace {

constexpr float PI = 3.14159265358979f;
float rad(float derajat) { return derajat * PI / 180.0f; }

constexpr float R_PAGAR = 19.0f;
constexpr int SEGMEN_PAGAR = 48;
constexpr float SUDUT_SEGMEN = 7.5f;

constexpr int TANAMAN = 24;
constexpr float R_TANAMAN = 18.2f;
constexpr float SUDUT_LIFT = 306.0f;
constexpr float JARAK_LIFT = 0.35f;  // rad either side of the lift kept clear of plants
constexpr const char* MODEL_TANAMAN[] = {"alam/tree_palmDetailedTall", "alam/plant_bushLarge", "alam/flower_redA",
                                         "alam/tree_simple"};

constexpr float SUDUT_BAR = 200.0f, SUDUT_KOLAM = 40.0f, SUDUT_LOUNGE = 110.0f, SUDUT_PANGGUNG = 155.0f;
constexpr float SUDUT_TEROPONG[] = {250.0f, 262.0f};

// The roof's props are drawn one by one; without a shadow pass of their own the roof stays within
// its draw budget (the deck still takes the railing's and the slabs' shadows).
void tanpa_bayangan(mesin::Simpul* prop) {
  if (!prop) return;
  if (auto* e = mesin::entitas(*prop)) e->setCastShadows(false);
  for (const auto& a : prop->anak()) tanpa_bayangan(a.get());
}

mesin::Label* label_putar(Dunia& d, const std::string& teks, const V& pos, int ukuran) {
  return d._tulisan(teks, pos, ukuran, true);
}

}  // namespace

void Dunia::_rooftop(float y) {
  // 1. Slab and wooden deck.
  _pelat_cincin(ATRIUM, 19.3f, y, 0.4f, "#eef1f6");
  _pelat_cincin(9.05f, 17.5f, y + 0.02f, 0.02f, "", "#ffffff", false, "kayu");

  // 2. The skylight: solid glass flush with the deck, so the atrium can be crossed on foot.
  auto* atap_kaca = tambah<mesin::Simpul>("skylight");
  atap_kaca->atur_posisi({0, y - 0.05f, 0});
  _badan_silinder(*atap_kaca, ATRIUM, 0.1f);
  auto* kaca = atap_kaca->tambah<mesin::Jala>(mesin::bentuk::silinder(ATRIUM, ATRIUM, 0.1f, 24),
                                              _bahan_kaca("#bfe6ff", 0.25f, 0.4f));
  kaca->atur_bayangan(false);
  _cincin(ATRIUM, 0.15f, {0, y + 0.03f, 0}, "#4ff0ff", 2.5f);
  for (float yaw : {0.0f, 45.0f, 90.0f, 135.0f})
    _kotak({0.1f, 0.02f, 18.0f}, {0, y + 0.01f, 0}, "#c3c9d6", false)->atur_yaw(rad(yaw));

  // 3. The railing at the edge.
  const float lebar = 2 * R_PAGAR * std::sin(rad(SUDUT_SEGMEN / 2)) + 0.02f;
  for (int i = 0; i < SEGMEN_PAGAR; ++i) {
    const float a = rad((i + 0.5f) * SUDUT_SEGMEN);
    auto* seg = tambah<mesin::Simpul>("pagar_atap");
    seg->atur_posisi(_di_cincin(a, R_PAGAR, y));
    seg->atur_yaw(_yaw_keluar(a));
    _kaca({lebar, 1.2f, 0.06f}, {0, 0.6f, 0}, true, seg);
    _kotak({lebar, 0.07f, 0.08f}, {0, 1.22f, 0}, "#4ff0ff", false, 1.6f, seg);
  }

  // 4. Plants, clear of the lift.
  for (int i = 0; i < TANAMAN; ++i) {
    const float derajat = 15.0f * i;
    if (std::abs(rad(derajat - SUDUT_LIFT)) < JARAK_LIFT) continue;
    const float a = rad(derajat);
    tanpa_bayangan(
        Isi::taruh(*this, MODEL_TANAMAN[i % 4], _di_cincin(a, R_TANAMAN, y), a, Isi::SKALA_PERABOT, false, 90));
  }

  // 5. Sky bar.
  const float bar = rad(SUDUT_BAR);
  _busur_kotak(14.6f, bar - 0.32f, bar + 0.32f, y + 0.55f, 1.1f, 0.7f, "#f4f6fb", 0, true);
  _busur_kotak(14.6f, bar - 0.32f, bar + 0.32f, y + 1.12f, 0.08f, 0.74f, "#ff6ad5", 2.0f);
  for (int k = 0; k < 5; ++k)
    tanpa_bayangan(Isi::taruh(*this, "furnitur/stoolBar", _di_cincin(bar - 0.26f + 0.13f * k, 13.5f, y), 0));
  tanpa_bayangan(
      Isi::taruh(*this, "furnitur/kitchenCoffeeMachine", _di_cincin(bar, 14.6f, y + 1.1f), _yaw_ke_pusat(bar)));
  label_putar(*this, "SKY BAR", _di_cincin(bar, 15.6f, y + 2.6f), 70)->atur_warna(mesin::warna("#ff9ae8"));

  // 6. Infinity pool.
  const float kolam = rad(SUDUT_KOLAM);
  const V qk = _di_cincin(kolam, 13.6f, y);
  _silinder(3.0f, 3.0f, 0.3f, qk + V(0, 0.15f, 0), "#e9edf3", true);
  _silinder(2.7f, 2.7f, 0.05f, qk + V(0, 0.32f, 0), "#3fb6ff", false, 0.8f);
  _cincin(3.0f, 0.08f, qk + V(0, 0.33f, 0), "#4ff0ff", 2.0f);
  for (float s : {-1.0f, 1.0f})
    tanpa_bayangan(Isi::taruh(*this, "furnitur/loungeChairRelax", _di_cincin(kolam + 0.32f * s, 13.6f, y),
                              _yaw_ke_pusat(kolam), 2.0f));
  label_putar(*this, "INFINITY POOL", qk + V(0, 2.2f, 0), 50);

  // 7. Sky lounge.
  const V ql = _di_cincin(rad(SUDUT_LOUNGE), 13.4f, y);
  tanpa_bayangan(Isi::taruh(*this, "furnitur/rugRounded", ql + V(0, 0.03f, 0)));
  for (float derajat : {0.0f, 120.0f, 240.0f}) {
    const float a = rad(derajat);
    tanpa_bayangan(Isi::taruh(*this, "furnitur/loungeDesignSofa", ql + 2.2f * V(std::cos(a), 0, std::sin(a)),
                              std::atan2(-std::cos(a), -std::sin(a)), Isi::SKALA_PERABOT, true));
  }
  tanpa_bayangan(Isi::taruh(*this, "furnitur/tableCoffee", ql, 0, Isi::SKALA_PERABOT, true));
  for (int k = 0; k < 6; ++k) {
    const float a = rad(60.0f * k);
    _silinder(0.08f, 0.08f, 2.8f, ql + 3.4f * V(std::cos(a), 0, std::sin(a)) + V(0, 1.4f, 0), "#e9edf3");
  }
  _cincin(3.4f, 0.12f, ql + V(0, 2.8f, 0), "#f4f6fb", 0);
  _cincin(3.3f, 0.06f, ql + V(0, 2.75f, 0), "#ffc35a", 2.0f);
  label_putar(*this, "SKY LOUNGE", ql + V(0, 3.4f, 0), 50);

  // 8. Rooftop stage.
  const V qp = _di_cincin(rad(SUDUT_PANGGUNG), 13.8f, y);
  _silinder(2.2f, 2.3f, 0.3f, qp + V(0, 0.15f, 0), "#1f2638", true);
  _cincin(2.3f, 0.08f, qp + V(0, 0.32f, 0), "#9b5cff", 2.0f);
  label_putar(*this, "ROOFTOP STAGE", qp + V(0, 2.4f, 0), 44);

  // 9. Telescopes at the edge.
  for (float derajat : SUDUT_TEROPONG) {
    const V p = _di_cincin(rad(derajat), 18.4f, y);
    _silinder(0.05f, 0.05f, 1.2f, p + V(0, 0.6f, 0), "#9aa3b5");
    _silinder(0.09f, 0.07f, 0.6f, p + V(0, 1.3f, 0), "#2a3142")->atur_rotasi({0, 0, 0.8f});
  }

  // 10. The logo sign above the skylight's -Z edge.
  _kotak({4.2f, 4.2f, 0.2f}, {0, y + 4.2f, -10.62f}, "#ffffff", false, 0.4f);
  _logo(nullptr, {0, y + 4.2f, -10.5f}, 3.9f, 0, 0.5f);
  _kotak({0.2f, 2.2f, 0.2f}, {0, y + 1.1f, -10.62f}, "#e9edf3");
  _tulisan("ROOFTOP \xc2\xb7 L8", {0, y + 1.6f, -10.4f}, 50);
}

}  // namespace skrip
