// pabrik <root>: writes the packaged asset tree under <root>. A file is rewritten only when its bytes
// change, so repeated runs leave an up-to-date tree untouched. Exit status 1 when anything failed.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "alat/pabrik/glb.hpp"
#include "alat/pabrik/katalog.hpp"
#include "alat/pabrik/palet.hpp"
#include "mesin/inti/berkas.hpp"
#ifdef TELVIRA_PABRIK_KARAKTER
#include "alat/pabrik_karakter/karakter.hpp"
#endif

namespace fs = std::filesystem;

namespace {

// Only a changed file is rewritten, through a temporary file and a rename, so a reader never sees half
// a file and an unchanged tree keeps its timestamps.
bool tulis(const fs::path& jalur, const std::vector<unsigned char>& isi) {
  if (isi.empty()) {
    std::fprintf(stderr, "pabrik: nothing to write for %s\n", jalur.string().c_str());
    return false;
  }
  if (!mesin::tulis_bila_berubah(jalur, {reinterpret_cast<const char*>(isi.data()), isi.size()})) {
    std::fprintf(stderr, "pabrik: cannot write %s\n", jalur.string().c_str());
    return false;
  }
  return true;
}

// The avatar writer owns the carried box (the figure holds it), so with that writer in the build
// the catalogue leaves the file to it rather than writing it twice per run.
bool ditulis_karakter([[maybe_unused]] std::string_view folder, [[maybe_unused]] std::string_view model) {
#ifdef TELVIRA_PABRIK_KARAKTER
  return folder == "furnitur" && model == "cardboardBoxClosed";
#else
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pabrik <root of the packaged tree>\n");
    return 2;
  }
  const fs::path akar = argv[1];
  bool ok = true;
  int jumlah = 0;
  const std::vector<unsigned char> palet = pabrik::png_palet();
  for (const auto& folder : pabrik::FOLDER) {
    const fs::path dir = akar / "aset" / folder.nama;
    ok = tulis(dir / "Textures" / "colormap.png", palet) && ok;
    for (const auto& model : folder.buat()) {
      ++jumlah;
      if (ditulis_karakter(folder.nama, model.nama())) continue;
      ok = tulis(dir / (model.nama() + ".glb"), pabrik::glb_model(model)) && ok;
    }
  }
#ifdef TELVIRA_PABRIK_KARAKTER
  ok = pabrik::tulis_karakter(akar) && ok;
  ok = pabrik::tulis_tekstur(akar) && ok;
#endif
  std::printf("pabrik: %d catalogue models in %s%s\n", jumlah, akar.string().c_str(), ok ? "" : " (with failures)");
  return ok ? 0 : 1;
}
