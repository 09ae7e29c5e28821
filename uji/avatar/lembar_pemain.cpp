// The local player from its own camera, walking, with a remote player gliding beside it on reports
// ten times a second, in a window of the phone's landscape size (UJI_LEBAR x UJI_TINGGI, one binary
// per size). Written beside the test binary; the copies in data/ are the ones that were looked at.
#include "bantu_avatar.hpp"
#include "mesin/fisika/dunia_fisika.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "skrip/pemain_jauh.hpp"
#include "skrip/pemain_lokal.hpp"

using namespace skrip;
using Ogre::Vector3;

namespace {

class Layar : public uji::DenganAvatar {};

void siapkan_ruang() {
  auto& l = uji::jendela().ruang().lingkungan();
  l.atur_latar(Ogre::ColourValue(0.78f, 0.84f, 0.92f));
  l.atur_ambien(Ogre::ColourValue(0.75f, 0.78f, 0.85f), 0.6f);
  mesin::Matahari m;
  m.pitch = Ogre::Degree(-50).valueRadians();
  m.yaw = Ogre::Degree(-30).valueRadians();
  m.jarak_bayangan = 30;
  l.atur_matahari(m);
}

// The local player seen from its own camera, walking, with a remote player gliding beside it on
// reports ten times a second; at the phone's landscape sizes.
TEST_F(Layar, PemainLokalDanJauh) {
  siapkan_ruang();
  auto& r = uji::jendela().ruang();
  mesin::DuniaFisika fisika;
  fisika.tambah_kotak({200, 1, 200}, {{0, -0.5f, 0}});
  mesin::SpesBahan sl;
  sl.albedo = mesin::warna("#9aa3ad");
  auto* lantai = r.akar().tambah<mesin::Jala>(mesin::bentuk::bidang(60, 60), mesin::Bahan::ambil(sl));
  mesin::SpesBahan sk;
  sk.albedo = mesin::warna("#d82429");
  std::vector<mesin::Simpul*> kotak;
  for (int i = 0; i < 6; ++i) {
    auto* k = r.akar().tambah<mesin::Jala>(mesin::bentuk::kotak({1, 1, 1}), mesin::Bahan::ambil(sk));
    k->atur_posisi({(i % 2 ? 3.0f : -3.0f), 0.5f, -4.0f - 4.0f * (i / 2)});
    kotak.push_back(k);
  }
  auto* lokal = r.akar().tambah<PemainLokal>(fisika, Vector3(0, 0.05f, 0));
  lokal->avatar->terapkan(nlohmann::json{{"pakaian", 6}, {"rambut", 2}, {"topi", 1}});
  auto* jauh = r.akar().tambah<PemainJauh>();
  jauh->siapkan(nlohmann::json{{"nama", "Sari"},
                               {"av", {{"pakaian", 4}, {"rambut", 1}, {"topi", 3}}},
                               {"p", {1.4, 0, 0}},
                               {"r", 0},
                               {"a", "jalan"}});
  lokal->arah_joystick = {0, -1};
  int langkah = 0;
  {
    for (int i = 0; i < 60; ++i, ++langkah) {
      if (langkah % 6 == 0) {
        // The remote player walks beside, reporting where it is every 0.1 s.
        const Vector3 p = lokal->posisi() + Vector3(1.4f, 0, 0.3f);
        jauh->perbarui(nlohmann::json{{"p", {p.x, p.y, p.z}}, {"r", 0}, {"a", "jalan"}});
      }
      uji::bingkai(1, 1.0 / 60);
    }
    jauh->avatar->tampilkan_chat("Tunggu aku di lift!");
    uji::bingkai(2, 1.0 / 60);
    EXPECT_EQ(lokal->avatar->anim_kini(), "jalan");
    EXPECT_LT(lokal->posisi().z, -1.0f);
    EXPECT_LT(jauh->posisi().distance(lokal->posisi()), 2.5f);
    const std::string berkas = "pemain_" + std::to_string(UJI_LEBAR) + "x" + std::to_string(UJI_TINGGI) + ".png";
    EXPECT_TRUE(uji::jendela().tangkap_png(std::string(TELVIRA_UJI_KELUAR) + "/" + berkas));
  }
  lokal->hapus();
  jauh->hapus();
  lantai->hapus();
  for (auto* k : kotak) k->hapus();
  uji::bingkai();
}

}  // namespace
