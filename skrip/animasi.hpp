#pragma once
// The twelve animation ids: what figures play, what the local player chooses and what the match
// protocol carries in "a". The clips behind them form one library shared by every figure
// (`Avatar::_pustaka`): five from clip files, seven posed over the idle clip.
#include <array>
#include <string_view>

namespace skrip {

inline constexpr std::array<const char*, 12> ANIMASI{
    "diam", "jalan", "lari", "lompat", "presentasi", "duduk", "ketik", "telepon", "bawa", "lambai", "diskusi", "joget",
};

// The clip files, by id, in the order the library reads them (DIR "Animations/" stem ".glb").
struct BerkasKlip {
  const char* id;
  const char* stem;
};
inline constexpr std::array<BerkasKlip, 5> KLIP_BERKAS{{
    {"diam", "idle"},
    {"jalan", "walk"},
    {"lari", "run"},
    {"lompat", "jump"},
    {"presentasi", "interactStanding"},
}};

// The bones the key poses turn; the skeleton must have all of them for the posed clips.
inline constexpr std::array<const char*, 10> TULANG_POSE{
    "Spine",        "Head",      "LeftArm",    "RightArm", "LeftForeArm",
    "RightForeArm", "LeftUpLeg", "RightUpLeg", "LeftLeg",  "RightLeg",
};

inline bool animasi_dikenal(std::string_view id) {
  for (const char* a : ANIMASI)
    if (id == a) return true;
  return false;
}

}  // namespace skrip
