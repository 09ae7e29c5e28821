#pragma once
// The avatar creator: a full-screen form (interface layer 10) with a live preview of the avatar
// turning on a turntable in an offscreen view with a world of its own, the name field, one row of
// buttons per wardrobe category and the confirm button. It edits a `CfgAvatar` and hands the name
// and the record up through `selesai`; it saves, connects and applies nothing itself.
//
// Typical use (the main controller):
//   pembuat = std::make_unique<PembuatAvatar>(jendela);
//   pembuat->selesai.sambung(lingkup, [](const std::string& nama, const CfgAvatar& av) { ... });
//   pembuat->isi(nama, cfg, false);           // first entry; `true` for editing in the world
//   pembuat->tampilkan_pesan("Connecting to server...", false);
//   pembuat->tampil = false;                  // hidden between uses
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mesin/antarmuka/kendali.hpp"
#include "mesin/antarmuka/wadah.hpp"
#include "mesin/inti/sinyal.hpp"
#include "skrip/avatar.hpp"

namespace mesin {
class Jendela;
class Pandangan;
}  // namespace mesin

namespace skrip {

class Tentang;

class PembuatAvatar : public mesin::ui::Lapisan {
 public:
  static constexpr int URUTAN = 10;
  static constexpr std::size_t BATAS_NAMA = 20;  // characters
  static constexpr float LAMA_LAMBAI = 1.2f;     // seconds the preview waves after a pick
  static constexpr float LAJU_PUTAR = 0.5f;      // rad/s of the turntable
  static constexpr const char* TEKS_MASUK = "Enter the World";
  static constexpr const char* TEKS_SIMPAN = "Save";
  static constexpr const char* TEKS_TANPA_NAMA = "Please enter a display name first.";

  // One wardrobe row: its title, its key and the table whose shown names caption its buttons.
  struct BarisBusana {
    const char* judul;
    const char* kunci;
    const Busana* isi;
    std::size_t jumlah;
  };
  static const std::array<BarisBusana, 3> BARIS;

  explicit PembuatAvatar(mesin::Jendela& jendela);
  ~PembuatAvatar() override;

  CfgAvatar cfg = Avatar::bawaan();

  // Fills the form: first entry (`di_dunia` false: the name editable, no "Cancel", "Enter the
  // World") or editing (`di_dunia` true: the name read-only, "Cancel", "Save").
  void isi(const std::string& nama, const CfgAvatar& av, bool di_dunia);
  // Shows a line under the form; `bisa_ulang` false keeps the confirm button disabled.
  void tampilkan_pesan(const std::string& teks, bool bisa_ulang = true);
  // A progress bar under the message line, 0 to 1; below 0 hides it.
  void atur_kemajuan(float f);

  mesin::Sinyal<std::string, CfgAvatar> selesai;
  mesin::Sinyal<> batal;

  // Picking an entry of a row: the preview dresses and waves for 1.2 s.
  void _pilih(const std::string& kunci, int i);
  // Confirming: a trimmed, non-empty name raises `selesai`, else the message asks for one.
  void _simpan();
  void _segarkan();
  void _buka_tentang();

  // Parts, for the controller, tests and photo mode.
  Avatar* _pratinjau = nullptr;
  mesin::ui::Isian* _isian_nama = nullptr;
  mesin::ui::Tombol* _tombol_simpan = nullptr;
  mesin::ui::Tombol* _tombol_batal = nullptr;
  mesin::ui::Tombol* _tombol_tentang = nullptr;
  mesin::ui::Label* _pesan = nullptr;
  std::map<std::string, std::vector<mesin::ui::Tombol*>> _tombol;
  float _lambai = 0;
  Tentang* tentang() const { return _tentang.get(); }
  mesin::Pandangan* pandangan() const { return _pandangan.get(); }
  float yaw_pratinjau() const;

  void _proses() override;

 private:
  void _bangun();
  void _bangun_pratinjau();
  void _bingkai(double dt);

  mesin::Jendela& _jendela;
  std::unique_ptr<mesin::Pandangan> _pandangan;
  mesin::ui::Gambar* _gambar = nullptr;
  mesin::ui::Kontrol* _bar = nullptr;
  mesin::ui::Latar* _isi_bar = nullptr;
  float _kemajuan = -1;
  std::unique_ptr<Tentang> _tentang;
  bool _tampil_lalu = true;
  unsigned _nomor_bingkai = 0;
  float _sudut = 3.14159265358979f;  // the turntable's angle: it starts facing the camera
  mesin::Lingkup _lingkup;
};

// White space trimmed from both ends (spaces, tabs, line breaks and the other ASCII blanks).
std::string rapikan_nama(std::string_view s);

}  // namespace skrip
