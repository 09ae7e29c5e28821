#pragma once
// Operating-system services, behind one small static interface.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mesin/inti/sinyal.hpp"

namespace mesin {

class Sistem {
 public:
  // Keeps the command line; call once from main.
  static void atur_argumen(int argc, char** argv);
  // The user arguments: everything after "--".
  static const std::vector<std::string>& argumen_pengguna();

  // The user data directory, created on first use: $TELVIRA_DATA_DIR when set (tests and several
  // local instances use their own), else $XDG_DATA_HOME/telvira or ~/.local/share/telvira.
  static std::filesystem::path direktori_data();

  // A stable identifier of this device and data directory: a hash of the machine's id (never the
  // id itself) and the data directory, so two local instances are two devices. Empty when the
  // machine has no id.
  static std::string id_perangkat();

  static std::string tanggal_lokal();  // "YYYY-MM-DD"; a test may pin it with ganti_tanggal
  static void ganti_tanggal(std::optional<std::string> tanggal);
  static std::int64_t waktu_unix();    // whole seconds
  static double waktu_unix_presisi();  // seconds with fractions
  static std::uint64_t tik_ms();       // milliseconds since start, monotonic
  static std::uint32_t acak_u32();

  // Opens an http or https URL with the default handler (no shell ever sees it). Anything else,
  // or text with spaces or control characters, is refused with false.
  static bool url_boleh(std::string_view url);
  static bool buka_url(std::string_view url);

  static void salin(std::string_view teks);  // to the clipboard
  static std::string papan_klip();

  // Raised when the application returns from the background (the window regains focus after
  // being minimised or hidden).
  static Sinyal<>& kembali_aktif();

  static void keluar(int kode = 0);

  // Hands the heap's free pages back to the system (after a large build whose scratch memory
  // is gone: the allocator would otherwise keep it resident).
  static void lepas_memori_bebas();

  static bool buat_folder(const std::filesystem::path& jalur);  // with its parents
  static bool hapus_berkas(const std::filesystem::path& jalur);
  static bool tulis_berkas(const std::filesystem::path& jalur, std::string_view isi);  // atomic

  static void cetak(std::string_view baris);        // standard output, one line
  static void cetak_galat(std::string_view baris);  // standard error, one line
  // The platform log (standard error, marked). Tests may read the latest lines.
  static void log(std::string_view baris);
  static const std::vector<std::string>& log_terakhir();
  static void kosongkan_log();
};

}  // namespace mesin
