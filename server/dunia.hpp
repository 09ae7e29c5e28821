#pragma once
// The one shared world match: members' states, validation of their messages and the relay.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mesin/inti/asio.hpp"
#include "mesin/jaringan/protokol.hpp"
#include "server/pembatas.hpp"

namespace server {

// A message on its way to one socket: slices of a buffer shared by every receiver.
struct Keluaran {
  std::shared_ptr<const std::string> data;
  std::array<std::pair<std::size_t, std::size_t>, 2> potong{};  // [begin, end) ranges of `data`
  std::size_t ukuran() const { return potong[0].second - potong[0].first + potong[1].second - potong[1].first; }
  static Keluaran utuh(std::shared_ptr<const std::string> d) {
    Keluaran k;
    k.potong[0] = {0, d->size()};
    k.data = std::move(d);
    return k;
  }
};

// A connected socket as the world sees it.
class Penyalur {
public:
  virtual ~Penyalur() = default;
  virtual void kirim(Keluaran k) = 0;
  virtual void putuskan() = 0;
};

class Dunia {
public:
  Dunia(boost::asio::io_context& io, std::chrono::milliseconds detak = std::chrono::milliseconds(100));
  const std::string& id() const { return _id; }

  // Adds (or replaces: one socket per user) the member and sends the welcome/joined messages.
  void gabung(const std::shared_ptr<Penyalur>& s, const std::string& id_pengguna, const std::string& nama);
  // True when `s` is the member's current socket.
  bool anggota_lewat(const Penyalur* s, const std::string& id_pengguna) const {
    auto it = _anggota.find(id_pengguna);
    return it != _anggota.end() && it->second.soket.get() == s;
  }
  // A socket that leaves: no-op unless it is the member's current socket.
  void tinggalkan(const Penyalur* s, const std::string& id_pengguna);
  // A match-state message from a member.
  void terima(const Penyalur* s, const std::string& id_pengguna, mesin::jaringan::Op op, std::string_view payload);
  void mulai();
  void hentikan();
  std::size_t jumlah() const { return _anggota.size(); }
  void siarkan_mentah(mesin::jaringan::Op op, const std::string& payload) { _siarkan(op, payload, nullptr); }

private:
  using Jam = std::chrono::steady_clock;
  struct Anggota {
    std::shared_ptr<Penyalur> soket;
    std::string nama;
    std::array<double, 3> p{0, 0, 6};
    double r = 0;
    std::string a = "diam";
    std::array<int, 6> av{};
    bool ada_av = false;
    bool ubah_p = false, ubah_r = false, ubah_a = false;
    JendelaGeser gerak{mesin::jaringan::GERAK_PER_DETIK, std::chrono::seconds(1)};
    JendelaGeser chat{mesin::jaringan::CHAT_PER_10_DETIK, std::chrono::seconds(10)};
  };
  std::string _rekaman_penuh(const std::string& id, const Anggota& a) const;
  std::string _kepala(mesin::jaringan::Op op) const;
  void _siarkan(mesin::jaringan::Op op, const std::string& payload, const Penyalur* kecuali);
  void _detak();
  void _jadwal();

  boost::asio::io_context& _io;
  boost::asio::steady_timer _jam;
  std::chrono::milliseconds _detak_ms;
  std::string _id;
  std::unordered_map<std::string, Anggota> _anggota;
  std::vector<std::string> _berubah;  // members with changes since the last tick, in order of change
  bool _jalan = false;
};

}  // namespace server
