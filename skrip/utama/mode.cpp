// The command-line check modes: the offline self-check drives the whole client through a scripted
// scenario without a server; the network check connects under a made-up device identity. Both
// print their result lines on standard output and quit; the exit status carries nothing.
#include <OgreEntity.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "mesin/grafis/label.hpp"
#include "mesin/grafis/simpul.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/hud.hpp"
#include "skrip/jaringan.hpp"
#include "skrip/pemain_jauh.hpp"
#include "skrip/pemain_lokal.hpp"
#include "skrip/pembuat_avatar.hpp"
#include "skrip/utama.hpp"

namespace skrip {

using json = nlohmann::json;
namespace at = aturan;

namespace {

const char* benar(bool b) { return b ? "true" : "false"; }

std::string teks_pos(const Ogre::Vector3& p) {
  // Two decimals per axis; snprintf cuts the text to the buffer, so huge coordinates shorten the
  // line instead of overrunning it.
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return buf;
}

bool ada(const std::vector<std::string>& v, const char* id) { return std::find(v.begin(), v.end(), id) != v.end(); }

std::string gabung(const std::vector<std::string>& v) {
  std::string s = "[";
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + v[i];
  return s + "]";
}

int hitung_jenis(const std::vector<Zona>& zona, const char* jenis) {
  int n = 0;
  for (const auto& z : zona) n += z.jenis == jenis;
  return n;
}

// List order decides which zone comes back. The pointer reaches into the vector itself, so it must
// not be used after anything that may add, drop or rebuild zones.
const Zona* pertama(const std::vector<Zona>& zona, const char* jenis) {
  for (const auto& z : zona)
    if (z.jenis == jenis) return &z;
  return nullptr;
}

// How long the network check waits, alone, for another player and for their chat.
constexpr double BATAS_TUNGGU_JARINGAN = 60.0;

// At least `paling_sedikit` seconds, then until `cukup` holds or `paling_lama` seconds in all.
mesin::Tugas<> tunggu_hingga(double paling_sedikit, double paling_lama, std::function<bool()> cukup) {
  // The condition is not asked during this first stretch. Taken by value, it lives in the
  // coroutine's frame, so a lambda passed as a temporary survives the waits.
  co_await mesin::tunggu_detik(paling_sedikit);
  // t adds up the requested waits, not measured time: with 3.0 and 60.0 the condition is asked up
  // to about 570 times. A condition that holds and a limit that runs out end the task in the same
  // way.
  for (double t = paling_sedikit; t < paling_lama && !cukup(); t += 0.1) co_await mesin::tunggu_detik(0.1);
}

// Mesh instances below a node, hidden or not.
std::size_t hitung_mesh(const mesin::Simpul& s) {
  std::size_t n = 0;
  for (auto* o : s.objek()) n += dynamic_cast<Ogre::Entity*>(o) != nullptr;
  for (const auto& a : s.anak()) n += hitung_mesh(*a);
  return n;
}

// The event list of the offline check: two events and one element the feed drops.
json acara_uji() {
  // The first event has no id and the second has id 9, which the meeting step later looks for in
  // the room names. The dropped string leaves two events, so index 1 is Uji Expo.
  return json::array({
      json{{"judul", "Uji Job Fair"},
           {"booth", json::array({json{{"id", 1}, {"nama", "A1"}, {"x", 10}, {"y", 30}, {"status", "AVAILABLE"}},
                                  json{{"id", 2},
                                       {"nama", "A2"},
                                       {"x", 80},
                                       {"y", 70},
                                       {"status", "LOCKED"},
                                       {"sponsor", json{{"nama", "Sponsor Uji"}, {"bio", "uji"}, {"web", ""}}}}})}},
      json{{"id", 9},
           {"judul", "Uji Expo"},
           {"meet", at::isi_pola_meet(Dunia::MEET(""), "expo-uji")},
           {"mode", "hybrid"},
           {"booth",
            json::array(
                {json{{"id", 3}, {"nama", "B1"}, {"x", 50}, {"y", 50}, {"status", "AVAILABLE"}},
                 json{{"id", 4}, {"nama", "B2"}, {"x", 70}, {"y", 50}, {"status", "LOCKED"}, {"sponsor", nullptr}}})}},
      "rusak",
  });
}

}  // namespace

// Calls the client's own handlers in place of server messages and HUD clicks, waits, and reads
// back the state. Steps leave flags that are joined into one result near the end. The order
// matters: missions earned at the kiosk, the chair and the meeting are checked in the coin step,
// and the room names come from the event chosen at the kiosk.
mesin::Tugas<> Utama::_uji_luring() {
  using mesin::tunggu_bingkai;
  using mesin::tunggu_detik;
  using mesin::tunggu_tik;
  // Has to be set before any meeting choice: _on_pilih() then skips opening the browser and
  // writing to the clipboard.
  luring = true;
  // Coins count once a day, so a wallet left by an earlier run that day would refuse the coin and
  // spoil the balance check below.
  mesin::Sistem::hapus_berkas(mesin::Sistem::direktori_data() / Zema::BERKAS_UJI);
  auto masuk = _masuk_dunia();
  co_await masuk;

  _on_snapshot(json::array({json{{"id", "uji-a"},
                                 {"nama", "Uji A"},
                                 {"p", {2, 0, 2}},
                                 {"r", 0.5},
                                 {"a", "jalan"},
                                 {"av", json{{"pakaian", 2}, {"rambut", 2}, {"topi", 1}}}}}));
  _on_masuk(json{{"id", "uji-b"}, {"nama", "Uji B"}, {"p", {-3, 0, 1}}, {"r", 0}, {"a", "joget"}});
  // This update carries neither name nor avatar. The check further down still expects pakaian 2
  // from the first snapshot, so an update must leave missing fields alone.
  _on_snapshot(json::array({json{{"id", "uji-a"}, {"p", {3, 0, 3}}, {"r", 1.0}, {"a", "lari"}}}));
  _on_avatar("uji-b", json{{"rambut", 1}, {"topi", 9}, {"pakaian", 99.0}});
  _on_chat("uji-a", "Uji A", "halo semua");

  pemain->arah_joystick = {0, -1};
  pemain->emote = "lambai";

  PembuatAvatar* editor = _buat_pembuat();
  editor->isi("Uji", Avatar::rapikan(json{{"pakaian", 5}, {"rambut", 3}}), true);

  static constexpr const char* ANIM[] = {"diam",  "jalan", "lari",    "lompat", "duduk",      "lambai",
                                         "joget", "ketik", "telepon", "bawa",   "presentasi", "diskusi"};
  for (const char* a : ANIM) {
    if (auto it = lain.find("uji-a"); it != lain.end()) it->second->avatar->anim = a;
    co_await tunggu_bingkai(10);
  }
  _on_keluar("uji-b");

  pemain->pindah_ke(Dunia::TITIK_MUNCUL + Ogre::Vector3(0, 1, 2));
  co_await tunggu_tik(10);
  // The stick has pointed to -z since before the move. Ten ticks pass before the start is
  // measured, then 30 ticks have to bring more than 0.5 of travel.
  const float z0 = pemain->posisi().z;
  co_await tunggu_tik(30);
  const bool gerak = pemain->posisi().z < z0 - 0.5f;
  pemain->arah_joystick = {0, 0};

  auto it_a = lain.find("uji-a");
  const bool dasar =
      lain.size() == 1 && it_a != lain.end() && it_a->second->avatar->cfg.pakaian == 2 && gerak && _chat_uji == 1;

  acara->terapkan(acara_uji());
  const int booth_a = hitung_jenis(dunia->zona, "booth");

  // Lift.
  pemain->pindah_ke(Dunia::LIFT_MALL + Ogre::Vector3(0, 0.3f, 0.5f));
  // Zones are scanned on a countdown, so the panel shows up some time after the move; similar
  // waits return at the other stops.
  co_await tunggu_detik(0.5);
  const bool lift_muncul = hud->id_pilih == "lift";
  _on_pilih("lift", 5);
  // The choice puts the player 0.3 above floor 5; the ticks let them drop, since the check wants
  // floor contact as well as the height.
  co_await tunggu_tik(40);
  bool lift = lift_muncul && std::abs(pemain->posisi().y - 5 * Dunia::TINGGI_LANTAI) < 0.3f && pemain->di_lantai();

  // Escalator.
  pemain->pindah_ke({-5.9f, 0.3f, 8.5f});
  co_await tunggu_detik(0.3);
  pemain->arah_joystick = {0, -1};
  // Rides until z passes -9 or 360 ticks have gone, so a blocked player fails the check instead of
  // hanging the run.
  for (int t = 0; t < 360 && pemain->posisi().z >= -9.0f; ++t) co_await tunggu_tik(1);
  pemain->arah_joystick = {0, 0};
  co_await tunggu_detik(0.3);
  const Ogre::Vector3 pe = pemain->posisi();
  // The mission is a second witness: _cek_koin() grants it when more than 4.0 on the _sekarang()
  // clock has passed since the lift choice above, so a much shorter ride would miss it.
  const bool eskalator =
      std::abs(pe.y - Dunia::TINGGI_LANTAI) < 0.4f && pe.z < -7.5f && ada(zema->misi_selesai, "eskalator");
  if (!eskalator) mesin::Sistem::cetak("ESKALATOR_GAGAL pos=" + teks_pos(pe));
  lift = lift && eskalator;

  // Kiosk.
  bool kios_muncul = false;
  if (const Zona* k = pertama(dunia->zona, "kios")) {
    pemain->pindah_ke(k->pos + Ogre::Vector3(1.0f, 0.3f, 0));
    co_await tunggu_detik(0.5);
    // The kiosk's panel answers under the id "acara". Opening it has also completed the mission
    // "hall".
    kios_muncul = hud->id_pilih == "acara";
    _on_pilih("acara", 1);
  }
  // Still two booths: those of the second event must replace the first event's and not add up to
  // four.
  const int booth_b = hitung_jenis(dunia->zona, "booth");
  const bool acara_ok = booth_a == 2 && kios_muncul && booth_b == 2 && _idx_acara == 1;

  // Chair and work moves.
  bool kerja = false;
  if (const Zona* k = pertama(dunia->zona, "kursi")) {
    pemain->pindah_ke(k->pos + Ogre::Vector3(0.3f, 0.3f, 0));
    co_await tunggu_detik(0.5);
    const bool kursi_muncul = hud->id_pilih == "kursi";
    _on_pilih("kursi", 0);
    co_await tunggu_detik(0.3);
    const bool duduk = kursi_muncul && pemain->avatar->anim == "ketik";
    _on_minta_kerja();
    co_await tunggu_detik(0.6);
    // The work menu has to stay open for the 0.6 seconds although the zone scan goes on, which is
    // what the hold set by _on_minta_kerja() is for.
    const bool menu = hud->id_pilih == "gerak";
    if (!menu) mesin::Sistem::cetak("PANEL_KERJA_HILANG");
    _on_pilih("gerak", 1);
    co_await tunggu_detik(0.3);
    kerja = duduk && menu && pemain->avatar->anim == "telepon";
  }

  // Meeting links.
  pemain->emote = "diam";
  nama = "Uji Meet";
  pemain->pindah_ke(dunia->kantor_rapat + Ogre::Vector3(0, 0.3f, 0));
  co_await tunggu_detik(0.5);
  const bool meet_muncul = hud->id_pilih == "meet";
  _on_pilih("meet", 0);
  const bool kantor =
      _meet_terakhir == at::isi_pola_meet(Dunia::MEET(""), "metaverse-kantor-rapat") + "&name=Uji%20Meet";
  std::vector<const Zona*> zona_acara;
  for (const auto& z : dunia->zona)
    if (z.jenis == "meet" && z.acara) zona_acara.push_back(&z);
  // The size test comes first and guards both indexes. The event brings its own link, so the
  // expected address has no name added even though one is asked for.
  const bool hall = zona_acara.size() == 3 &&
                    url_meet(*zona_acara[0], true) == at::isi_pola_meet(Dunia::MEET(""), "expo-uji") &&
                    zona_acara[1]->ruang == "metaverse-acara-9-wawancara-1";
  const Zona* b = pertama(dunia->zona, "booth");
  const bool booth = b && b->ruang.rfind("metaverse-acara-9-booth-", 0) == 0;
  bool meet = meet_muncul && kantor && hall && booth;

  // Coin.
  const auto saldo_lama = zema->saldo;
  bool koin = false;
  if (!dunia->koin.empty() && dunia->koin[0].figur) {
    auto* k = dunia->koin[0].figur;
    // Places the player 0.7 below the coin. _cek_koin() measures from a point 1.0 below it, which
    // leaves a distance of 0.3 at the moment of the move.
    pemain->pindah_ke(k->posisi_dunia() - Ogre::Vector3(0, 0.7f, 0));
    co_await tunggu_detik(0.4);
    // Exactly one more: a mission reward paid during this wait would break the equality, so the
    // missions checked here must have been completed earlier.
    koin = zema->saldo == saldo_lama + 1 && !k->terlihat() && ada(zema->misi_selesai, "kerja") &&
           ada(zema->misi_selesai, "hall") && ada(zema->misi_selesai, "meet");
  }
  if (!koin) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "KOIN_GAGAL saldo=%lld->%lld misi=", static_cast<long long>(saldo_lama),
                  static_cast<long long>(zema->saldo));
    mesin::Sistem::cetak(buf + gabung(zema->misi_selesai));
  }
  meet = meet && koin;

  // Board.
  bool papan_muncul = false, papan = false;
  for (const auto& z : dunia->zona) {
    if (z.jenis != "papan" || z.id != "kantor") continue;
    pemain->pindah_ke(z.pos + Ogre::Vector3(0, 0.3f, 0));
    // z is not read after this wait and the loop ends at the break, so the iteration does not go
    // on over a list that may have changed.
    co_await tunggu_detik(0.5);
    papan_muncul = hud->id_pilih == "papan";
    _on_pilih("papan", 1);
    auto it = dunia->_papan_teks.find("kantor");
    papan = papan_muncul && it != dunia->_papan_teks.end() && it->second &&
            it->second->teks().find("metaverse-kantor-rapat") != std::string::npos;
    break;
  }
  meet = meet && papan;
  if (!papan) mesin::Sistem::cetak(std::string("PAPAN_GAGAL muncul=") + benar(papan_muncul));
  if (!meet) {
    mesin::Sistem::cetak(std::string("MEET_GAGAL muncul=") + benar(meet_muncul) + " kantor=" + benar(kantor) +
                         " hall=" + benar(hall) + " booth=" + benar(booth) + " url=" + _meet_terakhir);
  }

  const bool ok = dasar && lift && acara_ok && kerja && meet;
  mesin::Sistem::cetak("JUMLAH_NODE mesh=" + std::to_string(hitung_mesh(*dunia)) +
                       " badan=" + std::to_string(dunia->fisika().jumlah_badan_statis()));
  char baris[256];
  std::snprintf(baris, sizeof baris,
                "UJI_LURING=%s lain=%d gerak=%s chat=%d lift=%s acara=%s booth=%d/%d kerja=%s kursi=%d meet=%s",
                ok ? "OK" : "GAGAL", static_cast<int>(lain.size()), benar(gerak), _chat_uji, benar(lift),
                benar(acara_ok), booth_a, booth_b, benar(kerja), hitung_jenis(dunia->zona, "kursi"), benar(meet));
  mesin::Sistem::cetak(baris);
  (void)editor;
  mesin::Sistem::keluar(0);
}

