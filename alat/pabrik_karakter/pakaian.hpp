#pragma once
// The wardrobe's files: outfit skins, hair and hat models, the carried box.
#include <filesystem>

namespace pabrik::karakter {

bool tulis_pakaian(const std::filesystem::path& akar);  // aset/karakter/Skins/<stem>.png
bool tulis_hiasan(const std::filesystem::path& akar);   // aset/karakter/Accessories/<stem>.glb
bool tulis_kardus(const std::filesystem::path& akar);   // aset/furnitur/cardboardBoxClosed.glb

}  // namespace pabrik::karakter
