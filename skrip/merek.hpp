#pragma once
// The brand: product name, version, maker, colours and the logo every screen shows.
#include "mesin/antarmuka/kontrol.hpp"

namespace skrip {

class Merek {
 public:
  static constexpr const char* NAMA = "Telvira Metaverse";
  static constexpr const char* NAMA_DUNIA = "TELVIRA METAVERSE";
  static constexpr const char* NAMA_KANTOR = "TELVIRA OFFICE";
  static constexpr const char* PEMBUAT = "Telvira Digital Labs";
  static constexpr const char* VERSI = "0.4.2";
  static constexpr mesin::ui::Warna WARNA_UTAMA = mesin::ui::Warna::hex(0xd82429);
  static constexpr mesin::ui::Warna WARNA_TUA = mesin::ui::Warna::hex(0xb11e22);
  static constexpr mesin::ui::Warna WARNA_LATAR = mesin::ui::Warna::hex(0xffffff);
  // A packaged path (see `mesin::JalurAset`).
  static constexpr const char* LOGO = "merek/logo.png";
};

}  // namespace skrip
