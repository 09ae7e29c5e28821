#include "server/dunia.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "server/catatan.hpp"
#include "server/padat.hpp"
#include "server/penyangga.hpp"
#include "server/token.hpp"
#include "server/validasi.hpp"

namespace server {
namespace {

using json = nlohmann::json;
namespace jar = mesin::jaringan;
using jar::Op;

std::string tulis(const json& j) { return jar::tulis_json(j); }

// A number as the client sends it, to 0.01, without waste: 12.5, -3, 0.07.
void tulis_angka(std::string& s, double v) {
  long long sen = std::llround(v * 100.0);
  if (sen < 0) {
    s.push_back('-');
    sen = -sen;
  }
  char b[24];
  auto [ujung, ec] = std::to_chars(b, b + sizeof b, sen / 100);
  s.append(b, ujung);
  if (int pecahan = static_cast<int>(sen % 100); pecahan != 0) {
    s.push_back('.');
    s.push_back(static_cast<char>('0' + pecahan / 10));
    if (pecahan % 10) s.push_back(static_cast<char>('0' + pecahan % 10));
  }
}

// Up to this many joiners in one period are announced as they always were, each with op 5;
// more (a join storm) go out inside the period's list, one message for all of them.
constexpr std::size_t GABUNG_SATU_PER_SATU = 8;

// Lists shorter than this go out as they are.
constexpr std::size_t KEMPIS_MIN = 512;

// Interest management's grid: cells of the radius, then halved up to four times for crowds.
constexpr int TINGKAT = 5;
using Sel = std::pair<std::int64_t, std::int64_t>;
Sel sel_grid(const std::array<double, 3>& p, double radius, int t) {
  const double u = radius / static_cast<double>(1 << t);
  return Sel{static_cast<std::int64_t>(std::floor(p[0] / u)), static_cast<std::int64_t>(std::floor(p[2] / u))};
}
std::int64_t kunci_sel(Sel c) { return (c.first << 32) ^ (c.second & 0xffffffff); }
using Grid = std::unordered_map<std::int64_t, std::vector<std::size_t>>;
// Calls `f` with every index that `g` holds in the 3x3 cells around `c`.
template <class F>
void untuk_sekitar(const Grid& g, Sel c, F f) {
  for (std::int64_t dx = -1; dx <= 1; ++dx)
    for (std::int64_t dz = -1; dz <= 1; ++dz)
      if (auto s = g.find(kunci_sel({c.first + dx, c.second + dz})); s != g.end())
        for (std::size_t i : s->second) f(i);
}

void tulis_teks(std::string& s, const std::string& t) {
  // Ids and animation ids are plain ASCII; anything else goes through the JSON writer.
  bool polos = std::all_of(t.begin(), t.end(), [](char c) { return c >= 0x20 && c != '"' && c != '\\' && c < 0x7F; });
  if (!polos) return void(s += tulis(json(t)));
  s.push_back('"');
  s += t;
  s.push_back('"');
}

void tulis_p(std::string& s, const std::array<double, 3>& p) {
  s += R"("p":[)";
  tulis_angka(s, p[0]);
  s.push_back(',');
  tulis_angka(s, p[1]);
  s.push_back(',');
  tulis_angka(s, p[2]);
  s.push_back(']');
}

// A movement record of what changed since the member's last one (the flags say which).
std::string rekam_ubah(const std::string& id, const std::array<double, 3>& p, double r, const std::string& a,
                       bool ubah_p, bool ubah_r, bool ubah_a) {
  std::string s = R"({"id":)";
  tulis_teks(s, id);
  if (ubah_p) s.push_back(','), tulis_p(s, p);
  if (ubah_r) s += R"(,"r":)", tulis_angka(s, r);
  if (ubah_a) s += R"(,"a":)", tulis_teks(s, a);
  s.push_back('}');
  return s;
}

// Where a member is, which way it faces and what it does: the fields every full record carries.
void tulis_keadaan(std::string& s, const std::array<double, 3>& p, double r, const std::string& a) {
  s.push_back(',');
  tulis_p(s, p);
  s += R"(,"r":)";
  tulis_angka(s, r);
  s += R"(,"a":)";
  tulis_teks(s, a);
}

void tulis_av(std::string& s, const std::array<int, 6>& av) {
  s += R"("av":{)";
  for (std::size_t k = 0; k < KUNCI_AVATAR.size(); ++k) {
    if (k) s.push_back(',');
    s.push_back('"');
    s += KUNCI_AVATAR[k];
    s += "\":";
    s += std::to_string(av[k]);
  }
  s.push_back('}');
}

}  // namespace

// The period's movement records and who wants which finer grid's neighbourhood of them: each
// receiver's last message of the period waits empty until its list is built.
struct Dunia::TundaDekat {
  struct Rekaman {
    const Penyalur* pemilik;
    std::array<double, 3> p;
    std::string teks;
  };
  struct Minta {
    const Penyalur* penerima;
    int t;
    Sel c;
  };
  std::string kepala;
  double radius = 0;
  std::vector<Rekaman> rekaman;
  std::vector<Minta> minta;
};

// ---- Daftar ------------------------------------------------------------------------------------

void Dunia::Daftar::mulai(const std::string& kepala) {
  buf = kepala;
  buf.push_back('[');
  letak.clear();
  milik.clear();
}

void Dunia::Daftar::tambah(const Penyalur* pemilik, const std::string& rekaman) {
  if (!letak.empty()) buf.push_back(',');
  const std::size_t awal = buf.size();
  buf += rekaman;
  letak.emplace_back(awal, buf.size());
  if (pemilik) milik.emplace_back(pemilik, letak.size() - 1);
}

void Dunia::Daftar::tutup(TundaanKempis* tunda) {
  buf.push_back(']');
  std::sort(milik.begin(), milik.end());
  bersama = std::make_shared<const std::string>(std::move(buf));
  buf.clear();
  padat = nullptr;
  // A short list gains nothing from compression.
  if (!tunda || bersama->size() < KEMPIS_MIN) return;
  auto ke = std::make_shared<std::string>();
  tunda->push_back({bersama, ke});
  padat = std::move(ke);
}

bool Dunia::Daftar::untuk(const Penyalur* penerima, Keluaran::Jenis jenis, Keluaran& k) const {
  const std::size_t n = bersama->size();
  k = Keluaran{};
  k.data = bersama;
  k.padat = padat;
  k.jenis = jenis;
  auto m = std::lower_bound(milik.begin(), milik.end(), std::pair<const Penyalur*, std::size_t>{penerima, 0});
  if (m == milik.end() || m->first != penerima) {
    k.potong[0] = {0, n};
    return true;
  }
  if (letak.size() == 1) return false;  // nothing but its own record
  const std::size_t i = m->second;
  if (i + 1 < letak.size()) {
    k.potong[0] = {0, letak[i].first};       // ...up to and including the comma before it
    k.potong[1] = {letak[i].second + 1, n};  // after its record and the comma
  } else {
    k.potong[0] = {0, letak[i].first - 1};  // drop the comma before the last record
    k.potong[1] = {n - 1, n};               // "]"
  }
  return true;
}

// ---- Dunia -------------------------------------------------------------------------------------

Dunia::Dunia(boost::asio::io_context& io, std::mutex& kunci, PengaturanDunia p)
    : _io(io), _kunci(kunci), _jam(io), _p(p), _id("dunia-" + acak_hex(6)) {}

std::string Dunia::_kepala(Op op) const { return jar::tulis_kepala_op(_id, op); }

std::string Dunia::_rekaman_penuh(const std::string& id, const Anggota& a) const {
  std::string s = R"({"id":)";
  tulis_teks(s, id);
  s += R"(,"nama":)";
  s += tulis(json(a.nama));
  tulis_keadaan(s, a.p, a.r, a.a);
  if (a.ada_av) {
    s.push_back(',');
    tulis_av(s, a.av);
  }
  s.push_back('}');
  return s;
}

std::string Dunia::_rekaman_posisi(const std::string& id, const Anggota& a) const {
  std::string s = R"({"id":)";
  tulis_teks(s, id);
  s.push_back(',');
  tulis_p(s, a.p);
  s += R"(,"r":)";
  tulis_angka(s, a.r);
  s += R"(,"a":)";
  tulis_teks(s, a.a);
  s.push_back('}');
  return s;
}

void Dunia::_siarkan(Op op, const std::string& payload, const Penyalur* kecuali) {
  auto d = std::make_shared<const std::string>(_kepala(op) + payload);
  for (auto& [id, a] : _anggota)
    if (a.soket.get() != kecuali) _antar(a, Keluaran::utuh(d));
}

void Dunia::_antar(Anggota& a, Keluaran k) {
  if (_dalam_detak) a.keluar.push_back(std::move(k));
  else a.soket->kirim(std::move(k));
}

void Dunia::gabung(const std::shared_ptr<Penyalur>& s, const std::string& id, const std::string& nama) {
  if (_gabung(s, id, nama, false) && _pengamat) _pengamat->masuk(id, nama);
}

void Dunia::gabung_luar(const std::shared_ptr<Penyalur>& s, const std::string& id, const std::string& nama,
                        const KeadaanLuar& k) {
  if (!_gabung(s, id, nama, true)) return ubah_luar(s.get(), id, k);
  // The full record that announces it carries the state, the wardrobe included.
  Anggota& a = _anggota.at(id);
  if (k.p) a.p = *k.p;
  if (k.r) a.r = *k.r;
  if (k.a) a.a = *k.a;
  if (k.av) a.av = *k.av, a.ada_av = true;
}

void Dunia::ubah_luar(const Penyalur* s, const std::string& id, const KeadaanLuar& k) {
  auto it = _anggota.find(id);
  if (it == _anggota.end() || it->second.soket.get() != s) return;
  Anggota& a = it->second;
  const bool sudah = a.ubah_p || a.ubah_r || a.ubah_a || a.ubah_av;
  if (k.p && *k.p != a.p) a.p = *k.p, a.ubah_p = true;
  if (k.r && *k.r != a.r) a.r = *k.r, a.ubah_r = true;
  if (k.a && *k.a != a.a) a.a = *k.a, a.ubah_a = true;
  if (k.av && (!a.ada_av || *k.av != a.av)) a.av = *k.av, a.ada_av = true, a.ubah_av = true;
  if (!sudah && (a.ubah_p || a.ubah_r || a.ubah_a || a.ubah_av)) _berubah.push_back(id);
}

bool Dunia::_gabung(const std::shared_ptr<Penyalur>& s, const std::string& id, const std::string& nama, bool luar) {
  auto lama = _anggota.find(id);
  if (lama != _anggota.end() && lama->second.soket == s) return false;  // already in through this socket
  if (lama != _anggota.end()) {
    // The same user again (a reconnect before the old socket noticed): the new socket wins.
    auto s_lama = std::move(lama->second.soket);
    const bool diketahui = lama->second.diumumkan;
    _anggota.erase(lama);
    std::erase(_berubah, id);
    std::erase(_baru, id);
    if (diketahui) _tertunda.push_back({std::make_shared<const std::string>(_kepala(Op::keluar) + tulis(json{{"id", id}})), id});
    s_lama->putuskan();
  }
  Anggota baru;
  baru.soket = s;
  baru.nama = nama;
  baru.luar = luar;
  baru.detak_jauh = _nomor_detak;  // its full record at the announcement is its first to everyone
  // Middle-rate turns spread over the periods, so a crowd that joined together does not take
  // them all in the same one.
  baru.fase_tengah = static_cast<std::uint32_t>(std::hash<std::string>{}(id));
  _anggota.emplace(id, std::move(baru));
  _baru.push_back(id);
  catat("gabung " + id + " (" + std::to_string(_anggota.size()) + " di dunia)");
  return true;
}

void Dunia::tinggalkan(const Penyalur* s, const std::string& id) {
  auto it = _anggota.find(id);
  if (it == _anggota.end() || it->second.soket.get() != s) return;
  const bool diketahui = it->second.diumumkan, luar = it->second.luar;
  _anggota.erase(it);
  std::erase(_berubah, id);
  std::erase(_baru, id);
  if (diketahui) _tertunda.push_back({std::make_shared<const std::string>(_kepala(Op::keluar) + tulis(json{{"id", id}})), id});
  if (_pengamat && !luar) _pengamat->keluar(id);
  catat("keluar " + id + " (" + std::to_string(_anggota.size()) + " di dunia)");
}

void Dunia::terima(const Penyalur* s, const std::string& id, Op op, std::string_view payload) {
  auto it = _anggota.find(id);
  if (it == _anggota.end() || it->second.soket.get() != s) return catat_tolak("pesan match sebelum gabung", id);
  Anggota& a = it->second;
  if (op == Op::gerak && !a.gerak.boleh()) return catat_tolak("gerak melebihi 30/detik", id);
  if (op == Op::chat && !a.chat.boleh()) return catat_tolak("chat melebihi 5 per 10 detik", id);
  // A movement in the shape clients write is read directly; anything else as JSON.
  std::optional<Gerak> ringkas = op == Op::gerak ? baca_gerak_ringkas(payload) : std::nullopt;
  json d;
  if (!ringkas) d = json::parse(payload.begin(), payload.end(), nullptr, false);
  if (d.is_discarded()) return catat_tolak("payload bukan JSON", id);
  const bool sudah = a.ubah_p || a.ubah_r || a.ubah_a || a.ubah_av;
  switch (op) {
    case Op::gerak: {
      Gerak g = ringkas ? std::move(*ringkas) : baca_gerak(d);
      if (g.kosong()) return catat_tolak("gerak tidak sah", id);
      return _terapkan(id, a, g.p, g.r, g.a);
    }
    case Op::avatar: {
      auto av = baca_avatar(d);
      if (!av) return catat_tolak("avatar tidak sah", id);
      a.av = *av;
      a.ada_av = true;
      a.ubah_av = true;  // goes out with the next period, the latest only
      if (_pengamat && !a.luar) _pengamat->avatar(id, a.av);
      break;
    }
    case Op::chat: {
      auto t = d.is_object() && d.contains("t") && d["t"].is_string()
                   ? rapikan_teks(d["t"].get<std::string>(), CHAT_MAKS)
                   : std::string();
      if (t.empty()) return catat_tolak("chat tidak sah", id);
      if (_pengamat && !a.luar) _pengamat->chat(id, a.nama, t);
      // Passed on with the next period, in order with the other lines and leaves.
      _tertunda.push_back(
          {std::make_shared<const std::string>(_kepala(Op::chat) + tulis(json{{"id", id}, {"nama", a.nama}, {"t", t}})), {}});
      return;
    }
    default:
      return catat_tolak("op code tidak dikenal", id);
  }
  if (!sudah && (a.ubah_p || a.ubah_r || a.ubah_a || a.ubah_av)) _berubah.push_back(id);
}

bool GerakMasuk::terima(std::string_view payload, const std::string& id) {
  // The shape clients write is read directly; anything else as JSON, with the same verdicts.
  std::optional<Gerak> ringkas = baca_gerak_ringkas(payload);
  if (!ringkas) {
    json d = json::parse(payload.begin(), payload.end(), nullptr, false);
    if (d.is_discarded()) return catat_tolak("payload bukan JSON", id), false;
    ringkas = baca_gerak(d);
  }
  Gerak g = std::move(*ringkas);
  if (g.kosong()) return catat_tolak("gerak tidak sah", id), false;
  std::lock_guard kunci(_kunci);
  if (!_batas.boleh()) return catat_tolak("gerak melebihi 30/detik", id), false;
  if (g.p) _p = g.p;
  if (g.r) _r = g.r;
  if (g.a) _a = std::move(g.a);
  return true;
}

std::shared_ptr<GerakMasuk> Dunia::kotak_gerak(const Penyalur* s, const std::string& id) {
  auto it = _anggota.find(id);
  if (_pengamat || it == _anggota.end() || it->second.soket.get() != s) return nullptr;
  if (!it->second.kotak_gerak) it->second.kotak_gerak = std::make_shared<GerakMasuk>();
  return it->second.kotak_gerak;
}

void Dunia::_terapkan(const std::string& id, Anggota& a, const std::optional<std::array<double, 3>>& p,
                      const std::optional<double>& r, const std::optional<std::string>& an) {
  const bool sudah = a.ubah_p || a.ubah_r || a.ubah_a || a.ubah_av;
  if (p && *p != a.p) a.p = *p, a.ubah_p = true;
  if (r && *r != a.r) a.r = *r, a.ubah_r = true;
  if (an && *an != a.a) a.a = *an, a.ubah_a = true;
  if (_pengamat && !a.luar && (a.ubah_p || a.ubah_r || a.ubah_a)) _pengamat->gerak(id, a.p, a.r, a.a);
  if (!sudah && (a.ubah_p || a.ubah_r || a.ubah_a || a.ubah_av)) _berubah.push_back(id);
}

void Dunia::_ambil_gerak() {
  for (auto& [id, a] : _anggota) {
    if (!a.kotak_gerak) continue;
    std::optional<std::array<double, 3>> p;
    std::optional<double> r;
    std::optional<std::string> an;
    {
      std::lock_guard kunci(a.kotak_gerak->_kunci);
      p = std::exchange(a.kotak_gerak->_p, std::nullopt);
      r = std::exchange(a.kotak_gerak->_r, std::nullopt);
      an = std::exchange(a.kotak_gerak->_a, std::nullopt);
    }
    if (p || r || an) _terapkan(id, a, p, r, an);
  }
}

void Dunia::mulai() {
  _jalan = true;
  _jadwal();
}

void Dunia::hentikan() {
  _jalan = false;
  _jam.cancel();
  for (auto& [id, a] : _anggota) a.soket->putuskan();
  _anggota.clear();
  _berubah.clear();
  _baru.clear();
  _tertunda.clear();
  _berubah_tengah.clear();
}

void Dunia::_jadwal() {
  if (_p.fase) {
    const auto d = _p.detak.count();
    const auto kini = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch() - *_p.fase)
                          .count();
    _jam.expires_after(std::chrono::milliseconds(d - kini % d));
  } else {
    _jam.expires_after(_p.detak);
  }
  _jam.async_wait([this](boost::system::error_code ec) {
    if (ec) return;
    Serahan s;
    {
      std::lock_guard g(_kunci);
      if (!_jalan) return;
      // The relay never stops for one bad period: what a period throws is logged and the next
      // one comes as usual.
      try {
        s = _detak_bangun();
      } catch (const std::exception& e) {
        catat_tolak("galat pada detak relay", e.what());
      }
      _jadwal();
    }
    _serahkan(std::move(s));
  });
}

