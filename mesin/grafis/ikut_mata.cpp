/*
 * Keeps a batch's triangle list in step with the eye. First `pasang` swaps the batch's index
 * buffer for a dynamic one, empty until `segarkan` is called; that call weighs each copy's
 * distance and, when some copy changed form, writes the whole list anew. Near and far forms index
 * the same vertices, so a switch touches no vertex data.
 */
#include "mesin/grafis/ikut_mata.hpp"

#include <OgreHardwareBufferManager.h>
#include <OgreSubMesh.h>

#include <algorithm>

namespace mesin {

namespace {
// A copy switches back only this far inside its distance: a camera standing on the line does not
// rewrite the list every frame.
constexpr float MARGIN = 1.5f;
}  // namespace

bool IndeksIkutMata::pasang(const BentukPtr& b, std::vector<Salinan> salinan) {
  if (!b || !b->mesh || b->mesh->getNumSubMeshes() != 1 || b->mesh->getNumLodLevels() > 1) return false;
  Ogre::SubMesh* sub = b->mesh->getSubMesh(0);
  if (!sub->indexData || !sub->indexData->indexBuffer) return false;
  std::size_t n = 0;
  for (const Salinan& s : salinan) {
    if (!s.dekat || !s.jauh) return false;
    // The longer form counts for each copy, so whatever mix of near and far `segarkan` chooses
    // fits the buffer.
    n += std::max(s.dekat->size(), s.jauh->size());
  }
  if (n == 0) return false;
  _bentuk = b;
  _salinan = std::move(salinan);
  _dekat.assign(_salinan.size(), 2);
  _kapasitas = n;
  const auto jenis = sub->indexData->indexBuffer->getType();
  sub->indexData->indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
      jenis, n, Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
  sub->indexData->indexStart = 0;
  sub->indexData->indexCount = 0;
  return true;
}

bool IndeksIkutMata::segarkan(const Ogre::Vector3& mata) {
  if (!_bentuk) return false;
  bool berubah = false;
  for (std::size_t i = 0; i < _salinan.size(); ++i) {
    const Salinan& s = _salinan[i];
    const float d = std::max(0.0f, mata.distance(s.pusat) - s.jari);
    std::uint8_t dekat = _dekat[i];
    // With `jarak` 20 a far copy turns near below 18.5 and a near one turns far at 20; between the
    // two it keeps its form. The first time (2) no margin applies, so a copy at 19 starts near.
    if (dekat != 1 && d < s.jarak - (dekat == 2 ? 0.0f : MARGIN)) dekat = 1;
    else if (dekat != 0 && d >= s.jarak) dekat = 0;
    if (dekat != _dekat[i]) berubah = true;
    _dekat[i] = dekat;
  }
  if (!berubah) return false;
  std::vector<std::uint32_t> isi;
  isi.reserve(_kapasitas);
  for (std::size_t i = 0; i < _salinan.size(); ++i) {
    const Salinan& s = _salinan[i];
    // Model indices count from the model's own first vertex: index 5 of a copy with `dasar` 100 is
    // vertex 105.
    for (std::uint32_t k : *(_dekat[i] ? s.dekat : s.jauh)) isi.push_back(s.dasar + k);
  }
  Ogre::IndexData* data = _bentuk->mesh->getSubMesh(0)->indexData;
  Ogre::HardwareIndexBuffer& ib = *data->indexBuffer;
  if (isi.empty()) isi.assign(3, 0);  // a single degenerate triangle: OGRE draws no empty list
  if (ib.getType() == Ogre::HardwareIndexBuffer::IT_32BIT) {
    ib.writeData(0, isi.size() * 4, isi.data(), true);
  } else {
    const std::vector<std::uint16_t> pendek(isi.begin(), isi.end());
    ib.writeData(0, pendek.size() * 2, pendek.data(), true);
  }
  data->indexStart = 0;
  data->indexCount = isi.size();
  return true;
}

std::size_t IndeksIkutMata::segitiga() const {
  return _bentuk ? _bentuk->mesh->getSubMesh(0)->indexData->indexCount / 3 : 0;
}

}  // namespace mesin
