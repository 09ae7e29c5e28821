#pragma once
// Avatar assets (rigged figure, clips, outfits, hair and hats) and the packaged
// textures (floors, logos, box prints), generated deterministically into the asset tree.
#include <filesystem>

namespace pabrik {

// Writes the avatar's model, clips, outfit skins and accessories under `akar`
// (the packaged tree's root). Returns false if any file could not be written.
bool tulis_karakter(const std::filesystem::path& akar);

// Writes the floor textures, the logos and the box prints under `akar`.
bool tulis_tekstur(const std::filesystem::path& akar);

}  // namespace pabrik
