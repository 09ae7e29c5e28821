// telvira-bot: N simulated players speaking the real protocol against a running server. Each
// signs in, joins the world, walks at 10 updates a second and chats now and then. Reports messages
// and bytes per second in and out, and the latency from a movement sent to its arrival at the
// other bots (p50, p99). With --pid the server's CPU and memory over the same window too.
//
// Bytes in are counted on the wire by the bots that do not measure (they neither decompress nor
// decode), so the tool stays cheap next to the server it loads.
//
// The movement carries its sequence number in the height (y = (seq mod 1000) / 100, rounded like
// the client rounds), so a receiver can find when that movement was sent.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "mesin/inti/asio.hpp"
#include "mesin/jaringan/protokol.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using json = nlohmann::json;
using Jam = std::chrono::steady_clock;
namespace jar = mesin::jaringan;

namespace {

struct Opsi {
  std::string host = "127.0.0.1";
  std::string port = "8765";  // "P1,P2,...": bot i uses the (i mod k)-th, one process each of a cluster
  std::vector<std::string> port_semua;
  std::string kunci = jar::KUNCI_SERVER_BAWAAN;
  int n = 50;
  double detik = 15;
  double pemanasan = 3;
  int thread = 4;
  int pengamat = 50;  // bots that measure latency (all bots count bytes and messages)
  std::string awalan = "bot";
  int pid = 0;
  int jeda_ms = 10;  // between two joins
  bool kempis = true;  // offer permessage-deflate, as the game client does
  double dekat = 0;    // > 0: latency also of senders within this many metres of the receiver
};

constexpr int SEQ_MOD = 1000;
constexpr int BUCKET_PER_MS = 10;
// Buckets are 0.1 ms wide: 5000 ms times 10 gives indices 0 to 49999, and each histogram has one
// extra slot at index 50000 for everything from 5 s upward.
constexpr int BUCKET = 5000 * BUCKET_PER_MS;  // up to 5 s

std::int64_t ns_kini() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Jam::now().time_since_epoch()).count();
}

struct Statistik {
  // All io threads add to these, hence atomics. Apart from putus they grow only while mengukur is
  // set, so dividing by the window length gives rates. byte_masuk and byte_keluar are payload
  // sizes, without frame headers or compression.
  std::atomic<std::uint64_t> pesan_masuk{0}, byte_masuk{0}, pesan_keluar{0}, byte_keluar{0}, putus{0};
  std::atomic<std::uint64_t> byte_mentah{0};  // bytes on the wire, of the bots that do not measure
};

// Shared by reference with every bot. main fills o, indeks, the waktu_kirim arrays and the
// histogram sizes before the io threads start, so the containers are not resized or locked later;
// a thread writes just its own row of each histogram.
struct Bersama {
  Opsi o;
  std::unordered_map<std::string, int> indeks;                            // user id -> bot
  std::vector<std::unique_ptr<std::atomic<std::int64_t>[]>> waktu_kirim;  // per bot, per seq
  std::atomic<bool> mengukur{false};
  Statistik stat;
  std::vector<std::vector<std::uint64_t>> histogram, histogram_dekat;  // per thread
  std::vector<std::vector<std::uint64_t>> histogram_lintas;           // per thread: sender on another process
};

// With ports 8765,8766 bots 0 and 2 get the first and bot 1 the second. _ukur uses the same modulo
// to tell whether a sender sits on the receiver's process, so the two must stay in step.
const std::string& port_bot(const Opsi& o, int i) {
  return o.port_semua[static_cast<std::size_t>(i) % o.port_semua.size()];
}

struct SesiBot {
  std::string token, id;
};

