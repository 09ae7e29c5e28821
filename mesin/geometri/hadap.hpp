#pragma once
// Faces an eye can see from where it is known to be: a one-sided triangle whose back is turned to
// every point of a box is culled by the rasteriser wherever in the box the eye stands, so a list
// of the others draws the same picture from there for fewer triangles sent.
#include <cstdint>
#include <vector>

#include "mesin/geometri/geometri.hpp"

namespace mesin::geometri {

// The index list of `data`'s triangles whose front faces some point of `wilayah` (the box's
// corners, `toleransi` metres to spare), in their order. Degenerate triangles are kept.
std::vector<std::uint32_t> segitiga_menghadap(const Mesh& data, const Batas& wilayah, float toleransi = 0.01f);
// The same for many boxes at once (each triangle's plane found once): one list per box.
std::vector<std::vector<std::uint32_t>> segitiga_menghadap(const Mesh& data, const std::vector<Batas>& wilayah,
                                                           float toleransi = 0.01f);

}  // namespace mesin::geometri

namespace mesin::geometri {

// Merges vertices equal in every attribute (the pieces of a palette batch, whose UVs are one
// value per piece, share them wherever their quads meet), keeping the first's place; the index
// list follows. Gives the number of vertices dropped. Fewer vertices make the lists above
// shorter too: a mesh under 65536 takes 16-bit indices.
std::size_t satukan_titik(Mesh& data);

}  // namespace mesin::geometri
