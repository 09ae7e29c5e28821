// The event hall: the zones, rooms, titles and booths an event record gives, the defaults of an
// empty one, and a refill that leaves nothing of the previous event behind.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "uji/bersama/contoh_acara.hpp"
#include "uji/dunia/dunia_uji.hpp"

namespace {

using Ogre::Vector3;
using skrip::DataAcara;
using skrip::DataBooth;
using skrip::Dunia;
using skrip::Zona;

const Vector3 A = Dunia::ASAL_HALL;

DataAcara dari_json(const char* teks) { return DataAcara::baca(nlohmann::json::parse(teks)); }

// The offline check's first two events, as the feed delivers them.
DataAcara uji_job_fair() {
  return dari_json(R"({"judul": "Uji Job Fair", "booth": [
      {"id": 1, "nama": "A1", "x": 10, "y": 30, "status": "AVAILABLE"},
      {"id": 2, "nama": "A2", "x": 80, "y": 70, "status": "LOCKED",
       "sponsor": {"nama": "Sponsor Uji", "bio": "uji", "web": ""}}]})");
}
DataAcara uji_expo() {
  return dari_json(R"({"id": 9, "judul": "Uji Expo", "meet": "https://meet.telvira.id/join?room=expo-uji",
      "mode": "hybrid", "booth": [
      {"id": 3, "nama": "B1", "x": 50, "y": 50, "status": "AVAILABLE"},
      {"id": 4, "nama": "B2", "x": 70, "y": 50, "status": "LOCKED", "sponsor": null}]})");
}

using uji::contoh_acara;

// An event with an id, a link, two object booths and an element that is not an object; the third
// object booth of another has neither name nor id.
DataAcara tanpa_nama() {
  return dari_json(R"({"id": "x7", "judul": "Demo Day", "meet": "  ftp://bukan-http/room  ", "booth": [
      {"nama": "P", "x": 0, "y": 0}, "bukan booth", {"nama": "Q", "x": 100, "y": 100}, {}]})");
}

struct Baris {
  const char* nama;
  DataAcara (*acara)();
  const char* judul_label;
  const char* judul_panggung;
  const char* ruang;
  const char* url;
  const char* garis_meet;
  std::vector<std::string> ruang_booth;
  std::vector<std::string> judul_booth;
  std::vector<std::string> info_booth;
  std::vector<Vector3> titik_booth;
};

void PrintTo(const Baris& b, std::ostream* os) { *os << b.nama; }

const Baris BARIS[] = {
    {"UjiJobFair",
     uji_job_fair,
     "Uji Job Fair",
     "Stage · Uji Job Fair",
     "metaverse-eventhall",
     "",
     "Telvira Meet · meet.telvira.id · room metaverse-eventhall",
     {"metaverse-eventhall-booth-1", "metaverse-eventhall-booth-2"},
     {"A1", "A2"},
     {"A1 is still available for sponsors.", "Sponsor Uji\nuji"},
     {A + Vector3(-4.5f + 1.85f, 0, -10.5f + 6.3f), A + Vector3(-4.5f + 14.8f, 0, -10.5f + 14.7f)}},
    {"UjiExpo",
     uji_expo,
     "Uji Expo",
     "Stage · Uji Expo",
     "metaverse-acara-9",
     "https://meet.telvira.id/join?room=expo-uji",
     "Telvira Meet · HYBRID · https://meet.telvira.id/join?room=expo-uji",
     {"metaverse-acara-9-booth-3", "metaverse-acara-9-booth-4"},
     {"B1", "B2"},
     {"B1 is still available for sponsors.", "B2 is booked by a sponsor."},
     {A + Vector3(-4.5f + 9.25f, 0, 0), A + Vector3(-4.5f + 12.95f, 0, 0)}},
    {"ContohAcara",
     contoh_acara,
     "Job Fair Virtual",
     "Stage · Job Fair Virtual",
     "metaverse-eventhall",
     "",
     "Telvira Meet · meet.telvira.id · room metaverse-eventhall",
     {"metaverse-eventhall-booth-1", "metaverse-eventhall-booth-2", "metaverse-eventhall-booth-3",
      "metaverse-eventhall-booth-4", "metaverse-eventhall-booth-5", "metaverse-eventhall-booth-6",
      "metaverse-eventhall-booth-7", "metaverse-eventhall-booth-8", "metaverse-eventhall-booth-9"},
     {"A1", "A2", "A3", "A4", "B1", "B2", "B3", "B4", "C1"},
     {"A1 is still available for sponsors.", "A2 is still available for sponsors.",
      "A3 is still available for sponsors.", "A4 is still available for sponsors.",
      "B1 is still available for sponsors.", "B2 is still available for sponsors.",
      "B3 is still available for sponsors.", "Sponsor Utama", "Sponsor Utama"},
     {}},
    {"TanpaNama",
     tanpa_nama,
     "Demo Day",
     "Stage · Demo Day",
     "metaverse-acara-x7",
     "",
     "Telvira Meet · meet.telvira.id · room metaverse-acara-x7",
     {"metaverse-acara-x7-booth-1", "metaverse-acara-x7-booth-2", "metaverse-acara-x7-booth-3"},
     {"P", "Q", "Booth 3"},
     {"P is still available for sponsors.", "Q is still available for sponsors.",
      "Booth 3 is still available for sponsors."},
     {{-54.5f, 0, 37.5f}, {-36.0f, 0, 58.5f}, {-45.25f, 0, 48.0f}}},
};

