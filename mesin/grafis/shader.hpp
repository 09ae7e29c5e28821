#pragma once
// Hand-written GPU programs for the few effects the RTShader system does not make (post-processing,
// sky, shadow casters). One source serves both render systems: GLSL 1.50 on GL3Plus and GLSL ES 3.00
// on GLES2; only the first lines differ.
#include <OgreGpuProgram.h>
#include <OgreMaterial.h>

#include <functional>
#include <string>

namespace mesin::shader {

bool gles();

// Makes (once) a program from the body of a shader: `in`/`out` variables, `texture()` lookups and an
// output `warna_keluar` in fragment programs.
Ogre::GpuProgramPtr program(const std::string& nama, Ogre::GpuProgramType jenis, const std::string& badan);

// A material with one pass running the two programs; `atur` fills in the pass (textures, states).
Ogre::MaterialPtr bahan(const std::string& nama, const std::string& vs, const std::string& fs,
                        const std::function<void(Ogre::Pass*)>& atur = {});

// Parses a resource script (compositor, material) held in memory.
void skrip(const std::string& nama, const std::string& isi);

// Resources that hold OGRE handles in statics register a release here; the window runs them
// before its managers go.
void saat_tutup(std::function<void()> lepas);
void lepas_semua();

}  // namespace mesin::shader
