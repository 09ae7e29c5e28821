// Motion design. Angles in degrees; X(a) with a < 0 swings a hanging limb forward (toward +Z), Z(a)
// with a < 0 lowers the left arm from the T-pose (the right arm lowers with a > 0).
#include "gerak.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace pabrik::karakter {

std::array<Q, JUMLAH_TULANG> rotasi_lokal(const Pose& p) {
  std::array<Q, JUMLAH_TULANG> global{}, lokal{};
  for (int b = 0; b < JUMLAH_TULANG; ++b) {
    const int induk = TULANG[b].induk;
    const Q pg = induk < 0 ? Q{} : global[induk];
    global[b] = normal(p.putar[b] * pg);
    lokal[b] = normal(konj(pg) * global[b]);
  }
  return lokal;
}

namespace {

// Arms hanging `turun` degrees below the T-pose, then swung forward (ayun < 0) or back about the X axis.
Q lengan_kiri(float turun, float ayun = 0, float belok = 0) { return RY(belok) * RX(ayun) * RZ(-turun); }
Q lengan_kanan(float turun, float ayun = 0, float belok = 0) { return RY(belok) * RX(ayun) * RZ(turun); }

std::vector<KunciPose> cuplik(float panjang, int jumlah, const std::function<Pose(float)>& fase) {
  std::vector<KunciPose> k;
  for (int i = 0; i <= jumlah; ++i) {
    float t = panjang * float(i) / jumlah;
    k.push_back({t, fase(float(i % jumlah) / jumlah)});  // the last key repeats the first: a closed loop
  }
  return k;
}

float positif(float v) { return std::max(0.0f, v); }

Klip diam() {
  return {"idle", true, cuplik(2.4f, 12, [](float p) {
            const float f = 2 * PI * p, s = std::sin(f);
            Pose o;
            o.angkat = {0, -0.012f * (1 - std::cos(f)) * 0.5f, 0};
            o.putar[SPINE] = RX(1.5f * s);
            o.putar[UPPER_CHEST] = RX(-1.0f * s);
            o.putar[L_ARM] = lengan_kiri(72 - 1.5f * s, -3);
            o.putar[R_ARM] = lengan_kanan(72 - 1.5f * s, -3);
            o.putar[L_FOREARM] = RX(-10 - 2 * s);
            o.putar[R_FOREARM] = RX(-10 - 2 * s);
            o.putar[HEAD] = RY(5 * s) * RX(2 * std::sin(2 * f));
            return o;
          })};
}

// Opposite arm and leg swing; each knee folds while its leg swings through, the body dips at double support.
Klip jalan() {
  return {"walk", true, cuplik(0.72f, 16, [](float p) {
            const float f = 2 * PI * p, s = std::sin(f), c = std::cos(f);
            const float paha = 28 * s;  // left thigh forward angle; the right one mirrors it
            const float lutut_kiri = 5 + 50 * positif(c) * positif(c), lutut_kanan = 5 + 50 * positif(-c) * positif(-c);
            Pose o;
            o.angkat = {0, 0.05f * std::cos(2 * f) - 0.02f, 0};
            o.putar[HIPS] = RY(-6 * s);
            o.putar[SPINE] = RY(10 * s) * RX(3);
            o.putar[HEAD] = RY(-4 * s);
            o.putar[L_UPLEG] = RX(-paha);
            o.putar[R_UPLEG] = RX(paha);
            o.putar[L_LEG] = RX(lutut_kiri);
            o.putar[R_LEG] = RX(lutut_kanan);
            o.putar[L_FOOT] = RX(paha - 0.7f * lutut_kiri);
            o.putar[R_FOOT] = RX(-paha - 0.7f * lutut_kanan);
            o.putar[L_ARM] = lengan_kiri(75, 20 * s);
            o.putar[R_ARM] = lengan_kanan(75, -20 * s);
            o.putar[L_FOREARM] = RX(-(12 + 14 * positif(-s)));
            o.putar[R_FOREARM] = RX(-(12 + 14 * positif(s)));
            return o;
          })};
}

// Longer strides with a forward lean, arms bent near 90 degrees; the hips rise while both feet are off
// the ground (the flight phase between the two stances).
Klip lari() {
  return {"run", true, cuplik(0.56f, 14, [](float p) {
            const float f = 2 * PI * p, s = std::sin(f), c = std::cos(f);
            const float paha_kiri = 12 + 40 * s, paha_kanan = 12 - 40 * s;
            const float lutut_kiri = 15 + 90 * std::pow(positif(c), 1.5f);
            const float lutut_kanan = 15 + 90 * std::pow(positif(-c), 1.5f);
            Pose o;
            o.angkat = {0, -0.10f * std::cos(2 * f) - 0.06f, 0};
            o.putar[HIPS] = RY(-8 * s);
            o.putar[SPINE] = RY(12 * s) * RX(12);
            o.putar[HEAD] = RY(-6 * s) * RX(-8);
            o.putar[L_UPLEG] = RX(-paha_kiri);
            o.putar[R_UPLEG] = RX(-paha_kanan);
            o.putar[L_LEG] = RX(lutut_kiri);
            o.putar[R_LEG] = RX(lutut_kanan);
            o.putar[L_FOOT] = RX(0.8f * (paha_kiri - lutut_kiri));
            o.putar[R_FOOT] = RX(0.8f * (paha_kanan - lutut_kanan));
            o.putar[L_ARM] = lengan_kiri(72, 38 * s);
            o.putar[R_ARM] = lengan_kanan(72, -38 * s);
            o.putar[L_FOREARM] = RX(-(80 + 15 * positif(-s)));
            o.putar[R_FOREARM] = RX(-(80 + 15 * positif(s)));
            return o;
          })};
}

// Push-off from a crouch, legs tucked at the top, reaching down for the landing, absorbing it in a
// crouch and standing up again in the idle stance (the clip ends there).
Klip lompat() {
  auto kaki = [](Pose& o, float paha, float lutut, float telapak) {
    o.putar[L_UPLEG] = o.putar[R_UPLEG] = RX(-paha);
    o.putar[L_LEG] = o.putar[R_LEG] = RX(lutut);
    o.putar[L_FOOT] = o.putar[R_FOOT] = RX(telapak);
  };
  auto lengan = [](Pose& o, float turun, float ayun, float siku) {
    o.putar[L_ARM] = lengan_kiri(turun, ayun);
    o.putar[R_ARM] = lengan_kanan(turun, ayun);
    o.putar[L_FOREARM] = o.putar[R_FOREARM] = RX(-siku);
  };
  Pose jongkok;
  kaki(jongkok, 45, 85, -40);
  lengan(jongkok, 70, 45, 15);
  jongkok.putar[SPINE] = RX(22);
  jongkok.angkat = {0, -0.30f, 0};
  Pose tolak;
  kaki(tolak, 0, 5, 35);
  lengan(tolak, 70, -140, 15);
  tolak.putar[SPINE] = RX(-4);
  tolak.angkat = {0, 0.04f, 0};
  Pose lipat;
  kaki(lipat, 65, 95, -10);
  lengan(lipat, 25, -30, 25);
  lipat.putar[SPINE] = RX(10);
  lipat.angkat = {0, 0.05f, 0};
  Pose siap;
  kaki(siap, 25, 30, -5);
  lengan(siap, 45, -15, 15);
  siap.putar[SPINE] = RX(5);
  Pose mendarat;
  kaki(mendarat, 55, 100, -45);
  lengan(mendarat, 60, -45, 30);
  mendarat.putar[SPINE] = RX(28);
  mendarat.angkat = {0, -0.38f, 0};
  Pose berdiri;
  lengan(berdiri, 72, -3, 10);
  Pose bangkit;
  kaki(bangkit, 15, 25, -10);
  lengan(bangkit, 70, -10, 15);
  bangkit.putar[SPINE] = RX(8);
  bangkit.angkat = {0, -0.08f, 0};
  return {"jump",
          false,
          {{0.0f, jongkok},
           {0.14f, tolak},
           {0.36f, lipat},
           {0.58f, siap},
           {0.72f, mendarat},
           {0.86f, bangkit},
           {1.0f, berdiri}}};
}

// Presenting: the right arm opens toward the right-hand side with the palm up, sweeping out and back,
// while the head and shoulders follow it.
Klip presentasi() {
  return {"interactStanding", true, cuplik(2.0f, 20, [](float p) {
            const float sapu = 0.5f - 0.5f * std::cos(2 * PI * p);
            Pose o;
            o.putar[R_ARM] = lengan_kanan(42 - 12 * sapu, -50 + 5 * sapu, -10 - 30 * sapu);
            o.putar[R_FOREARM] = RX(-25 - 15 * (1 - sapu));
            o.putar[R_HAND] = RX(-15);
            o.putar[L_ARM] = lengan_kiri(72, -10);
            o.putar[L_FOREARM] = RX(-25);
            o.putar[SPINE] = RY(-6 * sapu);
            o.putar[HEAD] = RY(-14 * sapu) * RX(4);
            return o;
          })};
}

}  // namespace

std::vector<Klip> semua_klip() { return {diam(), jalan(), lari(), lompat(), presentasi()}; }

}  // namespace pabrik::karakter
