/*
 * Drives the client through its stages, held in _tahap: loading, avatar maker, connecting,
 * preparing the world, playing, editing and reconnecting. Long steps are coroutines run in
 * _lingkup, and the network signals are connected before the first attempt to connect. The world,
 * player and HUD are made on the first entry and then kept, so handlers that can run earlier test
 * them for null. Remote players live in one map by id, which the roster handlers fill and the
 * reconnect loop empties.
 */
#include "skrip/utama.hpp"

#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/foto.hpp"
#include "skrip/hud.hpp"
#include "skrip/isi.hpp"
#include "skrip/jaringan.hpp"
#include "skrip/merek.hpp"
#include "skrip/pemain_jauh.hpp"
#include "skrip/pemain_lokal.hpp"
#include "skrip/pembuat_avatar.hpp"

namespace skrip {

using json = nlohmann::json;
namespace at = aturan;

Utama::Utama(mesin::Jendela& jendela) : _jendela(jendela) {
  _akar = _jendela.ruang().akar().tambah<mesin::Simpul>("utama");
  mesin::Putaran::utama().bingkai.sambung(_lingkup, [this](double dt) { _bingkai(dt); });
  mesin::Putaran::utama().tik.sambung(_lingkup, [this](double dt) {
    // Physics stands still until the world has been created.
    if (dunia) _fisika.langkah(static_cast<float>(dt));
  });
  mesin::Sistem::kembali_aktif().sambung(_lingkup, [this] { _on_kembali_aktif(); });
  _lingkup.jalankan(_mulai());
}

Utama::~Utama() {
  // Waits first (they hold pointers into the tree), then the whole tree at once: a reload builds
  // the next controller in the same frame.
  _lingkup.hentikan_semua();
  _foto.reset();
  acara.reset();
  zema.reset();
  // The HUD holds a raw pointer to the player, so it goes before the tree that owns the player.
  hud.reset();
  pembuat.reset();
  _pembuat_lain.clear();
  _jendela.ruang().akar().lepas_anak(_akar);
}

double Utama::_sekarang() { return static_cast<double>(mesin::Sistem::tik_ms()) / 1000.0; }

// ---- Start-up -----------------------------------------------------------------------------------

mesin::Tugas<> Utama::_mulai() {
  _tahap = Tahap::memuat;
  // (Tasks are made in their own statement: GCC 12 mishandles temporaries inside co_await.)
  auto berkas = Isi::muat_jalur(Avatar::berkas());
  co_await berkas;
  _muat_akun();

  auto& j = Jaringan::utama();
  j.snapshot.sambung(_lingkup, [this](const json& d) { _on_snapshot(d); });
  j.masuk.sambung(_lingkup, [this](const json& d) { _on_masuk(d); });
  j.keluar.sambung(_lingkup, [this](const std::string& id) { _on_keluar(id); });
  j.avatar_berubah.sambung(_lingkup, [this](const std::string& id, const json& av) { _on_avatar(id, av); });
  j.chat_masuk.sambung(
      _lingkup, [this](const std::string& id, const std::string& n, const std::string& t) { _on_chat(id, n, t); });
  j.putus.sambung(_lingkup, [this] { _on_putus(); });

  // Each special mode starts its own task and returns, so `pembuat` is created here only in the
  // ordinary mode. Code used by several modes must therefore accept a null `pembuat`.
  const at::Mode mode = at::baca_mode(mesin::Sistem::argumen_pengguna());
  switch (mode.jenis) {
    case at::JenisMode::luring:
      _tahap = Tahap::mode;
      _lingkup.jalankan(_uji_luring());
      co_return;
    case at::JenisMode::jaringan:
      _tahap = Tahap::mode;
      _lingkup.jalankan(_uji_jaringan(mode.nilai));
      co_return;
    case at::JenisMode::foto:
      _tahap = Tahap::mode;
      _foto = std::make_unique<Foto>();
      _lingkup.jalankan(_foto->mulai(*this, mode.nilai));
      co_return;
    case at::JenisMode::biasa:
      break;
  }

  pembuat = std::make_unique<PembuatAvatar>(_jendela);
  pembuat->selesai.sambung(
      _lingkup, [this](const std::string& n, const CfgAvatar& av) { _lingkup.jalankan(_on_pembuat_selesai(n, av)); });
  pembuat->batal.sambung(_lingkup, [this] { _on_batal(); });
  pembuat->isi(nama, cfg_avatar, false);
  _tahap = Tahap::pembuat;
}

// Hides the maker now and frees it at the end of the frame, so it is safe to ask for this from one
// of the maker's own handlers. If the controller has gone by then, its list has gone too and must
// not be touched.
void Utama::_buang_pembuat(PembuatAvatar* p) {
  p->tampil = false;
  mesin::Putaran::utama().di_akhir_bingkai([this, p, nyawa = _akar->nyawa()] {
    if (nyawa.expired()) return;
    std::erase_if(_pembuat_lain, [p](const auto& q) { return q.get() == p; });
  });
}

// The list owns the maker; the returned pointer holds until _buang_pembuat has taken effect or the
// controller is destroyed.
PembuatAvatar* Utama::_buat_pembuat() {
  _pembuat_lain.push_back(std::make_unique<PembuatAvatar>(_jendela));
  return _pembuat_lain.back().get();
}

void Utama::_muat_akun() {
  const at::Akun a = at::baca_akun(mesin::Sistem::direktori_data() / at::BERKAS_AKUN);
  nama = a.nama;
  cfg_avatar = Avatar::rapikan(a.avatar);
  // Remembers that the file was damaged, so the next save is told about it. _simpan_akun clears
  // the flag afterwards, so only that one save gets it.
  _akun_rusak = a.rusak;
}

void Utama::_simpan_akun() {
  at::simpan_akun(mesin::Sistem::direktori_data() / at::BERKAS_AKUN, nama, cfg_avatar.json(), _akun_rusak);
  _akun_rusak = false;
}

// ---- The road into the world --------------------------------------------------------------------

mesin::Tugas<> Utama::_on_pembuat_selesai(std::string n, CfgAvatar av) {
  // Normalised before it is stored, so the saved file, the figure and the server all get the same
  // avatar.
  cfg_avatar = Avatar::rapikan(av.json());
  _simpan_akun();
  // Already in the world, this is only an edit: the avatar is applied and sent, the name `n` is
  // not used and the connection is kept.
  if (di_dunia) {
    if (pembuat) pembuat->tampil = false;
    if (hud) hud->aktif = true;
    if (pemain) pemain->avatar->terapkan(cfg_avatar);
    Jaringan::utama().kirim_avatar(cfg_avatar.json());
    // The connection may have dropped during the edit; the stage then returns to reconnecting,
    // since that loop is still running.
    _tahap = _sambung_ulang ? Tahap::sambung_ulang : Tahap::di_dunia;
    co_return;
  }
  // The name is adopted only on the way in, so it is saved here after the save above wrote the old
  // one.
  nama = n;
  _simpan_akun();
  _tahap = Tahap::menyambung;
  if (pembuat) pembuat->tampilkan_pesan(TEKS_MENYAMBUNG, false);
  auto& j = Jaringan::utama();
  auto sambung = j.mulai(nama, cfg_avatar.json(), _id_uji);
  const bool ok = co_await sambung;
  // Back to the maker with the error shown; finishing there again starts a new attempt.
  if (!ok) {
    if (pembuat) pembuat->tampilkan_pesan(j.pesan_galat + TEKS_COBA_LAGI, true);
    _tahap = Tahap::pembuat;
    co_return;
  }
  _tahap = Tahap::menyiapkan;
  if (!dunia && pembuat) pembuat->tampilkan_pesan(TEKS_MENYIAPKAN, false);
  auto masuk = _masuk_dunia();
  co_await masuk;
  if (pembuat) {
    pembuat->atur_kemajuan(-1);
    pembuat->tampil = false;
  }
}

// Loads and builds everything on the first call; with a world in place it only marks the player as
// inside. Message processing starts last, so that its handlers find the player and the HUD ready.
mesin::Tugas<> Utama::_masuk_dunia() {
  if (!dunia) {
    auto muat = Isi::muat_semua();
    co_await muat;
    dunia = _akar->tambah<Dunia>(_fisika);
    dunia->bangun();

    pemain = _akar->tambah<PemainLokal>(_fisika, Dunia::TITIK_MUNCUL + Ogre::Vector3(0, 1, 2));
    pemain->pindah_ke(Dunia::TITIK_MUNCUL + Ogre::Vector3(0, 1, 2));
    pemain->avatar->terapkan(cfg_avatar);

    hud = std::make_unique<Hud>();
    hud->pemain = pemain;
    _hubungkan_hud();

    zema = std::make_unique<Zema>(luring ? Zema::BERKAS_UJI : Zema::BERKAS);
    hud->set_koin(static_cast<int>(zema->saldo));
    // Coins collected earlier stay in the world's list, and only their figures are hidden.
    for (auto& k : dunia->koin) {
      for (const auto& id : zema->koin_ambil)
        if (k.id == id && k.figur) k.figur->atur_terlihat(false);
    }

    acara = std::make_unique<Acara>();
    acara->siap.sambung(_lingkup, [this](const std::vector<DataAcara>& d) { _on_acara(d); });
    if (!luring) acara->muat();
  }
  di_dunia = true;
  // Only the two connecting stages move on; any other, such as Tahap::mode, is left alone.
  if (_tahap == Tahap::menyiapkan || _tahap == Tahap::menyambung) _tahap = Tahap::di_dunia;
  hud->set_status("");
  _hitung();
  Jaringan::utama().mulai_proses();
}

void Utama::_hubungkan_hud() {
  hud->ubah_avatar.sambung(_lingkup, [this] { _on_ubah_avatar(); });
  // Only sends. The log line and the bubble are made in _on_chat.
  hud->kirim_chat.sambung(_lingkup, [](const std::string& t) { Jaringan::utama().kirim_chat(t); });
  hud->pilih.sambung(_lingkup, [this](const std::string& id, int i) { _on_pilih(id, i); });
  hud->minta_kerja.sambung(_lingkup, [this] { _on_minta_kerja(); });
  hud->minta_keluar.sambung(_lingkup, [this] { _minta_keluar(); });
  hud->minta_misi.sambung(_lingkup, [this] { _on_minta_misi(); });
}

// ---- Roster -------------------------------------------------------------------------------------

void Utama::_on_snapshot(const json& daftar) {
  // A record with a name is treated as a full one and adds or refreshes a player. One without a
  // name only updates a player already known, and is dropped for an unknown id.
  if (!daftar.is_array()) return;
  const std::string& saya = Jaringan::utama().id_saya;
  for (const auto& r : daftar) {
    if (!r.is_object()) continue;
    const std::string id = at::id_rekaman(r);
    // The player's own record moves the local figure only when it carries a name and a position;
    // bare movement records are skipped, as the figure moves locally. While the own id is still
    // empty, nothing counts as the player's own.
    if (!saya.empty() && id == saya) {
      if (r.contains("nama") && pemain) {
        if (auto p = at::posisi_diri(r)) pemain->pindah_ke(*p);
      }
      continue;
    }
    if (r.contains("nama")) {
      _tambah_lain(r);
    } else if (auto it = lain.find(id); it != lain.end()) {
      it->second->perbarui(r);
    }
  }
}

void Utama::_on_masuk(const json& data) { _tambah_lain(data); }

void Utama::_tambah_lain(const json& data) {
  if (!data.is_object()) return;
  const std::string id = at::id_rekaman(data);
  // Keeps the player's own record and records without an id out of the map, so the head count
  // stays right.
  if (id.empty() || id == Jaringan::utama().id_saya) return;
  auto it = lain.find(id);
  if (it == lain.end()) {
    auto* p = _akar->tambah<PemainJauh>();
    lain.emplace(id, p);
    // Must come before the log line, which reads the name from the figure's label.
    p->siapkan(data);
    if (hud) hud->tambah_log(at::isi_teks("%s joined.", {_nama_label(*p)}));
  } else {
    // A repeated record refreshes the existing figure, without a second figure or another "joined"
    // line.
    it->second->siapkan(data);
  }
  _hitung();
}

std::string Utama::_nama_label(PemainJauh& p) const {
  return p.avatar && p.avatar->label_nama ? p.avatar->label_nama->teks() : std::string();
}

void Utama::_on_keluar(const std::string& id) {
  auto it = lain.find(id);
  if (it == lain.end()) return;
  // The name is read from the figure's label, so this has to happen before the figure is removed.
  if (hud) hud->tambah_log(at::isi_teks("%s left.", {_nama_label(*it->second)}));
  it->second->hapus();
  lain.erase(it);
  _hitung();
}

void Utama::_on_avatar(const std::string& id, const json& av) {
  auto it = lain.find(id);
  // The player's own id is never in the map, so an echo of their own change ends here;
  // _on_pembuat_selesai has already applied it.
  if (it == lain.end()) return;
  it->second->avatar->terapkan(Avatar::rapikan(av));
}

void Utama::_on_chat(const std::string& id, const std::string& n, const std::string& teks) {
  ++_chat_uji;
  if (hud) hud->tambah_log(at::isi_teks("%s: %s", {n, teks}));
  // Every message is logged, but a bubble needs a known speaker: the local player, or someone in
  // the map.
  if (!id.empty() && id == Jaringan::utama().id_saya && pemain) {
    pemain->avatar->tampilkan_chat(teks);
  } else if (auto it = lain.find(id); it != lain.end()) {
    it->second->avatar->tampilkan_chat(teks);
  }
}

void Utama::_hitung() {
  // A high-water mark that never falls when players leave. The number shown adds the local player,
  // so three others give 4.
  _lain_maks = std::max(_lain_maks, static_cast<int>(lain.size()));
  if (hud) hud->set_jumlah(static_cast<int>(lain.size()) + 1);
}

// Unlike _on_keluar, this writes no log line and does not refresh the count.
void Utama::_hapus_lain(const std::string& id) {
  auto it = lain.find(id);
  if (it == lain.end()) return;
  it->second->hapus();
  lain.erase(it);
}

PemainJauh* Utama::_buat_pemain_jauh(const json& rekaman) {
  auto* p = _akar->tambah<PemainJauh>();
  p->siapkan(rekaman);
  // Kept outside `lain`, so roster messages and the head count do not touch these figures;
  // _hapus_semua_jauh removes them.
  _jauh_lepas.push_back(p);
  return p;
}

void Utama::_hapus_semua_jauh() {
  for (auto& [id, p] : lain) p->hapus();
  lain.clear();
  for (auto* p : _jauh_lepas) p->hapus();
  _jauh_lepas.clear();
  _hitung();
}

// ---- Loss, resume, editing, log out -------------------------------------------------------------

void Utama::_on_putus() {
  // Before the world is entered, _on_pembuat_selesai deals with a failed connection itself. The
  // flag is set before the task starts, so two reconnect loops never run side by side.
  if (!di_dunia || _sambung_ulang) return;
  _sambung_ulang = true;
  _lingkup.jalankan(_loop_sambung_ulang());
}

// Clears the remote players, then waits and retries without limit until a connection succeeds. The
// world and the local player stay as they are meanwhile.
mesin::Tugas<> Utama::_loop_sambung_ulang() {
  // Someone editing their avatar keeps that stage; the same test at the end leaves an edit in
  // progress alone.
  if (_tahap == Tahap::di_dunia) _tahap = Tahap::sambung_ulang;
  for (auto& [id, p] : lain) p->hapus();
  lain.clear();
  _hitung();
  auto& j = Jaringan::utama();
  for (;;) {
    if (hud) hud->set_status(TEKS_PUTUS);
    co_await mesin::tunggu_detik(JEDA_SAMBUNG_ULANG);
    // Reads the current avatar on each try, so a change made during the outage goes out with the
    // new connection.
    auto sambung = j.mulai(nama, cfg_avatar.json(), _id_uji);
    if (co_await sambung) break;
  }
  // Cleared before processing resumes, so that another loss can start a new loop.
  _sambung_ulang = false;
  if (_tahap == Tahap::sambung_ulang) _tahap = Tahap::di_dunia;
  if (hud) hud->set_status("");
  j.mulai_proses();
}

void Utama::_on_kembali_aktif() {
  // Tests the connection on resume instead of waiting for a loss signal; _on_putus ignores the
  // call if a loop is already running.
  if (di_dunia && !Jaringan::utama().tersambung()) _on_putus();
}

void Utama::_on_ubah_avatar() {
  if (!hud || !pembuat) return;
  // An inactive HUD also pauses the coin and zone checks in _bingkai.
  hud->aktif = false;
  pembuat->isi(nama, cfg_avatar, true);
  pembuat->tampil = true;
  _tahap = Tahap::mengedit;
}

void Utama::_on_batal() {
  if (pembuat) pembuat->tampil = false;
  if (hud) hud->aktif = true;
  // Nothing is saved or sent on cancel. Outside an edit the stage stays as it is.
  if (_tahap == Tahap::mengedit) _tahap = _sambung_ulang ? Tahap::sambung_ulang : Tahap::di_dunia;
}

// Only opens the question; the connection stays up until _keluar_akun runs.
void Utama::_minta_keluar() {
  if (!hud) return;
  std::vector<std::string> tombol(at::TOMBOL_KELUAR.begin(), at::TOMBOL_KELUAR.end());
  hud->tampilkan_pilihan("keluar", at::tanya_keluar(Merek::NAMA), tombol);
  _tahan_panel();
}

void Utama::_keluar_akun() {
  _tahap = Tahap::keluar;
  // The connection is closed before the reload is requested, because the reload builds a new
  // controller that starts again from _mulai.
  Jaringan::utama().tutup();
  mesin::Putaran::utama().muat_ulang_adegan();
}

// ---- Every frame --------------------------------------------------------------------------------

void Utama::_bingkai(double delta) {
  if (_tahap == Tahap::menyiapkan && pembuat && Isi::sedang_memuat()) pembuat->atur_kemajuan(Isi::kemajuan());
  if (!dunia || !pemain || !hud || !hud->aktif) return;
  _cek_koin(delta);
  // Coins are checked in every active frame, but zones only once per JEDA_ZONA. The timer stands
  // still while the HUD is inactive.
  _jeda_zona -= delta;
  if (_jeda_zona > 0) return;
  _jeda_zona = at::JEDA_ZONA;
  _scan_zona();
}

}  // namespace skrip
