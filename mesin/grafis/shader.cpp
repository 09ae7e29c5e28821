/*
 * Builds GPU programs and materials from source held in memory, and keeps a list of release
 * functions to run at shutdown. Programs and materials are looked up by name first, so a second
 * call with the same name returns the first result and ignores the new source or setup.
 */
#include "mesin/grafis/shader.hpp"

#include <Ogre.h>
#include <OgreScriptCompiler.h>

#include <vector>

namespace mesin::shader {

namespace {
std::vector<std::function<void()>>& daftar_tutup() {
  // Never deleted, so the list stays usable while other statics are being destroyed.
  static auto* d = new std::vector<std::function<void()>>();
  return *d;
}
}  // namespace

bool gles() {
  auto* rs = Ogre::Root::getSingleton().getRenderSystem();
  return rs && rs->getName().find("ES") != std::string::npos;
}

Ogre::GpuProgramPtr program(const std::string& nama, Ogre::GpuProgramType jenis, const std::string& badan) {
  auto& mgr = Ogre::HighLevelGpuProgramManager::getSingleton();
  if (auto ada = mgr.getByName(nama, Ogre::RGN_INTERNAL)) return ada;
  const bool es = gles();
  // The version line must open the source, so bodies must not carry their own.
  std::string kepala = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 150\n";
  if (jenis == Ogre::GPT_FRAGMENT_PROGRAM) kepala += "out vec4 warna_keluar;\n";
  auto p = mgr.createProgram(nama, Ogre::RGN_INTERNAL, es ? "glsles" : "glsl", jenis);
  p->setSource(kepala + badan);
  p->load();
  return p;
}

Ogre::MaterialPtr bahan(const std::string& nama, const std::string& vs, const std::string& fs,
                        const std::function<void(Ogre::Pass*)>& atur) {
  auto& mm = Ogre::MaterialManager::getSingleton();
  if (auto ada = mm.getByName(nama, Ogre::RGN_INTERNAL)) return ada;
  auto m = mm.create(nama, Ogre::RGN_INTERNAL);
  Ogre::Pass* pass = m->getTechnique(0)->getPass(0);
  pass->setVertexProgram(vs);
  pass->setFragmentProgram(fs);
  pass->setLightingEnabled(false);
  if (atur) atur(pass);
  m->load();
  return m;
}

void skrip(const std::string& nama, const std::string& isi) {
  // The stream reads the caller's string without copying or freeing it.
  Ogre::DataStreamPtr s(new Ogre::MemoryDataStream(nama, const_cast<char*>(isi.data()), isi.size(), false, true));
  Ogre::ScriptCompilerManager::getSingleton().parseScript(s, Ogre::RGN_INTERNAL);
}

void saat_tutup(std::function<void()> lepas) { daftar_tutup().push_back(std::move(lepas)); }

void lepas_semua() {
  // Emptied before the calls, so a release may register another without disturbing this walk. The
  // newest runs first, ahead of older entries it may depend on.
  auto d = std::move(daftar_tutup());
  daftar_tutup().clear();
  for (auto it = d.rbegin(); it != d.rend(); ++it) (*it)();
}

}  // namespace mesin::shader
