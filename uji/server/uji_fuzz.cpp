// Thousands of random and malformed frames at a real server on loopback; a well-behaved
// client must keep being served throughout. Bounded in count and time.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

#include "uji/server/alat_uji.hpp"

namespace {

using namespace uji;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool DENGAN_ASAN = true;
#else
constexpr bool DENGAN_ASAN = false;
#endif

// The sanitised build runs the same cases with fewer rounds (it is several times slower).
constexpr int PENYERANG = 12;
constexpr int PESAN_PER_PENYERANG = DENGAN_ASAN ? 150 : 400;  // 4800 frames in all unsanitised

std::string acak_bytes(std::mt19937& g, std::size_t n) {
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(g() & 0xFF);
  return s;
}

// A frame built from pieces of the real protocol, shuffled, truncated and corrupted.
std::string frame_acak(std::mt19937& g, const std::string& match) {
  static const char* kepala[] = {R"({"k":"op","m":"%M","o":%O})",
                                 R"({"k":"rpc","n":%O,"id":"dunia_gabung"})",
                                 R"({"k":"gabung","n":3,"m":"%M"})",
                                 R"({"k":"op","m":"%M","o":"1"})",
                                 R"({"k":"op","m":%O,"o":1})",
                                 R"({"k":5})",
                                 R"([])",
                                 "null",
                                 "",
                                 R"({"k":"rpc","n":1e999,"id":"x"})",
                                 R"({"k":"op","m":"%M","o":-2147483649})"};
  static const char* isi[] = {R"({"p":[1,2,3],"r":0.5,"a":"jalan"})",
                              R"({"p":[1e308,-1e308,0],"r":1e308,"a":"diam"})",
                              R"({"p":[null,{},[]]})",
                              R"({"t":"%S"})",
                              R"({"pakaian":-99999999999,"rambut":1e20,"topi":"9"})",
                              R"({"id":"orang-lain","nama":"X"})",
                              R"([[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]])",
                              "{}",
                              "[]",
                              "\"teks\"",
                              "12",
                              R"({"t":"\u0000\u001f\ud800"})",
                              R"({"a":"%S","r":"NaN"})"};
  auto ganti = [&](std::string s) {
    for (std::string::size_type i; (i = s.find("%M")) != std::string::npos;) s.replace(i, 2, g() % 4 ? match : "bukan");
    for (std::string::size_type i; (i = s.find("%O")) != std::string::npos;)
      s.replace(i, 2, std::to_string(static_cast<int>(g() % 9) - 1));
    for (std::string::size_type i; (i = s.find("%S")) != std::string::npos;) s.replace(i, 2, acak_bytes(g, g() % 300));
    return s;
  };
  std::string f;
  switch (g() % 5) {
    case 0:
      f = acak_bytes(g, g() % 600);
      break;  // noise
    case 1:
      f = ganti(kepala[g() % std::size(kepala)]);
      break;  // header without a payload
    default:
      f = ganti(kepala[g() % std::size(kepala)]) + "\n" + ganti(isi[g() % std::size(isi)]);
  }
  if (g() % 6 == 0 && !f.empty()) f.resize(g() % f.size());                    // truncated
  if (g() % 6 == 0 && !f.empty()) f[g() % f.size()] = static_cast<char>(g());  // one byte flipped
  if (g() % 40 == 0) f += std::string(4100 + g() % 4000, 'x');                 // oversized
  return f;
}

TEST(Fuzz, ServerTetapMelayani) {
  ServerUji s;
  PemainUji baik, saksi;
  ASSERT_TRUE(baik.siap(s.port(), "perangkat-baik", "Baik"));
  ASSERT_TRUE(saksi.siap(s.port(), "perangkat-saksi", "Saksi"));
  std::mt19937 g(20261230);

  std::vector<std::unique_ptr<PemainUji>> penyerang;
  for (int i = 0; i < PENYERANG; ++i) {
    auto p = std::make_unique<PemainUji>();
    ASSERT_TRUE(p->siap(s.port(), "perangkat-serang-" + std::to_string(i)));
    penyerang.push_back(std::move(p));
  }
  int terkirim = 0, sambung_ulang = 0;
  const auto mulai = std::chrono::steady_clock::now();
  for (int putaran = 0; putaran < PESAN_PER_PENYERANG; ++putaran) {
    for (std::size_t i = 0; i < penyerang.size(); ++i) {
      auto& p = penyerang[i];
      if (p->ws.tertutup()) {
        // Invalid UTF-8 in a text frame ends the connection: come back on a new one, as a new
        // device each time (one device's joins are rate-limited, far below this pace).
        p = std::make_unique<PemainUji>();
        ++sambung_ulang;
        ASSERT_TRUE(p->siap(s.port(), "perangkat-serang-" + std::to_string(i) + "-" + std::to_string(sambung_ulang)));
      }
      std::string f = frame_acak(g, p->match);
      terkirim += g() % 25 == 0 ? p->ws.kirim_biner(f) : p->ws.kirim_mentah(f);
    }
    // Paced so that most frames get past the per-socket limit and reach the parsers.
    if (putaran % 40 == 39) {
      for (auto& p : penyerang) p->ws.kumpulkan(0.0);
      baik.ws.pompa(0.02);
      saksi.ws.pompa(0.02);
    }
    ASSERT_LT(std::chrono::steady_clock::now() - mulai, std::chrono::seconds(60));
  }
  // Raw garbage at the HTTP side as well.
  for (int i = 0; i < 200; ++i) {
    asio::io_context io;
    tcp::socket sock(io);
    boost::system::error_code ec;
    sock.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), s.port()), ec);
    if (ec) continue;
    std::string sampah =
        i % 2 ? acak_bytes(g, g() % 2000) : "POST /v1/masuk/perangkat HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n{";
    asio::write(sock, asio::buffer(sampah), ec);
  }
  EXPECT_GT(terkirim, PENYERANG * PESAN_PER_PENYERANG * 5 / 6);
  EXPECT_GT(sambung_ulang, 0);

  // The well-behaved client is still served: its chat is echoed and its movement relayed.
  baik.ws.kumpulkan(0.2);
  saksi.ws.kumpulkan(0.2);
  baik.ws.kirim_op(baik.match, 4, R"({"t":"masih hidup"})");
  auto gema = baik.ws.tunggu([](const PesanUji& p) { return p.op() == 4 && p.data().value("t", "") == "masih hidup"; });
  ASSERT_TRUE(gema);
  baik.ws.kirim_op(baik.match, 1, R"({"p":[4,0,4],"r":1,"a":"lari"})");
  auto gerak = saksi.ws.tunggu([&](const PesanUji& p) {
    if (p.op() != 2 || !p.data().is_array()) return false;
    for (auto& r : p.data())
      if (r.value("id", "") == baik.sesi.id && r.contains("p")) return r["p"] == json::parse("[4.0,0.0,4.0]");
    return false;
  });
  EXPECT_TRUE(gerak);
  EXPECT_FALSE(baik.ws.tertutup());
  // And a newcomer can still sign in and join.
  PemainUji baru;
  EXPECT_TRUE(baru.siap(s.port(), "perangkat-baru", "Baru"));
}