bool masuk(const Opsi& o, const std::string& port, const std::string& id_perangkat, SesiBot& keluar) {
  asio::io_context io;
  beast::tcp_stream s(io);
  boost::system::error_code ec;
  tcp::resolver r(io);
  auto hasil = r.resolve(o.host, port, ec);
  if (ec) return false;
  s.connect(hasil, ec);
  if (ec) return false;
  // Both requests share the connection s and the error code ec. A failed write or read or a status
  // other than 200 yields a null JSON value, and a body that does not parse yields a discarded
  // one, so is_object() covers them all for the caller.
  auto kirim = [&](http::verb v, const char* jalur, const std::string& isi, const std::string& token) -> json {
    http::request<http::string_body> req{v, jalur, 11};
    req.set(http::field::host, o.host);
    req.keep_alive(true);
    if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
    req.body() = isi;
    req.prepare_payload();
    http::write(s, req, ec);
    beast::flat_buffer buf;
    http::response<http::string_body> res;
    if (!ec) http::read(s, buf, res, ec);
    if (ec || res.result_int() != 200) return nullptr;
    return json::parse(res.body(), nullptr, false);
  };
  json j = kirim(http::verb::post, jar::JALUR_MASUK, json{{"kunci", o.kunci}, {"id", id_perangkat}}.dump(), "");
  if (!j.is_object()) return false;
  keluar = {j.value("token", ""), j.value("id_pengguna", "")};
  kirim(http::verb::put, jar::JALUR_AKUN, json{{"nama", id_perangkat.substr(0, 20)}}.dump(), keluar.token);
  return !keluar.token.empty();
}

// All handlers of a bot run on the single thread of its io_context, so its fields need no lock.
// Each pending operation holds a shared_from_this() pointer, which keeps the buffers alive until
// the handler has run.
class Bot : public std::enable_shared_from_this<Bot> {
 public:
  Bot(asio::io_context& io, Bersama& b, int nomor, int thread, SesiBot sesi)
      : _io(io),
        _b(b),
        _nomor(nomor),
        _thread(thread),
        _sesi(std::move(sesi)),
        _ws(io),
        _jam(io),
        _acak(nomor * 7919u) {}

  // Synchronous, before the io threads run, so that joined bots are never starved of reads.
  bool sambung() {
    tcp::resolver r(_io);
    boost::system::error_code ec;
    auto hasil = r.resolve(_b.o.host, port_bot(_b.o, _nomor), ec);
    beast::get_lowest_layer(_ws).connect(hasil, ec);
    if (ec) return false;
    // Turns off Nagle's algorithm; small movement frames could otherwise wait for earlier data to
    // be acknowledged, and that wait would show up as latency.
    beast::get_lowest_layer(_ws).socket().set_option(tcp::no_delay(true), ec);
    _ws.set_option(websocket::stream_base::decorator(
        [t = _sesi.token](websocket::request_type& req) { req.set(http::field::authorization, "Bearer " + t); }));
    _ws.read_message_max(16 << 20);
    if (_b.o.kempis) {
      websocket::permessage_deflate pmd;
      pmd.client_enable = true;
      pmd.compLevel = 0;  // movements are small: sent as stored blocks
      _ws.set_option(pmd);
    }
    _ws.handshake(_b.o.host, jar::JALUR_SOKET, ec);
    if (ec) return false;
    _ws.text(true);
    return true;
  }

  void mulai(std::atomic<int>& siap) {
    _siap = &siap;
    _kirim(jar::tulis_kepala_rpc(1, "dunia_gabung") + "{}");
    _baca();
  }

 private:
  // Counts the bot as ready although it failed, so that main does not wait its full 60 s for it.
  // Clearing _siap keeps the bot from being counted twice.
  void gagal(const char* apa) {
    std::fprintf(stderr, "bot %d: %s gagal\n", _nomor, apa);
    _b.stat.putus++;
    if (_siap) _siap->fetch_add(1);
    _siap = nullptr;
  }

