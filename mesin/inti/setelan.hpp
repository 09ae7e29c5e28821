#pragma once
// Settings files: sections in square brackets, lines of `key = value`, values in a typed notation
// read back with their types:
//   "text with \"escapes\"\n"   42   -7   3.5   true   null   ["a", 1]   {"k": [1, 2]}
// A missing file or key gives the caller's default. A save rewrites the whole file, through a
// temporary file renamed into place, so an interrupted save leaves the previous file intact.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "mesin/inti/berkas.hpp"

namespace mesin {

struct Nilai;
using Daftar = std::vector<Nilai>;
using Peta = std::map<std::string, Nilai>;

struct Nilai {
  using Isi = std::variant<std::monostate, bool, std::int64_t, double, std::string, Daftar, Peta>;
  Isi isi;

  Nilai() = default;
  Nilai(bool b) : isi(b) {}
  Nilai(int v) : isi(static_cast<std::int64_t>(v)) {}
  Nilai(std::int64_t v) : isi(v) {}
  Nilai(double v) : isi(v) {}
  Nilai(const char* s) : isi(std::string(s)) {}
  Nilai(std::string s) : isi(std::move(s)) {}
  Nilai(Daftar d) : isi(std::move(d)) {}
  Nilai(Peta p) : isi(std::move(p)) {}

  bool kosong() const { return std::holds_alternative<std::monostate>(isi); }
  template <class T>
  bool adalah() const {
    return std::holds_alternative<T>(isi);
  }
  template <class T>
  const T* sebagai() const {
    return std::get_if<T>(&isi);
  }

  bool operator==(const Nilai&) const = default;
};

// Writes a value in the file notation, on one line.
std::string tulis_nilai(const Nilai& n);
// Reads one whole value; nothing when the text is not exactly one well-formed value.
std::optional<Nilai> baca_nilai(std::string_view teks);

class Setelan {
 public:
  // Replaces the contents with the file's. False (and empty) when the file is missing, unreadable,
  // truncated or garbled: a damaged file never yields half of its keys.
  bool muat(const std::filesystem::path& jalur);
  // Writes every section atomically. False when the file could not be written.
  bool simpan(const std::filesystem::path& jalur) const;

  bool muat_teks(std::string_view teks);
  std::string sebagai_teks() const;

  Nilai ambil(const std::string& bagian, const std::string& kunci, Nilai bawaan = {}) const;
  void atur(const std::string& bagian, const std::string& kunci, Nilai nilai);
  bool ada(const std::string& bagian, const std::string& kunci) const;
  void hapus(const std::string& bagian, const std::string& kunci);
  void kosongkan() { _bagian.clear(); }

  // Typed reads: the default also when the stored value has another type.
  std::string teks(const std::string& bagian, const std::string& kunci, std::string bawaan = "") const;
  std::int64_t bulat(const std::string& bagian, const std::string& kunci, std::int64_t bawaan = 0) const;
  double real(const std::string& bagian, const std::string& kunci, double bawaan = 0) const;
  bool benar(const std::string& bagian, const std::string& kunci, bool bawaan = false) const;
  Daftar daftar(const std::string& bagian, const std::string& kunci, Daftar bawaan = {}) const;
  Peta peta(const std::string& bagian, const std::string& kunci, Peta bawaan = {}) const;

 private:
  // Sections and keys keep the order they were first set in, so files stay stable between saves.
  struct Bagian {
    std::string nama;
    std::vector<std::pair<std::string, Nilai>> isi;
  };
  const Nilai* _cari(const std::string& bagian, const std::string& kunci) const;
  std::vector<Bagian> _bagian;
};

}  // namespace mesin