// Resident memory of this process (server included) in KiB, "VmRSS" or the peak "VmHWM".
long memori_kib(const char* kunci) {
  std::ifstream f("/proc/self/status");
  std::string baris;
  while (std::getline(f, baris))
    if (baris.rfind(kunci, 0) == 0) return std::atol(baris.c_str() + std::strlen(kunci) + 1);
  return -1;
}

// One random chunked request: chunks of random sizes and extensions, then trailers from none to
// tens of MiB, names and values up to past what the library stores. Sent as the repeated piece
// of `http_mentah` so the test itself holds little.
struct PermintaanChunked {
  std::string awal, potongan, akhir;
  std::size_t ulang = 0;
};

PermintaanChunked chunked_acak(std::mt19937& g) {
  static const char* awal[] = {
      "GET / HTTP/1.1\r\n",        "POST /nope HTTP/1.1\r\n",           "POST /v1/masuk/perangkat HTTP/1.1\r\n",
      "PUT /v1/akun HTTP/1.1\r\n", "GET /data/acara.json HTTP/1.1\r\n", "GET /v1/soket HTTP/1.0\r\n"};
  PermintaanChunked p;
  p.awal = std::string(awal[g() % std::size(awal)]) + "Host: x\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (int c = 0, n = static_cast<int>(g() % 4); c < n; ++c) {
    std::size_t ukuran = g() % 5 == 0 ? 3000 + g() % 6000 : g() % 64;
    char hex[32];
    std::snprintf(hex, sizeof hex, "%zx", ukuran);
    p.awal += hex;
    if (g() % 4 == 0) p.awal += ";ext=" + std::string(g() % 2000, 'e');
    p.awal += "\r\n" + std::string(ukuran, 'b') + "\r\n";
  }
  p.awal += "0\r\n";
  switch (g() % 5) {
    case 0:
      p.akhir = "\r\n";
      break;  // no trailer
    case 1:
      p.awal += "X-Ok: 1\r\n";
      p.akhir = "\r\n";
      break;  // a small one
    case 2:
      p.awal += "X: ";
      p.potongan = std::string(1000, 'v');
      p.ulang = 60 + g() % 20;
      p.akhir = "\r\n\r\n";
      break;
    case 3:
      p.potongan = std::string(g() % 2 ? 70000 : 1000, 'N');
      p.ulang = 1 + g() % 70;
      p.akhir = ": v\r\n\r\n";
      break;
    default:  // many long lines: tens of MiB if it were all read
      p.potongan = "X-" + std::to_string(g()) + ": " + std::string(60000, 'v') + "\r\n";
      p.ulang = 200 + g() % 900;
      p.akhir = "\r\n";
  }
  if (g() % 8 == 0) p.akhir.resize(g() % (p.akhir.size() + 1));  // cut short
  return p;
}

