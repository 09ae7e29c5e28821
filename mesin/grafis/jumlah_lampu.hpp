#pragma once
// How many lights the generated shaders take. The shader generator sizes every shader to the
// lights that reach the view, but a pass is handed at most OGRE_MAX_SIMULTANEOUS_LIGHTS of them
// (the sun first, then the nearest lamps): with the tower's lamps in view the generated shaders
// took 17 lamps, nine of them only ever black, evaluated at every pixel. The count here follows
// the view as the generator's does and stops at what a pass can be handed, so every lit pixel
// stays as it was.
#include <OgrePrerequisites.h>
#include <OgreVector.h>

namespace mesin {

// Lights per type (point, directional, spot) a shader needs for these lights in view: all of
// them, but no more of a kind than a pass is handed beside the directional ones.
Ogre::Vector3i jumlah_lampu_shader(const Ogre::Vector3i& dalam_pandangan);

// Follows the lights in view of this scene manager's viewports. Called before the shader
// generator learns of the scene manager, so the count is set before it validates a frame.
void ikuti_jumlah_lampu(Ogre::SceneManager* sm);
void lepas_jumlah_lampu(Ogre::SceneManager* sm);

}  // namespace mesin
