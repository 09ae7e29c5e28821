#pragma once
// The shared fixture of the world tests. One of each per test binary, made on first use:
//   uji::jendela()        a 320x240 window (under Xvfb in the test run)
//   uji::muat_isi()       the whole prop catalogue and textures, loaded once; gives the failures
//   uji::kota()           a physics world and a whole built `Dunia` (catalogue loaded first)
//   uji::dunia_baru(f)    a fresh, unbuilt `Dunia` on physics world f (for builder tests that
//                         count pieces or bodies); free it with uji::buang(d)
//   uji::bingkai(n)       n frames of 1/60 s;  uji::bingkai_sampai(fn, maks)  frames until fn()
//   uji::hitung(simpul)   counts of nodes, meshes and labels below a node
#include <gtest/gtest.h>

#include <OgreAxisAlignedBox.h>

#include <functional>
#include <memory>

#include "mesin/fisika/dunia_fisika.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/putaran.hpp"
#include "mesin/inti/tugas.hpp"
#include "skrip/dunia.hpp"
#include "skrip/isi.hpp"
#include "uji/bersama/jendela_tunggal.hpp"

namespace uji {

inline mesin::Jendela& jendela() { return jendela_tunggal(320, 240, "uji dunia"); }

// Frames through the real loop (timers, background work, physics ticks), drawn into the window.
inline void bingkai(int n = 1, double dt = 1.0 / 60) { bingkai_putaran(jendela(), n, dt); }

template <class F>
inline bool bingkai_sampai(F selesai, int maks = 600) {
  for (int i = 0; i < maks && !selesai(); ++i) bingkai();
  return selesai();
}

namespace dalam {
inline mesin::Tugas<> tunggu_muat(int* hasil) { *hasil = co_await skrip::Isi::muat_semua(); }
}  // namespace dalam

inline int muat_isi() {
  static int gagal = [] {
    jendela();
    mesin::Lingkup l;
    int hasil = -1;
    l.jalankan(dalam::tunggu_muat(&hasil));
    bingkai_sampai([&] { return hasil >= 0; }, 5000);
    return hasil;
  }();
  return gagal;
}

struct Kota {
  mesin::DuniaFisika fisika;
  skrip::Dunia* dunia = nullptr;
};

inline Kota& kota() {
  static std::unique_ptr<Kota> k = [] {
    muat_isi();
    auto k = std::make_unique<Kota>();
    k->dunia = jendela().ruang().akar().tambah<skrip::Dunia>(k->fisika);
    k->dunia->bangun();
    bingkai(2);  // the left-alignment pass runs one frame later
    return k;
  }();
  return *k;
}

inline skrip::Dunia& dunia_baru(mesin::DuniaFisika& fisika) {
  jendela();
  return *jendela().ruang().akar().tambah<skrip::Dunia>(fisika);
}

inline void buang(skrip::Dunia& d) { jendela().ruang().akar().lepas_anak(&d); }

struct Hitungan {
  int simpul = 0, jala = 0, label = 0;
};

inline void _hitung(const mesin::Simpul& s, Hitungan& h) {
  ++h.simpul;
  if (dynamic_cast<const mesin::Jala*>(&s)) ++h.jala;
  if (dynamic_cast<const mesin::Label*>(&s)) ++h.label;
  for (const auto& a : s.anak()) _hitung(*a, h);
}

inline Hitungan hitung(const mesin::Simpul& s) {
  Hitungan h;
  _hitung(s, h);
  return h;
}

// World bounds of every mesh below a node.
inline Ogre::AxisAlignedBox batas(const mesin::Simpul& s) {
  Ogre::AxisAlignedBox b;
  std::function<void(const mesin::Simpul&)> jalan = [&](const mesin::Simpul& n) {
    if (auto* j = dynamic_cast<const mesin::Jala*>(&n)) b.merge(j->batas_dunia());
    for (const auto& a : n.anak()) jalan(*a);
  };
  jalan(s);
  return b;
}

}  // namespace uji
