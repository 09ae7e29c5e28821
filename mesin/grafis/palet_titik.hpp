#pragma once
// Values that differ from piece to piece carried on the vertices, so the batcher no longer splits
// a cell by them: the glow of palette pieces, and the tint of textured pieces.
//
// One material for palette pieces of any glow: the glow energy rides on the vertices, as the
// second coordinate of the palette lookup, so the batcher no longer splits a cell by it. The
// palette is one texel high, clamped and point-sampled, so that coordinate never changes the
// colour read (and costs no memory: the coordinate was there already). The shader adds it to the
// lit colour after the shadow is applied and before the palette colour multiplies it, which is
// where the material's own emission ends up: the glow stays whole in shade and takes the piece's
// colour.
#include <OgreMaterial.h>

namespace mesin {

// Makes a palette material add the glow its vertices carry (once; later calls do nothing).
// False when the shader generator is not running or the techniques cannot be made.
bool palet_titik(const Ogre::MaterialPtr& bahan);

// The same for textured materials that differ only in their tint: a white material whose lit
// colour is multiplied by the vertex colour, where the material's own colour would have acted.
bool rona_titik(const Ogre::MaterialPtr& bahan);

// The shader generator's part, registered by the window before any material is made.
void _daftarkan_palet_titik();
void _lepas_palet_titik();

}  // namespace mesin
