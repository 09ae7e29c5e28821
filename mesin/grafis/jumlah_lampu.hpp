#pragma once
// How many lights the generated shaders take. The shader generator sizes every shader to the
// lights that reach the view: with the tower's lamps in view 17 lamps and the sun, each evaluated
// at every pixel of every lit piece, though past the nearest few a lamp adds next to nothing (it
// falls to a tenth at half its reach). The count here follows the view as the generator's does
// but stops at OGRE_MAX_SIMULTANEOUS_LIGHTS: a piece is lit by the sun and its nearest lamps up to
// that many, which OGRE hands a pass nearest first.
//
// A software rasteriser pays every slot at every pixel, the empty ones too (it runs both sides of
// a branch), so a piece no lamp reaches paid for seven lamps whenever the tower was in view. The
// windows' worlds therefore draw through a selecting scheme: each piece gets its material's shaders
// sized to the lights OGRE hands that piece (one variant per count, made the first time a count is
// needed), which lights it exactly as the shared count did.
#include <OgrePrerequisites.h>
#include <OgreString.h>
#include <OgreVector.h>

namespace mesin {

// Lights per type (point, directional, spot) a shader needs for these lights in view: all of
// them, but no more of a kind than a pass is handed beside the directional ones.
Ogre::Vector3i jumlah_lampu_shader(const Ogre::Vector3i& dalam_pandangan);

// Follows the lights in view of this scene manager's viewports. Called before the shader
// generator learns of the scene manager, so the count is set before it validates a frame.
void ikuti_jumlah_lampu(Ogre::SceneManager* sm);
void lepas_jumlah_lampu(Ogre::SceneManager* sm);

// OGRE hands a piece the lamps whose reach meets the sphere around its node, and a batch's
// sphere is far wider than the batch (a tall 45 m cell's reaches the tower's lamps from across the
// street). This lets the piece keep, of the lights OGRE hands it (nearest first, up to the pass's
// limit), only those whose reach meets its box: the others light none of its pixels (the shaders
// test each lamp's reach), so the picture is the same and the piece's shaders take fewer lamps.
void saring_lampu_kotak(Ogre::MovableObject* o);

// The scheme a viewport draws with: per piece the variant of `dasar` (the shadowed scheme or the
// one without shadows) sized to that piece's lights.
const Ogre::String& skema_pilih(const Ogre::String& dasar);
// The generator's scheme behind a viewport's scheme (itself when it is one of the two).
const Ogre::String& skema_dasar(const Ogre::String& skema);
// Made by the window once the generator is up; gone before the generator goes.
void pasang_pemilih_lampu();
void lepas_pemilih_lampu();
// The scheme's own states changed (the sun's shadows): its variants copy them again.
void segarkan_varian_lampu(const Ogre::String& dasar);

}  // namespace mesin
