#pragma once
// Hardware skinning: meshes deformed by their skeleton on the GPU through the RTShader system, on
// GL3Plus and GLES2, instead of on the CPU every frame. For a material that is used only on
// skinned meshes; the sun's shadow caster for it deforms the mesh the same way.
#include <OgreMaterial.h>
#include <OgreMesh.h>

namespace mesin {

// Bones and blend weights per vertex of a skinned mesh's first submesh (0, 0 when not skinned).
struct UkuranKulit {
  unsigned tulang = 0;
  unsigned bobot = 0;
};
UkuranKulit ukuran_kulit(const Ogre::MeshPtr& mesh);

// Makes the material skin on the GPU in every scheme the window uses. False (the material left to
// CPU skinning) when the RTShader system is missing or the sizes are out of its range.
bool kulit_gpu(const Ogre::MaterialPtr& bahan, UkuranKulit ukuran);

}  // namespace mesin
