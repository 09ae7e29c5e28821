#pragma once
// A batch of many small copies (trees, plants) whose triangle list follows the eye: a copy within
// its distance of the eye draws all its triangles, one farther only its coarse far form. Judged per
// copy, not per batch, so a batch as wide as a sector round the tower still draws its far trees
// coarse while the camera stands among its near ones. The list is rewritten only when a copy
// crosses its distance: a still camera costs nothing.
#include <OgreHardwareIndexBuffer.h>
#include <OgreVector.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "mesin/grafis/jala.hpp"

namespace mesin {

class IndeksIkutMata {
 public:
  struct Salinan {
    Ogre::Vector3 pusat;      // in world space
    float jari = 0;           // bounding radius about `pusat`
    float jarak = 0;          // from the eye to its surface, beyond which it draws `jauh`
    std::uint32_t dasar = 0;  // its first vertex in the batch
    // Its model's triangles, near and far, into the model's own vertices: shared by every copy.
    std::shared_ptr<const std::vector<std::uint32_t>> dekat, jauh;
  };

  // Takes over the index list of `b` (a batch of its own with one submesh and no far levels);
  // false, leaving it as it is, when it is not one.
  bool pasang(const BentukPtr& b, std::vector<Salinan> salinan);
  // Rewrites the list where a copy crossed its distance since the last time. Gives whether it did.
  bool segarkan(const Ogre::Vector3& mata);
  // Triangles the list draws now.
  std::size_t segitiga() const;

 private:
  BentukPtr _bentuk;
  std::vector<Salinan> _salinan;
  std::vector<std::uint8_t> _dekat;  // per copy, as last written; 2 before the first time
  std::size_t _kapasitas = 0;
};

}  // namespace mesin
