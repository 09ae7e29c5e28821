// Stores and the tenant table.
#include "skrip/dunia.hpp"

namespace skrip {

void Dunia::_toko_lantai(int, float) {}
void Dunia::_toko(int, float, float, const std::string&, const std::string&) {}
void Dunia::_isi_brand(mesin::Simpul&, const std::string&, const std::string&) {}
void Dunia::_barang(mesin::Simpul&, const std::string&, const Ogre::Vector3&, float, const std::string&) {}

}  // namespace skrip
