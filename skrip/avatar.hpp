#pragma once
// The visible body of every person in the city: the rigged figure from the packaged model, dressed
// from the wardrobe tables, with a name label, a chat bubble, a carried box and a phone, playing
// the shared animation library by id with cross-fades. Its origin is at the feet and it faces -Z;
// owners move it and turn it (yaw on this node), and write `anim` whenever they like.
//
// Typical use:
//   auto* a = induk.tambah<Avatar>();      // built at once, wearing the defaults, playing "diam"
//   a->label_nama->atur_teks("Sari");
//   a->terapkan(json_dari_jaringan);       // clamped by `rapikan`
//   a->anim = "lambai";                    // switches on the next frame, cross-fading in 0.2 s
//
// Everything the figure needs must be in the asset cache of `Isi` first (`berkas()` lists it).
// The skin materials and the animation library are shared by every figure and never released.
#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "mesin/grafis/simpul.hpp"

namespace Ogre {
class Animation;
class AnimationState;
class Entity;
class Skeleton;
}  // namespace Ogre

namespace mesin {
class IkutTulang;
class Jala;
class Label;
}  // namespace mesin

namespace skrip {

// One wardrobe entry: the stem of its asset file (empty where nothing is worn) and its shown name.
struct Busana {
  const char* stem;
  const char* nama;
};

// Outfits: the stem names a skin texture, DIR "Skins/" stem ".png". The order is stored and sent.
inline constexpr std::array<Busana, 18> PAKAIAN{{
    {"businessMaleA", "Business Suit A"},
    {"businessMaleB", "Business Suit B"},
    {"casualMaleA", "Casual Men A"},
    {"casualMaleB", "Casual Men B"},
    {"casualFemaleA", "Casual Women A"},
    {"casualFemaleB", "Casual Women B"},
    {"athleteMaleBlue", "Sport Blue"},
    {"athleteFemaleRed", "Sport Red"},
    {"athleteMaleGreen", "Sport Green"},
    {"athleteFemaleYellow", "Sport Yellow"},
    {"farmerA", "Field Crew A"},
    {"farmerB", "Field Crew B"},
    {"survivorMaleA", "Outdoor Men"},
    {"survivorFemaleA", "Outdoor Women"},
    {"racerBlueMale", "Racer Blue"},
    {"racerOrangeFemale", "Racer Orange"},
    {"astroMaleA", "Astronaut"},
    {"robot", "Robot"},
}};
// Accessories: a non-empty stem names a model, DIR "Accessories/" stem ".glb".
inline constexpr std::array<Busana, 5> RAMBUT{{
    {"", "Default"},
    {"hairBobcut", "Bob"},
    {"hairPonytail", "Ponytail"},
    {"hairPigtail", "Pigtails"},
    {"hairTail", "Long"},
}};
inline constexpr std::array<Busana, 1> KACAMATA{{{"", "None"}}};
inline constexpr std::array<Busana, 5> TOPI{{
    {"", "None"},
    {"cap", "Cap"},
    {"farmerCap", "Field Cap"},
    {"strawhat", "Straw Hat"},
    {"militaryBeret", "Beret"},
}};
inline constexpr std::array<Busana, 1> TAS{{{"", "None"}}};
inline constexpr std::array<Busana, 1> JENGGOT{{{"", "None"}}};

// Six wardrobe indices; written under the keys of `Avatar::BATAS` wherever stored or sent.
struct CfgAvatar {
  int pakaian = 0, rambut = 0, kacamata = 0, topi = 0, tas = 0, jenggot = 0;

  // The field under a key of `Avatar::BATAS`, or null for any other key.
  int* medan(std::string_view kunci);
  int nilai(std::string_view kunci) const;
  // {"pakaian": .., "rambut": .., "kacamata": .., "topi": .., "tas": .., "jenggot": ..}
  nlohmann::json json() const;
  bool operator==(const CfgAvatar&) const = default;
};

// One clip of the shared library, by animation id.
struct KlipAnimasi {
  Ogre::Animation* animasi = nullptr;
  bool ulang = true;  // loops; false plays once and stops at its end
};
using Pustaka = std::map<std::string, KlipAnimasi, std::less<>>;
// A key pose: bone name -> rotation in the model's frame (the character faces +Z, +X on its left).
using Pose = std::map<std::string, Ogre::Quaternion, std::less<>>;

class Avatar : public mesin::Simpul {
 public:
  static constexpr const char* DIR = "aset/karakter/";
  static constexpr const char* MODEL = "aset/karakter/Models/characterMedium.glb";
  static constexpr const char* KARDUS = "aset/furnitur/cardboardBoxClosed.glb";
  static constexpr float SKALA = 0.5f;
  static constexpr std::array<const char*, 2> DUDUK{"duduk", "ketik"};
  static inline const Ogre::Vector3 GESER{0, 0.55f, 0};
  struct Batas {
    const char* kunci;
    int jumlah;  // a value must be below it
  };
  static constexpr std::array<Batas, 6> BATAS{{
      {"pakaian", 18},
      {"rambut", 5},
      {"kacamata", 1},
      {"topi", 5},
      {"tas", 1},
      {"jenggot", 1},
  }};
  static constexpr float LAMA_GELEMBUNG = 6.0f;  // seconds a chat message stays up
  static constexpr float LAMA_SILANG = 0.2f;     // cross-fade between animations, seconds
  static constexpr float TURUN_DUDUK = -0.42f;   // the model's height while seated

