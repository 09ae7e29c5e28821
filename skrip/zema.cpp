/*
 * Moves the wallet between memory and its settings file: the constructor loads it, and a granted
 * coin or mission is written back at once. Both grants take the same path: day check, duplicate
 * test, list entry and reward together, then the save. The day check has to come first, or an
 * entry from yesterday would refuse today's grant. The summary just formats what is in memory.
 */
#include "skrip/zema.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "mesin/inti/setelan.hpp"
#include "mesin/inti/sistem.hpp"

namespace skrip {
namespace {

constexpr const char* BAGIAN = "zema";

// Entries that are not text are left out.
std::vector<std::string> daftar_teks(const mesin::Daftar& d) {
  std::vector<std::string> hasil;
  for (auto& n : d)
    if (auto* s = n.sebagai<std::string>()) hasil.push_back(*s);
  return hasil;
}

mesin::Daftar ke_daftar(const std::vector<std::string>& v) { return mesin::Daftar(v.begin(), v.end()); }

bool berisi(const std::vector<std::string>& v, std::string_view id) {
  return std::find(v.begin(), v.end(), id) != v.end();
}

}  // namespace

Zema::Zema(std::string berkas) : _berkas(std::move(berkas)) {
  const auto jalur = mesin::Sistem::direktori_data() / _berkas;
  mesin::Setelan s;
  if (s.muat(jalur)) {
    saldo = s.bulat(BAGIAN, "saldo", 0);
    tanggal = s.teks(BAGIAN, "tanggal", "");
    koin_ambil = daftar_teks(s.daftar(BAGIAN, "koin"));
    misi_selesai = daftar_teks(s.daftar(BAGIAN, "misi"));
    toko_dikunjungi = daftar_teks(s.daftar(BAGIAN, "toko"));
  } else {
    std::error_code ec;
    // A file that is there but would not load is marked for simpan(); a missing one just means a
    // new wallet with balance 0.
    _berkas_rusak = std::filesystem::exists(jalur, ec);
  }
  _cek_hari();
}

void Zema::_cek_hari() {
  std::string hari_ini = mesin::Sistem::tanggal_lokal();
  // Any other date counts, an earlier one too. A new wallet has an empty date and passes through
  // here as well; the balance stays.
  if (hari_ini == tanggal) return;
  tanggal = std::move(hari_ini);
  koin_ambil.clear();
  misi_selesai.clear();
  toko_dikunjungi.clear();
}

bool Zema::simpan() {
  const auto jalur = mesin::Sistem::direktori_data() / _berkas;
  if (_berkas_rusak) {
    // The unreadable wallet stays beside the new one, so a balance lost to damage can be recovered.
    std::error_code ec;
    auto cadangan = jalur;
    cadangan += ".rusak";
    // Has to happen before the new file is written to the same path. A failed rename is ignored.
    std::filesystem::rename(jalur, cadangan, ec);
    _berkas_rusak = false;
  }
  mesin::Setelan s;
  s.atur(BAGIAN, "saldo", mesin::Nilai(saldo));
  s.atur(BAGIAN, "tanggal", mesin::Nilai(tanggal));
  s.atur(BAGIAN, "koin", mesin::Nilai(ke_daftar(koin_ambil)));
  s.atur(BAGIAN, "misi", mesin::Nilai(ke_daftar(misi_selesai)));
  s.atur(BAGIAN, "toko", mesin::Nilai(ke_daftar(toko_dikunjungi)));
  return s.simpan(jalur);
}

bool Zema::ambil_koin(std::string_view id) {
  _cek_hari();
  if (berisi(koin_ambil, id)) return false;
  koin_ambil.emplace_back(id);
  saldo += NILAI_KOIN;
  simpan();
  return true;
}

std::optional<Misi> Zema::selesai(std::string_view id) {
  _cek_hari();
  if (berisi(misi_selesai, id)) return std::nullopt;
  for (const Misi& m : MISI) {
    if (id != m.id) continue;
    misi_selesai.emplace_back(id);
    saldo += m.hadiah;
    simpan();
    return m;
  }
  return std::nullopt;
}

std::string Zema::ringkasan() const {
  char baris[256];
  std::snprintf(baris, sizeof baris, "TODAY'S MISSIONS  ·  balance %lld ZEMA", static_cast<long long>(saldo));
  std::string teks = baris;
  for (const Misi& m : MISI) {
    std::snprintf(baris, sizeof baris, "%s  %s  (+%d)", berisi(misi_selesai, m.id) ? "[v]" : "[  ]", m.teks, m.hadiah);
    teks.append("\n").append(baris);
  }
  std::snprintf(baris, sizeof baris, "City coins today: %zu", koin_ambil.size());
  teks.append("\n").append(baris);
  return teks;
}

}  // namespace skrip
