#include "skrip/isi.hpp"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSceneNode.h>

#include <algorithm>

#include "mesin/aset/jalur_aset.hpp"
#include "mesin/grafis/shader.hpp"
#include "mesin/inti/putaran.hpp"
#include "mesin/inti/sistem.hpp"

namespace skrip {

const std::array<const char*, 132> Isi::MODEL = {
    // alam
    "alam/flower_purpleA", "alam/flower_redA", "alam/flower_yellowA", "alam/grass_large", "alam/plant_bushDetailed",
    "alam/plant_bushLarge", "alam/plant_bushSmall", "alam/tree_cone", "alam/tree_default", "alam/tree_default_dark",
    "alam/tree_detailed", "alam/tree_fat", "alam/tree_oak", "alam/tree_palmBend", "alam/tree_palmDetailedTall",
    "alam/tree_palmTall", "alam/tree_pineRoundA", "alam/tree_pineRoundC", "alam/tree_plateau", "alam/tree_simple",
    // arkade
    "arkade/air-hockey", "arkade/arcade-machine", "arkade/basketball-game", "arkade/claw-machine",
    "arkade/dance-machine", "arkade/gambling-machine", "arkade/pinball", "arkade/prize-wheel", "arkade/ticket-machine",
    "arkade/vending-machine",
    // furnitur
    "furnitur/bedDouble", "furnitur/bench", "furnitur/benchCushion", "furnitur/bookcaseClosedWide",
    "furnitur/bookcaseOpen", "furnitur/bookcaseOpenLow", "furnitur/books", "furnitur/cabinetTelevision",
    "furnitur/cardboardBoxClosed", "furnitur/cardboardBoxOpen", "furnitur/chair", "furnitur/chairCushion",
    "furnitur/chairDesk", "furnitur/chairModernCushion", "furnitur/chairModernFrameCushion",
    "furnitur/coatRackStanding", "furnitur/computerKeyboard", "furnitur/computerMouse", "furnitur/computerScreen",
    "furnitur/desk", "furnitur/deskCorner", "furnitur/kitchenBar", "furnitur/kitchenCabinet",
    "furnitur/kitchenCoffeeMachine", "furnitur/kitchenFridge", "furnitur/kitchenFridgeLarge",
    "furnitur/kitchenMicrowave", "furnitur/kitchenStove", "furnitur/lampRoundFloor", "furnitur/lampSquareFloor",
    "furnitur/lampSquareTable", "furnitur/laptop", "furnitur/loungeChair", "furnitur/loungeChairRelax",
    "furnitur/loungeDesignChair", "furnitur/loungeDesignSofa", "furnitur/loungeSofa", "furnitur/loungeSofaCorner",
    "furnitur/loungeSofaLong", "furnitur/plantSmall1", "furnitur/plantSmall2", "furnitur/pottedPlant",
    "furnitur/radio", "furnitur/rugDoormat", "furnitur/rugRectangle", "furnitur/rugRound", "furnitur/rugRounded",
    "furnitur/rugSquare", "furnitur/sideTable", "furnitur/speaker", "furnitur/speakerSmall", "furnitur/stoolBar",
    "furnitur/table", "furnitur/tableCoffee", "furnitur/tableCoffeeGlass", "furnitur/tableCoffeeGlassSquare",
    "furnitur/tableCross", "furnitur/tableRound", "furnitur/televisionModern", "furnitur/trashcan",
    // jalan
    "jalan/light-curved", "jalan/light-square",
    // kota
    "kota/building-a", "kota/building-b", "kota/building-c", "kota/building-d", "kota/building-e", "kota/building-f",
    "kota/building-g", "kota/building-h", "kota/building-i", "kota/building-j", "kota/building-k", "kota/building-l",
    "kota/building-m", "kota/building-n", "kota/building-skyscraper-a", "kota/building-skyscraper-b",
    "kota/building-skyscraper-c", "kota/building-skyscraper-d", "kota/building-skyscraper-e",
    // makanan
    "makanan/cup-coffee", "makanan/mug",
    // mobil
    "mobil/ambulance", "mobil/delivery", "mobil/hatchback-sports", "mobil/police", "mobil/sedan", "mobil/sedan-sports",
    "mobil/suv", "mobil/suv-luxury", "mobil/taxi", "mobil/truck", "mobil/van",
    // pasar
    "pasar/cash-register", "pasar/display-bread", "pasar/display-fruit", "pasar/freezers-standing", "pasar/shelf-bags",
    "pasar/shelf-boxes", "pasar/shopping-basket", "pasar/shopping-cart",
};

const std::array<const char*, 4> Isi::TEKSTUR = {"kayu", "marmer", "karpet", "keramik"};

mesin::DuniaFisika* Isi::fisika = nullptr;

std::map<std::string, Isi::Sumber>& Isi::_cache() {
  // Never destroyed: the window may close after static destruction has begun, and it empties
  // the cache then.
  static auto& c = *new std::map<std::string, Sumber>;
  static bool terdaftar = false;
  // The entries hold engine resources: they must go before the window's managers do.
  if (!terdaftar) {
    terdaftar = true;
    mesin::shader::saat_tutup([] {
      c.clear();
      terdaftar = false;
    });
  }
  return c;
}

void Isi::_kosongkan() {
  _cache().clear();
  _dimuat = _diminta = 0;
}

mesin::Tugas<int> Isi::muat_semua() {
  std::vector<std::string> tekstur;
  for (const char* t : TEKSTUR) tekstur.push_back(std::string("aset/tekstur/") + t + ".jpg");
  for (const char* m : MODEL) {
    const std::string nama = m;
    const std::string peta = "aset/" + nama.substr(0, nama.find('/')) + "/Textures/colormap.png";
    if (mesin::JalurAset::ada(peta) && std::find(tekstur.begin(), tekstur.end(), peta) == tekstur.end())
      tekstur.push_back(peta);
  }
  tekstur.push_back(LOGO);
  // Textures block the frame; their failures are neither counted nor reported.
  for (const auto& t : tekstur) {
    auto& c = _cache();
    if (c.count(t)) continue;
    c[t] = mesin::Pemuat::muat(t);
  }
  std::vector<std::string> model;
  for (const char* m : MODEL) model.push_back(_jalur(m));
  co_return co_await muat_jalur(std::move(model));
}

mesin::Tugas<int> Isi::muat_jalur(std::vector<std::string> daftar) {
  int gagal = 0;
  _diminta = static_cast<int>(daftar.size());
  _dimuat = 0;
  _sedang = true;
  // Also when the load is abandoned (its owner destroyed on a scene reload).
  struct Selesai {
    ~Selesai() { _sedang = false; }
  } selesai;
  for (const auto& j : daftar) {
    if (!_cache().count(j)) {
      mesin::Pemuat::minta(j);  // false when another load already has it in flight: wait for it all the same
      // Polled once per frame, the first time in the next one: how fast the worker is never
      // changes what a frame sees.
      do {
        co_await mesin::tunggu_bingkai();
      } while (mesin::Pemuat::status(j) == mesin::Pemuat::Status::SEDANG);
      std::string galat;
      auto hasil = mesin::Pemuat::ambil(j, &galat);
      auto& c = _cache();
      if (!c.count(j)) {  // a load running beside this one may have stored it meanwhile
        c[j] = hasil;
        if (!hasil) {
          ++gagal;
          mesin::Sistem::log("gagal muat: " + j);
        }
      }
    }
    ++_dimuat;
  }
  co_return gagal;
}

Isi::Sumber Isi::ambil(const std::string& jalur) {
  auto& c = _cache();
  auto it = c.find(jalur);
  return it == c.end() ? nullptr : it->second;
}

std::string Isi::_jalur(const std::string& nama) { return "aset/" + nama + ".glb"; }

std::shared_ptr<mesin::Model> Isi::_scene(const std::string& nama) {
  const std::string j = _jalur(nama);
  auto& c = _cache();
  auto it = c.find(j);
  if (it == c.end()) {
    mesin::Sistem::log("model belum dimuat: " + j);
    c[j] = nullptr;
    return nullptr;
  }
  return it->second ? it->second->model : nullptr;
}

mesin::Simpul* Isi::taruh(mesin::Simpul& induk, const std::string& nama, const Ogre::Vector3& posisi, float yaw,
                          float skala, bool padat, float jarak) {
  auto model = _scene(nama);
  if (!model) return nullptr;
  mesin::Simpul* prop = model->buat_instansi(induk);
  prop->atur_posisi(posisi);
  prop->atur_yaw(yaw);
  prop->atur_skala(skala);
  if (jarak > 0) _jarak(*prop, jarak);
  if (padat) {
    const Ogre::AxisAlignedBox b = ukuran(*prop);
    if (b.getSize().length() > 0.01f) {
      auto* badan = induk.tambah<BadanProp>("badan " + nama, b.getSize());
      badan->atur_posisi(b.getCenter());
      if (fisika) {
        badan->id = fisika->tambah_kotak(b.getSize());
        if (badan->id) fisika->ikuti_node(badan->id, badan->ogre(), false);
      }
    }
  }
  return prop;
}

void Isi::_jarak(mesin::Simpul& s, float jarak) {
  if (mesin::entitas(s)) s.atur_jarak(jarak, MARGIN_JARAK);
  for (auto& a : s.anak()) _jarak(*a, jarak);
}

Ogre::AxisAlignedBox Isi::ukuran(const mesin::Simpul& s) {
  Ogre::AxisAlignedBox kumpulan;
  _kumpul(s, s.transform_lokal(), kumpulan);
  if (kumpulan.isNull()) return Ogre::AxisAlignedBox(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
  return kumpulan;
}

void Isi::_kumpul(const mesin::Simpul& s, const Ogre::Affine3& t, Ogre::AxisAlignedBox& kumpulan) {
  for (auto* o : s.objek()) {
    auto* e = dynamic_cast<Ogre::Entity*>(o);
    if (!e || !e->getMesh()) continue;
    Ogre::AxisAlignedBox b = e->getMesh()->getBounds();
    b.transform(t);
    kumpulan.merge(b);
  }
  for (auto& a : s.anak()) _kumpul(*a, t * a->transform_lokal(), kumpulan);
}

}  // namespace skrip
