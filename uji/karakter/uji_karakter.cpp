// The generated avatar tree, read back with tinygltf and stb as the client's loader will read it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_image_write.h>
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

#include "alat/pabrik_karakter/karakter.hpp"
#include "alat/pabrik_karakter/tekstur.hpp"

namespace fs = std::filesystem;

namespace {

// The avatar's files, in the order the figure loads them.
const std::vector<std::string> BERKAS = {
    "aset/karakter/Models/characterMedium.glb",  "aset/karakter/Animations/idle.glb",
    "aset/karakter/Animations/walk.glb",         "aset/karakter/Animations/run.glb",
    "aset/karakter/Animations/jump.glb",         "aset/karakter/Animations/interactStanding.glb",
    "aset/karakter/Skins/businessMaleA.png",     "aset/karakter/Skins/businessMaleB.png",
    "aset/karakter/Skins/casualMaleA.png",       "aset/karakter/Skins/casualMaleB.png",
    "aset/karakter/Skins/casualFemaleA.png",     "aset/karakter/Skins/casualFemaleB.png",
    "aset/karakter/Skins/athleteMaleBlue.png",   "aset/karakter/Skins/athleteFemaleRed.png",
    "aset/karakter/Skins/athleteMaleGreen.png",  "aset/karakter/Skins/athleteFemaleYellow.png",
    "aset/karakter/Skins/farmerA.png",           "aset/karakter/Skins/farmerB.png",
    "aset/karakter/Skins/survivorMaleA.png",     "aset/karakter/Skins/survivorFemaleA.png",
    "aset/karakter/Skins/racerBlueMale.png",     "aset/karakter/Skins/racerOrangeFemale.png",
    "aset/karakter/Skins/astroMaleA.png",        "aset/karakter/Skins/robot.png",
    "aset/karakter/Accessories/hairBobcut.glb",  "aset/karakter/Accessories/hairPonytail.glb",
    "aset/karakter/Accessories/hairPigtail.glb", "aset/karakter/Accessories/hairTail.glb",
    "aset/karakter/Accessories/cap.glb",         "aset/karakter/Accessories/farmerCap.glb",
    "aset/karakter/Accessories/strawhat.glb",    "aset/karakter/Accessories/militaryBeret.glb",
    "aset/furnitur/cardboardBoxClosed.glb",
};

// The four floor textures must stay in front, because the seam test takes the first four entries
// by index.
const std::vector<std::string> TEKSTUR = {
    "aset/tekstur/kayu.jpg",    "aset/tekstur/marmer.jpg", "aset/tekstur/karpet.jpg",
    "aset/tekstur/keramik.jpg", "merek/logo.png",          "aset/merek/telvira-logo.png",
};

// Bone names that must exist both as nodes of the model and as joints of its skin. They are looked
// up by name, so the order here carries no meaning.
const std::vector<std::string> TULANG = {
    "Hips",        "Spine",    "UpperChest",    "Neck",     "Head",         "LeftShoulder", "LeftArm",
    "LeftForeArm", "LeftHand", "RightShoulder", "RightArm", "RightForeArm", "RightHand",    "LeftUpLeg",
    "LeftLeg",     "LeftFoot", "RightUpLeg",    "RightLeg", "RightFoot",
};

// The limb chains the posed clips rely on: each bone with its parent.
const std::vector<std::pair<std::string, std::string>> INDUK = {
    {"Spine", "Hips"},           {"Head", "Neck"},
    {"LeftForeArm", "LeftArm"},  {"RightForeArm", "RightArm"},
    {"LeftHand", "LeftForeArm"}, {"RightHand", "RightForeArm"},
    {"LeftLeg", "LeftUpLeg"},    {"RightLeg", "RightUpLeg"},
    {"LeftFoot", "LeftLeg"},     {"RightFoot", "RightLeg"},
    {"LeftUpLeg", "Hips"},       {"RightUpLeg", "Hips"},
};

// What one clip has to contain. nama serves as file stem and as animation name, so the two must
// agree in the generated file.
struct KlipDiharapkan {
  std::string nama;
  // For a looping clip the last key must equal the first, or the motion would jump at each repeat.
  bool ulang;
  std::vector<std::string> tulang;  // bones the motion moves
};

// Only the bones named here are checked; a clip may move others without failing. The jump is the
// one clip that need not end in its starting pose.
const std::vector<KlipDiharapkan> KLIP = {
    {"idle", true, {"Spine", "Head", "LeftArm", "RightArm", "LeftForeArm", "RightForeArm"}},
    {"walk",
     true,
     {"Hips", "Spine", "LeftUpLeg", "RightUpLeg", "LeftLeg", "RightLeg", "LeftFoot", "RightFoot", "LeftArm", "RightArm",
      "LeftForeArm", "RightForeArm"}},
    {"run",
     true,
     {"Hips", "Spine", "Head", "LeftUpLeg", "RightUpLeg", "LeftLeg", "RightLeg", "LeftFoot", "RightFoot", "LeftArm",
      "RightArm", "LeftForeArm", "RightForeArm"}},
    {"jump",
     false,
     {"Spine", "LeftUpLeg", "RightUpLeg", "LeftLeg", "RightLeg", "LeftFoot", "RightFoot", "LeftArm", "RightArm",
      "LeftForeArm", "RightForeArm"}},
    {"interactStanding", true, {"RightArm", "RightForeArm", "LeftArm", "Spine", "Head"}},
};

// Returns the raw bytes; a file that cannot be opened gives an empty vector.
std::vector<unsigned char> baca(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Counts a load as good only if the reader also left no error text.
bool muat(const fs::path& p, tinygltf::Model& m) {
  tinygltf::TinyGLTF pembaca;
  std::string galat, peringatan;
  return pembaca.LoadBinaryFromFile(&m, &galat, &peringatan, p.string()) && galat.empty();
}

// Gives the first node with this name, or -1. The tests check for -1 before using the result as an
// index.
int simpul_bernama(const tinygltf::Model& m, const std::string& nama) {
  for (std::size_t i = 0; i < m.nodes.size(); ++i)
    if (m.nodes[i].name == nama) return int(i);
  return -1;
}

// glTF stores only children, so the links are inverted here. A root node has no entry, and at() on
// it throws, which fails the test.
std::map<int, int> induk_simpul(const tinygltf::Model& m) {
  std::map<int, int> induk;
  for (std::size_t i = 0; i < m.nodes.size(); ++i)
    for (int c : m.nodes[i].children) induk[c] = int(i);
  return induk;
}

// Copies an accessor as one packed block, so T must match the stored component type. A VEC4
// accessor with 10 elements gives 40 values, and the callers step through the result by the
// component count.
template <typename T>
std::vector<T> data_akses(const tinygltf::Model& m, int indeks) {
  const auto& a = m.accessors[indeks];
  const auto& bv = m.bufferViews[a.bufferView];
  const int komponen = tinygltf::GetNumComponentsInType(a.type);
  std::vector<T> out(a.count * komponen);
  std::memcpy(out.data(), m.buffers[bv.buffer].data.data() + bv.byteOffset + a.byteOffset, out.size() * sizeof(T));
  return out;
}

// Global position of a node from the translations along its chain (the rig has no rest rotations).
std::vector<double> posisi_global(const tinygltf::Model& m, int n) {
  const auto induk = induk_simpul(m);
  std::vector<double> p{0, 0, 0};
  // Climbs from the node to its root and adds up the offsets; a node without an entry in the
  // parent map ends the walk.
  for (int i = n; i >= 0;) {
    const auto& t = m.nodes[i].translation;
    // tinygltf leaves the vector empty when the file gives no translation, which means no offset.
    if (!t.empty()) p = {p[0] + t[0], p[1] + t[1], p[2] + t[2]};
    auto it = induk.find(i);
    i = it == induk.end() ? -1 : it->second;
  }
  return p;
}

// Keys are paths relative to the root, so trees written to different directories can be compared
// entry by entry.
std::map<std::string, std::vector<unsigned char>> isi_pohon(const fs::path& akar) {
  std::map<std::string, std::vector<unsigned char>> isi;
  for (const auto& e : fs::recursive_directory_iterator(akar))
    if (e.is_regular_file()) isi[fs::relative(e.path(), akar).string()] = baca(e.path());
  return isi;
}

// Generates the tree once for the whole suite, because every test reads the same output. The tests
// must leave tree "a" unchanged; the one that needs a second run writes beside it.
class Karakter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running at the same time out of each other's directory.
    // Leftovers under the same name are removed before writing, so old files cannot satisfy the
    // tests.
    akar_ = fs::temp_directory_path() / ("uji_karakter_" + std::to_string(::getpid()));
    fs::remove_all(akar_);
    ok_ = pabrik::tulis_karakter(akar_ / "a") && pabrik::tulis_tekstur(akar_ / "a");
  }
  static void TearDownTestSuite() { fs::remove_all(akar_); }
  static fs::path pohon() { return akar_ / "a"; }
  static inline fs::path akar_;
  // Holds the generator's result until a test can assert it; it stays false if either step reports
  // failure.
  static inline bool ok_ = false;
};

