// The game server through its real endpoints on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include <sqlite3.h>

#include "server/dunia.hpp"
#include "server/pembatas.hpp"
#include "server/server.hpp"
#include "server/token.hpp"
#include "server/validasi.hpp"
#include "uji/server/alat_uji.hpp"

namespace {

using namespace uji;
namespace jar = mesin::jaringan;

TEST(Token, BentukTandaDanKedaluwarsa) {
  const std::string rahasia(64, 'r');
  const std::string t = server::buat_token(rahasia, "abc123", 2000);
  std::string palsu = t;
  palsu.back() = palsu.back() == '0' ? '1' : '0';
  struct Kasus {
    std::string token;
    std::int64_t kini;
    server::HasilToken hasil;
  } kasus[] = {
      {t, 1000, server::HasilToken::sah},
      {t, 2000, server::HasilToken::kedaluwarsa},
      {palsu, 1000, server::HasilToken::palsu},
      {server::buat_token("rahasia-lain-yang-panjang-sekali-xx", "abc123", 2000), 1000, server::HasilToken::palsu},
      {"abc123.2000", 1000, server::HasilToken::rusak},
      {"", 1000, server::HasilToken::rusak},
      {"ABC.2000." + std::string(64, 'a'), 1000, server::HasilToken::rusak},
  };
  for (auto& k : kasus) {
    server::IsiToken isi;
    EXPECT_EQ(server::periksa_token(rahasia, k.token, k.kini, &isi), k.hasil) << k.token;
  }
}

TEST(Validasi, TeksDirapikan) {
  struct Kasus {
    std::string masuk, keluar;
    std::size_t maks;
  } kasus[] = {
      {"  Budi  ", "Budi", 20},
      {"Bu\x01"
       "di\n\t",
       "Budi", 20},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst", 20},
      {"   ", "", 20},
      {"\xff\xfeok", "ok", 20},
      {"\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9", 2},  // cut by characters, not bytes
      {"a \xc2\x85 b", "a  b", 20},                         // C1 control removed
      {"A\u202Edi\u202C", "Adi", 20},                       // bidirectional overrides
      {"\u2066B\u2069u\u2067d\u2068i\u202A\u202B\u202D", "Budi", 20},
      {"Bu\u200Bdi\u200C\u200D\uFEFF\u2060\u00AD", "Budi", 20},  // zero-width and invisible
      {"\u200B\u200E\u200F\u2061\u034F", "", 20},
      {"\u00A0\u3000Sari\u2003", "Sari", 20},  // other spaces trimmed like spaces
      {"\u3164\u115F\u1160", "", 20},          // Hangul fillers
  };
  for (auto& k : kasus) EXPECT_EQ(server::rapikan_teks(k.masuk, k.maks), k.keluar) << k.masuk;
}

TEST(Validasi, GerakDanAvatar) {
  auto g = server::baca_gerak(json::parse(R"({"p":[1000,-2,3.5],"r":7.0,"a":"terbang"})"));
  ASSERT_TRUE(g.p);
  EXPECT_EQ((*g.p)[0], 95.0);
  EXPECT_NEAR(*g.r, 7.0 - 2 * M_PI, 1e-9);
  EXPECT_EQ(*g.a, "diam");
  EXPECT_TRUE(server::baca_gerak(json::parse(R"({"p":[1,2],"r":"x","a":5})")).kosong());
  EXPECT_TRUE(server::baca_gerak(json::parse(R"([1,2,3])")).kosong());
  EXPECT_FALSE(server::baca_gerak(json{{"p", {1.0, 2.0, INFINITY}}, {"r", NAN}}).p);
  EXPECT_TRUE(json::parse(R"({"p":[1,2,1e400]})", nullptr, false).is_discarded());  // never reaches the checks
  auto av = server::baca_avatar(json::parse(R"({"pakaian":99.0,"rambut":-3,"topi":2.7,"tas":"x"})"));
  ASSERT_TRUE(av);
  EXPECT_EQ(*av, (std::array<int, 6>{17, 0, 0, 2, 0, 0}));
  EXPECT_FALSE(server::baca_avatar(json::array()));
}

// The compact movement reader against the general one (json::parse, then baca_gerak): for every
// payload it either declines (the general reader then decides) or reaches exactly its verdict.
std::optional<server::Gerak> gerak_umum(std::string_view s) {
  auto d = json::parse(s.begin(), s.end(), nullptr, false);
  if (d.is_discarded()) return std::nullopt;  // "not JSON"
  return server::baca_gerak(d);
}

bool gerak_sama(const std::optional<server::Gerak>& a, const std::optional<server::Gerak>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  auto sama_bit = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  if (a->p.has_value() != b->p.has_value() || a->r.has_value() != b->r.has_value() || a->a != b->a) return false;
  if (a->p)
    for (int k = 0; k < 3; ++k)
      if (!sama_bit((*a->p)[k], (*b->p)[k])) return false;
  return !a->r || sama_bit(*a->r, *b->r);
}

TEST(Validasi, GerakRingkasSeperjalanDenganJson) {
  struct Kasus {
    const char* payload;
    bool ringkas;  // taken by the compact reader
  };
  const Kasus kasus[] = {
      {R"({"a":"jalan","p":[1.5,0,-2.25],"r":3.14})", true},    // the game client (keys sorted)
      {R"({"p":[12.34,0.07,-5],"r":-1.57,"a":"lari"})", true},  // telvira-bot
      {R"({"p":[1000,-2,3.5],"r":7.0,"a":"terbang"})", true},   // clamped, wrapped, unknown animation
      {R"({"p":[-0,-0.0,0e5],"r":-0})", true},
      {R"({"p":[1E2,2e-3,-3.5E+1]})", true},
      {R"({"r":1e-400})", false},  // underflow: the general reader's call
      {R"({"a":"diam"})", true},
      {R"({})", true},
      {R"({"p":[1,2,1e400]})", false},  // not JSON to the general reader
      {R"({"p":[1,2],"r":"x","a":5})", false},
      {R"({"p":[1,2,3,4]})", false},
      {R"({"p":[01,2,3]})", false},
      {R"({"p":[1.,2,3]})", false},
      {R"({"p":[.5,2,3]})", false},
      {R"({"p":[+1,2,3]})", false},
      {R"({"p":[1,2,3],"p":[4,5,6]})", false},  // the last one wins there
      {R"({"p":[1,2,3],"x":1})", false},
      {R"({ "p":[1,2,3]})", false},
      {R"({"p":[1,2,3]} )", false},
      {R"({"p":[1,2,3]}x)", false},
      {R"({"p":[1,2,3],})", false},
      {R"({"a":"ja\u006can"})", false},
      {R"({"a":"jalan)", false},
      {"{\"a\":\"j\xc3\xa9\"}", false},
      {R"({"p":[1,2,3])", false},
      {R"([1,2,3])", false},
      {R"("p")", false},
      {"", false},
      {R"({"p":[NaN,1,2]})", false},
      {R"({"p":[123456789012345678901234567890,1,2]})", false},
      {R"({"r":9223372036854775808})", true},
      {R"({"r":-9223372036854775809})", true},
  };
  for (const auto& k : kasus) {
    const auto ringkas = server::baca_gerak_ringkas(k.payload);
    EXPECT_EQ(ringkas.has_value(), k.ringkas) << k.payload;
    if (ringkas) {
      EXPECT_TRUE(gerak_sama(ringkas, gerak_umum(k.payload))) << k.payload;
    }
  }
  // Every payload one edit away from the clients' shapes (a byte dropped, doubled or replaced by
  // one of the JSON's own characters): never a verdict other than the general reader's.
  const std::string alfabet = R"({}[]":,.-+eE0123456789 pra\x)";
  for (std::string dasar :
       {std::string(kasus[0].payload), std::string(kasus[1].payload), std::string(R"({"r":-0.5})")}) {
    for (std::size_t i = 0; i <= dasar.size(); ++i) {
      std::vector<std::string> varian;
      if (i < dasar.size()) varian.push_back(dasar.substr(0, i) + dasar.substr(i + 1));
      for (char c : alfabet) {
        varian.push_back(dasar.substr(0, i) + c + dasar.substr(i));
        if (i < dasar.size()) varian.push_back(dasar.substr(0, i) + c + dasar.substr(i + 1));
      }
      for (const auto& v : varian) {
        const auto ringkas = server::baca_gerak_ringkas(v);
        if (ringkas) {
          EXPECT_TRUE(gerak_sama(ringkas, gerak_umum(v))) << v;
        }
      }
    }
  }
}

// The limiter on a clock stepped by hand: a window slides, refused events are not counted, and
// idle keys do not pile up.
server::JamPembatas::time_point jam_uji;
server::JamPembatas::time_point jam_uji_kini() { return jam_uji; }

