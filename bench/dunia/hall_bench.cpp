// The event hall and the coins: how long a refill of the hall takes (the feed refills it every
// five minutes while the user walks about, so it must fit in a frame), how long the hall's build
// step takes, and the draws, triangles and frame time at the hall and coin viewpoints with the
// photo shots' sample event shown.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/dunia/bench_hall [--foto=DIR] [--ulang=N]
// The city is built step by step as `bangun` does; the row banners and the coins, which the
// future-city step builds, are added at that step here too, so the pictures show them.
#include <OgreCamera.h>
#include <OgreMath.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mesin/fisika/dunia_fisika.hpp"
#include "mesin/grafis/gabungan.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/putaran.hpp"
#include "mesin/inti/tugas.hpp"
#include "skrip/dunia.hpp"
#include "uji/bersama/contoh_acara.hpp"
#include "uji/bersama/jendela_tunggal.hpp"
#include "skrip/isi.hpp"

using Ogre::Vector3;
using skrip::DataAcara;
using skrip::DataBooth;
using skrip::Dunia;
using Jam = std::chrono::steady_clock;

namespace {

mesin::Jendela& jendela() { return uji::jendela_tunggal(1280, 720, "bench hall"); }

void bingkai(double dt = 1.0 / 60) { uji::bingkai_putaran(jendela(), 1, dt); }

mesin::Tugas<> muat(int* hasil) { *hasil = co_await skrip::Isi::muat_semua(); }

double ms_sejak(Jam::time_point t) { return std::chrono::duration<double>(Jam::now() - t).count() * 1000; }

using uji::contoh_acara;

// The offline check's second event: an id, a link and two booths, one booked.
DataAcara uji_expo() {
  return DataAcara::baca(nlohmann::json::parse(R"({"id": 9, "judul": "Uji Expo",
      "meet": "https://meet.telvira.id/join?room=expo-uji", "mode": "hybrid", "booth": [
      {"id": 3, "nama": "B1", "x": 50, "y": 50, "status": "AVAILABLE"},
      {"id": 4, "nama": "B2", "x": 70, "y": 50, "status": "LOCKED", "sponsor": null}]})"));
}

struct Pandang {
  const char* nama;
  float fov;
  Vector3 p, t;
};

void arahkan(mesin::Kamera& k, const Pandang& v) {
  k.atur_fov(Ogre::Degree(v.fov).valueRadians());
  k.atur_posisi(v.p);
  const Vector3 z = (v.p - v.t).normalisedCopy();
  const Vector3 x = Vector3::UNIT_Y.crossProduct(z).normalisedCopy();
  k.atur_orientasi(Ogre::Quaternion(x, z.crossProduct(x), z));
}

std::string opsi(int argc, char** argv, const std::string& nama) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind(nama + "=", 0) == 0) return a.substr(nama.size() + 1);
  }
  return {};
}

