/*
 * Fetches the event list as JSON over HTTP, turns it into event and booth records and announces
 * them through siap. muat starts a request, _selesai parses the answer, terapkan replaces daftar,
 * and _bingkai counts _sisa down to the next muat. The baca_acara helpers read leniently: a
 * missing or odd field becomes a default instead of dropping the event. Labels, room names and
 * links are derived from the stored fields on request.
 */
#include "skrip/acara.hpp"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "mesin/inti/sistem.hpp"
#include "mesin/inti/utf8.hpp"
#include "skrip/konfig.hpp"

namespace skrip {

using nlohmann::json;

namespace baca_acara {

namespace {

// Unicode's White_Space characters (JSON's four among them); control characters are not white space,
// so one stuck to a link keeps it and makes the link invalid.
constexpr char32_t PUTIH[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
                              0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                              0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

bool putih(char32_t c) {
  for (char32_t p : PUTIH)
    if (c == p) return true;
  return false;
}

// Bytes taken by the white-space character that ends `s`, 0 when it ends in anything else.
std::size_t putih_di_akhir(std::string_view s) {
  // Tries ever longer tails, up to the four bytes of the longest UTF-8 sequence, until one decodes
  // as exactly one character. U+00A0 is C2 A0: the lone A0 is no character, the two-byte tail is,
  // so 2 is returned.
  for (std::size_t n = 1; n <= 4 && n <= s.size(); ++n) {
    const auto k = mesin::utf8::urai(s.substr(s.size() - n));
    if (k.panjang == n) return putih(k.titik) ? n : 0;
  }
  return 0;
}

}  // namespace

std::string rapikan(std::string_view s) {
  for (auto k = mesin::utf8::urai(s); k.panjang > 0 && putih(k.titik); k = mesin::utf8::urai(s))
    s.remove_prefix(k.panjang);
  for (std::size_t n = putih_di_akhir(s); n > 0; n = putih_di_akhir(s)) s.remove_suffix(n);
  return std::string(s);
}

std::string potong_karakter(std::string_view s, std::size_t n) { return std::string(mesin::utf8::potong(s, n)); }

namespace {

// Treats a JSON null like an absent key. The pointer refers into objek, so it must not outlive it
// or a change to it.
const json* medan(const json& objek, const char* kunci) {
  if (!objek.is_object()) return nullptr;
  auto it = objek.find(kunci);
  if (it == objek.end() || it->is_null()) return nullptr;
  return &*it;
}

// The buffer covers the longest fixed form of a double: the largest has 309 digits, and the
// smallest, 5e-324, takes 326 characters.
std::string teks_angka(double v) {
  char buf[400];
  // Whole numbers without a fractional part; others in their shortest exact decimal form.
  auto [akhir, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec != std::errc()) return {};
  return std::string(buf, akhir);
}

}  // namespace

std::string utf8_sah(std::string_view s) { return mesin::utf8::sah(s); }

// Works character by character: ASCII directly, the rest through the locale, which is created on
// the first call and then kept. If it could not be created, characters beyond ASCII are copied
// unchanged. The mapping is one to one, so a letter cannot expand into two.
std::string kapital(std::string_view s) {
  // Case mapping beyond ASCII from the C library's Unicode tables, independent of the user's locale.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  std::string hasil;
  hasil.reserve(s.size());
  while (!s.empty()) {
    auto [cp, n] = mesin::utf8::urai(s);
    if (n == 0) {
      hasil += s.front();  // not ours to repair here
      n = 1;
    } else if (cp >= 'a' && cp <= 'z') {
      hasil += static_cast<char>(cp - 'a' + 'A');
    } else if (cp >= 0x80 && unicode) {
      mesin::utf8::tambah(hasil, static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), unicode)));
    } else {
      hasil.append(s.data(), n);
    }
    s.remove_prefix(n);
  }
  return hasil;
}

std::optional<std::string> teks(const json& objek, const char* kunci) {
  const json* v = medan(objek, kunci);
  if (!v) return std::nullopt;
  if (v->is_string()) return v->get_ref<const std::string&>();
  // Unsigned is asked first because is_number_integer is true for unsigned values too, and reading
  // one above the signed 64-bit maximum as signed would give a wrong number.
  if (v->is_number_unsigned()) return std::to_string(v->get<std::uint64_t>());
  if (v->is_number_integer()) return std::to_string(v->get<std::int64_t>());
  if (v->is_number_float()) return teks_angka(v->get<double>());
  return std::nullopt;  // true/false, lists and objects are no text
}

