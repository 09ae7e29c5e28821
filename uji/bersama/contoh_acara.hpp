#pragma once
// The sample event the photo shots show, for the tests and benchmarks of the event hall.
#include "skrip/acara.hpp"

namespace uji {

// The photo shots' sample event, built in code as photo capture builds it (no room names or
// states filled in by the feed's reader).
inline skrip::DataAcara contoh_acara() {
  struct B {
    const char* nama;
    double x, y;
    const char* sponsor;
  };
  const B baris[] = {{"A1", 8, 22, ""},
                     {"A2", 30, 22, ""},
                     {"A3", 52, 22, ""},
                     {"A4", 74, 22, ""},
                     {"B1", 8, 78, ""},
                     {"B2", 30, 78, ""},
                     {"B3", 52, 78, ""},
                     {"B4", 74, 78, "Sponsor Utama"},
                     {"C1", 92, 50, "Sponsor Utama"}};
  skrip::DataAcara e;
  e.judul = "Job Fair Virtual";
  e.judul_ada = true;
  for (const B& b : baris) {
    skrip::DataBooth d;
    d.nama = b.nama;
    d.x = b.x;
    d.y = b.y;
    d.sponsor_nama = b.sponsor;
    e.booth.push_back(d);
  }
  return e;
}

}  // namespace uji
