// The HTTP/HTTPS request object against a real server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "mesin/http/permintaan_http.hpp"
#include "mesin/http/url.hpp"
#include "mesin/inti/tugas.hpp"
#include "uji/http/server_uji.hpp"

namespace {

using mesin::HasilHttp;
using mesin::JawabanHttp;
using mesin::KeadaanHttp;
using mesin::OpsiHttp;
using mesin::PermintaanHttp;
using mesin::PesanHttp;
using uji::Balasan;
using uji::putar_sampai;
using uji::ServerUji;

namespace asio = boost::asio;

// One request, run to its completion.
std::optional<JawabanHttp> jalankan(asio::io_context& io, PermintaanHttp& http, PesanHttp pesan, double batas = 10) {
  std::optional<JawabanHttp> hasil;
  bool di_dalam = true;
  bool panggil_di_dalam = false;
  bool mulai = http.kirim(std::move(pesan), [&](JawabanHttp j) {
    panggil_di_dalam = di_dalam;
    hasil = std::move(j);
  });
  di_dalam = false;
  EXPECT_TRUE(mulai);
  EXPECT_FALSE(http.diam());
  putar_sampai(
      io, [&] { return hasil.has_value(); }, batas);
  EXPECT_FALSE(panggil_di_dalam) << "completion must never run inside kirim";
  EXPECT_TRUE(http.diam());
  return hasil;
}

PesanHttp get(std::string url) {
  PesanHttp p;
  p.url = std::move(url);
  return p;
}

std::filesystem::path folder_uji() {
  auto d = std::filesystem::temp_directory_path() / ("uji-http-" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d;
}

// ---------------------------------------------------------------------------------------------

TEST(Url, Urai) {
  struct Kasus {
    const char* teks;
    bool sah;
    bool tls = false;
    const char* host = "";
    const char* port = "";
    const char* target = "";
    const char* host_header = "";
  };
  const Kasus kasus[] = {
      {"https://metaverse.telvira.id/data/acara.json?t=5", true, true, "metaverse.telvira.id", "443",
       "/data/acara.json?t=5", "metaverse.telvira.id"},
      {"http://127.0.0.1:8080", true, false, "127.0.0.1", "8080", "/", "127.0.0.1:8080"},
      {"HTTP://Contoh.ID:80/a#frag", true, false, "contoh.id", "80", "/a", "contoh.id"},
      {"https://[::1]:8443/x", true, true, "::1", "8443", "/x", "[::1]:8443"},
      {"http://h?q=1", true, false, "h", "80", "/?q=1", "h"},
      {"https://h:443/", true, true, "h", "443", "/", "h"},
      {"ftp://h/", false},
      {"http://", false},
      {"http://user@h/", false},
      {"http://h:0/", false},
      {"http://h:65536/", false},
      {"http://h:8x/", false},
      {"http://h h/", false},
      {"http://h/a b", false},
      {"http://h/a\r\nX: y", false},
      {"http://[zz]/", false},
      {"//h/", false},
  };
  for (auto& k : kasus) {
    mesin::rinci::Url u;
    ASSERT_EQ(mesin::rinci::urai_url(k.teks, u), k.sah) << k.teks;
    if (!k.sah) continue;
    EXPECT_EQ(u.tls, k.tls) << k.teks;
    EXPECT_EQ(u.host, k.host) << k.teks;
    EXPECT_EQ(u.port, k.port) << k.teks;
    EXPECT_EQ(u.target, k.target) << k.teks;
    EXPECT_EQ(u.host_header(), k.host_header) << k.teks;
  }
}

TEST(Url, GabungLokasi) {
  mesin::rinci::Url dasar;
  ASSERT_TRUE(mesin::rinci::urai_url("https://a.id:8443/data/acara.json?t=1", dasar));
  struct Kasus {
    const char* lokasi;
    const char* hasil;  // host_header + target, or nullptr when refused
  };
  const Kasus kasus[] = {
      {"http://b.id/x", "b.id/x"},
      {"//c.id/y", "c.id/y"},
      {"/baru?z=2", "a.id:8443/baru?z=2"},
      {"?t=2", "a.id:8443/data/acara.json?t=2"},
      {"lain.json", "a.id:8443/data/lain.json"},
      {"javascript:alert(1)", nullptr},
      {"ftp://x/", nullptr},
      {"", nullptr},
  };
  for (auto& k : kasus) {
    mesin::rinci::Url u;
    bool sah = mesin::rinci::gabung_url(dasar, k.lokasi, u);
    ASSERT_EQ(sah, k.hasil != nullptr) << k.lokasi;
    if (sah) {
      EXPECT_EQ(u.host_header() + u.target, k.hasil) << k.lokasi;
    }
  }
}

// ---------------------------------------------------------------------------------------------

TEST(Http, GetMembawaStatusHeaderDanIsi) {
  asio::io_context io;
  ServerUji server(io);
  server.jawab("/a", Balasan{200, "[1,2]", {{"Content-Type", "application/json"}, {"X-Uji", "ya"}}});
  PermintaanHttp http(io);
  auto j = jalankan(io, http, get(server.url("/a?t=7")));
  ASSERT_TRUE(j);
  EXPECT_EQ(j->hasil, HasilHttp::sukses);
  EXPECT_EQ(j->status, 200);
  EXPECT_EQ(j->isi, "[1,2]");
  EXPECT_EQ(j->header_nilai("content-type"), "application/json");
  EXPECT_EQ(j->header_nilai("X-UJI"), "ya");
  ASSERT_EQ(server.jumlah(), 1u);
  const auto& d = server.diterima()[0];
  EXPECT_EQ(d.metode, "GET");
  EXPECT_EQ(d.target, "/a?t=7");
  EXPECT_EQ(d.header.at("host"), "127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(d.header.count("content-length"), 0u) << "a plain GET carries no body headers";
  EXPECT_TRUE(d.isi.empty());
}

TEST(Http, PostDenganHeaderDanIsiJson) {
  asio::io_context io;
  ServerUji server(io);
  server.jawab("/v2/account", [](const uji::Diterima& d) { return Balasan{201, "{\"ok\":true," + d.isi.substr(1)}; });
  PermintaanHttp http(io);
  PesanHttp p;
  p.metode = "POST";
  p.url = server.url("/v2/account");
  p.header = {{"Content-Type", "application/json"}, {"Authorization", "Bearer abc"}};
  p.isi = "{\"nama\":\"Sari\"}";
  auto j = jalankan(io, http, p);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->hasil, HasilHttp::sukses);
  EXPECT_EQ(j->status, 201);
  EXPECT_EQ(j->isi, "{\"ok\":true,\"nama\":\"Sari\"}");
  const auto& d = server.diterima().at(0);
  EXPECT_EQ(d.metode, "POST");
  EXPECT_EQ(d.header.at("content-type"), "application/json");
  EXPECT_EQ(d.header.at("authorization"), "Bearer abc");
  EXPECT_EQ(d.header.at("content-length"), std::to_string(p.isi.size()));
  EXPECT_EQ(d.isi, p.isi);
}

TEST(Http, HeadTanpaIsi) {
  asio::io_context io;
  ServerUji server(io);
  server.jawab("/data/acara.json", Balasan{200, "[1,2,3]"});
  PermintaanHttp http(io);
  PesanHttp p = get(server.url("/data/acara.json"));
  p.metode = "HEAD";
  auto j = jalankan(io, http, p);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->hasil, HasilHttp::sukses);
  EXPECT_EQ(j->status, 200);
  EXPECT_EQ(j->header_nilai("Content-Length"), "7");
  EXPECT_TRUE(j->isi.empty());
  EXPECT_EQ(server.diterima().at(0).metode, "HEAD");
}

TEST(Http, KeadaanBerurutanDanSatuPermintaanSekaligus) {
  asio::io_context io;
  ServerUji server(io);
  server.jawab("/", Balasan{200, "ok"});
  PermintaanHttp http(io);
  bool selesai = false;
  ASSERT_TRUE(http.get(server.url("/"), [&](JawabanHttp) { selesai = true; }));
  EXPECT_FALSE(http.get(server.url("/"), [&](JawabanHttp) { ADD_FAILURE() << "second request ran"; }));
  std::vector<KeadaanHttp> urutan{http.keadaan()};
  auto akhir = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!selesai && std::chrono::steady_clock::now() < akhir) {
    io.restart();
    io.run_one_for(std::chrono::milliseconds(50));
    if (http.keadaan() != urutan.back()) urutan.push_back(http.keadaan());
  }
  ASSERT_TRUE(selesai);
  const std::vector<KeadaanHttp> harap{KeadaanHttp::resolusi, KeadaanHttp::sambung, KeadaanHttp::kirim,
                                       KeadaanHttp::terima, KeadaanHttp::diam};
  EXPECT_EQ(urutan, harap);
  EXPECT_EQ(server.jumlah(), 1u);
}