std::optional<double> angka(const json& objek, const char* kunci) {
  const json* v = medan(objek, kunci);
  if (!v) return std::nullopt;
  if (v->is_number()) return v->get<double>();
  if (!v->is_string()) return std::nullopt;
  std::string t = rapikan(v->get_ref<const std::string&>());
  if (t.empty()) return std::nullopt;  // an empty field takes its default, like an absent one
  std::string_view sv = t;
  // from_chars accepts no leading plus sign. A lone "+" leaves nothing here and ends as 0 below.
  if (sv.front() == '+') sv.remove_prefix(1);
  double d = 0;
  auto [akhir, ec] = std::from_chars(sv.data(), sv.data() + sv.size(), d);
  if (sv.empty() || ec != std::errc() || akhir != sv.data() + sv.size() || !std::isfinite(d)) return 0.0;
  return d;
}

}  // namespace baca_acara

// ---------------------------------------------------------------------------------------------

namespace {

constexpr std::size_t BIO_MAKS = 160;

// A missing coordinate lands in the middle at 50, unreadable text at 0, and 250 is pulled back to
// 100. NaN is tested first because clamp would let it through.
double persen(const json& objek, const char* kunci) {
  double v = baca_acara::angka(objek, kunci).value_or(50.0);
  if (std::isnan(v)) return 50.0;
  return std::clamp(v, 0.0, 100.0);
}

DataBooth baca_booth(const json& b, int nomor, const std::string& ruang_dasar) {
  using baca_acara::teks;
  DataBooth d;
  d.nomor = nomor;
  d.id = teks(b, "id").value_or("");
  // The fallback must be set before ruang is built from the id. The third booth without id or name
  // becomes "3", "Booth 3" and a room ending in "-booth-3".
  if (d.id.empty()) d.id = std::to_string(nomor);
  d.nama = teks(b, "nama").value_or("");
  if (d.nama.empty()) d.nama = "Booth " + std::to_string(nomor);
  d.ruang = ruang_dasar + "-booth-" + d.id;
  d.x = persen(b, "x");
  d.y = persen(b, "y");
  d.status = teks(b, "status").value_or("");
  auto it = b.find("sponsor");
  if (it != b.end() && it->is_object()) {
    std::string nama = teks(*it, "nama").value_or("");
    // A sponsor counts only with a name; without one its bio and web are ignored and the booth's
    // status decides.
    if (!nama.empty()) {
      d.sponsor_nama = std::move(nama);
      d.sponsor_bio = baca_acara::potong_karakter(baca_acara::rapikan(teks(*it, "bio").value_or("")), BIO_MAKS);
      d.sponsor_web = teks(*it, "web").value_or("");
    }
  }
  // A named sponsor wins over "LOCKED". The status is compared exactly, so "locked" leaves the
  // booth available.
  if (!d.sponsor_nama.empty()) d.keadaan = DataBooth::Keadaan::disponsori;
  else if (d.status == "LOCKED") d.keadaan = DataBooth::Keadaan::dipesan;
  else d.keadaan = DataBooth::Keadaan::tersedia;
  return d;
}

}  // namespace

std::string DataBooth::teks_papan() const {
  switch (keadaan) {
    case Keadaan::disponsori:
      return sponsor_nama;
    case Keadaan::dipesan:
      return "BOOKED\n" + nama;
    case Keadaan::tersedia:
      break;
  }
  return "AVAILABLE\n" + nama;
}

std::string DataBooth::info() const {
  switch (keadaan) {
    case Keadaan::disponsori: {
      std::string t = sponsor_nama + "\n" + sponsor_bio;
      if (!sponsor_web.empty()) t += "\n" + sponsor_web;
      // With neither bio nor web the text ends in a newline, which this trims away.
      return baca_acara::rapikan(t);
    }
    case Keadaan::dipesan:
      return nama + " is booked by a sponsor.";
    case Keadaan::tersedia:
      break;
  }
  return nama + " is still available for sponsors.";
}