TEST(Pembatas, JendelaGeser) {
  using namespace std::chrono_literals;
  struct Langkah {
    std::chrono::milliseconds maju;
    bool boleh;
  } langkah[] = {
      {0ms, true},    {100ms, true},  {100ms, true},  // three within the window
      {100ms, false}, {600ms, false},                 // 900 ms after the first: still full
      {100ms, true},                                  // the first has left the window
      {0ms, false},   {100ms, true},  {100ms, true},  // then the second and third
      {5000ms, true},
  };
  jam_uji = {};
  server::JendelaGeser j(3, 1s, jam_uji_kini);
  int i = 0;
  for (auto& l : langkah) {
    jam_uji += l.maju;
    EXPECT_EQ(j.boleh(), l.boleh) << "step " << i++;
  }
  server::PembatasPerKunci per(1, 1s, jam_uji_kini);
  EXPECT_TRUE(per.boleh("a"));
  EXPECT_FALSE(per.boleh("a"));
  EXPECT_TRUE(per.boleh("b"));
  jam_uji += 2s;
  for (int k = 0; k < 3000; ++k) EXPECT_TRUE(per.boleh("kunci-" + std::to_string(k)));
  jam_uji += 2s;
  for (int k = 0; k < 1100; ++k) per.boleh("lagi-" + std::to_string(k));
  EXPECT_LT(per.jumlah_kunci(), 2500u);  // the idle ones were swept
}

TEST(Server, MasukPerangkat) {
  ServerUji s;
  auto a =
      http_uji(s.port(), http::verb::post, jar::JALUR_MASUK, json{{"kunci", KUNCI_UJI}, {"id", "perangkat-01"}}.dump());
  ASSERT_EQ(a.status, 200);
  EXPECT_TRUE(a.isi["baru"].get<bool>());
  auto b =
      http_uji(s.port(), http::verb::post, jar::JALUR_MASUK, json{{"kunci", KUNCI_UJI}, {"id", "perangkat-01"}}.dump());
  ASSERT_EQ(b.status, 200);
  EXPECT_FALSE(b.isi["baru"].get<bool>());
  EXPECT_EQ(a.isi["id_pengguna"], b.isi["id_pengguna"]);
  EXPECT_GT(b.isi["kedaluwarsa"].get<std::int64_t>(), std::time(nullptr));

  struct Kasus {
    std::string isi;
    int status;
  } kasus[] = {
      {json{{"kunci", "0000000000000000000000000000000"}, {"id", "perangkat-02"}}.dump(), 401},
      {json{{"id", "perangkat-02"}}.dump(), 400},
      {json{{"kunci", KUNCI_UJI}, {"id", "123456789"}}.dump(), 400},   // 9 characters
      {json{{"kunci", KUNCI_UJI}, {"id", "1234567890"}}.dump(), 200},  // 10
      {json{{"kunci", KUNCI_UJI}, {"id", std::string(128, 'x')}}.dump(), 200},
      {json{{"kunci", KUNCI_UJI}, {"id", std::string(129, 'x')}}.dump(), 400},
      {json{{"kunci", KUNCI_UJI}, {"id", "perangkat dengan spasi"}}.dump(), 400},
      {"bukan json", 400},
  };
  for (auto& k : kasus)
    EXPECT_EQ(http_uji(s.port(), http::verb::post, jar::JALUR_MASUK, k.isi).status, k.status) << k.isi;
}

TEST(Server, NamaDanSesiDitolak) {
  ServerUji s;
  auto sesi = masuk_uji(s.port(), "perangkat-nama");
  ASSERT_TRUE(sesi);
  auto ok =
      http_uji(s.port(), http::verb::put, jar::JALUR_AKUN, json{{"nama", "  Sari\x07 Dewi  "}}.dump(), sesi->token);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.isi["nama"], "Sari Dewi");
  EXPECT_EQ(http_uji(s.port(), http::verb::put, jar::JALUR_AKUN, json{{"nama", "   "}}.dump(), sesi->token).status,
            400);
  EXPECT_EQ(
      http_uji(s.port(), http::verb::put, jar::JALUR_AKUN, json{{"nama", "\u200B\u202E\u2066"}}.dump(), sesi->token)
          .status,
      400);
  auto bidi = http_uji(s.port(), http::verb::put, jar::JALUR_AKUN, json{{"nama", "\u202ESari"}}.dump(), sesi->token);
  EXPECT_EQ(bidi.isi["nama"], "Sari");

  std::string palsu = sesi->token;
  palsu.back() = palsu.back() == 'a' ? 'b' : 'a';
  const std::string kedaluwarsa = server::buat_token(s.rahasia(), sesi->id, std::time(nullptr) - 1);
  for (const std::string& t : {palsu, kedaluwarsa, std::string("")}) {
    EXPECT_EQ(http_uji(s.port(), http::verb::put, jar::JALUR_AKUN, json{{"nama", "X"}}.dump(), t).status, 401);
    WsUji ws;
    int status = 0;
    EXPECT_FALSE(ws.buka(s.port(), t, &status));
  }
  WsUji ws;
  EXPECT_TRUE(ws.buka(s.port(), sesi->token));
}

TEST(Server, BerkasAcara) {
  ServerUji s;
  const auto berkas = s.pengaturan().folder / "acara.json";
  EXPECT_EQ(http_uji(s.port(), http::verb::get, "/data/acara.json?t=1").mentah, "[]");
  { std::ofstream(berkas) << R"([{"judul":"Expo"}])"; }
  EXPECT_EQ(http_uji(s.port(), http::verb::get, "/data/acara.json?t=2").isi[0]["judul"], "Expo");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  { std::ofstream(berkas) << R"([{"judul":"Job Fair"},{"judul":"B"}])"; }
  EXPECT_EQ(http_uji(s.port(), http::verb::get, "/data/acara.json?t=3").isi.size(), 2u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  { std::ofstream(berkas) << "[rusak"; }
  EXPECT_EQ(http_uji(s.port(), http::verb::get, "/data/acara.json?t=4").isi.size(), 2u);  // last good document
  EXPECT_EQ(http_uji(s.port(), http::verb::get, "/tidak/ada").status, 404);
}

TEST(Server, DuaPemainLewatRelay) {
  ServerUji s;
  PemainUji a, b;
  ASSERT_TRUE(a.siap(s.port(), "perangkat-aaa", "Ani"));
  ASSERT_TRUE(b.siap(s.port(), "perangkat-bbb", "Budi"));
  EXPECT_EQ(a.match, b.match);

  // The joiner sees A in full; A hears that B joined.
  auto snap = b.ws.tunggu_op(2);
  ASSERT_TRUE(snap);
  ASSERT_EQ(snap->data().size(), 1u);
  EXPECT_EQ(snap->data()[0]["id"], a.sesi.id);
  EXPECT_EQ(snap->data()[0]["nama"], "Ani");
  EXPECT_EQ(snap->data()[0]["p"].size(), 3u);
  auto masuk = a.ws.tunggu_op(5);
  ASSERT_TRUE(masuk);
  EXPECT_EQ(masuk->data()["id"], b.sesi.id);
  EXPECT_EQ(masuk->data()["nama"], "Budi");

  // Wardrobe goes to the others, clamped.
  b.ws.kirim_op(b.match, 3, R"({"pakaian":99,"rambut":2,"kacamata":0,"topi":1,"tas":0,"jenggot":0})");
  auto av = a.ws.tunggu_op(3);
  ASSERT_TRUE(av);
  EXPECT_EQ(av->data()["id"], b.sesi.id);
  EXPECT_EQ(av->data()["av"]["pakaian"], 17);

  // Movement arrives as a partial record; the mover does not get its own.
  a.ws.kirim_op(a.match, 1, R"({"p":[1.5,0,-2],"r":0.5,"a":"jalan","id":"palsu","nama":"palsu"})");
  auto gerak = b.ws.tunggu_op(2);
  ASSERT_TRUE(gerak);
  auto rec = gerak->data()[0];
  EXPECT_EQ(rec["id"], a.sesi.id);
  EXPECT_FALSE(rec.contains("nama"));
  EXPECT_EQ(rec["p"], json::parse("[1.5,0.0,-2.0]"));
  EXPECT_EQ(rec["a"], "jalan");
  EXPECT_FALSE(a.ws.tunggu_op(2, 0.3));

  // Chat is echoed to the sender too, with the stored name.
  a.ws.kirim_op(a.match, 4, R"({"t":"  halo semua  "})");
  for (WsUji* w : {&a.ws, &b.ws}) {
    auto c = w->tunggu_op(4);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->data(), (json{{"id", a.sesi.id}, {"nama", "Ani"}, {"t", "halo semua"}}));
  }

  // Leaving tells the others.
  b.ws.tutup();
  auto keluar = a.ws.tunggu_op(6);
  ASSERT_TRUE(keluar);
  EXPECT_EQ(keluar->data()["id"], b.sesi.id);
}

