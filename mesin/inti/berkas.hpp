#pragma once
// Writing whole files so that a reader never sees half of one.
#include <filesystem>
#include <string_view>

namespace mesin {

// Writes `isi` to `jalur` through a temporary file in the same folder, flushed and renamed into place.
// Settings and accounts stay private to the user (0600); `izin` opens a file up, as packaged assets are.
bool tulis_atomik(const std::filesystem::path& jalur, std::string_view isi, unsigned izin = 0600);

// As `tulis_atomik`, but a file that already holds exactly `isi` is left alone, so a rebuilt tree keeps
// its timestamps and nothing downstream of it runs again. Empty `isi` is refused: it is never a file
// a generator meant to write.
bool tulis_bila_berubah(const std::filesystem::path& jalur, std::string_view isi, unsigned izin = 0644);

}  // namespace mesin
