// Street furniture: an avenue light with a curved arm reaching toward +Z, a square court floodlight.
// Authored in metres at the scales the world places them (8.0 along the avenues, 6.0 at the courts).
#include <cmath>
#include <numbers>

#include "alat/pabrik/bagian.hpp"
#include "alat/pabrik/katalog.hpp"

namespace pabrik {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

Model lampu_lengkung() {
  Model m("light-curved", 8.0f);
  const float tinggi = 7.2f, jangkau = 1.8f;
  m.kerucut({0, 0, 0}, 0.32f, 0.26f, 0.5f, Warna::ABU_TUA, 10);  // foot
  m.kerucut({0, 0.5f, 0}, 0.12f, 0.08f, tinggi - 0.5f, Warna::ABU_TUA, 10);
  // The arm bends through a quarter circle from the pole's top toward +Z.
  const float r = jangkau * 0.6f;
  const int ruas = 6;
  Vek3 sebelum{0, tinggi, 0};
  for (int i = 1; i <= ruas; ++i) {
    const float a = float(i) / ruas * PI / 2;
    const Vek3 titik{0, tinggi + std::sin(a) * r, r - std::cos(a) * r};
    m.kapsul(sebelum, titik, 0.075f, Warna::ABU_TUA, 8);
    sebelum = titik;
  }
  const Vek3 ujung = sebelum + Vek3{0, 0, jangkau - r};
  m.kapsul(sebelum, ujung, 0.075f, Warna::ABU_TUA, 8);
  m.balok(ujung + Vek3{0, -0.12f, 0.05f}, {0.36f, 0.16f, 0.7f}, Warna::ARANG);
  m.kotak(ujung + Vek3{0, -0.14f, 0.05f}, {0.3f, 0.04f, 0.6f}, Warna::LAMPU, Bahan::nyala);
  return m;
}

Model lampu_kotak() {
  Model m("light-square", 6.0f);
  const float tinggi = 5.6f;
  m.balok({0, 0, 0}, {0.45f, 0.3f, 0.45f}, Warna::BETON);
  m.balok({0, 0.3f, 0}, {0.16f, tinggi - 0.3f, 0.16f}, Warna::ABU);
  // A head of four lamps tilted down toward +Z, where the court lies.
  m.balok({0, tinggi - 0.05f, 0.05f}, {1.1f, 0.1f, 0.12f}, Warna::ABU_TUA);
  for (const float x : {-0.38f, 0.38f}) {
    for (const float y : {0.0f, 0.42f}) {
      const Vek3 p{x, tinggi + y + 0.2f, 0.18f};
      m.bentuk(g::kotak({0.36f, 0.36f, 0.16f}), {.posisi = p, .rotasi = g::rotasi_sumbu({1, 0, 0}, 0.35f)},
               Warna::ABU_TUA);
      m.bentuk(g::kotak({0.3f, 0.3f, 0.02f}),
               {.posisi = p + Vek3{0, -0.03f, 0.08f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, 0.35f)}, Warna::LAMPU,
               Bahan::nyala);
    }
  }
  return m;
}

}  // namespace

std::vector<Model> model_jalan() {
  std::vector<Model> hasil;
  hasil.push_back(lampu_lengkung());
  hasil.push_back(lampu_kotak());
  return hasil;
}

}  // namespace pabrik