TEST(Http, KegagalanTransport) {
  asio::io_context io;
  ServerUji server(io);
  std::string isi_besar(5000, 'x');
  server.jawab("/besar", Balasan{200, isi_besar});
  server.jawab("/pas", Balasan{200, std::string(4096, 'y')});
  server.jawab("/putus", Balasan{200, std::string(2000, 'z'), {}, Balasan::Cara::putus_tengah});
  server.jawab("/potongan-besar", Balasan{200, isi_besar, {}, Balasan::Cara::potongan});
  server.jawab("/potongan-pas", Balasan{200, std::string(4096, 'c'), {}, Balasan::Cara::potongan});
  server.jawab("/tutup-besar", Balasan{200, isi_besar, {}, Balasan::Cara::sampai_tutup});
  server.jawab("/tutup-pas", Balasan{200, std::string(4096, 't'), {}, Balasan::Cara::sampai_tutup});
  server.jawab("/bisu", Balasan{200, "", {}, Balasan::Cara::bisu});
  server.jawab("/404", Balasan{404, "nope"});
  // A port that nobody listens on: taken, then released.
  unsigned short port_mati = 0;
  {
    asio::ip::tcp::acceptor a(io, {asio::ip::make_address("127.0.0.1"), 0});
    port_mati = a.local_endpoint().port();
  }
  struct Kasus {
    std::string url;
    HasilHttp hasil;
    int status;
  };
  const Kasus kasus[] = {
      {server.url("/404"), HasilHttp::sukses, 404},
      {server.url("/pas"), HasilHttp::sukses, 200},
      {server.url("/besar"), HasilHttp::terlalu_besar, 0},
      {server.url("/potongan-pas"), HasilHttp::sukses, 200},
      {server.url("/potongan-besar"), HasilHttp::terlalu_besar, 0},
      {server.url("/tutup-pas"), HasilHttp::sukses, 200},
      {server.url("/tutup-besar"), HasilHttp::terlalu_besar, 0},
      {server.url("/putus"), HasilHttp::gagal_terima, 0},
      {server.url("/bisu"), HasilHttp::waktu_habis, 0},
      {"http://127.0.0.1:" + std::to_string(port_mati) + "/", HasilHttp::gagal_sambung, 0},
      {"http://nama-yang-tidak-ada.invalid/", HasilHttp::gagal_resolusi, 0},
      {"ftp://127.0.0.1/", HasilHttp::permintaan_salah, 0},
      {"http://127.0.0.1/a b", HasilHttp::permintaan_salah, 0},
  };
  OpsiHttp opsi;
  opsi.batas_waktu = 0.4;
  opsi.batas_isi = 4096;
  PermintaanHttp http(io, opsi);
  for (auto& k : kasus) {
    auto mulai = std::chrono::steady_clock::now();
    auto j = jalankan(io, http, get(k.url));
    double lama = std::chrono::duration<double>(std::chrono::steady_clock::now() - mulai).count();
    ASSERT_TRUE(j) << k.url;
    EXPECT_EQ(j->hasil, k.hasil) << k.url << ": " << mesin::teks_hasil(j->hasil);
    EXPECT_EQ(j->status, k.status) << k.url;
    if (k.hasil == HasilHttp::sukses && k.status == 200) {
      EXPECT_EQ(j->isi.size(), 4096u) << k.url;
    }
    if (k.hasil == HasilHttp::waktu_habis) {
      EXPECT_GE(lama, 0.35);
      EXPECT_LT(lama, 5.0);
    }
  }
}

