#pragma once
// The one frame loop. Everything runs on its thread, in this order each frame:
//   input -> fixed physics ticks (60 per second) -> per-frame processing -> one poll of the
//   network io_context -> drawing -> end-of-frame work (removals, scene reload).
// Waits (`tunggu_*`) are awaitables for `Tugas` coroutines and resume at those points.
#include <condition_variable>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

#include "mesin/inti/asio.hpp"
#include "mesin/inti/sinyal.hpp"
#include "mesin/inti/tugas.hpp"

namespace mesin {

// What the loop draws into: the window. Absent in headless logic tests.
class Tampilan {
 public:
  virtual ~Tampilan() = default;
  virtual bool masukan() = 0;  // pumps input; false when the window asks to close
  virtual void gambar() = 0;
};

// The main scene: destroyed and built afresh on reload, while global objects live on.
class Adegan {
 public:
  virtual ~Adegan() = default;
};

namespace rinci {
// One suspended wait, living inside the waiting coroutine's frame. When that frame is destroyed
// the wait unlinks itself, so the loop never resumes it.
struct Penanti {
  std::coroutine_handle<> h;
  std::uint64_t sasaran = 0;  // frame or tick number
  double tenggat = 0;         // loop time
  std::list<Penanti*>* daftar = nullptr;
  std::list<Penanti*>::iterator posisi;
  Penanti() = default;
  Penanti(const Penanti&) = delete;
  Penanti& operator=(const Penanti&) = delete;
  ~Penanti() { lepas(); }
  void lepas() {
    if (daftar) daftar->erase(posisi);
    daftar = nullptr;
  }
};
struct TungguDasar;
}  // namespace rinci

class Putaran {
 public:
  static constexpr double DETIK_TIK = 1.0 / 60.0;
  static constexpr int TIK_MAKS_PER_BINGKAI = 8;  // a slow frame drops time instead of spiralling

  enum class Jenis { Bingkai, Tik, Detik, AkhirGambar };

  Putaran();
  ~Putaran();
  Putaran(const Putaran&) = delete;
  Putaran& operator=(const Putaran&) = delete;

  static Putaran& utama();

  boost::asio::io_context& io() { return _io; }
  double waktu() const { return _waktu; }
  std::uint64_t nomor_bingkai() const { return _bingkai; }
  std::uint64_t nomor_tik() const { return _tik; }
  double dt_bingkai() const { return _dt; }

  Sinyal<double> tik;      // every physics tick, with DETIK_TIK
  Sinyal<double> bingkai;  // every frame, with the frame's delta

  // Runs one whole frame that lasted `dt` seconds (tests drive the loop with this).
  void bingkai_sekali(double dt, Tampilan* layar = nullptr);
  // Runs in real time until `keluar` or the window closes. Returns the exit code.
  int jalankan(Tampilan* layar = nullptr);
  void keluar(int kode = 0);
  bool berhenti() const { return _keluar; }

  // Work for the end of this frame, after drawing (node removal, deferred destruction).
  void di_akhir_bingkai(std::function<void()> kerja);

  // The main scene and its reload: the maker builds a fresh scene; `muat_ulang_adegan` destroys
  // the current one at the end of the frame (ending every pending wait it owns) and builds anew.
  void atur_pembuat_adegan(std::function<std::unique_ptr<Adegan>()> pembuat);
  void muat_ulang_adegan();
  Adegan* adegan() { return _adegan.get(); }

  // Runs `kerja` on a background thread; `selesai` runs on the loop thread between frames.
  void kerja_latar(std::function<void()> kerja, std::function<void()> selesai);

 private:
  friend struct rinci::TungguDasar;  // files its wait
  void _daftar(rinci::Penanti& p, Jenis jenis);
  void _bangunkan(Jenis jenis);
  void _akhir_bingkai();
  void _pekerja();

  boost::asio::io_context _io;
  double _waktu = 0, _dt = 0, _tumpukan = 0;
  std::uint64_t _bingkai = 0, _tik = 0;
  bool _keluar = false;
  int _kode = 0;
  std::list<rinci::Penanti*> _antre[4];
  std::list<rinci::Penanti*> _siap;
  std::vector<std::function<void()>> _akhir;
  std::function<std::unique_ptr<Adegan>()> _pembuat;
  std::unique_ptr<Adegan> _adegan;
  bool _minta_muat_ulang = false;

