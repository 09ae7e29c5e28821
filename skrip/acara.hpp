#pragma once
// The live event feed: a JSON array of events fetched from the game server's web host when the
// world is entered and again 300 s after every completed fetch, read into `DataAcara` records.
//
// Every field of the feed is optional; the records below are already read and defaulted, so the
// hall, the kiosk and the boards never look at JSON themselves.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mesin/http/permintaan_http.hpp"
#include "mesin/inti/putaran.hpp"
#include "mesin/inti/sinyal.hpp"
#include "mesin/inti/tugas.hpp"

namespace skrip {

struct DataBooth {
  enum class Keadaan { disponsori, dipesan, tersedia };  // in this order of precedence

  int nomor = 0;       // 1-based among the event's booth elements that are objects
  std::string id;      // "id" as text, else the number
  std::string nama;    // "nama", else "Booth " followed by the number
  std::string ruang;   // the event's base room name + "-booth-" + id
  double x = 50;       // place across the booth floor, per cent, 0 to 100
  double y = 50;       // place along the booth floor, per cent, 0 to 100
  std::string status;  // as read; "LOCKED" books the booth
  Keadaan keadaan = Keadaan::tersedia;
  std::string sponsor_nama;  // not empty exactly when sponsored
  std::string sponsor_bio;   // trimmed and cut to 160 characters
  std::string sponsor_web;

  // The sign on the booth's back panel.
  std::string teks_papan() const;
  // The information text of the booth's zone (its lines joined by "\n").
  std::string info() const;
};

struct DataAcara {
  static constexpr const char* RUANG_BAWAAN = "metaverse-eventhall";
  static constexpr const char* AWALAN_RUANG = "metaverse-acara-";

  // Text fields as read, "" when absent.
  std::string id;
  std::string judul;
  bool judul_ada = false;  // the feed gave a "judul", even an empty one (the kiosk tells them apart)
  std::string mulai;
  std::string meet;
  std::string mode;
  std::vector<DataBooth> booth;

  // One event object of the feed (anything else reads as the empty event).
  static DataAcara baca(const nlohmann::json& objek);

  // "metaverse-acara-" + id, or "metaverse-eventhall" without an id.
  std::string ruang_dasar() const;
  // The title on the hall's labels: "No active event" when empty.
  std::string judul_label() const;
  // The stage zone's title: "Stage · " + the title, or "Stage · Event Hall".
  std::string judul_panggung() const;
  // The kiosk's caption: "Event" when the event has no title; a title given empty stays empty.
  std::string judul_kios() const;
  // The first 10 characters of the start, for the agenda.
  std::string mulai_singkat() const;
  // The stage's meeting link, trimmed; "" when there is none usable.
  std::string tautan_meet() const;
  // The attendance mode in capitals (accented letters too), "" when absent.
  std::string mode_kapital() const;
};

class Acara {
 public:
  static constexpr double JEDA_ULANG = 300.0;  // seconds from a completion to the next fetch
  static constexpr double BATAS_WAKTU = 15.0;  // time-out of one fetch
  static constexpr const char* JALUR = "/data/acara.json";

  // Counts down on the loop's frames; nothing is fetched until `muat`. (Tests shorten the time-out.)
  explicit Acara(mesin::Putaran& putaran = mesin::Putaran::utama(), double batas_waktu = BATAS_WAKTU);

  // Starts a fetch now, unless one is in flight.
  void muat();
  // Accepts a parsed document: an array replaces `daftar` by its objects and raises `siap`;
  // anything else changes nothing.
  void terapkan(const nlohmann::json& data);

  // The address of a fetch made now.
  std::string url() const;
  bool sedang_muat() const { return !_http.diam(); }
  double sisa() const { return _sisa; }  // seconds to the next fetch; 0 or less: none scheduled

  std::vector<DataAcara> daftar;
  mesin::Sinyal<const std::vector<DataAcara>&> siap;

 private:
  void _selesai(const mesin::JawabanHttp& jawaban);
  void _bingkai(double dt);

  mesin::PermintaanHttp _http;
  double _sisa = 0;
  mesin::Lingkup _lingkup;  // last: the frame subscription ends first
};

// Reading rules of the feed's fields, shared by both records.
namespace baca_acara {
// A string unchanged, a number as its decimal text (9 and 9.0 read "9"); absent, null or any
// other kind: nothing.
std::optional<std::string> teks(const nlohmann::json& objek, const char* kunci);
// A number unchanged, a numeric text as its number, any other text 0; absent, null, empty (or
// blank) text or any other kind: nothing.
std::optional<double> angka(const nlohmann::json& objek, const char* kunci);
// White space trimmed at both ends.
std::string rapikan(std::string_view s);
// The first n characters of UTF-8 text, never cutting a character in half.
std::string potong_karakter(std::string_view s, std::size_t n);
// UTF-8 text in capitals.
std::string kapital(std::string_view s);
// Bytes read as UTF-8 text: every malformed sequence becomes U+FFFD, so one bad byte in a bio does
// not cost the whole document.
std::string utf8_sah(std::string_view s);
}  // namespace baca_acara

}  // namespace skrip
