/*
 * Runs a small shared square: it builds the scene, walks the local body through physics on the
 * tick signal, and poses bodies, camera and name labels on the frame signal. Network records fill
 * a map of remote figures keyed by id with target poses, and the frame handler eases the figures
 * towards them. The same handler sends the local pose out, limited in rate and only when it has
 * changed. A connect coroutine runs at the start and again after a disconnect, and message
 * processing starts only once it has succeeded.
 */
#include "skrip/ruang_tunggu.hpp"

#include <imgui.h>

#include <OgreCamera.h>
#include <SDL_keycode.h>

#include <cmath>
#include <cstdio>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/setelan.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/jaringan.hpp"

namespace skrip {

namespace {

constexpr float UKURAN_ALUN = 60.0f;
constexpr float JARAK_KAMERA = 6.0f;
constexpr float TINGGI_KAMERA = 3.0f;
// With the spread of 2, players appear between z = 4 and z = 8, well clear of the plinth, whose
// near edge is at z = -4.
const Ogre::Vector3 TITIK_MUNCUL(0, 0.1f, 6);
constexpr float SEBAR_MUNCUL = 2.0f;

// A capsule standing on its feet: the mesh is centred, so it sits one half-height up.
mesin::Simpul* buat_tubuh(mesin::Simpul& induk, const char* hex) {
  // The root node is the foot point, so callers place a figure by its feet and the parts carry
  // their own height offsets.
  auto* akar = induk.tambah<mesin::Simpul>("pemain");
  mesin::SpesBahan s;
  s.albedo = mesin::warna(hex);
  s.kekasaran = 0.6f;
  auto* kapsul = akar->tambah<mesin::Jala>(mesin::bentuk::kapsul(0.3f, 1.8f), mesin::Bahan::ambil(s));
  kapsul->atur_posisi({0, 0.9f, 0});
  // A visor shows which way the figure faces (-Z).
  mesin::SpesBahan v;
  v.albedo = mesin::warna("#1b2b5e");
  v.logam = 0.5f;
  auto* visor = akar->tambah<mesin::Jala>(mesin::bentuk::kotak({0.4f, 0.14f, 0.2f}), mesin::Bahan::ambil(v));
  // Centred at 0.22 with a half depth of 0.1, the visor reaches z = -0.32, just outside the
  // capsule's 0.3 radius.
  visor->atur_posisi({0, 1.55f, -0.22f});
  return akar;
}

// Reads the display name from the account settings. An empty name is replaced by a random guest
// name: 1234567 gives "Tamu-4567". It is not written back, so a guest can have another name on the
// next run.
std::string nama_akun() {
  mesin::Setelan akun;
  akun.muat(mesin::Sistem::direktori_data() / "akun.cfg");
  std::string nama = akun.teks("profil", "nama");
  if (nama.empty()) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "Tamu-%04u", mesin::Sistem::acak_u32() % 10000);
    nama = buf;
  }
  return nama;
}

}  // namespace

RuangTunggu::RuangTunggu(mesin::Jendela& jendela)
    : _jendela(jendela), _ruang(jendela.ruang()), _nama(nama_akun()) {
  _akar = _ruang.akar().tambah<mesin::Simpul>("ruang_tunggu");
  _bangun_alun_alun();
  // Players spread round the spawn point rather than standing inside each other.
  const float sudut = static_cast<float>(mesin::Sistem::acak_u32() % 360) * Ogre::Math::PI / 180.0f;
  // The offset lies on a circle round the spawn point: an angle of 90 degrees adds (0, 0, 2),
  // which puts the player at z = 8.
  _badan = std::make_unique<mesin::BadanKarakter>(
      _fisika, TITIK_MUNCUL + Ogre::Vector3(std::cos(sudut), 0, std::sin(sudut)) * SEBAR_MUNCUL);
  _tubuh = buat_tubuh(*_akar, "#d82429");

  // The scene and both body pointers are set before anything is connected, because the handlers
  // use them without a null check.
  _jendela.tombol_tekan.sambung(_lingkup, [this](mesin::Tombol t) { _tombol[t.kode] = true; });
  _jendela.tombol_lepas.sambung(_lingkup, [this](mesin::Tombol t) { _tombol[t.kode] = false; });
  auto& putaran = mesin::Putaran::utama();
  putaran.tik.sambung(_lingkup, [this](double dt) { _tik(dt); });
  putaran.bingkai.sambung(_lingkup, [this](double dt) { _bingkai(dt); });

  auto& jaringan = Jaringan::utama();
  jaringan.snapshot.sambung(_lingkup, [this](const nlohmann::json& d) { _on_snapshot(d); });
  jaringan.masuk.sambung(_lingkup, [this](const nlohmann::json& r) { _on_masuk(r); });
  // An id that has no figure is ignored. The node is removed before the entry, since the entry
  // holds the pointer to it.
  jaringan.keluar.sambung(_lingkup, [this](const std::string& id) {
    auto it = _lain.find(id);
    if (it == _lain.end()) return;
    it->second.tubuh->hapus();
    _lain.erase(it);
  });
  jaringan.chat_masuk.sambung(_lingkup, [](const std::string&, const std::string& nama, const std::string& t) {
    mesin::Sistem::log(nama + ": " + t);
  });
  // All remote figures go at once; the records of the next connection create them again.
  jaringan.putus.sambung(_lingkup, [this] {
    _hapus_semua();
    _lingkup.jalankan(_sambung());
  });
  _lingkup.jalankan(_sambung());
}