TEST_F(Karakter, EveryFileOfTheFigureAndTheTexturesExists) {
  ASSERT_TRUE(ok_);
  std::vector<std::string> semua = BERKAS;
  semua.insert(semua.end(), TEKSTUR.begin(), TEKSTUR.end());
  // The box prints are named from the generator's own list, so a brand added there is looked for
  // here as well. The count and the last name are pinned separately below.
  for (const auto& nama : pabrik::karakter::merek_kardus()) semua.push_back("aset/gudang/kardus-" + nama + ".png");
  EXPECT_EQ(pabrik::karakter::merek_kardus().size(), 9u);
  EXPECT_EQ(pabrik::karakter::merek_kardus().back(), "polos");
  for (const auto& p : semua) {
    // With an error code the calls report a missing file instead of throwing, so the loop goes on
    // and names every absent file. On failure file_size returns the largest possible value, so it
    // is the first expectation that catches absence.
    std::error_code ec;
    EXPECT_TRUE(fs::is_regular_file(pohon() / p, ec)) << p;
    // A file can exist and still be nearly empty; more than 100 bytes is required as a sign of
    // real content.
    EXPECT_GT(fs::file_size(pohon() / p, ec), 100u) << p;
  }
}

// Guards determinism: anything that varies between runs, such as a time or an unseeded random
// number, would show up as differing bytes.
TEST_F(Karakter, TwoRunsWriteTheSameBytes) {
  ASSERT_TRUE(pabrik::tulis_karakter(akar_ / "b") && pabrik::tulis_tekstur(akar_ / "b"));
  const auto a = isi_pohon(akar_ / "a"), b = isi_pohon(akar_ / "b");
  // Equal counts, together with every name of the first tree being found in the second, prove that
  // both hold the same set of files.
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [nama, isi] : a) {
    ASSERT_TRUE(b.count(nama)) << nama;
    // Comparing inside EXPECT_TRUE makes a mismatch print just the file name instead of the
    // contents of both files.
    EXPECT_TRUE(isi == b.at(nama)) << nama;
  }
}

