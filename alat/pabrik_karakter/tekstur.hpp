#pragma once
// Packaged pictures: floor textures, logos, box prints.
#include <filesystem>
#include <string>
#include <vector>

namespace pabrik::karakter {

// The names of the nine box prints, in the order of the logistics hub's table ("polos" last).
const std::vector<std::string>& merek_kardus();

bool tulis_lantai(const std::filesystem::path& akar);        // aset/tekstur/<name>.jpg
bool tulis_logo(const std::filesystem::path& akar);          // merek/logo.png, aset/merek/telvira-logo.png
bool tulis_cetak_kardus(const std::filesystem::path& akar);  // aset/gudang/kardus-<name>.png

}  // namespace pabrik::karakter
