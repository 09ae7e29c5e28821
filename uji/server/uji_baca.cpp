// How the server reads client frames: frames written by hand on a real connection (after a
// real handshake and join), whole, several in one write, cut at every byte of their header,
// fragmented, with control frames between them, and broken ones. With the socket threads taking
// what arrived at once and in paced passes.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <string>
#include <thread>
#include <vector>

#include "uji/server/alat_uji.hpp"

namespace {

using namespace uji;
namespace jar = mesin::jaringan;

// One client frame: masked as clients must, with the given first byte (FIN and opcode).
std::string bingkai(unsigned char awal, const std::string& isi, bool bertopeng = true) {
  std::string b(1, static_cast<char>(awal));
  const unsigned char topeng_bit = bertopeng ? 0x80 : 0;
  const std::size_t n = isi.size();
  if (n < 126) {
    b += static_cast<char>(topeng_bit | n);
  } else if (n < 65536) {
    b += static_cast<char>(topeng_bit | 126);
    b += static_cast<char>(n >> 8);
    b += static_cast<char>(n & 0xFF);
  } else {
    b += static_cast<char>(topeng_bit | 127);
    for (int i = 7; i >= 0; --i) b += static_cast<char>((static_cast<std::uint64_t>(n) >> (8 * i)) & 0xFF);
  }
  const char topeng[4] = {'\x37', '\xfa', '\x21', '\x3d'};
  if (bertopeng) b.append(topeng, 4);
  for (std::size_t i = 0; i < n; ++i) b += bertopeng ? static_cast<char>(isi[i] ^ topeng[i % 4]) : isi[i];
  return b;
}
constexpr unsigned char TEKS = 0x81, AWAL_TEKS = 0x01, LANJUT = 0x80, PING = 0x89, TUTUP = 0x88;

// The length of a frame's header with its mask key.
std::size_t panjang_kepala(const std::string& b) {
  const unsigned n = static_cast<unsigned char>(b[1]) & 0x7F;
  return 2 + (n == 126 ? 2 : n == 127 ? 8 : 0) + ((static_cast<unsigned char>(b[1]) & 0x80) ? 4 : 0);
}

// A remote call the server answers with its number: every one seen is one message read.
std::string panggil(int n, std::size_t isi_min = 0) {
  std::string isi = "{}";
  if (isi_min > 2) isi = R"({"isi":")" + std::string(isi_min, 'a') + "\"}";
  return jar::tulis_kepala_rpc(n, "dunia_gabung") + isi;
}