  // Queues a whole message and starts writing if no write is running. Beast allows one async_write
  // at a time on a stream, so a message sent meanwhile waits in _antre and goes out in order. The
  // counters grow when a message is queued, not when it has left.
  void _kirim(std::string m) {
    if (_mati) return;
    if (_b.mengukur) {
      _b.stat.pesan_keluar++;
      _b.stat.byte_keluar += m.size();
    }
    _antre.push_back(std::move(m));
    if (!_menulis) _tulis();
  }
  void _tulis() {
    _menulis = true;
    // The write reads straight from the front string. push_back on a deque keeps references to its
    // elements valid, so _kirim may add messages meanwhile; the front is popped in the handler,
    // when the buffer is no longer needed.
    _ws.async_write(asio::buffer(_antre.front()), [d = shared_from_this()](boost::system::error_code ec, std::size_t) {
      d->_menulis = false;
      d->_antre.pop_front();
      if (ec) return d->_putus();
      if (!d->_antre.empty()) d->_tulis();
    });
  }
  // A broken connection can fail a pending read and a pending write; _mati makes the second report
  // a no-op, so one bot adds one to putus here. Cancelling the timer ends the _langkah loop.
  void _putus() {
    if (_mati) return;
    _mati = true;
    _b.stat.putus++;
    _jam.cancel();
  }

  void _baca() {
    _ws.async_read(_buf, [d = shared_from_this()](boost::system::error_code ec, std::size_t n) {
      if (ec) return d->_putus();
      d->_terima(n);
      // Reading appends to _buf, so it must be emptied before the next message. The view used in
      // _terima points into this buffer and is invalid from here on.
      d->_buf.clear();
      if (d->_bergabung && d->_nomor >= d->_b.o.pengamat) return d->_baca_mentah();
      d->_baca();
    });
  }

  // A bot that does not measure only counts what arrives, as the bytes on the wire: it neither
  // decompresses nor splits messages, so the load tool costs little next to the server.
  void _baca_mentah() {
    beast::get_lowest_layer(_ws).async_read_some(
        asio::buffer(_mentah), [d = shared_from_this()](boost::system::error_code ec, std::size_t n) {
          if (ec) return d->_putus();
          if (d->_b.mengukur) d->_b.stat.byte_mentah += n;
          d->_baca_mentah();
        });
  }

  // A small state machine: with _match empty it waits for answer 1, then until _bergabung for
  // answer 2, and after that it looks at movements. Messages that do not fit the current state are
  // counted and dropped. n is the payload size after decompression.
  void _terima(std::size_t n) {
    auto data = _buf.data();
    std::string_view s(static_cast<const char*>(data.data()), data.size());
    if (_b.mengukur) {
      _b.stat.pesan_masuk++;
      _b.stat.byte_masuk += n;
    }
    if (_match.empty()) {
      if (s.find(R"("k":"balas")") == std::string_view::npos) return;
      if (s.find(R"("n":1)") != std::string_view::npos) {
        // A header line comes before the body, so parsing starts after the first newline. With no
        // newline find gives npos, npos + 1 wraps to 0, and the whole message is parsed.
        json j = json::parse(s.substr(s.find('\n') + 1), nullptr, false);
        _match = j.is_object() ? j.value("match_id", "") : "";
        if (_match.empty()) return gagal("dunia_gabung");
        _kirim(jar::tulis_kepala_gabung(2, _match));
        _kepala_op = jar::tulis_kepala_op(_match, jar::Op::gerak);
        _kepala_chat = jar::tulis_kepala_op(_match, jar::Op::chat);
      }
      return;
    }
    if (!_bergabung && s.find(R"("n":2)") != std::string_view::npos) {
      _bergabung = true;
      _kirim(jar::tulis_kepala_op(_match, jar::Op::avatar) + json{{"pakaian", _nomor % 18},
                                                                  {"rambut", _nomor % 5},
                                                                  {"kacamata", 0},
                                                                  {"topi", _nomor % 5},
                                                                  {"tas", 0},
                                                                  {"jenggot", 0}}
                                                                 .dump());
      if (_siap) _siap->fetch_add(1);
      _siap = nullptr;
      _langkah();
      return;
    }
    if (_nomor < _b.o.pengamat && _b.mengukur && s.find(R"("o":2)") != std::string_view::npos) _ukur(s);
  }

