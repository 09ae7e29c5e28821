#pragma once
// The colour map every catalogue folder shares: a grid of flat colour cells. Models colour a part by
// pointing all its UVs at the centre of one cell.
#include <cstdint>
#include <vector>

#include "mesin/geometri/vektor.hpp"

namespace pabrik {

enum class Warna : std::uint8_t {
  // neutrals
  PUTIH,
  KREM,
  ABU_MUDA,
  ABU,
  ABU_TUA,
  ARANG,
  HITAM,
  KROM,
  // wood and earth
  KAYU_MUDA,
  KAYU,
  KAYU_TUA,
  BATANG,
  TANAH,
  KARDUS,
  KARDUS_TUA,
  KULIT,
  // greens
  DAUN_MUDA,
  DAUN,
  DAUN_TUA,
  PINUS,
  ZAITUN,
  RUMPUT,
  PALEM,
  LUMUT,
  // warm colours
  MERAH,
  MERAH_TUA,
  ORANYE,
  KUNING,
  EMAS,
  MERAH_MUDA,
  UNGU,
  UNGU_MUDA,
  // cool colours
  BIRU,
  BIRU_TUA,
  BIRU_MUDA,
  TOSKA,
  LANGIT,
  NILA,
  HIJAU_MINT,
  BIRU_POLISI,
  // fabrics
  KAIN_BIRU,
  KAIN_ABU,
  KAIN_HIJAU,
  KAIN_MERAH,
  KAIN_KREM,
  KAIN_ORANYE,
  KAIN_UNGU,
  KAIN_TOSKA,
  // building materials and glass
  BETON,
  BATA,
  BATA_MUDA,
  ATAP,
  KACA,
  KACA_GELAP,
  KACA_GEDUNG,
  ASPAL,
  // lights and screens (used with the glowing material)
  LAMPU,
  LAYAR,
  LAYAR_GELAP,
  NEON_PINK,
  NEON_BIRU,
  NEON_HIJAU,
  NEON_KUNING,
  NEON_MERAH,
  JUMLAH
};

inline constexpr int SEL_PER_SISI = 8;  // 8 x 8 cells
inline constexpr int PIKSEL_PER_SEL = 16;
static_assert(int(Warna::JUMLAH) <= SEL_PER_SISI * SEL_PER_SISI);

// UV of the centre of a colour's cell.
mesin::geometri::Vek2 uv_warna(Warna w);

// The colour map as PNG bytes (RGB).
std::vector<unsigned char> png_palet();

}  // namespace pabrik