// Writes `b` whole on `fd` (blocking until the kernel takes it).
bool tulis_semua(int fd, const std::string& b) {
  std::size_t kirim = 0;
  while (kirim < b.size()) {
    const ssize_t r = ::send(fd, b.data() + kirim, b.size() - kirim, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (r > 0) {
      kirim += static_cast<std::size_t>(r);
      continue;
    }
    if (r < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    return false;
  }
  return true;
}

// Writes the pieces one by one, a pause between them, so the server reads each apart.
void tulis_terpisah(WsUji& ws, const std::vector<std::string>& potongan) {
  for (const auto& p : potongan) {
    ASSERT_TRUE(tulis_semua(ws.soket(), p));
    ws.pompa(0.02);
  }
}

// The remote-call numbers answered (in the order they came) within `detik`, or until `harap` came.
std::vector<int> jawaban(WsUji& ws, std::size_t harap, double detik = TUNGGU_UJI) {
  std::vector<int> n;
  const auto batas = std::chrono::steady_clock::now() + std::chrono::duration<double>(detik);
  for (;;) {
    for (auto& m : ws.masuk())
      if (m.kepala.value("k", "") == "balas") n.push_back(m.kepala.value("n", 0));
    ws.masuk().clear();
    if (n.size() >= harap || std::chrono::steady_clock::now() >= batas || ws.tertutup()) break;
    ws.pompa(0.02);
  }
  return n;
}

// A broken frame ends the socket at once, so what it sends is written apart from the call
// before it, whose answer would otherwise be cut off with the socket.
enum class Akhir { tetap, ditutup_bersih, diputus };

struct BarisBaca {
  const char* nama;
  // Writes to the socket; the calls it makes are numbered from 10 up.
  void (*tulis)(WsUji& ws);
  std::vector<int> harap;        // the answers, in order
  std::vector<std::string> pong;  // the pongs, in order
  Akhir akhir;
};
void PrintTo(const BarisBaca& b, std::ostream* o) { *o << b.nama; }

const BarisBaca BARIS[] = {
    {"SatuPesanSatuTulis",
     [](WsUji& ws) { tulis_terpisah(ws, {bingkai(TEKS, panggil(10)), bingkai(TEKS, panggil(11)), bingkai(TEKS, panggil(12))}); },
     {10, 11, 12}, {}, Akhir::tetap},
    {"BanyakPesanSatuTulis",
     [](WsUji& ws) {
       std::string semua;
       for (int n = 10; n < 16; ++n) semua += bingkai(TEKS, panggil(n, n % 2 ? 300 : 0));
       ASSERT_TRUE(tulis_semua(ws.soket(), semua));
     },
     {10, 11, 12, 13, 14, 15}, {}, Akhir::tetap},
    {"TerbelahDiSetiapByteKepala",
     [](WsUji& ws) {
       // Short (7-bit length) and longer (16-bit length) frames, each cut after every byte of its
       // header and mask key, the first piece joined to the end of the frame before.
       int n = 10;
       std::string sisa;
       for (std::size_t isi_min : {0, 200}) {
         const std::size_t kepala = panjang_kepala(bingkai(TEKS, panggil(n, isi_min)));
         for (std::size_t potong = 1; potong <= kepala; ++potong, ++n) {
           const std::string b = bingkai(TEKS, panggil(n, isi_min));
           tulis_terpisah(ws, {sisa + b.substr(0, potong)});
           sisa = b.substr(potong);
         }
       }
       tulis_terpisah(ws, {sisa});
     },
     {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, {}, Akhir::tetap},
    {"PingDiAntaraPesan",
     [](WsUji& ws) {
       ASSERT_TRUE(tulis_semua(ws.soket(), bingkai(TEKS, panggil(10)) + bingkai(PING, "antara") + bingkai(TEKS, panggil(11))));
     },
     {10, 11}, {"antara"}, Akhir::tetap},
    {"PesanBersambungDenganPing",
     [](WsUji& ws) {
       const std::string m = panggil(10, 100);
       tulis_terpisah(ws, {bingkai(AWAL_TEKS, m.substr(0, 40)), bingkai(PING, "sela"), bingkai(LANJUT, m.substr(40)),
                           bingkai(TEKS, panggil(11))});
     },
     {10, 11}, {"sela"}, Akhir::tetap},
    {"PesanKebesaranDibuang",
     [](WsUji& ws) {
       ASSERT_TRUE(tulis_semua(ws.soket(), bingkai(TEKS, panggil(10, 5000)) + bingkai(TEKS, panggil(11))));
     },
     {11}, {}, Akhir::tetap},
    {"TutupSetelahPesan",
     [](WsUji& ws) {
       ASSERT_TRUE(tulis_semua(ws.soket(), bingkai(TEKS, panggil(10)) + bingkai(TUTUP, std::string("\x03\xe8", 2))));
     },
     {10}, {}, Akhir::ditutup_bersih},
    {"BingkaiTanpaTopengDiputus",
     [](WsUji& ws) {
       tulis_terpisah(ws, {bingkai(TEKS, panggil(10)), bingkai(TEKS, panggil(11), false)});
     },
     {10}, {}, Akhir::diputus},
    {"OpcodeTakDikenalDiputus",
     [](WsUji& ws) { tulis_terpisah(ws, {bingkai(TEKS, panggil(10)), bingkai(0x83, "??")}); },
     {10}, {}, Akhir::diputus},
    {"KendaliKepanjanganDiputus",
     [](WsUji& ws) { tulis_terpisah(ws, {bingkai(TEKS, panggil(10)), bingkai(PING, std::string(200, 'p'))}); },
     {10}, {}, Akhir::diputus},
    {"LanjutanTanpaAwalDiputus",
     [](WsUji& ws) { tulis_terpisah(ws, {bingkai(TEKS, panggil(10)), bingkai(LANJUT, panggil(11))}); },
     {10}, {}, Akhir::diputus},
};

class Baca : public ::testing::TestWithParam<std::tuple<BarisBaca, int>> {};

TEST_P(Baca, PesanUtuhDanUrut) {
  const auto& [b, jeda] = GetParam();
  server::Pengaturan p;
  p.jeda_baca_ms = jeda;
  ServerUji s(p);
  PemainUji penulis, saksi;
  ASSERT_TRUE(penulis.siap(s.port(), std::string("perangkat-baca-") + b.nama, "Penulis"));
  ASSERT_TRUE(saksi.siap(s.port(), "perangkat-baca-saksi", "Saksi"));
  {
    int satu = 1;  // each piece leaves at once, as its own segment
    ASSERT_EQ(::setsockopt(penulis.ws.soket(), IPPROTO_TCP, TCP_NODELAY, &satu, sizeof satu), 0);
  }
  penulis.ws.kumpulkan(0.1);
  saksi.ws.kumpulkan(0.1);

  b.tulis(penulis.ws);
  EXPECT_EQ(jawaban(penulis.ws, b.harap.size()), b.harap);
  std::vector<std::string> pong;
  for (auto& [isi, sebelum] : penulis.ws.pong()) pong.push_back(isi);
  EXPECT_EQ(pong, b.pong);

  switch (b.akhir) {
    case Akhir::tetap:
      // Still read after all that: one more call is answered.
      ASSERT_TRUE(tulis_semua(penulis.ws.soket(), bingkai(TEKS, panggil(99))));
      EXPECT_EQ(jawaban(penulis.ws, 1), std::vector<int>{99});
      EXPECT_FALSE(penulis.ws.tertutup());
      break;
    case Akhir::ditutup_bersih:
    case Akhir::diputus:
      penulis.ws.pompa(TUNGGU_UJI);  // returns as the socket closes
      EXPECT_TRUE(penulis.ws.tertutup());
      break;
  }
  // The others are served throughout.
  saksi.ws.kirim_mentah(panggil(7));
  EXPECT_EQ(jawaban(saksi.ws, 1), std::vector<int>{7});
  const std::size_t tinggal = b.akhir == Akhir::tetap ? 2u : 1u;
  for (int i = 0; i < 100 && s.di_server([&] { return s.srv().jumlah_pemain(); }) != tinggal; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(s.di_server([&] { return s.srv().jumlah_pemain(); }), tinggal);
}

INSTANTIATE_TEST_SUITE_P(Server, Baca, ::testing::Combine(::testing::ValuesIn(BARIS), ::testing::Values(0, 2)),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param).nama) + "_jeda" +
                                  std::to_string(std::get<1>(i.param));
                         });

}  // namespace
