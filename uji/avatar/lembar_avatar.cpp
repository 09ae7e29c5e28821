// The contact sheet of the figure as the city shows it: all twelve animations at three moments
// each, on figures in different outfits with hair and hats, each with its name label, one with a
// chat bubble; lit by a sun with shadows on a ground plane. Written beside the test binary; the
// copy in data/ is the one that was looked at.
#include <OgreAnimationState.h>
#include <OgreEntity.h>

#include <cstdio>

#include "../aset/lembar.hpp"
#include "bantu_avatar.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "skrip/animasi.hpp"

using namespace skrip;
using Ogre::Vector3;

namespace {

class Lembar : public uji::DenganAvatar {};

void siapkan_ruang() {
  auto& r = uji::jendela().ruang();
  auto& l = r.lingkungan();
  l.atur_latar(Ogre::ColourValue(0.78f, 0.84f, 0.92f));
  l.atur_ambien(Ogre::ColourValue(0.75f, 0.78f, 0.85f), 0.6f);
  mesin::Matahari m;
  m.pitch = Ogre::Degree(-50).valueRadians();
  m.yaw = Ogre::Degree(-30).valueRadians();
  m.energi = 1.1f;
  m.bayangan = true;
  m.jarak_bayangan = 12;
  l.atur_matahari(m);
  r.kamera().atur_fov(Ogre::Degree(50).valueRadians());
  r.kamera().atur_klip(0.1f, 100);
}

TEST_F(Lembar, SemuaAnimasiTigaSaat) {
  siapkan_ruang();
  auto& r = uji::jendela().ruang();
  mesin::SpesBahan sl;
  sl.albedo = mesin::warna("#9aa3ad");
  sl.kekasaran = 0.95f;
  auto* lantai = r.akar().tambah<mesin::Jala>(mesin::bentuk::bidang(12, 12), mesin::Bahan::ambil(sl));
  const float saat[3] = {0.15f, 0.45f, 0.75f};
  const int kolom = 6;
  uji::Lembar lembar(kolom, static_cast<int>(ANIMASI.size() * 3 + kolom - 1) / kolom, 320, 240);
  int sel = 0;
  for (std::size_t i = 0; i < ANIMASI.size(); ++i) {
    const char* id = ANIMASI[i];
    for (int m = 0; m < 3; ++m, ++sel) {
      Avatar* a = r.akar().tambah<Avatar>();
      ASSERT_TRUE(a->siap());
      const int n = static_cast<int>(i * 3 + m);
      a->terapkan(nlohmann::json{{"pakaian", (n * 7) % 18}, {"rambut", n % 5}, {"topi", (n / 5) % 5}});
      a->label_nama->atur_teks(PAKAIAN[a->cfg.pakaian].nama);
      if (std::string(id) == "lambai" && m == 1) a->tampilkan_chat("Halo! Ketemu di atrium lantai 3 ya?");
      a->anim = id;
      uji::bingkai(15, 0.02);  // the cross-fade from "diam" is over
      auto* st = a->entitas()->getAnimationState(a->anim_kini());
      const float t = saat[m] * st->getLength();
      st->setTimePosition(t);
      auto& kam = r.kamera();
      kam.atur_posisi(Vector3(1.35f, 1.8f, -3.2f));  // the figure faces -Z: seen from its front right
      kam.lihat_ke(Vector3(0, 1.2f, 0));
      uji::bingkai(2, 0.0);
      std::vector<std::uint8_t> px;
      int w = 0, h = 0;
      ASSERT_TRUE(uji::jendela().tangkap_rgb(px, w, h));
      char keterangan[64];
      std::snprintf(keterangan, sizeof keterangan, "t = %.2f s  %s/%s", t, RAMBUT[a->cfg.rambut].nama,
                    TOPI[a->cfg.topi].nama);
      lembar.tempel(sel, px, w, h, id, keterangan);
      a->hapus();
      uji::bingkai(1, 0.0);
    }
  }
  lantai->hapus();
  uji::bingkai();
  EXPECT_TRUE(lembar.simpan_png(std::string(TELVIRA_UJI_KELUAR) + "/lembar_animasi.png"));
}

}  // namespace