TEST_F(Karakter, ModelHasRootSkeletonAndSkinnedMesh) {
  tinygltf::Model m;
  ASSERT_TRUE(muat(pohon() / BERKAS[0], m));
  const auto& adegan = m.scenes[m.defaultScene].nodes;
  const int akar = simpul_bernama(m, "Root");
  ASSERT_GE(akar, 0);
  EXPECT_NE(std::find(adegan.begin(), adegan.end(), akar), adegan.end()) << "Root lies directly under the model";
  const auto& r = m.nodes[akar];
  // Root must carry no transform at all. The position helper sums translations only, so a scale or
  // rotation here would make its results wrong.
  EXPECT_TRUE(r.translation.empty() && r.rotation.empty() && r.scale.empty() && r.matrix.empty());
  const int hips = simpul_bernama(m, "Hips");
  // Root has Hips as its only child; the clip test demands the same, so that bone paths agree
  // between model and clips.
  ASSERT_EQ(r.children, std::vector<int>{hips});
  const auto induk = induk_simpul(m);
  for (const auto& t : TULANG) EXPECT_GE(simpul_bernama(m, t), 0) << t;
  // A missing child name looks up -1, which is not in the map, so at() throws and the test fails.
  for (const auto& [anak, ayah] : INDUK) EXPECT_EQ(induk.at(simpul_bernama(m, anak)), simpul_bernama(m, ayah)) << anak;
  // Arms and spine join the chest; the head sits on the neck, on the chest.
  EXPECT_EQ(induk.at(simpul_bernama(m, "LeftShoulder")), simpul_bernama(m, "UpperChest"));
  EXPECT_EQ(induk.at(simpul_bernama(m, "Neck")), simpul_bernama(m, "UpperChest"));

  const int mesh_node = simpul_bernama(m, "characterMedium");
  ASSERT_GE(mesh_node, 0);
  ASSERT_GE(m.nodes[mesh_node].mesh, 0);
  ASSERT_GE(m.nodes[mesh_node].skin, 0);
  EXPECT_EQ(m.meshes[m.nodes[mesh_node].mesh].name, "characterMedium");
  const auto& kulit = m.skins[m.nodes[mesh_node].skin];
  // Joint names are gathered in a set, so this checks that each bone is bound but not the order of
  // the joints.
  std::set<std::string> sendi;
  for (int j : kulit.joints) sendi.insert(m.nodes[j].name);
  for (const auto& t : TULANG) EXPECT_TRUE(sendi.count(t)) << t;

  // Weights: every vertex fully bound, and joints (elbows, knees) shared by two bones.
  const auto& prim = m.meshes[m.nodes[mesh_node].mesh].primitives[0];
  const auto bobot = data_akses<float>(m, prim.attributes.at("WEIGHTS_0"));
  int campuran = 0;
  // Each vertex has four weights. Their sum must be 1, or the skinned vertex would be pulled
  // towards the origin or pushed away from it.
  for (std::size_t i = 0; i < bobot.size(); i += 4) {
    EXPECT_NEAR(bobot[i] + bobot[i + 1] + bobot[i + 2] + bobot[i + 3], 1.0, 1e-5);
    // Counts vertices that really blend, looking at the first two slots only: weights 0.6 and 0.4
    // count, 0.97 and 0.03 do not. Without enough of them, elbows and knees would bend as rigid
    // pieces.
    if (bobot[i] > 0.05f && bobot[i + 1] > 0.05f) ++campuran;
  }
  EXPECT_GT(campuran, 200);

  // T-pose, standing on y = 0, facing +Z: hands far out on both sides, toes and nose forward.
  const auto& pos = m.accessors[prim.attributes.at("POSITION")];
  // These bounds are the ones declared in the accessor, not recomputed from the vertices.
  EXPECT_NEAR(pos.minValues[1], 0.0, 0.01);
  EXPECT_GT(pos.maxValues[1], 3.4);
  EXPECT_LT(pos.minValues[0], -1.7);
  EXPECT_GT(pos.maxValues[0], 1.7);
  // The figure reaches further towards +Z than towards -Z, which is what toes and nose pointing
  // forward give.
  EXPECT_GT(pos.maxValues[2], -pos.minValues[2]);
  const auto tangan_kiri = posisi_global(m, simpul_bernama(m, "LeftHand"));
  const auto tangan_kanan = posisi_global(m, simpul_bernama(m, "RightHand"));
  EXPECT_GT(tangan_kiri[0], 1.2);  // the model's +X is the figure's left
  EXPECT_LT(tangan_kanan[0], -1.2);
  // In a T-pose the arm is level, so the hand lies at the height of the upper arm's joint.
  EXPECT_NEAR(tangan_kiri[1], posisi_global(m, simpul_bernama(m, "LeftArm"))[1], 1e-6);
}