// One period: what each member gets in it is handed to its socket in one call, so it can leave
// in one send.
void Dunia::_detak() { _serahkan(_detak_bangun()); }

// Compressing the period's lists and waking every socket take most of a crowded period; the
// sockets' threads, which take the lock for every message they read, do not wait for them.
void Dunia::_serahkan(Serahan s) {
  for (auto& t : s.kempis)
    if (auto z = kempis_pesan(*t.isi)) *t.ke = *z;
  if (s.dekat) _isi_dekat(*s.dekat, s.kirim);
  for (auto& [soket, semua] : s.kirim) {
    if (s.dekat) std::erase_if(semua, [](const Keluaran& k) { return !k.data; });
    if (!semua.empty()) soket->kirim_semua(std::move(semua));
  }
}

// A finer grid's lists are short and many, each shared by few receivers: built here, out of the
// world's lock, and sent as they are (at 3000 players compressing them took the relay's one
// thread ~25 ms a period instead of ~3, for a fifth fewer bytes).
void Dunia::_isi_dekat(TundaDekat& td, std::vector<std::pair<std::shared_ptr<Penyalur>, std::vector<Keluaran>>>& kirim) {
  std::unordered_map<const Penyalur*, std::vector<Keluaran>*> ke;
  ke.reserve(kirim.size());
  for (auto& [soket, semua] : kirim) ke.emplace(soket.get(), &semua);
  std::array<std::optional<Grid>, TINGKAT> grid;
  std::array<std::unordered_map<std::int64_t, Daftar>, TINGKAT> daftar;
  for (const auto& m : td.minta) {
    auto it = ke.find(m.penerima);
    if (it == ke.end() || it->second->empty() || it->second->back().data) continue;
    auto [d, baru] = daftar[m.t].try_emplace(kunci_sel(m.c));
    if (baru) {
      if (!grid[m.t]) {
        grid[m.t].emplace();
        for (std::size_t i = 0; i < td.rekaman.size(); ++i)
          (*grid[m.t])[kunci_sel(sel_grid(td.rekaman[i].p, td.radius, m.t))].push_back(i);
      }
      untuk_sekitar(*grid[m.t], m.c, [&](std::size_t i) {
        if (d->second.buf.empty()) d->second.mulai(td.kepala);
        d->second.tambah(td.rekaman[i].pemilik, td.rekaman[i].teks);
      });
      if (!d->second.kosong()) d->second.tutup();
    }
    Keluaran& tempat = it->second->back();  // the empty one left for it
    if (d->second.kosong() || !d->second.untuk(m.penerima, Keluaran::Jenis::daftar, tempat)) it->second->pop_back();
  }
}