  // Movement records: {"a":..,"id":"<id>","p":[x,y,z],...}; keys come sorted.
  void _ukur(std::string_view s) {
    // Taken once before the scan, so the time spent parsing a long list is not added to the
    // latency of its later records.
    const std::int64_t kini = ns_kini();
    const std::size_t k = _b.o.port_semua.size();
    std::size_t i = 0;
    // Scans text instead of parsing JSON. It counts on "p" following "id" in a record and on the
    // first } after the id closing that record: a "p" beyond it belongs to a later record, and the
    // current one is skipped. Setting i to akhir before that check keeps the loop moving.
    while ((i = s.find(R"("id":")", i)) != std::string_view::npos) {
      i += 6;
      auto akhir = s.find('"', i);
      if (akhir == std::string_view::npos) return;
      std::string id(s.substr(i, akhir - i));
      auto pp = s.find(R"("p":[)", akhir);
      auto tutup = s.find('}', akhir);
      i = akhir;
      if (pp == std::string_view::npos || pp > tutup) continue;
      auto koma = s.find(',', pp);
      if (koma == std::string_view::npos) return;
      double x = 0, y = 0, z = 0;
      std::from_chars(s.data() + pp + 5, s.data() + s.size(), x);
      auto awal = s.data() + koma + 1;
      auto [ujung_y, ec_y] = std::from_chars(awal, s.data() + s.size(), y);
      if (ujung_y < s.data() + s.size() && *ujung_y == ',') std::from_chars(ujung_y + 1, s.data() + s.size(), z);
      auto it = _b.indeks.find(id);
      if (it == _b.indeks.end() || it->second == _nomor) continue;  // a list may hold the bot's own record
      // A height of 3.07 gives 307, the slot in which the sender stored its time. Rounding matters
      // because 3.07 * 100 may come out just under 307 in floating point.
      int seq = static_cast<int>(std::lround(y * 100)) % SEQ_MOD;
      std::int64_t t = _b.waktu_kirim[it->second][seq].load(std::memory_order_relaxed);
      if (t <= 0) continue;
      // Nanoseconds to tenths of a millisecond: 12345678 ns becomes bucket 123, that is 12.3 ms.
      std::int64_t b = (kini - t) * BUCKET_PER_MS / 1000000;
      auto& h = it->second % k == _nomor % k ? _b.histogram[_thread] : _b.histogram_lintas[_thread];
      h[std::clamp<std::int64_t>(b, 0, BUCKET)]++;
      if (_b.o.dekat > 0 && std::hypot(x - _x, z - _z) < _b.o.dekat)
        _b.histogram_dekat[_thread][std::clamp<std::int64_t>(b, 0, BUCKET)]++;
    }
  }

  void _langkah() {
    if (_mati) return;
    // Walk a circle of its own; the height carries the sequence number.
    const double sudut = _seq * 0.05 + _nomor;
    const double r = 5 + (_nomor % 40);
    // Step 1234 becomes 234 and is sent as height 2.34. A slot is reused after 1000 steps, about
    // 100 s, far beyond the 5 s the histogram resolves.
    const int seq = _seq % SEQ_MOD;
    // Stored before the message is queued, otherwise a receiver on another thread could read the
    // previous round's time. Waiting in the bot's own send queue therefore counts as latency.
    _b.waktu_kirim[_nomor][seq].store(ns_kini(), std::memory_order_relaxed);
    _x = std::round(r * std::cos(sudut) * 100) / 100;
    _z = std::round(r * std::sin(sudut) * 100) / 100;
    char buf[160];
    std::snprintf(buf, sizeof buf, R"({"p":[%.2f,%.2f,%.2f],"r":%.2f,"a":"jalan"})",
                  std::round(r * std::cos(sudut) * 100) / 100, seq / 100.0, std::round(r * std::sin(sudut) * 100) / 100,
                  std::round(std::remainder(sudut, 6.283185307) * 100) / 100);
    _kirim(_kepala_op + buf);
    ++_seq;
    if (std::uniform_real_distribution<double>(0, 1)(_acak) < 1.0 / 300)  // about once every 30 s
      _kirim(_kepala_chat + R"({"t":"halo dari bot )" + std::to_string(_nomor) + "\"}");
    _jam.expires_after(std::chrono::milliseconds(100));
    _jam.async_wait([d = shared_from_this()](boost::system::error_code ec) {
      if (!ec) d->_langkah();
    });
  }