RuangTunggu::~RuangTunggu() {
  Jaringan::utama().tutup();
  // Handlers and waiting tasks hold raw pointers into the square, so they must end before the tree
  // is detached.
  _lingkup.hentikan_semua();
  _ruang.akar().lepas_anak(_akar);  // the whole square goes now, not at the end of a frame
}

void RuangTunggu::_bangun_alun_alun() {
  auto& env = _ruang.lingkungan();
  env.atur_langit({mesin::warna("#1b2b5e"), mesin::warna("#e99a63"), mesin::warna("#c98a6a"), mesin::warna("#1a1f2e")});
  env.atur_ambien(mesin::warna("#c3cbe6"), 0.75f);
  mesin::Matahari m;
  m.pitch = Ogre::Degree(-38).valueRadians();
  m.yaw = Ogre::Degree(-55).valueRadians();
  m.warna = mesin::warna("#ffd9b3");
  m.energi = 1.25f;
  env.atur_matahari(m);
  env.atur_tonemap(true);
  env.atur_glow(true);

  mesin::SpesBahan lantai;
  lantai.albedo = mesin::warna("#3a4152");
  lantai.kekasaran = 0.9f;
  auto* tanah = _akar->tambah<mesin::Jala>(mesin::bentuk::kotak({UKURAN_ALUN, 0.2f, UKURAN_ALUN}),
                                           mesin::Bahan::ambil(lantai));
  // A slab 0.2 thick centred at -0.1 has its top at y = 0. The mesh and the collision box are
  // separate, so their size and place must be changed together.
  tanah->atur_posisi({0, -0.1f, 0});
  _fisika.tambah_kotak({UKURAN_ALUN, 0.2f, UKURAN_ALUN}, {{0, -0.1f, 0}});

  // The tower's future site: a glowing ring round a dark plinth.
  mesin::SpesBahan alas;
  alas.albedo = mesin::warna("#202637");
  auto* plinth = _akar->tambah<mesin::Jala>(mesin::bentuk::silinder(4, 4, 1.2f, 48), mesin::Bahan::ambil(alas));
  // Half of the 1.2 height puts the base on the ground and the top at 1.2, just under the ring at
  // 1.3. The ring has no collision shape.
  plinth->atur_posisi({0, 0.6f, -8});
  _fisika.tambah_silinder(4, 1.2f, {{0, 0.6f, -8}});
  mesin::SpesBahan nyala;
  nyala.albedo = mesin::warna("#d82429");
  nyala.nyala = 2.5f;
  auto* cincin = _akar->tambah<mesin::Jala>(mesin::bentuk::torus(4.3f, 0.08f, 64, 6), mesin::Bahan::ambil(nyala));
  cincin->atur_posisi({0, 1.3f, -8});
  _ruang.putar_terus(*cincin, Ogre::Vector3::UNIT_Y, 12);
}

mesin::Tugas<> RuangTunggu::_sambung() {
  auto& jaringan = Jaringan::utama();
  const nlohmann::json avatar = {{"pakaian", 0}, {"rambut", 0}, {"kacamata", 0},
                                 {"topi", 0},    {"tas", 0},    {"jenggot", 0}};
  // Tries until the network object accepts the connection, showing its error text and waiting two
  // seconds after each failure. The loop has no limit; stopping _lingkup is what ends it early.
  for (;;) {
    _status = "Connecting...";
    if (co_await jaringan.mulai(_nama, avatar)) break;
    _status = jaringan.pesan_galat + " Retrying...";
    co_await mesin::tunggu_detik(JEDA_SAMBUNG_ULANG);
  }
  _status.clear();
  // With the last sent pose forgotten, the next send goes out even if the player has not moved, so
  // a new connection is told where they stand.
  _kiriman_terakhir.clear();
  jaringan.mulai_proses();
}

