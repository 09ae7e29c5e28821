// Several server processes serving one world through a real Redis, with the accounts in a real
// PostgreSQL: one server in this process (its count is read directly), the others as
// `telvira-server` child processes, all on loopback.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "alat_uji.hpp"
#include "server/resp.hpp"

// Handed to posix_spawnp below so that children inherit this process's environment, PATH included.
// POSIX leaves its declaration to the program.
extern char** environ;

namespace {

using namespace uji;
namespace resp = server::resp;

// Binding to port 0 makes the kernel pick an unused port. The acceptor closes on return, so the
// number is free for a child to bind but is not reserved for it.
std::uint16_t port_bebas() {
  asio::io_context io;
  tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return a.local_endpoint().port();
}

// A child process; SIGKILLed (and reaped) when dropped unless it ended already.
class Anak {
 public:
  // Starts `argv`; with `baca_port`, waits for its "PORT n" line on stdout.
  bool mulai(std::vector<std::string> argv, bool baca_port = false) {
    // The same object can be started again, as the Redis restart test does. The read end of the
    // previous run's pipe has to go first or its descriptor would be lost.
    if (_keluaran >= 0) ::close(_keluaran), _keluaran = -1;
    int pipa[2];
    if (::pipe(pipa) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child's stdout becomes the pipe's write end, while its stderr stays that of the test.
    // The child has no use for the read end and closes it.
    posix_spawn_file_actions_adddup2(&fa, pipa[1], 1);
    posix_spawn_file_actions_addclose(&fa, pipa[0]);
    // These pointers lead into the strings of `argv`, which is taken by value so that they are
    // writable and outlive the spawn call. The list must end in a null pointer.
    std::vector<char*> a;
    for (auto& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    // The `p` variant searches PATH, so a bare name such as "redis-server" works. Failure comes
    // back as the return value, not through errno.
    const int e = posix_spawnp(&_pid, a[0], &fa, nullptr, a.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(pipa[1]);
    // Resetting `_pid` matters here: bunuh() and the destructor take a positive value for a child
    // to kill and reap.
    if (e != 0) return ::close(pipa[0]), _pid = 0, false;
    _keluaran = pipa[0];
    // The read end stays open although nobody reads it, so the child can still write to stdout
    // without getting SIGPIPE.
    if (!baca_port) return true;
    std::string isi;
    pollfd p{_keluaran, POLLIN, 0};
    // The 10 seconds bound each wait for output, not the whole start. The text is gathered in
    // `isi` because one line may arrive over several reads.
    while (::poll(&p, 1, 10000) > 0) {
      char b[256];
      auto n = ::read(_keluaran, b, sizeof b);
      // Zero means end of file: the child exited or closed its stdout. This can be seen only
      // because the parent closed its own copy of the write end after spawning.
      if (n <= 0) break;
      isi.append(b, static_cast<std::size_t>(n));
      // The newline is required too, since a read may end inside the number: "PORT 54" could be
      // the start of "PORT 54321\n". The 5 skips "PORT " itself.
      if (auto i = isi.find("PORT "); i != std::string::npos && isi.find('\n', i) != std::string::npos) {
        port = static_cast<std::uint16_t>(std::atoi(isi.c_str() + i + 5));
        return port != 0;
      }
    }
    // The child may still be running after a timeout. `_pid` stays set, so the destructor ends it.
    return false;
  }
  // Sends the signal and then blocks until the child has ended, so on return the process is gone.
  // With another signal than SIGKILL, the wait lasts as long as the child takes to exit. A second
  // call does nothing.
  void bunuh(int sinyal = SIGKILL) {
    // The guard is essential: kill() with pid 0 would signal the test's own process group, and
    // with -1 every process it may signal.
    if (_pid <= 0) return;
    ::kill(_pid, sinyal);
    int st = 0;
    ::waitpid(_pid, &st, 0);
    _pid = 0;
  }
  ~Anak() {
    bunuh();
    if (_keluaran >= 0) ::close(_keluaran);
  }
  // Filled only by mulai() with `baca_port`; it stays 0 for Redis, whose port the fixture chooses.
  std::uint16_t port = 0;

 private:
  pid_t _pid = 0;
  int _keluaran = -1;
};

// True once something accepts on `port`.
bool tunggu_port(std::uint16_t port) {
  // A refused loopback connection fails at once, so 200 tries with 25 ms between them give up
  // after about 5 seconds. Each try takes a new socket rather than reusing one whose connect
  // failed.
  for (int i = 0; i < 200; ++i) {
    asio::io_context io;
    tcp::socket s(io);
    boost::system::error_code ec;
    s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
    if (!ec) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

// A throwaway PostgreSQL cluster in a temp folder, reached through its unix socket only.
// PostgreSQL refuses to run as root: then the cluster belongs to the postgres user.
class PostgresUji {
 public:
  PostgresUji() {
    _bin = bin();
    // Without an installation `_folder` stays empty and `_siap` false, so the destructor has
    // nothing to undo and SetUp() reports the failure.
    if (_bin.empty()) return;
    _folder = folder_sementara("telvira-pg-uji");
    // Replaces the folder's mode with 0711: the owner can write, and others can only pass through
    // to a path they know.
    std::filesystem::permissions(_folder, std::filesystem::perms::owner_all | std::filesystem::perms::others_exec |
                                              std::filesystem::perms::group_exec);
    // As root, both commands run as postgres, which must own the folder to create the data
    // directory and the socket in it.
    const std::string sebagai = ::geteuid() == 0 ? "runuser -u postgres -- " : "";
    if (::geteuid() == 0) std::system(("chown postgres " + _folder.string()).c_str());
    // With listen_addresses empty no TCP port is opened. The number still forms part of the
    // socket's file name, so info() has to give the same one.
    _port = port_bebas();
    _data = _folder / "data";
    // The `&&` starts the server only after initdb succeeded, and -w makes pg_ctl wait until the
    // server is up. An exit status of 0 therefore means ready, with no polling needed.
    const std::string mulai =
        sebagai + _bin + "/initdb -D " + _data.string() + " --auth=trust -U telvira >/dev/null 2>&1 && " + sebagai +
        _bin + "/pg_ctl -D " + _data.string() + " -l " + (_folder / "pg.log").string() + " -w -o \"-p " +
        std::to_string(_port) + " -k " + _folder.string() + " -c listen_addresses=''\" start >/dev/null 2>&1";
    _siap = std::system(mulai.c_str()) == 0;
    _sebagai = sebagai;
  }
  ~PostgresUji() {
    if (_folder.empty()) return;
    // An immediate stop skips the orderly shutdown, which is pointless for data about to be
    // deleted. -w holds back the removal of the folder until the server has gone.
    if (_siap)
      std::system((_sebagai + _bin + "/pg_ctl -D " + _data.string() + " -m immediate -w stop >/dev/null 2>&1").c_str());
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
  }
  bool siap() const { return _siap; }
  // libpq takes a `host` that begins with a slash as the directory of a unix socket, not as a
  // machine name.
  std::string info() const {
    return "host=" + _folder.string() + " port=" + std::to_string(_port) + " user=telvira dbname=postgres";
  }
  static std::string bin() {
    std::string terbaik;
    std::error_code ec;
    // With `ec`, a missing directory yields an empty loop instead of an exception, and the result
    // is an empty string. Paths are compared as text, so .../16/bin wins over .../15/bin.
    for (auto& d : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
      if (std::filesystem::exists(d.path() / "bin" / "initdb"))
        terbaik = std::max(terbaik, (d.path() / "bin").string());
    return terbaik;
  }

 private:
  std::string _bin, _sebagai;
  std::filesystem::path _folder, _data;
  std::uint16_t _port = 0;
  bool _siap = false;
};

// Redis and PostgreSQL for one test, the secret every process shares, and server processes.
class Gugus : public ::testing::Test {
 protected:
  // Runs before each test, so each has its own Redis and database. `_pg` is a member and has
  // already tried to start by now; only its result is checked here. A failed ASSERT skips the test
  // body, but TearDown() still runs.
  void SetUp() override {
    _folder = folder_sementara("telvira-gugus-uji");
    _port_redis = port_bebas();
    // Snapshots and the append-only file are both off, so a restarted Redis comes back empty. The
    // restart test depends on that.
    std::vector<std::string> argv{"redis-server", "--bind", "127.0.0.1",    "--port", std::to_string(_port_redis),
                                  "--save",       "",       "--appendonly", "no",     "--loglevel",
                                  "warning"};
    // The password goes to Redis as an argument and to the servers as a file, whose path
    // pengaturan() passes on.
    if (!_sandi.empty()) {
      argv.insert(argv.end(), {"--requirepass", _sandi});
      std::ofstream(_folder / "sandi-redis") << _sandi << "\n";
    }
    // Kept so that a test can restart Redis on the same port and with the same password, where the
    // servers expect it.
    _argv_redis = argv;
    ASSERT_TRUE(_redis.mulai(argv)) << "redis-server is missing: run scripts/setup";
    // mulai() returns once the process is spawned, which may be before Redis listens.
    ASSERT_TRUE(tunggu_port(_port_redis));
    ASSERT_TRUE(_pg.siap()) << "PostgreSQL could not start: run scripts/setup";
    _rahasia = _folder / "rahasia.key";
    std::ofstream(_rahasia) << std::string(64, 'a') << "\n";
    std::filesystem::permissions(_rahasia, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  void TearDown() override {
    // The servers go first, while Redis and PostgreSQL still run: those two are members and end
    // only when the fixture is destroyed, after this method.
    _lokal.reset();
    _anak.clear();
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
  }
  // Processes form one cluster by sharing Redis, PostgreSQL and the secret, while `nama` gives
  // each its own data folder and process id. Two servers in one test therefore need different
  // names.
  server::Pengaturan pengaturan(const std::string& nama) {
    server::Pengaturan p;
    p.folder = _folder / nama;
    p.redis = "127.0.0.1:" + std::to_string(_port_redis);
    p.postgres = _pg.info();
    p.berkas_rahasia = _rahasia;
    p.id_proses = nama;
    if (!_sandi.empty()) p.berkas_sandi_redis = _folder / "sandi-redis";
    return p;
  }
  // The server in this process.
  ServerUji& lokal() {
    // Created at the first call, so a test decides by its order of calls whether this server or a
    // child starts first.
    if (!_lokal) _lokal = std::make_unique<ServerUji>(pengaturan("lokal"));
    return *_lokal;
  }
  // A `telvira-server` process; its port.
  Anak& anak(const std::string& nama) {
    auto p = pengaturan(nama);
    // Held through a pointer so that the returned reference stays valid when a later call makes
    // the vector grow.
    auto& a = *_anak.emplace_back(std::make_unique<Anak>());
    // Port 0 leaves the choice to the server, which reports it in its "PORT n" line. EXPECT is
    // used because ASSERT returns without a value, which a function returning a reference can't
    // do.
    EXPECT_TRUE(a.mulai({TELVIRA_SERVER, "--port=0", "--senyap", "--data=" + p.folder.string(), "--redis=" + p.redis,
                         "--postgres=" + p.postgres, "--rahasia=" + p.berkas_rahasia.string(), "--id-proses=" + nama,
                         "--redis-sandi=" + p.berkas_sandi_redis.string()},
                        true));
    return a;
  }
  std::size_t jumlah_lokal() {
    return lokal().di_server([this] { return _lokal->srv().jumlah_pemain(); });
  }
  // Waits (pumping `w`) until the local server counts `n` players.
  bool tunggu_jumlah(std::size_t n, WsUji& w, double detik = 8) {
    auto batas = std::chrono::steady_clock::now() + std::chrono::duration<double>(detik);
    while (std::chrono::steady_clock::now() < batas) {
      // Checked before pumping, so a count that is already right returns at once. Otherwise `w` is
      // pumped for 0.05 s between checks, up to the deadline.
      if (jumlah_lokal() == n) return true;
      w.pompa(0.05);
    }
    return false;
  }

  std::string _sandi;  // Redis's password, when the test sets one
  std::vector<std::string> _argv_redis;
  std::filesystem::path _folder, _rahasia;
  std::uint16_t _port_redis = 0;
  Anak _redis;
  PostgresUji _pg;
  std::unique_ptr<ServerUji> _lokal;
  std::vector<std::unique_ptr<Anak>> _anak;
};

// A message about `id`: its join (op 5, or a record in a list), its movement, its leave.
bool tentang(const PesanUji& m, const std::string& id, int op) {
  // The kind is checked before op(), so frames that aren't ops are turned away first. For example,
  // an op 2 with [{"id":"A"},{"id":"B"}] is about both A and B, while an object is about its own
  // "id" alone.
  if (m.kepala.value("k", "") != "op" || m.op() != op) return false;
  auto d = m.data();
  if (d.is_object()) return d.value("id", "") == id;
  if (d.is_array())
    for (auto& r : d)
      if (r.is_object() && r.value("id", "") == id) return true;
  return false;
}
// A joiner may first show up in either form, so tests that only ask whether a player is known
// accept both.
bool kabar_masuk(const PesanUji& m, const std::string& id) { return tentang(m, id, 5) || tentang(m, id, 2); }

TEST_F(Gugus, PemainDiProsesLainSalingMelihat) {
  PemainUji a;
  ASSERT_TRUE(a.siap(lokal().port(), "perangkat-gugus-a", "Ani"));
  // The second process starts after `a` joined: it learns of `a` from the hello's answer.
  auto& b_srv = anak("b");
  PemainUji b;
  ASSERT_TRUE(b.siap(b_srv.port, "perangkat-gugus-b", "Budi"));
  EXPECT_EQ(a.match, b.match) << "one match id for the whole cluster";
  EXPECT_NE(a.sesi.id, b.sesi.id);

  auto b_lihat_a = b.ws.tunggu([&](const PesanUji& m) { return kabar_masuk(m, a.sesi.id); });
  ASSERT_TRUE(b_lihat_a) << "the player on the other process is in the joiner's world";
  auto a_lihat_b = a.ws.tunggu([&](const PesanUji& m) { return kabar_masuk(m, b.sesi.id); });
  ASSERT_TRUE(a_lihat_b);
  ASSERT_TRUE(tunggu_jumlah(2, a.ws)) << "the online count covers both processes";

  // Movement, wardrobe and chat cross in both directions, with the sender's name on the chat.
  struct Kasus {
    PemainUji* dari;
    PemainUji* ke;
  };
  const Kasus arah[] = {{&a, &b}, {&b, &a}};
  for (const auto& [dari, ke] : arah) {
    // Drops what has already arrived, so that the waits below can't be met by frames from the
    // joins or from the previous direction.
    ke->ws.masuk().clear();
    dari->ws.kirim_op(dari->match, 1, R"({"p":[3.5,0,-7.25],"r":1.5,"a":"lari"})");
    auto g = ke->ws.tunggu(
        [&](const PesanUji& m) {
          if (!tentang(m, dari->sesi.id, 2)) return false;
          // Movement lists may hold other players, or records without a position, so the wait goes
          // on until this sender's record has the exact place. 3.5 and -7.25 are exact in binary,
          // which makes the plain comparison sound.
          for (auto& r : m.data())
            if (r.value("id", "") == dari->sesi.id && r.contains("p")) return r["p"] == json({3.5, 0, -7.25});
          return false;
        },
        5);
    ASSERT_TRUE(g) << "movement from " << dari->sesi.id;
    dari->ws.kirim_op(dari->match, 3, R"({"pakaian":4,"rambut":2,"kacamata":1,"topi":3,"tas":0,"jenggot":1})");
    auto v = ke->ws.tunggu([&](const PesanUji& m) { return tentang(m, dari->sesi.id, 3); });
    ASSERT_TRUE(v);
    // The default of -1 makes a missing "topi" fail too, instead of passing for a real value.
    EXPECT_EQ(v->data()["av"].value("topi", -1), 3);
    dari->ws.kirim_op(dari->match, 4, R"({"t":"halo dari seberang"})");
    auto c = ke->ws.tunggu([&](const PesanUji& m) { return tentang(m, dari->sesi.id, 4); });
    ASSERT_TRUE(c);
    EXPECT_EQ(c->data().value("t", ""), "halo dari seberang");
    // The sender's payload held only "t", so the name must have been added on the way.
    EXPECT_EQ(c->data().value("nama", ""), dari == &a ? "Ani" : "Budi");
  }

  // The same device on the other process is the same account: the store is shared.
  auto lagi = masuk_uji(b_srv.port, "perangkat-gugus-a");
  ASSERT_TRUE(lagi);
  EXPECT_EQ(lagi->id, a.sesi.id);

  b.ws.tutup();
  EXPECT_TRUE(a.ws.tunggu([&](const PesanUji& m) { return tentang(m, b.sesi.id, 6); }, 5)) << "the leave crosses";
  EXPECT_TRUE(tunggu_jumlah(1, a.ws));
}

TEST_F(Gugus, ProsesMatiPemainnyaKeluarYangLainTetap) {
  auto& b_srv = anak("b");
  PemainUji a1, a2, b1, b2;
  ASSERT_TRUE(a1.siap(lokal().port(), "perangkat-mati-a1"));
  ASSERT_TRUE(a2.siap(lokal().port(), "perangkat-mati-a2"));
  ASSERT_TRUE(b1.siap(b_srv.port, "perangkat-mati-b1"));
  ASSERT_TRUE(b2.siap(b_srv.port, "perangkat-mati-b2"));
  // Two players on each process make 4. The local server must know the remote pair before the
  // kill, or there would be no leave to observe.
  ASSERT_TRUE(tunggu_jumlah(4, a1.ws));
  a1.ws.masuk().clear();

  // SIGKILL leaves the process no chance to announce its players' departure, so the survivors must
  // find out by themselves. The 30-second limit below leaves room for that.
  b_srv.bunuh(SIGKILL);
  std::set<std::string> pergi;
  auto batas = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // A set counts a repeated leave once, and the equality check below also fails if a survivor's id
  // turns up. `a2` is polled in the loop so that its socket is attended to while `a1` waits.
  while (pergi.size() < 2 && std::chrono::steady_clock::now() < batas) {
    auto m = a1.ws.tunggu_op(6, 0.2);
    a2.ws.poll();
    if (m) pergi.insert(m->data().value("id", ""));
  }
  EXPECT_EQ(pergi, (std::set<std::string>{b1.sesi.id, b2.sesi.id})) << "the dead process's players leave";
  EXPECT_TRUE(tunggu_jumlah(2, a1.ws));

  // The survivors keep their sockets and their world.
  ASSERT_FALSE(a1.ws.tertutup());
  ASSERT_FALSE(a2.ws.tertutup());
  a2.ws.masuk().clear();
  a1.ws.kirim_op(a1.match, 1, R"({"p":[1,0,1],"r":0,"a":"jalan"})");
  EXPECT_TRUE(a2.ws.tunggu([&](const PesanUji& m) { return tentang(m, a1.sesi.id, 2); }, 3));
}

TEST_F(Gugus, RedisMulaiUlangDuniaTersusunLagi) {
  auto& b_srv = anak("b");
  PemainUji a, b;
  ASSERT_TRUE(a.siap(lokal().port(), "perangkat-ulang-a"));
  ASSERT_TRUE(b.siap(b_srv.port, "perangkat-ulang-b"));
  ASSERT_TRUE(tunggu_jumlah(2, a.ws));

  // Redis goes away (and comes back empty): each process keeps its own players meanwhile and
  // both find each other again once it is back.
  _redis.bunuh(SIGKILL);
  // Together the two pumps keep Redis away for about 1.2 seconds while both clients stay attended.
  a.ws.pompa(1.0);
  b.ws.pompa(0.2);
  ASSERT_TRUE(_redis.mulai(_argv_redis));
  ASSERT_TRUE(tunggu_port(_port_redis));
  // Movement relayed before the outage would otherwise satisfy the wait below.
  a.ws.masuk().clear();
  b.ws.masuk().clear();
  auto batas = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  bool lihat = false;
  while (!lihat && std::chrono::steady_clock::now() < batas) {
    // Sent anew each round, because a move made before the processes have found each other may
    // reach nobody. The two positions differ, 4 and then 5 in the last coordinate, so there is a
    // change to relay each time.
    b.ws.kirim_op(b.match, 1, R"({"p":[4,0,4],"r":0,"a":"jalan"})");
    b.ws.kirim_op(b.match, 1, R"({"p":[4,0,5],"r":0,"a":"jalan"})");
    lihat = a.ws.tunggu([&](const PesanUji& m) { return tentang(m, b.sesi.id, 2) || tentang(m, b.sesi.id, 5); }, 0.3)
                .has_value();
    b.ws.poll();
  }
  EXPECT_TRUE(lihat) << "the other process's player is back in the world";
  EXPECT_TRUE(tunggu_jumlah(2, a.ws));
  EXPECT_FALSE(a.ws.tertutup());
  EXPECT_FALSE(b.ws.tertutup());
}

TEST_F(Gugus, PenggunaPindahProsesSoketBaruMenang) {
  auto& b_srv = anak("b");
  PemainUji saksi, pindah;
  ASSERT_TRUE(saksi.siap(lokal().port(), "perangkat-saksi"));
  ASSERT_TRUE(pindah.siap(b_srv.port, "perangkat-pindah"));
  ASSERT_TRUE(tunggu_jumlah(2, saksi.ws));
  // The same user joins on this process while its socket on the other is still open.
  PemainUji lagi;
  // The device name is the same as that of `pindah`, so the shared accounts give the same user id,
  // as the next line confirms.
  ASSERT_TRUE(lagi.siap(lokal().port(), "perangkat-pindah"));
  EXPECT_EQ(lagi.sesi.id, pindah.sesi.id);
  pindah.ws.pompa(2.0);
  EXPECT_TRUE(pindah.ws.tertutup()) << "the older socket, on the other process, is closed";
  saksi.ws.pompa(0.5);
  // The witness and one moved user make 2; counting both of the user's sockets would give 3.
  EXPECT_EQ(jumlah_lokal(), 2u);
  saksi.ws.masuk().clear();
  // The newer socket must have survived the closing of the older one and still have its moves
  // relayed.
  lagi.ws.kirim_op(lagi.match, 1, R"({"p":[2,0,2],"r":0,"a":"diam"})");
  EXPECT_TRUE(saksi.ws.tunggu([&](const PesanUji& m) { return tentang(m, lagi.sesi.id, 2); }, 3));
}

// A Redis that asks for a password: both processes sign in to it and still share the world.
class GugusSandi : public Gugus {
 protected:
  // The password must be set before the base method runs, since that is where it enters Redis's
  // arguments and the password file.
  void SetUp() override {
    _sandi = "sandi-uji-0123456789";
    Gugus::SetUp();
  }
};

TEST_F(GugusSandi, ProsesMasukKeRedisDenganSandi) {
  auto& b_srv = anak("b");
  PemainUji a, b;
  ASSERT_TRUE(a.siap(lokal().port(), "perangkat-sandi-a"));
  ASSERT_TRUE(b.siap(b_srv.port, "perangkat-sandi-b"));
  // The two processes can learn of each other's players only through Redis, so this message shows
  // that both got past the password.
  EXPECT_TRUE(a.ws.tunggu([&](const PesanUji& m) { return kabar_masuk(m, b.sesi.id); }, 5));
  EXPECT_TRUE(tunggu_jumlah(2, a.ws));
}

// The wire format, fed whole and in pieces.
struct KasusResp {
  const char* nama;
  std::string masuk;
  // Unless this is `utuh`, the fields after it are not compared and merely fill the row.
  resp::HasilUrai hasil;
  resp::Nilai::Jenis jenis;
  // The expected text; for an array, that of its last element.
  std::string s;
};

// The case's name, not its bytes, in the test's listing.
void PrintTo(const KasusResp& k, std::ostream* os) { *os << k.nama; }

class UraiResp : public ::testing::TestWithParam<KasusResp> {};

TEST_P(UraiResp, Urai) {
  const auto& k = GetParam();
  resp::Nilai v;
  std::size_t dipakai = 0;
  ASSERT_EQ(resp::urai(k.masuk, dipakai, v), k.hasil);
  // Broken input yields no value to compare, and its prefixes need not ask for more.
  if (k.hasil != resp::HasilUrai::utuh) return;
  EXPECT_EQ(dipakai, k.masuk.size());
  EXPECT_EQ(v.jenis, k.jenis);
  const std::string s = v.jenis == resp::Nilai::Jenis::larik && !v.isi.empty() ? v.isi.back().s : v.s;
  EXPECT_EQ(s, k.s);
  // Every cut short of the end asks for more.
  for (std::size_t n = 0; n < k.masuk.size(); ++n)
    EXPECT_EQ(resp::urai(std::string_view(k.masuk).substr(0, n), dipakai, v), resp::HasilUrai::kurang) << n;
}

using J = resp::Nilai::Jenis;
using H = resp::HasilUrai;
// `bulk_biner` needs its explicit lengths because the literal holds a NUL: 4 header bytes, 5 of
// content and 2 of line end make 11. `bulk_kebesaran` must fail on the announced length alone,
// without waiting for content. In `panjang_salah` a "c" stands where the line end should follow 2
// bytes. `terlalu_dalam` is well formed but nests six arrays.
INSTANTIATE_TEST_SUITE_P(Resp, UraiResp,
                         ::testing::Values(KasusResp{"teks", "+OK\r\n", H::utuh, J::teks, "OK"},
                                           KasusResp{"galat", "-ERR no\r\n", H::utuh, J::galat, "ERR no"},
                                           KasusResp{"bulk_biner", std::string("$5\r\na\r\n\0b\r\n", 11), H::utuh,
                                                     J::bulk, std::string("a\r\n\0b", 5)},
                                           KasusResp{"nil", "$-1\r\n", H::utuh, J::kosong, ""},
                                           KasusResp{"pesan", "*3\r\n$7\r\nmessage\r\n$1\r\nk\r\n$2\r\n{}\r\n", H::utuh,
                                                     J::larik, "{}"},
                                           KasusResp{"bulk_kebesaran", "$999999999999\r\n", H::rusak, J::kosong, ""},
                                           KasusResp{"panjang_salah", "$2\r\nabc\r\n", H::rusak, J::kosong, ""},
                                           KasusResp{"jenis_asing", "!3\r\n", H::rusak, J::kosong, ""},
                                           KasusResp{"terlalu_dalam", "*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n:1\r\n",
                                                     H::rusak, J::kosong, ""}),
                         [](const auto& i) { return std::string(i.param.nama); });

TEST(Resp, PerintahDitulisSebagaiBulk) {
  // Lengths count bytes, so "a\r\nb" is 4 and its line break passes through unescaped.
  EXPECT_EQ(resp::tulis_perintah({"PUBLISH", "k", "a\r\nb"}), "*3\r\n$7\r\nPUBLISH\r\n$1\r\nk\r\n$4\r\na\r\nb\r\n");
}

// The cluster's settings: checked where they enter, the single-process defaults untouched.
TEST(PengaturanGugus, OpsiDiperiksa) {
  struct Baris {
    std::string opsi;
    bool sah;
  };
  // The refused rows cover a missing port, ports outside 1 to 65535, a cluster name that is empty
  // or holds a semicolon, and a process id of 33 characters.
  const Baris baris[] = {
      {"--redis=127.0.0.1:6379", true},
      {"--redis=[::1]:6380", true},
      {"--redis=localhost", false},
      {"--redis=h:0", false},
      {"--redis=h:70000", false},
      {"--gugus=kota-1", true},
      {"--gugus=", false},
      {"--gugus=a;b", false},
      {"--id-proses=s0", true},
      {"--id-proses=" + std::string(33, 'x'), false},
      {"--postgres=host=/tmp dbname=t", true},
  };
  for (const auto& [opsi, sah] : baris) {
    // A fresh object for each row keeps one option from affecting the next.
    server::Pengaturan p;
    std::string galat;
    EXPECT_EQ(server::baca_pengaturan({opsi}, p, galat), sah) << opsi;
  }
  server::Pengaturan p;
  std::string galat;
  ASSERT_TRUE(server::baca_pengaturan({"--postgres=host=/tmp/x port=5 dbname=t"}, p, galat));
  EXPECT_EQ(p.postgres, "host=/tmp/x port=5 dbname=t") << "the value keeps its own '='";
  server::Pengaturan bawaan;
  ASSERT_TRUE(server::baca_pengaturan({}, bawaan, galat));
  EXPECT_TRUE(bawaan.redis.empty() && bawaan.postgres.empty()) << "one process alone unless asked";
}

}  // namespace
