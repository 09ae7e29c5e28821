/*
 * Builds the shared palette image in memory and gives the UV at which a mesh samples one of its
 * colours. Both sides number the cells row by row, so a colour's enum value is at once its index
 * in the table, its cell in the image and the source of its UV.
 */
#include "alat/pabrik/palet.hpp"

#include <array>

#include <stb_image_write.h>

namespace pabrik {
namespace {

// One hex colour per cell, in the order of `Warna`.
constexpr auto HEX = std::to_array<std::uint32_t>({
    0xf4f4f0, 0xeee3c9, 0xc9ccd3, 0x8d929c, 0x565b66, 0x34373f, 0x1c1e23, 0xd9dee5, 0xd9b88c, 0xac7b4e, 0x6f4a2d,
    0x7b5436, 0x5b4232, 0xc99a5b, 0x9c7240, 0x5c3b2b, 0x8fcf5c, 0x5ea946, 0x3d7d35, 0x2f6b4b, 0x7f8c3b, 0x6db84e,
    0x4f9a3c, 0x55713a, 0xd8453b, 0x8e2b25, 0xf08a2d, 0xf5c945, 0xdcae3d, 0xf07fb0, 0x8a5dc9, 0xc2a3ec, 0x3b7dd8,
    0x23407b, 0x8ccaf2, 0x2bb4a8, 0x64b8e8, 0x4b4fb0, 0x9fe3c8, 0x1f3f8f, 0x3f64b8, 0x7d818c, 0x4f8f5a, 0xb8433f,
    0xe5d6b5, 0xe58a3a, 0x7a5aa8, 0x3aa5a0, 0xb8b3a9, 0xb3644a, 0xd9a080, 0x5a5f6b, 0xa8d8f0, 0x2c3a4d, 0x6f93b0,
    0x3a3d44, 0xfff2bd, 0x7fe0ff, 0x26314a, 0xff5fc8, 0x4fb8ff, 0x5dff9a, 0xffd84f, 0xff4d5a,
});
// Only the count is checked: two swapped entries still compile and would recolour models.
static_assert(HEX.size() == std::size_t(Warna::JUMLAH), "one colour per cell name");

void tulis_ke_vektor(void* konteks, void* data, int ukuran) {
  auto* keluar = static_cast<std::vector<unsigned char>*>(konteks);
  const auto* b = static_cast<const unsigned char*>(data);
  keluar->insert(keluar->end(), b, b + ukuran);
}

}  // namespace

mesin::geometri::Vek2 uv_warna(Warna w) {
  const int i = int(w);
  const float sel = 1.0f / SEL_PER_SISI;
  // The half-cell offset keeps samples away from neighbouring cells. KAYU has index 9, so column
  // 1, row 1, and UV (0.1875, 0.1875).
  return {(float(i % SEL_PER_SISI) + 0.5f) * sel, (float(i / SEL_PER_SISI) + 0.5f) * sel};
}

std::vector<unsigned char> png_palet() {
  constexpr int SISI = SEL_PER_SISI * PIKSEL_PER_SEL;
  std::vector<unsigned char> piksel(SISI * SISI * 3, 0);
  for (int y = 0; y < SISI; ++y) {
    for (int x = 0; x < SISI; ++x) {
      const int sel = (y / PIKSEL_PER_SEL) * SEL_PER_SISI + x / PIKSEL_PER_SEL;
      // Cells past the end of the table would come out magenta; with 64 colours for 64 cells there
      // are none.
      const std::uint32_t hex = sel < int(HEX.size()) ? HEX[std::size_t(sel)] : 0xff00ff;
      unsigned char* p = &piksel[std::size_t((y * SISI + x) * 3)];
      p[0] = (hex >> 16) & 0xff;
      p[1] = (hex >> 8) & 0xff;
      p[2] = hex & 0xff;
    }
  }
  std::vector<unsigned char> png;
  stbi_write_png_to_func(tulis_ke_vektor, &png, SISI, SISI, 3, piksel.data(), SISI * 3);
  return png;
}

}  // namespace pabrik