Dunia::Serahan Dunia::_detak_bangun() {
  _ambil_gerak();
  _dalam_detak = true;
  _kempis_tunda.clear();
  if (!_tertunda.empty()) {
    // The period's chat lines and leaves as one run of frames, written once and shared by every
    // receiver: one entry in each socket's queue however many lines, so a busy chat costs a
    // socket that lags one shared buffer per period, not a message each. Only the user of a
    // leave's id (back on a new socket) gets them one by one, without that leave.
    auto bingkai = std::make_shared<std::string>();
    std::vector<const std::string*> kecuali;
    for (const auto& t : _tertunda) {
      char k[10];
      bingkai->append(k, tulis_kepala_bingkai(k, t.data->size()));
      *bingkai += *t.data;
      if (!t.kecuali.empty()) kecuali.push_back(&t.kecuali);
    }
    Keluaran semua = Keluaran::utuh(std::move(bingkai));
    semua.berbingkai = true;
    for (auto& [id, a] : _anggota) {
      if (std::none_of(kecuali.begin(), kecuali.end(), [&id](const std::string* k) { return *k == id; })) {
        a.keluar.push_back(semua);
        continue;
      }
      for (const auto& t : _tertunda)
        if (id != t.kecuali) a.keluar.push_back(Keluaran::utuh(t.data));
    }
  }
  _tertunda.clear();
  Serahan hasil;
  try {
    _detak_isi();
  } catch (...) {
    // What the period built so far still goes out; the compressed copies are left empty.
    _dalam_detak = false;
    _kempis_tunda.clear();
    _dekat_tunda.reset();
    for (auto& [id, a] : _anggota) {
      std::erase_if(a.keluar, [](const Keluaran& k) { return !k.data; });  // lists never built
      if (!a.keluar.empty()) a.soket->kirim_semua(std::exchange(a.keluar, {}));
    }
    throw;
  }
  _dalam_detak = false;
  hasil.kempis = std::move(_kempis_tunda);
  _kempis_tunda.clear();
  hasil.dekat = std::move(_dekat_tunda);
  hasil.kirim.reserve(_anggota.size());
  for (auto& [id, a] : _anggota)
    if (!a.keluar.empty()) hasil.kirim.emplace_back(a.soket, std::exchange(a.keluar, {}));
  return hasil;
}