TEST_F(Karakter, EveryClipMovesItsBones) {
  for (const auto& k : KLIP) {
    SCOPED_TRACE(k.nama);
    tinygltf::Model m;
    ASSERT_TRUE(muat(pohon() / ("aset/karakter/Animations/" + k.nama + ".glb"), m));
    ASSERT_EQ(m.animations.size(), 1u);
    const auto& a = m.animations[0];
    EXPECT_EQ(a.name, k.nama);
    // The clip addresses the bones under "Root", as the model does.
    const int akar = simpul_bernama(m, "Root");
    ASSERT_GE(akar, 0);
    EXPECT_EQ(m.nodes[akar].children, std::vector<int>{simpul_bernama(m, "Hips")});
    // Maps each bone name to its rotation channel. The pointers refer into m, which lives until
    // the end of this pass of the loop.
    std::map<std::string, const tinygltf::AnimationChannel*> rotasi;
    for (const auto& c : a.channels)
      if (c.target_path == "rotation") rotasi[m.nodes[c.target_node].name] = &c;
    for (const auto& t : k.tulang) {
      // The check must come before the lookup below: indexing the map with a missing name would
      // insert a null pointer.
      ASSERT_TRUE(rotasi.count(t)) << t;
      const auto& s = a.samplers[rotasi[t]->sampler];
      const auto waktu = data_akses<float>(m, s.input);
      const auto q = data_akses<float>(m, s.output);
      ASSERT_GE(waktu.size(), 2u);
      // Sorted times with no equal neighbours are strictly increasing, so no key interval has zero
      // length.
      EXPECT_TRUE(std::is_sorted(waktu.begin(), waktu.end()));
      EXPECT_EQ(std::adjacent_find(waktu.begin(), waktu.end()), waktu.end());
      // The bone really moves, every key is a unit rotation, and a loop ends where it began.
      float beda = 0;
      for (std::size_t i = 0; i < q.size(); i += 4) {
        EXPECT_NEAR(q[i] * q[i] + q[i + 1] * q[i + 1] + q[i + 2] * q[i + 2] + q[i + 3] * q[i + 3], 1.0, 1e-4);
        // The dot product with the first key is the cosine of half the angle between them, so this
        // is 0 for the same rotation. The absolute value makes q and -q count as equal.
        beda = std::max(beda, 1 - std::abs(q[i] * q[0] + q[i + 1] * q[1] + q[i + 2] * q[2] + q[i + 3] * q[3]));
      }
      // A value of 1e-5 corresponds to a turn of about half a degree, so rounding noise does not
      // pass for motion.
      EXPECT_GT(beda, 1e-5) << t << " never moves";
      // Index of the last key's first component: 17 keys give 68 values and n = 64.
      const std::size_t n = q.size() - 4;
      if (k.ulang) {
        // Compares component by component, so the last key must also have the same sign as the
        // first, not just describe the same rotation.
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(q[c], q[n + c], 1e-5) << t;
      }
    }
  }
}

