/*
 * Drives the frame loop: bingkai_sekali advances the clock, fires ticks, resumes due waits, polls
 * the network, draws and runs the queued work, and jalankan repeats it in real time. _daftar files
 * a wait in the list for its kind, and _bangunkan moves due ones to _siap before resuming them.
 * Background threads take jobs from _kerja under _kunci, and each job's follow-up is posted to
 * _io, so it runs on the loop thread during the poll.
 */
#include "mesin/inti/putaran.hpp"

#include <algorithm>
#include <chrono>

namespace mesin {

namespace {
Putaran* g_utama = nullptr;
constexpr int PEKERJA_LATAR = 2;
}  // namespace

Putaran::Putaran() {
  // The first loop built becomes the main one; later ones do not displace it.
  if (!g_utama) g_utama = this;
  for (int i = 0; i < PEKERJA_LATAR; ++i) _pekerja_latar.emplace_back([this] { _pekerja(); });
}

Putaran::~Putaran() {
  // The scene goes first, while the lists its pending waits unlink from still exist.
  _adegan.reset();
  {
    std::lock_guard kunci(_kunci);
    _tutup_pekerja = true;
  }
  _ada_kerja.notify_all();
  for (auto& t : _pekerja_latar) t.join();
  // Waits that outlive the loop are detached, or their destructors would erase from lists that are
  // gone.
  for (auto& antre : _antre)
    for (auto* p : antre) p->daftar = nullptr;
  if (g_utama == this) g_utama = nullptr;
}

Putaran& Putaran::utama() {
  static Putaran cadangan;  // made on first use when no loop was created explicitly
  return g_utama ? *g_utama : cadangan;
}

void Putaran::_daftar(rinci::Penanti& p, Jenis jenis) {
  p.lepas();
  auto& antre = _antre[static_cast<int>(jenis)];
  if (jenis == Jenis::Detik) {
    // Kept sorted by deadline; equal deadlines keep the order they were asked in.
    auto it = std::find_if(antre.begin(), antre.end(), [&](auto* q) { return q->tenggat > p.tenggat; });
    p.posisi = antre.insert(it, &p);
  } else {
    p.posisi = antre.insert(antre.end(), &p);
  }
  p.daftar = &antre;
}

void Putaran::_bangunkan(Jenis jenis) {
  auto& antre = _antre[static_cast<int>(jenis)];
  const bool waktu = jenis == Jenis::Detik;
  const std::uint64_t kini = jenis == Jenis::Tik ? _tik : _bingkai;
  // Move the due waits to the ready list first: waits made while resuming wait for the next round.
  for (auto it = antre.begin(); it != antre.end();) {
    auto* p = *it;
    const bool jatuh_tempo = waktu ? p->tenggat <= _waktu + 1e-9 : p->sasaran <= kini;
    if (!jatuh_tempo) {
      // The deadline list is sorted, so the first wait not yet due ends the search; the other
      // lists must be walked to the end.
      if (waktu) break;
      ++it;
      continue;
    }
    it = antre.erase(it);
    p->posisi = _siap.insert(_siap.end(), p);
    p->daftar = &_siap;
  }
  while (!_siap.empty()) {
    auto* p = _siap.front();
    _siap.pop_front();
    p->daftar = nullptr;
    p->h.resume();  // may destroy other ready waits: they unlink themselves from _siap
  }
}

void Putaran::bingkai_sekali(double dt, Tampilan* layar) {
  dt = std::max(0.0, dt);
  _dt = dt;
  ++_bingkai;
  _waktu += dt;

  // The cap is 8 ticks, about 0.133 s: a frame of 0.5 s runs 8 ticks and the rest of its time is
  // dropped.
  _tumpukan = std::min(_tumpukan + dt, TIK_MAKS_PER_BINGKAI * DETIK_TIK);
  while (_tumpukan + 1e-9 >= DETIK_TIK) {
    _tumpukan -= DETIK_TIK;
    ++_tik;
    tik.pancar(DETIK_TIK);
    _bangunkan(Jenis::Tik);
  }

  bingkai.pancar(dt);
  _bangunkan(Jenis::Bingkai);
  _bangunkan(Jenis::Detik);

  _io.poll();
  // A poll that runs out of work leaves the context stopped, and without the restart later polls
  // would do nothing.
  _io.restart();

  if (layar) layar->gambar();
  _bangunkan(Jenis::AkhirGambar);

  _akhir_bingkai();
}

void Putaran::_akhir_bingkai() {
  // Work queued by this work runs at the end of the next frame.
  auto kerja = std::move(_akhir);
  _akhir.clear();
  for (auto& k : kerja) k();
  if (_minta_muat_ulang && _pembuat) {
    // Cleared before the maker runs, so a reload asked for while building is kept for the next
    // frame.
    _minta_muat_ulang = false;
    _adegan.reset();
    _adegan = _pembuat();
  }
}

int Putaran::jalankan(Tampilan* layar) {
  using Jam = std::chrono::steady_clock;
  auto sebelum = Jam::now();
  while (!_keluar) {
    if (layar && !layar->masukan()) break;
    auto kini = Jam::now();
    double dt = std::chrono::duration<double>(kini - sebelum).count();
    sebelum = kini;
    bingkai_sekali(dt, layar);
    // No window paces the loop here, so the pause keeps it from spinning.
    if (!layar) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return _kode;
}

void Putaran::keluar(int kode) {
  _keluar = true;
  _kode = kode;
}

void Putaran::di_akhir_bingkai(std::function<void()> kerja) { _akhir.push_back(std::move(kerja)); }

void Putaran::atur_pembuat_adegan(std::function<std::unique_ptr<Adegan>()> pembuat) {
  _pembuat = std::move(pembuat);
  _adegan = _pembuat ? _pembuat() : nullptr;
}

void Putaran::muat_ulang_adegan() { _minta_muat_ulang = true; }

void Putaran::kerja_latar(std::function<void()> kerja, std::function<void()> selesai) {
  {
    std::lock_guard kunci(_kunci);
    _kerja.push_back([this, kerja = std::move(kerja), selesai = std::move(selesai)]() mutable {
      // Runs on a worker with `_kunci` released, so a long job does not hold up the queue.
      kerja();
      boost::asio::post(_io, std::move(selesai));
    });
  }
  _ada_kerja.notify_one();
}

void Putaran::_pekerja() {
  for (;;) {
    std::function<void()> k;
    {
      std::unique_lock kunci(_kunci);
      _ada_kerja.wait(kunci, [&] { return _tutup_pekerja || !_kerja.empty(); });
      // Jobs still queued at shutdown are dropped; only those already running are finished.
      if (_tutup_pekerja) return;
      k = std::move(_kerja.front());
      _kerja.pop_front();
    }
    k();
  }
}

}  // namespace mesin