// The period's content: announce the joiners, the changed wardrobes, then one list of what
// moved. Each buffer is written once; receivers get slices of it without their own record.
void Dunia::_detak_isi() {
  std::vector<std::pair<const std::string*, Anggota*>> baru;
  for (const auto& id : _baru)
    if (auto it = _anggota.find(id); it != _anggota.end() && !it->second.diumumkan)
      baru.emplace_back(&it->first, &it->second);
  _baru.clear();
  ++_nomor_detak;
  bool ada_tertinggal = false, ada_padat = false;
  for (auto& [id, a] : _anggota) {
    if (a.diumumkan && a.soket->tertinggal()) ada_tertinggal = true;
    ada_padat |= a.soket->terima_padat();
  }
  TundaanKempis* kempis = ada_padat ? &_kempis_tunda : nullptr;

  // The full records in one buffer: the members known so far, then the joiners in order of
  // joining. A joiner gets the part before its own record, as if it had joined alone.
  Daftar penuh;
  std::vector<std::size_t> sebelum;  // per joiner: where the records before it end
  if (!baru.empty()) {
    penuh.mulai(_kepala(Op::snapshot));
    for (auto& [id, a] : _anggota)
      if (a.diumumkan) penuh.tambah(a.soket.get(), _rekaman_penuh(id, a));
    for (auto [id, a] : baru) {
      sebelum.push_back(penuh.letak.empty() ? 0 : penuh.letak.back().second);
      penuh.tambah(a->soket.get(), _rekaman_penuh(*id, *a));
    }
    penuh.tutup();
  }

  // Few joiners are announced one by one (op 5); a burst as one list of their full records.
  const bool satu_per_satu = baru.size() <= GABUNG_SATU_PER_SATU;
  Daftar rombongan;
  rombongan.mulai(_kepala(Op::snapshot));
  for (std::size_t i = 0; i < baru.size(); ++i) {
    auto [id, a] = baru[i];
    if (sebelum[i] > 0) {
      Keluaran k;
      k.data = penuh.bersama;
      k.potong[0] = {0, sebelum[i]};
      k.potong[1] = {penuh.bersama->size() - 1, penuh.bersama->size()};
      _antar(*a, std::move(k));
    }
    if (satu_per_satu) {
      auto d = std::make_shared<const std::string>(_kepala(Op::masuk) + _rekaman_penuh(*id, *a));
      for (auto& [id_lain, lain] : _anggota)
        if (lain.diumumkan) _antar(lain, Keluaran::utuh(d));
      a->diumumkan = true;
    } else {
      rombongan.tambah(a->soket.get(), _rekaman_penuh(*id, *a));
    }
  }
  if (!rombongan.kosong()) {
    rombongan.tutup(kempis);
    for (auto& [id, a] : _anggota) {
      Keluaran k;
      if (rombongan.untuk(a.soket.get(), Keluaran::Jenis::biasa, k)) _antar(a, std::move(k));
    }
  }
  for (auto [id, a] : baru) {
    a->diumumkan = true;
    a->ubah_p = a->ubah_r = a->ubah_a = false;  // its full record is out
    // A wardrobe sent before the announcement follows it as op 3, as it always has; in a burst
    // it travels in the full record only.
    if (!satu_per_satu) a->ubah_av = false;
  }

  // Where everyone is, as movement records of everyone: what a member that is behind gets in
  // place of the lists it has not taken yet (the same size as a list where everyone moves).
  const bool minat = _p.radius_minat > 0;
  std::vector<std::pair<Anggota*, std::string>> dekat;  // with interest management: this period's records
  Daftar daftar;
  daftar.mulai(_kepala(Op::snapshot));
  // The period's changed wardrobes (op 3) as one run of frames shared by every receiver, each
  // owner's own left out: a join storm's wardrobes cost each socket one entry a period, not one
  // per joiner.
  auto pakaian = std::make_shared<std::string>();
  std::unordered_map<const Penyalur*, std::pair<std::size_t, std::size_t>> pakaian_milik;
  for (const auto& id : _berubah) {
    auto it = _anggota.find(id);
    if (it == _anggota.end()) continue;
    Anggota& a = it->second;
    if (a.ubah_av) {
      std::string s = _kepala(Op::avatar) + R"({"id":)";
      tulis_teks(s, id);
      s.push_back(',');
      tulis_av(s, a.av);
      s.push_back('}');
      char k[10];
      const std::size_t awal = pakaian->size();
      pakaian->append(k, tulis_kepala_bingkai(k, s.size()));
      *pakaian += s;
      pakaian_milik.emplace(a.soket.get(), std::pair{awal, pakaian->size()});
    }
    if (a.ubah_p || a.ubah_r || a.ubah_a) {
      std::string s = rekam_ubah(id, a.p, a.r, a.a, a.ubah_p, a.ubah_r, a.ubah_a);
      if (!minat) {
        daftar.tambah(a.soket.get(), s);
      } else {
        if (!a.jauh_p && !a.jauh_r && !a.jauh_a) _berubah_jauh.push_back(id);
        a.jauh_p |= a.ubah_p, a.jauh_r |= a.ubah_r, a.jauh_a |= a.ubah_a;
        if (_p.dekat_maks > 0 && !std::exchange(a.tengah_ubah, true)) _berubah_tengah.push_back(id);
        dekat.emplace_back(&a, std::move(s));
      }
    }
    a.ubah_p = a.ubah_r = a.ubah_a = a.ubah_av = false;
  }
  _berubah.clear();
  if (!pakaian->empty()) {
    std::shared_ptr<const std::string> semua = std::move(pakaian);
    for (auto& [id, a] : _anggota) {
      Keluaran k;
      k.data = semua;
      k.berbingkai = true;
      auto m = pakaian_milik.find(a.soket.get());
      if (m == pakaian_milik.end()) {
        k.potong[0] = {0, semua->size()};
      } else {
        if (pakaian_milik.size() == 1) continue;  // nothing but its own
        k.potong[0] = {0, m->second.first};
        k.potong[1] = {m->second.second, semua->size()};
      }
      _antar(a, std::move(k));
    }
  }
  if (minat) return _detak_minat(dekat, ada_tertinggal, kempis);

  Daftar posisi;
  if (ada_tertinggal) {
    posisi.mulai(_kepala(Op::snapshot));
    for (auto& [id, a] : _anggota) posisi.tambah(a.soket.get(), _rekaman_posisi(id, a));
    posisi.tutup(kempis);
  }
  if (daftar.kosong() && !ada_tertinggal) return;
  daftar.tutup(kempis);

  for (auto& [id, a] : _anggota) {
    Keluaran k;
    if (ada_tertinggal && a.soket->tertinggal()) {
      if (posisi.untuk(a.soket.get(), Keluaran::Jenis::pengganti, k)) k.lengkap = true, _antar(a, std::move(k));
    } else if (!daftar.kosong() && daftar.untuk(a.soket.get(), Keluaran::Jenis::daftar, k)) {
      _antar(a, std::move(k));
    }
  }
}