  // The 33 packaged paths the figure needs, in load order.
  static std::vector<std::string> berkas();
  static CfgAvatar bawaan();
  // A safe wardrobe from any value: defaults unless a key-value record; each known key read as a
  // whole number (reals truncated toward zero, numeric text accepted) and clamped to its table.
  static CfgAvatar rapikan(const nlohmann::json& data);

  explicit Avatar(mesin::Ruang& ruang);
  ~Avatar() override;

  // Clamps, stores in `cfg` and dresses the figure.
  void terapkan(const nlohmann::json& data);
  void terapkan(const CfgAvatar& data);
  // Shows the text in the bubble for LAMA_GELEMBUNG seconds; a new message restarts the time.
  void tampilkan_chat(const std::string& teks);

  std::string anim = "diam";  // wanted animation id, read every frame
  CfgAvatar cfg;
  mesin::Label* label_nama = nullptr;
  mesin::Label* gelembung = nullptr;

  // False when the model (or its skeleton) was not in the asset cache: only the labels exist.
  bool siap() const { return _mesh != nullptr; }
  // The id now playing (after falling back to "diam"), empty before the first switch.
  const std::string& anim_kini() const { return _anim_kini; }
  // The blend weight a clip has now (0 when it is not playing) and its time position.
  float bobot(std::string_view id) const;
  float waktu_klip(std::string_view id) const;
  float sisa_gelembung() const { return _sisa_gelembung; }

  // Parts, for owners and tests.
  mesin::Simpul* model() const { return _model; }
  Ogre::Entity* entitas() const { return _mesh; }
  mesin::IkutTulang* kepala() const { return _kepala; }
  mesin::IkutTulang* dada() const { return _dada; }
  mesin::IkutTulang* tangan() const { return _tangan; }
  const std::vector<mesin::Simpul*>& hiasan() const { return _hiasan; }
  mesin::Simpul* kardus() const { return _kardus; }
  mesin::Simpul* hp() const { return _hp; }

  // The shared library (null until the first figure is built) and the skin material cache size.
  static const Pustaka* pustaka() { return _lib; }
  static std::size_t jumlah_bahan_kulit() { return _mat().size(); }

  // The animation library, built on the first call from this skeleton, the same ever after.
  static const Pustaka* _pustaka(Ogre::Skeleton& sk);
  static Ogre::Quaternion _q(const Ogre::Vector3& sumbu, float sudut_rad);
  static Pose _gabung(const Pose& a, const Pose& b, const Pose& c = {});
  // A looping clip `nama` of length `panjang`: the base clip copied with one rotation track per
  // posed bone, keyed with the poses in turn and closing on the first.
  static Ogre::Animation* _pose(Ogre::Skeleton& sk, const Ogre::Animation& dasar, const std::vector<Pose>& pose,
                                float panjang, const std::string& nama, const Ogre::Quaternion& q);
  // Each posed bone's rotation relative to its posed parent; q turns the model frame into the
  // skeleton's ("Root" relative to the model's root).
  static Pose _lokal(const Ogre::Skeleton& sk, const Pose& pose, const Ogre::Quaternion& q);

 private:
  struct Lapis {
    Ogre::AnimationState* st;
    float dari;  // weight when the last fade began
  };
  void _bingkai(double dt);
  void _putar(const std::string& id);
  void _campur(float dt);
  Ogre::AnimationState* _keadaan(std::string_view id) const;
  mesin::IkutTulang* _tulang_slot(std::string_view slot) const;
  Ogre::Affine3 _transform_hiasan(const mesin::IkutTulang& ikut) const;
  static Ogre::MaterialPtr _bahan_kulit(const std::string& stem);
  static std::map<std::string, Ogre::MaterialPtr>& _mat();

  mesin::Simpul* _model = nullptr;
  Ogre::Skeleton* _sk = nullptr;
  Ogre::Entity* _mesh = nullptr;
  mesin::Simpul* _simpul_mesh = nullptr;
  mesin::IkutTulang *_kepala = nullptr, *_dada = nullptr, *_tangan = nullptr;
  std::vector<mesin::Simpul*> _hiasan;
  std::vector<std::string> _stem_hiasan;  // the stems now worn, in slot order
  mesin::Simpul* _kardus = nullptr;
  mesin::Simpul* _hp = nullptr;
  std::string _anim_kini;
  float _sisa_gelembung = 0;
  // The playing clip (last) and the ones fading out beneath it.
  std::vector<Lapis> _lapis;
  float _silang = 0;                              // seconds into the last cross-fade
  Ogre::Affine3 _root = Ogre::Affine3::IDENTITY;  // "Root" relative to the model's root

  static inline const Pustaka* _lib = nullptr;
};

}  // namespace skrip
