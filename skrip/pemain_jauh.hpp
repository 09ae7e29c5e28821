#pragma once
// Another user in the world: a node at that user's feet carrying their figure with their name above
// it. It takes the player-state records the match reports and glides toward the last one each
// frame, so about ten messages a second look continuous.
//
// Typical use (the roster of the main controller):
//   auto* p = dunia.tambah<PemainJauh>();   // the figure is built with the node
//   p->siapkan(rekaman);                    // a full record: name, wardrobe, place, at once
//   p->perbarui(rekaman_sebagian);          // later partial records: only what they hold
//   // every frame the node closes min(10 × dt, 1) of the gap by itself
#include <OgreVector.h>

#include <nlohmann/json.hpp>

#include "mesin/grafis/simpul.hpp"

namespace skrip {

class Avatar;

class PemainJauh : public mesin::Simpul {
 public:
  static constexpr float JARAK_LONCAT = 8.0f;  // farther than this from the target: placed at once
  static constexpr float LAJU_HALUS = 10.0f;   // fraction of the gap closed per second of frame time
  static constexpr const char* NAMA_TAMU = "Tamu";

  explicit PemainJauh(mesin::Ruang& ruang);

  // Full set-up from a record: name label ("nama", else "Tamu"), wardrobe ("av" when a record),
  // then the record's state, placed at once without gliding.
  void siapkan(const nlohmann::json& data);
  // A partial record: "p" (a list of exactly three numbers), "r" (a number), "a" (an animation
  // id). Absent or malformed fields leave things as they were.
  void perbarui(const nlohmann::json& data);

  Avatar* avatar = nullptr;

  const Ogre::Vector3& tuju_pos() const { return _tuju_pos; }
  float tuju_rot() const { return _tuju_rot; }
  // The figure's yaw now (radians), as applied to the figure.
  float rot() const { return _rot; }

  // The smoothing step of one frame (also run by the frame loop).
  void _bingkai(double dt);

 private:
  Ogre::Vector3 _tuju_pos = Ogre::Vector3::ZERO;
  float _tuju_rot = 0;
  float _rot = 0;
};

// The shortest signed turn from a to b, in [-π, π].
float selisih_sudut(float dari, float ke);

}  // namespace skrip
