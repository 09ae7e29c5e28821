#pragma once
// The one shared world match: members' states, validation of their messages and the relay.
//
// Everything goes out in the relay's rhythm: each period, the chat lines and leaves received
// since the last one are passed on in their order, joins are announced (op 5 for a lone
// joiner, full records inside the list for a burst), changed wardrobes (op 3, the latest only),
// then one list of what moved. Each list is written once and shared by every receiver. A socket
// that has not yet sent its previous list gets the full state instead, which replaces it: a slow
// reader is brought up to date, it never builds a backlog.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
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
  enum class Jenis : std::uint8_t {
    biasa,     // in order, never dropped
    daftar,    // a movement list
    pengganti,  // the full state: replaces this socket's movement lists not yet sent
    jauh        // far records (interest management): in order, voided only by a full state `lengkap`
  };
  std::shared_ptr<const std::string> data;
  std::array<std::pair<std::size_t, std::size_t>, 2> potong{};  // [begin, end) ranges of `data`
  Jenis jenis = Jenis::biasa;
  // `data` holds whole WebSocket frames, headers included (a period's chat lines and leaves,
  // framed once for every receiver): written as they stand.
  bool berbingkai = false;
  // A full state of everyone (with interest management, where a lagging socket otherwise gets
  // its neighbourhood's only): one still waiting is never replaced by a neighbourhood's.
  bool lengkap = false;
  std::uint64_t nomor = 0;  // set by the receiving socket for lists
  // The whole of `data` compressed (permessage-deflate), when the relay made it: what a socket
  // that negotiated compression sends instead, its own record included. Empty when compressing
  // failed: the plain slices go instead.
  std::shared_ptr<const std::string> padat;
  std::size_t ukuran() const { return potong[0].second - potong[0].first + potong[1].second - potong[1].first; }
  static Keluaran utuh(std::shared_ptr<const std::string> d, Jenis j = Jenis::biasa) {
    Keluaran k;
    k.potong[0] = {0, d->size()};
    k.data = std::move(d);
    k.jenis = j;
    return k;
  }
};

// A connected socket as the world sees it. Both calls may come from any thread.
class Penyalur {
 public:
  virtual ~Penyalur() = default;
  virtual void kirim(Keluaran k) = 0;
  // Several messages at once, in order (a relay period's for this socket): one send where the
  // socket can.
  virtual void kirim_semua(std::vector<Keluaran> semua) {
    for (auto& k : semua) kirim(std::move(k));
  }
  virtual void putuskan() = 0;
  // True when a movement list given to it still waited as the next one came (a period behind).
  virtual bool tertinggal() const = 0;
  // True when it takes compressed lists (`Keluaran::padat`).
  virtual bool terima_padat() const { return false; }
};

// A member's movements as its socket reads them, taken by the relay at its next period (the
// latest value of each field): the socket's thread validates and stores them without waiting
// for the world's lock, which the relay holds while it builds a period.
class GerakMasuk {
 public:
  // From the member's socket thread. False when the movement is refused (over the rate, not
  // JSON, nothing valid in it); the reason is logged.
  bool terima(std::string_view payload, const std::string& id_pengguna);

 private:
  friend class Dunia;
  std::mutex _kunci;
  std::optional<std::array<double, 3>> _p;
  std::optional<double> _r;
  std::optional<std::string> _a;
  JendelaGeser _batas{mesin::jaringan::GERAK_PER_DETIK, std::chrono::seconds(1)};
};

struct PengaturanDunia {
  std::chrono::milliseconds detak{100};  // the relay period
  // Interest management (off at 0): a member's movement reaches those within about this many
  // metres (its own and the neighbouring cells of a grid this size) every period, everyone else
  // every `kelipatan_jauh` periods with the latest values. Joins, leaves, chat and the roster
  // stay complete either way.
  double radius_minat = 0;
  int kelipatan_jauh = 5;
  // The most far records in one period: far members take turns once more of them move than
  // this, so what each client receives of the far world stays bounded however full it gets.
  std::size_t jauh_maks = 200;
  // With several processes (server/gugus.hpp): periods fall at this offset into each period of
  // the wall clock, the same instant everywhere, just after the others' batches (sent at offset
  // 0) have arrived, so a movement across processes waits for one period, not two.
  std::optional<std::chrono::milliseconds> fase;
  // Crowds (with interest management): a receiver gets at the full rate only the movers of the
  // smallest neighbourhood (the grid halved, up to four times) that holds at most this many
  // members; the rest of its neighbourhood comes at a middle rate: each member's latest state
  // at most every second period, less often where it is crowded, so that a receiver gets
  // about `tengah_maks` of those records a period. 0: the whole neighbourhood at the full rate.
  std::size_t dekat_maks = 50;
  std::size_t tengah_maks = 50;
};

