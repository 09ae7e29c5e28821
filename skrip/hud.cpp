/*
 * Builds the on-screen controls once, then carries data both ways: setters write values into them,
 * while presses and fingers become signals or fields on the player. The coin, avatar and log-out
 * buttons only emit signals for subscribers to act on. _sentuh_tekan sorts a new touch into round
 * button, joystick or camera, and the finger ids it stores decide what later drags and releases
 * mean. Touch handling does nothing until aktif is set and pemain points to a player.
 */
#include "skrip/hud.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mesin/inti/utf8.hpp"
#include "skrip/kanvas.hpp"
#include "skrip/tema.hpp"

namespace skrip {

using mesin::ui::Preset;
using mesin::ui::Rata;
using mesin::ui::Saring;
using mesin::ui::Vek2;
using mesin::ui::Warna;

namespace {

// Centre offsets from the bottom-right corner, radius; in table order.
struct BarisTombol {
  // The ids double as commands in _aksi_tombol; one it does not list there is used as the name of
  // an emote.
  const char* id;
  const char* teks;
  float dari_kanan, dari_bawah, jari_jari;
};
// tombol_sentuh reads this table by index for an array of six, so it must keep at least six rows.
constexpr BarisTombol TOMBOL_SENTUH[] = {
    {"lompat", "Jump", 120, 130, 64}, {"lari", "Run", 270, 90, 48},   {"lambai", "Wave", 95, 285, 42},
    {"joget", "Dance", 200, 245, 42}, {"duduk", "Sit", 300, 200, 42}, {"kerja", "Work", 300, 305, 42},
};
constexpr float JANGKAU_TOMBOL = 10;  // a touch this far outside a button's circle still presses it
constexpr float JANGKAU_GUI = 8;      // and this far outside an ordinary control leaves it to the control
// Fractions of the canvas: on 1280 x 720 a joystick touch must start left of x = 576 and below y =
// 216.
constexpr float BATAS_JOY_X = 0.45f, BATAS_JOY_Y = 0.3f;

// Text made only of whitespace comes back empty, which _kirim treats as nothing to send.
std::string rapikan(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n\v\f");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t\r\n\v\f");
  return s.substr(a, b - a + 1);
}

float panjang(Vek2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// The controls are built here, so the other methods can use the pointers in _k without checks.
Hud::Hud() : Lapisan(URUTAN) { _bangun(); }

Hud::~Hud() = default;

void Hud::_bangun() {
  using namespace mesin::ui;
  auto& akar = this->akar();
  akar.atur_gaya(Tema::buat());
  akar.saring = Saring::TEMBUS;
  Tema::jangkar(akar, Preset::PENUH, 0, 0, 0, 0);

  // 1. The canvas.
  _kanvas = &akar.tambah<Kanvas>(*this);
  Tema::jangkar(*_kanvas, Preset::PENUH, 0, 0, 0, 0);

  // 2. The log.
  _k.panel_log = &akar.tambah<Panel>(Tema::kotak({0, 0, 0, 0.35f}, 8));
  // Lets input through and is left out of _milik_gui, so a finger landing on the log can still
  // turn the camera.
  _k.panel_log->saring = Saring::TEMBUS;
  Tema::jangkar(*_k.panel_log, Preset::KIRI_ATAS, 16, 16, 16, 16);
  _k.panel_log->ukuran_min_kustom = {430, 0};
  // This first text lasts until the first tambah_log, which rebuilds the label from _baris_log
  // alone.
  _k.log = &_k.panel_log->tambah<Label>(PETUNJUK_AWAL);
  _k.log->bungkus = true;
  _k.log->ukuran_font = 18;
  _k.log->ukuran_min_kustom = {410, 0};

  // 3. The status line.
  _k.status = &akar.tambah<Label>();
  Tema::jangkar(*_k.status, Preset::TENGAH_ATAS, -220, 16, 220, 56);
  _k.status->rata_h = Rata::TENGAH;
  _k.status->garis_luar = {{0, 0, 0, 1}, 6};

  // 4. The top-right row.
  auto& atas = akar.tambah<Baris>(10);
  Tema::jangkar(atas, Preset::KANAN_ATAS, -760, 16, -16, 72);
  atas.rata = Rata::AKHIR;
  _k.koin = &atas.tambah<Tombol>("0 ZEMA");
  _k.koin->warna_teks = Warna::hex(0xffc83d);
  _k.online = &atas.tambah<Label>();
  _k.online->garis_luar = {{0, 0, 0, 1}, 6};
  _k.online->rata_v = Rata::TENGAH;
  _k.chat = &atas.tambah<Tombol>("Chat");
  _k.avatar = &atas.tambah<Tombol>("Edit Avatar");
  _k.keluar = &atas.tambah<Tombol>("Log out");
  _k.koin->ditekan.sambung(_lingkup, [this] { minta_misi.pancar(); });
  _k.avatar->ditekan.sambung(_lingkup, [this] { ubah_avatar.pancar(); });
  _k.keluar->ditekan.sambung(_lingkup, [this] { minta_keluar.pancar(); });
  // Opening the row gives the text field focus and closing it drops the focus. Without an active
  // interface only the visibility changes.
  _k.chat->ditekan.sambung(_lingkup, [this] {
    _k.baris_chat->tampil = !_k.baris_chat->tampil;
    auto* ui = mesin::ui::Antarmuka::aktif();
    if (ui) ui->fokus(_k.baris_chat->tampil ? _k.isian_chat : nullptr);
  });

  // 5. The chat row.
  _k.baris_chat = &akar.tambah<Baris>();
  Tema::jangkar(*_k.baris_chat, Preset::TENGAH_ATAS, -340, 80, 340, 136);
  _k.baris_chat->tampil = false;
  _k.isian_chat = &_k.baris_chat->tambah<Isian>();
  _k.isian_chat->melebar = true;
  _k.isian_chat->petunjuk = "Type a message...";
  _k.isian_chat->batas = BATAS_CHAT;
  _k.kirim = &_k.baris_chat->tambah<Tombol>("Send");
  _k.tutup_chat = &_k.baris_chat->tambah<Tombol>("Close");
  _k.kirim->ditekan.sambung(_lingkup, [this] { _kirim(); });
  // The text carried by the signal is ignored, because _kirim reads the field itself and so serves
  // the button as well.
  _k.isian_chat->dikirim.sambung(_lingkup, [this](std::string) { _kirim(); });
  // Only hides the row, so an unsent draft is still there when it is opened again.
  _k.tutup_chat->ditekan.sambung(_lingkup, [this] { _k.baris_chat->tampil = false; });

  // 6. The choice panel.
  _k.panel_pilih = &akar.tambah<Panel>(Tema::kotak({0.07f, 0.1f, 0.2f, 0.38f}, 14, {1, 1, 1, 0.22f}, 1));
  Tema::jangkar(*_k.panel_pilih, Preset::TENGAH_BAWAH, -330, -250, 330, -60);
  _k.panel_pilih->tampil = false;
  auto& kolom = _k.panel_pilih->tambah<Kolom>(8);
  _k.judul_pilih = &kolom.tambah<Label>();
  _k.judul_pilih->bungkus = true;
  _k.judul_pilih->ukuran_font = 20;
  _k.judul_pilih->garis_luar = {{0, 0, 0, 0.55f}, 5};
  // Only the buttons go inside the scroller; the title is its sibling and stays in view above a
  // long list.
  _k.gulir_pilih = &kolom.tambah<Gulir>();
  _k.gulir_pilih->meninggi = true;
  _k.alir_pilih = &_k.gulir_pilih->tambah<Alir>(8, 8);

  // 7. The info panel.
  _k.panel_info = &akar.tambah<Panel>(Tema::kotak({0.07f, 0.1f, 0.2f, 0.42f}, 14, {1, 1, 1, 0.18f}, 1));
  Tema::jangkar(*_k.panel_info, Preset::TENGAH_BAWAH, -330, -160, 330, -60);
  _k.panel_info->tumbuh_v = Rata::AWAL;
  _k.panel_info->saring = Saring::TEMBUS;
  _k.panel_info->tampil = false;
  _k.info = &_k.panel_info->tambah<Label>();
  _k.info->bungkus = true;
  _k.info->ukuran_font = 18;
  _k.info->garis_luar = {{0, 0, 0, 0.55f}, 5};
}

// The field is emptied and the row closed even when nothing was worth sending. Focus is dropped
// only if the chat field holds it, so another control keeps its own.
void Hud::_kirim() {
  const std::string teks = rapikan(_k.isian_chat->teks());
  if (!teks.empty()) kirim_chat.pancar(teks);
  _k.isian_chat->atur_teks("");
  _k.baris_chat->tampil = false;
  if (auto* ui = mesin::ui::Antarmuka::aktif(); ui && ui->fokus() == _k.isian_chat) ui->fokus(nullptr);
}

void Hud::tampilkan_pilihan(const std::string& id, const std::string& judul, const std::vector<std::string>& daftar,
                            int dipilih) {
  using namespace mesin::ui;
  _k.panel_info->tampil = false;
  id_pilih = id;
  _k.judul_pilih->atur_teks(judul);
  _k.alir_pilih->hapus_semua_anak();
  _k.gulir_pilih->gulir_ke(0);
  for (int i = 0; i < static_cast<int>(daftar.size()); ++i) {
    auto& t = _k.alir_pilih->tambah<Tombol>(daftar[i]);
    // Counted in characters and not bytes, so accented letters do not make a short label look
    // long: "A1" gets a button 64 wide, a five-letter word 200.
    const bool pendek = mesin::utf8::panjang(mesin::utf8::sah(daftar[i])) <= 3;
    t.ukuran_min_kustom = {pendek ? 64.f : 200.f, 56.f};
    t.potong_teks = true;
    // Any dipilih outside the list, such as -1, leaves all the buttons unmarked.
    t.gaya_normal = i == dipilih ? Tema::kotak(Tema::UTAMA.dengan_alfa(0.7f), 10, {1, 1, 1, 0.25f}, 1)
                                 : Tema::kotak({1, 1, 1, 0.1f}, 10, {1, 1, 1, 0.25f}, 1);
    t.gaya_sorot = Tema::kotak({1, 1, 1, 0.2f}, 10, {1, 1, 1, 0.4f}, 1);
    t.gaya_tekan = Tema::kotak(Tema::UTAMA.dengan_alfa(0.75f), 10);
    t.garis_luar = {{0, 0, 0, 0.5f}, 4};
    // id is captured by value, so the button reports the list it was made for along with its index
    // from 0, whatever id_pilih holds later.
    t.ditekan.sambung(_lingkup, [this, id, i] { pilih.pancar(id, i); });
  }
  _k.panel_pilih->tampil = true;
}

void Hud::tampilkan_info(const std::string& teks) {
  _k.panel_pilih->tampil = false;
  id_pilih.clear();
  _k.info->atur_teks(teks);
  // Empty text therefore closes both panels.
  _k.panel_info->tampil = !teks.empty();
}

void Hud::tutup_panel() {
  _k.panel_pilih->tampil = false;
  _k.panel_info->tampil = false;
  // Cleared wherever the choice panel is hidden, so that id_pilih does not name a list that is no
  // longer showing.
  id_pilih.clear();
}

void Hud::set_status(const std::string& teks) { _k.status->atur_teks(teks); }

void Hud::set_koin(int n) {
  char b[32];
  // The longest result, "-2147483648 ZEMA", needs 17 bytes with its terminator, so 32 is enough.
  std::snprintf(b, sizeof b, "%d ZEMA", n);
  _k.koin->teks = b;
}

void Hud::set_jumlah(int n) {
  char b[32];
  std::snprintf(b, sizeof b, "%d online", n);
  _k.online->atur_teks(b);
}

void Hud::tambah_log(const std::string& teks) {
  // Appended first and then trimmed from the front, so the newest BARIS_LOG lines remain in order.
  _baris_log.push_back(teks);
  while (_baris_log.size() > BARIS_LOG) _baris_log.erase(_baris_log.begin());
  std::string semua;
  for (std::size_t i = 0; i < _baris_log.size(); ++i) semua += (i ? "\n" : "") + _baris_log[i];
  _k.log->atur_teks(semua);
}

Vek2 Hud::_ukuran() const {
  // While the canvas has no area, the screen size stands in for it; without an active interface
  // the result is zero.
  const auto& r = _kanvas->persegi();
  if (r.w > 0 && r.h > 0) return {r.w, r.h};
  auto* ui = mesin::ui::Antarmuka::aktif();
  return ui ? ui->ukuran_layar() : Vek2{0, 0};
}

Vek2 Hud::posisi_joy_awal() const { return {180, _ukuran().y - 180}; }

std::array<TombolSentuh, 6> Hud::tombol_sentuh() const {
  const Vek2 u = _ukuran();
  std::array<TombolSentuh, 6> t{};
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto& b = TOMBOL_SENTUH[i];
    // Recomputed on each call, so the buttons follow a resized canvas. On 1280 x 720, Jump is
    // centred at (1160, 590).
    t[i] = {b.id, b.teks, {u.x - b.dari_kanan, u.y - b.dari_bawah}, b.jari_jari};
  }
  return t;
}

bool Hud::_milik_gui(Vek2 p) const {
  // Hidden controls are skipped, so a closed chat row or choice panel does not block touches where
  // it would appear.
  const mesin::ui::Kontrol* gui[] = {_k.avatar, _k.chat, _k.keluar, _k.koin, _k.baris_chat, _k.panel_pilih};
  for (const auto* k : gui)
    if (k->tampak() && k->persegi().besarkan(JANGKAU_GUI).memuat(p)) return true;
  return false;
}

void Hud::_aksi_tombol(const std::string& id) {
  // Jump is a one-time request and Run a toggle. Pressing an emote that is already playing returns
  // the player to "diam". The caller must have checked pemain.
  if (id == "lompat") pemain->minta_lompat = true;
  else if (id == "lari") pemain->lari = !pemain->lari;
  else if (id == "kerja") minta_kerja.pancar();
  else pemain->emote = pemain->emote == id ? "diam" : id;
}

void Hud::_sentuh_tekan(const mesin::ui::Jari& j) {
  if (!aktif || !pemain) return;
  const Vek2 p = j.p;
  if (_milik_gui(p)) return;
  const Vek2 u = _ukuran();
  bool ada_tombol = false;
  for (const TombolSentuh& t : tombol_sentuh())
    if (panjang(p - t.pusat) <= t.jari_jari + JANGKAU_TOMBOL) {
      _ditekan = t.id;
      _aksi_tombol(t.id);
      ada_tombol = true;
      // At most one button can match with the present table: the closest pair, Sit and Work, have
      // centres 105 apart against enlarged radii of 52 + 52.
      break;
    }
  if (!ada_tombol) {
    // An id of -1 means the role is free. The joystick centres itself where the finger lands; a
    // second finger in the same area takes the camera instead, and a third gets no role.
    if (_jari_joy < 0 && p.x < BATAS_JOY_X * u.x && p.y > BATAS_JOY_Y * u.y) {
      _jari_joy = j.jari;
      _pusat_joy = p;
      _kenop = {0, 0};
    } else if (_jari_kamera < 0) {
      _jari_kamera = j.jari;
    }
  }
  _kanvas->minta_gambar();
}

void Hud::_sentuh_lepas(const mesin::ui::Jari& j) {
  if (!aktif || !pemain) return;
  if (j.jari == _jari_joy) {
    _jari_joy = -1;
    _kenop = {0, 0};
    // Without this the player would keep the last direction after the finger has gone.
    pemain->arah_joystick = {0, 0};
  } else if (j.jari == _jari_kamera) {
    _jari_kamera = -1;
  }
  _ditekan.clear();
  _kanvas->minta_gambar();
}

void Hud::_sentuh_seret(const mesin::ui::Jari& j) {
  if (!aktif || !pemain) return;
  if (j.jari == _jari_joy) {
    Vek2 k = j.p - _pusat_joy;
    const float n = panjang(k);
    // Past the rim the knob keeps its direction but stops at R_JOYSTICK, so the vector sent to the
    // player has a length of at most 1: half the radius gives 0.5, twice the radius gives 1.
    if (n > R_JOYSTICK) k = k * (R_JOYSTICK / n);
    _kenop = k;
    pemain->arah_joystick = k * (1 / R_JOYSTICK);
    _kanvas->minta_gambar();
  } else if (j.jari == _jari_kamera) {
    pemain->putar_kamera(j.gerak);
  }
}

}  // namespace skrip
