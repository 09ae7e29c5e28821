/*
 * Builds the avatar form, dresses its preview figure and reports the result through signals. The
 * constructor makes the offscreen view first, because the form's picture needs that view's
 * texture, then the controls, and then matches both to `cfg`. A pick changes `cfg` and runs the
 * same refresh, so the figure and the highlighted buttons follow one record. Confirming locks the
 * button until the owner shows a message that allows a retry or fills the form again. A frame
 * handler turns and animates the figure, while the progress fill is placed from the bar's last
 * layout.
 */
#include "skrip/pembuat_avatar.hpp"

#include <OgreRenderTexture.h>
#include <OgreHardwarePixelBuffer.h>

#include <algorithm>
#include <cmath>

#include "mesin/aset/jalur_aset.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "mesin/grafis/pandangan.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/putaran.hpp"
#include "skrip/merek.hpp"
#include "skrip/tema.hpp"
#include "skrip/tentang.hpp"

namespace skrip {

using mesin::ui::Preset;
using mesin::ui::Rata;
using mesin::ui::Saring;
using mesin::ui::Warna;

// Each key selects both the field of `CfgAvatar` and the button list in `_tombol`, so it must be
// one the record knows. The position of an entry in its table is the value stored in the record,
// so reordering a table changes what a stored number means.
const std::array<PembuatAvatar::BarisBusana, 3> PembuatAvatar::BARIS{{
    {"Outfit", "pakaian", PAKAIAN.data(), PAKAIAN.size()},
    {"Hair", "rambut", RAMBUT.data(), RAMBUT.size()},
    {"Hat", "topi", TOPI.data(), TOPI.size()},
}};

namespace {

constexpr float PI = 3.14159265358979f;
// The preview's share of the width is 0.8 / 1.8 = 4/9, the fraction `_bangun_pratinjau` sizes its
// texture by, so change the two together.
constexpr float RASIO_PRATINJAU = 0.8f;  // preview : right panel = 0.8 : 1
constexpr float LEBAR_MIN_PANEL = 520;
constexpr int SKALA_PRATINJAU = 2;  // window pixels per preview texel, along each side

std::string rapikan_tepi(std::string_view s) {
  constexpr std::string_view KOSONG = " \t\r\n\v\f";
  const auto a = s.find_first_not_of(KOSONG);
  if (a == std::string_view::npos) return {};
  const auto b = s.find_last_not_of(KOSONG);
  // Both ends are inclusive, hence the + 1: two spaces, "Ana" and a tab give a = 2, b = 4 and
  // three characters.
  return std::string(s.substr(a, b - a + 1));
}

// Takes red from the high byte, then green, then blue, each scaled to 0..1, always opaque.
Ogre::ColourValue warna_ogre(std::uint32_t rgb) {
  return Ogre::ColourValue(((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, 1);
}

}  // namespace

std::string rapikan_nama(std::string_view s) { return rapikan_tepi(s); }

PembuatAvatar::PembuatAvatar(mesin::Jendela& jendela) : Lapisan(URUTAN), _jendela(jendela) {
  tangkap_semua = true;  // the world beneath cannot be used while the form is up
  _bangun_pratinjau();
  _bangun();
  _segarkan();
  // Connected last, so the handler finds the view and the figure already built.
  mesin::Putaran::utama().bingkai.sambung(_lingkup, [this](double dt) { _bingkai(dt); });
}

// The frame connection ends before the view is released, because the handler uses the view's
// texture. The figure belongs to the view's scene, so its pointer is cleared first and not deleted
// here.
PembuatAvatar::~PembuatAvatar() {
  _tentang.reset();
  _lingkup.hentikan_semua();
  _pratinjau = nullptr;
  _pandangan.reset();
}

void PembuatAvatar::_bangun_pratinjau() {
  // The preview frame is 4/9 of the window's width. Its texture has half the frame's pixels along
  // each side and is stretched to the frame: on a software rasteriser the multisampled fill is the
  // cost, and a turning figure on a plain background loses nothing visible.
  const int lebar = std::max(64, _jendela.lebar() * 4 / 9 / SKALA_PRATINJAU);
  // A 1280 × 720 window gives a 284 × 360 texture; the floor of 64 keeps a tiny window from asking
  // for an empty one.
  const int tinggi = std::max(64, _jendela.tinggi() / SKALA_PRATINJAU);
  _pandangan = std::make_unique<mesin::Pandangan>(_jendela, lebar, tinggi, 2);
  mesin::Ruang& ruang = _pandangan->ruang();
  auto& env = ruang.lingkungan();
  env.atur_latar(warna_ogre(0x1c2c4f));
  env.atur_ambien(warna_ogre(0xc8d6f0), 0.7f);
  mesin::Matahari m;
  m.pitch = -35 * PI / 180;
  m.yaw = -30 * PI / 180;
  m.bayangan = false;
  env.atur_matahari(m);

  auto& kamera = ruang.kamera();
  kamera.atur_posisi({0, 1.15f, 3.4f});
  kamera.atur_rotasi({-4 * PI / 180, 0, 0});
  kamera.atur_fov(45 * PI / 180);

  _pratinjau = ruang.akar().tambah<Avatar>();
  if (_pratinjau->label_nama) _pratinjau->label_nama->atur_terlihat(false);
  // Half a turn equals the starting value of `_sudut`, so the first frame continues from here
  // without a jump.
  _pratinjau->atur_yaw(PI);
}

void PembuatAvatar::_bangun() {
  using namespace mesin::ui;
  auto& akar = this->akar();
  akar.atur_gaya(Tema::buat());
  Tema::jangkar(akar, Preset::PENUH, 0, 0, 0, 0);

  auto& latar = akar.tambah<Latar>(Warna::hex(0x14203a));
  Tema::jangkar(latar, Preset::PENUH, 0, 0, 0, 0);

  auto& baris = akar.tambah<Baris>(0);
  Tema::jangkar(baris, Preset::PENUH, 0, 0, 0, 0);

  _gambar = &baris.tambah<Gambar>();
  _gambar->pas = false;
  _gambar->melebar = true;
  _gambar->rasio = RASIO_PRATINJAU;
  _gambar->pakai_tekstur(_pandangan->tekstur()->getName());

  auto& panel = baris.tambah<Panel>(Tema::kotak(Warna::hex(0x0f1830), 0));
  panel.melebar = true;
  panel.rasio = 1;
  panel.ukuran_min_kustom = {LEBAR_MIN_PANEL, 0};
  auto& kolom = panel.tambah<Kolom>(10);

  // Header: logo, title, "About".
  auto& kepala = kolom.tambah<Baris>(12);
  auto& logo = kepala.tambah<Gambar>();
  // When the logo cannot be found, the picture stays empty and the form is still built.
  if (auto f = mesin::JalurAset::berkas(Merek::LOGO)) logo.muat(f->string());
  logo.pas = true;
  logo.ukuran_min_kustom = {44, 44};
  auto& judul = kepala.tambah<Label>("Create Your Avatar");
  judul.ukuran_font = 30;
  judul.melebar = true;
  judul.rata_v = Rata::TENGAH;
  _tombol_tentang = &kepala.tambah<Tombol>("About");
  _tombol_tentang->ditekan.sambung(_lingkup, [this] { _buka_tentang(); });

  auto& petunjuk =
      kolom.tambah<Label>(std::string("Pick your look below. Everyone in ") + Merek::NAMA + " will see your avatar.");
  petunjuk.bungkus = true;
  petunjuk.ukuran_font = 18;
  petunjuk.warna = Warna::hex(0xb9c6e0);

  auto& gulir = kolom.tambah<Gulir>();
  gulir.meninggi = true;
  auto& isi = gulir.tambah<Kolom>(12);
  isi.tambah<Label>("Display name");
  _isian_nama = &isi.tambah<Isian>();
  _isian_nama->batas = BATAS_NAMA;
  _isian_nama->petunjuk = "Name shown above your head";
  for (const auto& b : BARIS) {
    isi.tambah<Label>(b.judul);
    auto& alir = isi.tambah<Alir>(8, 8);
    auto& daftar = _tombol[b.kunci];
    for (std::size_t i = 0; i < b.jumlah; ++i) {
      auto& t = alir.tambah<Tombol>(b.isi[i].nama);
      t.ukuran_min_kustom = {120, 54};
      // The handler runs long after this loop has ended, so it captures its own copies of the key
      // and index.
      const std::string kunci = b.kunci;
      const int indeks = static_cast<int>(i);
      t.ditekan.sambung(_lingkup, [this, kunci, indeks] { _pilih(kunci, indeks); });
      // Kept in table order, because `_segarkan` compares a button's place in this list with the
      // chosen value.
      daftar.push_back(&t);
    }
  }

  _pesan = &kolom.tambah<Label>();
  _pesan->bungkus = true;
  _pesan->warna = Warna::hex(0xffcf5c);
  _pesan->tampil = false;

  // The world-entry progress bar, under the message line.
  _bar = &kolom.tambah<Panel>(Tema::kotak({1, 1, 1, 0.12f}, 6));
  _bar->ukuran_min_kustom = {0, 14};
  _bar->tampil = false;
  // A child of the root, not of the bar, so the column's layout does not size it; `_proses` does
  // that each time.
  _isi_bar = &akar.tambah<Latar>(Tema::UTAMA);
  _isi_bar->saring = Saring::TEMBUS;
  _isi_bar->tampil = false;

  auto& bawah = kolom.tambah<Baris>(10);
  bawah.rata = Rata::AKHIR;
  _tombol_batal = &bawah.tambah<Tombol>("Cancel");
  _tombol_batal->ukuran_min_kustom = {140, 60};
  _tombol_batal->tampil = false;
  _tombol_batal->ditekan.sambung(_lingkup, [this] { batal.pancar(); });
  _tombol_simpan = &bawah.tambah<Tombol>(TEKS_MASUK);
  _tombol_simpan->ukuran_min_kustom = {240, 60};
  _tombol_simpan->gaya_normal = Tema::kotak(Tema::UTAMA);
  _tombol_simpan->ditekan.sambung(_lingkup, [this] { _simpan(); });
  _isian_nama->dikirim.sambung(_lingkup, [this](std::string) {
    // Submitting from the name field obeys the same lock as the button, so it cannot confirm again
    // while an earlier confirmation is pending.
    if (!_tombol_simpan->nonaktif) _simpan();
  });
}

// Also clears what an earlier use left behind: the locked button, the message and the progress
// bar. The refresh comes last because it reads the new `cfg`.
void PembuatAvatar::isi(const std::string& nama, const CfgAvatar& av, bool di_dunia) {
  cfg = Avatar::rapikan(av.json());
  _isian_nama->atur_teks(nama);
  _isian_nama->dapat_diubah = !di_dunia;
  _tombol_batal->tampil = di_dunia;
  _tombol_simpan->teks = di_dunia ? TEKS_SIMPAN : TEKS_MASUK;
  _tombol_simpan->nonaktif = false;
  _pesan->tampil = false;
  atur_kemajuan(-1);
  _segarkan();
}

void PembuatAvatar::tampilkan_pesan(const std::string& teks, bool bisa_ulang) {
  _pesan->atur_teks(teks);
  _pesan->tampil = true;
  // Passing true also unlocks the button that `_simpan` disabled, which is how the owner lets the
  // user try again.
  _tombol_simpan->nonaktif = !bisa_ulang;
}

// Only stores the value and switches visibility; the width of the fill follows in `_proses`.
void PembuatAvatar::atur_kemajuan(float f) {
  _kemajuan = f;
  _bar->tampil = f >= 0;
  _isi_bar->tampil = f >= 0;
}

void PembuatAvatar::_segarkan() {
  if (_pratinjau) _pratinjau->terapkan(cfg);
  for (const auto& b : BARIS) {
    const int dipilih = cfg.nilai(b.kunci);
    auto& daftar = _tombol[b.kunci];
    for (std::size_t i = 0; i < daftar.size(); ++i) {
      const bool ya = static_cast<int>(i) == dipilih;
      const auto k = ya ? Tema::kotak(Tema::UTAMA, 8, {1, 1, 1, 1}, 4)
                        : Tema::kotak({0.15f, 0.2f, 0.32f, 1}, 8, {1, 1, 1, 0.15f}, 1);
      // All three states get the same box, so hovering or pressing does not hide which entry is
      // chosen.
      daftar[i]->gaya_normal = k;
      daftar[i]->gaya_sorot = k;
      daftar[i]->gaya_tekan = k;
    }
  }
}

void PembuatAvatar::_pilih(const std::string& kunci, int i) {
  // An unknown key yields null and leaves the record as it was, though the figure still waves.
  if (int* m = cfg.medan(kunci)) *m = i;
  cfg = Avatar::rapikan(cfg.json());
  _lambai = LAMA_LAMBAI;
  _segarkan();
}

void PembuatAvatar::_simpan() {
  const std::string nama = rapikan_nama(_isian_nama->teks());
  if (nama.empty()) {
    tampilkan_pesan(TEKS_TANPA_NAMA, true);
    return;
  }
  // Locked before the signal goes out, so a receiver that reports a failure at once can unlock it
  // and that stays in force.
  _tombol_simpan->nonaktif = true;
  selesai.pancar(nama, cfg);
}

void PembuatAvatar::_buka_tentang() {
  if (_tentang) return;
  _tentang = std::make_unique<Tentang>();
  _tentang->ditutup.sambung(_lingkup, [this] { _tentang.reset(); });
}

float PembuatAvatar::yaw_pratinjau() const { return _sudut; }

void PembuatAvatar::_proses() {
  // The progress bar's fill is laid over the bar's own rectangle of the last layout.
  if (_kemajuan >= 0 && _bar && _isi_bar) {
    const auto& r = _bar->persegi();
    const float f = std::clamp(_kemajuan, 0.0f, 1.0f);
    _isi_bar->atur_jangkar(Preset::KIRI_ATAS);
    // Inset by 2 pixels on each side: a bar 400 wide at 0.5 gets a fill of 198. Values above 1
    // were clamped, so the fill never leaves the bar.
    _isi_bar->offset = {r.x + 2, r.y + 2, r.x + 2 + (r.w - 4) * f, r.y + r.h - 2};
  }
}

void PembuatAvatar::_bingkai(double dt) {
  // The offscreen view draws only while the form is shown, and then every second frame: a figure
  // turning at 0.5 rad/s looks the same at half the rate, for half the cost.
  if (_tampil_lalu != tampil) {
    _tampil_lalu = tampil;
    // The About layer is separate from this form, so hiding the form has to close it too.
    if (!tampil) _tentang.reset();
  }
  // The counter advances only while the form is shown, since the test stops at a false `tampil`.
  if (auto* rt = _pandangan->tekstur()->getBuffer()->getRenderTarget())
    rt->setActive(tampil && (++_nomor_bingkai % 2) == 0);
  if (!_pratinjau) return;
  // The angle is kept here: reading it back from the node's rotation would wrap it.
  _sudut += LAJU_PUTAR * static_cast<float>(dt);
  // Only the applied yaw is wrapped to [-π, π]: after 10 s `_sudut` is about 8.14 and the figure
  // gets about 1.86.
  _pratinjau->atur_yaw(std::remainder(_sudut, 2 * PI));
  if (_lambai > 0) {
    // Counts down in frame time, so a new pick during a wave restarts the full length and does not
    // add to it.
    _lambai -= static_cast<float>(dt);
    _pratinjau->anim = "lambai";
  } else {
    _pratinjau->anim = "diam";
  }
}

}  // namespace skrip
