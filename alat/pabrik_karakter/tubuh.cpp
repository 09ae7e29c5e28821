// The figure's body: smooth tubes for torso, limbs and neck, ellipsoids for head and hands, boxy shoes.
// Rings near a joint are shared between the two bones, so elbows and knees bend without creasing.
#include <vector>

#include "kerangka.hpp"

namespace pabrik::karakter {

namespace {

// Turns tables of rings into tubes, shapes the head and hands from ellipsoids, and merges the
// pieces into one mesh. A Baris table lists the cross sections of the torso, an arm or a leg in
// order along it; the part's function adds the axes, the place in the skin picture and the bone
// weights, and buat_tabung makes the surface. buat_tubuh calls the parts and joins the results.
// Limbs are pushed into their neighbours, so moving an end ring can open a gap.
struct Baris {
  float t;       // height (torso, legs) or reach (arms)
  float r1, r2;  // half depth and half width (torso, legs) or half height and half depth (arms)
  float dz;      // forward shift of the ring's centre
  // With two bones, ikat's number is the second one's share: going up, the torso runs from HIPS
  // alone through 0.35 and 0.75 to SPINE alone.
  Ikatan ikatan;
};

Jala badan() {
  const std::vector<Baris> baris = {
      {1.58f, 0.20f, 0.34f, -0.01f, ikat(HIPS)},
      {1.80f, 0.24f, 0.40f, -0.01f, ikat(HIPS)},
      {1.95f, 0.23f, 0.38f, 0.0f, ikat(HIPS, SPINE, 0.35f)},
      {2.10f, 0.22f, 0.37f, 0.01f, ikat(HIPS, SPINE, 0.75f)},
      {2.30f, 0.24f, 0.40f, 0.02f, ikat(SPINE)},
      {2.48f, 0.27f, 0.45f, 0.03f, ikat(SPINE, UPPER_CHEST, 0.6f)},
      {2.66f, 0.27f, 0.49f, 0.02f, ikat(UPPER_CHEST)},
      {2.80f, 0.24f, 0.46f, 0.0f, ikat(UPPER_CHEST)},
      {2.86f, 0.19f, 0.30f, 0.0f, ikat(UPPER_CHEST, NECK, 0.2f)},
      {2.90f, 0.13f, 0.15f, 0.0f, ikat(UPPER_CHEST, NECK, 0.6f)},
      {2.98f, 0.115f, 0.13f, 0.0f, ikat(NECK)},
      {3.06f, 0.11f, 0.12f, 0.0f, ikat(NECK, HEAD, 0.5f)},
  };
  Tabung t;
  t.e1 = {0, 0, -1};
  t.e2 = {-1, 0, 0};
  t.segmen = 24;
  t.wilayah = W_BADAN;
  t.sisi = SISI_KULIT;
  for (const auto& b : baris) t.cincin.push_back({{0, b.t, b.dz}, b.r1, b.r2, baris_badan(b.t), b.ikatan});
  t.tutup_awal = true;
  t.ujung_awal = {0, 1.52f, -0.01f};
  return buat_tabung(t);
}

Jala lengan(bool kiri) {
  // Mirrors the arm: the elbow ring at reach 1.03 sits at x = 1.03 on the left and -1.03 on the
  // right.
  const float s = kiri ? 1.0f : -1.0f;
  const int bahu = kiri ? L_SHOULDER : R_SHOULDER, atas = kiri ? L_ARM : R_ARM;
  const int bawah = kiri ? L_FOREARM : R_FOREARM, tangan = kiri ? L_HAND : R_HAND;
  // Starts at 0.30, well inside the torso, whose half width is about 0.48 at the arm's height.
  // Three rings around the elbow hand the weight over in quarters, which spreads the bend.
  const std::vector<Baris> baris = {
      {0.30f, 0.16f, 0.15f, 0, ikat(UPPER_CHEST, bahu, 0.5f)},
      {0.40f, 0.165f, 0.155f, 0, ikat(bahu, atas, 0.3f)},
      {0.50f, 0.155f, 0.15f, 0, ikat(bahu, atas, 0.75f)},
      {0.62f, 0.145f, 0.14f, 0, ikat(atas)},
      {0.92f, 0.12f, 0.12f, 0, ikat(atas)},
      {0.98f, 0.115f, 0.115f, 0, ikat(atas, bawah, 0.25f)},
      {1.03f, 0.11f, 0.11f, 0, ikat(atas, bawah, 0.5f)},
      {1.08f, 0.108f, 0.108f, 0, ikat(atas, bawah, 0.75f)},
      {1.20f, 0.105f, 0.11f, 0, ikat(bawah)},
      {1.50f, 0.08f, 0.09f, 0, ikat(bawah)},
      {1.60f, 0.075f, 0.085f, 0, ikat(bawah, tangan, 0.5f)},
  };
  Tabung t;
  t.e1 = {0, -1, 0};
  t.e2 = {0, 0, 1};
  t.segmen = 14;
  t.wilayah = kiri ? W_LENGAN_KIRI : W_LENGAN_KANAN;
  t.sisi = SISI_KULIT;
  for (const auto& b : baris) t.cincin.push_back({{s * b.t, 2.72f, 0}, b.r1, b.r2, baris_lengan(b.t), b.ikatan});
  return buat_tabung(t);
}

Jala tangan(bool kiri) {
  const float s = kiri ? 1.0f : -1.0f;
  const int tulang = kiri ? L_HAND : R_HAND;
  Elipsoid e;
  // With a long radius of 0.17 the palm begins at 1.55, inside the arm's last ring at 1.60.
  e.pusat = {s * 1.72f, 2.71f, 0.0f};
  e.sumbu = {s, 0, 0};
  e.e1 = {0, -1, 0};
  e.e2 = {0, 0, 1};
  e.r_sumbu = 0.17f;
  e.r1 = 0.065f;
  e.r2 = 0.105f;
  e.segmen = 12;
  e.cincin = 8;
  e.ikatan = ikat(tulang);
  e.wilayah = W_TANGAN;
  e.sisi = SISI_KULIT;
  Jala j = buat_elipsoid(e);
  // The thumb, forward of the palm.
  Elipsoid ib = e;
  ib.pusat = {s * 1.66f, 2.71f, 0.11f};
  ib.sumbu = satuan({s * 0.7f, 0, 0.7f});
  // Must stay at right angles to sumbu: the dot product is -0.49 + 0.49 = 0 on both sides. If the
  // thumb is turned, change the two together.
  ib.e2 = satuan({-s * 0.7f, 0, 0.7f});
  ib.r_sumbu = 0.075f;
  ib.r1 = 0.04f;
  ib.r2 = 0.04f;
  ib.segmen = 8;
  ib.cincin = 5;
  j.gabung(buat_elipsoid(ib));
  return j;
}

Jala kaki(bool kiri) {
  const float x = kiri ? 0.22f : -0.22f;
  const int paha = kiri ? L_UPLEG : R_UPLEG, betis = kiri ? L_LEG : R_LEG, telapak = kiri ? L_FOOT : R_FOOT;
  // Runs from the hip down, so t falls. The top ring lies 0.2 above the torso's lowest one at
  // 1.58, and the last ends at 0.16, inside the shoe, which is 0.25 high there.
  const std::vector<Baris> baris = {
      {1.78f, 0.21f, 0.20f, 0, ikat(HIPS, paha, 0.6f)},
      {1.62f, 0.20f, 0.195f, 0.01f, ikat(HIPS, paha, 0.9f)},
      {1.40f, 0.18f, 0.175f, 0.01f, ikat(paha)},
      {1.10f, 0.14f, 0.14f, 0.01f, ikat(paha)},
      {1.02f, 0.135f, 0.135f, 0.015f, ikat(paha, betis, 0.25f)},
      {0.95f, 0.13f, 0.13f, 0.02f, ikat(paha, betis, 0.5f)},
      {0.88f, 0.128f, 0.128f, 0.01f, ikat(paha, betis, 0.75f)},
      {0.70f, 0.135f, 0.125f, -0.01f, ikat(betis)},
      {0.45f, 0.11f, 0.105f, 0, ikat(betis)},
      {0.24f, 0.085f, 0.085f, 0, ikat(betis, telapak, 0.4f)},
      {0.16f, 0.08f, 0.08f, 0, ikat(telapak)},
  };
  Tabung t;
  t.e1 = {0, 0, -1};
  t.e2 = {-1, 0, 0};
  t.segmen = 14;
  t.wilayah = kiri ? W_KAKI_KIRI : W_KAKI_KANAN;
  t.sisi = SISI_KULIT;
  for (const auto& b : baris) t.cincin.push_back({{x, b.t, b.dz}, b.r1, b.r2, baris_kaki(b.t), b.ikatan});
  return buat_tabung(t);
}

// A rounded box of a shoe along +Z, its sole flat on the floor.
Jala sepatu(bool kiri) {
  const float x = kiri ? 0.22f : -0.22f;
  const int telapak = kiri ? L_FOOT : R_FOOT;
  struct Potong {
    float z, tinggi, lebar;
  };
  const std::vector<Potong> potong = {{-0.16f, 0.07f, 0.075f}, {-0.13f, 0.11f, 0.10f}, {0.0f, 0.125f, 0.11f},
                                      {0.14f, 0.095f, 0.115f}, {0.28f, 0.07f, 0.105f}, {0.35f, 0.045f, 0.075f}};
  Tabung t;
  t.e1 = {0, -1, 0};
  t.e2 = {1, 0, 0};
  t.segmen = 16;
  t.pangkat = 3.5f;
  t.wilayah = W_SEPATU;
  t.sisi = SISI_KULIT;
  for (std::size_t i = 0; i < potong.size(); ++i) {
    const auto& p = potong[i];
    // tinggi is both the centre's height and the upright radius, so a ring's sole lies at 0 and
    // its top at twice tinggi: 0.125 gives 0 to 0.25. The fourth value goes from 0 at the heel to
    // 1 at the toe in equal steps per ring.
    t.cincin.push_back({{x, p.tinggi, p.z}, p.tinggi, p.lebar, float(i) / (potong.size() - 1), ikat(telapak)});
  }
  t.tutup_awal = t.tutup_akhir = true;
  t.ujung_awal = {x, 0.07f, -0.175f};
  t.ujung_akhir = {x, 0.045f, 0.37f};
  return buat_tabung(t);
}

Jala kepala() {
  Elipsoid e;
  e.pusat = PUSAT_KEPALA;
  e.r_sumbu = JARI_KEPALA.y;
  e.r1 = JARI_KEPALA.z;
  e.r2 = JARI_KEPALA.x;
  e.segmen = 28;
  e.cincin = 16;
  e.ikatan = ikat(HEAD);
  e.wilayah = W_KEPALA;
  e.sisi = SISI_KULIT;
  Jala j = buat_elipsoid(e);
  // Nose and ears, painted with the face's own skin.
  const float u_kulit = (W_KEPALA.x0 + 0.5f * (W_KEPALA.x1 - W_KEPALA.x0)) / SISI_KULIT;
  const float v_kulit = (W_KEPALA.y0 + 0.56f * (W_KEPALA.y1 - W_KEPALA.y0)) / SISI_KULIT;
  Elipsoid hidung;
  hidung.pusat = {0, 3.27f, 0.30f};
  hidung.sumbu = {0, 0, 1};
  hidung.e1 = {0, 1, 0};
  hidung.e2 = {1, 0, 0};
  hidung.r_sumbu = 0.05f;
  hidung.r1 = 0.05f;
  hidung.r2 = 0.035f;
  hidung.segmen = 8;
  hidung.cincin = 4;
  hidung.ikatan = ikat(HEAD);
  Jala n = buat_elipsoid(hidung);
  // Done on the nose alone, before merging; on the merged mesh it would overwrite the face's
  // coordinates too.
  uv_titik(n, u_kulit, v_kulit);
  j.gabung(n);
  for (float s : {-1.0f, 1.0f}) {
    // Copies the nose to keep its segment counts and HEAD bone; position, axes and radii are then
    // replaced.
    Elipsoid telinga = hidung;
    telinga.pusat = {s * 0.265f, 3.29f, 0.0f};
    telinga.sumbu = {s, 0, 0};
    telinga.e1 = {0, 1, 0};
    telinga.e2 = {0, 0, 1};
    telinga.r_sumbu = 0.03f;
    telinga.r1 = 0.075f;
    telinga.r2 = 0.05f;
    Jala t = buat_elipsoid(telinga);
    uv_titik(t, u_kulit, v_kulit);
    j.gabung(t);
  }
  return j;
}

}  // namespace

// Torso and head come first, then the left arm, hand, leg and shoe, then the right ones. Both
// sides share their tables, so a change to one limb alters its twin.
Jala buat_tubuh() {
  Jala j = badan();
  j.gabung(kepala());
  for (bool kiri : {true, false}) {
    j.gabung(lengan(kiri));
    j.gabung(tangan(kiri));
    j.gabung(kaki(kiri));
    j.gabung(sepatu(kiri));
  }
  return j;
}

}  // namespace pabrik::karakter
