#pragma once
// Where the packaged asset tree lives and how a packaged path ("aset/kota/building-a.glb") becomes a
// file on disk. The tree is the build's output folder (compile definition TELVIRA_ASET_DIR); the
// environment variable TELVIRA_ASET, when set and not empty, points somewhere else (an installed
// copy, a test's own tree).
#include <filesystem>
#include <optional>
#include <string_view>

namespace mesin {

class JalurAset {
 public:
  static std::filesystem::path akar();
  // Tests point the loader at a tree of their own; an empty path goes back to the default.
  static void ganti_akar(const std::filesystem::path& akar);
  // The file for a packaged path. Packaged paths are relative and stay inside the tree: absolute
  // paths, ".." steps and empty names are refused (nothing).
  static std::optional<std::filesystem::path> berkas(std::string_view jalur);
  static bool ada(std::string_view jalur);
};

}  // namespace mesin
