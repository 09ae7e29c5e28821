#pragma once
// The coin wallet and the daily missions, kept on the device in a settings file.
//
// Each city coin and each mission counts once per calendar day; the day's lists empty themselves at
// the first day check that sees another local date (construction, the next coin or mission). The
// balance only grows.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skrip {

struct Misi {
  const char* id;
  const char* teks;
  int hadiah;
};

class Zema {
 public:
  // The order is the order of the summary and of the lookup.
  static constexpr std::array<Misi, 7> MISI{{
      {"hall", "Visit the Event Hall", 20},
      {"kerja", "Work at an office desk", 10},
      {"eskalator", "Ride the escalator to L1", 10},
      {"concierge", "Say hi to the AI Concierge", 5},
      {"toko", "Visit 3 stores in Telvira Mall", 10},
      {"meet", "Join a meeting via Telvira Meet", 15},
      {"koin10", "Collect 10 coins in the city", 20},
  }};
  static constexpr int NILAI_KOIN = 1;
  static constexpr const char* BERKAS = "zema.cfg";
  static constexpr const char* BERKAS_UJI = "zema-uji.cfg";

  // Loads the file from the user data directory and runs the day check.
  explicit Zema(std::string berkas = BERKAS);

  std::int64_t saldo = 0;
  std::string tanggal;                       // the day the lists belong to, "YYYY-MM-DD"
  std::vector<std::string> koin_ambil;       // city coin ids taken that day
  std::vector<std::string> misi_selesai;     // mission ids completed that day
  std::vector<std::string> toko_dikunjungi;  // store names visited that day (the controller appends)

  // Writes the five keys, replacing the file atomically.
  bool simpan();
  // Takes a city coin: false when it was already taken today.
  bool ambil_koin(std::string_view id);
  // Completes a mission: its row (text and reward) when completed now; nothing when it was done
  // already today or the id is unknown.
  std::optional<Misi> selesai(std::string_view id);
  // The mission summary, as the lists stand (no day check).
  std::string ringkasan() const;

  const std::string& berkas() const { return _berkas; }

 private:
  void _cek_hari();

  std::string _berkas;
  // The file existed but could not be read: kept aside at the first save instead of being lost.
  bool _berkas_rusak = false;
};

}  // namespace skrip
