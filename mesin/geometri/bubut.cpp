#include "mesin/geometri/bubut.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace mesin::geometri {

namespace {

constexpr float DUA_PI = 2 * std::numbers::pi_v<float>;
// Points sampled on each triangle (barycentric steps per edge): a low-poly face spans several
// directions and rings, and its corners alone would leave some of them empty.
constexpr int LANGKAH_SAMPEL = 5;
// A ring's reach is measured within this share of the rings' spacing above and below it: nearer
// its own height than the whole slab, which would flatten a round crown's top into a barrel's.
constexpr float PITA_CINCIN = 0.25f;
// A swatch whose reach swings more than this between directions is drawn with twice of them.
constexpr float RUNCING_JARI = 1.6f;

int jumlah_segitiga_bubut(UkuranBubut u) { return u.sisi * (u.cincin - 1) * 2 + u.sisi; }

struct Kotak {
  Vek3 lo, hi;
};

// Calls `fn(ring, point)` for the points sampled on a swatch's surface within a ring's band.
template <typename Fn>
void tiap_sampel(const Mesh& m, const std::vector<std::uint32_t>& segitiga, int cincin, const Kotak& b, Fn&& fn) {
  const float tinggi = std::max(b.hi.y - b.lo.y, 1e-4f);
  for (std::size_t t = 0; t + 2 < segitiga.size(); t += 3) {
    const Vek3 a = m.posisi[segitiga[t]], bb = m.posisi[segitiga[t + 1]], c = m.posisi[segitiga[t + 2]];
    for (int i = 0; i <= LANGKAH_SAMPEL; ++i)
      for (int j = 0; i + j <= LANGKAH_SAMPEL; ++j) {
        const float wa = static_cast<float>(i) / LANGKAH_SAMPEL, wb = static_cast<float>(j) / LANGKAH_SAMPEL;
        const Vek3 p = a * wa + bb * wb + c * (1 - wa - wb);
        const float tingkat = (p.y - b.lo.y) / tinggi * static_cast<float>(cincin - 1);
        const int ring = static_cast<int>(std::lround(tingkat));
        if (std::abs(tingkat - static_cast<float>(ring)) > PITA_CINCIN) continue;
        fn(std::clamp(ring, 0, cincin - 1), p);
      }
  }
}

// Each ring's middle (x, z): that of the bounds of what its band cuts, so a leaning or bent trunk
// is lathed along its own line, not round the middle of all its bounds. A ring its band misses
// takes its neighbours' mean.
std::vector<Vek2> tengah_cincin(const Mesh& m, const std::vector<std::uint32_t>& segitiga, int cincin, const Kotak& b) {
  std::vector<Vek2> lo(static_cast<std::size_t>(cincin), {1e30f, 1e30f}),
      hi(static_cast<std::size_t>(cincin), {-1e30f, -1e30f});
  tiap_sampel(m, segitiga, cincin, b, [&](int j, Vek3 p) {
    auto& l = lo[static_cast<std::size_t>(j)];
    auto& h = hi[static_cast<std::size_t>(j)];
    l = {std::min(l.x, p.x), std::min(l.y, p.z)};
    h = {std::max(h.x, p.x), std::max(h.y, p.z)};
  });
  const Vek2 semua{(b.lo.x + b.hi.x) / 2, (b.lo.z + b.hi.z) / 2};
  std::vector<Vek2> c(static_cast<std::size_t>(cincin), semua);
  std::vector<bool> ada(static_cast<std::size_t>(cincin), false);
  for (std::size_t j = 0; j < c.size(); ++j)
    if (lo[j].x <= hi[j].x) {
      c[j] = (lo[j] + hi[j]) * 0.5f;
      ada[j] = true;
    }
  for (std::size_t j = 0; j < c.size(); ++j)
    if (!ada[j]) {
      const Vek2 bawah = j > 0 ? c[j - 1] : semua, atas = j + 1 < c.size() ? c[j + 1] : semua;
      c[j] = (bawah + atas) * 0.5f;
    }
  return c;
}

// The farthest reach of a swatch's surface per ring and direction round its ring's middle: ring j,
// direction k at index j * sisi + k; -1 where nothing reaches.
std::vector<float> jangkauan(const Mesh& m, const std::vector<std::uint32_t>& segitiga, int sisi, int cincin,
                             const Kotak& b, const std::vector<Vek2>& tengah) {
  std::vector<float> r(static_cast<std::size_t>(sisi * cincin), -1.0f);
  auto sel = [&](int j, int k) -> float& { return r[static_cast<std::size_t>(j * sisi + (k % sisi + sisi) % sisi)]; };
  tiap_sampel(m, segitiga, cincin, b, [&](int ring, Vek3 p) {
    const float dx = p.x - tengah[static_cast<std::size_t>(ring)].x,
                dz = p.z - tengah[static_cast<std::size_t>(ring)].y;
    float sudut = std::atan2(dz, dx);
    if (sudut < 0) sudut += DUA_PI;
    const int arah = static_cast<int>(std::lround(sudut / DUA_PI * static_cast<float>(sisi)));
    float& s = sel(ring, arah);
    s = std::max(s, std::hypot(dx, dz));
  });
  return r;
}

// How far a ring's reach swings between directions, at the ring where it swings most (directions
// nothing reaches count as none): about 1 for a round crown, well over for a palm's fronds.
float runcing(const std::vector<float>& r, int sisi, int cincin) {
  float paling = 1;
  for (int j = 0; j < cincin; ++j) {
    float besar = 0, jumlah = 0;
    for (int k = 0; k < sisi; ++k) {
      const float v = std::max(r[static_cast<std::size_t>(j * sisi + k)], 0.0f);
      besar = std::max(besar, v);
      jumlah += v;
    }
    if (jumlah > 0) paling = std::max(paling, besar * static_cast<float>(sisi) / jumlah);
  }
  return paling;
}

// Fills what nothing reached. Between spokes that is a gap, kept at the ring's smallest reach;
// on a round swatch it is a sparse face's miss, filled from the larger neighbour so it leaves no
// dent.
void isi_kosong(std::vector<float>& r, int sisi, int cincin, bool berjari) {
  auto sel = [&](int j, int k) -> float& { return r[static_cast<std::size_t>(j * sisi + (k % sisi + sisi) % sisi)]; };
  // A ring no sample reached takes the mean of its neighbours'.
  for (int j = 0; j < cincin; ++j) {
    bool kosong = true;
    for (int k = 0; k < sisi; ++k) kosong &= sel(j, k) < 0;
    if (!kosong) continue;
    for (int k = 0; k < sisi; ++k) {
      const float bawah = j > 0 ? std::max(sel(j - 1, k), 0.0f) : 0.0f;
      const float atas = j + 1 < cincin ? std::max(sel(j + 1, k), 0.0f) : 0.0f;
      sel(j, k) = (bawah + atas) / 2;
    }
  }
  for (int j = 0; j < cincin; ++j) {
    float terbesar = 0, terkecil = 1e30f;
    for (int k = 0; k < sisi; ++k) {
      terbesar = std::max(terbesar, sel(j, k));
      if (sel(j, k) >= 0) terkecil = std::min(terkecil, sel(j, k));
    }
    std::vector<float> baris(static_cast<std::size_t>(sisi));
    for (int k = 0; k < sisi; ++k) {
      const float tetangga = std::max(sel(j, k - 1), sel(j, k + 1));
      const float isi = berjari ? terkecil : (tetangga >= 0 ? tetangga : terbesar);
      baris[static_cast<std::size_t>(k)] = sel(j, k) >= 0 ? sel(j, k) : isi;
    }
    for (int k = 0; k < sisi; ++k) sel(j, k) = baris[static_cast<std::size_t>(k)];
  }
}

// Appends one swatch's lathed shape to `ke`. A swatch that reaches out in spokes (fronds) gets
// twice the directions, so the spokes stay apart.
void bubut_satu(const Mesh& m, const std::vector<std::uint32_t>& segitiga, UkuranBubut u, Vek2 uv, Mesh& ke) {
  int sisi = std::max(u.sisi, 3);
  const int cincin = std::max(u.cincin, 2);
  Vek3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (std::uint32_t i : segitiga) {
    const Vek3 p = m.posisi[i];
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  const float tinggi = std::max(hi.y - lo.y, 1e-4f);
  const std::vector<Vek2> tengah = tengah_cincin(m, segitiga, cincin, {lo, hi});
  std::vector<float> r = jangkauan(m, segitiga, 2 * sisi, cincin, {lo, hi}, tengah);
  const bool berjari = runcing(r, 2 * sisi, cincin) > RUNCING_JARI;
  if (berjari) sisi *= 2;
  else r = jangkauan(m, segitiga, sisi, cincin, {lo, hi}, tengah);
  isi_kosong(r, sisi, cincin, berjari);
  auto sel = [&](int j, int k) { return r[static_cast<std::size_t>(j * sisi + (k % sisi + sisi) % sisi)]; };

  const auto awal = static_cast<std::uint32_t>(ke.posisi.size());
  for (int j = 0; j < cincin; ++j) {
    const float y = lo.y + tinggi * static_cast<float>(j) / static_cast<float>(cincin - 1);
    for (int k = 0; k < sisi; ++k) {
      const float sudut = DUA_PI * static_cast<float>(k) / static_cast<float>(sisi);
      const Vek2 c = tengah[static_cast<std::size_t>(j)];
      ke.posisi.push_back({c.x + sel(j, k) * std::cos(sudut), y, c.y + sel(j, k) * std::sin(sudut)});
    }
  }
  const auto puncak = static_cast<std::uint32_t>(ke.posisi.size());
  ke.posisi.push_back({tengah.back().x, hi.y, tengah.back().y});
  const std::size_t n_titik = ke.posisi.size() - awal;
  ke.normal.resize(ke.posisi.size(), Vek3{});
  ke.uv.resize(ke.posisi.size(), uv);
  // Wound to face away from the axis (or up, for the top), whatever the directions' order.
  auto segitiga_luar = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const bool atas = c == puncak;
    const Vek3 pa = ke.posisi[a], pb = ke.posisi[b], pc = ke.posisi[c];
    Vek3 n = silang(pb - pa, pc - pa);
    const Vek3 tengah_segitiga = (pa + pb + pc) / 3;
    // Away from the middles of the rings it spans.
    Vek2 sumbu{};
    for (std::uint32_t i : {a, b, c})
      sumbu = sumbu + tengah[std::min<std::size_t>((i - awal) / static_cast<std::uint32_t>(sisi), tengah.size() - 1)] *
                          (1.0f / 3);
    const Vek3 luar = atas ? Vek3{0, 1, 0} : tengah_segitiga - Vek3{sumbu.x, tengah_segitiga.y, sumbu.y};
    if (titik(n, luar) < 0) {
      std::swap(b, c);
      n = -n;
    }
    if (panjang(n) <= 0) return;
    ke.indeks.insert(ke.indeks.end(), {a, b, c});
    // The top's slope would turn the rim's normals up and light the sides as brightly as the top.
    for (std::uint32_t i : {a, b, c})
      if (!atas || i == puncak) ke.normal[i] += n;
  };
  auto id = [&](int j, int k) { return awal + static_cast<std::uint32_t>(j * sisi + k % sisi); };
  for (int j = 0; j + 1 < cincin; ++j)
    for (int k = 0; k < sisi; ++k) {
      segitiga_luar(id(j, k), id(j + 1, k + 1), id(j, k + 1));
      segitiga_luar(id(j, k), id(j + 1, k), id(j + 1, k + 1));
    }
  for (int k = 0; k < sisi; ++k) segitiga_luar(id(cincin - 1, k), id(cincin - 1, k + 1), puncak);
  for (std::size_t i = 0; i < n_titik; ++i) ke.normal[awal + i] = satuan(ke.normal[awal + i]);
  if (panjang(ke.normal[puncak]) <= 0) ke.normal[puncak] = {0, 1, 0};
}

}  // namespace

