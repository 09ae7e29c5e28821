#pragma once
// Rate limits as sliding windows: at most `batas` events within any `jendela`. The clock is a
// plain function so that tests can step time by hand.
//
// Typical use:
//   JendelaGeser chat(5, 10s);                  // one sender's chat
//   if (!chat.boleh()) return refuse();
//   PembatasPerKunci masuk(20, 60s);            // sign-ins, one window per address
//   if (!masuk.boleh(alamat)) return refuse();
#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

using JamPembatas = std::chrono::steady_clock;
using SumberWaktu = JamPembatas::time_point (*)();

inline JamPembatas::time_point waktu_nyata() { return JamPembatas::now(); }

class JendelaGeser {
 public:
  JendelaGeser(std::size_t batas, JamPembatas::duration jendela, SumberWaktu jam = waktu_nyata)
      : _batas(batas), _jendela(jendela), _jam(jam) {}

  // Counts the event and gives true when fewer than `batas` fell within the last window.
  // A refused event is not counted, so a flood does not lock the sender out for longer.
  bool boleh() { return boleh_pada(_jam()); }
  bool boleh_pada(JamPembatas::time_point kini) {
    lupakan(kini);
    if (_n >= _batas) return false;
    if (_cincin.size() < _batas) _cincin.resize(_batas);  // once, at the first event
    _cincin[(_awal + _n) % _batas] = kini;
    ++_n;
    return true;
  }
  // True when nothing of the window is left (the entry can be dropped).
  bool kosong_pada(JamPembatas::time_point kini) const {
    return _n == 0 || kini - _cincin[(_awal + _n - 1) % _batas] >= _jendela;
  }

 private:
  void lupakan(JamPembatas::time_point kini) {
    while (_n > 0 && kini - _cincin[_awal] >= _jendela) _awal = (_awal + 1) % _batas, --_n;
  }
  std::size_t _batas;
  JamPembatas::duration _jendela;
  SumberWaktu _jam;
  // The events of the window, oldest at `_awal`: a ring of `_batas` (the most a window holds),
  // so counting a message allocates nothing (it runs for every socket message).
  std::vector<JamPembatas::time_point> _cincin;
  std::size_t _awal = 0, _n = 0;
};

// One window per key (an address, a user id). Idle keys are swept now and then, so the memory
// follows the number of recent senders, not of every sender ever seen.
class PembatasPerKunci {
 public:
  PembatasPerKunci(std::size_t batas, JamPembatas::duration jendela, SumberWaktu jam = waktu_nyata)
      : _batas(batas), _jendela(jendela), _jam(jam) {}

  bool boleh(std::string_view kunci) {
    const auto kini = _jam();
    if (++_sejak_sapu >= 1024) sapu(kini);
    auto it = _per_kunci.find(std::string(kunci));
    if (it == _per_kunci.end()) it = _per_kunci.emplace(std::string(kunci), JendelaGeser(_batas, _jendela, _jam)).first;
    return it->second.boleh_pada(kini);
  }
  std::size_t jumlah_kunci() const { return _per_kunci.size(); }

 private:
  void sapu(JamPembatas::time_point kini) {
    _sejak_sapu = 0;
    std::erase_if(_per_kunci, [&](auto& e) { return e.second.kosong_pada(kini); });
  }
  std::size_t _batas;
  JamPembatas::duration _jendela;
  SumberWaktu _jam;
  std::size_t _sejak_sapu = 0;
  std::unordered_map<std::string, JendelaGeser> _per_kunci;
};

}  // namespace server