TEST(Http, BatasIsiBawaanBeberapaMiB) {
  asio::io_context io;
  ServerUji server(io);
  server.jawab("/besar", Balasan{200, std::string((std::size_t{4} << 20) + 1, 'b')});
  server.jawab("/pas", Balasan{200, std::string(std::size_t{4} << 20, 'b')});
  PermintaanHttp http(io);
  EXPECT_EQ(jalankan(io, http, get(server.url("/besar")))->hasil, HasilHttp::terlalu_besar);
  EXPECT_EQ(jalankan(io, http, get(server.url("/pas")))->isi.size(), std::size_t{4} << 20);
}

TEST(Http, HeaderYangMemecahBarisDitolak) {
  asio::io_context io;
  PermintaanHttp http(io);
  const std::vector<std::pair<std::string, std::string>> buruk[] = {
      {{"X-A", "1\r\nX-Sisipan: 2"}}, {{"X A", "1"}}, {{"Host", "lain"}}, {{"Content-Length", "3"}}};
  for (auto& h : buruk) {
    PesanHttp p = get("http://127.0.0.1:1/");
    p.header = h;
    EXPECT_EQ(jalankan(io, http, p)->hasil, HasilHttp::permintaan_salah) << h[0].first;
  }
  PesanHttp p = get("http://127.0.0.1:1/");
  p.metode = "GE T";
  EXPECT_EQ(jalankan(io, http, p)->hasil, HasilHttp::permintaan_salah);
}

