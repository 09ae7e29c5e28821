#pragma once
// The figure's skeleton and the layout of its skin texture, shared by the mesh, the clips and the painter.
// Model units: the figure stands about 3.6 tall (1.8 m at the figure's scale of 0.5), feet at y = 0,
// facing +Z, +X on its left. Bones carry no rest rotation, so a bone's rest frame is the model frame.
#include <array>
#include <string_view>

#include "bentuk.hpp"

namespace pabrik::karakter {

struct Tulang {
  const char* nama;
  int induk;  // index of the parent bone, -1 for the hips
  V3 posisi;  // rest position in the model frame (the joint)
};

enum IndeksTulang {
  HIPS,
  SPINE,
  UPPER_CHEST,
  NECK,
  HEAD,
  L_SHOULDER,
  L_ARM,
  L_FOREARM,
  L_HAND,
  R_SHOULDER,
  R_ARM,
  R_FOREARM,
  R_HAND,
  L_UPLEG,
  L_LEG,
  L_FOOT,
  R_UPLEG,
  R_LEG,
  R_FOOT,
  JUMLAH_TULANG
};

inline constexpr std::array<Tulang, JUMLAH_TULANG> TULANG{{
    {"Hips", -1, {0, 1.75f, 0}},
    {"Spine", HIPS, {0, 2.05f, 0}},
    {"UpperChest", SPINE, {0, 2.45f, 0}},
    {"Neck", UPPER_CHEST, {0, 2.88f, 0}},
    {"Head", NECK, {0, 3.0f, 0}},
    {"LeftShoulder", UPPER_CHEST, {0.12f, 2.72f, 0}},
    {"LeftArm", L_SHOULDER, {0.45f, 2.72f, 0}},
    {"LeftForeArm", L_ARM, {1.03f, 2.72f, 0}},
    {"LeftHand", L_FOREARM, {1.58f, 2.72f, 0}},
    {"RightShoulder", UPPER_CHEST, {-0.12f, 2.72f, 0}},
    {"RightArm", R_SHOULDER, {-0.45f, 2.72f, 0}},
    {"RightForeArm", R_ARM, {-1.03f, 2.72f, 0}},
    {"RightHand", R_FOREARM, {-1.58f, 2.72f, 0}},
    {"LeftUpLeg", HIPS, {0.22f, 1.70f, 0}},
    {"LeftLeg", L_UPLEG, {0.22f, 0.95f, 0}},
    {"LeftFoot", L_LEG, {0.22f, 0.20f, 0}},
    {"RightUpLeg", HIPS, {-0.22f, 1.70f, 0}},
    {"RightLeg", R_UPLEG, {-0.22f, 0.95f, 0}},
    {"RightFoot", R_LEG, {-0.22f, 0.20f, 0}},
}};

inline int indeks_tulang(std::string_view nama) {
  for (int i = 0; i < JUMLAH_TULANG; ++i)
    if (nama == TULANG[i].nama) return i;
  return -1;
}

// Where the accessories hang: the head bone lifted by (0, 0.55, 0), near the crown of the head.
inline constexpr V3 GESER_HIASAN{0, 0.55f, 0};
// The head's shape (an ellipsoid), used by the mesh and by the hair and hats that must fit it.
inline constexpr V3 PUSAT_KEPALA{0, 3.30f, 0.02f};
inline constexpr V3 JARI_KEPALA{0.27f, 0.31f, 0.29f};  // half width (x), half height (y), half depth (z)

// Skin texture layout, in pixels of a square atlas. Around each body tube u runs from the back (0) over
// the figure's right side to the front (0.5) and over its left side back again, so a skin painted as if
// seen from the front shows the front in the middle of each region.
inline constexpr float SISI_KULIT = 512;
inline constexpr Wilayah W_KEPALA{0, 0, 256, 160};
inline constexpr Wilayah W_BADAN{256, 0, 512, 224};
inline constexpr Wilayah W_LENGAN_KIRI{0, 160, 128, 352};
inline constexpr Wilayah W_LENGAN_KANAN{128, 160, 256, 352};
inline constexpr Wilayah W_KAKI_KIRI{256, 224, 384, 448};
inline constexpr Wilayah W_KAKI_KANAN{384, 224, 512, 448};
inline constexpr Wilayah W_TANGAN{0, 352, 128, 416};
inline constexpr Wilayah W_SEPATU{128, 352, 256, 448};

// Rows of the regions (0 at the top of the region, 1 at its bottom) for a height or a reach.
inline constexpr float BADAN_ATAS = 3.06f, BADAN_BAWAH = 1.58f;    // torso: neck top down to the crotch
inline constexpr float KAKI_ATAS = 1.78f, KAKI_BAWAH = 0.16f;      // legs: hip down to the ankle
inline constexpr float LENGAN_DALAM = 0.30f, LENGAN_LUAR = 1.60f;  // arms: inside the shoulder to the wrist
inline float baris_badan(float y) { return (BADAN_ATAS - y) / (BADAN_ATAS - BADAN_BAWAH); }
inline float baris_kaki(float y) { return (KAKI_ATAS - y) / (KAKI_ATAS - KAKI_BAWAH); }
inline float baris_lengan(float x) { return (x - LENGAN_DALAM) / (LENGAN_LUAR - LENGAN_DALAM); }

// The rigged body mesh, skinned to TULANG (joint i is bone i).
Jala buat_tubuh();

}  // namespace pabrik::karakter
