// The client: one window, the interface toolkit, the frame loop and the main scene (`Utama`),
// which logging out rebuilds while the network object and the asset cache live on.
#include <memory>

#include "mesin/antarmuka/kontrol.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/inti/putaran.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/jaringan.hpp"
#include "skrip/merek.hpp"
#include "skrip/utama.hpp"

int main(int argc, char** argv) {
  mesin::Sistem::atur_argumen(argc, argv);
  mesin::Putaran putaran;
  mesin::SetelanJendela setelan;
  setelan.judul = skrip::Merek::NAMA;
  if (const char* w = std::getenv("TELVIRA_LEBAR")) setelan.lebar = std::max(160, std::atoi(w));
  if (const char* h = std::getenv("TELVIRA_TINGGI")) setelan.tinggi = std::max(120, std::atoi(h));
  mesin::Jendela jendela(setelan);
  if (!jendela.siap()) {
    mesin::Sistem::cetak_galat("telvira: the window could not be created (see the log above)");
    return 1;
  }
  mesin::ui::Antarmuka antarmuka(jendela);
  skrip::Jaringan::utama();  // the network object outlives every scene
  putaran.atur_pembuat_adegan([&jendela] { return std::make_unique<skrip::Utama>(jendela); });
  const int kode = putaran.jalankan(&jendela);
  putaran.atur_pembuat_adegan(nullptr);
  return kode;
}
