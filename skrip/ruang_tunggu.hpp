#pragma once
// The waiting room: a small open square where signed-in players walk and see each other, while the
// city itself is not built yet. It connects through the network object, moves the local player with
// the arrow keys (or WASD) and shows everyone else as a capsule with a name above it.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "mesin/fisika/badan_karakter.hpp"
#include "mesin/fisika/dunia_fisika.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/inti/putaran.hpp"

namespace skrip {

class RuangTunggu : public mesin::Adegan {
 public:
  static constexpr double JEDA_KIRIM = 0.1;       // movement is sent at most this often
  static constexpr double JEDA_SAMBUNG_ULANG = 2.0;
  static constexpr float KECEPATAN_JALAN = 3.5f;
  static constexpr float KECEPATAN_LARI = 7.0f;
  static constexpr float KECEPATAN_PUTAR = 2.2f;  // radians per second

  explicit RuangTunggu(mesin::Jendela& jendela);
  ~RuangTunggu() override;

 private:
  struct Pemain {
    mesin::Simpul* tubuh = nullptr;
    std::string nama;
    Ogre::Vector3 sasaran = Ogre::Vector3::ZERO;
    float yaw = 0;
  };

  void _bangun_alun_alun();
  mesin::Tugas<> _sambung();
  void _tik(double dt);
  void _bingkai(double dt);
  void _gambar_nama();

  void _on_snapshot(const nlohmann::json& daftar);
  void _on_masuk(const nlohmann::json& rekaman);
  void _terapkan(const nlohmann::json& rekaman);
  void _hapus_semua();

  mesin::Jendela& _jendela;
  mesin::Ruang& _ruang;
  mesin::Simpul* _akar = nullptr;
  mesin::DuniaFisika _fisika;
  std::unique_ptr<mesin::BadanKarakter> _badan;
  mesin::Simpul* _tubuh = nullptr;
  float _yaw = 0;
  std::string _nama;
  std::string _status;
  std::map<int, bool> _tombol;
  std::map<std::string, Pemain> _lain;
  double _hitung_kirim = 0;
  std::string _kiriman_terakhir;
  std::string _anim = "diam";
  mesin::Lingkup _lingkup;  // last: its tasks and subscriptions end first
};

}  // namespace skrip