TEST(Http, PengalihanHanyaBilaDiminta) {
  asio::io_context io;
  ServerUji server(io);
  server.jawab("/lama", Balasan{302, "", {{"Location", "/baru"}}});
  server.jawab("/baru", Balasan{200, "sampai"});
  server.jawab("/putar", Balasan{302, "", {{"Location", "/putar"}}});
  server.jawab("/form", Balasan{303, "", {{"Location", "/baru"}}});
  PermintaanHttp http(io);
  auto j = jalankan(io, http, get(server.url("/lama")));
  EXPECT_EQ(j->status, 302);
  EXPECT_EQ(j->header_nilai("Location"), "/baru");
  EXPECT_EQ(server.jumlah(), 1u);

  OpsiHttp opsi;
  opsi.alih_maks = 3;
  http.atur_opsi(opsi);
  j = jalankan(io, http, get(server.url("/lama")));
  EXPECT_EQ(j->hasil, HasilHttp::sukses);
  EXPECT_EQ(j->status, 200);
  EXPECT_EQ(j->isi, "sampai");

  j = jalankan(io, http, get(server.url("/putar")));
  EXPECT_EQ(j->hasil, HasilHttp::terlalu_banyak_alih);

  PesanHttp post = get(server.url("/form"));
  post.metode = "POST";
  post.isi = "a=1";
  std::size_t sebelum = server.jumlah();
  j = jalankan(io, http, post);
  EXPECT_EQ(j->status, 200);
  ASSERT_EQ(server.jumlah(), sebelum + 2);
  EXPECT_EQ(server.diterima().back().metode, "GET") << "303 turns the follow-up into a GET";
  EXPECT_TRUE(server.diterima().back().isi.empty());
}

TEST(Http, PemilikHilangMembatalkan) {
  asio::io_context io;
  ServerUji server(io);
  server.jawab("/lambat", Balasan{200, "telat", {}, Balasan::Cara::biasa, 0.2});
  bool terpanggil = false;
  {
    auto http = std::make_unique<PermintaanHttp>(io);
    ASSERT_TRUE(http->get(server.url("/lambat"), [&](JawabanHttp) { terpanggil = true; }));
    putar_sampai(io, [&] { return server.jumlah() == 1; });
    http.reset();  // the owner goes while the answer is pending
  }
  putar_sampai(
      io, [] { return false; }, 0.5);
  EXPECT_FALSE(terpanggil);

  // batal(): idle at once, completion later with `dibatalkan`.
  PermintaanHttp http(io);
  std::optional<JawabanHttp> j;
  ASSERT_TRUE(http.get(server.url("/lambat"), [&](JawabanHttp x) { j = std::move(x); }));
  http.batal();
  EXPECT_TRUE(http.diam());
  EXPECT_FALSE(j);
  ASSERT_TRUE(putar_sampai(io, [&] { return j.has_value(); }));
  EXPECT_EQ(j->hasil, HasilHttp::dibatalkan);

  // A completion may start the next request, or destroy the object itself.
  auto sendiri = std::make_unique<PermintaanHttp>(io);
  int kali = 0;
  server.jawab("/cepat", Balasan{200, "ok"});
  ASSERT_TRUE(sendiri->get(server.url("/cepat"), [&](JawabanHttp) {
    ++kali;
    EXPECT_TRUE(sendiri->get(server.url("/cepat"), [&](JawabanHttp) {
      ++kali;
      sendiri.reset();
    }));
  }));
  ASSERT_TRUE(putar_sampai(io, [&] { return kali == 2; }));
  EXPECT_FALSE(sendiri);
}

