#include "mesin/aset/pemuat.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>

#include "mesin/aset/data_model.hpp"
#include "mesin/aset/gambar.hpp"
#include "mesin/inti/putaran.hpp"

namespace mesin {

namespace {

std::string akhiran(const std::string& jalur) {
  auto t = jalur.find_last_of('.');
  if (t == std::string::npos) return {};
  std::string a = jalur.substr(t + 1);
  std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
  return a;
}

// What a worker hands back: decoded data, not yet engine resources.
struct Mentah {
  std::shared_ptr<DataModel> model;
  std::shared_ptr<DataGambar> gambar;
  std::string galat;
};

// The worker's result and its finished flag: the flag is set (release) after the result is written,
// so the main thread sees the file as decoded at its very next poll, not a loop turn later.
struct Kiriman {
  Mentah mentah;
  std::atomic<bool> siap{false};
};

struct Entri {
  Pemuat::Status status = Pemuat::Status::SEDANG;
  std::shared_ptr<Kiriman> kiriman;  // read by the main thread only once `siap` is set
  std::shared_ptr<Aset> hasil;
  std::string galat;
};

// Main thread only: workers write into their own `Mentah`, handed over by the loop.
std::map<std::string, Entri>& daftar() {
  static auto& d = *new std::map<std::string, Entri>;
  return d;
}

Mentah urai(const std::string& jalur) {
  Mentah m;
  if (Pemuat::adalah_model(jalur)) {
    m.model = baca_gltf(jalur, m.galat);
  } else if (Pemuat::adalah_gambar(jalur)) {
    auto g = std::make_shared<DataGambar>();
    if (tekstur_dikenal(jalur) || baca_gambar(jalur, *g, m.galat)) {
      g->kunci = jalur;
      m.gambar = g;
    }
  } else {
    m.galat = "jenis berkas tidak dikenal";
  }
  return m;
}

std::shared_ptr<Aset> jadikan(const std::string& jalur, const Mentah& m, std::string& galat) {
  if (!m.galat.empty()) {
    galat = m.galat;
    return nullptr;
  }
  auto a = std::make_shared<Aset>();
  a->jalur = jalur;
  if (m.model) {
    a->model = Model::buat(*m.model, galat);
    if (!a->model) return nullptr;
  } else if (m.gambar) {
    try {
      a->tekstur = buat_tekstur(*m.gambar);
    } catch (const std::exception& e) {
      galat = e.what();
    }
    if (!a->tekstur) {
      if (galat.empty()) galat = "tekstur tidak dibuat";
      return nullptr;
    }
  } else {
    galat = "kosong";
    return nullptr;
  }
  return a;
}

}  // namespace

bool Pemuat::adalah_model(const std::string& jalur) {
  auto a = akhiran(jalur);
  return a == "glb" || a == "gltf";
}

bool Pemuat::adalah_gambar(const std::string& jalur) {
  auto a = akhiran(jalur);
  return a == "png" || a == "jpg" || a == "jpeg";
}

std::size_t Pemuat::jumlah() { return daftar().size(); }

bool Pemuat::minta(const std::string& jalur) {
  auto& d = daftar();
  if (d.count(jalur)) return false;
  auto k = std::make_shared<Kiriman>();
  d[jalur].kiriman = k;
  Putaran::utama().kerja_latar(
      [jalur, k] {
        k->mentah = urai(jalur);
        k->siap.store(true, std::memory_order_release);
      },
      [] {});
  return true;
}

Pemuat::Status Pemuat::status(const std::string& jalur) {
  auto& d = daftar();
  auto it = d.find(jalur);
  if (it == d.end()) return Status::TIDAK_DIMINTA;
  Entri& e = it->second;
  if (e.status == Status::SEDANG && e.kiriman->siap.load(std::memory_order_acquire)) {
    e.hasil = jadikan(jalur, e.kiriman->mentah, e.galat);
    e.kiriman.reset();
    e.status = e.hasil ? Status::SELESAI : Status::GAGAL;
  }
  return e.status;
}

std::shared_ptr<Aset> Pemuat::ambil(const std::string& jalur, std::string* galat) {
  auto& d = daftar();
  auto it = d.find(jalur);
  if (it == d.end() || status(jalur) == Status::SEDANG) return nullptr;
  auto hasil = it->second.hasil;
  if (galat) *galat = it->second.galat;
  d.erase(it);
  return hasil;
}

std::shared_ptr<Aset> Pemuat::muat(const std::string& jalur, std::string* galat) {
  std::string e;
  auto a = jadikan(jalur, urai(jalur), e);
  if (galat) *galat = e;
  return a;
}

}  // namespace mesin
