#pragma once
// Every file the application loads from the packaged asset tree: the prop catalogue, the floor
// textures, the colour maps the models share and the logo. One static cache, filled in the
// background before anything needs it, handed out by path, kept for the whole run (it survives the
// scene reload of logging out). Also places catalogue props in the world.
#include <OgreAxisAlignedBox.h>
#include <OgreMaterial.h>
#include <OgreMatrix4.h>
#include <OgreVector.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mesin/aset/pemuat.hpp"
#include "mesin/fisika/dunia_fisika.hpp"
#include "mesin/geometri/geometri.hpp"
#include "mesin/grafis/simpul.hpp"
#include "mesin/inti/tugas.hpp"

namespace mesin {
class BayanganStatis;
}

namespace skrip {

// The static collision box of a solid prop: a sibling of the prop, unrotated, at the centre of
// the prop's bounds. Removing the node removes the body.
class BadanProp : public mesin::Simpul {
 public:
  BadanProp(mesin::Ruang& ruang, std::string nama, const Ogre::Vector3& ukuran)
      : mesin::Simpul(ruang, std::move(nama)), ukuran(ukuran) {}
  mesin::IdBadan id = 0;
  Ogre::Vector3 ukuran;  // full size of the box, in the parent's frame
};

class Isi {
 public:
  static constexpr float SKALA_PERABOT = 2.2f;
  static constexpr float JARAK_PROP = 45.0f;
  static constexpr float MARGIN_JARAK = 4.0f;
  static const std::array<const char*, 132> MODEL;
  static const std::array<const char*, 4> TEKSTUR;
  static constexpr const char* LOGO = "aset/merek/telvira-logo.png";

  using Sumber = std::shared_ptr<mesin::Aset>;

  // Loads the textures (synchronously) and the whole catalogue (in the background, frame by frame).
  // Gives the number of model files that failed.
  static mesin::Tugas<int> muat_semua();
  // Loads the listed files one at a time in the background; waits until done; gives the failures.
  static mesin::Tugas<int> muat_jalur(std::vector<std::string> jalur);

  // The loaded file, or nothing; never loads, never warns.
  static Sumber ambil(const std::string& jalur);
  static std::string _jalur(const std::string& nama);
  // The loaded model; a model never loaded warns once and stays nothing for the rest of the run.
  static std::shared_ptr<mesin::Model> _scene(const std::string& nama);

  // Places one prop under `induk`; nothing when the model is not loaded.
  static mesin::Simpul* taruh(mesin::Simpul& induk, const std::string& nama, const Ogre::Vector3& posisi, float yaw = 0,
                              float skala = SKALA_PERABOT, bool padat = false, float jarak = JARAK_PROP);
  static void _jarak(mesin::Simpul& simpul, float jarak);

  // Merges the static props placed under `akar` (none of their ancestors below `akar` dynamic)
  // into batches per material, cell and visibility range, each batch keeping its props' range.
  // Run once the build is done, before the static batching of the rest.
  struct HasilGabungProp {
    std::size_t prop = 0, potongan = 0, kelompok = 0;
  };
  // With `bayangan`, the casting batches' shadow goes to its shadow-only meshes (in `akar`'s frame)
  // where their range allows; the others cast themselves.
  static HasilGabungProp gabung_prop(mesin::Simpul& akar, mesin::BayanganStatis* bayangan = nullptr);
  // The meshes of one placed prop that moves, for its owner to draw merged with others: per
  // submesh its material, its vertex data in the prop's own frame (its root's transform left out)
  // and the node whose range and visibility it follows. The prop's entities are no longer drawn.
  struct BagianGerak {
    Ogre::MaterialPtr bahan;
    mesin::geometri::Mesh data;
    const mesin::Simpul* simpul;
    bool bayangan;
  };
  static std::vector<BagianGerak> pecah_gerak(mesin::Simpul& prop);
  // One primitive of a model file as plain vertex data in its mesh's frame: missing normals point
  // up, missing UVs are zero, colours are clamped to [0, 1]. What every batcher of catalogue
  // geometry starts from.
  static mesin::geometri::Mesh data_bagian(const mesin::DataPrimitif& p);
  // Props smaller than this (diagonal of their bounds, metres) cast no shadow once batched: at the
  // sun's reach their shadows are a few texels.
  static constexpr float PROP_TANPA_BAYANGAN = 0.9f;
  // Catalogue interiors of a store (its group in the store frame), by kind; nothing for a kind it
  // does not know. Lives with the store interiors (skrip/dunia/interior.cpp).
  static void isi_toko(mesin::Simpul& grup, const std::string& jenis);
  // The merged bounds of all meshes under a node, in its parent's frame (empty box at the origin
  // when there is none).
  static Ogre::AxisAlignedBox ukuran(const mesin::Simpul& simpul);
  static void _kumpul(const mesin::Simpul& simpul, const Ogre::Affine3& transform, Ogre::AxisAlignedBox& kumpulan);

  // Progress of the load in course (or the last one): files done of files asked.
  static int dimuat() { return _dimuat; }
  static int diminta() { return _diminta; }
  static float kemajuan() { return _diminta > 0 ? static_cast<float>(_dimuat) / _diminta : 1.0f; }
  static bool sedang_memuat() { return _sedang; }

  // The collision world that solid props go into; set by whoever owns it (the world).
  static mesin::DuniaFisika* fisika;

  // Tests and shutdown: forgets every entry (the engine's resources go with the window).
  static void _kosongkan();
  static std::size_t _jumlah_entri() { return _cache().size(); }

 private:
  static std::map<std::string, Sumber>& _cache();
  struct Taruhan {
    mesin::Simpul* akar;
    std::weak_ptr<char> nyawa;
    std::shared_ptr<mesin::Model> model;
  };
  static std::vector<Taruhan>& _taruhan();
  static inline int _dimuat = 0, _diminta = 0;
  static inline bool _sedang = false;
};

}  // namespace skrip
