// The packaged tree written by the asset factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Checks an asset tree on disk against the MODEL catalogue, then checks that the factory writes
// the same bytes each time. Most tests walk MODEL, load a model's JSON through json_glb and reduce
// it with batas to a Kotak, whose extents and centre are compared with limits. Vertex data is not
// decoded, because the bounds come from the accessors' own min and max. The last test runs the
// factory into two fresh folders and compares whole files. The tests share only constant tables,
// so they can run in any order.
const fs::path AKAR = TELVIRA_ASET_DIR;

// The prop catalogue, by folder, in load order.
const std::map<std::string, std::vector<std::string>> MODEL = {
    {"alam", {"flower_purpleA",  "flower_redA",     "flower_yellowA",  "grass_large",   "plant_bushDetailed",
              "plant_bushLarge", "plant_bushSmall", "tree_cone",       "tree_default",  "tree_default_dark",
              "tree_detailed",   "tree_fat",        "tree_oak",        "tree_palmBend", "tree_palmDetailedTall",
              "tree_palmTall",   "tree_pineRoundA", "tree_pineRoundC", "tree_plateau",  "tree_simple"}},
    {"arkade",
     {"air-hockey", "arcade-machine", "basketball-game", "claw-machine", "dance-machine", "gambling-machine", "pinball",
      "prize-wheel", "ticket-machine", "vending-machine"}},
    {"furnitur",
     {"bedDouble",
      "bench",
      "benchCushion",
      "bookcaseClosedWide",
      "bookcaseOpen",
      "bookcaseOpenLow",
      "books",
      "cabinetTelevision",
      "cardboardBoxClosed",
      "cardboardBoxOpen",
      "chair",
      "chairCushion",
      "chairDesk",
      "chairModernCushion",
      "chairModernFrameCushion",
      "coatRackStanding",
      "computerKeyboard",
      "computerMouse",
      "computerScreen",
      "desk",
      "deskCorner",
      "kitchenBar",
      "kitchenCabinet",
      "kitchenCoffeeMachine",
      "kitchenFridge",
      "kitchenFridgeLarge",
      "kitchenMicrowave",
      "kitchenStove",
      "lampRoundFloor",
      "lampSquareFloor",
      "lampSquareTable",
      "laptop",
      "loungeChair",
      "loungeChairRelax",
      "loungeDesignChair",
      "loungeDesignSofa",
      "loungeSofa",
      "loungeSofaCorner",
      "loungeSofaLong",
      "plantSmall1",
      "plantSmall2",
      "pottedPlant",
      "radio",
      "rugDoormat",
      "rugRectangle",
      "rugRound",
      "rugRounded",
      "rugSquare",
      "sideTable",
      "speaker",
      "speakerSmall",
      "stoolBar",
      "table",
      "tableCoffee",
      "tableCoffeeGlass",
      "tableCoffeeGlassSquare",
      "tableCross",
      "tableRound",
      "televisionModern",
      "trashcan"}},
    {"jalan", {"light-curved", "light-square"}},
    {"kota",
     {"building-a", "building-b", "building-c", "building-d", "building-e", "building-f", "building-g", "building-h",
      "building-i", "building-j", "building-k", "building-l", "building-m", "building-n", "building-skyscraper-a",
      "building-skyscraper-b", "building-skyscraper-c", "building-skyscraper-d", "building-skyscraper-e"}},
    {"makanan", {"cup-coffee", "mug"}},
    {"mobil",
     {"ambulance", "delivery", "hatchback-sports", "police", "sedan", "sedan-sports", "suv", "suv-luxury", "taxi",
      "truck", "van"}},
    {"pasar",
     {"cash-register", "display-bread", "display-fruit", "freezers-standing", "shelf-bags", "shelf-boxes",
      "shopping-basket", "shopping-cart"}},
};