Mesh bentuk_bubut(const Mesh& mesh, UkuranBubut utama, UkuranBubut lain) {
  Mesh ke;
  // Triangles by swatch: the UV of their first corner.
  std::map<std::pair<float, float>, std::vector<std::uint32_t>> swatch;
  for (std::size_t t = 0; t + 2 < mesh.indeks.size(); t += 3) {
    const std::uint32_t a = mesh.indeks[t];
    const Vek2 uv = a < mesh.uv.size() ? mesh.uv[a] : Vek2{};
    auto& daftar = swatch[{uv.x, uv.y}];
    daftar.insert(daftar.end(), {mesh.indeks[t], mesh.indeks[t + 1], mesh.indeks[t + 2]});
  }
  std::size_t terbanyak = 0;
  for (const auto& [uv, daftar] : swatch) terbanyak = std::max(terbanyak, daftar.size());
  bool utama_dipakai = false;
  for (const auto& [uv, daftar] : swatch) {
    const bool ini_utama = !utama_dipakai && daftar.size() == terbanyak;
    utama_dipakai |= ini_utama;
    const UkuranBubut u = ini_utama ? utama : lain;
    if (daftar.size() / 3 <= static_cast<std::size_t>(jumlah_segitiga_bubut(u))) {
      // Cheaper as it is: its own triangles.
      for (std::uint32_t i : daftar) {
        ke.indeks.push_back(static_cast<std::uint32_t>(ke.posisi.size()));
        ke.posisi.push_back(mesh.posisi[i]);
        ke.normal.push_back(i < mesh.normal.size() ? mesh.normal[i] : Vek3{0, 1, 0});
        ke.uv.push_back(i < mesh.uv.size() ? mesh.uv[i] : Vek2{});
      }
      continue;
    }
    bubut_satu(mesh, daftar, u, {uv.first, uv.second}, ke);
  }
  if (!mesh.tangen.empty()) ke.tangen.assign(ke.posisi.size(), Vek4{1, 0, 0, 1});
  if (!mesh.warna.empty()) ke.warna.assign(ke.posisi.size(), Vek4{1, 1, 1, 1});
  hitung_batas(ke);
  return ke;
}

}  // namespace mesin::geometri
