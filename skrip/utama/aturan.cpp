/*
 * Decides small questions for the controller from its arguments alone: which mode was asked for,
 * what a link or board says, whether the player moved, where a record places them. The functions
 * share no mutable state and, apart from the account pair, touch nothing outside their arguments.
 * Account data goes from the settings file through ke_json to the caller and back through ke_peta,
 * and the rusak flag from a read tells the caller what to pass as simpan_rusak on the next save.
 * Link parts pass through persen, and most texts are filled by isi_teks. Roster records are
 * checked for shape before a value is taken, with an empty result for what does not fit.
 */
#include "skrip/utama/aturan.hpp"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "mesin/inti/setelan.hpp"

namespace skrip::aturan {

using json = nlohmann::json;

// ---- Command-line modes -------------------------------------------------------------------------

std::string nilai_argumen(std::string_view a) {
  // "--foto=a=b" gives "a", and an argument without "=" gives an empty string.
  const auto sama = a.find('=');
  if (sama == std::string_view::npos) return "";
  std::string_view sisa = a.substr(sama + 1);
  return std::string(sisa.substr(0, sisa.find('=')));
}

Mode baca_mode(const std::vector<std::string>& argumen) {
  Mode m;
  bool putus = false;
  for (const auto& a : argumen) {
    // Tested before the putus check, so the flag is still seen after a mode has been chosen. This
    // is also why the loop runs on instead of breaking at the first mode.
    if (a == "--uji-pose") m.pose = true;
    if (putus) continue;
    if (a == "--uji-luring") {
      m.jenis = JenisMode::luring;
      putus = true;
    } else if (a.rfind("--uji-jaringan=", 0) == 0) {
      m.jenis = JenisMode::jaringan;
      m.nilai = nilai_argumen(a);
      putus = true;
    } else if (a.rfind("--foto=", 0) == 0) {
      m.jenis = JenisMode::foto;
      m.nilai = nilai_argumen(a);
      putus = true;
    }
  }
  return m;
}

// ---- Account file -------------------------------------------------------------------------------

namespace {

constexpr const char* BAGIAN_AKUN = "profil";

json ke_json(const mesin::Nilai& n) {
  if (auto* b = n.sebagai<bool>()) return *b;
  if (auto* i = n.sebagai<std::int64_t>()) return *i;
  // JSON has no NaN or infinity, so such a number becomes null here.
  if (auto* d = n.sebagai<double>()) return std::isfinite(*d) ? json(*d) : json();
  if (auto* s = n.sebagai<std::string>()) return *s;
  if (auto* l = n.sebagai<mesin::Daftar>()) {
    json a = json::array();
    for (auto& x : *l) a.push_back(ke_json(x));
    return a;
  }
  if (auto* p = n.sebagai<mesin::Peta>()) {
    json o = json::object();
    for (auto& [k, v] : *p) o[k] = ke_json(v);
    return o;
  }
  return nullptr;
}

// Keeps only top-level numbers, as integers: 2.9 is stored as 2, while strings, booleans and
// nested values are dropped. Anything but an object gives an empty map.
mesin::Peta ke_peta(const json& avatar) {
  mesin::Peta p;
  if (!avatar.is_object()) return p;
  for (auto& [k, v] : avatar.items()) {
    if (v.is_number_integer()) p[k] = mesin::Nilai(v.get<std::int64_t>());
    else if (v.is_number()) p[k] = mesin::Nilai(static_cast<std::int64_t>(v.get<double>()));
  }
  return p;
}

}  // namespace

Akun baca_akun(const std::filesystem::path& jalur) {
  Akun a;
  mesin::Setelan s;
  if (!s.muat(jalur)) {
    // muat fails for a missing file as well as for an unreadable one. Only a file that exists
    // counts as damaged; a first start returns the plain defaults.
    std::error_code ec;
    a.rusak = std::filesystem::exists(jalur, ec);
    return a;
  }
  a.nama = s.teks(BAGIAN_AKUN, "nama", "");
  const mesin::Nilai av = s.ambil(BAGIAN_AKUN, "avatar");
  // Any other stored kind leaves the avatar as the empty object, so callers get an object either
  // way.
  if (av.adalah<mesin::Peta>()) a.avatar = ke_json(av);
  return a;
}

bool simpan_akun(const std::filesystem::path& jalur, const std::string& nama, const json& avatar, bool simpan_rusak) {
  if (simpan_rusak) {
    std::error_code ec;
    auto cadangan = jalur;
    // Appends to the file name itself, without a path separator. The rename has to come before
    // simpan, which writes to the same path.
    cadangan += ".rusak";
    std::filesystem::rename(jalur, cadangan, ec);
  }
  mesin::Setelan s;
  s.atur(BAGIAN_AKUN, "nama", mesin::Nilai(nama));
  s.atur(BAGIAN_AKUN, "avatar", mesin::Nilai(ke_peta(avatar)));
  return s.simpan(jalur);
}

// ---- Meeting links ------------------------------------------------------------------------------

std::string persen(std::string_view teks) {
  static constexpr char HEKSA[] = "0123456789ABCDEF";
  std::string hasil;
  // The unsigned type matters: bytes from 0x80 up could be negative as plain char, and c >> 4
  // would then index outside HEKSA. The byte 0xC3 gives 12 and 3, so "%C3".
  for (unsigned char c : teks) {
    const bool tetap = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (tetap) {
      hasil += static_cast<char>(c);
    } else {
      hasil += '%';
      hasil += HEKSA[c >> 4];
      hasil += HEKSA[c & 15];
    }
  }
  return hasil;
}

std::string isi_pola_meet(std::string_view pola, std::string_view ruang) {
  return std::string(pola) + persen(ruang.empty() ? std::string_view("metaverse") : ruang);
}

std::string url_meet(std::string_view pola, std::string_view url, std::string_view ruang, bool dengan_nama,
                     std::string_view nama) {
  // A ready link wins over everything else, so no name is added to it even when dengan_nama is
  // set.
  if (!url.empty()) return std::string(url);
  std::string hasil = isi_pola_meet(pola, ruang);
  if (dengan_nama && !nama.empty()) hasil += "&name=" + persen(nama);
  return hasil;
}

std::string host_dari(std::string_view alamat) {
  // The scheme goes first, since its own slashes would otherwise end the search below and leave
  // "https:". A port stays part of the result.
  if (auto skema = alamat.find("://"); skema != std::string_view::npos) alamat.remove_prefix(skema + 3);
  const auto akhir = alamat.find_first_of("/?#");
  if (akhir != std::string_view::npos) alamat = alamat.substr(0, akhir);
  return std::string(alamat);
}

// ---- Texts --------------------------------------------------------------------------------------

std::string isi_teks(std::string_view pola, const std::vector<std::string>& nilai) {
  std::string hasil;
  std::size_t berikut = 0;
  for (std::size_t i = 0; i < pola.size(); ++i) {
    // The pattern is walked once and inserted values are not scanned again, so a "%s" inside a
    // user's name stays as text. Both markers take the next value in order; a marker with no value
    // left vanishes, and surplus values are ignored.
    if (pola[i] == '%' && i + 1 < pola.size() && (pola[i + 1] == 's' || pola[i + 1] == 'd')) {
      if (berikut < nilai.size()) hasil += nilai[berikut];
      ++berikut;
      ++i;
    } else {
      hasil += pola[i];
    }
  }
  return hasil;
}

std::string judul_lift(std::string_view kode, std::string_view nama_lantai) {
  return isi_teks("Telvira Building lift. You are on %s: %s. Choose a floor.",
                  {std::string(kode), std::string(nama_lantai)});
}

std::string judul_asisten(std::string_view nama) {
  return isi_teks(
      "AI Concierge: Hi %s! I'm here to help with your tech journey today. Today's picks: featured brands on GF, "
      "Fast & Fixed on L1, the rooftop on L8.",
      {std::string(nama)});
}

std::string judul_meet(std::string_view judul, std::string_view url, std::string_view ruang, std::string_view host) {
  const std::string lewat = !url.empty() ? std::string("the meeting link from Telvira Event")
                                         : isi_teks("room %s on ", {std::string(ruang)}) + std::string(host);
  return isi_teks("%s is connected to Telvira Meet. In-person attendees join via %s, people here just tap Join.",
                  {std::string(judul), lewat});
}

std::string judul_booth(std::string_view info) {
  return std::string(info) + "\n\nVideo call the booth staff via Telvira Meet:";
}

std::string info_toko(std::string_view nama, std::string_view kode, std::string_view nama_lantai) {
  return isi_teks("%s  ·  level %s %s\nWelcome! Store display for tenants is coming soon.",
                  {std::string(nama), std::string(kode), std::string(nama_lantai)});
}

std::string info_gudang() {
  return std::string("TELVIRA LOGISTICS HUB\nWarehouse, loading docks and Telvira Express delivery for orders from ") +
         DOMAIN_TOKO + ". Parcel lockers are on the left of the yard.";
}

std::string tanya_keluar(std::string_view nama_produk) {
  return isi_teks("Log out of %s? Your avatar and ZEMA coins stay saved on this phone.", {std::string(nama_produk)});
}

std::string isi_papan(int i, const std::vector<DataAcara>& acara, int online, std::string_view host,
                      std::string_view nama_produk) {
  // The cases follow the order of TOMBOL_PAPAN; "Clear board" (3) and any number outside the list
  // reach the default.
  switch (i) {
    case 0: {
      std::string t = "EVENT AGENDA";
      if (acara.empty()) t += "\nNo active event.";
      for (const auto& a : acara) t += "\n" + isi_teks("• %s  %s", {a.judul, a.mulai_singkat()});
      return t;
    }
    case 1:
      return "TELVIRA MEET  ·  " + std::string(host) +
             "\n• metaverse-kantor-rapat\n• metaverse-mall-solusi (L1)\n• Event Hall stage, interview rooms and "
             "booths\nIn-person attendees join with the same room name.";
    case 2:
      return isi_teks("%s\n%d people online\nTelvira Building GF-L8 · 7 districts · 4 sports courts",
                      {std::string(nama_produk), std::to_string(online)});
    default:
      return PAPAN_KOSONG;
  }
}

// ---- Zone scan ----------------------------------------------------------------------------------

std::string kunci_zona(std::string_view jenis, const Ogre::Vector3& pos) {
  // Three decimals, so "lift" at (1, 0, 2.5) gives "lift|1.000,0.000,2.500". Zones of one kind
  // whose positions round alike share a key.
  char buf[96];
  std::snprintf(buf, sizeof buf, "|%.3f,%.3f,%.3f", pos.x, pos.y, pos.z);
  return std::string(jenis) + buf;
}

bool bergerak(const Ogre::Vector3& kecepatan, const Ogre::Vector3& pos, const Ogre::Vector3& pos_lalu) {
  // Height is left out of the speed, so purely vertical motion counts only through the distance
  // test, which uses all three axes. That test also catches a jump in position made with no
  // velocity. Speeds of 0.2 on both x and z give about 0.28, which is still at rest.
  const float laju = Ogre::Vector2(kecepatan.x, kecepatan.z).length();
  return laju > LAJU_GERAK || pos.distance(pos_lalu) > GESER_GERAK;
}

bool di_pita_l1(const Ogre::Vector3& p, float r_gedung, float tinggi_lantai) {
  // Distance is measured from the world's vertical axis, so the tower must stand at x = z = 0.
  // With a floor height of 5, y must lie strictly between 4.6 and 5.6.
  return Ogre::Vector2(p.x, p.z).length() < r_gedung && p.y > tinggi_lantai - 0.4f && p.y < tinggi_lantai + 0.6f;
}

// ---- Roster ------------------------------------------------------------------------------------

std::optional<Ogre::Vector3> posisi_diri(const json& r) {
  if (!r.is_object()) return std::nullopt;
  auto it = r.find("p");
  if (it == r.end()) return Ogre::Vector3(0, 0.2f, 6);
  const json& p = *it;
  if (!p.is_array() || p.size() != 3) return std::nullopt;
  for (auto& x : p)
    if (!x.is_number()) return std::nullopt;
  Ogre::Vector3 v(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
  // Checked after the conversion because a valid JSON number such as 1e300 does not fit a float
  // and turns infinite.
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return std::nullopt;
  return v + Ogre::Vector3(0, 0.2f, 0);
}

std::string id_rekaman(const json& r) {
  if (!r.is_object()) return "";
  auto it = r.find("id");
  if (it == r.end() || it->is_null()) return "";
  if (it->is_string()) return it->get<std::string>();
  // Strings are returned above because dump would wrap them in quotes. The number 7 and the string
  // "7" therefore give the same id.
  return it->dump();
}

}  // namespace skrip::aturan
