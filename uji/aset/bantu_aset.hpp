#pragma once
// Shared by the loader's tests: one window per test binary, frames through the real loop, and a
// packaged tree of small glTF files written by the test itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "mesin/aset/jalur_aset.hpp"
#include "mesin/grafis/ruang.hpp"
#include "tulis_glb.hpp"
#include "uji/bersama/jendela_tunggal.hpp"

namespace uji {

inline mesin::Jendela& jendela() { return jendela_tunggal(320, 240, "uji aset"); }

// One frame of the loop, drawn into the window.
inline void bingkai(int n = 1) { bingkai_putaran(jendela(), n); }

// Frames until `selesai` holds (at most `maks`).
template <class F>
inline bool bingkai_sampai(F selesai, int maks = 600) {
  for (int i = 0; i < maks && !selesai(); ++i) bingkai();
  return selesai();
}

inline std::filesystem::path folder_uji(const char* nama) {
  auto p = std::filesystem::temp_directory_path() / (std::string(nama) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(p);
  return p;
}

// The avatar-like test model: a skeleton Hips > Spine > Head under "Root" (moved by (0.5, 0, 0)),
// a skinned box "characterMedium" with an embedded red texture, and a clip "idle".
inline bool tulis_tokoh(const std::filesystem::path& berkas) {
  TulisGlb g;
  const int merah = g.bahan({1, 1, 1, 1}, g.gambar_png(png_warna(2, 2, {220, 30, 30, 255})));
  const int akar = g.simpul("Root", -1, {0.5, 0, 0});
  const int hips = g.simpul("Hips", akar, {0, 1, 0});
  const int spine = g.simpul("Spine", hips, {0, 0.5, 0});
  const int head = g.simpul("Head", spine, {0, 0.5, 0});
  const int mesh = g.kotak({0.3f, 0.8f, -0.2f}, {0.7f, 1.8f, 0.2f}, merah, true, 1.3f);
  const int badan = g.simpul("characterMedium", -1, {0, 0, 0}, {0, 0, 0, 1}, mesh);
  g.m.nodes[badan].skin = g.kulit({hips, spine, head}, {{0.5f, 1, 0}, {0.5f, 1.5f, 0}, {0.5f, 2, 0}});
  const float s = std::sqrt(0.5f);
  g.animasi("idle", {{spine, "rotation", {0, 1}, {0, 0, 0, 1, 0, 0, s, s}},
                     {hips, "translation", {0, 1}, {0, 1, 0, 0, 1.2f, 0}}});
  return g.tulis(berkas);
}

// A clip file as the avatar's are: the same nodes, no mesh, no skin, two clips.
inline bool tulis_klip(const std::filesystem::path& berkas) {
  TulisGlb g;
  const int akar = g.simpul("Root", -1, {0.5, 0, 0});
  const int hips = g.simpul("Hips", akar, {0, 1, 0});
  const int spine = g.simpul("Spine", hips, {0, 0.5, 0});
  const int head = g.simpul("Head", spine, {0, 0.5, 0});
  const float s = std::sqrt(0.5f);
  g.animasi("walk", {{head, "rotation", {0, 0.5f, 1}, {0, 0, 0, 1, 0, s, 0, s, 0, 0, 0, 1}}});
  g.animasi("TargetingPose", {{head, "rotation", {0, 1}, {0, 0, 0, 1, 0, 0, 0, 1}}});
  return g.tulis(berkas);
}

// A prop: a green table top with nested legs, sharing an external colour map; front toward +Z.
inline bool tulis_meja(const std::filesystem::path& berkas) {
  TulisGlb g;
  const int hijau = g.bahan({1, 1, 1, 1}, g.gambar_luar("Textures/colormap.png"));
  const int atas = g.kotak({-0.5f, 0.7f, -0.25f}, {0.5f, 0.8f, 0.25f}, hijau);
  const int kaki = g.kotak({-0.05f, 0, -0.05f}, {0.05f, 0.7f, 0.05f}, hijau);
  const int meja = g.simpul("meja", -1, {0, 0, 0}, {0, 0, 0, 1}, atas);
  const int k1 = g.simpul("kaki", meja, {-0.4, 0, -0.15}, {0, 0, 0, 1}, kaki);
  g.simpul("kaki_dalam", k1, {0.8, 0, 0.3}, {0, 0, 0, 1}, kaki);
  return g.tulis(berkas);
}

inline bool tulis_kosong(const std::filesystem::path& berkas) {
  TulisGlb g;
  const int a = g.simpul("kosong", -1, {0, 1, 0});
  g.simpul("anak", a);
  return g.tulis(berkas);
}

inline bool tulis_bita(const std::filesystem::path& berkas, const std::vector<unsigned char>& isi) {
  std::filesystem::create_directories(berkas.parent_path());
  FILE* f = std::fopen(berkas.c_str(), "wb");
  if (!f) return false;
  std::fwrite(isi.data(), 1, isi.size(), f);
  std::fclose(f);
  return true;
}

// The whole test tree under `akar`.
inline bool tulis_pohon_uji(const std::filesystem::path& akar) {
  return tulis_tokoh(akar / "aset/uji/tokoh.glb") && tulis_klip(akar / "aset/uji/jalan.glb") &&
         tulis_meja(akar / "aset/uji/meja.glb") && tulis_kosong(akar / "aset/uji/kosong.glb") &&
         tulis_bita(akar / "aset/uji/Textures/colormap.png", png_warna(4, 4, {40, 200, 60, 255})) &&
         tulis_bita(akar / "aset/uji/rusak.glb", {'g', 'l', 'T', 'F', 2, 0, 0, 0, 9, 9}) &&
         tulis_bita(akar / "aset/uji/model.fbx", {'K', 'a', 'y', 'd', 'a', 'r', 'a'});
}

}  // namespace uji