// Everything the server writes to a socket goes through one buffer: a burst of messages of
// every frame length arrives whole and in order, and a ping sent while the burst is queued
// (the reader's small window keeps the server's writes waiting) is answered in between.
TEST(Server, PesanBeruntunUtuhDanUrutDenganPing) {
  ServerUji s;
  PemainUji a;
  ASSERT_TRUE(a.siap(s.port(), "perangkat-beruntun", "Runtun", 4096));
  a.ws.kumpulkan(0.3);  // the join's own messages
  // Payload lengths around each frame-header size: 7-bit, 16-bit, 64-bit lengths.
  constexpr std::size_t PANJANG[] = {0, 1, 125, 126, 200, 65535, 65536, 70000};
  constexpr int PER_PUTARAN = 48;  // about 2.4 MB in all: within what a socket may have waiting
  auto isi = [&](int i) {
    const std::size_t n = PANJANG[static_cast<std::size_t>(i) % std::size(PANJANG)];
    return json{{"id", std::to_string(i)}, {"t", std::string(n, static_cast<char>('a' + i % 26))}}.dump();
  };
  auto siarkan = [&](int dari) {
    s.di_server([&] {
      for (int i = dari; i < dari + PER_PUTARAN; ++i) s.srv().uji_siarkan(4, isi(i));
      return 0;
    });
  };
  siarkan(0);
  ASSERT_TRUE(a.ws.ping("tengah"));
  siarkan(PER_PUTARAN);
  std::vector<std::string> diterima;
  for (int kosong = 0; kosong < 40 && diterima.size() < 2u * PER_PUTARAN && !a.ws.tertutup();) {
    a.ws.pompa(0.05);
    if (a.ws.masuk().empty()) ++kosong;
    for (auto& m : a.ws.masuk())
      if (m.op() == 4) diterima.push_back(m.isi);
    a.ws.masuk().clear();
  }
  ASSERT_EQ(diterima.size(), 2u * PER_PUTARAN);
  for (int i = 0; i < 2 * PER_PUTARAN; ++i) ASSERT_EQ(diterima[static_cast<std::size_t>(i)], isi(i)) << i;
  ASSERT_EQ(a.ws.pong().size(), 1u);
  EXPECT_EQ(a.ws.pong()[0].first, "tengah");
  EXPECT_GE(a.ws.pong()[0].second, 1u);  // behind what was already on its way, not ahead of it
  EXPECT_FALSE(a.ws.tertutup());
}

// Compression is the client's choice: with the server's compression on or off, a client that
// offers it and one that does not read the same movement lists (the compressed copy may hold
// the reader's own record too, which the client skips).
TEST(Server, DaftarTerkempisSamaIsinya) {
  for (bool kempis_server : {true, false}) {
    server::Pengaturan p;
    p.kempis = kempis_server;
    ServerUji s(p);
    PemainUji penggerak, polos, kempis;
    ASSERT_TRUE(penggerak.siap(s.port(), "perangkat-kempis-gerak", "Gerak"));
    ASSERT_TRUE(polos.siap(s.port(), "perangkat-kempis-polos", "Polos"));
    ASSERT_TRUE(kempis.siap(s.port(), "perangkat-kempis-ya", "Kempis", 0, true));
    for (auto* w : {&penggerak.ws, &polos.ws, &kempis.ws}) w->kumpulkan(0.3);
    penggerak.ws.kirim_op(penggerak.match, 1, R"({"p":[1.25,0,-2],"r":0.5,"a":"lari"})");
    auto lain = [&](PemainUji& penerima) {
      auto m = penerima.ws.tunggu_op(2);
      json hasil = json::array();
      if (!m) return hasil;
      for (auto& r : m->data())
        if (r.value("id", "") != penerima.sesi.id) hasil.push_back(r);
      return hasil;
    };
    const json dilihat_polos = lain(polos), dilihat_kempis = lain(kempis);
    ASSERT_EQ(dilihat_polos.size(), 1u) << kempis_server;
    EXPECT_EQ(dilihat_polos[0]["id"], penggerak.sesi.id);
    EXPECT_EQ(dilihat_polos[0]["a"], "lari");
    EXPECT_EQ(dilihat_kempis, dilihat_polos) << kempis_server;
  }
}

// What the relay hands a socket leaves straight from the socket's thread while the kernel takes
// it and through an asynchronous write once its buffer is full. With compression on and off, a
// reader that keeps up, one that pauses (its small window fills the kernel's buffers mid-frame)
// and one that drops its connection while writes wait: every ordered message of every frame
// length arrives whole and in order, movement lists only move forward and end at the newest,
// and a dropped reader leaves the others served.
struct CaraBaca {
  const char* nama;
  bool kempis;
  bool jeda;   // stops reading for a while, with a small receive window
  bool putus;  // closes its connection while stopped
};
void PrintTo(const CaraBaca& c, std::ostream* os) { *os << c.nama; }
class TulisLangsung : public ::testing::TestWithParam<CaraBaca> {};

