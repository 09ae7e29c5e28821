#include "karakter.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "gerak.hpp"
#include "glb.hpp"
#include "kanvas.hpp"
#include "kerangka.hpp"
#include "pakaian.hpp"
#include "tekstur.hpp"

namespace pabrik {

using namespace karakter;

namespace {

// "Root" at the top of the model with the bones under it; returns each bone's node.
std::array<int, JUMLAH_TULANG> pasang_kerangka(Glb& g) {
  std::array<int, JUMLAH_TULANG> simpul{};
  const int akar = g.simpul("Root", -1);
  for (int b = 0; b < JUMLAH_TULANG; ++b) {
    const int induk = TULANG[b].induk;
    const V3 lokal = induk < 0 ? TULANG[b].posisi : TULANG[b].posisi - TULANG[induk].posisi;
    simpul[b] = g.simpul(TULANG[b].nama, induk < 0 ? akar : simpul[induk], lokal);
  }
  return simpul;
}

bool tulis_model(const std::filesystem::path& akar) {
  Glb g;
  const auto tulang = pasang_kerangka(g);
  const Jala tubuh = buat_tubuh();
  const int bahan = g.bahan("characterMedium", {1, 1, 1, 1}, 0.9f);
  const int mesh = g.mesh("characterMedium", {{&tubuh, bahan}});
  // A skinned mesh takes its placement from the joints alone, so its node sits at the scene's root.
  const int simpul = g.simpul("characterMedium", -1, {}, {}, mesh);
  std::vector<int> sendi(tulang.begin(), tulang.end());
  std::vector<V3> posisi;
  for (const auto& t : TULANG) posisi.push_back(t.posisi);
  g.pasang_kulit(simpul, g.kulit(sendi, posisi, tulang[HIPS]));
  return tulis_berkas(akar / "aset/karakter/Models/characterMedium.glb", g.bita());
}

// A clip file: the same node tree as the model, without the mesh, and one animation.
bool tulis_klip(const std::filesystem::path& akar, const Klip& klip) {
  Glb g;
  const auto tulang = pasang_kerangka(g);
  std::array<Trek, JUMLAH_TULANG> trek;
  Trek angkat;
  angkat.simpul = tulang[HIPS];
  angkat.rotasi = false;
  std::array<bool, JUMLAH_TULANG> bergerak{};
  bool naik_turun = false;
  for (const auto& k : klip.kunci) {
    const auto lokal = rotasi_lokal(k.pose);
    for (int b = 0; b < JUMLAH_TULANG; ++b) {
      Q q = lokal[b];
      auto& t = trek[b];
      // Neighbouring keys on the same side of the quaternion sphere, so interpolation takes the short way.
      if (!t.putaran.empty()) {
        const Q& s = t.putaran.back();
        if (s.x * q.x + s.y * q.y + s.z * q.z + s.w * q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
      }
      t.simpul = tulang[b];
      t.waktu.push_back(k.waktu);
      t.putaran.push_back(q);
      if (std::abs(q.w) < 0.99999f) bergerak[b] = true;
    }
    angkat.waktu.push_back(k.waktu);
    angkat.geseran.push_back(TULANG[HIPS].posisi + k.pose.angkat);
    if (k.pose.angkat.y != 0) naik_turun = true;
  }
  std::vector<Trek> dipakai;
  for (int b = 0; b < JUMLAH_TULANG; ++b)
    if (bergerak[b]) dipakai.push_back(trek[b]);
  if (naik_turun) dipakai.push_back(angkat);
  g.animasi(klip.nama, dipakai);
  return tulis_berkas(akar / "aset/karakter/Animations" / (klip.nama + ".glb"), g.bita());
}

}  // namespace

bool tulis_karakter(const std::filesystem::path& akar) {
  if (!Kanvas::ada_huruf()) return false;  // the numbers on the kits need it
  bool ok = tulis_model(akar);
  for (const auto& k : semua_klip()) ok = tulis_klip(akar, k) && ok;
  ok = tulis_pakaian(akar) && ok;
  ok = tulis_hiasan(akar) && ok;
  ok = tulis_kardus(akar) && ok;
  return ok;
}

bool tulis_tekstur(const std::filesystem::path& akar) {
  if (!Kanvas::ada_huruf()) return false;  // the box prints' names need it
  bool ok = tulis_lantai(akar);
  ok = tulis_logo(akar) && ok;
  ok = tulis_cetak_kardus(akar) && ok;
  return ok;
}

}  // namespace pabrik
