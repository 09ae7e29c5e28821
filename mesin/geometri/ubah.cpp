// Placing, merging and finishing meshes.
#include <algorithm>
#include <cmath>

#include "mesin/geometri/geometri.hpp"

namespace mesin::geometri {

// Scale, then rotation, then shift: with scale 2, no rotation and a shift of 1, x = 3 becomes 7.
Vek3 terapkan(const Ubah& ubah, Vek3 titik) { return putar(ubah.rotasi, kali(ubah.skala, titik)) + ubah.posisi; }

Mesh diubah(const Mesh& mesh, const Ubah& ubah) {
  Mesh m = mesh;
  const Vek3 s = ubah.skala;
  const float det = s.x * s.y * s.z;
  // Negative when an odd number of axes is mirrored; a zero axis counts as not mirrored.
  const float arah = det < 0 ? -1.0f : 1.0f;
  // Normals take the inverse transpose of the scale; the cofactor form stays finite for a zero axis.
  const Vek3 kofaktor{s.y * s.z * arah, s.x * s.z * arah, s.x * s.y * arah};
  for (auto& p : m.posisi) p = terapkan(ubah, p);
  for (auto& n : m.normal) {
    // For scale (2, 1, 1) the cofactors are (1, 2, 2), the inverse scale times 2, so normal (1, 1,
    // 0) tilts to (1, 2, 0) before normalising.
    const Vek3 baru = satuan(putar(ubah.rotasi, kali(kofaktor, n)));
    // Two zero axes wipe out all the cofactors; the old normal is then kept rather than a zero
    // one.
    if (panjang(baru) > 0) n = baru;
  }
  for (auto& t : m.tangen) {
    // Tangents lie along the surface, so they take the plain scale, and their sign flips under
    // mirroring.
    const Vek3 arah_u = satuan(putar(ubah.rotasi, kali(s, {t.x, t.y, t.z})));
    t = {arah_u.x, arah_u.y, arah_u.z, t.w * arah};
  }
  if (det < 0) {
    // Mirroring reverses the winding; swapping two corners makes the front the front again.
    for (std::size_t i = 0; i + 2 < m.indeks.size(); i += 3) std::swap(m.indeks[i + 1], m.indeks[i + 2]);
  }
  hitung_batas(m);
  return m;
}

namespace {
void perluas(Batas& b, const Vek3 p) {
  b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
  b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
}
}  // namespace

void gabung(Mesh& ke, const Mesh& dari) {
  if (dari.posisi.empty()) return;
  const bool ke_kosong = ke.posisi.empty();
  const auto awal = std::uint32_t(ke.posisi.size());

  // Tangents survive only if both sides have them, as a partly filled array would not match the
  // vertices.
  if (ke_kosong || (!ke.tangen.empty() && !dari.tangen.empty())) {
    ke.tangen.insert(ke.tangen.end(), dari.tangen.begin(), dari.tangen.end());
  } else {
    ke.tangen.clear();
  }
  if (!ke.warna.empty() || !dari.warna.empty()) {
    // Runs before the positions grow, so white fills exactly the old vertices that had no colour.
    ke.warna.resize(ke.posisi.size(), Vek4{1, 1, 1, 1});
    if (dari.warna.empty()) ke.warna.resize(ke.posisi.size() + dari.posisi.size(), Vek4{1, 1, 1, 1});
    else ke.warna.insert(ke.warna.end(), dari.warna.begin(), dari.warna.end());
  }
  ke.posisi.insert(ke.posisi.end(), dari.posisi.begin(), dari.posisi.end());
  ke.normal.insert(ke.normal.end(), dari.normal.begin(), dari.normal.end());
  ke.uv.insert(ke.uv.end(), dari.uv.begin(), dari.uv.end());
  for (auto i : dari.indeks) ke.indeks.push_back(awal + i);
  // Grow the bounds by the appended points only, so merging many pieces stays linear.
  Batas b = ke_kosong ? Batas{dari.posisi.front(), dari.posisi.front()} : ke.batas;
  for (std::size_t i = awal; i < ke.posisi.size(); ++i) perluas(b, ke.posisi[i]);
  ke.batas = b;
}

void gabung(Mesh& ke, const Mesh& dari, const Ubah& ubah) { gabung(ke, diubah(dari, ubah)); }

void warnai(Mesh& mesh, Vek4 warna) { mesh.warna.assign(mesh.posisi.size(), warna); }

// Needs a normal and a UV for every vertex, since both are indexed without a check.
void hitung_tangen(Mesh& m) {
  const std::size_t n = m.posisi.size();
  std::vector<Vek3> arah_u(n), arah_v(n);
  for (std::size_t i = 0; i + 2 < m.indeks.size(); i += 3) {
    const auto a = m.indeks[i], b = m.indeks[i + 1], c = m.indeks[i + 2];
    const Vek3 e1 = m.posisi[b] - m.posisi[a], e2 = m.posisi[c] - m.posisi[a];
    const Vek2 d1 = m.uv[b] - m.uv[a], d2 = m.uv[c] - m.uv[a];
    const float det = d1.x * d2.y - d2.x * d1.y;
    // Nearly no area in UV space: the division below would blow up.
    if (std::fabs(det) < 1e-12f) continue;
    const float r = 1.0f / det;
    // Solves the edges for the directions in which u and v grow. Edges (2, 0, 0) and (0, 0, 3)
    // with UV steps (1, 0) and (0, 1) give exactly those two edges.
    const Vek3 su = (e1 * d2.y - e2 * d1.y) * r;
    const Vek3 sv = (e2 * d1.x - e1 * d2.x) * r;
    for (auto k : {a, b, c}) {
      arah_u[k] += su;
      arah_v[k] += sv;
    }
  }
  m.tangen.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vek3 nn = m.normal[i];
    // Removes the part along the normal, so the tangent lies across it.
    Vek3 t = satuan(arah_u[i] - nn * titik(nn, arah_u[i]));
    if (panjang(t) == 0) {
      // No usable UV gradient: any direction across the normal will do.
      t = satuan(silang(std::fabs(nn.y) < 0.99f ? Vek3{0, 1, 0} : Vek3{1, 0, 0}, nn));
    }
    // The sign records whether v runs with or against the cross product of normal and tangent, as
    // mirrored UVs turn it round.
    const float w = titik(silang(nn, t), arah_v[i]) < 0 ? -1.0f : 1.0f;
    m.tangen[i] = {t.x, t.y, t.z, w};
  }
}

