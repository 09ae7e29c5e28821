#pragma once
// How many lights the generated shaders take. The shader generator sizes every shader to the
// lights that reach the view: with the tower's lamps in view 17 lamps and the sun, each evaluated
// at every pixel of every lit piece, though past the nearest few a lamp adds next to nothing (it
// falls to a tenth at half its reach). The count here follows the view as the generator's does
// but stops at OGRE_MAX_SIMULTANEOUS_LIGHTS: a piece is lit by the sun and its nearest lamps up to
// that many, which OGRE hands a pass nearest first.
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
