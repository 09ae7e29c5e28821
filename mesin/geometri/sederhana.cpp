/*
 * Shortens a mesh's triangle list by repeatedly sliding one position onto a neighbouring one and
 * dropping the faces that vanish. Vertices at the same point are first grouped into classes, and
 * each class gathers the planes of its faces as a quadric that prices any move. Passes then run
 * until one collapses nothing or the cap is reached: each ranks the cheapest move per class, and a
 * move is carried out when every face it reshapes passes the UV, normal and flip checks. The
 * output still indexes the input mesh's vertices, so no vertex data is created.
 */
#include "mesin/geometri/sederhana.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <tuple>
#include <unordered_map>

namespace mesin::geometri {

namespace {

// Sum of squared distances to planes: the error of moving a vertex whose faces were these planes.
struct Kuadrik {
  // Upper triangle of a symmetric 4x4 matrix; adding planes is plain addition, so two quadrics
  // merge without knowing their planes.
  double xx = 0, xy = 0, xz = 0, xw = 0, yy = 0, yz = 0, yw = 0, zz = 0, zw = 0, ww = 0;

  // (a, b, c) has to be of unit length, or the value is no longer a squared distance. Faces are
  // not weighted by area.
  void bidang(double a, double b, double c, double d) {
    xx += a * a, xy += a * b, xz += a * c, xw += a * d;
    yy += b * b, yz += b * c, yw += b * d;
    zz += c * c, zw += c * d, ww += d * d;
  }
  Kuadrik& operator+=(const Kuadrik& o) {
    xx += o.xx, xy += o.xy, xz += o.xz, xw += o.xw, yy += o.yy;
    yz += o.yz, yw += o.yw, zz += o.zz, zw += o.zw, ww += o.ww;
    return *this;
  }
  // Mixed terms count twice because just half the matrix is stored. For the plane y = 2, stored as
  // (0, 1, 0, -2), a point at y = 5 gives 25 - 20 + 4 = 9, the square of its distance 3.
  double nilai(Vek3 p) const {
    const double x = p.x, y = p.y, z = p.z;
    return xx * x * x + 2 * xy * x * y + 2 * xz * x * z + 2 * xw * x + yy * y * y + 2 * yz * y * z + 2 * yw * y +
           zz * z * z + 2 * zw * z + ww;
  }
};

// Two wedges of one corner may be swapped when their normals are this close (cos 60 degrees):
// farther apart is a hard edge the coarse copy would shade wrongly.
constexpr float NORMAL_SERUPA = 0.5f;
// Upper bound on passes, for meshes where some collapse keeps succeeding.
constexpr int PUTARAN_MAKS = 64;

// The smaller class goes in the high half, so both directions of an edge share a key: (7, 3) and
// (3, 7) both give 3 above 7. satu_putaran unpacks the halves again.
std::uint64_t kunci_sisi(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

struct KunciPosisi {
  std::array<std::uint32_t, 3> bit;
  bool operator==(const KunciPosisi&) const = default;
};
// Unsigned products wrap, which is fine for a hash; colliding positions are told apart by
// operator==.
struct HashPosisi {
  std::size_t operator()(const KunciPosisi& k) const {
    return (k.bit[0] * 73856093u) ^ (k.bit[1] * 19349663u) ^ (k.bit[2] * 83492791u);
  }
};

// Not normalised: the length is twice the area, so a zero vector marks a degenerate face.
Vek3 normal_segitiga(Vek3 a, Vek3 b, Vek3 c) { return silang(b - a, c - a); }

class Penyederhana {
 public:
  // Keeps a reference to the mesh, which must outlive this object.
  Penyederhana(const Mesh& m) : _m(m) {
    const std::size_t n = m.posisi.size();
    _kelas.resize(n);
    std::unordered_map<KunciPosisi, std::uint32_t, HashPosisi> peta;
    for (std::size_t v = 0; v < n; ++v) {
      const Vek3 p = m.posisi[v];
      // Adding 0.0f turns -0 into +0, so the two zeros get the same bits and land in one class.
      const KunciPosisi k{{std::bit_cast<std::uint32_t>(p.x + 0.0f), std::bit_cast<std::uint32_t>(p.y + 0.0f),
                           std::bit_cast<std::uint32_t>(p.z + 0.0f)}};
      auto [it, baru] = peta.try_emplace(k, static_cast<std::uint32_t>(_pos.size()));
      if (baru) {
        _pos.push_back(p);
        _irisan.emplace_back();
      }
      _kelas[v] = it->second;
      _irisan[it->second].push_back(static_cast<std::uint32_t>(v));
    }
    // An incomplete triple at the end of the list is ignored, and a triangle naming a vertex that
    // does not exist is skipped.
    for (std::size_t i = 0; i + 2 < m.indeks.size(); i += 3) {
      const std::array<std::uint32_t, 3> t{m.indeks[i], m.indeks[i + 1], m.indeks[i + 2]};
      if (t[0] >= n || t[1] >= n || t[2] >= n) continue;
      _tri.push_back(t);
    }
    _hidup.assign(_tri.size(), true);
    _mati.assign(_pos.size(), false);
    _q.resize(_pos.size());
    bangun_kuadrik();
  }

  std::vector<std::uint32_t> jalankan(float simpangan) {
    // Quadrics yield squared distances, so the limit is squared too: 0.5 becomes 0.25. Since a
    // cost is a sum of squares, staying under it keeps each single plane within `simpangan`.
    const double batas = static_cast<double>(simpangan) * simpangan;
    for (int putaran = 0; putaran < PUTARAN_MAKS; ++putaran)
      if (satu_putaran(batas) == 0) break;
    std::vector<std::uint32_t> keluar;
    for (std::size_t t = 0; t < _tri.size(); ++t)
      if (_hidup[t]) keluar.insert(keluar.end(), _tri[t].begin(), _tri[t].end());
    return keluar;
  }

 private:
  // Goes through the class, so a corner rewritten by runtuhkan reads its new position at once.
  Vek3 p(std::uint32_t v) const { return _pos[_kelas[v]]; }

  // Each face's plane goes to its corners; an open edge adds a plane standing on it, so borders
  // keep their outline.
  void bangun_kuadrik() {
    // Edges are counted between classes rather than vertices, so a UV or normal seam does not pass
    // for an open border.
    std::unordered_map<std::uint64_t, int> hitung;
    for (const auto& t : _tri)
      for (int k = 0; k < 3; ++k) ++hitung[kunci_sisi(_kelas[t[k]], _kelas[t[(k + 1) % 3]])];
    for (const auto& t : _tri) {
      const Vek3 a = p(t[0]), b = p(t[1]), c = p(t[2]);
      const Vek3 n = satuan(normal_segitiga(a, b, c));
      // A zero normal defines no plane.
      if (titik(n, n) == 0) continue;
      const double d = -titik(n, a);
      for (int k = 0; k < 3; ++k) _q[_kelas[t[k]]].bidang(n.x, n.y, n.z, d);
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t u = _kelas[t[k]], v = _kelas[t[(k + 1) % 3]];
        if (hitung[kunci_sisi(u, v)] != 1) continue;
        // Perpendicular to both the edge and the face normal: the plane holds the edge and stands
        // upright on the face, so leaving the border line sideways costs error.
        const Vek3 e = satuan(silang(_pos[v] - _pos[u], n));
        if (titik(e, e) == 0) continue;
        const double de = -titik(e, _pos[u]);
        _q[u].bidang(e.x, e.y, e.z, de);
        _q[v].bidang(e.x, e.y, e.z, de);
      }
    }
  }

  // The wedge of class `v` that can stand in for vertex `w`: same UV, nearest normal; -1 if none.
  long pengganti(std::uint32_t w, std::uint32_t v) const {
    long terbaik = -1;
    // Starting at the threshold with >= below accepts a dot product of exactly 0.5, and the last
    // of equal candidates wins.
    float dot_terbaik = NORMAL_SERUPA;
    const Vek2 uv = w < _m.uv.size() ? _m.uv[w] : Vek2{};
    const Vek3 nw = w < _m.normal.size() ? _m.normal[w] : Vek3{0, 1, 0};
    for (std::uint32_t c : _irisan[v]) {
      const Vek2 uc = c < _m.uv.size() ? _m.uv[c] : Vek2{};
      if (!(uc == uv)) continue;
      const float d = c < _m.normal.size() ? titik(_m.normal[c], nw) : 1.0f;
      if (d >= dot_terbaik) {
        dot_terbaik = d;
        terbaik = c;
      }
    }
    return terbaik;
  }

  // Moves class `u` onto class `v` when every face that stays keeps its side and its colours.
  bool runtuhkan(std::uint32_t u, std::uint32_t v) {
    // Replacements are only planned in this first loop, so a refusal halfway leaves the mesh
    // untouched.
    _ganti.clear();
    for (std::uint32_t t : _tri_kelas[u]) {
      if (!_hidup[t]) continue;
      const auto& tr = _tri[t];
      int sudut = -1;
      bool ada_v = false;
      for (int k = 0; k < 3; ++k) {
        if (_kelas[tr[k]] == u) sudut = k;
        if (_kelas[tr[k]] == v) ada_v = true;
      }
      if (sudut < 0 || ada_v) continue;  // gone or not this class's any more; or collapses away
      const long w = pengganti(tr[sudut], v);
      if (w < 0) return false;
      const Vek3 a = p(tr[0]), b = p(tr[1]), c = p(tr[2]);
      const Vek3 lama = normal_segitiga(a, b, c);
      Vek3 q[3] = {a, b, c};
      q[sudut] = _pos[v];
      const Vek3 baru = normal_segitiga(q[0], q[1], q[2]);
      // A dot product of zero or less means the face would turn by 90 degrees or more. A face that
      // already had no area fails here as well.
      if (titik(lama, baru) <= 0 || titik(baru, baru) == 0) return false;
      _ganti.emplace_back(t, sudut, static_cast<std::uint32_t>(w));
    }
    // Faces holding both classes would shrink to a line, so they die before the planned corners
    // are rewritten.
    for (std::uint32_t t : _tri_kelas[u]) {
      if (!_hidup[t]) continue;
      bool ada_u = false, ada_v = false;
      for (std::uint32_t x : _tri[t]) ada_u |= _kelas[x] == u, ada_v |= _kelas[x] == v;
      if (ada_u && ada_v) _hidup[t] = false;
    }
    for (auto [t, sudut, w] : _ganti) {
      _tri[t][sudut] = w;
      _tri_kelas[v].push_back(t);
    }
    // The surviving class inherits the planes, so later moves are still priced against the
    // original surface. Planes both ends held count twice, which can only raise the cost.
    _q[v] += _q[u];
    _mati[u] = true;
    return true;
  }

  // Gives the number of collapses made; zero tells jalankan to stop.
  int satu_putaran(double batas) {
    // Rebuilt each pass from the living faces, which discards entries made stale by earlier
    // collapses.
    _tri_kelas.assign(_pos.size(), {});
    std::unordered_map<std::uint64_t, int> hitung;
    for (std::uint32_t t = 0; t < _tri.size(); ++t) {
      if (!_hidup[t]) continue;
      for (int k = 0; k < 3; ++k) {
        _tri_kelas[_kelas[_tri[t][k]]].push_back(t);
        ++hitung[kunci_sisi(_kelas[_tri[t][k]], _kelas[_tri[t][(k + 1) % 3]])];
      }
    }
    // Open edges and edges of more than two faces: a class on one moves only along an open edge;
    // on the latter never.
    std::vector<char> tepi(_pos.size(), 0), kunci(_pos.size(), 0);
    for (auto [k, n] : hitung) {
      const auto a = static_cast<std::uint32_t>(k >> 32), b = static_cast<std::uint32_t>(k);
      if (n == 1) tepi[a] = tepi[b] = 1;
      if (n > 2) kunci[a] = kunci[b] = 1;
    }
    struct Calon {
      double biaya;
      std::uint32_t u, v;
    };
    std::vector<Calon> calon;
    // Starting at the limit means a move that costs more is never recorded, while one exactly at
    // it still is.
    std::vector<double> terbaik(_pos.size(), batas);
    std::vector<long> ke(_pos.size(), -1);
    for (auto [k, n] : hitung) {
      const auto a = static_cast<std::uint32_t>(k >> 32), b = static_cast<std::uint32_t>(k);
      // Each edge is tried in both directions, as the cost depends on which end stays.
      for (auto [u, v] : {std::pair{a, b}, std::pair{b, a}}) {
        if (kunci[u] || (tepi[u] && n != 1)) continue;
        const double biaya = _q[u].nilai(_pos[v]) + _q[v].nilai(_pos[v]);
        if (biaya <= terbaik[u]) terbaik[u] = biaya, ke[u] = v;
      }
    }
    for (std::uint32_t u = 0; u < _pos.size(); ++u)
      if (ke[u] >= 0) calon.push_back({terbaik[u], u, static_cast<std::uint32_t>(ke[u])});
    // Cheapest first; the class number settles ties, since std::sort does not keep equal elements
    // in order.
    std::sort(calon.begin(), calon.end(), [](const Calon& a, const Calon& b) {
      return a.biaya < b.biaya || (a.biaya == b.biaya && a.u < b.u);
    });
    std::vector<char> disentuh(_pos.size(), 0);
    int jadi = 0;
    for (const Calon& c : calon) {
      // Once an end took part in a collapse, its cost and faces have changed, so its other moves
      // wait for the next pass.
      if (disentuh[c.u] || disentuh[c.v] || _mati[c.u] || _mati[c.v]) continue;
      // A refused move marks neither end, so both remain free for later candidates.
      if (!runtuhkan(c.u, c.v)) continue;
      disentuh[c.u] = disentuh[c.v] = 1;
      ++jadi;
    }
    return jadi;
  }

  const Mesh& _m;
  std::vector<std::uint32_t> _kelas;                // vertex -> position class
  std::vector<Vek3> _pos;                           // per class
  std::vector<std::vector<std::uint32_t>> _irisan;  // per class: its vertices
  // Corners are vertex numbers of the mesh, not classes; _hidup runs parallel to this list.
  std::vector<std::array<std::uint32_t, 3>> _tri;
  std::vector<bool> _hidup;
  std::vector<bool> _mati;  // per class: collapsed away
  std::vector<Kuadrik> _q;
  std::vector<std::vector<std::uint32_t>> _tri_kelas;  // per class: faces touching it (may be stale)
  // Planned rewrites of one collapse: face, corner, new vertex.
  std::vector<std::tuple<std::uint32_t, int, std::uint32_t>> _ganti;
};

}  // namespace

std::vector<std::uint32_t> sederhanakan(const Mesh& mesh, float simpangan) {
  // Fewer than six indices is at most one whole triangle, with nothing to gain.
  if (simpangan <= 0 || mesh.indeks.size() < 6) return mesh.indeks;
  return Penyederhana(mesh).jalankan(simpangan);
}

std::vector<std::uint32_t> sederhanakan_dari_jauh(const Mesh& mesh, float jarak, float skala) {
  constexpr float SIMPANGAN_MIN = 0.02f;  // of the copy's size
  if (mesh.posisi.empty() || skala <= 0) return mesh.indeks;
  Vek3 lo = mesh.posisi[0], hi = lo;
  for (const Vek3& p : mesh.posisi) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // A pixel's size at that distance, brought into the mesh's own units: at 40 m and scale 2 it is
  // 0.0016 * 40 / 2 = 0.032.
  const float simpangan = PIKSEL_PER_METER * jarak / skala;
  // Size is the diagonal of the bounds. That 0.032 passes for a diagonal of 1 (minimum 0.02) but
  // not for 2 (minimum 0.04).
  if (simpangan < SIMPANGAN_MIN * panjang(hi - lo)) return mesh.indeks;
  return sederhanakan(mesh, simpangan);
}

}  // namespace mesin::geometri
