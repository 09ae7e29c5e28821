#include "server/gugus.hpp"

#include <algorithm>
#include <fstream>

#include "server/catatan.hpp"
#include "server/resp.hpp"
#include "server/token.hpp"
#include "server/validasi.hpp"

namespace server {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;
using Jam = std::chrono::steady_clock;
using namespace std::chrono_literals;
using namespace std::string_view_literals;

// Kinds of message on the channel.
constexpr std::string_view J_DETAK = "detak";      // one period's events and movement
constexpr std::string_view J_HALO = "halo";        // (re)connected: its full state; everyone answers
constexpr std::string_view J_KEADAAN = "keadaan";  // a full state, as an answer
constexpr std::string_view J_MINTA = "minta";      // asks one process for its full state
constexpr std::string_view J_PAMIT = "pamit";      // stopping: drop its members now

// Events waiting while Redis is away, at most; past it they are dropped and the full state
// that follows the reconnect stands for them (a chat in between is lost).
constexpr std::size_t PERISTIWA_MAKS = 20000;
// Longest id taken from the channel, for processes and members alike.
constexpr std::size_t ID_MAKS = 64;
// Bounds of the reconnect delay, which doubles on failure: 100, 200, 400, 800, 1600, then 2000 ms.
constexpr std::chrono::milliseconds TUNGGU_MIN{100}, TUNGGU_MAKS{2000};
// A period with nothing to say still sends a message this often: the subscribers' read timeout
// tells a dead Redis from a quiet world.
constexpr auto DETAK_SENYAP = 1s;
// Five times the quiet interval. Redis also delivers a process's own messages to its subscription,
// so a process that is alone still hears something in time.
constexpr auto BACA_BATAS = 5s;

// Wall clock, not the steady one: join times and period boundaries are compared between processes,
// and a steady clock has no common zero.
std::int64_t kini_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Stands in the world for a member of another process: nothing goes out from here.
struct PenyalurLuar final : Penyalur {
  void kirim(Keluaran) override {}
  void putuskan() override {}
  bool tertinggal() const override { return false; }
};

// Fields that are not set are left out of the record, so the reader can tell "unknown" from a real
// value.
json rekaman(const std::string& id, const std::string& nama, std::int64_t t, const KeadaanLuar& k) {
  json r = {{"id", id}, {"nama", nama}, {"t", t}};
  if (k.p) r["p"] = *k.p;
  if (k.r) r["r"] = *k.r;
  if (k.a) r["a"] = *k.a;
  if (k.av) r["av"] = avatar_json(*k.av);
  return r;
}

// The state in a record from the channel, checked as a client's messages are.
KeadaanLuar baca_keadaan(const json& r) {
  KeadaanLuar k;
  Gerak g = baca_gerak(r);
  k.p = g.p, k.r = g.r, k.a = g.a;
  if (auto av = r.find("av"); av != r.end() && av->is_object()) k.av = baca_avatar(*av);
  return k;
}

// A missing key and a value of another type both give "", so callers need only test for empty.
std::string teks(const json& r, const char* kunci) {
  auto it = r.find(kunci);
  return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Held by shared pointer because both coroutines keep a reference of their own and may still be
// running when the `Gugus` that started them is gone.
struct Gugus::Inti : std::enable_shared_from_this<Gugus::Inti> {
  struct Lokal {
    std::string nama;
    std::array<double, 3> p{0, 0, 6};
    double r = 0;
    std::string a = "diam";
    // True while the id stands in the `kotor` list, so that a member is listed once however often
    // it moves. Flag and list have to change together.
    bool kotor = false;
    std::int64_t sejak = 0;  // join time: of two joins of one user, the later wins
  };
  struct Luar {
    std::string asal;
    // Its address is what the world is given, along with the id, to tell which connection a change
    // comes from.
    std::shared_ptr<PenyalurLuar> soket;
  };

  asio::io_context& io;
  std::mutex& kunci;
  Dunia& dunia;
  PengaturanGugus p;
  std::string asal, kanal, kunci_hidup;
  // `jam` paces the publishing loop and its reconnect delay; `jam_langganan` serves only the delay
  // of the subscribing loop.
  asio::steady_timer jam, jam_langganan;
  resp::Sambungan perintah, langganan;

  // Under `kunci`:
  std::unordered_map<std::string, Lokal> lokal;
  std::vector<std::string> kotor;
  json peristiwa = json::array();
  std::unordered_map<std::string, Luar> luar;
  // The reverse index of `luar`: an id added to or removed from one must be added to or removed
  // from the other. An entry with an empty set is a process that is known but has no players.
  std::unordered_map<std::string, std::unordered_set<std::string>> anggota_asal;  // per known process
  std::unordered_set<std::string> minta;                                          // ask these for their state
  bool perlu_halo = true, perlu_keadaan = false, berlangganan = false, berhenti = false;

  Inti(asio::io_context& io_, std::mutex& k, Dunia& d, PengaturanGugus p_, std::string asal_)
      : io(io_),
        kunci(k),
        dunia(d),
        p(std::move(p_)),
        asal(std::move(asal_)),
        kanal(p.nama + ":dunia"),
        kunci_hidup(p.nama + ":hidup:"),
        jam(io_),
        jam_langganan(io_),
        perintah(io_.get_executor()),
        langganan(io_.get_executor()) {}

  // ---- the local side (under `kunci`) ---------------------------------------------------------

  void tambah_peristiwa(json e) {
    // The full state sent by the next hello makes up for the dropped events, so the queue can
    // start again from this one.
    if (peristiwa.size() >= PERISTIWA_MAKS) {
      peristiwa = json::array();
      perlu_halo = true;
    }
    peristiwa.push_back(std::move(e));
  }

  // Members come from the world, join times from `lokal`. A member without an entry there gets 0,
  // which loses against any real join time.
  json keadaan_penuh() const {
    json s = json::array();
    dunia.untuk_setiap_lokal([&](const std::string& id, const std::string& nama, const KeadaanLuar& k) {
      auto it = lokal.find(id);
      s.push_back(rekaman(id, nama, it == lokal.end() ? 0 : it->second.sejak, k));
    });
    return s;
  }

  // This period's message, or "" when there is nothing to say.
  std::string ambil_pesan(bool senyap_lama) {
    json m = {{"dari", asal}};
    // A hello asks for answers, so it waits until the subscription stands; sent earlier, the
    // answers would go by unheard.
    if (perlu_halo && berlangganan) {
      perlu_halo = false;
      perlu_keadaan = false;
      // The state about to be sent already holds the outcome of the waiting joins, leaves and
      // moves, so they are discarded rather than sent twice.
      peristiwa = json::array();
      // The flags are cleared along with the list. A flag left true would make `gerak` believe
      // that the id is still queued, and its later moves would not be sent.
      for (auto& id : kotor)
        if (auto it = lokal.find(id); it != lokal.end()) it->second.kotor = false;
      kotor.clear();
      m["j"] = J_HALO;
      m["s"] = keadaan_penuh();
      return m.dump();
    }
    if (perlu_keadaan) {
      perlu_keadaan = false;
      json k = {{"dari", asal}, {"j", J_KEADAAN}, {"s", keadaan_penuh()}};
      // The events of this period still follow in order, after the state.
      if (peristiwa.empty() && kotor.empty()) return k.dump();
      // The flag was cleared above, so the nested call moves on to the next kind. A newline can
      // separate the messages because `dump` escapes those inside strings.
      return k.dump() + '\n' + ambil_pesan(false);
    }
    if (!minta.empty()) {
      std::string untuk = *minta.begin();
      minta.erase(minta.begin());
      json q = {{"dari", asal}, {"j", J_MINTA}, {"untuk", untuk}};
      if (peristiwa.empty() && kotor.empty()) return q.dump();
      return q.dump() + '\n' + ambil_pesan(false);
    }
    if (peristiwa.empty() && kotor.empty() && !senyap_lama) return "";
    m["j"] = J_DETAK;
    if (!peristiwa.empty()) m["e"] = std::exchange(peristiwa, json::array());
    if (!kotor.empty()) {
      json g = json::array();
      // Only the latest position is kept, so ten moves within one period go out as one entry.
      for (auto& id : kotor) {
        auto it = lokal.find(id);
        if (it == lokal.end() || !it->second.kotor) continue;
        it->second.kotor = false;
        g.push_back({{"id", id}, {"p", it->second.p}, {"r", it->second.r}, {"a", it->second.a}});
      }
      kotor.clear();
      m["g"] = std::move(g);
    }
    return m.dump();
  }

  // ---- the others' side (under `kunci`) -------------------------------------------------------

  void buang_luar(const std::string& id) {
    auto it = luar.find(id);
    if (it == luar.end()) return;
    auto s = it->second.soket;
    if (auto a = anggota_asal.find(it->second.asal); a != anggota_asal.end()) a->second.erase(id);
    luar.erase(it);
    dunia.tinggalkan(s.get(), id);
  }

  void lupakan_asal(const std::string& dari, const char* sebab) {
    auto a = anggota_asal.find(dari);
    if (a == anggota_asal.end()) return;
    // The set is taken out of the map first: `buang_luar` erases from the set stored there, which
    // would otherwise be the one being walked.
    auto ids = std::move(a->second);
    anggota_asal.erase(a);
    for (const auto& id : ids) buang_luar(id);
    catat(std::string("proses ") + dari + " " + sebab + ": " + std::to_string(ids.size()) + " pemain keluar");
  }

  void lupakan_semua() {
    // Names are copied first because `lupakan_asal` removes entries from the map.
    std::vector<std::string> semua;
    for (auto& [a, ids] : anggota_asal) semua.push_back(a);
    for (auto& a : semua) lupakan_asal(a, "tidak terdengar lagi");
  }

  void pasang(const std::string& dari, const json& r) {
    if (!r.is_object()) return;
    std::string id = teks(r, "id");
    if (id.empty() || id.size() > ID_MAKS) return catat_tolak("rekaman gugus tanpa id sah", dari);
    std::string nama = rapikan_teks(teks(r, "nama"), NAMA_MAKS);
    const KeadaanLuar k = baca_keadaan(r);
    if (auto it = luar.find(id); it != luar.end()) {
      if (it->second.asal == dari) return dunia.ubah_luar(it->second.soket.get(), id, k);
      anggota_asal[it->second.asal].erase(id);  // moved to another process: the world replaces it
      luar.erase(it);
    }
    if (auto l = lokal.find(id); l != lokal.end()) {
      const auto t = r.value("t", std::int64_t{0});
      // With our join at 5000, a record with t 4000 is ignored, while one with t 6000 takes the
      // member over.
      if (t < l->second.sejak) return;  // our socket is the newer one; ours reaches them and wins
      // With the entry gone, a later `keluar` for this id finds nothing and publishes no leave,
      // which would speak for a member now owned elsewhere.
      lokal.erase(l);
      std::erase(kotor, id);
    }
    auto s = std::make_shared<PenyalurLuar>();
    luar[id] = Luar{dari, s};
    anggota_asal[dari].insert(id);
    dunia.gabung_luar(s, id, nama.empty() ? "Tamu" : nama, k);
  }

  // Finds a member only if `dari` owns it. Late events from a process that has lost the member to
  // another thus have no effect.
  Luar* anggota(const std::string& dari, const json& r) {
    if (!r.is_object()) return nullptr;
    auto it = luar.find(teks(r, "id"));
    return it != luar.end() && it->second.asal == dari ? &it->second : nullptr;
  }

  void terapkan(const json& m) {
    if (!m.is_object()) return catat_tolak("pesan gugus rusak");
    const std::string dari = teks(m, "dari"), jenis = teks(m, "j");
    if (dari.empty() || dari.size() > ID_MAKS) return catat_tolak("pesan gugus tanpa asal");
    if (dari == asal) return;
    if (jenis == J_PAMIT) return lupakan_asal(dari, "berhenti");
    // Has to be read before the next line, which creates the entry.
    const bool baru = !anggota_asal.contains(dari);
    anggota_asal[dari];  // known from now on: its liveness key is watched
    if (jenis == J_MINTA) {
      // The request reaches the whole channel, but only the process named in it answers.
      if (teks(m, "untuk") == asal) perlu_keadaan = true;
      return;
    }
    if (jenis == J_HALO || jenis == J_KEADAAN) {
      // A full state: members it no longer has have left.
      std::unordered_set<std::string> ada;
      if (auto s = m.find("s"); s != m.end() && s->is_array())
        for (const auto& r : *s) {
          pasang(dari, r);
          if (r.is_object()) ada.insert(teks(r, "id"));
        }
      // Collected first, since `buang_luar` erases from the very set being compared.
      std::vector<std::string> pergi;
      for (const auto& id : anggota_asal[dari])
        if (!ada.contains(id)) pergi.push_back(id);
      for (const auto& id : pergi) buang_luar(id);
      // Only a hello is answered. A state sent as an answer draws no reply, so the exchange ends
      // after one round.
      if (jenis == J_HALO) perlu_keadaan = true;
      if (baru) catat("proses " + dari + " bergabung di gugus (" + std::to_string(ada.size()) + " pemain)");
      return;
    }
    if (jenis != J_DETAK) return catat_tolak("jenis pesan gugus tidak dikenal", dari);
    if (baru) minta.insert(dari);  // heard mid-stream (we reconnected, or it did): ask for the rest
    // Events are applied in the order they were queued, and before the movement below, so a member
    // who joined in this same message is already known when its position arrives.
    if (auto e = m.find("e"); e != m.end() && e->is_array())
      for (const auto& x : *e) {
        const std::string k = x.is_object() ? teks(x, "k") : "";
        if (k == "m") {
          pasang(dari, x);
        } else if (k == "k") {
          // A leave from a former owner is ignored: the member may be present through another
          // process by now.
          if (anggota(dari, x)) buang_luar(teks(x, "id"));
        } else if (k == "v") {
          auto av = x.find("av");
          if (auto* a = anggota(dari, x); a && av != x.end() && av->is_object())
            if (auto v = baca_avatar(*av)) {
              KeadaanLuar k;
              k.av = v;
              dunia.ubah_luar(a->soket.get(), teks(x, "id"), k);
            }
        } else if (k == "c") {
          // Tidied and cut to length on this side too; text that ends up empty is not relayed.
          std::string t = rapikan_teks(teks(x, "t"), CHAT_MAKS);
          if (anggota(dari, x) && !t.empty())
            dunia.siarkan_mentah(
                mesin::jaringan::Op::chat,
                mesin::jaringan::tulis_json(json{{"id", teks(x, "id")}, {"nama", teks(x, "nama")}, {"t", t}}));
        }
      }
    if (auto g = m.find("g"); g != m.end() && g->is_array())
      for (const auto& x : *g)
        if (auto* a = anggota(dari, x)) dunia.ubah_luar(a->soket.get(), teks(x, "id"), baca_keadaan(x));
  }

  // ---- the connections ------------------------------------------------------------------------

  asio::awaitable<bool> sambung(resp::Sambungan& s) {
    // True means ready for commands: connected and, when a password is set, authenticated.
    if (!co_await s.sambung(p.host, p.port)) co_return false;
    if (p.sandi.empty()) co_return true;
    const std::vector<std::string_view> c{"AUTH"sv, p.sandi};
    auto r = co_await s.perintah(c);
    if (r && !r->galat()) co_return true;
    catat_tolak("gugus: redis menolak sandi");
    s.tutup();
    co_return false;
  }

  // Waits for `t`, or less if the timer is cancelled, and gives false once stopping. The error
  // code is ignored because the flag alone decides.
  asio::awaitable<bool> tunggu(asio::steady_timer& j, std::chrono::milliseconds t) {
    j.expires_after(t);
    boost::system::error_code ec;
    co_await j.async_wait(asio::redirect_error(asio::use_awaitable, ec));
    co_return !berhenti;
  }

  // Publishes, refreshes the liveness key and checks the others' once a second; reconnects
  // with backoff.
  asio::awaitable<void> jalan_perintah() {
    // Keeps `Inti` alive until this coroutine ends, whatever becomes of `Gugus`.
    auto hidup = shared_from_this();
    auto jeda = std::chrono::milliseconds(TUNGGU_MIN);
    while (!berhenti) {
      if (!co_await sambung(perintah)) {
        if (!co_await tunggu(jam, jeda)) break;
        jeda = std::min<std::chrono::milliseconds>(jeda * 2, TUNGGU_MAKS);
        continue;
      }
      jeda = TUNGGU_MIN;
      {
        std::lock_guard g(kunci);
        perlu_halo = true;  // what we published while away may be lost
      }
      catat("gugus: tersambung ke redis " + p.host + ":" + std::to_string(p.port) + " sebagai " + asal);
      auto periksa_berikut = Jam::now(), senyap_sejak = Jam::now();
      bool ok = true;
      while (ok && !berhenti) {
        if (Jam::now() >= periksa_berikut) {
          // Refreshed at a third of the key's lifetime, so a late round does not let it expire: a
          // lifetime of 3000 ms would give a check every 1000 ms.
          periksa_berikut = Jam::now() + p.umur_kunci / 3;
          ok = co_await periksa_hidup();
          if (!ok) break;
        }
        // Built under the lock but published after it is released, so a slow Redis does not stall
        // the world. The command below holds views into this string, which therefore has to
        // outlive the wait.
        std::string pesan;
        {
          std::lock_guard g(kunci);
          pesan = ambil_pesan(Jam::now() - senyap_sejak >= DETAK_SENYAP);
        }
        // A message may hold two (a state, then the period's events): each goes out on its own.
        for (std::size_t awal = 0; ok && awal < pesan.size();) {
          // For "abc\nde" the first slice is 0 to 3 and `awal` becomes 4; the second runs to the
          // end at 6, `awal` becomes 7 and the loop stops. An empty message publishes nothing.
          auto nl = pesan.find('\n', awal);
          if (nl == std::string::npos) nl = pesan.size();
          const std::vector<std::string_view> c{"PUBLISH"sv, kanal, std::string_view(pesan).substr(awal, nl - awal)};
          auto r = co_await perintah.perintah(c);
          ok = r && !r->galat();
          awal = nl + 1;
          senyap_sejak = Jam::now();
        }
        if (!ok) break;
        // On the wall clock's period boundaries, as every process: the relays run just after.
        const auto d = p.detak.count();
        // With a period of 50 ms and a clock at 1230, the remainder is 30 and the wait 20, ending
        // at 1250. Exactly on a boundary it waits a whole period. The period must be above zero.
        jam.expires_after(std::chrono::milliseconds(d - kini_ms() % d));
        boost::system::error_code ec;
        co_await jam.async_wait(asio::redirect_error(asio::use_awaitable, ec));
      }
      perintah.tutup();
      if (!berhenti) catat_tolak("gugus: sambungan perintah redis putus");
    }
    // Goodbye, on a connection of its own, briefly: the others drop our members at once.
    resp::Sambungan akhir(io.get_executor());
    // If this fails, the liveness key simply runs out and the others drop our members then. Each
    // command gets half a second at most, so stopping is not held up for long.
    if (co_await sambung(akhir)) {
      const std::string pamit = json{{"dari", asal}, {"j", J_PAMIT}}.dump();
      const std::string k = kunci_hidup + asal;
      const std::vector<std::string_view> c1{"PUBLISH"sv, kanal, pamit}, c2{"DEL"sv, k};
      co_await akhir.perintah(c1, 500ms);
      co_await akhir.perintah(c2, 500ms);
      akhir.tutup();
    }
  }

  asio::awaitable<bool> periksa_hidup() {
    const std::string k = kunci_hidup + asal, umur = std::to_string(p.umur_kunci.count());
    const std::vector<std::string_view> c{"SET"sv, k, "1"sv, "PX"sv, umur};
    auto r = co_await perintah.perintah(c);
    if (!r || r->galat()) co_return false;
    // Copied so that the lock is not held during the query. The order matters: reply i belongs to
    // name i.
    std::vector<std::string> asal_lain;
    {
      std::lock_guard g(kunci);
      for (auto& [a, ids] : anggota_asal) asal_lain.push_back(a);
    }
    // MGET without a key is an error in Redis, which would be taken for a broken connection.
    if (asal_lain.empty()) co_return true;
    std::vector<std::string> kunci_kunci;
    for (auto& a : asal_lain) kunci_kunci.push_back(kunci_hidup + a);
    std::vector<std::string_view> cmd{"MGET"};
    for (auto& k : kunci_kunci) cmd.push_back(k);
    auto v = co_await perintah.perintah(cmd);
    if (!v || v->jenis != resp::Nilai::Jenis::larik || v->isi.size() != asal_lain.size()) co_return false;
    std::lock_guard g(kunci);
    // A nil reply means that the key has expired or was deleted. Processes first heard during the
    // query are not in the list and wait for the next check; those already forgotten are skipped
    // by `lupakan_asal`.
    for (std::size_t i = 0; i < asal_lain.size(); ++i)
      if (v->isi[i].jenis == resp::Nilai::Jenis::kosong) lupakan_asal(asal_lain[i], "tidak hidup lagi");
    co_return true;
  }

  asio::awaitable<void> jalan_langganan() {
    auto hidup = shared_from_this();
    auto jeda = std::chrono::milliseconds(TUNGGU_MIN);
    while (!berhenti) {
      bool ok = co_await sambung(langganan);
      if (ok) {
        // A connection that has subscribed is kept for receiving, which is why publishing has its
        // own.
        const std::vector<std::string_view> c{"SUBSCRIBE"sv, kanal};
        auto r = co_await langganan.perintah(c);
        ok = r && r->jenis == resp::Nilai::Jenis::larik;
      }
      if (!ok) {
        langganan.tutup();
        if (!co_await tunggu(jam_langganan, jeda)) break;
        jeda = std::min<std::chrono::milliseconds>(jeda * 2, TUNGGU_MAKS);
        continue;
      }
      jeda = TUNGGU_MIN;
      {
        std::lock_guard g(kunci);
        berlangganan = true;
        // Asked for only now that the channel is being heard; the publishing loop sends it in its
        // next period.
        perlu_halo = true;
      }
      for (;;) {
        auto v = co_await langganan.baca(BACA_BATAS);
        // Empty on a lost connection or after `BACA_BATAS` of silence; both lead to a new
        // subscription.
        if (!v) break;
        // ["message", channel, payload]
        if (v->jenis != resp::Nilai::Jenis::larik || v->isi.size() != 3 || v->isi[0].s != "message") continue;
        // Parsing without exceptions: broken text gives a discarded value, which `terapkan`
        // refuses because it is not an object.
        json m = json::parse(v->isi[2].s, nullptr, false);
        std::lock_guard g(kunci);
        if (!berhenti) terapkan(m);
      }
      langganan.tutup();
      std::lock_guard g(kunci);
      berlangganan = false;
      if (berhenti) break;
      // What was missed meanwhile is unknown: the others' members leave until they answer our
      // hello with their state.
      catat_tolak("gugus: langganan redis putus");
      lupakan_semua();
    }
  }
};

Gugus::Gugus(asio::io_context& io, std::mutex& kunci, Dunia& dunia, PengaturanGugus p) : _p(std::move(p)) {
  // The random ending gives each start its own name, so a restarted process is not taken for its
  // predecessor, whose members can then expire separately.
  _asal = (_p.id_proses.empty() ? std::string("proses") : _p.id_proses) + "-" + acak_hex(4);
  _inti = std::make_shared<Inti>(io, kunci, dunia, _p, _asal);
}

// Only asks for the stop, without waiting for it. `Inti` refers to the io context, the mutex and
// the world, so those must outlive the coroutines.
Gugus::~Gugus() { hentikan(); }

// Gives null, after logging the reason, when the address is not valid or a password file is named
// but yields no password. Nothing connects until `mulai`.
std::unique_ptr<Gugus> Gugus::buat(asio::io_context& io, std::mutex& kunci, Dunia& dunia, const Pengaturan& p) {
  PengaturanGugus g;
  if (!resp::urai_alamat(p.redis, g.host, g.port)) return catat("alamat redis tidak sah: " + p.redis), nullptr;
  g.nama = p.gugus;
  g.id_proses = p.id_proses;
  g.detak = std::chrono::milliseconds(p.detak_ms);
  if (!p.berkas_sandi_redis.empty()) {
    std::ifstream f(p.berkas_sandi_redis);
    // Only the first line counts; a carriage return or spaces at its end are removed.
    std::getline(f, g.sandi);
    while (!g.sandi.empty() && (g.sandi.back() == '\r' || g.sandi.back() == ' ')) g.sandi.pop_back();
    if (g.sandi.empty()) return catat("sandi redis tidak bisa dibaca dari " + p.berkas_sandi_redis.string()), nullptr;
  }
  if (p.postgres.empty())
    catat(
        "gugus tanpa --postgres: akun di SQLite proses ini; proses lain hanya berbagi akun bila memakai folder data "
        "yang sama");
  return std::make_unique<Gugus>(io, kunci, dunia, std::move(g));
}

void Gugus::mulai() {
  _inti->dunia.atur_id(id_match());
  // The observer is in place before the loops are spawned. Its methods take no lock themselves, so
  // they must be called with `kunci` held.
  _inti->dunia.atur_pengamat(this);
  asio::co_spawn(_inti->io, _inti->jalan_perintah(), asio::detached);
  asio::co_spawn(_inti->io, _inti->jalan_langganan(), asio::detached);
}

void Gugus::hentikan() {
  if (!_inti) return;
  // Runs on the io context, where the timers and connections are used, and holds its own reference
  // to `Inti`. A second call, such as the destructor's after an explicit stop, returns at the
  // flag.
  asio::post(_inti->io, [i = _inti] {
    {
      std::lock_guard g(i->kunci);
      if (i->berhenti) return;
      i->berhenti = true;
      i->dunia.atur_pengamat(nullptr);
    }
    // The flag is set before the timers are cancelled, so a loop that wakes up sees it. `perintah`
    // is left open: its own loop closes it and then says goodbye.
    i->jam.cancel();
    i->jam_langganan.cancel();
    i->langganan.tutup();
  });
}

void Gugus::masuk(const std::string& id, const std::string& nama) {
  Inti& i = *_inti;
  // The user was another process's member until now: the world has just replaced it.
  if (auto it = i.luar.find(id); it != i.luar.end()) {
    i.anggota_asal[it->second.asal].erase(id);
    i.luar.erase(it);
  }
  auto& l = i.lokal[id];
  // A new join replaces what was left of an earlier one and resets its flag, so the id is also
  // taken off the moved list below.
  l = Inti::Lokal{nama};
  l.sejak = kini_ms();
  std::erase(i.kotor, id);
  i.tambah_peristiwa({{"k", "m"}, {"id", id}, {"nama", nama}, {"t", l.sejak}});
}

void Gugus::keluar(const std::string& id) {
  Inti& i = *_inti;
  // Only members connected here are announced as leaving; for any other id nothing is sent.
  if (i.lokal.erase(id) == 0) return;
  std::erase(i.kotor, id);
  i.tambah_peristiwa({{"k", "k"}, {"id", id}});
}

void Gugus::gerak(const std::string& id, const std::array<double, 3>& p, double r, const std::string& a) {
  auto it = _inti->lokal.find(id);
  if (it == _inti->lokal.end()) return;
  auto& l = it->second;
  // Overwrites the previous position; whatever stands here when the period ends is what goes out.
  l.p = p, l.r = r, l.a = a;
  if (!l.kotor) l.kotor = true, _inti->kotor.push_back(id);
}

void Gugus::avatar(const std::string& id, const std::array<int, 6>& av) {
  // Queued as an event, so it keeps its place among joins and chat. It is not stored in `Lokal`,
  // as full states read avatars from the world.
  if (_inti->lokal.contains(id)) _inti->tambah_peristiwa({{"k", "v"}, {"id", id}, {"av", avatar_json(av)}});
}

void Gugus::chat(const std::string& id, const std::string& nama, const std::string& t) {
  // The check keeps a line from another process's member from being published again here.
  if (_inti->lokal.contains(id)) _inti->tambah_peristiwa({{"k", "c"}, {"id", id}, {"nama", nama}, {"t", t}});
}

}  // namespace server