TEST_P(TulisLangsung, BingkaiUtuhDanUrut) {
  const CaraBaca c = GetParam();
  server::Pengaturan p;
  p.detak_ms = 10;
  p.buffer_kirim = 8192;  // the kernel takes a few frames at most: large ones go out in parts
  ServerUji s(p);
  PemainUji penggerak, pembaca, saksi;
  ASSERT_TRUE(penggerak.siap(s.port(), "perangkat-tl-gerak", "Gerak"));
  ASSERT_TRUE(pembaca.siap(s.port(), "perangkat-tl-baca", "Baca", c.jeda ? 4096 : 0, c.kempis));
  ASSERT_TRUE(saksi.siap(s.port(), "perangkat-tl-saksi", "Saksi", 0, !c.kempis));
  for (auto* w : {&penggerak.ws, &pembaca.ws, &saksi.ws}) w->kumpulkan(0.2);

  constexpr int LANGKAH = 60;
  constexpr int JEDA_DARI = 10, JEDA_SAMPAI = 40;
  auto isi = [](int i) {
    constexpr std::size_t PANJANG[] = {3, 125, 126, 3000, 65535, 70000};
    const std::size_t n = PANJANG[static_cast<std::size_t>(i) % std::size(PANJANG)];
    return json{{"id", std::to_string(i)}, {"t", std::string(n, static_cast<char>('a' + i % 26))}}.dump();
  };
  struct Dilihat {
    std::vector<std::string> urut;
    std::vector<double> x;
  };
  auto ambil = [&](WsUji& w, Dilihat& d) {
    for (auto& m : w.masuk()) {
      if (m.op() == 4) d.urut.push_back(m.isi);
      if (m.op() != 2) continue;
      for (auto& r : m.data())
        if (r.value("id", "") == penggerak.sesi.id && r.contains("p")) d.x.push_back(r["p"][0].get<double>());
    }
    w.masuk().clear();
  };
  Dilihat dibaca, disaksikan;
  double x_akhir = 0;
  for (int i = 0; i < LANGKAH; ++i) {
    x_akhir = (i + 1) * 0.25;
    penggerak.ws.kirim_op(penggerak.match, 1, json{{"p", {x_akhir, 0, 0}}, {"r", 0}, {"a", "jalan"}}.dump());
    s.di_server([&] { s.srv().uji_siarkan(4, isi(i)); });
    if (c.putus && i == JEDA_SAMPAI) pembaca.ws.tutup();
    const bool baca = !c.jeda || i < JEDA_DARI || (i >= JEDA_SAMPAI && !c.putus);
    for (int k = 0; k < 8; ++k) {  // about 40 ms a step: within the movement limit
      penggerak.ws.poll();
      penggerak.ws.masuk().clear();
      saksi.ws.poll();
      ambil(saksi.ws, disaksikan);
      if (baca) pembaca.ws.poll(), ambil(pembaca.ws, dibaca);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  auto habiskan = [&](WsUji& w, Dilihat& d) {
    for (int kosong = 0; kosong < 20 && !w.tertutup();) {
      w.pompa(0.05);
      if (w.masuk().empty()) ++kosong;
      ambil(w, d);
    }
  };
  habiskan(saksi.ws, disaksikan);
  std::vector<std::pair<const char*, Dilihat*>> periksa{{"saksi", &disaksikan}};
  if (!c.putus) {
    habiskan(pembaca.ws, dibaca);
    EXPECT_FALSE(pembaca.ws.tertutup());
    periksa.emplace_back("pembaca", &dibaca);
  }
  for (auto [nama, d] : periksa) {
    ASSERT_EQ(d->urut.size(), static_cast<std::size_t>(LANGKAH)) << nama;
    for (int i = 0; i < LANGKAH; ++i) ASSERT_EQ(d->urut[static_cast<std::size_t>(i)], isi(i)) << nama << " " << i;
    ASSERT_FALSE(d->x.empty()) << nama;
    EXPECT_TRUE(std::is_sorted(d->x.begin(), d->x.end())) << nama;
    EXPECT_DOUBLE_EQ(d->x.back(), x_akhir) << nama;
  }
  EXPECT_FALSE(saksi.ws.tertutup());
  const std::size_t tinggal = c.putus ? 2u : 3u;
  for (int i = 0; i < 100 && s.di_server([&] { return s.srv().jumlah_pemain(); }) != tinggal; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(s.di_server([&] { return s.srv().jumlah_pemain(); }), tinggal);
}

INSTANTIATE_TEST_SUITE_P(Server, TulisLangsung,
                         ::testing::Values(CaraBaca{"CepatKempis", true, false, false},
                                           CaraBaca{"CepatPolos", false, false, false},
                                           CaraBaca{"JedaKempis", true, true, false},
                                           CaraBaca{"JedaPolos", false, true, false},
                                           CaraBaca{"PutusKempis", true, true, true},
                                           CaraBaca{"PutusPolos", false, true, true}),
                         [](const auto& i) { return std::string(i.param.nama); });

TEST(Server, PesanBesarDanBanjirDibuang) {
  ServerUji s;
  PemainUji a, b;
  ASSERT_TRUE(a.siap(s.port(), "perangkat-besar", "A"));
  ASSERT_TRUE(b.siap(s.port(), "perangkat-lain", "B"));
  a.ws.kumpulkan(0.2);
  b.ws.kumpulkan(0.2);

  // An oversized message is dropped; the socket stays usable.
  a.ws.kirim_op(a.match, 4, json{{"t", std::string(5000, 'x')}}.dump());
  a.ws.kirim_op(a.match, 4, R"({"t":"setelah"})");
  auto c = b.ws.tunggu_op(4);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->data()["t"], "setelah");

  // Chat flood: at most 5 in 10 s (one already used).
  for (int i = 0; i < 20; ++i) a.ws.kirim_op(a.match, 4, json{{"t", "banjir " + std::to_string(i)}}.dump());
  // Movement flood: at most 30 a second are taken.
  for (int i = 0; i < 300; ++i)
    a.ws.kirim_op(a.match, 1, json{{"p", {i * 0.01, 0, 0}}, {"r", 0}, {"a", "lari"}}.dump());
  auto semua = b.ws.kumpulkan(0.6);
  int chat = 0;
  double x_akhir = -1;
  for (auto& p : semua) {
    if (p.op() == 4) ++chat;
    if (p.op() == 2) x_akhir = p.data()[0]["p"][0].get<double>();
  }
  EXPECT_EQ(chat, 4);
  EXPECT_NEAR(x_akhir, 0.29, 1e-9);  // the 30th movement was the last one taken
  EXPECT_FALSE(a.ws.tertutup());

  // Bad payloads change nothing and break nobody.
  for (const char* rusak : {"{", "[]", R"({"p":[1,2]})", R"({"p":["a",1,2]})", "null", ""})
    a.ws.kirim_op(a.match, 3, rusak);
  a.ws.kirim_op("match-lain", 4, R"({"t":"salah match"})");
  EXPECT_FALSE(b.ws.tunggu_op(3, 0.3));
  EXPECT_EQ(s.di_server([&] { return s.srv().jumlah_pemain(); }), 2u);
}

TEST(Server, KlienLambatDiputus) {
  ServerUji s;
  PemainUji lambat, cepat;
  ASSERT_TRUE(lambat.siap(s.port(), "perangkat-lambat", "L"));
  ASSERT_TRUE(cepat.siap(s.port(), "perangkat-cepat", "C"));
  // `lambat` never reads again; 32 MB go out to everyone, more than loopback buffers hold.
  const std::string besar = json{{"t", std::string(128 * 1024, 'x')}}.dump();
  int diterima = 0;
  for (int i = 0; i < 256; ++i) {
    s.di_server([&] { s.srv().uji_siarkan(4, besar); });
    while (cepat.ws.tunggu_op(4, 0.0)) ++diterima;
    cepat.ws.pompa(0.002);
  }
  while (diterima < 256 && cepat.ws.tunggu_op(4)) ++diterima;
  EXPECT_EQ(diterima, 256);
  EXPECT_EQ(s.di_server([&] { return s.srv().jumlah_pemain(); }), 1u);
}

TEST(Server, SocketGandaPenggunaSama) {
  ServerUji s;
  PemainUji a1, a2, b;
  ASSERT_TRUE(b.siap(s.port(), "perangkat-bbb", "B"));
  ASSERT_TRUE(a1.siap(s.port(), "perangkat-aaa", "A"));
  ASSERT_TRUE(a2.siap(s.port(), "perangkat-aaa", "A"));  // the same user again: the new socket wins
  a1.ws.pompa(0.3);
  EXPECT_TRUE(a1.ws.tertutup());
  EXPECT_EQ(s.di_server([&] { return s.srv().jumlah_pemain(); }), 2u);
}

// Malformed and oversized requests get their status and close; none may end the process or
// make it hold more than the limits.
TEST(Server, PermintaanRusakDijawabDenganStatus) {
  ServerUji s;
  const std::string chunked = "Transfer-Encoding: chunked\r\n\r\n";
  struct Kasus {
    const char* nama;
    std::string awal, potongan;
    std::size_t ulang;
    std::string akhir;
    int status;
  } kasus[] = {
      {"trailer value of 65534 bytes", "GET / HTTP/1.1\r\n" + chunked + "0\r\nX: ", "v", 65534, "\r\n\r\n", 431},
      {"trailer name of 70000 bytes", "GET / HTTP/1.1\r\n" + chunked + "0\r\n", "N", 70000, ": v\r\n\r\n", 431},
      {"64 MiB of trailer lines", "POST /nope HTTP/1.1\r\n" + chunked + "0\r\n",
       "X: " + std::string(60000, 'v') + "\r\n", 1100, "\r\n", 431},
      {"small trailer", "GET /tidak/ada HTTP/1.1\r\n" + chunked + "0\r\nX: v\r\n\r\n", "", 0, "", 404},
      {"chunked body over 8 KiB", "POST /v1/masuk/perangkat HTTP/1.1\r\n" + chunked,
       "400\r\n" + std::string(1024, 'a') + "\r\n", 9, "0\r\n\r\n", 413},
      {"declared body over 8 KiB", "POST /v1/masuk/perangkat HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n{", "", 0, "",
       413},
      {"header over 8 KiB", "GET / HTTP/1.1\r\nX: ", "h", 9000, "\r\n\r\n", 431},
      {"not HTTP", "HELLO THERE\r\n\r\n", "", 0, "", 400},
      {"bad chunk size", "POST /v1/akun HTTP/1.1\r\n" + chunked + "zz\r\n\r\n", "", 0, "", 400},
  };
  for (auto& k : kasus) {
    EXPECT_EQ(http_mentah(s.port(), k.awal, k.potongan, k.ulang, k.akhir), k.status) << k.nama;
    EXPECT_EQ(http_uji(s.port(), http::verb::get, jar::JALUR_ACARA).status, 200) << "still serving after: " << k.nama;
  }
}

// A second join of the same match on the same socket is a success that changes nothing.
TEST(Server, GabungKeduaTidakMengubahApaPun) {
  ServerUji s;
  PemainUji a, b;
  ASSERT_TRUE(a.siap(s.port(), "perangkat-ganda", "A"));
  ASSERT_TRUE(b.siap(s.port(), "perangkat-saksi", "B"));
  a.ws.kumpulkan(0.2);
  b.ws.kumpulkan(0.2);
  for (int n = 10; n < 13; ++n) {
    a.ws.kirim_mentah(jar::tulis_kepala_gabung(n, a.match));
    auto balas = a.ws.tunggu([n](const PesanUji& p) { return p.kepala.value("n", 0) == n; });
    ASSERT_TRUE(balas);
    EXPECT_EQ(balas->kepala.value("k", ""), "balas");
  }
  for (auto& p : b.ws.kumpulkan(0.4)) EXPECT_NE(p.op(), 6) << p.isi;
  EXPECT_FALSE(a.ws.tertutup());
  EXPECT_EQ(s.di_server([&] { return s.srv().jumlah_pemain(); }), 2u);
  a.ws.kirim_op(a.match, 4, R"({"t":"masih di sini"})");
  auto c = b.ws.tunggu_op(4);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->data()["id"], a.sesi.id);
}

// A socket whose session runs out is closed with a reason; signing in again lets the user back.
TEST(Server, SoketDitutupSaatSesiBerakhir) {
  server::Pengaturan p;
  // Sessions count whole seconds: with 1 s a sign-in late in a second could expire before the
  // join on a loaded machine.
  p.umur_sesi = 3;
  ServerUji s(p);
  PemainUji a;
  ASSERT_TRUE(a.siap(s.port(), "perangkat-sesi", "A"));
  a.ws.pompa(10.0);
  EXPECT_TRUE(a.ws.tertutup());
  EXPECT_EQ(a.ws.alasan_tutup(), "session expired");
  EXPECT_EQ(s.di_server([&] { return s.srv().jumlah_pemain(); }), 0u);
  PemainUji lagi;
  EXPECT_TRUE(lagi.siap(s.port(), "perangkat-sesi", "A"));
}

// Sign-in and join are limited per address and per user; what is refused gets a clear answer.
TEST(Server, BatasMasukDanGabung) {
  server::Pengaturan p;
  p.batas.batasi_loopback = true;
  p.batas.masuk_per_alamat = 8;
  p.batas.masuk_per_perangkat = 3;
  p.batas.gabung_per_alamat = 6;
  p.batas.gabung_per_pengguna = 4;
  ServerUji s(p);
  auto masuk = [&](const std::string& id) {
    return http_uji(s.port(), http::verb::post, jar::JALUR_MASUK, json{{"kunci", KUNCI_UJI}, {"id", id}}.dump());
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(masuk("perangkat-sama").status, 200);
  auto j = masuk("perangkat-sama");
  EXPECT_EQ(j.status, 429);
  EXPECT_EQ(j.isi.value("pesan", ""), "too many sign-ins, try again shortly");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(masuk("perangkat-" + std::to_string(i) + "-lain").status, 200);
  EXPECT_EQ(masuk("perangkat-kedelapan").status, 200);  // eight taken from this address
  EXPECT_EQ(masuk("perangkat-kesembilan").status, 429);

  // Joins: the same user through new sockets, then others from the same address.
  ServerUji s2(p);
  auto sesi = masuk_uji(s2.port(), "perangkat-gabung");
  auto sesi2 = masuk_uji(s2.port(), "perangkat-gabung-2");
  ASSERT_TRUE(sesi && sesi2);
  auto gabung = [&](const SesiUji& se, std::string* galat = nullptr) {
    WsUji ws;
    if (!ws.buka(s2.port(), se.token)) return false;
    ws.kirim_mentah(jar::tulis_kepala_rpc(1, "dunia_gabung") + "{}");
    auto b = ws.tunggu([](const PesanUji& m) { return m.kepala.value("n", 0) == 1; });
    if (!b) return false;
    ws.kirim_mentah(jar::tulis_kepala_gabung(2, b->data().value("match_id", "")));
    auto g = ws.tunggu([](const PesanUji& m) { return m.kepala.value("n", 0) == 2; });
    if (g && galat) *galat = g->kepala.value("pesan", "");
    return g && g->kepala.value("k", "") == "balas";
  };
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(gabung(*sesi)) << i;
  std::string galat;
  EXPECT_FALSE(gabung(*sesi, &galat));
  EXPECT_EQ(galat, "too many joins, try again shortly");
  EXPECT_TRUE(gabung(*sesi2));
  EXPECT_TRUE(gabung(*sesi2));  // six from this address
  EXPECT_FALSE(gabung(*sesi2));
}

// A reader that pauses is brought up to date, not buried: lists it has not taken are replaced
// by the full state, so it gets far fewer lists than a fast reader, ends with everyone's newest
// position, and is not cut off.
TEST(Server, PembacaLambatMendapatKeadaanTerbaru) {
  server::Pengaturan p;
  p.detak_ms = 10;        // a list every 10 ms: a paused reader falls behind within a second
  p.buffer_kirim = 8192;  // and the kernel holds only a few of them
  ServerUji s(p);
  constexpr int PENGGERAK = 30;
  std::vector<std::unique_ptr<PemainUji>> penggerak;
  for (int i = 0; i < PENGGERAK; ++i) {
    penggerak.push_back(std::make_unique<PemainUji>());
    ASSERT_TRUE(penggerak.back()->siap(s.port(), "perangkat-gerak-" + std::to_string(i), "G" + std::to_string(i)));
  }
  PemainUji lambat, cepat;
  ASSERT_TRUE(lambat.siap(s.port(), "perangkat-baca-lambat", "Lambat", 4096));
  ASSERT_TRUE(cepat.siap(s.port(), "perangkat-baca-cepat", "Cepat"));

  std::map<std::string, double> x_terakhir;
  int daftar_cepat = 0;
  const auto mulai = std::chrono::steady_clock::now();
  for (int langkah = 0; std::chrono::steady_clock::now() - mulai < std::chrono::seconds(3); ++langkah) {
    for (int i = 0; i < PENGGERAK; ++i) {
      const double x = i + langkah * 0.01;
      penggerak[i]->ws.kirim_op(penggerak[i]->match, 1, json{{"p", {x, 0, 0}}, {"r", 0}, {"a", "jalan"}}.dump());
      x_terakhir[penggerak[i]->sesi.id] = x;
      penggerak[i]->ws.poll();
      penggerak[i]->ws.masuk().clear();
    }
    cepat.ws.poll();
    for (auto& m : cepat.ws.masuk()) daftar_cepat += m.op() == 2;
    cepat.ws.masuk().clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));  // 25 movements a second each
  }
  cepat.ws.pompa(0.3);
  for (auto& m : cepat.ws.masuk()) daftar_cepat += m.op() == 2;

  // Now the slow reader takes everything there is.
  std::map<std::string, double> x_dilihat;
  int daftar_lambat = 0, daftar_penuh = 0;  // lists holding the one who never moved: the full state
  for (int kosong = 0; kosong < 20 && !lambat.ws.tertutup();) {
    lambat.ws.pompa(0.05);
    if (lambat.ws.masuk().empty()) ++kosong;
    for (auto& m : lambat.ws.masuk()) {
      if (m.op() != 2) continue;
      ++daftar_lambat;
      bool penuh = false;
      for (auto& r : m.data()) {
        penuh |= r.value("id", "") == cepat.sesi.id;
        if (r.contains("p")) x_dilihat[r.value("id", "")] = r["p"][0].get<double>();
      }
      daftar_penuh += penuh;
    }
    lambat.ws.masuk().clear();
  }
  EXPECT_FALSE(lambat.ws.tertutup());
  EXPECT_EQ(s.di_server([&] { return s.srv().jumlah_pemain(); }), PENGGERAK + 2u);
  for (auto& [id, x] : x_terakhir) EXPECT_NEAR(x_dilihat[id], x, 1e-9) << id;
  EXPECT_GT(daftar_cepat, 40);
  EXPECT_LT(daftar_lambat, daftar_cepat / 2)
      << "the slow reader got " << daftar_lambat << " lists, the fast one " << daftar_cepat;
  EXPECT_GE(daftar_penuh, 1);  // the full state came in place of lists (it holds even who never moved)
}