// One hall on a world of its own (the fixed part and the empty event, as the world build does).
class Hall : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    uji::muat_isi();
    fisika = new mesin::DuniaFisika();
    dunia = &uji::dunia_baru(*fisika);
    dunia->_hall(Dunia::ASAL_HALL);
    dunia->_acara_kosong();
    uji::bingkai();
  }
  static void TearDownTestSuite() {
    uji::buang(*dunia);
    delete fisika;
  }
  // Shows an event and draws its labels at once, as the frames after it would.
  static void tampilkan(const DataAcara& e) {
    dunia->isi_acara(e);
    dunia->selesaikan_label_acara();
  }
  static std::vector<const Zona*> jenis(const std::string& j) {
    std::vector<const Zona*> v;
    for (const Zona& z : dunia->zona)
      if (z.jenis == j) v.push_back(&z);
    return v;
  }
  static std::vector<const Zona*> acara() {
    std::vector<const Zona*> v;
    for (const Zona& z : dunia->zona)
      if (z.acara) v.push_back(&z);
    return v;
  }
  static inline mesin::DuniaFisika* fisika = nullptr;
  static inline Dunia* dunia = nullptr;
};

TEST_F(Hall, EmptyEventGivesTheDefaultRoom) {
  tampilkan(DataAcara{});
  for (auto* l : dunia->_label_acara) EXPECT_EQ(l->teks(), "No active event");
  EXPECT_EQ(dunia->_layar_meet->teks(), "Telvira Meet · meet.telvira.id · room metaverse-eventhall");
  ASSERT_EQ(jenis("kios").size(), 1u);
  EXPECT_LT(jenis("kios")[0]->pos.distance(A + Vector3(20.5f, 0, -5.5f)), 1e-4f);
  EXPECT_TRUE(jenis("booth").empty());
  const auto ev = acara();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0]->jenis, "meet");
  EXPECT_EQ(ev[0]->ruang, "metaverse-eventhall");
  EXPECT_EQ(ev[0]->url, "");
  EXPECT_EQ(ev[0]->judul, "Stage · Event Hall");
  EXPECT_FLOAT_EQ(ev[0]->r, 3.2f);
  EXPECT_LT(ev[0]->pos.distance(A + Vector3(-12, 0, 0)), 1e-4f);
  const Vector3 pos_ruang[] = {A + Vector3(-14.6f, 0, -10.75f), A + Vector3(-14.6f, 0, 10.75f)};
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(ev[n]->ruang, "metaverse-eventhall-wawancara-" + std::to_string(n));
    EXPECT_EQ(ev[n]->judul, "Interview Room " + std::to_string(n));
    EXPECT_EQ(ev[n]->url, "");
    EXPECT_FLOAT_EQ(ev[n]->r, 1.8f);
    EXPECT_LT(ev[n]->pos.distance(pos_ruang[n - 1]), 1e-4f);
  }
  EXPECT_TRUE(dunia->_booth->anak().empty());
}

class HallAcara : public Hall, public ::testing::WithParamInterface<Baris> {};

TEST_P(HallAcara, ZonesRoomsAndTitles) {
  const Baris& b = GetParam();
  tampilkan(b.acara());
  for (auto* l : dunia->_label_acara) EXPECT_EQ(l->teks(), b.judul_label);
  EXPECT_EQ(dunia->_layar_meet->teks(), b.garis_meet);

  const auto ev = acara();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0]->judul, b.judul_panggung);
  EXPECT_EQ(ev[0]->ruang, b.ruang);
  EXPECT_EQ(ev[0]->url, b.url);
  EXPECT_EQ(ev[1]->ruang, std::string(b.ruang) + "-wawancara-1");
  EXPECT_EQ(ev[2]->ruang, std::string(b.ruang) + "-wawancara-2");

  const auto booth = jenis("booth");
  ASSERT_EQ(booth.size(), b.ruang_booth.size());
  for (std::size_t i = 0; i < booth.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(booth[i]->ruang, b.ruang_booth[i]);
    EXPECT_EQ(booth[i]->judul, b.judul_booth[i]);
    EXPECT_EQ(booth[i]->info, b.info_booth[i]);
    EXPECT_FALSE(booth[i]->acara);
    EXPECT_FLOAT_EQ(booth[i]->r, 2.0f);
    if (i < b.titik_booth.size()) {
      EXPECT_LT(booth[i]->pos.distance(b.titik_booth[i] + Vector3(0, 0, 1.4f)), 1e-3f);
    }
  }
  // The event's zones come last, after every fixed zone.
  EXPECT_EQ(dunia->zona.front().jenis, "kios");
  EXPECT_EQ(&dunia->zona[dunia->zona.size() - booth.size() - 3], ev[0]);
}

