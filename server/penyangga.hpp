#pragma once
// A write buffer under a WebSocket stream: websocket::stream<Penyangga<tcp_stream>>.
//
// Every byte written through it (the library's own frames: the upgrade answer, pongs, the close,
// and the frames its owner appends with `tambah_teks`) joins one outgoing sequence, in order, so
// frames never interleave. The sequence leaves in one gathered socket write while none is in
// flight and grows while one is; what a relay period queued for a socket thus goes out in one
// send. On a plain TCP socket that send is tried at once, non-blocking, by the caller; only
// what the kernel does not take then (its buffer full) waits for an asynchronous write, so most
// periods cost a socket one system call and no completion to run. A frame's payload is not copied: the sequence holds a share of the buffer it lives in
// (one list, written once, goes to every socket).
// `tertunda` tells the owner how much waits, so it can stop feeding a socket that does not read.
//
// Typical use (all on the stream's strand):
//   auto& lapis = ws.next_layer();
//   lapis.pemilik(weak_from_this(), [this] { isi_lagi(); });  // called after each socket write
//   lapis.tambah_teks(data, {{0, data->size()}});  // a whole text frame, no flush yet
//   lapis.siram();                // start the write unless one is in flight
#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>
#include <utility>  // before Asio (Boost 1.74 misses it)

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace server {

// The header of one unmasked text frame (server to client frames carry no mask) of `n` payload
// bytes into `k`; returns its length. `kempis`: the payload is compressed (permessage-deflate's bit).
inline std::size_t tulis_kepala_bingkai(char (&k)[10], std::size_t n, bool kempis = false) {
  std::size_t m = 0;
  k[m++] = static_cast<char>(kempis ? 0xC1 : 0x81);  // FIN, (RSV1,) text
  if (n < 126) {
    k[m++] = static_cast<char>(n);
  } else if (n < 65536) {
    k[m++] = 126;
    k[m++] = static_cast<char>(n >> 8);
    k[m++] = static_cast<char>(n);
  } else {
    k[m++] = 127;
    for (int i = 7; i >= 0; --i) k[m++] = static_cast<char>(static_cast<std::uint64_t>(n) >> (8 * i));
  }
  return m;
}

template <class S>
class Penyangga {
 public:
  using next_layer_type = S;
  using executor_type = typename S::executor_type;

  explicit Penyangga(S&& s) : _s(std::move(s)) {}
  Penyangga(Penyangga&&) = default;

  executor_type get_executor() noexcept { return _s.get_executor(); }
  S& next_layer() noexcept { return _s; }
  const S& next_layer() const noexcept { return _s; }

  // `kabar` runs on the strand after every finished socket write (also after a failed one, with
  // `galat()` set); `hidup` is kept alive while a write is in flight.
  void pemilik(std::weak_ptr<void> hidup, std::function<void()> kabar) {
    _hidup = std::move(hidup);
    _kabar = std::move(kabar);
  }

  // Bytes appended and not yet handed to the kernel, the write in flight included.
  std::size_t tertunda() const { return _byte_isi + _byte_terbang; }
  bool menulis() const { return _sedang; }
  const boost::system::error_code& galat() const { return _galat; }

  // One unmasked text frame (server to client frames carry no mask) whose payload is the
  // ranges `potong` of `data`, kept alive until written.
  // `kempis`: the payload is compressed (permessage-deflate's bit in the header).
  void tambah_teks(const std::shared_ptr<const std::string>& data,
                   std::initializer_list<std::pair<std::size_t, std::size_t>> potong, bool kempis = false) {
    std::size_t n = 0;
    for (auto [awal, akhir] : potong) n += akhir - awal;
    char k[10];
    const std::size_t m = tulis_kepala_bingkai(k, n, kempis);
    _salin(k, m);
    for (auto [awal, akhir] : potong)
      if (akhir > awal) _isi.push_back({data, awal, akhir - awal, {}}), _byte_isi += akhir - awal;
  }

  // Bytes that are already whole frames (written by `tulis_kepala_bingkai` and their payloads),
  // shared as they stand.
  void tambah_bingkai(const std::shared_ptr<const std::string>& data,
                      std::initializer_list<std::pair<std::size_t, std::size_t>> potong) {
    for (auto [awal, akhir] : potong)
      if (akhir > awal) _isi.push_back({data, awal, akhir - awal, {}}), _byte_isi += akhir - awal;
  }

  // Writes what waits, unless a write is in flight (its end starts the next one): what the
  // kernel takes at once is gone when this returns (`menulis()` false, no `kabar` called); the
  // rest leaves asynchronously and `kabar` follows.
  void siram() {
    if (_sedang || _isi.empty() || _galat) return;
    if constexpr (requires(S& s) { s.socket(); }) {
      if (_tulis_langsung()) return _selesai_tunggu();
    }
    _sedang = true;
    _terbang.swap(_isi);
    _byte_terbang = std::exchange(_byte_isi, 0);
    _urutan.clear();
    for (const Potong& p : _terbang)
      _urutan.emplace_back(p.data ? p.data->data() + p.awal : p.sendiri.data() + p.awal, p.n);
    boost::asio::async_write(_alir(), _urutan,
                             [this, jaga = _hidup.lock()](boost::system::error_code ec, std::size_t) {
                               _sedang = false;
                               _terbang.clear();
                               _byte_terbang = 0;
                               if (ec) {
                                 _galat = ec;
                                 _isi.clear();
                                 _byte_isi = 0;
                               }
                               if (_kabar) _kabar();
                               if (!_galat) siram();
                               if (_isi.empty() && !_sedang) _selesai_tunggu();
                             });
  }

  // ---- The stream the library writes through ----
  template <class Buffers, class Token>
  auto async_read_some(const Buffers& b, Token&& token) {
    return _alir().async_read_some(b, std::forward<Token>(token));
  }

  // Appends and completes at once (through the executor, never inline).
  template <class Buffers, class Token>
  auto async_write_some(const Buffers& b, Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
        [this](auto handler, const Buffers& b) {
          boost::system::error_code ec = _galat;
          std::size_t n = 0;
          if (!ec) {
            for (auto it = boost::asio::buffer_sequence_begin(b); it != boost::asio::buffer_sequence_end(b); ++it) {
              boost::asio::const_buffer c(*it);
              _salin(static_cast<const char*>(c.data()), c.size());
              n += c.size();
            }
            siram();
          }
          auto ex = boost::asio::get_associated_executor(handler, get_executor());
          boost::asio::post(ex, boost::beast::bind_front_handler(std::move(handler), ec, n));
        },
        token, b);
  }

  // Runs `f` once everything appended so far has been written (or the socket failed).
  void setelah_kosong(std::function<void()> f) {
    if (!_sedang && _isi.empty()) return f();
    _tunggu = std::move(f);
    siram();
  }

 private:
  // A piece of the sequence: a range of a shared buffer, or bytes of its own.
  struct Potong {
    std::shared_ptr<const std::string> data;
    std::size_t awal = 0, n = 0;
    std::string sendiri;
  };
  // Small bytes (frame headers, the library's frames) are copied, joined to the previous own piece.
  void _salin(const char* p, std::size_t n) {
    if (n == 0) return;
    if (_isi.empty() || _isi.back().data) _isi.push_back({});
    Potong& b = _isi.back();
    b.sendiri.append(p, n);
    b.n += n;
    _byte_isi += n;
  }
  // One non-blocking gathered send after another until the kernel takes no more; true when
  // all went. A failure other than a full buffer is left to the asynchronous write, which
  // meets it again and reports it through `kabar` as ever.
  bool _tulis_langsung() {
    constexpr std::size_t POTONG_MAKS = 64;
    const int fd = _s.socket().native_handle();
    std::size_t awal = 0;  // the first piece not yet wholly sent
    while (awal < _isi.size()) {
      iovec v[POTONG_MAKS];
      std::size_t n = 0;
      for (std::size_t i = awal; i < _isi.size() && n < POTONG_MAKS; ++i, ++n) {
        const Potong& p = _isi[i];
        v[n].iov_base = const_cast<char*>(p.data ? p.data->data() + p.awal : p.sendiri.data() + p.awal);
        v[n].iov_len = p.n;
      }
      msghdr m{};
      m.msg_iov = v;
      m.msg_iovlen = n;
      const ssize_t r = ::sendmsg(fd, &m, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      auto sisa = static_cast<std::size_t>(r);
      _byte_isi -= sisa;
      while (sisa > 0 && sisa >= _isi[awal].n) sisa -= _isi[awal++].n;
      if (sisa > 0) _isi[awal].awal += sisa, _isi[awal].n -= sisa;
    }
    _isi.erase(_isi.begin(), _isi.begin() + static_cast<std::ptrdiff_t>(awal));
    return _isi.empty();
  }
  void _selesai_tunggu() {
    if (!_tunggu) return;
    auto f = std::move(_tunggu);
    _tunggu = nullptr;
    f();
  }

  // What reads and writes go through: the socket itself where the stream has one (a plain TCP
  // stream, whose timeouts are off once the WebSocket is open: its layer would cost a shared
  // count, a work guard and an executor copy per read and per write), else the stream.
  auto& _alir() {
    if constexpr (requires(S& s) { s.socket(); }) return _s.socket();
    else return _s;
  }

  S _s;
  std::vector<Potong> _isi, _terbang;
  std::vector<boost::asio::const_buffer> _urutan;  // `_terbang` as the kernel sees it
  std::size_t _byte_isi = 0, _byte_terbang = 0;
  bool _sedang = false;
  boost::system::error_code _galat;
  std::weak_ptr<void> _hidup;
  std::function<void()> _kabar, _tunggu;
};

// Closing: what is still buffered (the close frame last) goes out before the connection ends.
template <class S, class Handler>
void async_teardown(boost::beast::role_type role, Penyangga<S>& s, Handler&& h) {
  // The library's handler is move-only; the wait holds it through a shared pointer.
  auto jaga = std::make_shared<std::decay_t<Handler>>(std::forward<Handler>(h));
  s.setelah_kosong([role, &s, jaga] {
    using boost::beast::websocket::async_teardown;
    async_teardown(role, s.next_layer(), std::move(*jaga));
  });
}

template <class S>
void teardown(boost::beast::role_type role, Penyangga<S>& s, boost::system::error_code& ec) {
  using boost::beast::websocket::teardown;
  teardown(role, s.next_layer(), ec);
}

}  // namespace server