  std::mutex _kunci;
  std::condition_variable _ada_kerja;
  std::deque<std::function<void()>> _kerja;
  std::vector<std::thread> _pekerja_latar;
  bool _tutup_pekerja = false;
};

namespace rinci {
struct TungguDasar {
  Putaran::Jenis jenis;
  std::uint64_t jumlah = 1;
  double detik = 0;
  Penanti penanti;
  TungguDasar(Putaran::Jenis j, std::uint64_t n, double s = 0) : jenis(j), jumlah(n), detik(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    auto& p = Putaran::utama();
    penanti.h = h;
    switch (jenis) {
      case Putaran::Jenis::Bingkai:
      case Putaran::Jenis::AkhirGambar:
        penanti.sasaran = p.nomor_bingkai() + jumlah;
        break;
      case Putaran::Jenis::Tik:
        penanti.sasaran = p.nomor_tik() + jumlah;
        break;
      case Putaran::Jenis::Detik:
        penanti.tenggat = p.waktu() + detik;
        break;
    }
    p._daftar(penanti, jenis);
  }
  void await_resume() const noexcept {}
};
}  // namespace rinci

// The next frame's processing (n = 1) or the n-th one from now.
inline rinci::TungguDasar tunggu_bingkai(std::uint64_t n = 1) { return {Putaran::Jenis::Bingkai, n < 1 ? 1 : n, 0}; }
// After the n-th physics tick from now.
inline rinci::TungguDasar tunggu_tik(std::uint64_t n = 1) { return {Putaran::Jenis::Tik, n < 1 ? 1 : n}; }
// Loop time: resumes in the first frame whose time reaches now + s.
inline rinci::TungguDasar tunggu_detik(double s) { return {Putaran::Jenis::Detik, 1, s}; }
// After the next frame has been drawn (captures read the finished image here).
inline rinci::TungguDasar tunggu_akhir_gambar() { return {Putaran::Jenis::AkhirGambar, 1}; }

namespace rinci {
template <class... Args>
using HasilOperasi = std::conditional_t<
    sizeof...(Args) == 0, void,
    std::conditional_t<sizeof...(Args) == 1, std::tuple_element_t<0, std::tuple<Args..., int>>, std::tuple<Args...>>>;

template <class... Args>
struct KeadaanOperasi {
  std::coroutine_handle<> h;
  std::optional<std::tuple<std::decay_t<Args>...>> hasil;
  bool sedang_mulai = false;
};

template <class Pemula, class... Args>
struct TungguOperasi {
  Pemula pemula;
  std::shared_ptr<KeadaanOperasi<Args...>> s;

  TungguOperasi(Pemula p) : pemula(std::move(p)), s(std::make_shared<KeadaanOperasi<Args...>>()) {}
  TungguOperasi(TungguOperasi&&) = default;
  ~TungguOperasi() {
    if (s) s->h = {};  // the operation may still complete: it finds nobody to resume
  }
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h) {
    s->h = h;
    s->sedang_mulai = true;
    pemula([s = s](Args... a) {
      if (!s->h) return;
      s->hasil.emplace(std::forward<Args>(a)...);
      if (s->sedang_mulai) return;  // completed inside the starter: await_suspend resumes
      // Resume from the loop, never inside the completion handler: the task may well destroy or
      // reuse the object whose callback is running right now.
      boost::asio::post(Putaran::utama().io(), [s] {
        if (s->h) std::exchange(s->h, {}).resume();
      });
    });
    s->sedang_mulai = false;
    if (s->hasil) {
      s->h = {};
      return false;
    }
    return true;
  }
  HasilOperasi<Args...> await_resume() {
    if constexpr (sizeof...(Args) == 0) {
      return;
    } else if constexpr (sizeof...(Args) == 1) {
      return std::move(std::get<0>(*s->hasil));
    } else {
      return std::move(*s->hasil);
    }
  }
};

template <class T>
struct TungguLatar {
  std::function<T()> kerja;
  struct Keadaan {
    std::coroutine_handle<> h;
    std::optional<T> hasil;
  };
  std::shared_ptr<Keadaan> s = std::make_shared<Keadaan>();
  ~TungguLatar() {
    if (s) s->h = {};
  }
  TungguLatar(std::function<T()> k) : kerja(std::move(k)) {}
  TungguLatar(TungguLatar&&) = default;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    s->h = h;
    auto hasil = std::make_shared<std::optional<T>>();
    Putaran::utama().kerja_latar([k = std::move(kerja), hasil] { hasil->emplace(k()); },
                                 [s = s, hasil] {
                                   if (!s->h) return;
                                   s->hasil = std::move(*hasil);
                                   std::exchange(s->h, {}).resume();
                                 });
  }
  T await_resume() { return std::move(*s->hasil); }
};
}  // namespace rinci

// The completion of an asynchronous operation: `pemula` receives a handler to pass to any Asio
// operation (or any callback API) and the task resumes with the handler's arguments: nothing,
// the single value, or a tuple. If the task is destroyed first, the completion is dropped.
//   auto [ec, n] = co_await tunggu_operasi<boost::system::error_code, std::size_t>(
//       [&](auto selesai) { socket.async_read_some(buf, selesai); });
//
// GCC 12 destroys non-trivially-destructible temporaries of a co_await expression twice (a lambda
// with by-value captures, an aggregate built in place). Starters must therefore capture by
// reference only: name anything else in a local first. The assertion keeps that from slipping.
template <class... Args, class Pemula>
auto tunggu_operasi(Pemula pemula) {
  static_assert(std::is_trivially_destructible_v<Pemula>,
                "capture by reference only in a co_await expression (GCC 12 destroys such temporaries twice)");
  return rinci::TungguOperasi<Pemula, Args...>(std::move(pemula));
}

// Runs `kerja` on a background thread and resumes on the loop thread with its result (not void).
// It takes a named callable (an lvalue, moved from): a temporary with captures in a co_await
// expression would be destroyed twice by GCC 12 (see tunggu_operasi).
//   auto baca = [jalur] { return muat(jalur); };
//   auto data = co_await tunggu_latar(baca);
template <class F>
auto tunggu_latar(F& kerja) {
  using T = std::invoke_result_t<F&>;
  static_assert(!std::is_void_v<T>, "background work hands back a result");
  return rinci::TungguLatar<T>(std::function<T()>(std::move(kerja)));
}

}  // namespace mesin
