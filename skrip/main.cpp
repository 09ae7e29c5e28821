// The client: one window, the frame loop, and the scene it shows.
#include <cstdio>
#include <memory>

#include "mesin/grafis/jendela.hpp"
#include "mesin/inti/putaran.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/jaringan.hpp"
#include "skrip/ruang_tunggu.hpp"

int main(int argc, char** argv) {
  mesin::Sistem::atur_argumen(argc, argv);
  mesin::Putaran putaran;
  mesin::SetelanJendela setelan;
  setelan.judul = "Telvira Metaverse";
  mesin::Jendela jendela(setelan);
  if (!jendela.siap()) {
    mesin::Sistem::cetak_galat("telvira: the window could not be created (see the log above)");
    return 1;
  }
  skrip::Jaringan::utama();  // the network object outlives every scene
  putaran.atur_pembuat_adegan([&jendela] { return std::make_unique<skrip::RuangTunggu>(jendela); });
  const int kode = putaran.jalankan(&jendela);
  putaran.atur_pembuat_adegan(nullptr);
  return kode;
}