  asio::io_context& _io;
  Bersama& _b;
  int _nomor, _thread;
  SesiBot _sesi;
  websocket::stream<beast::tcp_stream> _ws;
  asio::steady_timer _jam;
  std::mt19937 _acak;
  beast::flat_buffer _buf;
  std::array<char, 65536> _mentah;
  std::deque<std::string> _antre;
  bool _menulis = false, _mati = false, _bergabung = false;
  std::string _match, _kepala_op, _kepala_chat;
  int _seq = 1;
  double _x = 0, _z = 0;  // where this bot last said it was
  std::atomic<int>* _siap = nullptr;
};

struct ProsesServer {
  double cpu_detik = 0;
  long rss_kb = 0;
};

ProsesServer baca_proses(int pid) {
  ProsesServer p;
  std::ifstream st("/proc/" + std::to_string(pid) + "/stat");
  std::string isi((std::istreambuf_iterator<char>(st)), {});
  // The process name stands in parentheses and may itself contain spaces or brackets, so the
  // fields are counted from the last closing one. kolom[0] is then field 3 of the line, which puts
  // user time (14) at kolom[11] and system time (15) at kolom[12], both in clock ticks.
  auto tutup = isi.rfind(')');
  if (tutup == std::string::npos) return p;
  std::istringstream in(isi.substr(tutup + 2));
  std::string f;
  std::vector<std::string> kolom;
  while (in >> f) kolom.push_back(f);
  if (kolom.size() > 13) p.cpu_detik = (std::stod(kolom[11]) + std::stod(kolom[12])) / sysconf(_SC_CLK_TCK);
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string baris; std::getline(status, baris);)
    if (baris.rfind("VmRSS:", 0) == 0) p.rss_kb = std::stol(baris.substr(6));
  return p;
}

// Walks the buckets until the running count reaches the rank ceil(q * total) and returns the
// middle of that bucket in ms. With 7 samples and q = 0.5 the rank is 4; if the fourth falls in
// bucket 123 the result is 12.35. No samples give NAN.
double persentil(const std::vector<std::uint64_t>& h, double q) {
  std::uint64_t total = 0;
  for (auto v : h) total += v;
  if (total == 0) return NAN;
  std::uint64_t target = static_cast<std::uint64_t>(std::ceil(q * total)), jalan = 0;
  for (std::size_t i = 0; i < h.size(); ++i) {
    jalan += h[i];
    if (jalan >= target) return (i + 0.5) / BUCKET_PER_MS;
  }
  return NAN;
}