mesin::Tugas<> Utama::_uji_jaringan(std::string id) {
  _id_uji = "uji-perangkat-" + id;
  nama = "Uji-" + id;
  auto& j = Jaringan::utama();
  auto sambung = j.mulai(nama, cfg_avatar.json(), _id_uji);
  if (!co_await sambung) {
    mesin::Sistem::cetak("UJI_JARINGAN_" + id + "=GAGAL " + j.pesan_galat);
    mesin::Sistem::keluar(0);
    // Ends the task here, so the world is not entered without a connection.
    co_return;
  }
  auto masuk = _masuk_dunia();
  co_await masuk;
  // Checks started together may come up seconds apart on a busy machine: each waits for company
  // before it speaks, and for every other one's line before it leaves, rather than for fixed times.
  auto teman = tunggu_hingga(3.0, BATAS_TUNGGU_JARINGAN, [this] { return !lain.empty(); });
  co_await teman;
  pemain->arah_joystick = {1, 0};
  j.kirim_chat("halo dari " + id);
  // Asks for one line more than the highest number of other players: with two others at the peak
  // it waits for three. _lain_maks is read afresh at each poll, so a late arrival raises the
  // target.
  auto balasan = tunggu_hingga(5.0, BATAS_TUNGGU_JARINGAN, [this] { return _chat_uji >= 1 + _lain_maks; });
  co_await balasan;
  mesin::Sistem::cetak("UJI_JARINGAN_" + id + "=OK lain_maks=" + std::to_string(_lain_maks) +
                       " chat=" + std::to_string(_chat_uji));
  j.tutup();
  mesin::Sistem::keluar(0);
}

}  // namespace skrip
