// Drinks for the café counter. Authored in metres at the counter's placement scale of 0.55.
#include <numbers>

#include "alat/pabrik/bagian.hpp"
#include "alat/pabrik/katalog.hpp"

namespace pabrik {
namespace {

constexpr float SKALA_MINUM = 0.55f;
constexpr float PI = std::numbers::pi_v<float>;

// A take-away cup: tapered paper body, a cardboard sleeve, a domed lid with a sip spout.
Model gelas_kopi() {
  Model m("cup-coffee", SKALA_MINUM);
  m.kerucut({0, 0, 0}, 0.032f, 0.045f, 0.12f, Warna::PUTIH, 16);
  m.kerucut({0, 0.035f, 0}, 0.0375f, 0.0425f, 0.045f, Warna::KARDUS, 16);
  m.kerucut({0, 0.12f, 0}, 0.048f, 0.046f, 0.01f, Warna::KAYU_TUA, 16);
  m.kerucut({0, 0.13f, 0}, 0.046f, 0.03f, 0.012f, Warna::KAYU_TUA, 16);
  m.balok({0, 0.138f, 0.025f}, {0.012f, 0.006f, 0.01f}, Warna::HITAM);
  return m;
}

// A ceramic mug with its handle toward +X and coffee inside.
Model mug() {
  Model m("mug", SKALA_MINUM);
  m.kerucut({0, 0, 0}, 0.04f, 0.042f, 0.095f, Warna::MERAH, 16);
  m.kerucut({0, 0.095f, 0}, 0.042f, 0.04f, 0.004f, Warna::PUTIH, 16);  // the glazed rim
  m.tabung({0, 0.099f, 0}, 0.036f, 0.001f, Warna::KAYU_TUA, 16);       // coffee
  m.bentuk(g::torus(0.026f, 0.007f, 12, 6),
           {.posisi = {0.048f, 0.05f, 0}, .rotasi = g::rotasi_sumbu({1, 0, 0}, PI / 2)}, Warna::MERAH);
  return m;
}

}  // namespace

std::vector<Model> model_makanan() {
  std::vector<Model> hasil;
  hasil.push_back(gelas_kopi());
  hasil.push_back(mug());
  return hasil;
}

}  // namespace pabrik