TEST_F(Karakter, WalkSwingsOppositeArmAndLeg) {
  tinygltf::Model m;
  ASSERT_TRUE(muat(pohon() / "aset/karakter/Animations/walk.glb", m));
  // The rotation's x component about the swing axis: the left thigh forward means the left arm back.
  auto kunci = [&](const std::string& tulang, std::size_t i) {
    for (const auto& c : m.animations[0].channels)
      if (c.target_path == "rotation" && m.nodes[c.target_node].name == tulang)
        return data_akses<float>(m, m.animations[0].samplers[c.sampler].output)[4 * i];
    // A bone without a rotation channel yields 0, which fails each of the four expectations, so no
    // separate check is needed.
    return 0.0f;
  };
  // This is a key index, not a time: with four values per key, the x component is read from
  // element 16.
  const std::size_t seperempat = 4;  // a quarter of the cycle: left leg furthest forward
  // x is the sine of half the angle for a turn about the X axis, so 0.1 asks for at least about
  // 11.5 degrees at the thigh and 0.05 for about 5.7 at the arm.
  EXPECT_LT(kunci("LeftUpLeg", seperempat), -0.1f);
  EXPECT_GT(kunci("RightUpLeg", seperempat), 0.1f);
  EXPECT_GT(kunci("LeftArm", seperempat), 0.05f);
  EXPECT_LT(kunci("RightArm", seperempat), -0.05f);
}