void RuangTunggu::_tik(double dt) {
  // Either key of a pair counts, and opposite keys cancel to 0. Looking up a key not pressed
  // before inserts it as false.
  auto tekan = [&](int a, int b) { return _tombol[a] || _tombol[b]; };
  const float maju = (tekan(SDLK_UP, SDLK_w) ? 1.f : 0.f) - (tekan(SDLK_DOWN, SDLK_s) ? 1.f : 0.f);
  const float belok = (tekan(SDLK_LEFT, SDLK_a) ? 1.f : 0.f) - (tekan(SDLK_RIGHT, SDLK_d) ? 1.f : 0.f);
  const bool lari = _tombol[SDLK_LSHIFT] || _tombol[SDLK_RSHIFT];
  _yaw += belok * KECEPATAN_PUTAR * static_cast<float>(dt);
  // Yaw 0 faces -Z, matching the visor; a yaw of a quarter turn gives (-1, 0, 0).
  const Ogre::Vector3 depan(-std::sin(_yaw), 0, -std::cos(_yaw));
  const float laju = lari ? KECEPATAN_LARI : KECEPATAN_JALAN;
  Ogre::Vector3 v = depan * (maju * laju);
  // The horizontal speed is set anew each tick, so the player stops as soon as the key is
  // released. Only the vertical speed carries over, which lets gravity build up.
  v.y = _badan->kecepatan.y - 9.8f * static_cast<float>(dt);
  // Leaving the ground at 4.9 against a gravity of 9.8 peaks after half a second, about 1.2 units
  // up.
  if (_badan->di_lantai() && _tombol[SDLK_SPACE]) v.y = 4.9f;
  _badan->kecepatan = v;
  _badan->gerak_dan_geser(static_cast<float>(dt));
  _fisika.langkah(static_cast<float>(dt));
  // Standing still wins over Shift, and turning on the spot also counts as "diam". The airborne
  // test comes last so that it overrides all three, and it runs after the move.
  _anim = maju == 0 ? "diam" : (lari ? "lari" : "jalan");
  if (!_badan->di_lantai()) _anim = "lompat";
}

void RuangTunggu::_bingkai(double dt) {
  const Ogre::Vector3 kaki = _badan->posisi();
  _tubuh->atur_posisi(kaki);
  _tubuh->atur_yaw(_yaw);
  auto& kamera = _ruang.kamera();
  // This is the reverse of the walking direction. For feet at (0, 0, 6) and yaw 0 the camera
  // stands at (0, 3, 12).
  const Ogre::Vector3 belakang(std::sin(_yaw), 0, std::cos(_yaw));
  kamera.atur_posisi(kaki + belakang * JARAK_KAMERA + Ogre::Vector3(0, TINGGI_KAMERA, 0));
  kamera.lihat_ke(kaki + Ogre::Vector3(0, 1.4f, 0));

  // The share of the remaining gap closed in this frame: about 0.17 at 60 frames a second. The cap
  // at 1 keeps a frame longer than 0.1 s from overshooting the target.
  const float f = std::min(10.0f * static_cast<float>(dt), 1.0f);
  for (auto& [id, p] : _lain) {
    Ogre::Vector3 pos = p.tubuh->posisi();
    p.tubuh->atur_posisi(pos + (p.sasaran - pos) * f);
    float yaw = p.tubuh->yaw();
    // Takes the short way round: from 3.0 to -3.0 the plain difference is -6.0, but the remainder
    // is about 0.28.
    float beda = std::remainder(p.yaw - yaw, 2.0f * Ogre::Math::PI);
    p.tubuh->atur_yaw(yaw + beda * f);
  }

  // The countdown keeps falling while disconnected, so the first connected frame may send at once.
  _hitung_kirim -= dt;
  auto& jaringan = Jaringan::utama();
  if (_hitung_kirim <= 0 && jaringan.tersambung()) {
    _hitung_kirim = JEDA_KIRIM;
    char buf[96];
    // This text serves only to detect a change. Two decimals hide tiny jitter, while the values
    // sent below keep their full precision.
    std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f %.2f %s", kaki.x, kaki.y, kaki.z, _yaw, _anim.c_str());
    if (_kiriman_terakhir != buf) {
      _kiriman_terakhir = buf;
      // _yaw grows without limit as the player turns; the value sent is wrapped to a half turn
      // either way, so 7.0 goes out as about 0.72.
      const float yaw = std::remainder(_yaw, 2.0f * Ogre::Math::PI);
      jaringan.kirim_gerak({kaki.x, kaki.y, kaki.z}, yaw, _anim);
    }
  }
  // Drawn last, so the labels use the positions set in this frame.
  _gambar_nama();
}