TEST(Fuzz, ChunkedDanTrailerDenganMemoriTerbatas) {
  ServerUji s;
  PemainUji saksi;
  ASSERT_TRUE(saksi.siap(s.port(), "perangkat-saksi-chunked", "Saksi"));
  const long awal_kib = memori_kib("VmRSS:");
  ASSERT_GT(awal_kib, 0);
  constexpr int BENANG = 4;
  constexpr int PER_BENANG = DENGAN_ASAN ? 12 : 30;
  std::atomic<int> dijawab{0}, aneh{0};
  std::vector<std::thread> benang;
  for (int b = 0; b < BENANG; ++b)
    benang.emplace_back([&, b] {
      std::mt19937 g(7000 + b);
      for (int i = 0; i < PER_BENANG; ++i) {
        auto p = chunked_acak(g);
        int st = http_mentah(s.port(), p.awal, p.potongan, p.ulang, p.akhir);
        if (st > 0) ++dijawab;
        if (st != 0 && st != 200 && st != 400 && st != 401 && st != 404 && st != 413 && st != 431) ++aneh;
      }
    });
  for (auto& t : benang) t.join();
  EXPECT_EQ(aneh.load(), 0);
  EXPECT_GT(dijawab.load(), BENANG * PER_BENANG / 2);
  // Four peers each sending up to 64 MiB at once: the server holds only a request's limits each.
  const long puncak_kib = memori_kib("VmHWM:");
  const long plafon_kib = (DENGAN_ASAN ? 192 : 48) * 1024;
  EXPECT_LT(puncak_kib - awal_kib, plafon_kib)
      << "resident memory grew from " << awal_kib << " KiB to a peak of " << puncak_kib << " KiB";
  // Still serving: HTTP and the realtime socket.
  EXPECT_EQ(http_uji(s.port(), http::verb::get, mesin::jaringan::JALUR_ACARA).status, 200);
  saksi.ws.kirim_op(saksi.match, 4, R"({"t":"masih"})");
  EXPECT_TRUE(saksi.ws.tunggu_op(4));
}

}  // namespace