// A file that can't be opened gives an empty vector, the same as an empty file, so callers must
// treat empty as a failure.
std::vector<unsigned char> baca(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Starts inside out so that the first point merged replaces both limits. A box that received no
// points keeps min at 1e9, so the floor check fails for a model without meshes.
struct Kotak {
  std::array<double, 3> min{1e9, 1e9, 1e9}, max{-1e9, -1e9, -1e9};
  double ukuran(int i) const { return max[std::size_t(i)] - min[std::size_t(i)]; }
  double tengah(int i) const { return (max[std::size_t(i)] + min[std::size_t(i)]) / 2; }
};

// The JSON chunk of a binary glTF file.
std::optional<nlohmann::json> json_glb(const fs::path& p) {
  const auto b = baca(p);
  // 20 bytes are the 12-byte file header plus the first chunk's 8-byte header. The size test must
  // come first, since a missing file arrives here as an empty buffer.
  if (b.size() < 20 || std::memcmp(b.data(), "glTF", 4) != 0) return std::nullopt;
  std::uint32_t panjang = 0;
  // Copied rather than cast, so alignment doesn't matter. The format stores the length
  // little-endian, and this reads it in the host's byte order.
  std::memcpy(&panjang, b.data() + 12, 4);
  // The length is widened before the addition so that a huge declared value can't wrap in 32 bits
  // and pass. With a 100-byte file, a length of 80 is accepted and 81 is refused.
  if (20 + std::size_t(panjang) > b.size()) return std::nullopt;
  // The final false turns off exceptions: malformed text gives a discarded value, which becomes
  // nullopt below.
  auto j = nlohmann::json::parse(b.begin() + 20, b.begin() + 20 + panjang, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// Bounds of every position accessor (the catalogue's nodes carry no transforms).
Kotak batas(const nlohmann::json& j) {
  Kotak k;
  for (const auto& mesh : j.value("meshes", nlohmann::json::array()))
    for (const auto& prim : mesh["primitives"]) {
      // Lookups on a const json neither insert nor check keys, so each primitive needs a POSITION
      // accessor that carries min and max.
      const auto& a = j["accessors"][prim["attributes"]["POSITION"].get<std::size_t>()];
      for (std::size_t i = 0; i < 3; ++i) {
        k.min[i] = std::min(k.min[i], a["min"][i].get<double>());
        k.max[i] = std::max(k.max[i], a["max"][i].get<double>());
      }
    }
  return k;
}

// Keys are paths relative to the root with forward slashes, so trees under different roots can be
// compared key by key. Directories are skipped, so an empty one leaves no trace.
std::map<std::string, std::vector<unsigned char>> isi_pohon(const fs::path& akar) {
  std::map<std::string, std::vector<unsigned char>> hasil;
  for (const auto& e : fs::recursive_directory_iterator(akar))
    if (e.is_regular_file()) hasil[fs::relative(e.path(), akar).generic_string()] = baca(e.path());
  return hasil;
}

TEST(Pabrik, SetiapModelDanPetaWarnaAda) {
  int jumlah = 0;
  for (const auto& [folder, nama] : MODEL) {
    EXPECT_TRUE(fs::is_regular_file(AKAR / "aset" / folder / "Textures" / "colormap.png")) << folder;
    for (const auto& n : nama) {
      ++jumlah;
      const fs::path p = AKAR / "aset" / folder / (n + ".glb");
      ASSERT_TRUE(fs::is_regular_file(p)) << p;
      EXPECT_TRUE(json_glb(p).has_value()) << p << " is not binary glTF";
    }
  }
  // Counts catalogue entries, not files on disk: 20 + 10 + 60 + 2 + 19 + 2 + 11 + 8. Adding or
  // removing a model means changing this number too.
  EXPECT_EQ(jumlah, 132);
}

// Models whose origin is rightly far from their bounds' centre: it lies at the foot of a pole or trunk.
bool berporos_di_kaki(const std::string& jalur) {
  // Exempts these two from the centring check only; the floor check has already run by the time
  // this is asked.
  return jalur == "jalan/light-curved" || jalur == "alam/tree_palmBend";
}

TEST(Pabrik, ModelBerdiriDiLantaiDiTengahTapaknya) {
  for (const auto& [folder, nama] : MODEL)
    for (const auto& n : nama) {
      const std::string jalur = folder + "/" + n;
      const auto j = json_glb(AKAR / "aset" / (jalur + ".glb"));
      ASSERT_TRUE(j) << jalur;
      const Kotak k = batas(*j);
      EXPECT_NEAR(k.min[1], 0.0, 1e-3) << jalur << " does not stand on the floor";
      if (berporos_di_kaki(jalur)) continue;
      // The carried box comes from the avatar writer, which places its origin at a corner; reported there.
      if (jalur == "furnitur/cardboardBoxClosed") continue;
      // Handles, lids and arms may reach out a little to one side.
      EXPECT_LT(std::abs(k.tengah(0)), 0.2 * k.ukuran(0) + 1e-3) << jalur << " off centre in x";
      // The allowance grows with the model: a depth of 1.0 spanning -0.3 to 0.7 has its centre at
      // 0.2 and passes, while -0.25 to 0.75 fails. The added 0.001 lets a model of zero depth pass
      // the strict comparison.
      EXPECT_LT(std::abs(k.tengah(2)), 0.2 * k.ukuran(2) + 1e-3) << jalur << " off centre in z";
    }
}

TEST(Pabrik, ModelFolderMemakaiPetaWarnanya) {
  for (const auto& [folder, nama] : MODEL)
    for (const auto& n : nama) {
      if (folder == "furnitur" && n == "cardboardBoxClosed") continue;  // written by the avatar writer
      const auto j = json_glb(AKAR / "aset" / folder / (n + ".glb"));
      ASSERT_TRUE(j) << n;
      // Must be an ASSERT, because the next line indexes the first image.
      ASSERT_EQ((*j)["images"].size(), 1u) << n;
      // The URI is relative to the model's own folder, so it names the colormap.png that the first
      // test looks for.
      EXPECT_EQ((*j)["images"][0]["uri"], "Textures/colormap.png") << n;
    }
}

// Sizes once placed, in metres, where the world relies on them.
struct Ukuran {
  const char* jalur;
  float skala;
  int sumbu;  // 0 width (x), 1 height (y), 2 length (z)
  // Inclusive limits, applied after scaling.
  double min, max;
};

// For example, the desk at scale 2.2 must have an unscaled height between about 0.373 and 0.391.
const Ukuran UKURAN[] = {
    {"furnitur/desk", 2.2f, 1, 0.82, 0.86},  // screens are set on it at 0.84
    {"furnitur/deskCorner", 2.2f, 1, 0.82, 0.86},
    {"furnitur/tableRound", 2.2f, 1, 0.72, 0.76},  // books and the radio at 0.74
    {"furnitur/kitchenBar", 2.2f, 1, 0.90, 0.94},  // the coffee machine at 0.92
    {"furnitur/chair", 2.2f, 1, 0.8, 1.05},
    {"furnitur/bookcaseClosedWide", 2.2f, 0, 1.3, 1.55},  // four in a row 1.5 m apart
    {"furnitur/cardboardBoxClosed", 2.2f, 1, 0.2, 0.6},
    {"mobil/sedan", 1.25f, 2, 3.9, 4.6},
    {"mobil/taxi", 1.25f, 2, 3.9, 4.6},
    {"mobil/truck", 1.25f, 2, 5.5, 8.0},
    {"kota/building-d", 7.0f, 1, 8.0, 14.0},
    {"kota/building-skyscraper-c", 7.0f, 1, 30.0, 42.0},
    {"jalan/light-curved", 8.0f, 1, 6.0, 9.0},
    {"jalan/light-square", 6.0f, 1, 5.0, 7.5},
    {"alam/tree_default", 3.7f, 1, 5.0, 10.0},
    {"alam/flower_redA", 3.0f, 1, 0.3, 0.7},
    {"makanan/cup-coffee", 0.55f, 1, 0.1, 0.2},
};

TEST(Pabrik, UkuranSetelahDitaruh) {
  for (const auto& u : UKURAN) {
    const auto j = json_glb(AKAR / "aset" / (std::string(u.jalur) + ".glb"));
    ASSERT_TRUE(j) << u.jalur;
    // An extent doesn't depend on where the origin lies, so the carried box can be measured here
    // although it is exempt from centring.
    const double ukuran = batas(*j).ukuran(u.sumbu) * u.skala;
    EXPECT_GE(ukuran, u.min) << u.jalur;
    EXPECT_LE(ukuran, u.max) << u.jalur;
  }
  // Every vehicle is longer than it is wide: it drives along its own Z.
  for (const auto& n : MODEL.at("mobil")) {
    const auto j = json_glb(AKAR / "aset" / "mobil" / (n + ".glb"));
    ASSERT_TRUE(j) << n;
    const Kotak k = batas(*j);
    // A ratio needs no scale: a vehicle 2.0 wide must be more than 3.6 long.
    EXPECT_GT(k.ukuran(2), 1.8 * k.ukuran(0)) << n;
  }
  // The skyline's buildings stand between 8 and 40 m at the scale of 7.
  for (const auto& n : MODEL.at("kota")) {
    const auto j = json_glb(AKAR / "aset" / "kota" / (n + ".glb"));
    ASSERT_TRUE(j) << n;
    // Unscaled heights from about 1.14 to 6.0 pass.
    const double tinggi = batas(*j).ukuran(1) * 7.0;
    EXPECT_GE(tinggi, 8.0) << n;
    EXPECT_LE(tinggi, 42.0) << n;
  }
}

TEST(Pabrik, DuaKaliJalanHasilnyaSamaPersis) {
  const fs::path dasar = fs::temp_directory_path() / ("uji_pabrik_" + std::to_string(::getpid()));
  // The process id keeps simultaneous runs apart, but ids are reused, so leftovers under the same
  // name are cleared first.
  fs::remove_all(dasar);
  const fs::path a = dasar / "a", b = dasar / "b";
  for (const auto& p : {a, b}) {
    // The quotes keep paths with spaces whole. Only standard output is discarded, so the factory's
    // error output still shows.
    const std::string perintah = std::string("\"") + PABRIK_EXE + "\" \"" + p.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(perintah.c_str()), 0) << perintah;
  }
  const auto isi_a = isi_pohon(a), isi_b = isi_pohon(b);
  // 140 equals the 132 models plus one colour map for each of the 8 folders. The lower bound also
  // stops two empty trees from passing as equal.
  EXPECT_GE(isi_a.size(), 140u);
  // Equal counts, together with every path of the first tree being found in the second, prove that
  // both hold the same set of files.
  ASSERT_EQ(isi_a.size(), isi_b.size());
  for (const auto& [jalur, isi] : isi_a) {
    ASSERT_TRUE(isi_b.count(jalur)) << jalur;
    // Compared inside EXPECT_TRUE so that a mismatch prints the path and not the file's bytes.
    EXPECT_TRUE(isi == isi_b.at(jalur)) << jalur << " differs between two runs";
  }
  // The build's own tree is the same output.
  for (const auto& [folder, nama] : MODEL)
    for (const auto& n : nama) {
      const std::string jalur = "aset/" + folder + "/" + n + ".glb";
      // A model absent from the build's tree reads as empty and so differs from a non-empty fresh
      // copy. One absent from the fresh run makes at() throw.
      EXPECT_TRUE(baca(AKAR / jalur) == isi_a.at(jalur)) << jalur << " in the build's tree is stale";
    }
  // Reached after EXPECT failures but not after a failed ASSERT, which returns early and leaves
  // the folders in place.
  fs::remove_all(dasar);
}

}  // namespace
