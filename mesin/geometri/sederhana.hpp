#pragma once
// Coarser copies of a mesh for drawing it from afar: a new triangle list into the same vertices,
// so a far level costs its indices only.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "mesin/geometri/geometri.hpp"

namespace mesin::geometri {

// The triangles of a copy of `mesh` whose surface stays within `simpangan` (in the mesh's own
// units) of the original's: edges collapse onto one of their ends (quadric error, measured against
// every original face merged into the end that moves), never across a change of UV (a colour-map
// model's swatches keep their borders), never along a border's inside or flipping a triangle.
// Indices refer to `mesh.posisi`; with nothing to gain they are `mesh.indeks` unchanged.
std::vector<std::uint32_t> sederhanakan(const Mesh& mesh, float simpangan);

// Far levels of the nature kit's models, in metres from a batch's bounds: past each, copies that
// stay within about a pixel of a 1280x720 view with a 60 degree field (1.6 mm per metre).
inline constexpr float PIKSEL_PER_METER = 0.0016f;
inline constexpr float JENJANG_SEDERHANA[] = {20.0f, 40.0f, 80.0f};
inline constexpr std::size_t N_JENJANG_SEDERHANA = std::size(JENJANG_SEDERHANA);

// The triangles of a copy scaled by `skala` seen from `jarak` metres or farther: within a pixel,
// or all of them where a pixel is under 2% of the copy's size (the kit's models are coarse for
// their size: below that a copy loses a few percent at most, not worth the time).
std::vector<std::uint32_t> sederhanakan_dari_jauh(const Mesh& mesh, float jarak, float skala);

}  // namespace mesin::geometri