// Interest management. Every period: the list of one's neighbourhood (movers in one's own grid
// cell and the eight around it) and one list to everyone of far records, each member's latest
// change at most once every `kelipatan_jauh` periods and at most `jauh_maks` of them a period
// (the longest waiting first), so the far world costs each client a bounded share however
// full it gets. In a crowd the full rate is for the nearest only: a receiver whose
// neighbourhood holds more than `dekat_maks` members takes the neighbourhood of a finer grid
// (cells halved until it holds no more than that) at the full rate, and the rest of its
// neighbourhood from a list at the middle rate; every list is still built once per cell and
// shared by the receivers in it. A socket that lags gets the full positions of the
// neighbourhood it takes at the full rate instead, and everyone's full state at most every
// `LENGKAP_SETIAP` periods and once more as it catches up, so what its lag voided of far and
// middle records is made good without sending the whole world to it every period.
void Dunia::_detak_minat(std::vector<std::pair<Anggota*, std::string>>& dekat, bool ada_tertinggal,
                         TundaanKempis* kempis) {
  constexpr std::uint64_t LENGKAP_SETIAP = 20;
  // Middle-rate records of one member at most every this many periods.
  constexpr std::uint64_t TENGAH_MIN = 2;
  const auto kelipatan = static_cast<std::uint64_t>(std::max(1, _p.kelipatan_jauh));
  Daftar jauh;
  jauh.mulai(_kepala(Op::snapshot));
  std::size_t diambil = 0;
  std::erase_if(_berubah_jauh, [&](const std::string& id) {
    auto it = _anggota.find(id);
    if (it == _anggota.end()) return true;
    Anggota& a = it->second;
    if (!a.jauh_p && !a.jauh_r && !a.jauh_a) return true;  // a new socket of the same user since
    if (diambil >= _p.jauh_maks || _nomor_detak - a.detak_jauh < kelipatan) return false;
    std::string s = rekam_ubah(id, a.p, a.r, a.a, a.jauh_p, a.jauh_r, a.jauh_a);
    jauh.tambah(a.soket.get(), s);
    a.jauh_p = a.jauh_r = a.jauh_a = false;
    a.detak_jauh = _nomor_detak;
    ++diambil;
    return true;
  });
  if (!jauh.kosong()) jauh.tutup(kempis);

  const double radius = _p.radius_minat;
  auto sel = [radius](const std::array<double, 3>& p, int t = 0) { return sel_grid(p, radius, t); };
  auto kunci = kunci_sel;
  // Indices of `isi` by cell at level `t`.
  auto isi_grid = [&](auto& isi, int t) {
    Grid g;
    for (std::size_t i = 0; i < isi.size(); ++i) g[kunci(sel(isi[i].first->p, t))].push_back(i);
    return g;
  };

  // How many members each cell holds at every level, for each receiver's level and each
  // member's middle rate; only with a cap.
  const bool batas = _p.dekat_maks > 0;
  // A level is counted when a receiver first needs it (a world without crowds needs the first).
  std::array<std::unordered_map<std::int64_t, std::size_t>, TINGKAT> hitung, hitung_sekitar;
  std::array<bool, TINGKAT> terhitung{};
  auto jumlah_sekitar = [&](int t, Sel c) {
    if (!std::exchange(terhitung[t], true))
      for (auto& [id, a] : _anggota) ++hitung[t][kunci(sel(a.p, t))];
    auto [it, baru] = hitung_sekitar[t].try_emplace(kunci(c), 0);
    if (baru)
      for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dz = -1; dz <= 1; ++dz)
          if (auto h = hitung[t].find(kunci({c.first + dx, c.second + dz})); h != hitung[t].end()) it->second += h->second;
    return it->second;
  };
  auto tingkat = [&](const Anggota& a) {
    if (!batas) return 0;
    for (int t = 0; t < TINGKAT - 1; ++t)
      if (jumlah_sekitar(t, sel(a.p, t)) <= _p.dekat_maks + 1) return t;  // itself and `dekat_maks` others
    return TINGKAT - 1;
  };

  // Each announced receiver's level, in the order of `_anggota`.
  std::vector<int> tingkat_penerima;
  tingkat_penerima.reserve(_anggota.size());
  bool ada_ramai = false;
  for (auto& [id, a] : _anggota)
    if (a.diumumkan) ada_ramai |= (tingkat_penerima.emplace_back(tingkat(a)) > 0);

  // The middle rate's turns, only while someone is in a crowd: a member's latest state every so
  // many periods, as many as its neighbourhood's crowd asks, so a receiver gets about
  // `tengah_maks` of them a period; the members' turns fall in different periods (each its own
  // phase).
  std::vector<std::pair<Anggota*, std::string>> tengah;
  if (ada_ramai) {
    const std::size_t per = std::max<std::size_t>(1, _p.tengah_maks);
    std::erase_if(_berubah_tengah, [&](const std::string& id) {
      auto it = _anggota.find(id);
      if (it == _anggota.end()) return true;
      Anggota& a = it->second;
      if (!a.tengah_ubah) return true;  // a new socket of the same user since
      const std::size_t n = jumlah_sekitar(0, sel(a.p));
      const std::uint64_t selang = std::max<std::uint64_t>(TENGAH_MIN, (n + per - 1) / per);
      if ((_nomor_detak + a.fase_tengah) % selang != 0) return false;
      tengah.emplace_back(&a, _rekaman_posisi(id, a));
      a.tengah_ubah = false;
      return true;
    });
  }

  // Each list built on first use, once per cell, and shared by the receivers in it (a finer
  // grid's after the lock, `_isi_dekat`).
  auto daftar_sekitar = [&](std::optional<Grid>& grid, std::unordered_map<std::int64_t, Daftar>& daftar,
                            const auto& sumber, Sel c) -> const Daftar& {
    auto [it, baru] = daftar.try_emplace(kunci(c));
    if (baru) {
      if (!grid) grid = isi_grid(sumber, 0);
      untuk_sekitar(*grid, c, [&](std::size_t i) {
        if (it->second.buf.empty()) it->second.mulai(_kepala(Op::snapshot));
        it->second.tambah(sumber[i].first->soket.get(), sumber[i].second);
      });
      if (!it->second.kosong()) it->second.tutup(kempis);
    }
    return it->second;
  };
  std::optional<Grid> grid_dekat, grid_tengah;
  std::unordered_map<std::int64_t, Daftar> daftar_dekat, daftar_tengah;
  auto dekat_sekitar = [&](Sel c) -> const Daftar& { return daftar_sekitar(grid_dekat, daftar_dekat, dekat, c); };
  auto tengah_sekitar = [&](Sel c) -> const Daftar& { return daftar_sekitar(grid_tengah, daftar_tengah, tengah, c); };

  // For lagging sockets, built only when one needs them: everyone's full state, and each
  // neighbourhood's full positions from a grid of every member.
  // Each member's position record is written once and copied into every state that holds it.
  std::vector<std::pair<const Anggota*, std::string>> posisi;
  std::array<std::optional<Grid>, TINGKAT> grid_posisi;
  auto posisi_siap = [&] {
    if (!posisi.empty()) return;
    posisi.reserve(_anggota.size());
    for (auto& [id, a] : _anggota) posisi.emplace_back(&a, _rekaman_posisi(id, a));
  };
  Daftar lengkap;
  bool ada_lengkap = false;
  auto lengkap_siap = [&]() -> const Daftar& {
    if (!std::exchange(ada_lengkap, true)) {
      posisi_siap();
      lengkap.mulai(_kepala(Op::snapshot));
      for (const auto& [a, r] : posisi) lengkap.tambah(a->soket.get(), r);
      lengkap.tutup(kempis);
    }
    return lengkap;
  };
  std::array<std::unordered_map<std::int64_t, Daftar>, TINGKAT> posisi_sel;
  auto posisi_sekitar = [&](int t, Sel c) -> const Daftar& {
    auto [it, baru] = posisi_sel[t].try_emplace(kunci(c));
    if (baru) {
      posisi_siap();
      if (!grid_posisi[t]) grid_posisi[t] = isi_grid(posisi, t);
      it->second.mulai(_kepala(Op::snapshot));
      untuk_sekitar(*grid_posisi[t], c,
                    [&](std::size_t i) { it->second.tambah(posisi[i].first->soket.get(), posisi[i].second); });
      // A finer grid's are short and many when a crowd lags: compressing each would load the
      // relay's one thread most just when it is behind.
      it->second.tutup(t == 0 ? kempis : nullptr);
    }
    return it->second;
  };

  std::size_t nomor_penerima = 0;
  for (auto& [id, a] : _anggota) {
    if (!a.diumumkan) continue;
    const int t = tingkat_penerima[nomor_penerima++];
    Keluaran k;
    const bool tertinggal = ada_tertinggal && a.soket->tertinggal();
    if (a.jauh_terlewat && (!tertinggal || _nomor_detak - a.detak_lengkap >= LENGKAP_SETIAP)) {
      if (lengkap_siap().untuk(a.soket.get(), Keluaran::Jenis::pengganti, k)) {
        k.lengkap = true;
        _antar(a, std::move(k));
      }
      a.jauh_terlewat = false;
      a.detak_lengkap = _nomor_detak;
      continue;
    }
    if (tertinggal) {
      // The far and middle records go on without it; everyone's full state makes them good later.
      a.jauh_terlewat = true;
      if (posisi_sekitar(t, sel(a.p, t)).untuk(a.soket.get(), Keluaran::Jenis::pengganti, k)) _antar(a, std::move(k));
      continue;
    }
    if (!jauh.kosong() && jauh.untuk(a.soket.get(), Keluaran::Jenis::jauh, k)) _antar(a, std::move(k));
    // The middle rate's records come in order like the far ones, never in place of a list.
    if (t > 0 && !tengah.empty())
      if (const Daftar& d = tengah_sekitar(sel(a.p)); !d.kosong() && d.untuk(a.soket.get(), Keluaran::Jenis::jauh, k))
        _antar(a, std::move(k));
    if (dekat.empty()) continue;
    if (t > 0) {
      // Its list is built after the lock (`_isi_dekat`) into this period's last message for it.
      if (!_dekat_tunda) {
        _dekat_tunda = std::make_shared<TundaDekat>();
        _dekat_tunda->kepala = _kepala(Op::snapshot);
        _dekat_tunda->radius = radius;
      }
      _dekat_tunda->minta.push_back({a.soket.get(), t, sel(a.p, t)});
      _antar(a, Keluaran{});
      continue;
    }
    const Daftar& d = dekat_sekitar(sel(a.p));
    if (!d.kosong() && d.untuk(a.soket.get(), Keluaran::Jenis::daftar, k)) _antar(a, std::move(k));
  }
  if (_dekat_tunda)
    for (auto& [a, s] : dekat) _dekat_tunda->rekaman.push_back({a->soket.get(), a->p, std::move(s)});
}

}  // namespace server
