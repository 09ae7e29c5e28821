#pragma once
// The About screen: name, version and maker, and the licence texts of the open-source software
// and assets the client contains, in one scrolling text. A layer at order 20 that dims and
// catches everything beneath it.
//
// Typical use (the avatar creator's "About" button):
//   _tentang = std::make_unique<Tentang>();
//   _tentang->ditutup.sambung(_lingkup, [this] { _tentang.reset(); });
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mesin/antarmuka/kendali.hpp"
#include "mesin/antarmuka/wadah.hpp"
#include "mesin/inti/sinyal.hpp"

namespace skrip {

class Tentang : public mesin::ui::Lapisan {
 public:
  static constexpr int URUTAN = 20;
  static constexpr const char* PEMISAH = "\n\n────────\n\n";

  struct Bagian {
    std::vector<std::string> pemegang;  // rights holders
    std::string lisensi;                // licence identifier
  };
  struct Komponen {
    std::string nama;
    std::vector<Bagian> bagian;
  };
  // What the licence text is assembled from; an absent file is an empty optional.
  struct Sumber {
    std::string platform;
    std::string teks_platform;
    std::vector<Komponen> komponen;
    std::map<std::string, std::string> teks_lisensi;  // by identifier
    std::optional<std::string> klien_backend;
    std::optional<std::string> aset_3d;
  };

  Tentang();
  ~Tentang() override;

  // Raised at the start of the frame after "Close" was pressed: the owner destroys the screen.
  mesin::Sinyal<> ditutup;

  static std::string teks_lisensi();
  // The sources as the client has them: the engine's component table and the packaged lisensi/ files.
  static Sumber sumber();
  static std::string rakit(const Sumber& s);
  // The components the client links, the engine first.
  static const std::vector<Komponen>& komponen();

  mesin::ui::Gulir& gulir() { return *_gulir; }
  mesin::ui::Tombol& tombol_tutup() { return *_tutup; }
  mesin::ui::Label& label_lisensi() { return *_lisensi; }

 private:
  void _bangun();
  mesin::ui::Gulir* _gulir = nullptr;
  mesin::ui::Tombol* _tutup = nullptr;
  mesin::ui::Label* _lisensi = nullptr;
  bool _menutup = false;
  mesin::Lingkup _lingkup;
};

}  // namespace skrip
