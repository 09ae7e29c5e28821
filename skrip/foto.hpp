#pragma once
// Photo mode: stages a small cast of avatars around the city in fixed places and poses, puts its
// own camera at fixed viewpoints and writes a fixed series of JPEG screenshots (the creator, the
// HUD and the world) into a folder, then quits. It drives the real application: world entry in
// offline mode, staged people as ordinary remote players.
#include <OgreVector.h>

#include <array>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "mesin/inti/tugas.hpp"

namespace mesin {
class Kamera;
}

namespace skrip {

class Utama;
class PemainJauh;

struct Pemeran {
  const char* nama;
  int pakaian, rambut, topi;
};

class Foto {
 public:
  // The cast; an index beyond 5 uses entry i mod 6.
  static constexpr std::array<Pemeran, 6> PEMERAN{{
      {"Rina", 4, 2, 0},
      {"Budi", 0, 0, 0},
      {"Sari", 5, 1, 0},
      {"Dimas", 2, 0, 1},
      {"Lia", 7, 3, 0},
      {"Yosua", 1, 0, 0},
  }};
  static constexpr float FOV_AWAL = 55.0f;
  static constexpr float MUTU_JPEG = 0.86f;
  static constexpr int TUNGGU_BAWAAN = 12;

  // The sample event: "Job Fair Virtual" with nine booths.
  static nlohmann::json CONTOH_ACARA();
  // A cast member's wardrobe record.
  static nlohmann::json av_pemeran(int i);

  // Runs the whole capture and ends the application.
  mesin::Tugas<> mulai(Utama& utama, std::string folder);

  // A staged person: a remote player under the controller, standing at `pos` with yaw `rot`.
  PemainJauh* _pemain(int i, const Ogre::Vector3& pos, float rot, const std::string& anim);
  // Waits `tunggu` frames and the end of the next frame's drawing, then saves the window.
  mesin::Tugas<> _jepret(std::string nama, int tunggu = TUNGGU_BAWAAN);

  // C(a, r, y): the point at ring angle a (degrees) and radius r about the tower's axis.
  static Ogre::Vector3 _c(float a, float r, float y);

  Utama* _utama = nullptr;
  std::filesystem::path _folder;
  mesin::Kamera* _kamera = nullptr;

 private:
  // Photo camera at `p` looking at `t`, with the given vertical field of view in degrees.
  void _arahkan(float fov, const Ogre::Vector3& p, const Ogre::Vector3& t,
                const Ogre::Vector3& atas = Ogre::Vector3::UNIT_Y);
  void _jadikan_kamera(mesin::Kamera& k);
  void _tampilkan_hud(bool ya);
};

}  // namespace skrip
