/*
 * Builds the About screen and the licence text it shows. sumber gathers the component table and
 * the packaged files, rakit joins them into one string, and _bangun puts that string in a
 * scrolling label. rakit reads no files itself, so its result depends only on the value it is
 * given. Close does not destroy the screen: it queues ditutup, and the owner then drops the
 * object.
 */
#include "skrip/tentang.hpp"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "mesin/aset/jalur_aset.hpp"
#include "skrip/merek.hpp"
#include "skrip/tema.hpp"

namespace skrip {

using mesin::ui::Preset;
using mesin::ui::Warna;

namespace {

constexpr const char* PLATFORM = "OGRE";
constexpr const char* BERKAS_PLATFORM = "lisensi/OGRE.txt";
constexpr const char* BERKAS_BACKEND = "lisensi/klien-backend.txt";
constexpr const char* BERKAS_ASET = "lisensi/aset-3d.txt";
constexpr const char* JUDUL_BACKEND =
    "Telvira game-backend client (mesin/jaringan, on Boost.Beast) for OGRE, by Telvira Digital Labs";
constexpr const char* JUDUL_ASET = "3D assets and textures";
constexpr const char* KALIMAT =
    "This app uses the following open-source software and 3D assets. Their license texts are included as each "
    "license requires.";

// Returns nothing when the file is not found or cannot be opened, but an empty string when it is
// merely empty. Binary mode keeps the bytes as they are.
std::optional<std::string> baca(const std::string& jalur_paket) {
  const auto berkas = mesin::JalurAset::berkas(jalur_paket);
  if (!berkas) return std::nullopt;
  std::ifstream in(*berkas, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// Built on the first call and shared afterwards. Each licence identifier is also a file name:
// "Zlib" is read from lisensi/Zlib.txt, so a new identifier needs a packaged file of that name for
// its text to appear.
const std::vector<Tentang::Komponen>& Tentang::komponen() {
  // What the client's link line holds (ldd build/telvira), with the rights holders and licences
  // of the Debian packages' copyright files.
  static const std::vector<Komponen> daftar = {
      {"OGRE", {{{"Torus Knot Software Ltd", "The OGRE Team"}, "MIT"}}},
      {"SDL2", {{{"Sam Lantinga"}, "Zlib"}}},
      {"Bullet Physics", {{{"Erwin Coumans"}, "Zlib"}}},
      {"Dear ImGui", {{{"Omar Cornut"}, "MIT"}}},
      {"tinygltf", {{{"Syoyo Fujita", "Aurélien Chatelain"}, "MIT"}}},
      {"stb", {{{"Sean Barrett"}, "MIT"}}},
      {"FreeType", {{{"David Turner", "Robert Wilhelm", "Werner Lemberg"}, "FTL"}}},
      {"nlohmann/json", {{{"Niels Lohmann"}, "MIT"}}},
      {"Boost (Asio, Beast, System)", {{{"Christopher M. Kohlhoff", "Vinnie Falco", "Beman Dawes"}, "BSL-1.0"}}},
      {"OpenSSL", {{{"The OpenSSL Project Authors"}, "Apache-2.0"}}},
      {"DejaVu fonts", {{{"Bitstream, Inc.", "DejaVu authors"}, "Bitstream-Vera"}}},
      {"zlib", {{{"Jean-loup Gailly", "Mark Adler"}, "Zlib"}}},
      {"libpng", {{{"Cosmin Truta", "Glenn Randers-Pehrson", "Andreas Dilger", "Guy Eric Schalnat"}, "Libpng"}}},
      {"ZZIPlib", {{{"Guido Draheim", "Tomi Ollila"}, "LGPL-2.0-or-later"}}},
  };
  return daftar;
}

Tentang::Sumber Tentang::sumber() {
  Sumber s;
  s.platform = PLATFORM;
  // An absent platform text becomes empty, so its section still appears with only the heading; the
  // two optional files below drop their sections instead.
  s.teks_platform = baca(BERKAS_PLATFORM).value_or("");
  s.komponen = komponen();
  // The set makes each licence file be read once, however many components share it.
  std::set<std::string> id;
  for (const auto& k : s.komponen)
    for (const auto& b : k.bagian) id.insert(b.lisensi);
  // An identifier without a file gets no entry here, and rakit then leaves out its section while
  // the component line still names the licence.
  for (const auto& i : id)
    if (auto t = baca("lisensi/" + i + ".txt")) s.teks_lisensi[i] = *t;
  s.klien_backend = baca(BERKAS_BACKEND);
  s.aset_3d = baca(BERKAS_ASET);
  return s;
}

// The order is fixed: platform, backend client, assets, the component list, then the licence texts
// sorted by identifier.
std::string Tentang::rakit(const Sumber& s) {
  std::vector<std::string> bagian;
  auto tambah = [&](const std::string& judul, const std::string& isi) { bagian.push_back(judul + "\n" + isi); };
  tambah(s.platform, s.teks_platform);
  if (s.klien_backend) tambah(JUDUL_BACKEND, *s.klien_backend);
  if (s.aset_3d) tambah(JUDUL_ASET, *s.aset_3d);
  std::string baris;
  std::set<std::string> dicatat;  // ascending as text
  for (const auto& k : s.komponen) {
    // The platform already heads the text. Its licence is not noted here either, so that text is
    // listed further down only if another component uses it.
    if (k.nama == s.platform) continue;
    for (const auto& b : k.bagian) {
      std::string pemegang;
      for (std::size_t i = 0; i < b.pemegang.size(); ++i) pemegang += (i ? ", " : "") + b.pemegang[i];
      if (!baris.empty()) baris += "\n";
      // One line for each part of a component, such as "OpenSSL: The OpenSSL Project Authors
      // (Apache-2.0)"; several holders are joined with commas.
      baris += k.nama + ": " + pemegang + " (" + b.lisensi + ")";
      dicatat.insert(b.lisensi);
    }
  }
  tambah(std::string("Components inside ") + s.platform, baris);
  for (const auto& id : dicatat)
    if (auto it = s.teks_lisensi.find(id); it != s.teks_lisensi.end()) tambah("License " + id, it->second);
  std::string semua;
  // The separator goes in front of every section but the first, so the text neither starts nor
  // ends with one.
  for (std::size_t i = 0; i < bagian.size(); ++i) semua += (i ? PEMISAH : "") + bagian[i];
  return semua;
}

std::string Tentang::teks_lisensi() { return rakit(sumber()); }

Tentang::Tentang() : Lapisan(URUTAN) {
  tangkap_semua = true;
  _bangun();
}

Tentang::~Tentang() = default;

void Tentang::_bangun() {
  using namespace mesin::ui;
  auto& akar = this->akar();
  akar.atur_gaya(Tema::buat());
  Tema::jangkar(akar, Preset::PENUH, 0, 0, 0, 0);

  auto& redup = akar.tambah<Latar>(Warna{0, 0, 0, 0.6f});
  Tema::jangkar(redup, Preset::PENUH, 0, 0, 0, 0);

  auto& panel = akar.tambah<Panel>(Tema::kotak(Warna::hex(0x0f1830), 8));
  // Right and bottom offsets are negative because they are measured from the far edges: the panel
  // keeps 60 px at the sides and 40 px above and below.
  Tema::jangkar(panel, Preset::PENUH, 60, 40, -60, -40);
  auto& kolom = panel.tambah<Kolom>(10);

  auto& kepala = kolom.tambah<Baris>(14);
  auto& logo = kepala.tambah<Gambar>();
  logo.ukuran_min_kustom = {56, 56};
  // The minimum size is set first, so the header keeps its layout even when the logo file is not
  // found.
  if (auto f = mesin::JalurAset::berkas(Merek::LOGO)) logo.muat(f->string());
  auto& judul = kepala.tambah<Kolom>(4);
  judul.melebar = true;
  auto& nama = judul.tambah<Label>(Merek::NAMA);
  nama.ukuran_font = 28;
  char versi[128];
  std::snprintf(versi, sizeof versi, "Version %s, %s", Merek::VERSI, Merek::PEMBUAT);
  auto& baris_versi = judul.tambah<Label>(versi);
  baris_versi.ukuran_font = 18;
  baris_versi.warna = Warna::hex(0xb9c6e0);
  _tutup = &kepala.tambah<Tombol>("Close");
  _tutup->ukuran_min_kustom = {120, 54};
  _tutup->ditekan.sambung(_lingkup, [this] {
    // Further presses before the screen goes must not raise ditutup again. The flag is never
    // reset, so each object closes once.
    if (_menutup) return;
    _menutup = true;
    // Removed at the end of this frame: the button that asks is still in its own handler.
    auto hidup = _lingkup.nyawa();
    if (auto* ui = Antarmuka::aktif())
      ui->nanti([this, hidup] {
        // The owner may destroy this object inside the signal, so nothing may use a member after
        // it.
        if (!hidup.expired()) ditutup.pancar();
      });
  });

  auto& kalimat = kolom.tambah<Label>(KALIMAT);
  kalimat.bungkus = true;
  kalimat.ukuran_font = 18;
  kalimat.warna = Warna::hex(0xb9c6e0);

  _gulir = &kolom.tambah<Gulir>();
  _gulir->meninggi = true;
  // The licence files are read here, while the screen is being constructed.
  _lisensi = &_gulir->tambah<Label>(teks_lisensi());
  _lisensi->bungkus = true;
  _lisensi->ukuran_font = 15;
  _lisensi->warna = Warna::hex(0xdfe6f3);
}

}  // namespace skrip
