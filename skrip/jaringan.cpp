#include "skrip/jaringan.hpp"

#include <cmath>
#include <tuple>

#include "mesin/inti/putaran.hpp"
#include "mesin/inti/setelan.hpp"
#include "mesin/inti/sistem.hpp"
#include "mesin/inti/utf8.hpp"
#include "skrip/konfig.hpp"

namespace skrip {

using json = nlohmann::json;
namespace jar = mesin::jaringan;

namespace {

std::string tulis(const json& j) { return jar::tulis_json(j); }

// The built-in deployment key is the protocol's default key.
static_assert(std::string_view(Konfig::KUNCI_SERVER_BAWAAN) == jar::KUNCI_SERVER_BAWAAN);

// Ids and texts from the wire: a string as it is, any other value in its JSON text form.
std::string teks_dari(const json& j, const char* kunci) {
  auto it = j.find(kunci);
  if (it == j.end() || it->is_null()) return "";
  if (it->is_string()) return it->get<std::string>();
  return tulis(*it);
}

double bulatkan(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace

Jaringan& Jaringan::utama() {
  static Jaringan* j = new Jaringan;  // outlives the loop on purpose
  return *j;
}

Jaringan::Jaringan() : id_platform([] { return mesin::Sistem::id_perangkat(); }) {}

Jaringan::~Jaringan() {
  tutup();
  client.reset();
}

std::string Jaringan::id_perangkat(const std::string& id_khusus) {
  if (!id_khusus.empty()) return id_khusus;
  const auto jalur = mesin::Sistem::direktori_data() / "perangkat.cfg";
  mesin::Setelan f;
  f.muat(jalur);  // missing or unreadable: empty
  std::string id = f.teks("akun", "id");
  if (id.empty()) {
    id = "kx-" + id_platform();
    if (mesin::utf8::ke_u32(id).size() < 16)  // counted in characters, not bytes
      id = "kx-" + std::to_string(mesin::Sistem::waktu_unix()) + "-" + std::to_string(mesin::Sistem::acak_u32());
    f.atur("akun", "id", id);
    if (!f.simpan(jalur)) mesin::Sistem::log("jaringan: tidak bisa menyimpan perangkat.cfg");
  }
  return id;
}

mesin::Tugas<bool> Jaringan::mulai(std::string nama, json avatar, std::string id_khusus) {
  if (_sibuk) co_return false;
  _sibuk = true;
  _siap = false;
  _antrean.clear();
  tutup();
  _sibuk = true;  // tutup() ends an attempt under way; this one starts now
  const std::uint64_t saya = ++_percobaan;
  // Clears the flag on every way out, the task's destruction included, unless tutup() already
  // cut this attempt short (a newer attempt may then own the flag).
  struct Penjaga {
    Jaringan& j;
    std::uint64_t n;
    ~Penjaga() {
      if (j._percobaan == n) j._sibuk = false;
    }
  } penjaga{*this, saya};
  auto terputus = [&] {
    if (_percobaan == saya) return false;
    pesan_galat = "Cannot connect to the server.";
    return true;
  };

  if (!client)
    client = std::make_unique<jar::Klien>(mesin::Putaran::utama().io(), Konfig::KUNCI_SERVER(), Konfig::HOST(),
                                          Konfig::PORT(), Konfig::SKEMA(), BATAS_WAKTU, jar::TingkatLog::galat,
                                          Konfig::CA_FILE());

  if (!session || session->habis()) {
    const std::string id = id_perangkat(id_khusus);
    // (Plain reference captures only: GCC 12 mishandles temporaries with destructors in co_await.)
    std::tuple<std::string, jar::Sesi> hasil = co_await mesin::tunggu_operasi<std::string, jar::Sesi>(
        [&](auto selesai) { client->masuk_perangkat(id, selesai); });
    if (terputus()) co_return false;
    std::string& galat = std::get<0>(hasil);
    jar::Sesi& sesi = std::get<1>(hasil);
    if (!galat.empty()) {
      pesan_galat = "Sign-in failed: " + galat;
      session.reset();
      co_return false;
    }
    session = std::move(sesi);
  }
  id_saya = session->id_pengguna;

  co_await mesin::tunggu_operasi<std::string>([&](auto selesai) { client->ubah_akun(*session, nama, selesai); });
  if (terputus()) co_return false;

  auto s = client->buat_soket();
  socket = s;
  std::weak_ptr<jar::Soket> w = s;
  s->pada_pesan = [this, w](const std::string&, int op, const std::string& data) { _terima(w.lock(), op, data); };
  s->pada_tutup = [this, w] { _tertutup(w.lock()); };

  std::string galat = co_await mesin::tunggu_operasi<std::string>([&](auto selesai) { s->sambung(*session, selesai); });
  if (terputus()) co_return false;
  if (!galat.empty()) {
    pesan_galat = "Cannot connect to the server.";
    // A session the server no longer accepts (its secret changed) would fail every reconnect
    // until it expired: sign in afresh next time instead.
    if (galat == jar::GALAT_SESI_DITOLAK) session.reset();
    co_return false;
  }

  std::tuple<std::string, std::string> hasil_rpc = co_await mesin::tunggu_operasi<std::string, std::string>(
      [&](auto selesai) { s->rpc("dunia_gabung", "{}", selesai); });
  if (terputus()) co_return false;
  const std::string& galat_rpc = std::get<0>(hasil_rpc);
  const std::string& balasan = std::get<1>(hasil_rpc);
  if (!galat_rpc.empty()) {
    pesan_galat = "Server not ready: " + galat_rpc;
    co_return false;
  }
  json j = json::parse(balasan, nullptr, false);
  if (!j.is_object() || !j.contains("match_id")) {
    pesan_galat = "Unexpected server response.";
    co_return false;
  }
  std::string id_match = teks_dari(j, "match_id");

  galat = co_await mesin::tunggu_operasi<std::string>([&](auto selesai) { s->gabung_match(id_match, selesai); });
  if (terputus()) co_return false;
  if (galat.empty() && socket != s) galat = "socket closed";
  if (!galat.empty()) {
    pesan_galat = "Could not join the room: " + galat;
    co_return false;
  }
  match_id = id_match;
  kirim_avatar(avatar);
  co_return true;
}

void Jaringan::mulai_proses() {
  _siap = true;
  // A handler may start a new attempt, which empties the queue: then the rest is not handled.
  while (!_antrean.empty()) {
    Pesan p = std::move(_antrean.front());
    _antrean.pop_front();
    _tangani(p.op, p.data);
  }
}

void Jaringan::tutup() {
  if (_sibuk) {
    // An attempt is waiting: cut it short. Its pending waits end with errors and it gives false.
    ++_percobaan;
    _sibuk = false;
    if (client) client->batal_semua();
  }
  match_id.clear();
  if (socket) {
    auto s = std::move(socket);
    socket.reset();
    s->pada_tutup = nullptr;
    s->pada_pesan = nullptr;
    s->tutup();
  }
}

bool Jaringan::tersambung() const { return socket && !match_id.empty() && socket->tersambung(); }

void Jaringan::_tertutup(const std::shared_ptr<jar::Soket>& dari) {
  if (!dari || dari != socket) return;
  match_id.clear();
  socket.reset();
  putus.pancar();
}

void Jaringan::_terima(const std::shared_ptr<jar::Soket>& dari, int op, std::string data) {
  if (!dari || dari != socket) return;
  if (_siap) _tangani(op, data);
  else _antrean.push_back({op, std::move(data)});
}

void Jaringan::_tangani(int op, const std::string& data) {
  json d = json::parse(data, nullptr, false);
  if (d.is_discarded() || d.is_null()) return;
  switch (op) {
    case OP_SNAPSHOT:
      if (d.is_array()) snapshot.pancar(d);
      break;
    case OP_MASUK:
      if (d.is_object()) masuk.pancar(d);
      break;
    case OP_KELUAR:
      if (d.is_object()) keluar.pancar(teks_dari(d, "id"));
      break;
    case OP_AVATAR:
      if (d.is_object() && d.contains("av") && d["av"].is_object()) avatar_berubah.pancar(teks_dari(d, "id"), d["av"]);
      break;
    case OP_CHAT:
      if (d.is_object()) chat_masuk.pancar(teks_dari(d, "id"), teks_dari(d, "nama"), teks_dari(d, "t"));
      break;
    default:
      break;
  }
}

void Jaringan::_kirim(int op, const json& payload) {
  if (!tersambung()) return;
  socket->kirim_match(match_id, op, tulis(payload));
}

void Jaringan::kirim_gerak(const std::array<double, 3>& p, double r, const std::string& a) {
  _kirim(OP_GERAK, json{{"p", {bulatkan(p[0]), bulatkan(p[1]), bulatkan(p[2])}}, {"r", bulatkan(r)}, {"a", a}});
}

void Jaringan::kirim_avatar(const json& avatar) { _kirim(OP_AVATAR, avatar); }

void Jaringan::kirim_chat(const std::string& teks) { _kirim(OP_CHAT, json{{"t", teks}}); }

}  // namespace skrip