TEST_F(Karakter, HairAndHatsFitTheHead) {
  // The head, in the frame the figure hangs accessories in (head bone + (0, 0.55, 0)).
  const double cx = 0, cy = 3.30 - 3.55, cz = 0.02, rx = 0.27, ry = 0.31, rz = 0.29;
  // Entries 24 to 31 of BERKAS are the eight accessories; inserting a file earlier in that list
  // shifts this range.
  for (std::size_t i = 24; i < 32; ++i) {
    SCOPED_TRACE(BERKAS[i]);
    tinygltf::Model m;
    ASSERT_TRUE(muat(pohon() / BERKAS[i], m));
    bool menutup_ubun = false;
    int menembus = 0, jumlah = 0;
    double bawah = 1e9;
    for (const auto& mesh : m.meshes)
      for (const auto& p : mesh.primitives) {
        const auto pos = data_akses<float>(m, p.attributes.at("POSITION"));
        for (std::size_t k = 0; k < pos.size(); k += 3) {
          // Scales the vertex so that the head ellipsoid becomes a unit sphere; a squared length
          // below 1 then means inside the head.
          const double x = (pos[k] - cx) / rx, y = (pos[k + 1] - cy) / ry, z = (pos[k + 2] - cz) / rz;
          // The limit 0.9 instead of 1 tolerates vertices sunk by up to about 5 percent of the
          // radius, since hair lies close to the scalp.
          if (x * x + y * y + z * z < 0.9) ++menembus;
          // The crown counts as covered when a vertex lies within 0.12 of the vertical axis and
          // above the head's top, at -0.25 + 0.31 = 0.06.
          if (std::hypot(pos[k] - cx, pos[k + 2] - cz) < 0.12 && pos[k + 1] > cy + ry) menutup_ubun = true;
          bawah = std::min(bawah, double(pos[k + 1]));
          ++jumlah;
        }
      }
    EXPECT_TRUE(menutup_ubun) << "covers the crown";
    // Fewer than one vertex in 50 may lie inside the head: of 1000 vertices, at most 19. The
    // division is in integers, so an accessory with under 50 vertices would fail even with none
    // inside.
    EXPECT_LT(menembus, jumlah / 50) << "stays outside the scalp";
    EXPECT_LT(bawah, cy + 0.2) << "comes down onto the head";
  }
}

TEST_F(Karakter, SkinsAreDistinctPicturesOfTheLayout) {
  std::set<std::size_t> beda;  // content hashes
  // Entries 6 to 23 of BERKAS are the 18 skins.
  for (std::size_t i = 6; i < 24; ++i) {
    int w = 0, h = 0, n = 0;
    // Only the header is read, which is enough for the size and avoids decoding every picture.
    ASSERT_TRUE(stbi_info((pohon() / BERKAS[i]).c_str(), &w, &h, &n)) << BERKAS[i];
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);
    const auto isi = baca(pohon() / BERKAS[i]);
    // Hashes the file's bytes rather than its pixels, so two skins written from identical pictures
    // collapse into one entry of the set.
    beda.insert(std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(isi.data()), isi.size())));
  }
  EXPECT_EQ(beda.size(), 18u);
}