INSTANTIATE_TEST_SUITE_P(Acara, HallAcara, ::testing::ValuesIn(BARIS),
                         [](const auto& info) { return std::string(info.param.nama); });

// A booth's panel is the solid box 2.4 m high under its sign; its colour tells the state.
const mesin::Jala* panel_booth(const mesin::Simpul& booth, const Vector3& titik) {
  for (const auto& a : booth.anak()) {
    if (a->nama() != "padat" || a->posisi().distance(titik + Vector3(0, 1.2f, -0.9f)) > 1e-3f) continue;
    for (const auto& j : a->anak())
      if (auto* jala = dynamic_cast<const mesin::Jala*>(j.get())) return jala;
  }
  return nullptr;
}

std::vector<std::string> tanda(const mesin::Simpul& booth) {
  std::vector<std::string> v;
  for (const auto& a : booth.anak())
    if (auto* l = dynamic_cast<const mesin::Label*>(a.get())) v.push_back(l->teks());
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<const mesin::Label*> label_booth(const mesin::Simpul& booth) {
  std::vector<const mesin::Label*> v;
  for (const auto& a : booth.anak())
    if (auto* l = dynamic_cast<const mesin::Label*>(a.get())) v.push_back(l);
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(Hall, BoothStatesShowOnPanelsAndSigns) {
  tampilkan(uji_job_fair());
  EXPECT_EQ(tanda(*dunia->_booth), (std::vector<std::string>{"AVAILABLE\nA1", "Sponsor Uji"}));
  tampilkan(uji_expo());
  EXPECT_EQ(tanda(*dunia->_booth), (std::vector<std::string>{"AVAILABLE\nB1", "BOOKED\nB2"}));
  const struct {
    Vector3 titik;
    const char* warna;
  } panel[] = {{Dunia::titik_booth(50, 50), "#5b6478"}, {Dunia::titik_booth(70, 50), "#7a5b8a"}};
  for (const auto& p : panel) {
    const mesin::Jala* j = panel_booth(*dunia->_booth, p.titik);
    ASSERT_NE(j, nullptr) << p.warna;
    EXPECT_EQ(j->bahan(), dunia->_bahan(p.warna)) << p.warna;
  }
  tampilkan(contoh_acara());
  const mesin::Jala* sponsor = panel_booth(*dunia->_booth, Dunia::titik_booth(92, 50));
  ASSERT_NE(sponsor, nullptr);
  EXPECT_EQ(sponsor->bahan(), dunia->_bahan("#d82429"));
  for (const auto& a : dunia->_booth->anak())
    if (auto* l = dynamic_cast<const mesin::Label*>(a.get())) {
      EXPECT_EQ(l->spes().lebar_bungkus, 250);
    }
}

TEST_F(Hall, RefillLeavesNothingOfTheLastEvent) {
  tampilkan(DataAcara{});
  const auto kosong = uji::hitung(*dunia);
  const std::size_t badan_kosong = fisika->jumlah_badan_statis(), zona_kosong = dunia->zona.size();

  tampilkan(uji_job_fair());
  const auto satu = uji::hitung(*dunia);
  const std::size_t badan_satu = fisika->jumlah_badan_statis(), zona_satu = dunia->zona.size();
  EXPECT_GT(satu.simpul, kosong.simpul);
  EXPECT_EQ(badan_satu, badan_kosong + 2 * 2);  // counter and back panel of each booth
  EXPECT_EQ(zona_satu, zona_kosong + 2);

  // Another event of two booths: the same counts, exactly two booth zones and three event zones.
  tampilkan(uji_expo());
  const auto dua = uji::hitung(*dunia);
  EXPECT_EQ(dua.simpul, satu.simpul);
  EXPECT_EQ(dua.jala, satu.jala);
  EXPECT_EQ(dua.label, satu.label);
  EXPECT_EQ(fisika->jumlah_badan_statis(), badan_satu);
  EXPECT_EQ(jenis("booth").size(), 2u);
  EXPECT_EQ(acara().size(), 3u);

  // The same event again and again changes nothing; and the empty event takes the hall back.
  for (int i = 0; i < 3; ++i) tampilkan(uji_expo());
  EXPECT_EQ(uji::hitung(*dunia).simpul, dua.simpul);
  EXPECT_EQ(dunia->zona.size(), zona_satu);
  tampilkan(DataAcara{});
  EXPECT_EQ(uji::hitung(*dunia).simpul, kosong.simpul);
  EXPECT_EQ(fisika->jumlah_badan_statis(), badan_kosong);
  EXPECT_EQ(dunia->zona.size(), zona_kosong);
  uji::bingkai();  // and the frame after a refill draws
}

TEST_F(Hall, NewTextsAreDrawnOnePerFrameAfterTheRefill) {
  tampilkan(DataAcara{});
  dunia->isi_acara(uji_expo());  // two titles, the meeting line and two signs to draw
  EXPECT_EQ(dunia->label_acara_tertunda(), 5u);
  EXPECT_EQ(jenis("booth").size(), 2u);  // zones and booths are there at once
  EXPECT_EQ(dunia->_label_acara[0]->teks(), "No active event");
  for (std::size_t sisa = 4;; --sisa) {
    uji::bingkai();
    EXPECT_EQ(dunia->label_acara_tertunda(), sisa);
    if (sisa == 0) break;
  }
  for (auto* l : dunia->_label_acara) EXPECT_EQ(l->teks(), "Uji Expo");
  EXPECT_EQ(tanda(*dunia->_booth), (std::vector<std::string>{"AVAILABLE\nB1", "BOOKED\nB2"}));

  // A refill before the drawing is done shows only the newer event.
  dunia->isi_acara(uji_job_fair());
  dunia->isi_acara(DataAcara{});
  uji::bingkai(8);
  for (auto* l : dunia->_label_acara) EXPECT_EQ(l->teks(), "No active event");
  EXPECT_TRUE(tanda(*dunia->_booth).empty());
}

TEST_F(Hall, SameEventAgainKeepsItsSignsAndDrawsNothing) {
  tampilkan(contoh_acara());
  const auto sebelum = label_booth(*dunia->_booth);
  ASSERT_EQ(sebelum.size(), 9u);
  dunia->isi_acara(contoh_acara());
  EXPECT_EQ(dunia->label_acara_tertunda(), 0u);
  EXPECT_EQ(label_booth(*dunia->_booth), sebelum);
  // Two of the sample's signs read "Sponsor Utama": each booth still has one of its own.
  const Vector3 tanda_c1 = Dunia::titik_booth(92, 50) + Vector3(0, 1.6f, -0.82f);
  const Vector3 tanda_b4 = Dunia::titik_booth(74, 78) + Vector3(0, 1.6f, -0.82f);
  int di_c1 = 0, di_b4 = 0;
  for (auto* l : sebelum) {
    di_c1 += l->posisi().distance(tanda_c1) < 1e-3f;
    di_b4 += l->posisi().distance(tanda_b4) < 1e-3f;
  }
  EXPECT_EQ(di_c1, 1);
  EXPECT_EQ(di_b4, 1);
}

TEST_F(Hall, BoothBodiesStandWhereTheBoothsAre) {
  tampilkan(uji_expo());
  // A ray down through the counter of the first booth hits it at its top, 0.9 m.
  const Vector3 meja = Dunia::titik_booth(50, 50) + Vector3(0, 0, 0.5f);
  auto kena = fisika->sinar(meja + Vector3(0, 3, 0), meja - Vector3(0, 0.5f, 0));
  ASSERT_TRUE(kena.has_value());
  EXPECT_NEAR(kena->titik.y, 0.9f, 1e-3f);
  tampilkan(DataAcara{});
  kena = fisika->sinar(meja + Vector3(0, 3, 0), meja - Vector3(0, 0.5f, 0));
  EXPECT_FALSE(kena.has_value());  // gone with the booth
}

TEST_F(Hall, ZonesLieOnTheirFloors) {
  tampilkan(contoh_acara());
  // The stage zone is met by a player on the stage (0.6 m up), the booth zones from the floor.
  EXPECT_EQ(Dunia::cari_zona(dunia->zona, A + Vector3(-12, 0.6f, 0)), static_cast<int>(dunia->zona.size()) - 9 - 3);
  const Zona* z = dunia->zona_di(Dunia::titik_booth(8, 22) + Vector3(0, 0, 1.4f));
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->jenis, "booth");
  EXPECT_EQ(z->judul, "A1");
}

}  // namespace
