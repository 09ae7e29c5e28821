#pragma once
// Named events: lower parts raise them, upper parts subscribe. A subscription lives as long as the
// subscriber's `Lingkup`; handlers of subscribers that are gone are never called.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "mesin/inti/tugas.hpp"

namespace mesin {

template <class... Args>
class Sinyal {
 public:
  using Penangan = std::function<void(Args...)>;

  Sinyal() : _hidup(std::make_shared<bool>(true)) {}
  Sinyal(const Sinyal&) = delete;
  Sinyal& operator=(const Sinyal&) = delete;
  ~Sinyal() { *_hidup = false; }

  void sambung(const Lingkup& pelanggan, Penangan fn) { _daftar.push_back({pelanggan.nyawa(), std::move(fn)}); }

  // Handlers subscribed during the call wait for the next one. A handler may destroy the
  // emitter or other subscribers: both are checked before each call.
  void pancar(Args... args) {
    auto hidup = _hidup;
    const std::size_t n = _daftar.size();
    bool ada_mati = false;
    for (std::size_t i = 0; i < n; ++i) {
      auto nyawa = _daftar[i].nyawa.lock();
      if (!nyawa) {
        ada_mati = true;
        continue;
      }
      auto fn = _daftar[i].fn;  // the vector may grow inside the call
      fn(args...);
      if (!*hidup) return;
    }
    if (ada_mati) _bersihkan();
  }

  std::size_t jumlah() const {
    std::size_t n = 0;
    for (auto& l : _daftar) n += !l.nyawa.expired();
    return n;
  }

 private:
  struct Langganan {
    std::weak_ptr<char> nyawa;
    Penangan fn;
  };
  void _bersihkan() {
    std::erase_if(_daftar, [](const Langganan& l) { return l.nyawa.expired(); });
  }
  std::vector<Langganan> _daftar;
  std::shared_ptr<bool> _hidup;
};

}  // namespace mesin
