#include "mesin/geometri/hadap.hpp"

namespace mesin::geometri {

std::vector<std::uint32_t> segitiga_menghadap(const Mesh& data, const Batas& wilayah, float toleransi) {
  std::vector<std::uint32_t> keluar;
  keluar.reserve(data.indeks.size());
  const Batas& w = wilayah;
  for (std::size_t t = 0; t + 2 < data.indeks.size(); t += 3) {
    const Vek3 a = data.posisi[data.indeks[t]], b = data.posisi[data.indeks[t + 1]], c = data.posisi[data.indeks[t + 2]];
    const Vek3 n = silang(b - a, c - a);
    const float l = panjang(n);
    bool menghadap = l <= 0;
    // Which side of the plane a point lies on is linear in it: the box faces the front when its
    // corner furthest along the normal does.
    if (!menghadap) {
      const Vek3 sudut{n.x >= 0 ? w.max.x : w.min.x, n.y >= 0 ? w.max.y : w.min.y, n.z >= 0 ? w.max.z : w.min.z};
      menghadap = titik(sudut - a, n) > -toleransi * l;
    }
    if (menghadap) keluar.insert(keluar.end(), {data.indeks[t], data.indeks[t + 1], data.indeks[t + 2]});
  }
  return keluar;
}

}  // namespace mesin::geometri

#include <cstring>
#include <string>
#include <unordered_map>

namespace mesin::geometri {

std::size_t satukan_titik(Mesh& data) {
  const std::size_t n = data.posisi.size();
  const bool ada_normal = data.normal.size() == n, ada_uv = data.uv.size() == n, ada_warna = data.warna.size() == n,
             ada_tangen = data.tangen.size() == n;
  std::unordered_map<std::string, std::uint32_t> nomor;
  nomor.reserve(n);
  std::vector<std::uint32_t> ke(n);
  std::vector<std::uint32_t> simpan;  // the old index of each vertex kept
  std::string kunci;
  for (std::size_t i = 0; i < n; ++i) {
    kunci.assign(reinterpret_cast<const char*>(&data.posisi[i]), sizeof(Vek3));
    if (ada_normal) kunci.append(reinterpret_cast<const char*>(&data.normal[i]), sizeof(Vek3));
    if (ada_uv) kunci.append(reinterpret_cast<const char*>(&data.uv[i]), sizeof(Vek2));
    if (ada_warna) kunci.append(reinterpret_cast<const char*>(&data.warna[i]), sizeof(Vek4));
    if (ada_tangen) kunci.append(reinterpret_cast<const char*>(&data.tangen[i]), sizeof(Vek4));
    auto [it, baru] = nomor.try_emplace(kunci, static_cast<std::uint32_t>(simpan.size()));
    if (baru) simpan.push_back(static_cast<std::uint32_t>(i));
    ke[i] = it->second;
  }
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
  for (auto& i : data.indeks) i = ke[i];
  return n - simpan.size();
}

}  // namespace mesin::geometri