bool baca_opsi(int argc, char** argv, Opsi& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto eq = a.find('=');
    std::string k = a.substr(0, eq), v = eq == std::string::npos ? "" : a.substr(eq + 1);
    if (k == "--host") o.host = v;
    else if (k == "--port") o.port = v;
    else if (k == "--kunci") o.kunci = v;
    else if (k == "--n") o.n = std::stoi(v);
    else if (k == "--detik") o.detik = std::stod(v);
    else if (k == "--pemanasan") o.pemanasan = std::stod(v);
    else if (k == "--thread") o.thread = std::max(1, std::stoi(v));
    else if (k == "--pengamat") o.pengamat = std::stoi(v);
    else if (k == "--awalan") o.awalan = v;
    else if (k == "--pid") o.pid = std::stoi(v);
    else if (k == "--jeda-ms") o.jeda_ms = std::max(0, std::stoi(v));
    else if (k == "--kempis") o.kempis = v != "0";
    else if (k == "--dekat") o.dekat = std::stod(v);
    else {
      std::fprintf(stderr,
                   "telvira-bot [--host=127.0.0.1] [--port=8765] [--kunci=KEY] [--n=50] [--detik=15] [--pemanasan=3]\n"
                   "            [--thread=4] [--pengamat=50] [--awalan=bot] [--pid=SERVER_PID] [--jeda-ms=10] [--kempis=1] [--dekat=M]\n");
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Bersama b;
  if (!baca_opsi(argc, argv, b.o)) return 2;
  // Running to a <= size() makes the last piece part of the loop: "8765,8766" gives a = 0, then 5,
  // then stops at 10. Even a port without commas yields one entry, so the modulo in port_bot never
  // divides by zero.
  for (std::size_t a = 0, z; a <= b.o.port.size(); a = z + 1) {
    z = std::min(b.o.port.find(',', a), b.o.port.size());
    b.o.port_semua.push_back(b.o.port.substr(a, z - a));
  }
  const Opsi& o = b.o;
  std::vector<SesiBot> sesi(o.n);
  for (int i = 0; i < o.n; ++i) {
    if (!masuk(o, port_bot(o, i), o.awalan + "-perangkat-" + std::to_string(i), sesi[i])) {
      std::fprintf(stderr, "sign-in of bot %d failed\n", i);
      return 1;
    }
    b.indeks[sesi[i].id] = i;
    // The trailing () zeroes the slots, and _ukur skips a slot that is still 0.
    b.waktu_kirim.emplace_back(new std::atomic<std::int64_t>[SEQ_MOD]());
  }
  b.histogram.assign(o.thread, std::vector<std::uint64_t>(BUCKET + 1, 0));
  b.histogram_lintas = b.histogram;
  b.histogram_dekat.assign(o.thread, std::vector<std::uint64_t>(BUCKET + 1, 0));
  std::vector<std::unique_ptr<asio::io_context>> io;
  // One context per thread. Bot i lives on thread i % thread and writes to that thread's histogram
  // row, so two threads never add to the same row.
  for (int t = 0; t < o.thread; ++t) io.push_back(std::make_unique<asio::io_context>(1));
  std::atomic<int> siap{0};
  std::vector<std::shared_ptr<Bot>> bot;
  for (int i = 0; i < o.n; ++i) {
    bot.push_back(std::make_shared<Bot>(*io[i % o.thread], b, i, i % o.thread, sesi[i]));
    if (!bot.back()->sambung()) {
      std::fprintf(stderr, "socket of bot %d refused\n", i);
      return 1;
    }
  }
  std::vector<std::thread> pekerja;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> jaga;
  // At this point the contexts have no pending work, since sambung is synchronous; without a guard
  // run() could return at once and the posted starts would not be executed.
  for (auto& c : io) jaga.push_back(asio::make_work_guard(*c));
  for (auto& c : io) pekerja.emplace_back([&c] { c->run(); });
  // Players arrive one after another, not all in the same millisecond.
  for (int i = 0; i < o.n; ++i) {
    asio::post(*io[i % o.thread], [&, i] { bot[i]->mulai(siap); });
    std::this_thread::sleep_for(std::chrono::milliseconds(o.jeda_ms));
  }
  auto batas = Jam::now() + std::chrono::seconds(60);
  while (siap < o.n && Jam::now() < batas) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::duration<double>(o.pemanasan));

  ProsesServer awal = o.pid ? baca_proses(o.pid) : ProsesServer{};
  long rss_puncak = awal.rss_kb;
  const auto t0 = Jam::now();
  b.mengukur = true;
  while (Jam::now() - t0 < std::chrono::duration<double>(o.detik)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (o.pid) rss_puncak = std::max(rss_puncak, baca_proses(o.pid).rss_kb);
  }
  b.mengukur = false;
  // The loop sleeps in 250 ms pieces and can overshoot detik, so rates are divided by the time
  // that really passed.
  const double lama = std::chrono::duration<double>(Jam::now() - t0).count();
  ProsesServer akhir = o.pid ? baca_proses(o.pid) : ProsesServer{};

  // The histograms are plain integers, so the threads must have ended before gabung reads them.
  for (auto& c : io) c->stop();
  for (auto& t : pekerja) t.join();

  auto gabung = [](const std::vector<std::vector<std::uint64_t>>& per_thread, std::uint64_t& sampel) {
    std::vector<std::uint64_t> h(BUCKET + 1, 0);
    for (auto& th : per_thread)
      for (std::size_t i = 0; i < h.size(); ++i) h[i] += th[i];
    sampel = 0;
    for (auto v : h) sampel += v;
    return h;
  };
  std::uint64_t sampel = 0, sampel_lintas = 0;
  const auto h = gabung(b.histogram, sampel), h_lintas = gabung(b.histogram_lintas, sampel_lintas);
  std::printf("bots=%d joined=%d window=%.1fs disconnected=%llu\n", o.n, siap.load(), lama,
              static_cast<unsigned long long>(b.stat.putus.load()));
  // What comes in: messages as the measuring bots see them (scaled to all), bytes as they arrive
  // on the wire at the others (compressed where the server compresses; frame headers included).
  const int pengamat = std::min(o.n, o.pengamat);
  const bool mentah = o.n > pengamat;
  // pesan_masuk comes from the measuring bots, so 200 bots with 50 measuring scale it by 4; max(1,
  // ...) avoids a division by zero when none measure.
  std::printf("messages/s: out %.0f (bots->server) in %.0f (server->bots)\n", b.stat.pesan_keluar / lama,
              b.stat.pesan_masuk / lama * o.n / std::max(1, pengamat));
  std::printf("bytes/s per client: out %.0f in %.0f\n", b.stat.byte_keluar / lama / o.n,
              mentah ? b.stat.byte_mentah / lama / (o.n - pengamat) : b.stat.byte_masuk / lama / o.n);
  std::printf("movement latency ms: p50 %.1f p99 %.1f (samples %llu)\n", persentil(h, 0.50), persentil(h, 0.99),
              static_cast<unsigned long long>(sampel));
  if (o.port_semua.size() > 1)
    std::printf("movement latency ms across processes: p50 %.1f p99 %.1f (samples %llu)\n", persentil(h_lintas, 0.50),
                persentil(h_lintas, 0.99), static_cast<unsigned long long>(sampel_lintas));
  if (o.dekat > 0) {
    std::vector<std::uint64_t> hd(BUCKET + 1, 0);
    for (auto& th : b.histogram_dekat)
      for (std::size_t i = 0; i < hd.size(); ++i) hd[i] += th[i];
    std::uint64_t n = 0;
    for (auto v : hd) n += v;
    std::printf("near latency ms (within %.0f m): p50 %.1f p99 %.1f (samples %llu)\n", o.dekat, persentil(hd, 0.50),
                persentil(hd, 0.99), static_cast<unsigned long long>(n));
  }
  if (o.pid)
    std::printf("server: cpu %.1f%% of one core, rss %.1f MiB (peak %.1f MiB)\n",
                100.0 * (akhir.cpu_detik - awal.cpu_detik) / lama, akhir.rss_kb / 1024.0, rss_puncak / 1024.0);
  // _Exit need not flush stdio, so a report going to a pipe or file could be lost without this.
  std::fflush(stdout);
  std::_Exit(0);  // sockets and threads are torn down with the process
}
