#pragma once
// A far form for the nature kit's models: each colour swatch of a model (its vertices share one UV)
// becomes a lathed shape about the vertical line through its middle, a few rings high, each ring's
// radius in each direction the farthest the swatch's surface reaches there. A tree's crown and
// trunk keep their colour, height and outline for a few dozen triangles in all.
#include "mesin/geometri/geometri.hpp"

namespace mesin::geometri {

struct UkuranBubut {
  int sisi = 6;    // directions round the axis
  int cincin = 4;  // rings from the swatch's foot to its top (at least 2)
};

// The far form of `mesh` (in its own frame; normals, UVs; no indices into `mesh`). The swatch with
// most triangles gets `utama`, the others `lain`; a swatch that has fewer triangles than its
// lathed shape would keep its own.
Mesh bentuk_bubut(const Mesh& mesh, UkuranBubut utama = {}, UkuranBubut lain = {4, 2});

}  // namespace mesin::geometri
