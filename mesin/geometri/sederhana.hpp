#pragma once
// Coarser copies of a mesh for drawing it from afar: a new triangle list into the same vertices,
// so a far level costs its indices only.
#include <cstdint>
#include <vector>

#include "mesin/geometri/geometri.hpp"

namespace mesin::geometri {

// The triangles of a copy of `mesh` whose surface stays within `simpangan` (in the mesh's own
// units) of the original's: edges collapse onto one of their ends (quadric error, measured against
// every original face merged into the end that moves), never across a change of UV (a colour-map
// model's swatches keep their borders), never along a border's inside or flipping a triangle.
// Indices refer to `mesh.posisi`; with nothing to gain they are `mesh.indeks` unchanged.
std::vector<std::uint32_t> sederhanakan(const Mesh& mesh, float simpangan);

}  // namespace mesin::geometri
