/*
 * Picks the triangles of a mesh that can face a box of eye positions, and merges vertices that are
 * bit-for-bit equal. The two jobs share no state: the first only reads the mesh and copies out
 * indices, the second rewrites the vertex streams and the index list in place. Merge first when
 * using both, since lists picked earlier still hold the old vertex numbers once a merge has
 * dropped some.
 */
#include "mesin/geometri/hadap.hpp"

namespace mesin::geometri {

std::vector<std::vector<std::uint32_t>> segitiga_menghadap(const Mesh& data, const std::vector<Batas>& wilayah,
                                                           float toleransi) {
  std::vector<std::vector<std::uint32_t>> keluar(wilayah.size());
  // Room for the whole index list per box, so no insert reallocates; the excess is given back at
  // the end.
  for (auto& k : keluar) k.reserve(data.indeks.size());
  for (std::size_t t = 0; t + 2 < data.indeks.size(); t += 3) {
    const Vek3 a = data.posisi[data.indeks[t]], b = data.posisi[data.indeks[t + 1]], c = data.posisi[data.indeks[t + 2]];
    const Vek3 n = silang(b - a, c - a);
    const float l = panjang(n);
    // `n` is not normalised, so the plane distances below come out multiplied by `l`, and the
    // tolerance is scaled to match. With 0.01, a corner 0.005 behind the plane gives -0.005 * l,
    // which is above -0.01 * l, and the triangle stays.
    const float batas = -toleransi * l;
    for (std::size_t w = 0; w < wilayah.size(); ++w) {
      const Batas& k = wilayah[w];
      // Which side of the plane a point lies on is linear in it: the box faces the front when
      // its corner furthest along the normal does.
      const Vek3 sudut{n.x >= 0 ? k.max.x : k.min.x, n.y >= 0 ? k.max.y : k.min.y, n.z >= 0 ? k.max.z : k.min.z};
      // A zero normal would give 0 > 0 and drop the triangle, so the length is tested first.
      if (l <= 0 || titik(sudut - a, n) > batas)
        keluar[w].insert(keluar[w].end(), {data.indeks[t], data.indeks[t + 1], data.indeks[t + 2]});
    }
  }
  for (auto& k : keluar) k.shrink_to_fit();
  return keluar;
}

std::vector<std::uint32_t> segitiga_menghadap(const Mesh& data, const Batas& wilayah, float toleransi) {
  return std::move(segitiga_menghadap(data, std::vector<Batas>{wilayah}, toleransi)[0]);
}

}  // namespace mesin::geometri

#include <array>
#include <cstring>
#include <unordered_map>

namespace mesin::geometri {

namespace {

// A vertex's attributes, as stored: equal when every bit is.
struct Titik {
  // Slots of a stream the mesh lacks stay zero in every key, so they never tell two vertices
  // apart.
  std::array<float, 16> f{};
  bool operator==(const Titik& o) const { return std::memcmp(f.data(), o.f.data(), sizeof f) == 0; }
};

struct HashTitik {
  std::size_t operator()(const Titik& t) const {
    // Mixes the raw bits, as the comparison does, so equal keys hash alike; 0.0 and -0.0 count as
    // different in both.
    std::uint64_t h = 1469598103934665603ull;
    for (float v : t.f) {
      std::uint32_t u;
      std::memcpy(&u, &v, sizeof u);
      h = (h ^ u) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
  }
};

}  // namespace

std::size_t satukan_titik(Mesh& data) {
  const std::size_t n = data.posisi.size();
  const bool ada_normal = data.normal.size() == n, ada_uv = data.uv.size() == n, ada_warna = data.warna.size() == n,
             ada_tangen = data.tangen.size() == n;
  std::unordered_map<Titik, std::uint32_t, HashTitik> nomor;
  nomor.reserve(n);
  // New index of each old vertex: for A, B, A, C this becomes 0, 1, 0, 2 and `simpan` 0, 1, 3.
  std::vector<std::uint32_t> ke(n);
  std::vector<std::uint32_t> simpan;  // the old index of each vertex kept
  for (std::size_t i = 0; i < n; ++i) {
    Titik t;
    const Vek3 p = data.posisi[i];
    t.f[0] = p.x, t.f[1] = p.y, t.f[2] = p.z;
    if (ada_normal) t.f[3] = data.normal[i].x, t.f[4] = data.normal[i].y, t.f[5] = data.normal[i].z;
    if (ada_uv) t.f[6] = data.uv[i].x, t.f[7] = data.uv[i].y;
    if (ada_warna) t.f[8] = data.warna[i].x, t.f[9] = data.warna[i].y, t.f[10] = data.warna[i].z, t.f[11] = data.warna[i].w;
    if (ada_tangen)
      t.f[12] = data.tangen[i].x, t.f[13] = data.tangen[i].y, t.f[14] = data.tangen[i].z, t.f[15] = data.tangen[i].w;
    auto [it, baru] = nomor.try_emplace(t, static_cast<std::uint32_t>(simpan.size()));
    if (baru) simpan.push_back(static_cast<std::uint32_t>(i));
    ke[i] = it->second;
  }
  // Nothing merged means `ke` maps each vertex to itself, so the mesh can stay untouched.
  if (simpan.size() == n) return 0;
  auto pilih = [&](auto& v, bool ada) {
    if (!ada) return;
    std::remove_reference_t<decltype(v)> baru;
    baru.reserve(simpan.size());
    for (std::uint32_t i : simpan) baru.push_back(v[i]);
    v = std::move(baru);
  };
  pilih(data.posisi, true);
  pilih(data.normal, ada_normal);
  pilih(data.uv, ada_uv);
  pilih(data.warna, ada_warna);
  pilih(data.tangen, ada_tangen);
  // Triangles keep their order and corners; `batas` still holds, as each dropped position survives
  // in its twin.
  for (auto& i : data.indeks) i = ke[i];
  return n - simpan.size();
}

}  // namespace mesin::geometri
