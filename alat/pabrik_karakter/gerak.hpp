#pragma once
// The figure's five clips, as key frames of bone rotations (and the hips' height).
#include <array>
#include <string>
#include <vector>

#include "kerangka.hpp"

namespace pabrik::karakter {

// A key pose: for each bone a turn in the model frame about its own joint, applied on top of every turn
// its ancestors made (identity: the bone follows its parent), and the hips' lift.
struct Pose {
  std::array<Q, JUMLAH_TULANG> putar{};
  V3 angkat;
};

struct KunciPose {
  float waktu;
  Pose pose;
};

struct Klip {
  std::string nama;  // the clip's name inside its file, also the file's stem
  bool ulang;        // loops; "jump" plays once
  std::vector<KunciPose> kunci;
};

// Each bone's rotation relative to its parent for a pose (bones have no rest rotation).
std::array<Q, JUMLAH_TULANG> rotasi_lokal(const Pose& p);

// "idle", "walk", "run", "jump", "interactStanding", in that order.
std::vector<Klip> semua_klip();

}  // namespace pabrik::karakter