// What the local members do, told to an exchange with the other processes serving this world
// (server/gugus.hpp). Called with the world's lock held; members added by `gabung_luar` are never told.
class PengamatDunia {
 public:
  virtual ~PengamatDunia() = default;
  virtual void masuk(const std::string& id, const std::string& nama) = 0;
  virtual void keluar(const std::string& id) = 0;
  virtual void gerak(const std::string& id, const std::array<double, 3>& p, double r, const std::string& a) = 0;
  virtual void avatar(const std::string& id, const std::array<int, 6>& av) = 0;
  virtual void chat(const std::string& id, const std::string& nama, const std::string& t) = 0;
};

// A member's state as another process reports it; what is absent is left as it was.
struct KeadaanLuar {
  std::optional<std::array<double, 3>> p;
  std::optional<double> r;
  std::optional<std::string> a;
  std::optional<std::array<int, 6>> av;
};

class Dunia {
 public:
  // Every call below is made with `kunci` held; the relay's own timer takes it too.
  Dunia(boost::asio::io_context& io, std::mutex& kunci, PengaturanDunia p = {});
  const std::string& id() const { return _id; }

  // Adds (or replaces: one socket per user) the member; it is announced at the next period.
  void gabung(const std::shared_ptr<Penyalur>& s, const std::string& id_pengguna, const std::string& nama);

