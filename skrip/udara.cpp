#include "skrip/udara.hpp"

namespace skrip {

Udara::Udara(mesin::Ruang& ruang) : mesin::Simpul(ruang, "udara") {
  atur_proses([this](double dt) {
    if (aktif) perbarui(dt);
  });
}

void Udara::tambah_drone(mesin::Simpul* node, std::vector<mesin::Simpul*> rotor, const Ogre::Vector3& pusat, float r,
                         float tinggi, float w, float fase, float ayun) {
  if (!node) return;
  _drone.push_back({node, std::move(rotor), pusat, r, tinggi, w, fase, ayun});
}

void Udara::pasang_kereta(std::vector<mesin::Simpul*> gerbong, float r, float tinggi) {
  _gerbong = std::move(gerbong);
  _r_kereta = r;
  _tinggi_kereta = tinggi;
}

void Udara::perbarui(double) {}

}  // namespace skrip
