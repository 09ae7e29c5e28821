// Time and memory of loading the whole prop catalogue (`Isi::muat_semua`) from the packaged tree,
// with the frame loop running as fast as it can (frames not drawn: the figure is the loader's own
// cost) and once more drawing every frame into a small window, as the client does while it waits.
// Each round starts cold: the cache and the engine's textures and meshes are released first.
#include <OgreHardwareBuffer.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>
#include <OgreTextureManager.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "mesin/aset/gambar.hpp"
#include "mesin/aset/jalur_aset.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/inti/putaran.hpp"
#include "skrip/isi.hpp"

using namespace mesin;
using skrip::Isi;

namespace {

long rss_kb() {
  std::ifstream f("/proc/self/statm");
  long total = 0, rss = 0;
  f >> total >> rss;
  return rss * (sysconf(_SC_PAGESIZE) / 1024);
}

Tugas<> muat(int* hasil) { *hasil = co_await Isi::muat_semua(); }

// Bytes the loaded catalogue holds in engine buffers (vertices, indices) and textures.
void ukuran_mesin(std::size_t& buffer, std::size_t& tekstur, std::size_t& segitiga) {
  buffer = tekstur = segitiga = 0;
  for (const char* m : Isi::MODEL) {
    auto a = Isi::ambil(Isi::_jalur(m));
    if (!a || !a->model) continue;
    for (auto& mesh : a->model->mesh()) {
      if (!mesh) continue;
      for (auto* sub : mesh->getSubMeshes()) {
        if (sub->vertexData)
          for (auto& [i, vb] : sub->vertexData->vertexBufferBinding->getBindings()) buffer += vb->getSizeInBytes();
        if (sub->indexData && sub->indexData->indexBuffer) {
          buffer += sub->indexData->indexBuffer->getSizeInBytes();
          segitiga += sub->indexData->indexCount / 3;
        }
      }
    }
  }
  auto it = Ogre::TextureManager::getSingleton().getResourceIterator();
  while (it.hasMoreElements()) tekstur += it.getNext()->getSize();
}

void lepas_semua() {
  Isi::_kosongkan();
  Ogre::TextureManager::getSingleton().removeAll();
  lupakan_tekstur();
}

}  // namespace

int main() {
  SetelanJendela s;
  s.lebar = 320;
  s.tinggi = 240;
  s.judul = "bench aset";
  Jendela jendela(s);
  if (!jendela.siap()) {
    std::fprintf(stderr, "no window\n");
    return 1;
  }
  std::printf("asset tree: %s\n", JalurAset::akar().c_str());
  auto& putaran = Putaran::utama();
  for (int putaran_ke = 0; putaran_ke < 4; ++putaran_ke) {
    const bool gambar = putaran_ke == 3;
    lepas_semua();
    const long rss0 = rss_kb();
    Lingkup l;
    int gagal = -1;
    int bingkai = 0;
    const auto t0 = std::chrono::steady_clock::now();
    l.jalankan(muat(&gagal));
    while (gagal < 0) {
      if (gambar) jendela.masukan();
      putaran.bingkai_sekali(1.0 / 60, gambar ? &jendela : nullptr);
      ++bingkai;
    }
    const double detik = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::size_t buffer, tekstur, segitiga;
    ukuran_mesin(buffer, tekstur, segitiga);
    std::printf(
        "muat_semua %-10s %7.1f ms  %4d frames  %3d failed  %zu entries  rss +%.1f MB  buffers %.2f MB  textures %.2f "
        "MB  "
        "%zu triangles\n",
        gambar ? "(drawn)" : "(undrawn)", detik * 1000, bingkai, gagal, Isi::_jumlah_entri(),
        (rss_kb() - rss0) / 1024.0, buffer / 1048576.0, tekstur / 1048576.0, segitiga);
    // The second call finds everything cached.
    const auto t1 = std::chrono::steady_clock::now();
    int lagi = -1;
    l.jalankan(muat(&lagi));
    while (lagi < 0) putaran.bingkai_sekali(1.0 / 60, nullptr);
    std::printf("  second call %.2f ms, %d failed\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count() * 1000, lagi);
  }
  // Breakdown: the synchronous texture step alone, as muat_semua does it.
  lepas_semua();
  std::vector<std::string> tekstur;
  for (const char* t : Isi::TEKSTUR) tekstur.push_back(std::string("aset/tekstur/") + t + ".jpg");
  for (const char* f : {"alam", "arkade", "furnitur", "jalan", "kota", "makanan", "mobil", "pasar"})
    tekstur.push_back(std::string("aset/") + f + "/Textures/colormap.png");
  tekstur.push_back(Isi::LOGO);
  const auto t2 = std::chrono::steady_clock::now();
  int ada = 0;
  for (const auto& t : tekstur) ada += Pemuat::muat(t) != nullptr;
  std::printf("textures alone: %d files in %.1f ms\n", ada,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - t2).count() * 1000);
  int model = 0;
  for (const char* m : Isi::MODEL) model += JalurAset::ada(Isi::_jalur(m));
  std::printf("catalogue files present: %d of %zu\n", model, Isi::MODEL.size());
  lepas_semua();
  return 0;
}
