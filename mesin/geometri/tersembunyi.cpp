/*
 * Removes triangles that lie inside a registered solid or pressed against it, then packs the
 * vertices left over. The tambah functions store each solid with its inverse map, axis scales and
 * bounds, and list it in a horizontal grid. buang collects the solids near a piece from that grid,
 * tests each triangle in the solid's own frame, and rewrites the mesh if something was dropped. It
 * sees just the solids added so far, so all of them should be in before the first piece is
 * processed.
 */
#include "mesin/geometri/tersembunyi.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mesin::geometri {

namespace {

// Grid of the solids' footprints: a piece looks only at the solids over the cells it covers.
constexpr float PETAK = 4.0f;
// How deep the ground hides what lies under it (metres): nothing is built deeper.
constexpr float DALAM_TANAH = 1000.0f;

Vek3 terapkan(const Afin& m, Vek3 p) { return m.x * p.x + m.y * p.y + m.z * p.z + m.t; }

// The determinant limit is absolute: a uniform scale of 1e-7 gives 1e-21 and counts as singular.
// The map returned then sends every point to a huge x, so inside tests fail instead of dividing by
// zero.
Afin kebalikan(const Afin& m) {
  // Rows of the inverse of the 3x3 part are the cross products of its columns over the determinant.
  const Vek3 r0 = silang(m.y, m.z), r1 = silang(m.z, m.x), r2 = silang(m.x, m.y);
  const float det = titik(m.x, r0);
  if (std::abs(det) < 1e-20f) return {Vek3{}, Vek3{}, Vek3{}, Vek3{std::numeric_limits<float>::max(), 0, 0}};
  const Vek3 a = r0 / det, b = r1 / det, c = r2 / det;
  Afin k;
  // a, b and c are rows of the inverse, while Afin stores columns, hence the transposition.
  k.x = {a.x, b.x, c.x};
  k.y = {a.y, b.y, c.y};
  k.z = {a.z, b.z, c.z};
  // Undoes the shift after the inverse is applied: for a pure move of 5 along x this is -5.
  k.t = -(k.x * m.t.x + k.y * m.t.y + k.z * m.t.z);
  return k;
}

Batas batas_dipetakan(const Afin& m, const Batas& b) {
  // Starts inside out, so the first corner sets both ends.
  Batas h{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
          {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
           std::numeric_limits<float>::lowest()}};
  // The bits of i choose the corner: 5 (binary 101) takes max x, min y, max z. An affine map keeps
  // the box within the hull of its mapped corners, so eight points suffice even when rotated.
  for (int i = 0; i < 8; ++i) {
    const Vek3 p = terapkan(m, {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z});
    h.min = {std::min(h.min.x, p.x), std::min(h.min.y, p.y), std::min(h.min.z, p.z)};
    h.max = {std::max(h.max.x, p.x), std::max(h.max.y, p.y), std::max(h.max.z, p.z)};
  }
  return h;
}

bool memuat(const Batas& luar, const Batas& dalam, float tepi) {
  return dalam.min.x >= luar.min.x - tepi && dalam.min.y >= luar.min.y - tepi && dalam.min.z >= luar.min.z - tepi &&
         dalam.max.x <= luar.max.x + tepi && dalam.max.y <= luar.max.y + tepi && dalam.max.z <= luar.max.z + tepi;
}

bool bersinggungan(const Batas& a, const Batas& b, float tepi) {
  return a.min.x <= b.max.x + tepi && b.min.x <= a.max.x + tepi && a.min.y <= b.max.y + tepi &&
         b.min.y <= a.max.y + tepi && a.min.z <= b.max.z + tepi && b.min.z <= a.max.z + tepi;
}

// Rounds down rather than towards zero: -1 m belongs to cell -1, where a bare cast would merge it
// with cell 0.
int petak(float v) { return static_cast<int>(std::floor(v / PETAK)); }

}  // namespace

void Tersembunyi::_tambah(Padat p) {
  // Taken before the push, so it is the index the solid is about to get. Bounds from x = 3 to x =
  // 9 enter cells 0, 1 and 2.
  const auto i = static_cast<std::uint32_t>(_padat.size());
  for (int x = petak(p.batas.min.x); x <= petak(p.batas.max.x); ++x)
    for (int z = petak(p.batas.min.z); z <= petak(p.batas.max.z); ++z) _petak[{x, z}].push_back(i);
  _padat.push_back(p);
}