void RuangTunggu::_gambar_nama() {
  ImDrawList* gambar = ImGui::GetForegroundDrawList();
  Ogre::Camera* kamera = _ruang.kamera().ogre_kamera();
  const float w = static_cast<float>(_jendela.lebar());
  const float h = static_cast<float>(_jendela.tinggi());
  auto tulis = [&](const Ogre::Vector3& dunia, const std::string& teks, ImU32 warna) {
    // Ogre divides by w in this product, so x and y come out between -1 and 1 for points in view.
    Ogre::Vector3 layar = kamera->getProjectionMatrix() * (kamera->getViewMatrix() * dunia);
    const Ogre::Vector3 dari_kamera = kamera->getViewMatrix() * dunia;
    // View space looks down -Z. Without this test the division would mirror points behind the
    // camera onto the screen.
    if (dari_kamera.z > 0) return;  // behind the camera
    const ImVec2 ukuran = ImGui::CalcTextSize(teks.c_str());
    // Centres the text on the point and rests its bottom edge there; y is flipped because screen y
    // grows downwards.
    const float x = (layar.x * 0.5f + 0.5f) * w - ukuran.x / 2;
    const float y = (0.5f - layar.y * 0.5f) * h - ukuran.y;
    // A dark copy one pixel off goes first, so that the text stays readable on a bright
    // background.
    gambar->AddText({x + 1, y + 1}, IM_COL32(0, 0, 0, 200), teks.c_str());
    gambar->AddText({x, y}, warna, teks.c_str());
  };
  tulis(_tubuh->posisi() + Ogre::Vector3(0, 2.2f, 0), _nama, IM_COL32(255, 255, 255, 255));
  for (auto& [id, p] : _lain) tulis(p.tubuh->posisi() + Ogre::Vector3(0, 2.2f, 0), p.nama, IM_COL32(255, 214, 170, 255));

  std::string baris = "Telvira Metaverse  ·  " + std::to_string(_lain.size() + 1) + " online";
  if (!_status.empty()) baris += "  ·  " + _status;
  gambar->AddText({12, 10}, IM_COL32(255, 255, 255, 230), baris.c_str());
  gambar->AddText({12, h - 24}, IM_COL32(255, 255, 255, 160), "Arrows/WASD walk · Shift run · Space jump");
}

void RuangTunggu::_on_snapshot(const nlohmann::json& daftar) {
  if (!daftar.is_array()) return;
  for (auto& r : daftar) _terapkan(r);
}

void RuangTunggu::_on_masuk(const nlohmann::json& rekaman) { _terapkan(rekaman); }

// Merges one record into the map. Fields that are missing or of the wrong type leave the old
// values as they were, so partial records are fine.
void RuangTunggu::_terapkan(const nlohmann::json& r) {
  if (!r.is_object() || !r.contains("id") || !r["id"].is_string()) return;
  const std::string id = r["id"];
  // The local figure follows local physics and takes nothing from its own record.
  if (id == Jaringan::utama().id_saya) return;
  auto it = _lain.find(id);
  if (it == _lain.end()) {
    // A record with neither a name nor a position, such as a bare rotation, does not create a
    // figure.
    if (!r.contains("nama") && !r.contains("p")) return;
    Pemain p;
    p.tubuh = buat_tubuh(*_akar, "#3d7be0");
    it = _lain.emplace(id, p).first;
    it->second.nama = "Tamu";
  }
  Pemain& p = it->second;
  if (r.contains("nama") && r["nama"].is_string()) p.nama = r["nama"];
  if (r.contains("p") && r["p"].is_array() && r["p"].size() == 3 && r["p"][0].is_number() &&
      r["p"][1].is_number() && r["p"][2].is_number()) {
    p.sasaran = {r["p"][0].get<float>(), r["p"][1].get<float>(), r["p"][2].get<float>()};
    // A record with a name puts the figure straight at its place; one without only moves the
    // target, and _bingkai glides there.
    if (r.contains("nama")) p.tubuh->atur_posisi(p.sasaran);
  }
  if (r.contains("r") && r["r"].is_number()) p.yaw = r["r"].get<float>();
}

void RuangTunggu::_hapus_semua() {
  for (auto& [id, p] : _lain) p.tubuh->hapus();
  _lain.clear();
}

}  // namespace skrip
