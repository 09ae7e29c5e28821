#pragma once
// A glTF model made into engine resources: one mesh per glTF mesh (one submesh per primitive) with
// its materials and colour maps, one skeleton per skin (bone names, parents, rest poses) with the
// file's clips on it, and the node tree. `buat_instansi` builds a fresh copy of the node tree in a
// world, any number of times; every copy shares the meshes, materials and skeleton definitions.
//
// In an instance, glTF nodes become `Simpul`s of the same names and rest transforms, except joints:
// they are bones of the skeleton, not nodes. A skinned mesh's node is placed in its skeleton's
// frame (the frame of the joints' parent node), so its entity deforms where the joints are.
#include <OgreAxisAlignedBox.h>
#include <OgreMesh.h>
#include <OgreSkeleton.h>

#include <memory>
#include <string>
#include <vector>

#include "mesin/aset/data_model.hpp"

namespace Ogre {
class Entity;
}

namespace mesin {

class Simpul;

class Model {
 public:
  // Main thread. Empty with a reason when the engine refuses the data.
  static std::shared_ptr<Model> buat(const DataModel& data, std::string& galat);
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  const std::string& jalur() const { return _jalur; }
  // The node table of the file (names, parents, rest transforms, mesh and skin indices).
  const std::vector<DataSimpul>& simpul() const { return _simpul; }
  const std::vector<int>& akar() const { return _akar; }
  int cari_simpul(const std::string& nama) const;
  Ogre::Affine3 global(int simpul) const;

  const std::vector<Ogre::MeshPtr>& mesh() const { return _mesh; }
  // The skeleton of a skin (bones named after the joint nodes); null when the file has no skin.
  Ogre::SkeletonPtr kerangka(int kulit = 0) const;
  std::size_t jumlah_kerangka() const { return _kerangka.size(); }
  // The node whose frame a skin's skeleton lives in ("Root" for the avatar), -1 for the file's root.
  int ruang_kerangka(int kulit = 0) const;

  // Clip names in file order, and the clips themselves as data, so that they can be put on any
  // skeleton whose bones carry the names of the animated nodes (clip files hold no skin).
  std::vector<std::string> nama_klip() const;
  const std::vector<DataKlip>& klip() const { return _klip; }
  // Builds clip `klip` as a new animation `nama` of `sasaran`, tracks matched by bone name, keys made
  // relative to the skeleton's rest pose as the engine plays them. Null when there is no such clip
  // or the name is taken. Tracks for nodes the skeleton lacks are left out.
  Ogre::Animation* pasang_klip(const std::string& klip, Ogre::Skeleton& sasaran, const std::string& nama) const;

  // The rest-pose bounds of all meshes in the model's frame (empty for a model without meshes).
  const Ogre::AxisAlignedBox& batas() const { return _batas; }

  // A new instance under `induk`: a node named after the file ("meja.glb") holding the file's scene.
  // `satu_warna` draws each mesh that has a one-draw copy (below) with that copy.
  Simpul* buat_instansi(Simpul& induk, bool satu_warna = false) const;

  // A one-draw copy of a rigid mesh whose parts differ only in colour (no texture, no skin, all
  // opaque, one culling mode): the parts merged into one submesh whose vertices carry their part's
  // colour. Null for every other mesh. Worn accessories use it to cost one draw each.
  Ogre::MeshPtr mesh_satu_warna(int mesh) const;

 private:
  Model() = default;
  void _bangun(Simpul& induk, int i, const Ogre::Affine3& global_induk, bool satu_warna) const;

  std::string _jalur, _nama;
  std::vector<DataSimpul> _simpul;
  std::vector<int> _akar;
  std::vector<Ogre::MeshPtr> _mesh;
  std::vector<Ogre::MeshPtr> _mesh_satu;
  std::vector<Ogre::SkeletonPtr> _kerangka;
  std::vector<int> _ruang;
  std::vector<DataKlip> _klip;
  Ogre::AxisAlignedBox _batas;
};

// The entity a node of an instance draws (the first one), or null.
Ogre::Entity* entitas(const Simpul& s);

}  // namespace mesin
