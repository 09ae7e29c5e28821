// Meshes from triangle lists, with flat or shared (smooth) normals.
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "mesin/geometri/geometri.hpp"

namespace mesin::geometri {
namespace {

// Without UVs a triangle is projected on the axis plane it faces most, one UV unit per metre, read
// upright from its front.
Vek2 uv_proyeksi(Vek3 p, Vek3 n) {
  const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ay >= ax && ay >= az) return {p.x, n.y > 0 ? p.z : -p.z};
  if (ax >= az) return {n.x > 0 ? -p.z : p.z, -p.y};
  return {n.z > 0 ? p.x : -p.x, -p.y};
}

// Exact bit patterns as keys: welding joins only vertices that are really the same point.
using Kunci3 = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
std::uint32_t bit(float f) {
  if (f == 0) f = 0;  // -0 and +0 are the same point
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}
Kunci3 kunci(Vek3 p) { return {bit(p.x), bit(p.y), bit(p.z)}; }

}  // namespace

Mesh dari_segitiga(std::span<const Vek3> titik, Normal normal, std::span<const Vek2> uv) {
  Mesh m;
  const bool ada_uv = uv.size() == titik.size();
  const std::size_t n = titik.size() / 3 * 3;

  if (normal == Normal::datar) {
    for (std::size_t i = 0; i < n; i += 3) {
      const Vek3 a = titik[i], b = titik[i + 1], c = titik[i + 2];
      const Vek3 nf = satuan(silang(b - a, c - a));
      if (panjang(nf) == 0) continue;  // zero area: nothing to draw, no direction to light
      for (std::size_t k = 0; k < 3; ++k) {
        const auto id = std::uint32_t(m.posisi.size());
        m.posisi.push_back(titik[i + k]);
        m.normal.push_back(nf);
        m.uv.push_back(ada_uv ? uv[i + k] : uv_proyeksi(titik[i + k], nf));
        m.indeks.push_back(id);
      }
    }
    hitung_batas(m);
    return m;
  }

  // Smooth: normals accumulate per position (so a UV seam does not show in the lighting), vertices are
  // shared per position and UV.
  std::map<Kunci3, Vek3> normal_di;
  for (std::size_t i = 0; i < n; i += 3) {
    const Vek3 a = titik[i], b = titik[i + 1], c = titik[i + 2];
    const Vek3 berbobot = silang(b - a, c - a);  // length is twice the area
    for (std::size_t k = 0; k < 3; ++k) normal_di[kunci(titik[i + k])] += berbobot;
  }
  std::map<std::tuple<Kunci3, std::uint32_t, std::uint32_t>, std::uint32_t> titik_ke;
  for (std::size_t i = 0; i < n; i += 3) {
    const Vek3 a = titik[i], b = titik[i + 1], c = titik[i + 2];
    const Vek3 nf = satuan(silang(b - a, c - a));
    if (panjang(nf) == 0) continue;
    for (std::size_t k = 0; k < 3; ++k) {
      const Vek3 p = titik[i + k];
      const Vek3 nh = satuan(normal_di[kunci(p)]);
      const Vek2 t = ada_uv ? uv[i + k] : uv_proyeksi(p, nh);
      const auto key = std::make_tuple(kunci(p), bit(t.x), bit(t.y));
      auto [it, baru] = titik_ke.try_emplace(key, std::uint32_t(m.posisi.size()));
      if (baru) {
        m.posisi.push_back(p);
        // Opposite faces meeting at a point can cancel out: fall back to this face's own normal.
        m.normal.push_back(panjang(nh) > 0 ? nh : nf);
        m.uv.push_back(t);
      }
      m.indeks.push_back(it->second);
    }
  }
  hitung_batas(m);
  return m;
}

}  // namespace mesin::geometri
