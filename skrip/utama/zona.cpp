// The zone machinery of the main controller: the scan, the panels, the choices, coins and
// missions. Zones are records of the world's list, scanned on a countdown; no physics triggers.
#include <cmath>

#include "mesin/inti/sistem.hpp"
#include "skrip/hud.hpp"
#include "skrip/jaringan.hpp"
#include "skrip/merek.hpp"
#include "skrip/pemain_lokal.hpp"
#include "skrip/utama.hpp"

namespace skrip {

namespace at = aturan;

namespace {

std::vector<std::string> teks_tombol(const auto& tabel) { return std::vector<std::string>(tabel.begin(), tabel.end()); }

std::string host_meet() { return at::host_dari(Dunia::BASIS_MEET); }
std::string pola_meet() { return Dunia::MEET(""); }

}  // namespace

// ---- Scan ---------------------------------------------------------------------------------------

void Utama::_scan_zona() {
  // Compares the zone the player stands in with the one seen last and acts on a change. _zona_kini
  // holds that zone's key, an empty text outside the zones, or DIPILIH while a panel is held after
  // a choice. The key is made from kind and place, so it does not depend on the index in the list.
  const Ogre::Vector3 p = pemain->posisi();
  const int i = at::zona_penahan(dunia->zona, p);
  const std::string kunci = i < 0 ? std::string() : at::kunci_zona(dunia->zona[i].jenis, dunia->zona[i].pos);
  if (_zona_kini == at::DIPILIH) {
    const bool gerak = at::bergerak(pemain->kecepatan(), p, _pos_lalu);
    _pos_lalu = p;
    if (!gerak) return;
    // The first movement ends the hold. _zona_kini is still DIPILIH here, so the comparison below
    // sees a change and opens the panel of the zone the player is now in.
    hud->tutup_panel();
  }
  if (kunci == _zona_kini) return;
  _zona_kini = kunci;
  if (i < 0) {
    hud->tutup_panel();
    return;
  }
  _buka_panel(dunia->zona[i]);
}

void Utama::_buka_panel(const Zona& z) {
  // The id handed to the HUD is the one _on_pilih() gets back, and in two cases it is not the
  // zone's kind: a kiosk asks as "acara" and a booth as "meet".
  const std::string& j = z.jenis;
  if (j == "lift") {
    std::vector<std::string> kode;
    for (int n = 0; n < static_cast<int>(Dunia::LANTAI.size()); ++n) kode.push_back(Dunia::kode_lantai(n));
    hud->tampilkan_pilihan("lift", at::judul_lift(Dunia::kode_lantai(z.lantai), Dunia::LANTAI[z.lantai].nama), kode,
                           z.lantai);
  } else if (j == "kios") {
    _misi("hall");
    if (!acara || acara->daftar.empty()) {
      hud->tampilkan_info(at::TANPA_ACARA_KIOS);
    } else {
      std::vector<std::string> judul;
      for (const auto& a : acara->daftar) judul.push_back(a.judul_kios());
      hud->tampilkan_pilihan("acara", at::JUDUL_KIOS, judul, _idx_acara);
    }
  } else if (j == "booth") {
    _meet_kini = z;
    hud->tampilkan_pilihan("meet", at::judul_booth(z.info), teks_tombol(at::TOMBOL_BOOTH));
  } else if (j == "meet") {
    _meet_kini = z;
    hud->tampilkan_pilihan("meet", at::judul_meet(z.judul, z.url, z.ruang, host_meet()), teks_tombol(at::TOMBOL_MEET));
  } else if (j == "kursi") {
    hud->tampilkan_pilihan("kursi", at::JUDUL_KURSI, teks_tombol(at::TOMBOL_KURSI));
  } else if (j == "asisten") {
    _misi("concierge");
    hud->tampilkan_pilihan("asisten", at::judul_asisten(nama), teks_tombol(at::TOMBOL_ASISTEN));
  } else if (j == "toko") {
    if (zema) {
      auto& daftar = zema->toko_dikunjungi;
      // A second visit to the same store adds nothing; the third different one brings the list to
      // 3 and completes the mission. The name is appended here and not by the wallet, so the save
      // has to follow here too.
      if (std::find(daftar.begin(), daftar.end(), z.nama) == daftar.end()) {
        daftar.push_back(z.nama);
        zema->simpan();
      }
      if (daftar.size() >= 3) _misi("toko");
    }
    hud->tampilkan_info(at::info_toko(z.nama, Dunia::kode_lantai(z.lantai), Dunia::LANTAI[z.lantai].nama));
  } else if (j == "gudang") {
    hud->tampilkan_info(at::info_gudang());
  } else if (j == "papan") {
    _papan_kini = z.id;
    hud->tampilkan_pilihan("papan", at::JUDUL_PAPAN, teks_tombol(at::TOMBOL_PAPAN));
  }
}

void Utama::_tahan_panel() {
  // Holds the panel until the player moves. The position is taken at the time of the call, so a
  // caller that moves the player does it first and the new place becomes the reference.
  _zona_kini = at::DIPILIH;
  _pos_lalu = pemain ? pemain->posisi() : Ogre::Vector3::ZERO;
}

// ---- Choices ------------------------------------------------------------------------------------

void Utama::_on_pilih(const std::string& id, int i) {
  if (!hud || !pemain || !dunia) return;
  const float T = Dunia::TINGGI_LANTAI;
  const int jumlah_lantai = static_cast<int>(Dunia::LANTAI.size());
  auto log_lantai = [&](int n) {
    hud->tambah_log(at::isi_teks("Level %s: %s", {Dunia::kode_lantai(n), Dunia::LANTAI[n].nama}));
  };

  if (id == "lift") {
    if (i >= 0 && i < jumlah_lantai) {
      // The time stamp keeps _cek_koin() from taking an arrival on L1 by lift for an escalator
      // ride.
      _lift_terakhir = _sekarang();
      const Ogre::Vector3 p = pemain->posisi();
      pemain->pindah_ke({p.x, i * T + 0.3f, p.z});
      log_lantai(i);
    }
  } else if (id == "gerak") {
    if (i >= 0 && i < static_cast<int>(at::GERAK_KERJA.size())) pemain->emote = at::GERAK_KERJA[i].id;
  } else if (id == "keluar") {
    if (i == 0) {
      _keluar_akun();
      return;
    }
  } else if (id == "asisten") {
    switch (i) {
      case 0:
        _lift_terakhir = _sekarang();
        pemain->pindah_ke({-3.5f, 1 * T + 0.3f, -9.0f});
        hud->tambah_log("AI Concierge: welcome to L1 Solutions.");
        break;
      case 1:
        pemain->pindah_ke(Dunia::ASAL_HALL + Ogre::Vector3(21.5f, 0.3f, 0));
        hud->tambah_log("AI Concierge: this is the Event Hall, the event kiosk is by the door.");
        break;
      case 2:
        pemain->pindah_ke(dunia->kantor_pintu + Ogre::Vector3(0, 0.3f, 0));
        hud->tambah_log("AI Concierge: welcome to Telvira Office on L7.");
        break;
      case 3:
        for (int n = 0; n < jumlah_lantai; ++n) log_lantai(n);
        break;
      case 4:
        _on_minta_misi();
        // The mission panel just opened would be closed by the common ending, so this case leaves
        // early; _on_minta_misi() has set the hold itself.
        return;
      case 5:
        _lift_terakhir = _sekarang();
        pemain->pindah_ke({0, Dunia::TERTUTUP * T + 0.3f, 11.5f});
        hud->tambah_log("AI Concierge: welcome to the Rooftop, enjoy the view.");
        break;
      default:
        break;
    }
  } else if (id == "papan") {
    if (i >= 0 && i < static_cast<int>(at::TOMBOL_PAPAN.size())) {
      dunia->tulis_papan(_papan_kini, _isi_papan(i));
      pemain->emote = "presentasi";
    }
  } else if (id == "meet") {
    if (_meet_kini && i == 0) {
      _meet_terakhir = url_meet(*_meet_kini, true);
      _misi("meet");
      if (!luring) mesin::Sistem::buka_url(_meet_terakhir);
      pemain->emote = "telepon";
      hud->tambah_log(at::isi_teks("Opening Telvira Meet: %s", {_meet_kini->judul}));
    } else if (_meet_kini && i == 1) {
      _meet_terakhir = url_meet(*_meet_kini, false);
      if (!luring) mesin::Sistem::salin(_meet_terakhir);
      hud->tambah_log("Invite link copied.");
    }
  } else if (id == "kursi") {
    // The chair is searched for now, from where the player stands, and the yaw turns the avatar to
    // the direction kept in the zone. Index 0 types and counts as work, index 1 just sits.
    if (const Zona* z = _zona_terdekat("kursi"); z && (i == 0 || i == 1)) {
      pemain->pindah_ke(z->pos + Ogre::Vector3(0, 0.1f, 0));
      pemain->avatar->atur_yaw(z->hadap);
      pemain->emote = i == 0 ? "ketik" : "duduk";
      if (i == 0) _misi("kerja");
    }
  } else if (id == "acara") {
    if (acara && i >= 0 && i < static_cast<int>(acara->daftar.size())) {
      _idx_acara = i;
      dunia->isi_acara(acara->daftar[i]);
      hud->tambah_log(at::isi_teks("Event Hall: %s", {acara->daftar[i].judul}));
    }
  }
  // The hold comes last because it records the position after any move made above. It also keeps
  // the next scan from opening the panel of a zone the choice has put the player into.
  hud->tutup_panel();
  _tahan_panel();
}

void Utama::_on_minta_kerja() {
  if (!hud) return;
  std::vector<std::string> teks;
  for (const auto& g : at::GERAK_KERJA) teks.push_back(g.teks);
  hud->tampilkan_pilihan("gerak", at::JUDUL_GERAK, teks);
  // This panel belongs to no zone; the hold is what lets the scan close it once the player moves.
  _tahan_panel();
}

void Utama::_on_minta_misi() {
  if (!hud || !zema) return;
  hud->tampilkan_info(zema->ringkasan());
  _tahan_panel();
}

const Zona* Utama::_zona_terdekat(const std::string& jenis) const {
  if (!dunia || !pemain) return nullptr;
  const Ogre::Vector3 p = pemain->posisi();
  const Zona* terbaik = nullptr;
  float jarak = 0;
  for (const auto& z : dunia->zona) {
    if (z.jenis != jenis) continue;
    const float d = p.distance(z.pos);
    // The first match is taken without comparing, so the starting 0 in jarak is not used. On equal
    // distances the earlier zone stays.
    if (!terbaik || d < jarak) {
      terbaik = &z;
      jarak = d;
    }
  }
  return terbaik && jarak < at::JARAK_TERDEKAT ? terbaik : nullptr;
}

std::string Utama::url_meet(const Zona& z, bool dengan_nama) const {
  return at::url_meet(pola_meet(), z.url, z.ruang, dengan_nama, nama);
}

std::string Utama::_isi_papan(int i) const {
  static const std::vector<DataAcara> kosong;
  // The local player is not in lain, hence the added 1; an empty list stands in while there is no
  // feed.
  return at::isi_papan(i, acara ? acara->daftar : kosong, static_cast<int>(lain.size()) + 1, host_meet(), Merek::NAMA);
}

// ---- Missions and coins -------------------------------------------------------------------------

void Utama::_misi(const std::string& id) {
  if (!zema) return;
  auto m = zema->selesai(id);
  // Nothing comes back for a mission already done today, so callers may report the same id
  // repeatedly without a second reward or log line.
  if (!m) return;
  if (hud) {
    hud->tambah_log(at::isi_teks("Mission complete: %s  +%d ZEMA", {m->teks, std::to_string(m->hadiah)}));
    hud->set_koin(static_cast<int>(zema->saldo));
  }
}

void Utama::_cek_koin(double delta) {
  _koin_jeda -= delta;
  if (_koin_jeda > 0) return;
  _koin_jeda = at::JEDA_KOIN;
  if (!zema) return;
  const Ogre::Vector3 p = pemain->posisi();
  for (auto& k : dunia->koin) {
    if (!k.figur || !k.figur->terlihat()) continue;
    // The reference point lies 1.0 below the figure, so a coin floating at height 1.6 is compared
    // at 0.6.
    if (p.distance(k.figur->posisi_dunia() - Ogre::Vector3(0, 1.0f, 0)) >= at::JARAK_KOIN) continue;
    if (!zema->ambil_koin(k.id)) continue;
    k.figur->atur_terlihat(false);
    hud->set_koin(static_cast<int>(zema->saldo));
    hud->tambah_log("+1 ZEMA coin");
    if (zema->koin_ambil.size() >= 10) _misi("koin10");
  }
  // Being on L1 is taken as the ride, unless a lift or concierge jump was stamped within the last
  // 4 seconds.
  if (at::di_pita_l1(p, Dunia::R_GEDUNG, Dunia::TINGGI_LANTAI) && _sekarang() - _lift_terakhir > 4.0)
    _misi("eskalator");
}

void Utama::_on_acara(const std::vector<DataAcara>& daftar) {
  // A shorter list can leave the chosen index past its end: index 1 with one event left falls back
  // to 0. An empty list also gives 0, and the world gets a blank event.
  if (_idx_acara >= static_cast<int>(daftar.size())) _idx_acara = 0;
  if (dunia) dunia->isi_acara(daftar.empty() ? DataAcara{} : daftar[_idx_acara]);
  // Forgetting the zone makes the next scan open the panel anew, so a player at the kiosk gets the
  // new titles.
  _zona_kini.clear();
}

}  // namespace skrip