// With interest management a reader that pauses gets its neighbourhood's full positions in
// place of the lists it has not taken, and everyone's full state only now and then and as it
// catches up: it ends with the newest position of everyone near and far, knows everyone, and
// is not cut off.
TEST(Server, PembacaLambatDenganMinat) {
  server::Pengaturan p;
  p.detak_ms = 10;
  p.buffer_kirim = 8192;
  p.radius_minat = 10;
  p.kelipatan_jauh = 5;
  ServerUji s(p);
  struct Baris {
    double x, z;
  };
  std::vector<Baris> tempat;
  for (int i = 0; i < 8; ++i) tempat.push_back({i * 0.5, 1});      // near the readers
  for (int i = 0; i < 8; ++i) tempat.push_back({60.0 + i, 60});  // far from them (inside the world's bounds)
  std::vector<std::unique_ptr<PemainUji>> penggerak;
  for (std::size_t i = 0; i < tempat.size(); ++i) {
    penggerak.push_back(std::make_unique<PemainUji>());
    ASSERT_TRUE(penggerak.back()->siap(s.port(), "perangkat-minat-" + std::to_string(i), "M" + std::to_string(i)));
  }
  PemainUji diam_jauh, lambat, cepat;  // one who stands far away; the two readers stand near
  ASSERT_TRUE(diam_jauh.siap(s.port(), "perangkat-diam-jauh", "Diam"));
  diam_jauh.ws.kirim_op(diam_jauh.match, 1, R"({"p":[80,0,80],"r":0,"a":"diam"})");
  ASSERT_TRUE(lambat.siap(s.port(), "perangkat-minat-lambat", "Lambat", 4096));
  ASSERT_TRUE(cepat.siap(s.port(), "perangkat-minat-cepat", "Cepat"));

  std::map<std::string, double> x_terakhir;
  const auto mulai = std::chrono::steady_clock::now();
  for (int langkah = 0; std::chrono::steady_clock::now() - mulai < std::chrono::seconds(3); ++langkah) {
    for (std::size_t i = 0; i < tempat.size(); ++i) {
      const double x = tempat[i].x + langkah * 0.01;
      penggerak[i]->ws.kirim_op(penggerak[i]->match, 1,
                                json{{"p", {x, 0, tempat[i].z}}, {"r", 0}, {"a", "jalan"}}.dump());
      x_terakhir[penggerak[i]->sesi.id] = x;
      penggerak[i]->ws.poll();
      penggerak[i]->ws.masuk().clear();
    }
    for (auto* lain : {&diam_jauh, &cepat}) lain->ws.poll(), lain->ws.masuk().clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  x_terakhir[diam_jauh.sesi.id] = 80;

  std::map<std::string, double> x_dilihat;
  std::set<std::string> kenal;
  int daftar_lambat = 0, sekitar = 0, lengkap = 0;  // full states: the neighbourhood's, everyone's
  for (int kosong = 0; kosong < 20 && !lambat.ws.tertutup();) {
    lambat.ws.pompa(0.05);
    if (lambat.ws.masuk().empty()) ++kosong;
    for (auto& m : lambat.ws.masuk()) {
      if (m.op() == 5) kenal.insert(m.data().value("id", ""));
      if (m.op() != 2) continue;
      ++daftar_lambat;
      bool ada_cepat = false, ada_diam = false;
      for (auto& r : m.data()) {
        const std::string id = r.value("id", "");
        if (r.contains("nama")) kenal.insert(id);
        ada_cepat |= id == cepat.sesi.id && !r.contains("nama");
        ada_diam |= id == diam_jauh.sesi.id && !r.contains("nama");
        if (r.contains("p")) x_dilihat[id] = r["p"][0].get<double>();
      }
      lengkap += ada_diam && ada_cepat;
      sekitar += ada_cepat && !ada_diam;
    }
    lambat.ws.masuk().clear();
  }
  EXPECT_FALSE(lambat.ws.tertutup());
  for (auto& [id, x] : x_terakhir) EXPECT_NEAR(x_dilihat[id], x, 1e-9) << id;
  for (auto* lain : {&diam_jauh, &cepat}) EXPECT_TRUE(kenal.count(lain->sesi.id)) << lain->sesi.id;
  for (auto& g : penggerak) EXPECT_TRUE(kenal.count(g->sesi.id)) << g->sesi.id;
  EXPECT_GE(sekitar + lengkap, 1) << "full states in place of lists";
}

// Wardrobes changed in one period travel as one run of frames: each member gets every other
// member's, in full, and never its own.
TEST(Server, PakaianSatuPeriodeKeSemuaKecualiPemilik) {
  server::Pengaturan p;
  p.detak_ms = 200;  // the changes below fall in one or two periods
  ServerUji s(p);
  constexpr int N = 4;
  std::vector<std::unique_ptr<PemainUji>> pemain;
  for (int i = 0; i < N; ++i) {
    pemain.push_back(std::make_unique<PemainUji>());
    ASSERT_TRUE(pemain.back()->siap(s.port(), "perangkat-pakaian-" + std::to_string(i), "P" + std::to_string(i)));
  }
  for (auto& g : pemain) g->ws.pompa(0.3), g->ws.masuk().clear();
  for (int i = 0; i < N; ++i)
    pemain[i]->ws.kirim_op(pemain[i]->match, 3,
                           json{{"pakaian", i + 1}, {"rambut", 1}, {"kacamata", 0}, {"topi", 0}, {"tas", 0}, {"jenggot", 0}}
                               .dump());
  for (int i = 0; i < N; ++i) {
    std::map<std::string, int> dilihat;
    for (int t = 0; t < 10 && dilihat.size() < N - 1; ++t) {
      pemain[i]->ws.pompa(0.1);
      for (auto& m : pemain[i]->ws.masuk())
        if (m.op() == 3) dilihat[m.data().value("id", "")] = m.data()["av"].value("pakaian", -1);
      pemain[i]->ws.masuk().clear();
    }
    pemain[i]->ws.pompa(0.3);
    for (auto& m : pemain[i]->ws.masuk())
      if (m.op() == 3) dilihat[m.data().value("id", "")] = m.data()["av"].value("pakaian", -1);
    EXPECT_EQ(dilihat.size(), N - 1u) << i;
    EXPECT_FALSE(dilihat.count(pemain[i]->sesi.id)) << "its own wardrobe came back to " << i;
    for (int j = 0; j < N; ++j)
      if (j != i) EXPECT_EQ(dilihat[pemain[j]->sesi.id], j + 1) << i << " sees " << j;
  }
}

// The relay itself, stepped period by period, with a member whose socket lags for 25 periods
// and then catches up: while it lags it gets its neighbourhood's full positions every period
// and everyone's now and then, as it catches up everyone's once, then lists again.
class SoketCatat : public server::Penyalur {
 public:
  void kirim(server::Keluaran k) override { masuk.push_back(std::move(k)); }
  void putuskan() override {}
  bool tertinggal() const override { return lambat; }
  bool lambat = false;
  std::vector<server::Keluaran> masuk;
  // The ids in each full state handed over since the last call, and how many lists came.
  std::vector<std::set<std::string>> ambil_penuh(int& daftar) {
    std::vector<std::set<std::string>> hasil;
    daftar = 0;
    for (auto& k : masuk) {
      if (k.jenis != server::Keluaran::Jenis::pengganti) {
        daftar += k.jenis != server::Keluaran::Jenis::biasa;
        continue;
      }
      std::string teks;
      for (auto [awal, akhir] : k.potong) teks.append(*k.data, awal, akhir - awal);
      auto p = jar::urai_pesan(teks);
      std::set<std::string> id;
      if (p)
        for (auto& r : json::parse(p->isi, nullptr, false)) id.insert(r.value("id", ""));
      hasil.push_back(id);
    }
    masuk.clear();
    return hasil;
  }
};

TEST(Dunia, TertinggalDenganMinatDapatSekitarnya) {
  boost::asio::io_context io;
  std::mutex kunci;
  server::PengaturanDunia p;
  p.radius_minat = 10;
  server::Dunia dunia(io, kunci, p);
  struct Baris {
    const char* id;
    double x, z;
  };
  constexpr Baris BARIS[] = {{"lambat", 0, 0}, {"dekat1", 2, 1}, {"dekat2", 4, 3}, {"jauh1", 60, 60}, {"jauh2", -50, 70}};
  std::map<std::string, std::shared_ptr<SoketCatat>> soket;
  std::lock_guard g(kunci);
  for (const auto& b : BARIS) {
    soket[b.id] = std::make_shared<SoketCatat>();
    dunia.gabung(soket[b.id], b.id, b.id);
  }
  auto periode = [&](int langkah) {
    for (const auto& b : BARIS)
      dunia.terima(soket[b.id].get(), b.id, jar::Op::gerak,
                   json{{"p", {b.x + langkah * 0.01, 0, b.z}}, {"r", 0}, {"a", "jalan"}}.dump());
    dunia.detak();
  };
  periode(0);
  for (auto& [id, s] : soket) s->masuk.clear();
  const std::set<std::string> sekitar{"dekat1", "dekat2"}, semua{"dekat1", "dekat2", "jauh1", "jauh2"};

  soket["lambat"]->lambat = true;
  int n_sekitar = 0, n_semua = 0, daftar = 0;
  for (int i = 1; i <= 25; ++i) {
    periode(i);
    for (auto& penuh : soket["lambat"]->ambil_penuh(daftar)) {
      n_sekitar += penuh == sekitar;
      n_semua += penuh == semua;
      EXPECT_TRUE(penuh == sekitar || penuh == semua) << "period " << i;
    }
    EXPECT_EQ(daftar, 0) << "no lists while it lags, period " << i;
  }
  EXPECT_GE(n_sekitar, 20);
  EXPECT_GE(n_semua, 1);
  EXPECT_LE(n_semua, 2);

  soket["lambat"]->lambat = false;
  periode(26);
  auto penuh = soket["lambat"]->ambil_penuh(daftar);
  ASSERT_EQ(penuh.size(), 1u);
  EXPECT_EQ(penuh[0], semua) << "everyone's full state as it catches up";
  periode(27);
  EXPECT_TRUE(soket["lambat"]->ambil_penuh(daftar).empty());
  EXPECT_GE(daftar, 1) << "lists again";
  for (const auto& b : BARIS)
    if (std::string(b.id) != "lambat") EXPECT_TRUE(soket[b.id]->ambil_penuh(daftar).empty()) << b.id;
}

// Interest management in a crowd, stepped period by period: with a cap of `dekat_maks`, an
// observer whose neighbourhood holds more members than that gets its nearest (a finer grid's
// neighbourhood) every period and the rest of the neighbourhood at the middle rate, each with
// its latest position once movement stops; without a crowd, the whole neighbourhood every
// period. The roster stays complete either way; lagging, it gets the full positions of what it
// takes at the full rate.
struct BarisKerumunan {
  const char* nama;
  std::size_t dekat_maks;
  bool tengah_jarang;  // the rest of the neighbourhood gets fewer records than the nearest
};
void PrintTo(const BarisKerumunan& b, std::ostream* o) { *o << b.nama; }

class Kerumunan : public ::testing::TestWithParam<BarisKerumunan> {};

TEST_P(Kerumunan, TerdekatPenuhSisanyaTengah) {
  const BarisKerumunan& b = GetParam();
  boost::asio::io_context io;
  std::mutex kunci;
  server::PengaturanDunia p;
  p.radius_minat = 10;
  p.dekat_maks = b.dekat_maks;
  p.tengah_maks = 10;
  server::Dunia dunia(io, kunci, p);
  struct Letak {
    std::string id;
    double x, z;
    bool terdekat;
  };
  // The observer at (0.3, 0.3); five within a metre of it; thirty more 6-9 m away, in the same
  // 10 m cell, so its neighbourhood holds 36 members.
  std::vector<Letak> letak{{"pengamat", 0.3, 0.3, false}};
  for (int i = 1; i <= 5; ++i) letak.push_back({"dekat" + std::to_string(i), 0.3 + 0.1 * i, 0.3, true});
  for (int i = 0; i < 30; ++i) letak.push_back({"tengah" + std::to_string(i), 6 + (i % 4), 0.5 + (i / 4) * 1.1, false});
  std::map<std::string, std::shared_ptr<SoketCatat>> soket;
  std::lock_guard g(kunci);
  for (const auto& l : letak) {
    soket[l.id] = std::make_shared<SoketCatat>();
    dunia.gabung(soket[l.id], l.id, l.id);
  }
  std::set<std::string> kenal;
  std::map<std::string, int> rekaman;
  std::map<std::string, double> x_terakhir;
  auto baca = [&] {
    for (auto& k : soket["pengamat"]->masuk) {
      if (k.berbingkai) continue;
      std::string teks;
      for (auto [awal, akhir] : k.potong) teks.append(*k.data, awal, akhir - awal);
      auto m = jar::urai_pesan(teks);
      ASSERT_TRUE(m);
      auto d = json::parse(m->isi, nullptr, false);
      const auto op = m->kepala.o.value_or(0);
      if (op == 5) kenal.insert(d.value("id", ""));
      if (op != 2 || !d.is_array()) continue;
      for (auto& r : d) {
        if (r.contains("nama")) kenal.insert(r.value("id", ""));
        if (!r.contains("p") || k.jenis == server::Keluaran::Jenis::biasa) continue;
        ++rekaman[r.value("id", "")];
        x_terakhir[r.value("id", "")] = r["p"][0].get<double>();
      }
    }
    soket["pengamat"]->masuk.clear();
  };
  constexpr int PERIODE = 20;
  auto periode = [&](int langkah) {
    for (const auto& l : letak)
      dunia.terima(soket[l.id].get(), l.id, jar::Op::gerak,
                   json{{"p", {l.x + langkah * 0.001, 0, l.z}}, {"r", 0}, {"a", "jalan"}}.dump());
    dunia.detak();
    baca();
  };
  periode(0);
  rekaman.clear();
  for (int i = 1; i <= PERIODE; ++i) periode(i);
  const auto selama = rekaman;
  for (int i = 0; i < 10; ++i) dunia.detak(), baca();  // movement stops: what is owed arrives

  for (const auto& l : letak) {
    if (l.id == "pengamat") continue;
    EXPECT_TRUE(kenal.count(l.id)) << l.id << " missing from the roster";
    EXPECT_NEAR(x_terakhir[l.id], l.x + PERIODE * 0.001, 1e-9) << l.id << ": latest position";
    const int n = selama.count(l.id) ? selama.at(l.id) : 0;
    if (l.terdekat || !b.tengah_jarang) {
      EXPECT_GE(n, PERIODE) << l.id << " every period";
    } else {
      EXPECT_GE(n, 3) << l.id << " at the middle rate";
      EXPECT_LE(n, PERIODE / 2 + 1) << l.id << " below the full rate";
    }
  }

  // Lagging, it gets the full positions of what it takes at the full rate: the nearest five in
  // a crowd, the whole neighbourhood otherwise.
  std::set<std::string> penuh_rate;
  for (const auto& l : letak)
    if (l.id != "pengamat" && (l.terdekat || !b.tengah_jarang)) penuh_rate.insert(l.id);
  soket["pengamat"]->lambat = true;
  int sekitar = 0, daftar = 0;
  for (int i = 1; i <= 5; ++i) {
    for (const auto& l : letak)
      dunia.terima(soket[l.id].get(), l.id, jar::Op::gerak,
                   json{{"p", {l.x + (PERIODE + i) * 0.001, 0, l.z}}, {"r", 0}, {"a", "jalan"}}.dump());
    dunia.detak();
    for (auto& k : soket["pengamat"]->masuk)
      if (k.jenis == server::Keluaran::Jenis::pengganti && k.lengkap) k.jenis = server::Keluaran::Jenis::biasa;
    for (const auto& ids : soket["pengamat"]->ambil_penuh(daftar)) sekitar += ids == penuh_rate;
  }
  EXPECT_GE(sekitar, 4) << "its full-rate neighbourhood's positions while it lags";
}

INSTANTIATE_TEST_SUITE_P(Dunia, Kerumunan,
                         ::testing::Values(BarisKerumunan{"batas8", 8, true}, BarisKerumunan{"batas50", 50, false},
                                           BarisKerumunan{"tanpa_batas", 0, false}),
                         [](const auto& i) { return std::string(i.param.nama); });

// Hundreds joining at once: every one of them comes to know every other, whichever periods the
// joins fall in (announced one by one, in a burst's list, or in the full state a newcomer gets).
// How fast is the load benchmark's to say; a busy machine only spreads the joins over more periods.
TEST(Server, BadaiGabungTanpaTunggakan) {
  ServerUji s;
  constexpr int N = 300;
  std::vector<std::unique_ptr<WsUji>> ws;
  std::vector<std::string> id;
  std::string match;
  for (int i = 0; i < N; ++i) {
    auto sesi = masuk_uji(s.port(), "perangkat-badai-" + std::to_string(i));
    ASSERT_TRUE(sesi);
    ws.push_back(std::make_unique<WsUji>());
    ASSERT_TRUE(ws.back()->buka(s.port(), sesi->token));
    id.push_back(sesi->id);
    if (match.empty()) {
      ws.back()->kirim_mentah(jar::tulis_kepala_rpc(1, "dunia_gabung") + "{}");
      auto b = ws.back()->tunggu([](const PesanUji& m) { return m.kepala.value("n", 0) == 1; });
      ASSERT_TRUE(b);
      match = b->data().value("match_id", "");
    }
  }
  for (auto& w : ws) w->kirim_mentah(jar::tulis_kepala_gabung(2, match));
  const auto mulai = std::chrono::steady_clock::now();
  std::vector<std::set<std::string>> kenal(N);
  int lengkap = 0;
  while (lengkap < N && std::chrono::steady_clock::now() - mulai < std::chrono::seconds(60)) {
    lengkap = 0;
    for (int i = 0; i < N; ++i) {
      ws[i]->poll();
      for (auto& m : ws[i]->masuk()) {
        auto d = m.data();
        if (m.op() == 2 && d.is_array()) {
          for (auto& r : d)
            if (r.contains("nama") && r.value("id", "") != id[i]) kenal[i].insert(r.value("id", ""));
        } else if (m.op() == 5 && d.is_object()) {
          kenal[i].insert(d.value("id", ""));
        } else if (m.op() == 6 && d.is_object()) {
          kenal[i].erase(d.value("id", ""));
        }
      }
      ws[i]->masuk().clear();
      lengkap += kenal[i].size() == N - 1;
    }
  }
  EXPECT_EQ(lengkap, N) << "clients knowing all others after the storm";
  EXPECT_EQ(s.di_server([&] { return s.srv().jumlah_pemain(); }), static_cast<std::size_t>(N));
}

// Interest management: a near mover reaches the observer every period, a far one at the lower
// rate with its latest position, and the roster still holds both.
TEST(Server, MinatDekatPenuhJauhJarang) {
  server::Pengaturan p;
  p.detak_ms = 20;
  p.radius_minat = 10;
  p.kelipatan_jauh = 10;
  ServerUji s(p);
  PemainUji pengamat, dekat, jauh;
  ASSERT_TRUE(pengamat.siap(s.port(), "perangkat-pengamat", "Pengamat"));
  ASSERT_TRUE(dekat.siap(s.port(), "perangkat-dekat", "Dekat"));
  ASSERT_TRUE(jauh.siap(s.port(), "perangkat-jauh", "Jauh"));
  pengamat.ws.kirim_op(pengamat.match, 1, R"({"p":[0,0,0],"r":0,"a":"diam"})");
  std::set<std::string> kenal;
  int dari_dekat = 0, dari_jauh = 0;
  double x_jauh = 0, x_jauh_terakhir = 0;
  auto catat = [&] {
    for (auto& m : pengamat.ws.masuk()) {
      auto d = m.data();
      if (m.op() == 5) kenal.insert(d.value("id", ""));
      if (m.op() != 2 || !d.is_array()) continue;
      for (auto& r : d) {
        if (r.contains("nama")) kenal.insert(r.value("id", ""));
        if (!r.contains("p")) continue;
        if (r.value("id", "") == dekat.sesi.id) ++dari_dekat;
        if (r.value("id", "") == jauh.sesi.id) ++dari_jauh, x_jauh = r["p"][0].get<double>();
      }
    }
    pengamat.ws.masuk().clear();
  };
  for (int langkah = 0; langkah < 50; ++langkah) {  // 2 s, a movement each every 40 ms
    dekat.ws.kirim_op(dekat.match, 1, json{{"p", {2 + langkah * 0.01, 0, 1}}, {"r", 0}, {"a", "jalan"}}.dump());
    x_jauh_terakhir = 80 + langkah * 0.01;
    jauh.ws.kirim_op(jauh.match, 1, json{{"p", {x_jauh_terakhir, 0, 80}}, {"r", 0}, {"a", "jalan"}}.dump());
    pengamat.ws.pompa(0.04);
    catat();
    dekat.ws.masuk().clear();
    jauh.ws.masuk().clear();
  }
  pengamat.ws.pompa(0.5);
  catat();
  EXPECT_TRUE(kenal.count(dekat.sesi.id) && kenal.count(jauh.sesi.id));
  EXPECT_GE(dari_jauh, 3);
  EXPECT_GT(dari_dekat, 3 * dari_jauh) << dari_dekat << " near records, " << dari_jauh << " far";
  EXPECT_NEAR(x_jauh, x_jauh_terakhir, 1e-9);  // the far one's latest position arrives
}

// A slow account store holds up the account calls waiting for it, not the players already in:
// while another connection holds the database's write lock (SQLite waits for it up to its busy
// timeout), a mover's positions still reach the observer through the relay.
struct AkunTertahan {
  const char* nama;
  http::verb metode;
  const char* jalur;
  std::string isi;
  bool pakai_token;
};
void PrintTo(const AkunTertahan& c, std::ostream* o) { *o << c.nama; }

class AkunLambat : public ::testing::TestWithParam<AkunTertahan> {};

TEST_P(AkunLambat, RelayTetapJalan) {
  const AkunTertahan& c = GetParam();
  server::Pengaturan p;
  p.detak_ms = 20;
  p.folder = folder_sementara("telvira-server-akun-lambat");
  ServerUji s(p);
  PemainUji pengamat, penggerak;
  ASSERT_TRUE(pengamat.siap(s.port(), "perangkat-pengamat-akun", "Pengamat"));
  ASSERT_TRUE(penggerak.siap(s.port(), "perangkat-penggerak-akun", "Penggerak"));

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((p.folder / "telvira.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  std::atomic<bool> terjawab = false;
  int status = 0;
  std::thread akun([&] {
    status = http_uji(s.port(), c.metode, c.jalur, c.isi, c.pakai_token ? pengamat.sesi.token : "").status;
    terjawab = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the call is at the store by now

  int dilihat = 0;
  for (int langkah = 1; langkah <= 3; ++langkah) {
    const double x = langkah * 1.25;
    penggerak.ws.kirim_op(penggerak.match, 1, json{{"p", {x, 0, 1}}, {"r", 0}, {"a", "jalan"}}.dump());
    auto d = pengamat.ws.tunggu([&](const PesanUji& m) {
      if (m.op() != 2 || !m.data().is_array()) return false;
      for (auto& r : m.data())
        if (r.value("id", "") == penggerak.sesi.id && r.contains("p") && r["p"][0] == x) return true;
      return false;
    });
    dilihat += d.has_value();
  }
  EXPECT_FALSE(terjawab) << "the account call should still wait for the store";
  EXPECT_EQ(dilihat, 3) << "positions relayed while the store was locked";

  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  akun.join();
  sqlite3_close(db);
  EXPECT_EQ(status, 200) << c.nama;
}

INSTANTIATE_TEST_SUITE_P(
    Server, AkunLambat,
    ::testing::Values(AkunTertahan{"masuk", http::verb::post, jar::JALUR_MASUK,
                                   json{{"kunci", KUNCI_UJI}, {"id", "perangkat-baru-saat-terkunci"}}.dump(), false},
                      AkunTertahan{"nama", http::verb::put, jar::JALUR_AKUN, json{{"nama", "Baru"}}.dump(), true}),
    [](const auto& i) { return std::string(i.param.nama); });

TEST(Server, MenolakTanpaTlsDiLuarLoopback) {
  server::Pengaturan p;
  p.folder = folder_sementara("telvira-server-tls");
  p.alamat = "0.0.0.0";
  p.port = 0;
  p.senyap = true;
  asio::io_context io;
  server::Server srv(io, p);
  EXPECT_FALSE(srv.mulai());
  std::filesystem::remove_all(p.folder);
}

// The default runner starts with one thread and adds one, up to its bound, only once the work
// keeps the running ones busy: a light load stays on one thread, a load one thread cannot
// carry gets another.
TEST(Server, ThreadDitambahHanyaSaatSibuk) {
  boost::asio::io_context io(4);
  auto kerja = boost::asio::make_work_guard(io);
  std::thread pelari([&] { server::jalankan_menyesuaikan(io, 2); });
  std::mutex kunci;
  std::set<std::thread::id> pelaku;
  std::atomic<bool> berhenti = false;
  // A chain of handlers, each spinning `sibuk_ms` and then waiting `jeda_ms` before the next.
  auto rantai = [&](int sibuk_ms, int jeda_ms) {
    auto langkah = std::make_shared<std::function<void()>>();
    *langkah = [&, sibuk_ms, jeda_ms, w = std::weak_ptr<std::function<void()>>(langkah)] {
      {
        std::lock_guard g(kunci);
        pelaku.insert(std::this_thread::get_id());
      }
      const auto ujung = std::chrono::steady_clock::now() + std::chrono::milliseconds(sibuk_ms);
      while (std::chrono::steady_clock::now() < ujung) {
      }
      if (berhenti) return;
      auto diri = w.lock();
      if (!diri) return;
      auto t = std::make_shared<boost::asio::steady_timer>(io, std::chrono::milliseconds(jeda_ms));
      t->async_wait([t, diri](boost::system::error_code) { (*diri)(); });
    };
    boost::asio::post(io, *langkah);
    return langkah;
  };
  auto jumlah_pelaku = [&] {
    std::lock_guard g(kunci);
    return pelaku.size();
  };
  {
    auto ringan = rantai(2, 8);  // about a fifth of one thread
    std::this_thread::sleep_for(std::chrono::seconds(5));
    berhenti = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(jumlah_pelaku(), 1u);
  berhenti = false;
  {
    std::vector<std::shared_ptr<std::function<void()>>> berat;
    for (int i = 0; i < 3; ++i) berat.push_back(rantai(5, 0));  // more than one thread can run
    for (int i = 0; i < 300 && jumlah_pelaku() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    berhenti = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(jumlah_pelaku(), 2u);
  kerja.reset();
  pelari.join();
}

TEST(Server, PengaturanBarisPerintah) {
  server::Pengaturan p;
  std::string galat;
  ASSERT_TRUE(server::baca_pengaturan({"--data=/tmp/x", "--port=9000", "--kunci=0123456789abcdef0123", "--thread=2",
                                       "--minat-radius=12.5", "--minat-jauh=4", "--minat-jauh-maks=50",
                                       "--minat-dekat-maks=30", "--minat-tengah-maks=40", "--buffer-kirim=65536"},
                                      p, galat))
      << galat;
  EXPECT_EQ(p.port, 9000);
  EXPECT_EQ(p.thread, 2);
  EXPECT_EQ(p.radius_minat, 12.5);
  EXPECT_EQ(p.kelipatan_jauh, 4);
  EXPECT_EQ(p.jauh_maks, 50u);
  EXPECT_EQ(p.dekat_maks, 30u);
  EXPECT_EQ(p.tengah_maks, 40u);
  EXPECT_EQ(p.buffer_kirim, 65536);
  EXPECT_EQ(p.folder, "/tmp/x");
  EXPECT_FALSE(server::baca_pengaturan({"--minat-radius=dekat"}, p, galat));
  EXPECT_FALSE(server::baca_pengaturan({"--minat-tengah-maks=0"}, p, galat));
  EXPECT_FALSE(server::baca_pengaturan({"--port=70000"}, p, galat));
  EXPECT_FALSE(server::baca_pengaturan({"--kunci=pendek"}, p, galat));
  EXPECT_FALSE(server::baca_pengaturan({"--tidak-ada=1"}, p, galat));
  EXPECT_FALSE(server::baca_pengaturan({"--sertifikat=a.pem"}, p, galat));
}

}  // namespace

// Chat lines of one relay period travel framed together: each reader still gets every line as
// its own message, in the order each sender sent them (the senders too: chat is echoed to all).
TEST(Server, ChatSatuPeriodeTetapPesanTerpisah) {
  ServerUji s;
  PemainUji a, b, c;
  ASSERT_TRUE(a.siap(s.port(), "perangkat-chat-a", "A"));
  ASSERT_TRUE(b.siap(s.port(), "perangkat-chat-b", "B"));
  ASSERT_TRUE(c.siap(s.port(), "perangkat-chat-c", "C"));
  for (auto* w : {&a.ws, &b.ws, &c.ws}) w->kumpulkan(0.3);
  const std::vector<std::string> dari_a = {"satu", "dua", std::string(150, 'p'), "empat"};
  for (const auto& t : dari_a) a.ws.kirim_op(a.match, 4, json{{"t", t}}.dump());
  b.ws.kirim_op(b.match, 4, R"({"t":"dari b"})");
  for (auto* penerima : {&a, &b, &c}) {
    std::vector<std::string> a_dilihat;
    int b_dilihat = 0;
    auto catat = [&](const PesanUji& p) {
      if (p.data()["id"] == a.sesi.id) a_dilihat.push_back(p.data()["t"]);
      else if (p.data()["id"] == b.sesi.id) ++b_dilihat;
    };
    while (a_dilihat.size() + b_dilihat < dari_a.size() + 1) {
      auto p = penerima->ws.tunggu_op(4);
      if (!p) break;
      catat(*p);
    }
    for (auto& p : penerima->ws.kumpulkan(0.2))  // nothing more, nothing twice
      if (p.op() == 4) catat(p);
    EXPECT_EQ(a_dilihat, dari_a) << penerima->sesi.id;
    EXPECT_EQ(b_dilihat, 1) << penerima->sesi.id;
  }
}
