#pragma once
// What moves in the air: circling drones with spinning rotors, the guide robot that circles the
// lobby, and the elevated pod train. Every pose is computed straight from a phase, so a frame of
// zero time places everything for the current phases without moving it on.
#include <OgreVector.h>

#include <map>
#include <string>
#include <vector>

#include "mesin/grafis/gabungan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/simpul.hpp"

namespace skrip {

class Udara : public mesin::Simpul {
 public:
  // One circling record: node, rotors, centre "c", radius "r", height "h", angular speed "w"
  // (its sign the direction), phase "s" (not wrapped) and bob amplitude "g".
  struct Drone {
    mesin::Simpul* node = nullptr;
    std::vector<mesin::Simpul*> rotor;
    Ogre::Vector3 pusat = Ogre::Vector3::ZERO;
    float r = 0, tinggi = 0, w = 0, fase = 0, ayun = 0.8f;
  };

  static constexpr float LAJU_KERETA = 22.0f;   // m/s along the track
  static constexpr float JARAK_GERBONG = 7.0f;  // m of arc between car centres
  static constexpr float PUTAR_ROTOR = 40.0f;   // rad/s

  explicit Udara(mesin::Ruang& ruang);

  void tambah_drone(mesin::Simpul* node, std::vector<mesin::Simpul*> rotor, const Ogre::Vector3& pusat, float r,
                    float tinggi, float w, float fase, float ayun = 0.8f);
  void pasang_kereta(std::vector<mesin::Simpul*> gerbong, float r, float tinggi);
  // Advances every record and the train by dt seconds and poses them. Runs every frame while
  // `aktif`; photo mode switches it off, sets `_pod_s` and calls it with dt = 0 to pose the train.
  void perbarui(double dt);
  bool aktif = true;

  // Where car k stands for the current phase, and its yaw.
  Ogre::Vector3 posisi_gerbong(int k) const;
  float sudut_gerbong(int k) const;

  // Pieces of the moving nodes are not drawn one by one: every piece of the same material family
  // (materials that differ only in colour) across all drones and cars, whatever its shape, is a
  // copy in one instanced mesh, re-posed after each update.
  int jumlah_instans() const { return static_cast<int>(_instans.size() + _palet.size()); }

  std::vector<Drone> _drone;
  std::vector<mesin::Simpul*> _kereta;  // head first
  float _pod_r = 0, _pod_h = 0;
  float _pod_s = 0;  // radians in [0, 2π)
  float _rotor = 0;  // every rotor's yaw, radians

 private:
  struct Salinan {
    const mesin::Jala* jala;
    mesin::Instans* instans;  // or, for a material of a colour family,
    mesin::InstansPalet* palet;
    int nomor;
  };
  // `bayangan`: whether the copies cast (the drones, small and high, do not: their shadows would
  // be a few texels each, and every palette or material they share costs a shadow draw).
  void _salin(mesin::Simpul& node, bool bayangan);
  void _segarkan_salinan();
  std::vector<Salinan> _salinan;
  std::map<std::pair<const void*, bool>, mesin::Instans*> _instans;     // by material and casting
  std::map<std::pair<std::string, bool>, mesin::InstansPalet*> _palet;  // by colour family and casting
};

}  // namespace skrip
