// Vehicles, driving toward +Z. Authored in metres at the traffic's scale of 1.25. Cars share one
// builder fed by a table of side profiles; the boxy vans and the truck are cab plus cargo body.
#include <numbers>
#include <string_view>

#include "alat/pabrik/bagian.hpp"
#include "alat/pabrik/katalog.hpp"

namespace pabrik {
namespace {

constexpr float SKALA_MOBIL = 1.25f;
constexpr float PI = std::numbers::pi_v<float>;

enum class Tambahan { tidak, taksi, polisi, sport, rel_atap, krom };

// Side profile of a car with its wheels. Heights are above the ground; z runs from the rear (-) to
// the front (+).
struct Profil {
  const char* nama;
  float panjang, lebar;
  float r_roda, jarak_sumbu;      // wheel radius, wheelbase
  float bawah, kap, sabuk, atap;  // body bottom, bonnet front, belt line, roof
  // These must rise in the order rear glass foot, roof rear, roof front, windscreen foot, or the
  // cabin outline would cross itself.
  float kaca_blk, atap_blk, atap_dpn,
      kaca_dpn;  // cabin corners along z: rear glass foot, roof rear/front, windscreen foot
  Warna warna;
  Tambahan tambahan;
};

constexpr Profil MOBIL[] = {
    {"hatchback-sports", 3.9f, 1.78f, 0.33f, 2.45f, 0.25f, 0.78f, 0.92f, 1.38f, -1.85f, -1.2f, 0.1f, 0.75f,
     Warna::ORANYE, Tambahan::sport},
    {"police", 4.5f, 1.82f, 0.34f, 2.7f, 0.28f, 0.8f, 0.95f, 1.45f, -1.5f, -1.05f, 0.55f, 1.1f, Warna::PUTIH,
     Tambahan::polisi},
    {"sedan", 4.4f, 1.8f, 0.34f, 2.65f, 0.28f, 0.8f, 0.95f, 1.45f, -1.45f, -1.0f, 0.5f, 1.05f, Warna::BIRU,
     Tambahan::tidak},
    {"sedan-sports", 4.5f, 1.86f, 0.34f, 2.7f, 0.22f, 0.68f, 0.85f, 1.26f, -1.6f, -0.9f, 0.35f, 1.1f, Warna::MERAH,
     Tambahan::sport},
    {"suv", 4.65f, 1.92f, 0.4f, 2.8f, 0.42f, 1.05f, 1.18f, 1.8f, -2.2f, -2.1f, 0.6f, 1.05f, Warna::ZAITUN,
     Tambahan::rel_atap},
    {"suv-luxury", 4.8f, 1.95f, 0.42f, 2.9f, 0.42f, 1.05f, 1.18f, 1.78f, -2.15f, -1.95f, 0.55f, 1.05f, Warna::ARANG,
     Tambahan::krom},
    {"taxi", 4.4f, 1.8f, 0.34f, 2.65f, 0.28f, 0.8f, 0.95f, 1.45f, -1.45f, -1.0f, 0.5f, 1.05f, Warna::KUNING,
     Tambahan::taksi},
};

const Profil& profil(const char* nama) {
  for (const auto& p : MOBIL)
    if (std::string_view(p.nama) == nama) return p;
  // An unknown name does not fail: it yields the first row, so a misspelt name in model_mobil()
  // would produce a second hatchback-sports.
  return MOBIL[0];
}

// Extrudes a side profile (z, y) across the car's width: the profile's x axis becomes +Z.
void sisi(Model& m, const std::vector<g::Vek2>& garis, float lebar, Warna w, Bahan b = Bahan::cat) {
  // The turn maps the profile's x to +Z and the extrusion to the car's width, centred on x = 0.
  // The prism's end caps thus become the flanks, and an outline may be drawn in either direction
  // since prisma() orders it itself.
  m.bentuk(prisma(garis, -lebar / 2, lebar / 2), {.rotasi = g::rotasi_sumbu({0, 1, 0}, -PI / 2)}, w, b);
}

void lampu(Model& m, float z, float y, float lebar, Warna w) {
  // The sign of z tells front from rear and pushes the lamps 1 cm outward, so z must be measured
  // from the vehicle's centre.
  const float arah = z > 0 ? 1.0f : -1.0f;
  for (const float sx : {-1.0f, 1.0f})
    m.kotak({sx * (lebar / 2 - 0.25f), y, z + arah * 0.01f}, {0.32f, 0.12f, 0.04f}, w, Bahan::nyala);
}

void roda_empat(Model& m, float lebar, float r, float jarak_sumbu, float depan = 0) {
  // Wheel centres sit at height r, so the tyres meet the ground at y = 0; the axles lie half a
  // wheelbase either side of depan.
  for (const float sx : {-1.0f, 1.0f})
    for (const float sz : {-1.0f, 1.0f}) roda(m, {sx * (lebar / 2 - 0.12f), r, depan + sz * jarak_sumbu / 2}, r, 0.26f);
}

void lampu_sirene(Model& m, float y, float z, float lebar, Warna kiri, Warna kanan) {
  m.balok({0, y, z}, {lebar, 0.06f, 0.3f}, Warna::ARANG);
  // The lamps stand on the 0.06 high base. At lebar = 1.1 each is 0.51 wide and centred 0.275 off
  // the middle, which leaves a 4 cm gap between the colours; kiri is on the -X side.
  m.balok({-lebar / 4, y + 0.06f, z}, {lebar / 2 - 0.04f, 0.12f, 0.26f}, kiri, Bahan::nyala);
  m.balok({lebar / 4, y + 0.06f, z}, {lebar / 2 - 0.04f, 0.12f, 0.26f}, kanan, Bahan::nyala);
}

Model mobil(const Profil& p) {
  Model m(p.nama, SKALA_MOBIL);
  // Half the length, with z = 0 midway, so the tail is at -L and the nose at L. For the sedan, L =
  // 2.2 and the bonnet climbs from 0.8 at z = 2 to the belt line, 0.95 at z = 1.05.
  const float L = p.panjang / 2;
  // Lower body: flat bottom, upright tail, bonnet sloping down to a rounded nose.
  sisi(m,
       {{-L, p.bawah},
        {L - 0.12f, p.bawah},
        {L, p.bawah + 0.15f},
        {L, p.kap - 0.08f},
        {L - 0.2f, p.kap},
        {p.kaca_dpn, p.sabuk},
        {-L + 0.1f, p.sabuk},
        {-L, p.sabuk - 0.12f}},
       p.lebar, p.warna);
  // Cabin in the body colour, a little narrower than the body.
  const float lebar_kabin = p.lebar - 0.16f;
  const std::vector<g::Vek2> kabin{
      {p.kaca_blk, p.sabuk}, {p.kaca_dpn, p.sabuk}, {p.atap_dpn, p.atap}, {p.atap_blk, p.atap}};
  sisi(m, kabin, lebar_kabin, p.warna);
  // Glass: side windows proud of the cabin's sides; windscreen and rear window proud of its slopes.
  const float tengah = (p.kaca_blk + p.kaca_dpn) / 2;
  // Derives a glass outline from the cabin: z is scaled about the midpoint of the glass feet, roof
  // corners drop and belt corners rise. With the sedan and (0.9, 0.06, 0.05) the midpoint is -0.2,
  // so the windscreen foot moves from 1.05 to 0.925, the belt from 0.95 to 1 and the roof from
  // 1.45 to 1.39.
  const auto susut = [&](float sz, float turun_atap, float naik_sabuk) {
    std::vector<g::Vek2> hasil;
    for (const auto& t : kabin) {
      // Needs a roof more than 1 cm above the belt line; otherwise roof corners would be taken for
      // belt corners.
      const bool di_atap = t.y > p.sabuk + 0.01f;
      hasil.push_back({tengah + (t.x - tengah) * sz, di_atap ? t.y - turun_atap : t.y + naik_sabuk});
    }
    return hasil;
  };
  // Smaller than the cabin in outline but 2 cm wider, so only its two ends show, 1 cm proud of
  // each flank. The pillar below is wider still and divides the pane.
  sisi(m, susut(0.9f, 0.06f, 0.05f), lebar_kabin + 0.02f, Warna::KACA_GELAP);
  sisi(m, susut(1.015f, 0.05f, 0.0f), lebar_kabin - 0.14f, Warna::KACA_GELAP);
  // Door pillar between the side windows.
  m.kotak({0, (p.sabuk + p.atap) / 2, (p.atap_blk + p.atap_dpn) / 2 + 0.05f},
          {lebar_kabin + 0.04f, p.atap - p.sabuk - 0.02f, 0.08f}, p.warna);
  // Bumpers, lights, wheels.
  m.kotak({0, p.bawah + 0.1f, L + 0.02f}, {p.lebar - 0.04f, 0.16f, 0.08f}, Warna::ARANG);
  m.kotak({0, p.bawah + 0.1f, -L - 0.02f}, {p.lebar - 0.04f, 0.16f, 0.08f}, Warna::ARANG);
  m.kotak({0, p.kap - 0.25f, L + 0.005f}, {0.6f, 0.14f, 0.02f}, Warna::HITAM);  // grille
  lampu(m, L - 0.02f, p.kap - 0.14f, p.lebar, Warna::LAMPU);
  lampu(m, -L, p.sabuk - 0.2f, p.lebar, Warna::NEON_MERAH);
  roda_empat(m, p.lebar, p.r_roda, p.jarak_sumbu);
  // Side mirrors.
  for (const float sx : {-1.0f, 1.0f})
    m.kotak({sx * (p.lebar / 2 + 0.05f), p.sabuk + 0.05f, p.kaca_dpn - 0.1f}, {0.1f, 0.1f, 0.16f}, p.warna);

  const float tengah_atap = (p.atap_blk + p.atap_dpn) / 2;
  switch (p.tambahan) {
    case Tambahan::taksi:
      m.balok({0, p.atap, tengah_atap}, {0.7f, 0.08f, 0.3f}, Warna::HITAM);
      m.balok({0, p.atap + 0.08f, tengah_atap}, {0.62f, 0.2f, 0.24f}, Warna::LAMPU, Bahan::nyala);
      // Checker band along both sides.
      for (int i = 0; i < 10; ++i) {
        // Ten patches spread evenly from -L + 0.5 to L - 0.5, for the taxi from -1.7 to 1.7. Odd
        // ones sit one patch height (0.08) higher, which makes the two checker rows.
        const float z = -L + 0.5f + i * (p.panjang - 1.0f) / 9;
        for (const float sx : {-1.0f, 1.0f})
          m.kotak({sx * (p.lebar / 2 + 0.005f), p.sabuk - 0.12f + (i % 2) * 0.08f, z}, {0.02f, 0.08f, 0.16f},
                  Warna::HITAM);
      }
      break;
    case Tambahan::polisi:
      lampu_sirene(m, p.atap, tengah_atap, 1.1f, Warna::NEON_MERAH, Warna::NEON_BIRU);
      for (const float sx : {-1.0f, 1.0f})
        m.kotak({sx * (p.lebar / 2 + 0.005f), (p.bawah + p.sabuk) / 2 + 0.05f, 0.1f}, {0.02f, 0.3f, 2.2f},
                Warna::BIRU_POLISI);
      m.kotak({0, p.kap + 0.002f, L - 0.6f}, {0.9f, 0.02f, 0.5f}, Warna::BIRU_POLISI);
      break;
    case Tambahan::sport:
      // The blade starts 0.12 above the belt line, exactly the height of the two posts that carry
      // it.
      m.balok({0, p.sabuk + 0.12f, -L + 0.12f}, {p.lebar - 0.3f, 0.04f, 0.25f}, Warna::HITAM);  // spoiler
      for (const float sx : {-0.5f, 0.5f}) m.balok({sx, p.sabuk, -L + 0.15f}, {0.06f, 0.12f, 0.1f}, Warna::HITAM);
      m.kotak({0, p.kap + 0.005f, L * 0.55f}, {0.3f, 0.02f, L * 0.7f}, Warna::PUTIH);  // racing stripe
      break;
    case Tambahan::rel_atap:
    case Tambahan::krom:
      for (const float sx : {-1.0f, 1.0f})
        m.balok({sx * (lebar_kabin / 2 - 0.1f), p.atap, tengah_atap}, {0.05f, 0.06f, p.atap_dpn - p.atap_blk - 0.2f},
                p.tambahan == Tambahan::krom ? Warna::KROM : Warna::HITAM);
      if (p.tambahan == Tambahan::krom) {
        // Larger than the black grille and 5 mm further out, so it hides it.
        m.kotak({0, p.kap - 0.25f, L + 0.01f}, {0.8f, 0.2f, 0.02f}, Warna::KROM);
        for (const float sx : {-1.0f, 1.0f})
          m.kotak({sx * (p.lebar / 2 + 0.005f), p.sabuk - 0.03f, 0}, {0.02f, 0.04f, p.panjang - 0.6f}, Warna::KROM);
      }
      break;
    case Tambahan::tidak:
      break;
  }
  return m;
}

// Boxy vehicles: a cab with a sloping windscreen in front of a tall body.
enum class Corak { polos, ambulans, kurir };

// tinggi against tinggi_kabin decides the body's shape: more than 5 cm taller gives a separate
// cargo box, otherwise a van in one piece. The ground clearance is not stored but follows from
// r_roda.
struct Kotakan {
  const char* nama;
  float panjang, lebar, tinggi, panjang_kabin, tinggi_kabin, r_roda;
  Warna badan, kabin;
  bool dua_gandar_belakang;
  Corak corak;
};

void kabin_depan(Model& m, float z_blk, float z_dpn, float lebar, float bawah, float tinggi, Warna w) {
  // The height where the windscreen's slope starts, 45% of the way up: with bawah 0.36 and tinggi
  // 2.05 it is 1.12. The nose is upright to there, then leans back 0.5 m to the roof.
  const float kap = bawah + (tinggi - bawah) * 0.45f;
  sisi(m, {{z_blk, bawah}, {z_dpn, bawah}, {z_dpn, kap}, {z_dpn - 0.5f, tinggi}, {z_blk, tinggi}}, lebar, w);
  // Windscreen and side windows.
  sisi(m,
       {{z_dpn - 0.02f, kap + 0.1f},
        {z_dpn - 0.42f, tinggi - 0.08f},
        {z_dpn - 0.6f, tinggi - 0.08f},
        {z_dpn - 0.3f, kap + 0.1f}},
       lebar - 0.16f, Warna::KACA_GELAP);
  sisi(m,
       {{z_blk + 0.2f, kap + 0.1f},
        {z_dpn - 0.35f, kap + 0.1f},
        {z_dpn - 0.68f, tinggi - 0.1f},
        {z_blk + 0.2f, tinggi - 0.1f}},
       lebar + 0.02f, Warna::KACA_GELAP);
  m.kotak({0, bawah + 0.12f, z_dpn + 0.03f}, {lebar, 0.2f, 0.08f}, Warna::ARANG);
  lampu(m, z_dpn, kap - 0.15f, lebar, Warna::LAMPU);
}

Model kotakan(const Kotakan& k) {
  Model m(k.nama, SKALA_MOBIL);
  const float L = k.panjang / 2, bawah = k.r_roda * 0.9f;
  // Where the cab ends and the body begins: for the ambulance L = 2.7, so z = 0.8. The cab itself
  // reaches 5 cm further back.
  const float z_kabin = L - k.panjang_kabin;
  kabin_depan(m, z_kabin - 0.05f, L, k.lebar, bawah, k.tinggi_kabin, k.kabin);
  if (k.tinggi > k.tinggi_kabin + 0.05f) {
    // Wider than the cab by 3 cm on each side. Its rear stays at -L and its front stops 0.1 short
    // of z_kabin, leaving a 5 cm slit behind the cab; the ambulance's box spans -2.7 to 0.7.
    m.balok({0, bawah, (-L + z_kabin) / 2 - 0.05f}, {k.lebar + 0.06f, k.tinggi - bawah, z_kabin + L - 0.1f}, k.badan);
  } else {
    // A van: one body with side windows behind the cab.
    m.balok({0, bawah, (-L + z_kabin) / 2}, {k.lebar, k.tinggi - bawah, z_kabin + L}, k.badan);
    for (const float sx : {-1.0f, 1.0f})
      m.kotak({sx * (k.lebar / 2 + 0.01f), k.tinggi - 0.45f, (-L + z_kabin) / 2 + 0.2f},
              {0.02f, 0.45f, z_kabin + L - 0.9f}, Warna::KACA_GELAP);
  }
  m.kotak({0, bawah + 0.12f, -L - 0.04f}, {k.lebar, 0.16f, 0.08f}, Warna::ARANG);
  lampu(m, -L - 0.03f, bawah + 0.45f, k.lebar, Warna::NEON_MERAH);
  m.kotak({0, (k.tinggi + bawah) / 2 + 0.2f, -L - 0.025f}, {0.02f, k.tinggi - bawah - 0.5f, 0.02f}, Warna::ABU_TUA);
  // The front axle sits 55% of the cab's length behind the nose, at 1.655 for the ambulance; the
  // rear axles are measured from the tail instead.
  const float depan = L - k.panjang_kabin * 0.55f;
  for (const float sx : {-1.0f, 1.0f}) {
    roda(m, {sx * (k.lebar / 2 - 0.12f), k.r_roda, depan}, k.r_roda, 0.3f);
    roda(m, {sx * (k.lebar / 2 - 0.12f), k.r_roda, -L + 1.1f}, k.r_roda, 0.3f);
    // A metre ahead of the first rear axle, so a wheel radius above 0.5, the truck's, would make
    // the two overlap.
    if (k.dua_gandar_belakang) roda(m, {sx * (k.lebar / 2 - 0.12f), k.r_roda, -L + 2.1f}, k.r_roda, 0.3f);
  }
  // Allows for the cargo box being 3 cm wider per side: decals centred here come out 1.5 cm in
  // front of it.
  const float sisi_x = k.lebar / 2 + 0.035f;
  switch (k.corak) {
    case Corak::ambulans: {  // red band, crosses, light bar over the cab
      for (const float sx : {-1.0f, 1.0f}) {
        m.kotak({sx * sisi_x, bawah + 0.7f, -0.2f}, {0.02f, 0.22f, k.panjang - 0.6f}, Warna::MERAH);
        m.kotak({sx * sisi_x, k.tinggi - 0.65f, -L + 1.5f}, {0.02f, 0.5f, 0.15f}, Warna::MERAH);
        m.kotak({sx * sisi_x, k.tinggi - 0.65f, -L + 1.5f}, {0.02f, 0.15f, 0.5f}, Warna::MERAH);
      }
      m.kotak({0, k.tinggi - 0.65f, -L - 0.035f}, {0.5f, 0.15f, 0.02f}, Warna::MERAH);
      m.kotak({0, k.tinggi - 0.65f, -L - 0.035f}, {0.15f, 0.5f, 0.02f}, Warna::MERAH);
      // On the cab's roof, ahead of the taller box: for the ambulance at z = 1.2, where the box
      // ends at 0.7.
      lampu_sirene(m, k.tinggi_kabin, L - k.panjang_kabin + 0.4f, 1.2f, Warna::NEON_MERAH, Warna::NEON_BIRU);
      break;
    }
    case Corak::kurir:  // a company band and a logo panel on the box
      for (const float sx : {-1.0f, 1.0f}) {
        m.kotak({sx * sisi_x, bawah + 0.5f, -0.6f}, {0.02f, 0.3f, k.panjang - k.panjang_kabin - 0.4f}, Warna::BIRU_TUA);
        m.kotak({sx * sisi_x, k.tinggi - 0.8f, -0.6f}, {0.02f, 0.5f, 1.4f}, Warna::PUTIH);
        // 5 mm further out than the white panel, which would otherwise share its plane.
        m.kotak({sx * (sisi_x + 0.005f), k.tinggi - 0.8f, -0.6f}, {0.02f, 0.2f, 1.0f}, Warna::ORANYE);
      }
      break;
    case Corak::polos:
      break;
  }
  return m;
}

constexpr Kotakan AMBULAN{"ambulance", 5.4f,         2.05f,        2.6f,  1.9f,           2.05f,
                          0.4f,        Warna::PUTIH, Warna::PUTIH, false, Corak::ambulans};
constexpr Kotakan ANTAR{"delivery", 5.6f,        2.05f,        2.75f, 1.8f,        2.1f,
                        0.4f,       Warna::KREM, Warna::PUTIH, false, Corak::kurir};
constexpr Kotakan TRUK{"truck", 7.2f, 2.3f, 3.1f, 2.0f, 2.6f, 0.5f, Warna::ABU_MUDA, Warna::BIRU, true, Corak::polos};
// Height and cab height are equal, which selects the one-piece body.
constexpr Kotakan VAN{"van",           4.9f,  1.95f,       1.95f, 1.5f, 1.95f, 0.36f, Warna::ABU_MUDA,
                      Warna::ABU_MUDA, false, Corak::polos};

}  // namespace

// Merges both builders' output into one alphabetical list, so a new model goes at its place by
// name. The strings given to profil() must match MOBIL exactly.
std::vector<Model> model_mobil() {
  std::vector<Model> hasil;
  hasil.push_back(kotakan(AMBULAN));
  hasil.push_back(kotakan(ANTAR));
  hasil.push_back(mobil(profil("hatchback-sports")));
  hasil.push_back(mobil(profil("police")));
  hasil.push_back(mobil(profil("sedan")));
  hasil.push_back(mobil(profil("sedan-sports")));
  hasil.push_back(mobil(profil("suv")));
  hasil.push_back(mobil(profil("suv-luxury")));
  hasil.push_back(mobil(profil("taxi")));
  hasil.push_back(kotakan(TRUK));
  hasil.push_back(kotakan(VAN));
  return hasil;
}

}  // namespace pabrik
