// Thousands of random and malformed frames at a real server on loopback; a well-behaved
// client must keep being served throughout. Bounded in count and time.
#include <gtest/gtest.h>

#include <random>

#include "uji/server/alat_uji.hpp"

namespace {

using namespace uji;

constexpr int PENYERANG = 12;
constexpr int PESAN_PER_PENYERANG = 400;  // 4800 frames in all

std::string acak_bytes(std::mt19937& g, std::size_t n) {
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(g() & 0xFF);
  return s;
}

// A frame built from pieces of the real protocol, shuffled, truncated and corrupted.
std::string frame_acak(std::mt19937& g, const std::string& match) {
  static const char* kepala[] = {
      R"({"k":"op","m":"%M","o":%O})", R"({"k":"rpc","n":%O,"id":"dunia_gabung"})", R"({"k":"gabung","n":3,"m":"%M"})",
      R"({"k":"op","m":"%M","o":"1"})", R"({"k":"op","m":%O,"o":1})", R"({"k":5})", R"([])", "null", "",
      R"({"k":"rpc","n":1e999,"id":"x"})", R"({"k":"op","m":"%M","o":-2147483649})"};
  static const char* isi[] = {
      R"({"p":[1,2,3],"r":0.5,"a":"jalan"})", R"({"p":[1e308,-1e308,0],"r":1e308,"a":"diam"})", R"({"p":[null,{},[]]})",
      R"({"t":"%S"})", R"({"pakaian":-99999999999,"rambut":1e20,"topi":"9"})", R"({"id":"orang-lain","nama":"X"})",
      R"([[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]])", "{}", "[]", "\"teks\"", "12", R"({"t":"\u0000\u001f\ud800"})",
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
    case 0: f = acak_bytes(g, g() % 600); break;  // noise
    case 1: f = ganti(kepala[g() % std::size(kepala)]); break;  // header without a payload
    default: f = ganti(kepala[g() % std::size(kepala)]) + "\n" + ganti(isi[g() % std::size(isi)]);
  }
  if (g() % 6 == 0 && !f.empty()) f.resize(g() % f.size());  // truncated
  if (g() % 6 == 0 && !f.empty()) f[g() % f.size()] = static_cast<char>(g());  // one byte flipped
  if (g() % 40 == 0) f += std::string(4100 + g() % 4000, 'x');  // oversized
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
        // Invalid UTF-8 in a text frame ends the connection: come back on a new one.
        p = std::make_unique<PemainUji>();
        ++sambung_ulang;
        ASSERT_TRUE(p->siap(s.port(), "perangkat-serang-" + std::to_string(i)));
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
    std::string sampah = i % 2 ? acak_bytes(g, g() % 2000) : "POST /v1/masuk/perangkat HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n{";
    asio::write(sock, asio::buffer(sampah), ec);
  }
  EXPECT_GT(terkirim, 4000);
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

}  // namespace
