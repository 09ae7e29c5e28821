#pragma once
// Coroutine tasks that run on the frame loop's thread, and the owners that end them.
//
// A `Tugas<T>` is lazy: nothing runs until it is awaited by another task or handed to a `Lingkup`.
// A `Lingkup` owns the tasks it runs; destroying it destroys every pending task frame, so nothing
// ever resumes into a freed object. Declare an object's `Lingkup` as its LAST member so that its
// tasks end before the members they use are destroyed. Never destroy the `Lingkup` of the task that
// is running right now: ask the loop to do it at the end of the frame (`Putaran::di_akhir_bingkai`).
#include <coroutine>
#include <cstddef>
#include <exception>
#include <list>
#include <memory>
#include <optional>
#include <utility>

namespace mesin {

class Lingkup;

namespace rinci {

struct JanjiDasar {
  std::coroutine_handle<> lanjutan;  // the task awaiting this one, if any
  Lingkup* pemilik = nullptr;        // the owner of a top-level task
  std::list<std::coroutine_handle<>>::iterator posisi;

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct Akhir {
    bool await_ready() noexcept { return false; }
    template <class J>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<J> h) noexcept;
    void await_resume() noexcept {}
  };
  Akhir final_suspend() noexcept { return {}; }
  // Game code does not throw; an escaping exception is a programming error.
  void unhandled_exception() noexcept { std::terminate(); }
};

template <class T>
struct Janji : JanjiDasar {
  std::optional<T> nilai;
  void return_value(T v) { nilai.emplace(std::move(v)); }
  T ambil() { return std::move(*nilai); }
};

template <>
struct Janji<void> : JanjiDasar {
  void return_void() noexcept {}
  void ambil() noexcept {}
};

}  // namespace rinci

template <class T = void>
class [[nodiscard]] Tugas {
 public:
  struct promise_type : rinci::Janji<T> {
    Tugas get_return_object() { return Tugas(std::coroutine_handle<promise_type>::from_promise(*this)); }
  };
  using Pegangan = std::coroutine_handle<promise_type>;

  Tugas() = default;
  explicit Tugas(Pegangan h) : _h(h) {}
  Tugas(Tugas&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Tugas& operator=(Tugas&& o) noexcept {
    if (this != &o) {
      _buang();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Tugas(const Tugas&) = delete;
  Tugas& operator=(const Tugas&) = delete;
  ~Tugas() { _buang(); }

  bool sah() const { return static_cast<bool>(_h); }
  bool selesai() const { return !_h || _h.done(); }

  // Awaiting a task starts it and resumes the awaiting task when it finishes.
  bool await_ready() const noexcept { return !_h || _h.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> pemanggil) noexcept {
    _h.promise().lanjutan = pemanggil;
    return _h;
  }
  T await_resume() { return _h.promise().ambil(); }

  // For `Lingkup`: hands over the frame.
  Pegangan lepas() { return std::exchange(_h, {}); }

 private:
  void _buang() {
    if (_h) _h.destroy();
    _h = {};
  }
  Pegangan _h;
};

// The owner of running tasks, and a liveness token for subscriptions (`Sinyal`).
class Lingkup {
 public:
  Lingkup() : _nyawa(std::make_shared<char>(0)) {}
  Lingkup(const Lingkup&) = delete;
  Lingkup& operator=(const Lingkup&) = delete;
  ~Lingkup() { hentikan_semua(); }

  // Starts the task now (it runs until its first wait) and owns it until it finishes.
  template <class T>
  void jalankan(Tugas<T> tugas) {
    auto h = tugas.lepas();
    if (!h) return;
    auto& janji = h.promise();
    janji.pemilik = this;
    janji.posisi = _tugas.insert(_tugas.end(), h);
    h.resume();
  }

  // Ends every pending task (their frames are destroyed; they never resume).
  void hentikan_semua() {
    while (!_tugas.empty()) {
      auto h = _tugas.front();
      _tugas.pop_front();
      h.destroy();
    }
  }

  std::size_t jumlah_tugas() const { return _tugas.size(); }
  std::weak_ptr<char> nyawa() const { return _nyawa; }

 private:
  friend struct rinci::JanjiDasar;
  void _lepas(std::list<std::coroutine_handle<>>::iterator it) { _tugas.erase(it); }

  std::shared_ptr<char> _nyawa;
  std::list<std::coroutine_handle<>> _tugas;
};

template <class J>
std::coroutine_handle<> rinci::JanjiDasar::Akhir::await_suspend(std::coroutine_handle<J> h) noexcept {
  auto& janji = h.promise();
  if (janji.lanjutan) return janji.lanjutan;
  if (janji.pemilik) {
    // A finished top-level task frees itself.
    janji.pemilik->_lepas(janji.posisi);
    h.destroy();
  }
  return std::noop_coroutine();
}

}  // namespace mesin