DataAcara DataAcara::baca(const json& objek) {
  using baca_acara::teks;
  DataAcara a;
  if (!objek.is_object()) return a;
  a.id = teks(objek, "id").value_or("");
  if (auto judul = teks(objek, "judul")) {
    a.judul = std::move(*judul);
    // Remembers that a title was given even if it is empty; judul_kios then shows the empty title
    // instead of "Event".
    a.judul_ada = true;
  }
  a.mulai = teks(objek, "mulai").value_or("");
  a.meet = teks(objek, "meet").value_or("");
  a.mode = teks(objek, "mode").value_or("");
  auto it = objek.find("booth");
  if (it != objek.end() && it->is_array()) {
    // Depends on a.id, so the id has to be read before this.
    const std::string dasar = a.ruang_dasar();
    // Counts only the entries that are objects: in [{}, 5, {}] the booths get numbers 1 and 2.
    int nomor = 0;
    for (const json& b : *it)
      if (b.is_object()) a.booth.push_back(baca_booth(b, ++nomor, dasar));
  }
  return a;
}

std::string DataAcara::ruang_dasar() const { return id.empty() ? RUANG_BAWAAN : AWALAN_RUANG + id; }
std::string DataAcara::judul_label() const { return judul.empty() ? "No active event" : judul; }
std::string DataAcara::judul_panggung() const {
  return "Stage · " + (judul.empty() ? std::string("Event Hall") : judul);
}
std::string DataAcara::judul_kios() const { return judul.empty() && !judul_ada ? "Event" : judul; }
// Ten characters is the length of the YYYY-MM-DD part of an ISO 8601 timestamp.
std::string DataAcara::mulai_singkat() const { return baca_acara::potong_karakter(mulai, 10); }

// An empty result means there is no link to offer. The prefix test is only a first, case-sensitive
// filter, which "httpfoo" passes too; url_boleh has the final word.
std::string DataAcara::tautan_meet() const {
  std::string t = baca_acara::rapikan(meet);
  // Only a clean http(s) address: the same rule as the system's URL opener applies.
  if (t.rfind("http", 0) != 0 || !mesin::Sistem::url_boleh(t)) return {};
  return t;
}

std::string DataAcara::mode_kapital() const { return baca_acara::kapital(mode); }

// ---------------------------------------------------------------------------------------------

namespace {
mesin::OpsiHttp opsi_feed(double batas_waktu) {
  mesin::OpsiHttp o;
  o.batas_waktu = batas_waktu;
  o.berkas_ca = Konfig::CA_FILE();
  return o;
}
}  // namespace

Acara::Acara(mesin::Putaran& putaran, double batas_waktu) : _http(putaran.io(), opsi_feed(batas_waktu)) {
  // The callback captures this, so the object must stay at its address for as long as the
  // connection lives.
  putaran.bingkai.sambung(_lingkup, [this](double dt) { _bingkai(dt); });
}

// The time in the query changes the address every second, so a cache keyed by URL does not answer
// with an older list.
std::string Acara::url() const {
  return Konfig::alamat_web() + JALUR + "?t=" + std::to_string(mesin::Sistem::waktu_unix());
}

void Acara::muat() {
  // One request at a time: a call during a running one is dropped, and that request's _selesai
  // restarts the countdown.
  if (!_http.diam()) return;
  _http.get(url(), [this](mesin::JawabanHttp j) { _selesai(j); });
}

void Acara::_selesai(const mesin::JawabanHttp& jawaban) {
  // Set before any early return, so a failed request, another status or broken JSON still leads to
  // a new attempt, with daftar left as it was.
  _sisa = JEDA_ULANG;
  if (!jawaban.sukses() || jawaban.status != 200) return;
  json data;
  try {
    // Syntax errors come back as a discarded value rather than an exception; the catch is for
    // anything else thrown here, such as a failed allocation.
    data = json::parse(baca_acara::utf8_sah(jawaban.isi), nullptr, /*allow_exceptions=*/false);
  } catch (...) {
    return;
  }
  if (data.is_discarded()) return;
  terapkan(data);
}

// The new list is built completely before it replaces daftar. An empty array clears the list and
// is announced too, whereas anything but an array changes nothing and stays silent.
void Acara::terapkan(const json& data) {
  if (!data.is_array()) return;
  std::vector<DataAcara> baru;
  for (const json& e : data)
    if (e.is_object()) baru.push_back(DataAcara::baca(e));
  daftar = std::move(baru);
  siap.pancar(daftar);
}

void Acara::_bingkai(double dt) {
  // Zero or less means no countdown is running. With 0.01 left and a dt of 0.016, _sisa drops to
  // -0.006 and muat is called once; later frames stop here until _selesai sets the delay again.
  if (_sisa <= 0) return;
  _sisa -= dt;
  if (_sisa <= 0) muat();
}

}  // namespace skrip