void Tersembunyi::tambah_kotak(int pemilik, const Afin& ke_batch, Batas lokal) {
  Padat p{Jenis::kotak, pemilik, kebalikan(ke_batch), {panjang(ke_batch.x), panjang(ke_batch.y), panjang(ke_batch.z)},
          lokal, batas_dipetakan(ke_batch, lokal)};
  // The scales are divisors in _di_dalam, so a solid flattened along an axis is left out.
  if (p.skala.x <= 0 || p.skala.y <= 0 || p.skala.z <= 0) return;
  _tambah(p);
}

void Tersembunyi::tambah_silinder(int pemilik, const Afin& ke_batch, float r_bawah, float r_atas, float tinggi) {
  // One radius may be zero, which makes a cone.
  if (r_bawah < 0 || r_atas < 0 || tinggi <= 0) return;
  const float r = std::max(r_bawah, r_atas), h = tinggi / 2;
  Padat p{Jenis::silinder,
          pemilik,
          kebalikan(ke_batch),
          {panjang(ke_batch.x), panjang(ke_batch.y), panjang(ke_batch.z)},
          {{r_bawah, -h, 0}, {r_atas, h, 0}},
          batas_dipetakan(ke_batch, {{-r, -h, -r}, {r, h, r}})};
  if (p.skala.x <= 0 || p.skala.y <= 0 || p.skala.z <= 0) return;
  _tambah(p);
}

void Tersembunyi::tambah_tanah(int pemilik, const Afin& ke_batch, Batas lokal) {
  const float s = panjang(ke_batch.y);
  if (s <= 0) return;
  // The depth is in metres and `lokal` in the piece's own units: at a Y scale of 2 the box reaches
  // 500 units down. The top stays where it was.
  lokal.min.y = lokal.max.y - DALAM_TANAH / s;
  tambah_kotak(pemilik, ke_batch, lokal);
}

bool Tersembunyi::_di_dalam(const Padat& p, Vek3 titik, float tepi) const {
  // The test runs in the solid's own frame, so the margin in metres is divided by the scale of
  // each axis: 0.001 m at scale 2 is 0.0005 units.
  const Vek3 l = terapkan(p.ke_lokal, titik);
  if (p.jenis == Jenis::kotak)
    return l.x >= p.lokal.min.x - tepi / p.skala.x && l.x <= p.lokal.max.x + tepi / p.skala.x &&
           l.y >= p.lokal.min.y - tepi / p.skala.y && l.y <= p.lokal.max.y + tepi / p.skala.y &&
           l.z >= p.lokal.min.z - tepi / p.skala.z && l.z <= p.lokal.max.z + tepi / p.skala.z;
  const float h = p.lokal.max.y;
  if (std::abs(l.y) > h + tepi / p.skala.y) return false;
  // Runs from 0 at the bottom to 1 at the top; the clamp keeps a point within the margin beyond a
  // cap from extrapolating the radius. With radii 2 and 1, a point at mid height gets k = 0.5 and
  // radius 1.5.
  const float k = (std::clamp(l.y, -h, h) + h) / (2 * h);
  const float r = p.lokal.min.x + (p.lokal.max.x - p.lokal.min.x) * k;
  // Across a squashed disc the margin counts in its narrower direction when it is allowed, its
  // wider when it is demanded: either way never more inside than the point is.
  const float s = tepi > 0 ? std::max(p.skala.x, p.skala.z) : std::min(p.skala.x, p.skala.z);
  return std::hypot(l.x, l.z) <= r + tepi / s;
}

