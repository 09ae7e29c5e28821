#include "server/dunia.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "server/catatan.hpp"
#include "server/token.hpp"
#include "server/validasi.hpp"

namespace server {
namespace {

using json = nlohmann::json;
namespace jar = mesin::jaringan;
using jar::Op;

std::string tulis(const json& j) { return jar::tulis_json(j); }

}  // namespace

Dunia::Dunia(boost::asio::io_context& io, std::chrono::milliseconds detak)
    : _io(io), _jam(io), _detak_ms(detak), _id("dunia-" + acak_hex(6)) {}

std::string Dunia::_kepala(Op op) const { return jar::tulis_kepala_op(_id, op); }

std::string Dunia::_rekaman_penuh(const std::string& id, const Anggota& a) const {
  json j{{"id", id}, {"nama", a.nama}, {"p", a.p}, {"r", a.r}, {"a", a.a}};
  if (a.ada_av) j["av"] = avatar_json(a.av);
  return tulis(j);
}

void Dunia::_siarkan(Op op, const std::string& payload, const Penyalur* kecuali) {
  auto d = std::make_shared<const std::string>(_kepala(op) + payload);
  for (auto& [id, a] : _anggota)
    if (a.soket.get() != kecuali) a.soket->kirim(Keluaran::utuh(d));
}

void Dunia::gabung(const std::shared_ptr<Penyalur>& s, const std::string& id, const std::string& nama) {
  auto lama = _anggota.find(id);
  if (lama != _anggota.end() && lama->second.soket == s) return;  // already in through this socket
  if (lama != _anggota.end()) {
    // The same user again (a reconnect before the old socket noticed): the new socket wins.
    auto s_lama = std::move(lama->second.soket);
    _anggota.erase(lama);
    std::erase(_berubah, id);
    _siarkan(Op::keluar, tulis(json{{"id", id}}), nullptr);
    s_lama->putuskan();
  }
  // The joiner gets everyone present, in full, not itself.
  std::string semua = "[";
  for (auto& [id_lain, a] : _anggota) {
    if (semua.size() > 1) semua += ',';
    semua += _rekaman_penuh(id_lain, a);
  }
  semua += ']';
  if (!_anggota.empty()) s->kirim(Keluaran::utuh(std::make_shared<const std::string>(_kepala(Op::snapshot) + semua)));

  Anggota baru;
  baru.soket = s;
  baru.nama = nama;
  auto& a = _anggota.emplace(id, std::move(baru)).first->second;
  _siarkan(Op::masuk, _rekaman_penuh(id, a), s.get());
  catat("gabung " + id + " (" + std::to_string(_anggota.size()) + " di dunia)");
}

void Dunia::tinggalkan(const Penyalur* s, const std::string& id) {
  auto it = _anggota.find(id);
  if (it == _anggota.end() || it->second.soket.get() != s) return;
  _anggota.erase(it);
  std::erase(_berubah, id);
  _siarkan(Op::keluar, tulis(json{{"id", id}}), nullptr);
  catat("keluar " + id + " (" + std::to_string(_anggota.size()) + " di dunia)");
}

void Dunia::terima(const Penyalur* s, const std::string& id, Op op, std::string_view payload) {
  auto it = _anggota.find(id);
  if (it == _anggota.end() || it->second.soket.get() != s) return catat_tolak("pesan match sebelum gabung", id);
  Anggota& a = it->second;
  if (op == Op::gerak && !a.gerak.boleh()) return catat_tolak("gerak melebihi 30/detik", id);
  if (op == Op::chat && !a.chat.boleh()) return catat_tolak("chat melebihi 5 per 10 detik", id);
  json d = json::parse(payload.begin(), payload.end(), nullptr, false);
  if (d.is_discarded()) return catat_tolak("payload bukan JSON", id);
  switch (op) {
    case Op::gerak: {
      Gerak g = baca_gerak(d);
      if (g.kosong()) return catat_tolak("gerak tidak sah", id);
      bool sudah = a.ubah_p || a.ubah_r || a.ubah_a;
      if (g.p && *g.p != a.p) a.p = *g.p, a.ubah_p = true;
      if (g.r && *g.r != a.r) a.r = *g.r, a.ubah_r = true;
      if (g.a && *g.a != a.a) a.a = *g.a, a.ubah_a = true;
      if (!sudah && (a.ubah_p || a.ubah_r || a.ubah_a)) _berubah.push_back(id);
      return;
    }
    case Op::avatar: {
      auto av = baca_avatar(d);
      if (!av) return catat_tolak("avatar tidak sah", id);
      a.av = *av;
      a.ada_av = true;
      return _siarkan(Op::avatar, tulis(json{{"id", id}, {"av", avatar_json(a.av)}}), s);
    }
    case Op::chat: {
      auto t = d.is_object() && d.contains("t") && d["t"].is_string() ? rapikan_teks(d["t"].get<std::string>(), CHAT_MAKS)
                                                                       : std::string();
      if (t.empty()) return catat_tolak("chat tidak sah", id);
      return _siarkan(Op::chat, tulis(json{{"id", id}, {"nama", a.nama}, {"t", t}}), nullptr);
    }
    default:
      return catat_tolak("op code tidak dikenal", id);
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
}

void Dunia::_jadwal() {
  _jam.expires_after(_detak_ms);
  _jam.async_wait([this](boost::system::error_code ec) {
    if (ec || !_jalan) return;
    _detak();
    _jadwal();
  });
}

// One list of every change since the last tick, written once; each member receives it without
// its own record, as two slices of the same buffer.
void Dunia::_detak() {
  if (_berubah.empty()) return;
  auto buf = std::make_shared<std::string>(_kepala(Op::snapshot));
  buf->reserve(buf->size() + _berubah.size() * 72);
  buf->push_back('[');
  struct Letak {
    const Penyalur* soket;
    std::size_t awal, akhir;
  };
  std::vector<Letak> letak;
  letak.reserve(_berubah.size());
  for (const auto& id : _berubah) {
    auto it = _anggota.find(id);
    if (it == _anggota.end()) continue;
    Anggota& a = it->second;
    json j{{"id", id}};
    if (a.ubah_p) j["p"] = a.p;
    if (a.ubah_r) j["r"] = a.r;
    if (a.ubah_a) j["a"] = a.a;
    a.ubah_p = a.ubah_r = a.ubah_a = false;
    if (!letak.empty()) buf->push_back(',');
    std::size_t awal = buf->size();
    buf->append(tulis(j));
    letak.push_back({a.soket.get(), awal, buf->size()});
  }
  _berubah.clear();
  buf->push_back(']');
  if (letak.empty()) return;
  const std::size_t n = buf->size();
  std::shared_ptr<const std::string> data = std::move(buf);
  std::unordered_map<const Penyalur*, std::size_t> milik;
  milik.reserve(letak.size());
  for (std::size_t i = 0; i < letak.size(); ++i) milik[letak[i].soket] = i;
  for (auto& [id, a] : _anggota) {
    Keluaran k;
    k.data = data;
    auto m = milik.find(a.soket.get());
    if (m == milik.end()) {
      k.potong[0] = {0, n};
    } else if (letak.size() == 1) {
      continue;  // nothing but its own change
    } else {
      const std::size_t i = m->second;
      if (i + 1 < letak.size()) {
        k.potong[0] = {0, letak[i].awal};             // ...up to and including the comma before it
        k.potong[1] = {letak[i].akhir + 1, n};        // after its record and the comma
      } else {
        k.potong[0] = {0, letak[i].awal - 1};         // drop the comma before the last record
        k.potong[1] = {n - 1, n};                     // "]"
      }
    }
    a.soket->kirim(std::move(k));
  }
}

}  // namespace server