  // Members served by other processes: `s` stands for them (it sends nothing); they are in the
  // lists, the roster and the count like the others, and are never told to the observer.
  void atur_pengamat(PengamatDunia* p) { _pengamat = p; }
  // The match id shared by every process of a cluster (before `mulai`).
  void atur_id(std::string id) { _id = std::move(id); }
  void gabung_luar(const std::shared_ptr<Penyalur>& s, const std::string& id_pengguna, const std::string& nama,
                   const KeadaanLuar& k);
  void ubah_luar(const Penyalur* s, const std::string& id_pengguna, const KeadaanLuar& k);
  // Every local member's name and state, for a process that asks for it.
  template <class F>
  void untuk_setiap_lokal(F f) const {
    for (const auto& [id, a] : _anggota)
      if (!a.luar) f(id, a.nama, KeadaanLuar{a.p, a.r, a.a, a.ada_av ? std::optional(a.av) : std::nullopt});
  }
  // True when `s` is the member's current socket.
  bool anggota_lewat(const Penyalur* s, const std::string& id_pengguna) const {
    auto it = _anggota.find(id_pengguna);
    return it != _anggota.end() && it->second.soket.get() == s;
  }
  // A socket that leaves: no-op unless it is the member's current socket.
  void tinggalkan(const Penyalur* s, const std::string& id_pengguna);
  // Where the member's socket `s` leaves its movements without the world's lock; nothing when
  // `s` is not the member's socket, or with several processes (their exchange takes each
  // movement as it comes, under the lock).
  std::shared_ptr<GerakMasuk> kotak_gerak(const Penyalur* s, const std::string& id_pengguna);
  // A match-state message from a member.
  void terima(const Penyalur* s, const std::string& id_pengguna, mesin::jaringan::Op op, std::string_view payload);
  void mulai();
  void hentikan();
  std::size_t jumlah() const { return _anggota.size(); }
  void siarkan_mentah(mesin::jaringan::Op op, const std::string& payload) { _siarkan(op, payload, nullptr); }
  // One relay period now (tests step it by hand).
  void detak() { _detak(); }
  // A list to compress once the world's lock is released, into the buffer its receivers'
  // messages already point at (they are handed over only after).
  struct TundaKempis {
    std::shared_ptr<const std::string> isi;
    std::shared_ptr<std::string> ke;
  };
  using TundaanKempis = std::vector<TundaKempis>;
  // What one period built, for after the lock: lists to compress, then each socket's messages.
  // A finer grid's near lists (crowds), built after the lock from the period's records.
  struct TundaDekat;
  struct Serahan {
    TundaanKempis kempis;
    std::shared_ptr<TundaDekat> dekat;
    std::vector<std::pair<std::shared_ptr<Penyalur>, std::vector<Keluaran>>> kirim;
  };
  // One period in the two steps the relay's timer takes: built with `kunci` held, then
  // compressed and handed over without it.
  Serahan detak_bangun() { return _detak_bangun(); }
  static void serahkan(Serahan s) { _serahkan(std::move(s)); }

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
    bool diumumkan = false;  // the others know of it
    bool luar = false;       // served by another process
    bool ubah_p = false, ubah_r = false, ubah_a = false, ubah_av = false;
    bool jauh_p = false, jauh_r = false, jauh_a = false;  // changed since the last list to everyone
    // Moved since its last record at the middle rate; where its turns fall among the periods.
    bool tengah_ubah = false;
    std::uint32_t fase_tengah = 0;
    std::uint64_t detak_jauh = 0;  // the period of its last record to everyone (or of its join)
    // As a receiver with interest management: the period it was last given everyone's full
    // state, and whether far records may have been lost to it since (voided by its
    // neighbourhood's full state while it lagged).
    std::uint64_t detak_lengkap = 0;
    bool jauh_terlewat = false;
    JendelaGeser gerak{mesin::jaringan::GERAK_PER_DETIK, std::chrono::seconds(1)};
    std::shared_ptr<GerakMasuk> kotak_gerak;  // made when its socket first asks for it
    JendelaGeser chat{mesin::jaringan::CHAT_PER_10_DETIK, std::chrono::seconds(10)};
    std::vector<Keluaran> keluar;  // this period's messages, handed over together at its end
  };
  // A list of records in one buffer; each receiver gets it without its own record.
  struct Daftar {
    std::string buf;
    std::vector<std::pair<std::size_t, std::size_t>> letak;  // each record's [begin, end)
    // Each record's owner, sorted by owner once the list is closed: a crowd's many short lists
    // cost no hash table each.
    std::vector<std::pair<const Penyalur*, std::size_t>> milik;
    std::shared_ptr<const std::string> bersama, padat;
    void mulai(const std::string& kepala);
    void tambah(const Penyalur* pemilik, const std::string& rekaman);
    // With `tunda`, a compressed copy is made later (`Dunia::_serahkan`).
    void tutup(TundaanKempis* tunda = nullptr);
    bool kosong() const { return letak.empty(); }
    // The list as `penerima` gets it; false when nothing is left for it.
    bool untuk(const Penyalur* penerima, Keluaran::Jenis jenis, Keluaran& k) const;
  };

  // False when the member is already in through `s`.
  bool _gabung(const std::shared_ptr<Penyalur>& s, const std::string& id, const std::string& nama, bool luar);
  std::string _rekaman_penuh(const std::string& id, const Anggota& a) const;
  std::string _kepala(mesin::jaringan::Op op) const;
  void _siarkan(mesin::jaringan::Op op, const std::string& payload, const Penyalur* kecuali);
  // To one member: collected during a period, sent at once otherwise.
  void _antar(Anggota& a, Keluaran k);
  void _detak();
  // A movement's valid fields into the member's state (and to the other processes).
  void _terapkan(const std::string& id, Anggota& a, const std::optional<std::array<double, 3>>& p,
                 const std::optional<double>& r, const std::optional<std::string>& an);
  // What the sockets left in the members' movement boxes since the last period.
  void _ambil_gerak();
  // A period in two steps: built with the lock held, compressed and handed over without it.
  Serahan _detak_bangun();
  static void _serahkan(Serahan s);
  static void _isi_dekat(TundaDekat& td,
                         std::vector<std::pair<std::shared_ptr<Penyalur>, std::vector<Keluaran>>>& kirim);
  void _detak_isi();
  // With interest management: the far records' turn, the neighbourhoods' lists and what each
  // member gets of them.
  void _detak_minat(std::vector<std::pair<Anggota*, std::string>>& dekat, bool ada_tertinggal, TundaanKempis* kempis);
  std::string _rekaman_posisi(const std::string& id, const Anggota& a) const;
  void _jadwal();

  boost::asio::io_context& _io;
  std::mutex& _kunci;
  boost::asio::steady_timer _jam;
  PengaturanDunia _p;
  std::string _id;
  std::unordered_map<std::string, Anggota> _anggota;
  std::vector<std::string> _berubah;       // members with changes since the last period, in order of change
  std::vector<std::string> _baru;          // joined, not yet announced
  std::vector<std::string> _berubah_jauh;  // with changes since the last list to everyone
  std::vector<std::string> _berubah_tengah;  // moved since their last record at the middle rate
  // Chat lines and leaves for everyone, in order; a leave skips the member of that id (the user
  // back on a new socket has not left).
  struct Tertunda {
    std::shared_ptr<const std::string> data;
    std::string kecuali;
  };
  std::vector<Tertunda> _tertunda;
  TundaanKempis _kempis_tunda;  // this period's, while it is built
  std::shared_ptr<TundaDekat> _dekat_tunda;
  std::uint64_t _nomor_detak = 0;
  bool _jalan = false, _dalam_detak = false;
  PengamatDunia* _pengamat = nullptr;
};

}  // namespace server