bool Tersembunyi::_tersembunyi(const Padat& p, Vek3 a, Vek3 b, Vek3 c, bool dua_sisi) const {
  // Both solid kinds are convex, so three corners inside put the whole triangle inside, give or
  // take the tolerance.
  if (!_di_dalam(p, a, TOLERANSI) || !_di_dalam(p, b, TOLERANSI) || !_di_dalam(p, c, TOLERANSI)) return false;
  // Inside a convex solid with all its corners; a triangle on the surface is hidden only when its
  // front looks into the solid (facing out, it is the solid's own outside).
  const Vek3 n = silang(b - a, c - a);
  const float luas = panjang(n);
  if (luas <= 0) return false;
  // A step of 2 mm from the centre along the front. It must land at least 0.5 mm deep: a face on
  // the surface looking in does, one looking out ends up outside and is kept.
  const Vek3 depan = n * (2 * TOLERANSI / luas);
  const Vek3 g = (a + b + c) / 3.0f;
  if (!_di_dalam(p, g + depan, -TOLERANSI / 2)) return false;
  // For a two-sided piece the back probe must be inside too, so a triangle lying on the surface
  // stays.
  return !dua_sisi || _di_dalam(p, g - depan, -TOLERANSI / 2);
}

std::size_t Tersembunyi::buang(Mesh& data, int pemilik, bool dua_sisi) const {
  if (data.indeks.empty() || _padat.empty()) return 0;
  // The bounds choose the grid cells, so they are refreshed first; tambahkan, for one, can leave
  // them behind the positions.
  hitung_batas(data);
  // The solids near the piece, once.
  std::vector<std::uint32_t> calon;
  for (int x = petak(data.batas.min.x); x <= petak(data.batas.max.x); ++x)
    for (int z = petak(data.batas.min.z); z <= petak(data.batas.max.z); ++z)
      if (auto it = _petak.find({x, z}); it != _petak.end())
        for (std::uint32_t i : it->second)
          if (_padat[i].pemilik != pemilik && bersinggungan(_padat[i].batas, data.batas, TOLERANSI))
            calon.push_back(i);
  if (calon.empty()) return 0;
  // A solid spanning several cells is found once per cell; sorting brings the repeats together for
  // unique.
  std::sort(calon.begin(), calon.end());
  calon.erase(std::unique(calon.begin(), calon.end()), calon.end());

  std::vector<std::uint32_t> sisa;
  sisa.reserve(data.indeks.size());
  for (std::size_t t = 0; t + 2 < data.indeks.size(); t += 3) {
    const Vek3 a = data.posisi[data.indeks[t]], b = data.posisi[data.indeks[t + 1]], c = data.posisi[data.indeks[t + 2]];
    const Batas bt{{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})},
                   {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})}};
    bool hilang = false;
    // One solid has to hide the whole triangle; one covered by two solids jointly is kept. The
    // bounds check is a cheap filter before the point tests.
    for (std::uint32_t i : calon)
      if (memuat(_padat[i].batas, bt, TOLERANSI) && _tersembunyi(_padat[i], a, b, c, dua_sisi)) {
        hilang = true;
        break;
      }
    if (!hilang) sisa.insert(sisa.end(), {data.indeks[t], data.indeks[t + 1], data.indeks[t + 2]});
  }
  const std::size_t dibuang = (data.indeks.size() - sisa.size()) / 3;
  // With nothing dropped the vertex arrays stay as they are, including vertices no triangle uses.
  if (dibuang == 0) return 0;

  // The vertices still used, in their order.
  constexpr std::uint32_t TIDAK = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> baru(data.posisi.size(), TIDAK);
  std::uint32_t n = 0;
  // New numbers are given at first use: indices 7, 2, 7 become 0, 1, 0.
  for (std::uint32_t& i : sisa) {
    if (baru[i] == TIDAK) baru[i] = n++;
    i = baru[i];
  }
  auto padatkan = [&](auto& v) {
    // An attribute without one entry per vertex, such as empty tangents, is left alone. The
    // comparison uses `baru`, which keeps the old vertex count after the positions have shrunk.
    if (v.size() != baru.size()) return;
    std::remove_reference_t<decltype(v)> w(n);
    for (std::size_t i = 0; i < baru.size(); ++i)
      if (baru[i] != TIDAK) w[baru[i]] = v[i];
    v = std::move(w);
  };
  padatkan(data.posisi);
  padatkan(data.normal);
  padatkan(data.uv);
  padatkan(data.tangen);
  padatkan(data.warna);
  data.indeks = std::move(sisa);
  hitung_batas(data);
  return dibuang;
}

}  // namespace mesin::geometri
