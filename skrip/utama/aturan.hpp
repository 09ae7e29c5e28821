#pragma once
// The main controller's rules that need no scene: the command-line modes, the account file, the
// meeting links, the board texts, the zone key and the scan's choice of zone, the hold test. The
// controller (skrip/utama.hpp) calls them; tests check them as tables.
#include <OgreVector.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "skrip/acara.hpp"

namespace skrip::aturan {

// ---- Command-line modes -------------------------------------------------------------------------

enum class JenisMode { biasa, luring, jaringan, foto };

struct Mode {
  JenisMode jenis = JenisMode::biasa;
  std::string nilai;  // the network check's id or the photo folder
  bool pose = false;  // "--uji-pose" anywhere among the arguments
};

// The first argument in order that names a mode decides; unknown arguments are skipped.
Mode baca_mode(const std::vector<std::string>& argumen);
// The text after the first "=" up to a further "=" (or the end).
std::string nilai_argumen(std::string_view argumen);

// ---- Account file ("akun.cfg") ------------------------------------------------------------------

inline constexpr const char* BERKAS_AKUN = "akun.cfg";

struct Akun {
  std::string nama;
  nlohmann::json avatar = nlohmann::json::object();  // as read; the caller clamps it
  bool rusak = false;                                // the file exists but could not be read
};

Akun baca_akun(const std::filesystem::path& jalur);
// Writes both keys, replacing the file. A damaged file is first kept aside as "akun.cfg.rusak",
// so a save never destroys what the user may still recover.
bool simpan_akun(const std::filesystem::path& jalur, const std::string& nama, const nlohmann::json& avatar,
                 bool simpan_rusak);

// ---- Meeting links ------------------------------------------------------------------------------

// RFC 3986: letters, digits and "-_.~" stay; every other byte of the UTF-8 text becomes %XX.
std::string persen(std::string_view teks);
// `pola` ends with "room=": the room is appended percent-encoded ("metaverse" when empty).
std::string isi_pola_meet(std::string_view pola, std::string_view ruang);
// The meeting link of a zone: a ready `url` unchanged, else the room link, with "&name=" and the
// encoded name only when asked for and the name is not empty.
std::string url_meet(std::string_view pola, std::string_view url, std::string_view ruang, bool dengan_nama,
                     std::string_view nama);
// The host part of an address: "https://meet.example.org/join?room=" gives "meet.example.org".
std::string host_dari(std::string_view alamat);

// ---- Texts --------------------------------------------------------------------------------------

struct GerakKerja {
  const char* id;
  const char* teks;
};
inline constexpr std::array<GerakKerja, 6> GERAK_KERJA{{
    {"ketik", "Typing"},
    {"telepon", "On a call"},
    {"presentasi", "Presenting"},
    {"diskusi", "Discussing"},
    {"bawa", "Carry box"},
    {"duduk", "Sit"},
}};

inline constexpr const char* JUDUL_GERAK = "Work moves (stops when you walk):";
inline constexpr const char* JUDUL_KURSI = "Work chair: what would you like to do?";
inline constexpr const char* JUDUL_PAPAN = "Interactive board: choose what to show.";
inline constexpr const char* JUDUL_KIOS = "Choose the event shown in the Event Hall:";
inline constexpr const char* TANPA_ACARA_KIOS = "No active event in the Event Hall.";
inline constexpr const char* PAPAN_KOSONG = "INTERACTIVE BOARD";
inline constexpr std::array<const char*, 4> TOMBOL_PAPAN{"Event agenda", "Telvira Meet rooms", "City info",
                                                         "Clear board"};
inline constexpr std::array<const char*, 2> TOMBOL_KURSI{"Work at desk", "Relax"};
inline constexpr std::array<const char*, 2> TOMBOL_BOOTH{"Video call booth", "Copy link"};
inline constexpr std::array<const char*, 2> TOMBOL_MEET{"Join Telvira Meet", "Copy invite link"};
inline constexpr std::array<const char*, 6> TOMBOL_ASISTEN{"Take me to L1 Solutions",        "Take me to Event Hall",
                                                           "Take me to Telvira Office (L7)", "Floor guide",
                                                           "Today's ZEMA missions",          "Take me to the Rooftop"};
inline constexpr std::array<const char*, 2> TOMBOL_KELUAR{"Log out", "Cancel"};

// The web shop's domain in the logistics yard's text (a deployment setting).
inline constexpr const char* DOMAIN_TOKO = "telvira.id";

// printf-style filling for the few %s/%d texts (no format string ever comes from outside).
std::string isi_teks(std::string_view pola, const std::vector<std::string>& nilai);

std::string judul_lift(std::string_view kode, std::string_view nama_lantai);
std::string judul_asisten(std::string_view nama);
std::string judul_meet(std::string_view judul, std::string_view url, std::string_view ruang, std::string_view host);
std::string judul_booth(std::string_view info);
std::string info_toko(std::string_view nama, std::string_view kode, std::string_view nama_lantai);
std::string info_gudang();
std::string tanya_keluar(std::string_view nama_produk);
// A board's content for button i (0 to 3).
std::string isi_papan(int i, const std::vector<DataAcara>& acara, int online, std::string_view host,
                      std::string_view nama_produk);

// ---- Zone scan ----------------------------------------------------------------------------------

inline constexpr double JEDA_ZONA = 0.15;
inline constexpr double JEDA_KOIN = 0.1;
inline constexpr float BEDA_TINGGI_ZONA = 1.5f;
inline constexpr float LAJU_GERAK = 0.3f;   // m/s: faster ends a hold
inline constexpr float GESER_GERAK = 1.5f;  // m between two scans: farther ends a hold
inline constexpr float JARAK_TERDEKAT = 2.0f;
inline constexpr float JARAK_KOIN = 1.3f;
inline constexpr const char* DIPILIH = "dipilih";

// The key that tells zones apart between scans: kind and position joined by "|".
std::string kunci_zona(std::string_view jenis, const Ogre::Vector3& pos);

// Index of the zone holding `p`: within 1.5 m in height and within its radius horizontally; the
// nearest centre wins, the earlier one on a tie. -1 for none.
template <class Z>
int zona_penahan(const std::vector<Z>& zona, const Ogre::Vector3& p) {
  int terbaik = -1;
  float jarak_terbaik = 0;
  for (int i = 0; i < static_cast<int>(zona.size()); ++i) {
    const Z& z = zona[i];
    if (std::abs(p.y - z.pos.y) > BEDA_TINGGI_ZONA) continue;
    const float d = Ogre::Vector2(p.x - z.pos.x, p.z - z.pos.z).length();
    if (d > z.r) continue;
    if (terbaik < 0 || d < jarak_terbaik) {
      terbaik = i;
      jarak_terbaik = d;
    }
  }
  return terbaik;
}

// The hold ends when the player moves: faster than 0.3 m/s horizontally, or more than 1.5 m from
// where the previous scan saw it.
bool bergerak(const Ogre::Vector3& kecepatan, const Ogre::Vector3& pos, const Ogre::Vector3& pos_lalu);

// The escalator mission's band: inside the tower, on the L1 floor.
bool di_pita_l1(const Ogre::Vector3& p, float r_gedung, float tinggi_lantai);

// ---- Roster ------------------------------------------------------------------------------------

// Where a snapshot record for oneself places the local player: "p" raised by 0.2 m; (0, 0.2, 6)
// without "p"; nothing when "p" is not a list of three numbers.
std::optional<Ogre::Vector3> posisi_diri(const nlohmann::json& rekaman);
// A record's "id" as text ("" when missing): strings as they are, numbers as their text.
std::string id_rekaman(const nlohmann::json& rekaman);

}  // namespace skrip::aturan
