/*
 * Runs one long coroutine that alternates between arranging a scene and awaiting its capture.
 * mulai stores the application and the folder, shoots the avatar creator, enters the world and
 * then works through the scenes in order. _pemain adds people, _arahkan places the shared camera
 * and hands it to the viewport, and _jepret waits for a drawn frame and saves it. The helpers use
 * _utama and _kamera unchecked, so both must be set first. People, HUD visibility, the hidden
 * player and paused traffic carry over from shot to shot, so moving a section changes its
 * pictures.
 */
#include "skrip/foto.hpp"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreViewport.h>

#include <cmath>

#include "mesin/fisika/badan_karakter.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/putaran.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/hud.hpp"
#include "skrip/lalu_lintas.hpp"
#include "skrip/udara.hpp"
#include "skrip/pemain_jauh.hpp"
#include "skrip/pemain_lokal.hpp"
#include "skrip/pembuat_avatar.hpp"
#include "skrip/utama.hpp"

namespace skrip {

using json = nlohmann::json;
using V = Ogre::Vector3;

namespace {

constexpr float PI = 3.14159265358979f;

float rad(float derajat) { return derajat * PI / 180.0f; }

// Every node of kind T below a node (the node included).
template <class T, class F>
void semua(mesin::Simpul& s, F fn) {
  // The callback is copied at each level of the recursion, so it must hand results out through
  // captured references and not keep them in its own state.
  if (auto* t = dynamic_cast<T*>(&s)) fn(*t);
  for (auto& a : s.anak()) semua<T>(*a, fn);
}

// The first camera found below a node.
mesin::Kamera* cari_kamera(mesin::Simpul& s) {
  // Depth first, with the node itself tested before its children. A null result means the subtree
  // has no camera, and mulai then falls back to the main camera.
  if (auto* k = dynamic_cast<mesin::Kamera*>(&s)) return k;
  for (auto& a : s.anak())
    if (auto* k = cari_kamera(*a)) return k;
  return nullptr;
}

}  // namespace

json Foto::CONTOH_ACARA() {
  struct Booth {
    const char* nama;
    int x, y;
    bool sponsor;
  };
  static constexpr Booth BOOTH[] = {{"A1", 8, 22, false},  {"A2", 30, 22, false}, {"A3", 52, 22, false},
                                    {"A4", 74, 22, false}, {"B1", 8, 78, false},  {"B2", 30, 78, false},
                                    {"B3", 52, 78, false}, {"B4", 74, 78, true},  {"C1", 92, 50, true}};
  // Created as an array explicitly, because a default json value is null.
  json booth = json::array();
  for (const auto& b : BOOTH) {
    json r{{"nama", b.nama}, {"x", b.x}, {"y", b.y}};
    // The key is added for B4 and C1 only; the other booths have no "sponsor" key at all, not an
    // empty one.
    if (b.sponsor) r["sponsor"] = json{{"nama", "Sponsor Utama"}, {"bio", ""}};
    booth.push_back(r);
  }
  return json{{"judul", "Job Fair Virtual"}, {"booth", booth}};
}

json Foto::av_pemeran(int i) {
  // The index turns unsigned before the modulo, so i must not be negative: 7 gives entry 1, but -1
  // would become a huge number and not the last entry.
  const Pemeran& p = PEMERAN[static_cast<std::size_t>(i) % PEMERAN.size()];
  return json{{"pakaian", p.pakaian}, {"rambut", p.rambut}, {"kacamata", 0},
              {"topi", p.topi},       {"tas", 0},           {"jenggot", 0}};
}

// Angle 0 lies on +X and 90 on +Z, and the height passes through unchanged: _c(90, 63, 14) is
// about (0, 14, 63). Note the argument order, radius before height.
V Foto::_c(float a, float r, float y) { return {r * std::cos(rad(a)), y, r * std::sin(rad(a))}; }

PemainJauh* Foto::_pemain(int i, const V& pos, float rot, const std::string& anim) {
  const Pemeran& p = PEMERAN[static_cast<std::size_t>(i) % PEMERAN.size()];
  // The person is described by the record alone: name, wardrobe, position as three numbers, yaw in
  // radians and animation. Nothing here removes anyone; mulai calls _hapus_semua_jauh when a scene
  // needs an empty stage.
  return _utama->_buat_pemain_jauh(
      json{{"nama", p.nama}, {"av", av_pemeran(i)}, {"p", {pos.x, pos.y, pos.z}}, {"r", rot}, {"a", anim}});
}

// nama is taken by value because the coroutine suspends: the lambda in mulai builds a temporary
// string that is gone once it returns, and a reference to it would dangle.
mesin::Tugas<> Foto::_jepret(std::string nama, int tunggu) {
  const auto awal = mesin::Sistem::tik_ms();
  // The frames waited for are processed in full (animations, cross-fades, the HUD's layout) but
  // the window draws only the last of them: the picture is the same, the city is drawn once.
  auto* layar = _utama->jendela().jendela_ogre();
  if (layar && tunggu > 1) layar->setActive(false);
  // With the default of 12, this waits 11 frames with the window inactive and leaves the twelfth
  // to be drawn. For 0 or 1 the window stays active, and max still waits one frame.
  co_await mesin::tunggu_bingkai(static_cast<std::uint64_t>(std::max(1, tunggu - 1)));
  // Must come before the wait for the end of drawing, or the capture would read a picture drawn
  // before the scene was arranged.
  if (layar) layar->setActive(true);
  co_await mesin::tunggu_akhir_gambar();
  _utama->jendela().tangkap_jpeg((_folder / (nama + ".jpg")).string(), MUTU_JPEG);
  mesin::Sistem::cetak_galat("FOTO " + nama + " " + std::to_string(mesin::Sistem::tik_ms() - awal) + " ms");
}

void Foto::_jadikan_kamera(mesin::Kamera& k) {
  // Without a viewport the call does nothing. The chosen camera stays on the viewport until the
  // next switch, which is why a shot can follow another without aiming again.
  if (auto* vp = _utama->jendela().ruang().viewport()) vp->setCamera(k.ogre_kamera());
}

void Foto::_arahkan(float fov, const V& p, const V& t, const V& atas) {
  // fov arrives in degrees and the camera takes radians. p and t must differ, since their
  // difference is the view direction.
  _kamera->atur_fov(rad(fov));
  _kamera->atur_posisi(p);
  // Looks along -Z: build the frame from the view direction and the wanted up direction.
  const V z = (p - t).normalisedCopy();
  V x = atas.crossProduct(z);
  // The cross product vanishes when the view runs parallel to the wanted up direction. There is
  // then no sideways axis to normalise, so world X stands in for it.
  if (x.squaredLength() < 1e-8f) x = V::UNIT_X;
  x.normalise();
  // Already of unit length, because z and x are perpendicular unit vectors. The order z cross x
  // keeps the frame right-handed, which the quaternion needs to be a pure rotation.
  const V y = z.crossProduct(x);
  _kamera->atur_orientasi(Ogre::Quaternion(x, y, z));
  _jadikan_kamera(*_kamera);
}

void Foto::_tampilkan_hud(bool ya) {
  if (_utama->hud) _utama->hud->tampil = ya;
}

// Both this object and utama are used again after each suspension, so they must outlive the
// returned task.
mesin::Tugas<> Foto::mulai(Utama& utama, std::string folder) {
  _utama = &utama;
  _folder = folder;
  mesin::Sistem::buat_folder(_folder);
  const bool pose = aturan::baca_mode(mesin::Sistem::argumen_pengguna()).pose;
  // A plain function that returns the task of _jepret, not a coroutine itself, so its own captures
  // are not needed after the call.
  auto jepret = [this](const char* nama, int tunggu = TUNGGU_BAWAAN) { return _jepret(nama, tunggu); };
  // Storey n has its floor at y = n * T, with the ground at 0; the scenes below add eye and target
  // heights to that.
  const float T = Dunia::TINGGI_LANTAI;

  // Creator, before any world exists.
  {
    PembuatAvatar* p = utama._buat_pembuat();
    p->isi("Rina", Avatar::rapikan(av_pemeran(0)), false);
    // The braces around the shots let the name t be reused and destroy each finished task before
    // the next scene is arranged.
    auto t = jepret("pembuat-avatar", 30);
    co_await t;
    utama._buang_pembuat(p);
  }

  utama.luring = true;
  // Deleted ahead of world entry, so a file left by an earlier run is not there to be read.
  mesin::Sistem::hapus_berkas(mesin::Sistem::direktori_data() / Zema::BERKAS_UJI);
  {
    auto masuk = utama._masuk_dunia();
    co_await masuk;
  }
  // These three are dereferenced only after world entry has been awaited, and the rest of the run
  // uses them without further checks.
  Dunia& d = *utama.dunia;
  PemainLokal& pl = *utama.pemain;
  Hud& hud = *utama.hud;

  utama.zema->saldo = 125;
  // Set apart from the balance because Hud::set_koin only writes the label's text.
  hud.set_koin(125);
  utama.acara->terapkan(json::array({CONTOH_ACARA()}));

  // Must exist before the first _arahkan. The starting field of view is replaced by each aimed
  // shot.
  _kamera = utama.akar().tambah<mesin::Kamera>("kamera_foto");
  _kamera->atur_fov(rad(FOV_AWAL));

  // Finds the i-th zone of kind "kursi", counting from 0 in list order, so kursi(2) is the third
  // seat. Null means there are not that many, and callers then skip the seat. The pointer refers
  // into d.zona and holds only while that list is unchanged.
  auto kursi = [&d](std::size_t i) -> const Zona* {
    std::size_t n = 0;
    for (const auto& z : d.zona)
      if (z.jenis == "kursi" && n++ == i) return &z;
    return nullptr;
  };

  // ---- Plaza, through the player's own camera with the HUD ----
  pl.pindah_ke({1.5f, 0, 25.5f});
  // The player wears look 2 because the people staged below use entries 0, 1, 3, 4 and 5, so no
  // cast look appears twice.
  pl.avatar->terapkan(Avatar::rapikan(av_pemeran(2)));
  pl.avatar->atur_yaw(0.4f);
  pl.emote = "lambai";
  _pemain(0, {-1.8f, 0, 24.2f}, 2.6f, "lambai")->avatar->tampilkan_chat("Good morning, everyone!");
  _pemain(1, {3.8f, 0, 23.4f}, -2.4f, "joget");
  _pemain(3, {-4.5f, 0, 21.5f}, 0.8f, "jalan");
  _pemain(4, {6.0f, 0.45f, 27.0f}, PI, "duduk")->avatar->tampilkan_chat("See you at the Event Hall");
  _pemain(5, {-6.0f, 0, 26.5f}, -0.6f, "lari");
  // The log repeats the bubbles given to entries 0 and 4 above, Rina and Lia; change the texts
  // together.
  hud.tambah_log("Rina: Good morning, everyone!");
  hud.tambah_log("Lia: See you at the Event Hall");
  // Five staged people plus the player.
  hud.set_jumlah(6);
  // The same call the HUD makes with a finger's movement, so the pair is a drag distance and not
  // an angle.
  pl.putar_kamera({0.0f, -55.0f});
  {
    auto t = jepret("alun-alun");
    co_await t;
  }

  // ---- Office ----
  _tampilkan_hud(false);
  {
    const float y = 7 * T;
    // Seats 0 to 3 take cast entries 1 to 4, which leaves entry 0 for the person standing and
    // greeting.
    for (std::size_t i = 0; i < 4; ++i)
      if (const Zona* z = kursi(i)) _pemain(static_cast<int>(i) + 1, z->pos + V(0, 0.1f, 0), z->hadap, "ketik");
    _pemain(0, _c(150, 11.4f, y), 2.0f, "lambai")->avatar->tampilkan_chat("Good morning, team!");
    _arahkan(72, _c(150, 13.2f, y + 3.1f), _c(166, 16.4f, y + 0.5f));
    auto t = jepret("kantor");
    co_await t;
  }

  // ---- Gathering ----
  utama._hapus_semua_jauh();
  // The player's own avatar stays hidden from here until the HUD shots in the office.
  pl.atur_terlihat(false);
  {
    const V M(0, 0, 30);
    static constexpr const char* ANIM[] = {"lambai", "joget", "diam", "lambai", "joget", "diam"};
    // Six people 1.5 apart, centred on M: x runs from -3.75 for i = 0 to 3.75 for i = 5.
    for (int i = 0; i < 6; ++i) _pemain(i, M + V(-3.75f + 1.5f * i, 0, 0), 0, ANIM[i]);
    _arahkan(42, M + V(0, 1.6f, -7.2f), M + V(0, 1.1f, 0));
    auto t = jepret("avatar");
    co_await t;
  }

  // ---- Event hall ----
  {
    const V A = Dunia::ASAL_HALL;
    _pemain(0, A + V(-2, 0, -4.5f), PI, "jalan");
    _pemain(1, A + V(5, 0, -4.2f), 0, "lambai");
    _pemain(2, A + V(1, 0, 4.8f), PI, "diam");
    _pemain(3, A + V(9.5f, 0, 5.0f), PI, "lambai")->avatar->tampilkan_chat("Is this position still open?");
    _pemain(4, A + V(-12, 0.6f, 0), -PI / 2, "lambai");
    _pemain(5, A + V(14, 0, 0.5f), PI / 2, "jalan");
    _arahkan(55, A + V(19, 15, 17), A + V(-1, 0, 0));
    auto t = jepret("event-hall");
    co_await t;
  }

  // ---- Mall ----
  {
    _pemain(2, {-2.5f, 0, 9.5f}, PI, "jalan");
    _pemain(4, {4.6f, 0, 7.2f}, PI, "lambai")->avatar->tampilkan_chat("AI, where is the Event Hall?");
    _pemain(1, {-5.9f, 1.4f, 3.0f}, PI, "diam");
    _pemain(5, {9.5f, 4.0f, 6.0f}, -PI / 2, "diam");
    _pemain(0, {-9.0f, 8.0f, -3.0f}, PI / 2, "lambai");
    _arahkan(72, {1.5f, 1.7f, 6.9f}, {-1.0f, 6.5f, -6.0f});
    {
      auto t = jepret("atrium", 20);
      co_await t;
    }
    // The view climbs at about 68 degrees. With -Z as up, the top of the picture points towards
    // -Z; the default up would turn it towards +Z.
    _arahkan(72, {-1.0f, 1.6f, 7.0f}, {0.5f, 22.0f, -1.0f}, V(0, 0, -1));
    {
      auto t = jepret("atrium-atas");
      co_await t;
    }

    utama._hapus_semua_jauh();
    const V Mn = Dunia::MENARA;
    _pemain(3, Mn + V(-0.8f, 0, 5.0f), PI, "lambai")->avatar->tampilkan_chat("Hello AI Concierge!");
    _arahkan(62, Mn + V(1.8f, 2.0f, 8.6f), Mn + V(0, 2.4f, 0));
    {
      auto t = jepret("lobby-concierge");
      co_await t;
    }

    _pemain(1, _c(170, 10.6f, 0), 0.4f, "jalan");
    _pemain(4, _c(150, 10.9f, 0), 2.0f, "lambai");
    _arahkan(68, _c(196, 10.2f, 2.0f), _c(140, 12.8f, 1.7f));
    {
      auto t = jepret("toko");
      co_await t;
    }
    _arahkan(68, _c(78, 10.2f, 2.0f), _c(25, 12.8f, 1.7f));
    {
      auto t = jepret("toko-samping");
      co_await t;
    }
    // Equal angles and a larger target radius mean looking straight outwards, whereas the shots
    // before this one look along the ring between different angles.
    _arahkan(70, _c(162, 11.4f, 1.9f), _c(162, 17.5f, 1.3f));
    {
      auto t = jepret("toko-dalam");
      co_await t;
    }
    _arahkan(70, _c(126, 11.4f, 1.9f), _c(126, 17.5f, 1.3f));
    {
      auto t = jepret("toko-dalam-2");
      co_await t;
    }
    const float y1 = 1 * T;
    // The framing of the shot "toko" raised by one storey: same angles and radii, only y1 added.
    _arahkan(68, _c(196, 10.2f, y1 + 2.0f), _c(140, 12.8f, y1 + 1.7f));
    {
      auto t = jepret("toko-l1");
      co_await t;
    }
    const float y4 = 4 * T;
    _pemain(3, _c(200, 10.5f, y4), 0.6f, "jalan");
    _pemain(5, _c(25, 10.5f, y4), PI, "joget");
    _arahkan(70, _c(65, 11.2f, y4 + 2.6f), _c(225, 9.5f, y4 + 0.5f));
    {
      auto t = jepret("mall");
      co_await t;
    }
  }

  // ---- Lift ----
  {
    const V L = Dunia::LIFT_MALL;
    // F is the horizontal unit vector from the lift to the tower's axis and S the horizontal
    // direction at right angles to it. People and camera are placed along these two, so the scene
    // follows the lift if it moves.
    const V F = V(-L.x, 0, -L.z).normalisedCopy();
    const V S(-F.z, 0, F.x);
    pl.pindah_ke(L + 2.2f * F + V(0, 0.3f, 0));
    const float hadap = std::atan2(-F.x, -F.z);
    _pemain(3, L + 3.6f * F + 1.4f * S, hadap, "lambai")->avatar->tampilkan_chat("Going up to L5?");
    _pemain(5, L + 4.4f * F - 1.6f * S, hadap, "diam");
    _arahkan(60, L + 8 * F + 3 * S + V(0, 2.2f, 0), L + V(0, 1.4f, 0));
    auto t = jepret("lift", 40);
    co_await t;
  }

  // ---- Concept storeys ----
  utama._hapus_semua_jauh();
  {
    struct Lantai {
      const char* berkas;
      int n;
    };
    static constexpr Lantai KONSEP[] = {{"konsep-l1-layanan", 1}, {"konsep-l2-kelas", 2}, {"konsep-l3-ekspo", 3},
                                        {"konsep-l4-talenta", 4}, {"konsep-l6-bursa", 6}, {"konsep-l7-office", 7}};
    for (const auto& k : KONSEP) {
      const float y = k.n * T;
      // The cast entry is the storey number modulo 6, so storey 6 uses entry 0 and storey 7 entry
      // 1.
      _pemain(k.n % 6, _c(126, 14.4f, y), PI, (k.n == 2 || k.n == 7) ? "presentasi" : "diam");
      _arahkan(70, _c(126, 11.3f, y + 1.9f), _c(126, 17.5f, y + 1.4f));
      auto t = jepret(k.berkas);
      co_await t;
    }
    _arahkan(55, _c(286, 7.0f, 2.3f), _c(292, 11.6f, 2.2f));
    {
      auto t = jepret("direktori");
      co_await t;
    }
    const float yr = Dunia::TERTUTUP * T;
    _pemain(2, _c(110, 12.0f, yr), 0, "joget");
    _pemain(4, _c(40, 11.5f, yr), PI, "lambai");
    _pemain(1, _c(200, 13.2f, yr), 0.5f, "diam");
    _arahkan(62, {6, yr + 9.0f, 26}, {0, yr + 1.0f, 0});
    {
      auto t = jepret("rooftop");
      co_await t;
    }
    _arahkan(62, _c(80, 15.5f, yr + 1.8f), _c(200, 12.0f, yr + 1.2f));
    {
      auto t = jepret("rooftop-dek");
      co_await t;
    }
  }

  // ---- Pod train ----
  semua<Udara>(d, [](Udara& u) {
    // Paused and set to a fixed angle so that the next three shots do not depend on how long the
    // run has taken. The angle is written before the zero-length update, which adds no time to it.
    u.aktif = false;
    u._pod_s = rad(80);
    u.perbarui(0);
  });
  _arahkan(58, _c(38, 74, 26), _c(70, 58, 15));
  {
    auto t = jepret("kereta");
    co_await t;
  }
  _arahkan(60, {70, 48, 78}, {0, 10, 0});
  {
    auto t = jepret("kota-terhubung");
    co_await t;
  }
  _arahkan(66, _c(100, 49.6f, 1.8f), _c(128, 48.5f, 1.6f));
  {
    auto t = jepret("trotoar");
    co_await t;
  }
  semua<Udara>(d, [](Udara& u) { u.aktif = true; });

  // ---- City ----
  {
    // K is the point at 22.5 degrees on radius 70, and D is the tangent there. The runners stand
    // at -6, -2, 2 and 6 along D, shifted by -1 and +1 in z in turn.
    const V K = V(std::cos(rad(22.5f)), 0, std::sin(rad(22.5f))) * 70.0f;
    const V D(-std::sin(rad(22.5f)), 0, std::cos(rad(22.5f)));
    for (int i = 0; i < 4; ++i) _pemain(i, K + (-6.0f + 4.0f * i) * D + V(0, 0, 2.0f * (i % 2) - 1), 1.3f * i, "lari");
    semua<LaluLintas>(d, [](LaluLintas& l) {
      l.aktif = false;
      const float SUDUT[] = {rad(6), rad(16), rad(30), rad(40)};
      // Only the first four cars are moved, or fewer if the list is shorter. Each needs _letakkan
      // after its s is changed.
      for (std::size_t i = 0; i < 4 && i < l._mobil.size(); ++i) {
        l._mobil[i].s = SUDUT[i];
        l._letakkan(l._mobil[i]);
      }
    });
    _arahkan(55, {38, 20, 6}, K + V(-8, 0, -3));
    auto t = jepret("kota");
    co_await t;
  }

  // ---- Coins ----
  if (!d.koin.empty() && d.koin[0].figur) {
    // If there is no first coin or it has no figure, this block is skipped and the next shot keeps
    // the city view. Otherwise the camera stands 5 units from the coin towards the origin, with
    // the runner nearer to it and to one side.
    const V Q = d.koin[0].figur->posisi_dunia();
    const V U = Q.normalisedCopy();
    const V S(-U.z, 0, U.x);
    _pemain(2, Q - V(0, 1, 0) - 1.6f * U + 1.8f * S, std::atan2(U.x, U.z), "lari");
    _arahkan(55, Q - 5 * U + V(0, 0.8f, 0), Q - V(0, 0.3f, 0));
  }
  _tampilkan_hud(true);
  // Set before ringkasan is called, because the panel receives finished text and does not follow
  // later changes.
  utama.zema->misi_selesai = {"hall", "kerja", "concierge"};
  hud.tampilkan_info(utama.zema->ringkasan());
  {
    auto t = jepret("koin-zema");
    co_await t;
  }
  // Hiding the HUD leaves its panels' own flags alone, so an open panel would reappear when the
  // HUD is next shown.
  hud.tutup_panel();
  _tampilkan_hud(false);

  // ---- Skyline ----
  _arahkan(58, {30, 26, 52}, {4, 30, 0});
  {
    auto t = jepret("kota-masa-depan", 20);
    co_await t;
  }
  _arahkan(60, {8, 4.5f, 44}, {0, 13.0f, 0});
  {
    auto t = jepret("gedung-depan");
    co_await t;
  }
  _arahkan(50, {13, 41, 24}, {10, 39.5f, 5});
  {
    auto t = jepret("balon-maskot");
    co_await t;
  }
  _arahkan(55, {6, 4.5f, 64}, {0, 2.0f, 53.5f});
  {
    auto t = jepret("air-mancur");
    co_await t;
  }

  // ---- Office wing and logistics hub ----
  {
    const float y = 7 * T;
    // Only the first matching board gets a presenter; with no match the scene goes on without one.
    for (const auto& z : d.zona) {
      if (z.jenis != "papan" || z.id != "kantor") continue;
      _pemain(0, z.pos, 0, "presentasi")->avatar->tampilkan_chat("Here is our sprint plan");
      break;
    }
    d.tulis_papan("kantor",
                  "THIS WEEK'S SPRINT\n• Metaverse demo for clients\n• Virtual job fair, Oct 28\n• Hybrid meeting via "
                  "Telvira Meet");
    struct Sudut {
      const char* berkas;
      float a;
    };
    static constexpr Sudut SAYAP[] = {{"kantor-kreatif", 342},
                                      {"kantor-lounge", 18},
                                      {"kantor-rapat", 234},
                                      {"kantor-resepsi", 126},
                                      {"kantor-pantry", 54}};
    for (const auto& s : SAYAP) {
      // The eye sits 12 degrees before the listed angle and the target 4 degrees past it: 342
      // gives 330 and 346. An angle of 162 would give the 150 and 166 of the earlier office shot.
      _arahkan(72, _c(s.a - 12, 13.2f, y + 3.1f), _c(s.a + 4, 16.4f, y + 0.5f));
      auto t = jepret(s.berkas);
      co_await t;
    }
    _arahkan(62, {3.5f, 2.4f, 25.5f}, {0, 1.9f, 17.0f});
    {
      auto t = jepret("pintu-otomatis");
      co_await t;
    }
    // The door's handler is called directly with the player's body, so the player need not walk
    // there. The camera is left alone, which gives both door pictures the same framing, and the
    // pause lets the leaves move.
    d._pintu_geser(pl.badan().id(), d._daun_pintu, d._sensor_pintu, true);
    co_await mesin::tunggu_detik(1.0);
    {
      auto t = jepret("pintu-otomatis-buka");
      co_await t;
    }
    const V L = Dunia::LIFT_MALL;
    _arahkan(62, 0.6f * L + V(1.0f, 1.8f, 0), L + V(0, 1.5f, 0));
    {
      auto t = jepret("lift-kapsul");
      co_await t;
    }

    pl.atur_terlihat(true);
    if (const Zona* z = kursi(2)) {
      pl.pindah_ke(z->pos + V(0, 0.1f, 0));
      pl.avatar->atur_yaw(z->hadap);
    }
    pl.emote = "telepon";
    _tampilkan_hud(true);
    utama._on_minta_kerja();
    pl.putar_kamera({0.0f, 0.0f});
    co_await mesin::tunggu_detik(0.8);
    // The player's own camera: one below its node, else the world's main camera that it drives.
    if (auto* k = cari_kamera(pl)) _jadikan_kamera(*k);
    else _jadikan_kamera(utama.jendela().ruang().kamera());
    {
      auto t = jepret("hud-kerja");
      co_await t;
    }
    utama._minta_keluar();
    {
      auto t = jepret("hud-keluar");
      co_await t;
    }
    hud.tutup_panel();
    _tampilkan_hud(false);
    _jadikan_kamera(*_kamera);

    const V G = Dunia::ASAL_GUDANG;
    _arahkan(60, G + V(16, 10, 28), G + V(0, 2.5f, -3));
    {
      auto t = jepret("gudang");
      co_await t;
    }
    _arahkan(60, G + V(-15, 3.2f, -1.0f), G + V(2, 1.6f, -9));
    {
      auto t = jepret("gudang-dalam");
      co_await t;
    }
    _arahkan(55, G + V(9.0f, 1.7f, -4.6f), G + V(9.0f, 1.0f, -8.0f));
    {
      auto t = jepret("kardus-merek");
      co_await t;
    }
    _arahkan(62, {0, 3.2f, 32.0f}, {0, 3.6f, 19.0f});
    {
      auto t = jepret("banner-masuk");
      co_await t;
    }
  }

  // ---- Districts ----
  {
    const V R = Dunia::pusat_distrik("arena");
    const V H = Dunia::pusat_distrik("care");
    const V K = Dunia::pusat_distrik("akademi");
    struct Bidik {
      const char* berkas;
      float fov;
      V p, t;
    };
    // Built at run time because the centres come from function calls. The "care" eye starts 24
    // units from its centre towards the origin, then gets an offset.
    const Bidik DISTRIK[] = {
        {"arena", 58, R + V(-24, 20, 16), R + V(0, 3, 0)},
        {"arena-dalam", 75, R + V(-11.0f, 3.6f, -3.5f), R + V(2, 6.5f, 1)},
        {"care", 62, H - 24 * H.normalisedCopy() + V(-9, 3.5f, 9), H + V(0, 5, 0)},
        {"akademi", 58, K + V(30, 15, 20), K + V(-5, 4, 0)},
        {"ai", 64, _c(-28, 47, 5), {48, 17, -48}},
        {"kreator", 62, {-26, 14, -26}, {-48, 9, -48}},
        {"hunian", 70, _c(90, 63, 14), _c(90, 82, 5)},
        {"playground", 60, _c(95, 76, 5), _c(88, 85, 1)},
        {"jogging", 66, _c(28, 89.5f, 2.2f), _c(42, 93.2f, 0.8f)},
    };
    for (const auto& b : DISTRIK) {
      _arahkan(b.fov, b.p, b.t);
      auto t = jepret(b.berkas);
      co_await t;
    }
  }

  // ---- Map ----
  _arahkan(50, {55, 95, 120}, {-5, 0, 5});
  {
    auto t = jepret("peta");
    co_await t;
  }

  // ---- Poses ----
  if (pose) {
    utama._hapus_semua_jauh();
    _tampilkan_hud(false);
    const V M(0, 0, 30);
    static constexpr const char* ANIM[] = {"diam", "jalan",  "duduk",   "ketik", "telepon",
                                           "bawa", "lambai", "diskusi", "joget", "presentasi"};
    for (int i = 0; i < 10; ++i) {
      // Ten poses 1.5 apart, from -6.75 to 6.75. The six looks repeat from the seventh pose on, so
      // the name labels are replaced by the pose names to tell them apart.
      auto* p = _pemain(i % 6, M + V(-6.75f + 1.5f * i, 0, 0), 0, ANIM[i]);
      if (p->avatar->label_nama) p->avatar->label_nama->atur_teks(ANIM[i]);
    }
    _arahkan(50, M + V(0, 1.6f, -10.0f), M + V(0, 1.0f, 0));
    {
      auto t = jepret("pose-depan");
      co_await t;
    }
    _arahkan(50, M + V(-11.0f, 1.6f, -3.0f), M + V(-2.0f, 0.9f, 0));
    {
      auto t = jepret("pose-samping");
      co_await t;
    }
  }

  // Printed only after the last capture has been awaited, so the line marks a complete series.
  mesin::Sistem::cetak("FOTO_SELESAI");
  mesin::Sistem::keluar(0);
}

}  // namespace skrip