// ---------------------------------------------------------------------------------------------

TEST(Https, VerifikasiSertifikatDanNamaHost) {
  auto folder = folder_uji();
  auto baik = uji::buat_sertifikat(folder, "baik", {"localhost"}, {"127.0.0.1"});
  auto lain = uji::buat_sertifikat(folder, "lain", {"lain.contoh"}, {});
  asio::io_context io;
  ServerUji server_baik(io, &baik);
  ServerUji server_lain(io, &lain);
  server_baik.jawab("/", Balasan{200, "aman"});
  server_lain.jawab("/", Balasan{200, "aman"});
  auto p = [](const ServerUji& s) { return std::to_string(s.port()); };
  struct Kasus {
    std::string url;
    std::string ca;
    HasilHttp hasil;
  };
  const Kasus kasus[] = {
      {server_baik.url("/"), baik.sertifikat.string(), HasilHttp::sukses},
      {"https://localhost:" + p(server_baik) + "/", baik.sertifikat.string(), HasilHttp::sukses},
      {server_baik.url("/"), "", HasilHttp::gagal_tls},  // untrusted issuer
      {"https://localhost:" + p(server_lain) + "/", lain.sertifikat.string(), HasilHttp::gagal_tls},  // wrong name
      {server_baik.url("/"), (folder / "tidak-ada.pem").string(), HasilHttp::gagal_tls},  // unreadable CA file
  };
  for (auto& k : kasus) {
    OpsiHttp opsi;
    opsi.berkas_ca = k.ca;
    opsi.batas_waktu = 5;
    PermintaanHttp http(io, opsi);
    auto j = jalankan(io, http, get(k.url));
    ASSERT_TRUE(j);
    EXPECT_EQ(j->hasil, k.hasil) << k.url << " ca=" << k.ca << ": " << mesin::teks_hasil(j->hasil);
    if (k.hasil == HasilHttp::sukses) {
      EXPECT_EQ(j->isi, "aman");
    }
  }
  std::filesystem::remove_all(folder);
}

// ---------------------------------------------------------------------------------------------

mesin::Tugas<> minta(PermintaanHttp& http, std::string url, std::optional<JawabanHttp>& keluar) {
  keluar = co_await http.tunggu(get(std::move(url)));
}

TEST(Http, BentukTunggu) {
  asio::io_context io;
  ServerUji server(io);
  server.jawab("/", Balasan{200, "dari tugas"});
  server.jawab("/lambat", Balasan{200, "telat", {}, Balasan::Cara::biasa, 0.3});
  PermintaanHttp http(io);

  std::optional<JawabanHttp> j, j2;
  {
    mesin::Lingkup lingkup;
    lingkup.jalankan(minta(http, server.url("/"), j));
    lingkup.jalankan(minta(http, server.url("/"), j2));  // the object is busy: resumes at once
    ASSERT_TRUE(j2);
    EXPECT_EQ(j2->hasil, HasilHttp::sibuk);
    ASSERT_TRUE(putar_sampai(io, [&] { return j.has_value(); }));
    EXPECT_EQ(j->isi, "dari tugas");
    EXPECT_EQ(lingkup.jumlah_tugas(), 0u);
  }

  // The waiting task is destroyed: the request is cancelled and nothing resumes.
  j.reset();
  {
    mesin::Lingkup lingkup;
    lingkup.jalankan(minta(http, server.url("/lambat"), j));
    EXPECT_FALSE(http.diam());
  }
  EXPECT_TRUE(http.diam());
  putar_sampai(
      io, [] { return false; }, 0.5);
  EXPECT_FALSE(j);
}

}  // namespace