void hitung_batas(Mesh& m) {
  if (m.posisi.empty()) {
    m.batas = {};
    return;
  }
  Batas b{m.posisi.front(), m.posisi.front()};
  for (const Vek3 p : m.posisi) perluas(b, p);
  m.batas = b;
}

// Takes `dari` over whole when `ke` is empty. Otherwise it appends, drops the tangents and leaves
// `ke.batas` as it was, so hitung_batas has to run before the bounds are relied on.
void tambahkan(Mesh& ke, Mesh&& dari) {
  if (ke.posisi.empty()) {
    ke = std::move(dari);
    return;
  }
  const auto awal = static_cast<std::uint32_t>(ke.posisi.size());
  if (!ke.warna.empty() || !dari.warna.empty()) {
    ke.warna.resize(ke.posisi.size(), Vek4{1, 1, 1, 1});
    if (dari.warna.empty()) dari.warna.assign(dari.posisi.size(), Vek4{1, 1, 1, 1});
    ke.warna.insert(ke.warna.end(), dari.warna.begin(), dari.warna.end());
  }
  ke.tangen.clear();
  ke.posisi.insert(ke.posisi.end(), dari.posisi.begin(), dari.posisi.end());
  ke.normal.insert(ke.normal.end(), dari.normal.begin(), dari.normal.end());
  ke.uv.insert(ke.uv.end(), dari.uv.begin(), dari.uv.end());
  // Appended indices shift by the old vertex count: with 10 vertices present, index 2 becomes 12.
  for (auto i : dari.indeks) ke.indeks.push_back(awal + i);
}

}  // namespace mesin::geometri