TEST_F(Karakter, FloorTexturesAreSeamless) {
  for (std::size_t t = 0; t < 4; ++t) {
    SCOPED_TRACE(TEKSTUR[t]);
    int w, h, n;
    // Three channels are requested whatever the file holds, matching the stride of 3 in the
    // comparison below.
    unsigned char* px = stbi_load((pohon() / TEKSTUR[t]).c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    // Difference of two pixels summed over red, green and blue, from 0 to 765.
    auto beda = [&](int x0, int y0, int x1, int y1) {
      int s = 0;
      for (int c = 0; c < 3; ++c) s += std::abs(px[(y0 * w + x0) * 3 + c] - px[(y1 * w + x1) * 3 + c]);
      return s;
    };
    // Across the wrap, neighbouring lines differ no more than the most different neighbours inside do.
    auto baris = [&](int y0, int y1) {
      double s = 0;
      for (int x = 0; x < w; ++x) s += beda(x, y0, x, y1);
      return s;
    };
    auto kolom = [&](int x0, int x1) {
      double s = 0;
      for (int y = 0; y < h; ++y) s += beda(x0, y, x1, y);
      return s;
    };
    double baris_terbesar = 0, kolom_terbesar = 0;
    // The strongest step between neighbouring lines inside the picture sets the scale, so a
    // texture with hard joints, such as tiles, may have an equally hard edge at the wrap.
    for (int i = 0; i + 1 < h; ++i) baris_terbesar = std::max(baris_terbesar, baris(i, i + 1));
    for (int i = 0; i + 1 < w; ++i) kolom_terbesar = std::max(kolom_terbesar, kolom(i, i + 1));
    // The last line meets the first when the texture repeats. The slack is 10 percent plus 2 per
    // pixel: with a largest inner step of 10000 and w = 512, up to 12024 passes. The fixed part
    // keeps almost plain textures from failing on small noise.
    EXPECT_LE(baris(h - 1, 0), baris_terbesar * 1.1 + 2.0 * w);
    EXPECT_LE(kolom(w - 1, 0), kolom_terbesar * 1.1 + 2.0 * h);
    stbi_image_free(px);
  }
}

TEST_F(Karakter, LogosAreTransparentAroundTheEmblem) {
  for (const char* p : {"merek/logo.png", "aset/merek/telvira-logo.png"}) {
    int w, h, n;
    unsigned char* px = stbi_load((pohon() / p).c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << p;
    // Both logos must be square.
    EXPECT_EQ(w, h);
    // Byte 3 is the alpha of the top left pixel, which must be fully transparent so that the logo
    // shows no box on a coloured ground.
    EXPECT_EQ(px[3], 0) << p;  // corner
    // The middle pixel has to be fully opaque; together with the corner this rules out a picture
    // that is entirely empty or entirely filled.
    const unsigned char* tengah = px + ((h / 2) * w + w / 2) * 4;
    EXPECT_EQ(tengah[3], 255) << p;
    stbi_image_free(px);
  }
}

TEST_F(Karakter, ReferenceValidatorFindsNoErrors) {
  // Without the validator package or a working node command the test is skipped, not failed. The
  // package is looked for first, so node is started only when it is present.
  if (!fs::exists(fs::path(TELVIRA_VALIDATOR) / "package.json") || std::system("node --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "gltf-validator is not installed (scripts/setup installs it)";
  std::string perintah = std::string("node ") + TELVIRA_VALIDASI_JS + " " + TELVIRA_VALIDATOR;
  // All glTF files go into one command, so the validator starts once. The pictures in the list are
  // left out because the validator is only for glTF.
  for (const auto& b : BERKAS)
    if (b.ends_with(".glb")) perintah += " " + (pohon() / b).string();
  // Expects a zero result, so a command that cannot start fails the test just as a reported error
  // does.
  EXPECT_EQ(std::system(perintah.c_str()), 0);
}

}  // namespace
