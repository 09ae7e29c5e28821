#pragma once
// Everything a client sends is checked here before it touches the world's state.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "mesin/jaringan/protokol.hpp"

namespace server {

constexpr double BATAS_DUNIA = 95.0;  // metres from the centre, every axis
using mesin::jaringan::CHAT_MAKS;
using mesin::jaringan::ID_PERANGKAT_MAKS;
using mesin::jaringan::ID_PERANGKAT_MIN;
using mesin::jaringan::NAMA_MAKS;

// Wardrobe keys in wire order and the number of entries of each table.
constexpr std::array<const char*, 6> KUNCI_AVATAR = {"pakaian", "rambut", "kacamata", "topi", "tas", "jenggot"};
constexpr std::array<int, 6> BATAS_AVATAR = {18, 5, 1, 5, 1, 1};

constexpr std::array<const char*, 12> ANIMASI = {"diam",  "jalan",   "lari", "lompat", "presentasi", "duduk",
                                                 "ketik", "telepon", "bawa", "lambai", "diskusi",    "joget"};

// Valid UTF-8 with control, zero-width and bidirectional-override characters removed, other
// spaces made plain, white space trimmed at both ends and cut to
// `maks` code points; "" when nothing is left.
std::string rapikan_teks(std::string_view masuk, std::size_t maks);

bool id_perangkat_sah(std::string_view id);

struct Gerak {
  std::optional<std::array<double, 3>> p;
  std::optional<double> r;
  std::optional<std::string> a;
  bool kosong() const { return !p && !r && !a; }
};

// Op 1: each field is taken only when valid; a position is clamped into the world, a yaw
// wrapped into [-pi, pi], an unknown animation id becomes "diam".
Gerak baca_gerak(const nlohmann::json& d);

// Op 1 as clients write it, read without building a JSON document (nine in ten messages are
// movements): an object of at most the keys "p" (three numbers), "r" (a number) and "a" (plain
// ASCII text), each once, in any order, without white space. Anything else is nullopt and goes
// through `json::parse` and `baca_gerak`, so the verdict on every payload stays theirs.
std::optional<Gerak> baca_gerak_ringkas(std::string_view payload);

// Op 3: a record of the six keys; missing or non-numeric values are 0, the rest clamped.
std::optional<std::array<int, 6>> baca_avatar(const nlohmann::json& d);

nlohmann::json avatar_json(const std::array<int, 6>& av);

}  // namespace server