void cetak_sebaran(const char* nama, std::vector<double> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  std::printf("%-28s median %6.2f ms  p90 %6.2f ms  max %6.2f ms  (%zu runs)\n", nama, v[v.size() / 2],
              v[v.size() * 9 / 10], v.back(), v.size());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = opsi(argc, argv, "--foto");
  const std::string n_teks = opsi(argc, argv, "--ulang");
  const int ulang = n_teks.empty() ? 60 : std::max(2, std::atoi(n_teks.c_str()));
  if (!jendela().siap()) {
    std::fprintf(stderr, "no window (run under xvfb-run)\n");
    return 1;
  }
  int gagal = -1;
  {
    mesin::Lingkup l;
    l.jalankan(muat(&gagal));
    for (int i = 0; i < 5000 && gagal < 0; ++i) bingkai();
  }
  std::printf("catalogue: %d failed\n", gagal);

  mesin::DuniaFisika fisika;
  auto* dunia = jendela().ruang().akar().tambah<Dunia>(fisika);
  skrip::Isi::fisika = &fisika;
  const Vector3 A = Dunia::ASAL_HALL;
  const bool tanpa_hall = std::getenv("HALL_TANPA") != nullptr;  // the rest of the city alone
  for (const auto& l : Dunia::LANGKAH) {
    if (tanpa_hall && (std::string(l.nama) == "hall" || std::string(l.nama) == "acara_kosong")) continue;
    const auto t0 = Jam::now();
    (dunia->*l.jalankan)();
    if (std::string(l.nama) == "masa_depan" && dunia->koin.empty()) {
      if (!tanpa_hall) dunia->_panji_hall(A);
      dunia->_sebar_koin();
    }
    const double ms = ms_sejak(t0);
    if (std::string(l.nama) == "hall" || std::string(l.nama) == "acara_kosong" || std::string(l.nama) == "masa_depan")
      std::printf("step %-14s %8.2f ms\n", l.nama, ms);
  }
  mesin::Gabungan::gabung(*dunia, Dunia::SEL_GABUNGAN);
  bingkai();

  // Refills: the sample, the offline check's event and the empty event in turn, as the feed and
  // the kiosk would change them; then each event again, as every fetch of an unchanged feed does.
  // The labels whose texts changed are drawn afterwards, one per frame: timed on their own.
  const DataAcara contoh = contoh_acara(), expo = uji_expo(), kosong{};
  std::vector<double> t_contoh, t_expo, t_kosong, t_sama, t_label;
  auto isi = [&](const DataAcara& e, std::vector<double>& ke) {
    const auto t0 = Jam::now();
    dunia->isi_acara(e);
    ke.push_back(ms_sejak(t0));
    while (dunia->label_acara_tertunda() > 0) {
      const auto t1 = Jam::now();
      dunia->_label_berikut();
      t_label.push_back(ms_sejak(t1));
    }
  };
  for (int i = 0; i < ulang; ++i) {
    isi(contoh, t_contoh);
    isi(contoh, t_sama);
    isi(expo, t_expo);
    isi(kosong, t_kosong);
  }
  cetak_sebaran("refill, sample (9 booths)", t_contoh);
  cetak_sebaran("refill, the same again", t_sama);
  cetak_sebaran("refill, offline (2 booths)", t_expo);
  cetak_sebaran("refill, empty event", t_kosong);
  cetak_sebaran("one label drawn, per frame", t_label);

  dunia->isi_acara(contoh);
  dunia->selesaikan_label_acara();
  bingkai();
  std::printf("coins %zu, zones %zu\n", dunia->koin.size(), dunia->zona.size());
  if (!folder.empty()) std::filesystem::create_directories(folder);

  std::vector<Pandang> pandang = {{"event-hall", 55, A + Vector3(19, 15, 17), A + Vector3(-1, 0, 0)}};
  if (!dunia->koin.empty()) {
    const Vector3 q = dunia->koin[0].figur->posisi_dunia(), u = q.normalisedCopy();
    pandang.push_back({"koin-zema", 55, q - 5 * u + Vector3(0, 0.8f, 0), q - Vector3(0, 0.3f, 0)});
  }
  std::printf("%-14s %6s %10s %10s\n", "viewpoint", "draws", "triangles", "frame ms");
  for (const Pandang& v : pandang) {
    arahkan(jendela().ruang().kamera(), v);
    for (int i = 0; i < 3; ++i) bingkai();
    std::vector<double> w;
    for (int i = 0; i < 15; ++i) {
      const auto t0 = Jam::now();
      bingkai();
      w.push_back(ms_sejak(t0));
    }
    std::sort(w.begin(), w.end());
    std::printf("%-14s %6zu %10zu %10.1f\n", v.nama, jendela().jumlah_draw(), jendela().jumlah_segitiga(),
                w[w.size() / 2]);
    if (!folder.empty()) jendela().tangkap_png(folder + "/" + v.nama + ".png");
  }
  if (std::getenv("HALL_RINCI")) {
    arahkan(jendela().ruang().kamera(), pandang[0]);
    auto ukur = [&](const char* apa) {
      for (int i = 0; i < 4; ++i) bingkai();
      std::printf("  %-24s %6zu draws\n", apa, jendela().jumlah_draw());
    };
    ukur("all");
    if (auto* g = dunia->_hall_grup) {
      std::vector<mesin::Simpul*> prop;
      for (auto& a : g->anak())
        if (a->nama().find(".glb") != std::string::npos && a->terlihat()) prop.push_back(a.get());
      for (auto* x : prop) x->atur_terlihat(false);
      std::printf("  props: %zu\n", prop.size());
      ukur("no hall props");
      for (auto* x : prop) x->atur_terlihat(true);
    }
    std::vector<mesin::Simpul*> label;
    for (auto& a : dunia->anak())
      if ((dynamic_cast<mesin::Label*>(a.get()) || dynamic_cast<mesin::KelompokLabel*>(a.get())) && a->terlihat())
        label.push_back(a.get());
    for (auto* l : label) l->atur_terlihat(false);
    ukur("no world labels");
    if (dunia->_booth) dunia->_booth->atur_terlihat(false);
    ukur("no booths either");
    std::vector<mesin::Simpul*> sisa;
    for (auto& a : dunia->anak())
      if (a->dinamis() && a->terlihat() && a.get() != dunia->_booth) sisa.push_back(a.get());
    std::printf("  dynamic children left: %zu\n", sisa.size());
    for (auto* x : sisa) x->atur_terlihat(false);
    ukur("no dynamic children");
  }
  jendela().ruang().akar().lepas_anak(dunia);
  skrip::Isi::fisika = nullptr;
  return 0;
}
