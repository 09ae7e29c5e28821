#pragma once
// The world: one node that builds the whole city as its descendants, and keeps the interaction
// zones (`zona`) and coin spots (`koin`) that the controller scans while the user walks about.
//
// Adding an area:
//   1. Its code lives in its own file skrip/dunia/<area>.cpp (already listed in skrip/CMakeLists.txt)
//      and its members are declared in its own block below, nowhere else.
//   2. A build step is one row of `LANGKAH` (skrip/dunia/dunia.cpp), in the fixed order; a step is a
//      member without arguments, so an area that needs its centre gets a small `_langkah_*` wrapper.
//   3. Pieces are made with the shape builders (skrip/dunia/bentuk.cpp): shared materials from
//      `_bahan`, collision only where the player must be stopped. Everything under the world node
//      is merged into static batches after the last step; anything that later moves, changes or is
//      removed goes under a group made with `_grup_gerak` (or is otherwise marked dynamic).
//   4. Moving things register a per-frame hook with `_tiap_bingkai`.
//   5. Zones are appended to `zona` in building order (see `Zona`).
#include <OgreVector.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <OgreMaterial.h>

#include "mesin/fisika/dunia_fisika.hpp"
#include "mesin/grafis/gabungan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/label_gabungan.hpp"
#include "mesin/grafis/semprot.hpp"
#include "mesin/grafis/simpul.hpp"
#include "skrip/acara.hpp"

namespace skrip {

// One row of the storey table.
struct Lantai {
  const char* nama;
  const char* subjudul;
  const char* warna;
};

// A district centre, kept in table order (the order of every loop over districts).
struct Distrik {
  const char* kunci;
  Ogre::Vector3 pusat;
};

// A sports court: its kind and ring angle in degrees.
struct Lapangan {
  const char* jenis;
  float sudut_derajat;
};

// An interaction zone. Fields that a kind does not use keep their defaults.
struct Zona {
  std::string jenis;  // "lift", "toko", "meet", "asisten", "kursi", "papan", "kios", "booth", "gudang"
  Ogre::Vector3 pos = Ogre::Vector3::ZERO;  // x, z the middle; y the floor height of its storey
  float r = 0;                              // horizontal radius
  int lantai = 0;                           // "lift", "toko"
  std::string nama;                         // "toko"
  std::string ruang;                        // "meet", "booth"
  std::string judul;                        // "meet", "booth"
  std::string url;                          // "meet" of the event stage; empty when none
  bool acara = false;                       // event zones, replaced with the event shown in the hall
  std::string info;                         // "booth"
  std::string id;                           // "papan"
  float hadap = 0;                          // "kursi": yaw a seated figure takes
};

// A collectable coin spot: "k" followed by its index, and the coin's figure.
struct TitikKoin {
  std::string id;
  mesin::Simpul* figur = nullptr;
};

class LaluLintas;
class Udara;

class Dunia : public mesin::Simpul {
 public:
  // ---- Constants -------------------------------------------------------------------------------
  static constexpr float TINGGI_LANTAI = 4.0f;
  static constexpr float R_GEDUNG = 17.8f;
  static constexpr float ATRIUM = 9.0f;
  static constexpr float R_KORIDOR = 12.2f;
  static constexpr float ESK_Z = 6.8f;
  static inline const Ogre::Vector3 LIFT_MALL{8.58f, 0, -11.81f};
  static inline const Ogre::Vector3 MENARA{0, 0, 0};
  static constexpr int TERTUTUP = 8;
  static constexpr int JUMLAH_LANTAI = 9;
  static constexpr const char* LOGO = "aset/merek/telvira-logo.png";
  static inline const Ogre::Vector3 TITIK_MUNCUL{0, 0, 24};
  static inline const Ogre::Vector3 ASAL_GUDANG{0, 0, -60};
  static inline const Ogre::Vector3 ASAL_HALL{-50, 0, 48};
  static constexpr float R_LINGKAR = 44.5f;
  static constexpr float R_LAPANGAN = 70.0f;
  static constexpr float SEL_GABUNGAN = mesin::SEL_GABUNGAN_KOTA;

  static const std::array<Lantai, JUMLAH_LANTAI> LANTAI;
  static const std::array<Distrik, 8> DISTRIK;
  static const std::array<Lapangan, 4> LAPANGAN;

  // "GF" for 0, "L1" … "L8" otherwise.
  static std::string kode_lantai(int n);
  // The meeting link for a room: the meeting service's base address, "/join?room=", the room.
  static std::string MEET(std::string_view ruang);
  static inline std::string BASIS_MEET = "https://meet.telvira.id";  // a setting: the service's base
  // The centre of a district by key (the origin for an unknown key).
  static Ogre::Vector3 pusat_distrik(std::string_view kunci);

  // The zone of `daftar` that holds point p: |dy| <= 1.5 and horizontal distance <= r; of several
  // the nearest wins, on a tie the earlier one. -1 when none.
  static constexpr float TINGGI_ZONA = 1.5f;
  static int cari_zona(const std::vector<Zona>& daftar, const Ogre::Vector3& p);
  const Zona* zona_di(const Ogre::Vector3& p) const;

  // ---- Construction ----------------------------------------------------------------------------
  // Made as a child of the scene's root: `akar.tambah<Dunia>(fisika)`, then `bangun()` once, in
  // the frame it enters the scene. Solid pieces go into `fisika`, which must outlive the world.
  Dunia(mesin::Ruang& ruang, mesin::DuniaFisika& fisika);
  ~Dunia() override;

  // Runs every build step in order, then merges what never moves into static batches and puts
  // every solid piece where its node ended up. Only the first call builds.
  void bangun();
  bool sudah_dibangun() const { return _dibangun; }
  // True one frame after building, when the left-alignment pass has run.
  bool sudah_rata() const { return _sudah_rata; }

  // One build step: a name (for timings and logs) and a member without arguments.
  struct Langkah {
    const char* nama;
    void (Dunia::*jalankan)();
  };
  static const std::array<Langkah, 18> LANGKAH;
  // Seconds each step took in the last `bangun` (same order as LANGKAH), and the batching.
  const std::vector<std::pair<std::string, double>>& waktu_langkah() const { return _waktu_langkah; }
  mesin::HasilGabung hasil_gabung() const { return _hasil_gabung; }
  mesin::HasilGabungLabel hasil_gabung_label() const { return _hasil_gabung_label; }

  mesin::DuniaFisika& fisika() { return *_fisika; }

  // Moving things: `fn(dt)` runs every frame from `perbarui`, in registration order.
  void _tiap_bingkai(std::function<void(double)> fn);
  void perbarui(double dt);
  // A group under `induk` (the world when null) kept out of static batching: for pieces that
  // move, change or are removed after building.
  mesin::Simpul* _grup_gerak(const std::string& nama, mesin::Simpul* induk = nullptr);

  // ---- Members other parts read ----------------------------------------------------------------
  std::vector<Zona> zona;
  std::vector<TitikKoin> koin;
  Ogre::Vector3 kantor_pintu = Ogre::Vector3::ZERO;
  Ogre::Vector3 kantor_rapat = Ogre::Vector3::ZERO;
  std::map<std::string, mesin::Label*> _papan_teks;
  std::vector<mesin::Simpul*> _daun_pintu;
  void _satukan_daun(mesin::Simpul& gerak);
  mesin::Jala* _sensor_pintu = nullptr;

  // ---- World frame (skrip/dunia/dunia.cpp) -----------------------------------------------------
  // The one plain material per colour and emission: albedo `warna`, roughness 0.9.
  Ogre::MaterialPtr _bahan(const std::string& warna, float nyala = 0);
  // A new glass material on every call: alpha `alfa`, emission `nyala`, both faces.
  Ogre::MaterialPtr _bahan_kaca(const std::string& warna, float alfa, float nyala);
  void _lingkungan();
  void _tanah();
  void _rata_kiri(mesin::Label* label);
  void _rapikan_kiri();
  std::size_t jumlah_bahan() const { return _mat.size(); }

  // ---- Shape builders (skrip/dunia/bentuk.cpp) -------------------------------------------------
  // Every builder adds to `induk`, or to the world node when it is null. A solid piece is a node
  // at `pos` holding the mesh at its origin and a static body of the piece's size; that node is
  // returned, so turning or scaling it turns both (bodies take their node's final placement at the
  // end of `bangun`; after that call `_fisika->selaraskan`).
  mesin::Simpul* _kotak(const Ogre::Vector3& ukuran, const Ogre::Vector3& pos, const std::string& warna,
                        bool padat = true, float nyala = 0, mesin::Simpul* induk = nullptr);
  mesin::Simpul* _silinder(float r_atas, float r_bawah, float tinggi, const Ogre::Vector3& pos,
                           const std::string& warna, bool padat = false, float nyala = 0,
                           mesin::Simpul* induk = nullptr);
  mesin::Jala* _halus(float r_atas, float r_bawah, float tinggi, const Ogre::Vector3& pos, const std::string& warna,
                      mesin::Simpul& induk, const Ogre::Vector3& skala = Ogre::Vector3::UNIT_SCALE, float nyala = 0);
  mesin::Jala* _cincin(float r, float tebal, const Ogre::Vector3& pos, const std::string& warna, float nyala = 2.0f,
                       mesin::Simpul* induk = nullptr);
  mesin::Jala* _pita(float r, float tebal, const Ogre::Vector3& pos, const std::string& warna,
                     mesin::Simpul* induk = nullptr, float nyala = 0);
  mesin::Jala* _bola(float r, const Ogre::Vector3& pos, const std::string& warna, float nyala = 0,
                     mesin::Simpul* induk = nullptr);
  mesin::Jala* _batang(const Ogre::Vector3& dari, const Ogre::Vector3& ke, float r, const std::string& warna,
                       mesin::Simpul* induk = nullptr, float nyala = 0);
  // Font size `ukuran` at 0.01 m per pixel, outline 12 px #10162a, white, centred.
  mesin::Label* _tulisan(const std::string& teks, const Ogre::Vector3& pos, int ukuran, bool putar = false,
                         float rot_y = 0, mesin::Simpul* induk = nullptr);
  mesin::Jala* _logo(mesin::Simpul* induk, const Ogre::Vector3& pos, float ukuran, float rot = 0, float nyala = 0.4f);
  void _lantai(const Ogre::Vector3& ukuran, const Ogre::Vector3& pos, const std::string& tekstur,
               const std::string& warna = "#ffffff", float ulang = 0.25f);
  void _kaca(const Ogre::Vector3& ukuran, const Ogre::Vector3& pos, bool padat = true, mesin::Simpul* induk = nullptr);
  void _pelat_cincin(float r1, float r2, float y, float tebal, const std::string& warna,
                     const std::string& tekstur_warna = "", bool padat = true, const std::string& tekstur = "marmer");
  // Ring angles in radians.
  void _busur_kotak(float r, float a0, float a1, float y, float h, float tebal, const std::string& warna,
                    float nyala = 0, bool padat = false);
  // Footprint ukuran.x along X by ukuran.y along Z.
  void _pelat_bulat(mesin::Simpul* induk, const Ogre::Vector3& pos, const Ogre::Vector2& ukuran, float tebal, float r,
                    const std::string& warna, float nyala = 0);
  void _padat(mesin::Simpul* induk, const Ogre::Vector3& ukuran, const Ogre::Vector3& pos);
  void _cincin_datar(float r1, float r2, float y, const std::string& warna, float nyala = 0);
  static Ogre::Vector3 _di_cincin(float a, float r, float y);
  // Yaws at ring angle a: local +Z radially outward, and toward the axis.
  static float _yaw_keluar(float a);
  static float _yaw_ke_pusat(float a);
  // Textured surfaces: "aset/tekstur/<nama>.jpg" from the asset cache; the tint alone when missing.
  Ogre::MaterialPtr _bahan_tekstur(const std::string& tekstur, const std::string& warna, float skala, float kekasaran);
  Ogre::MaterialPtr _bahan_logo(float nyala);

  // ---- Plaza and shared set pieces (skrip/dunia/plaza.cpp) ------------------------------------
  void _plaza();
  void _jalan(const Ogre::Vector3& dari, const Ogre::Vector3& ke, float lebar = 6.0f);
  void _bangku(const Ogre::Vector3& p, float yaw);
  void _papan(const std::string& judul, const std::string& subjudul, const Ogre::Vector3& p);
  void _air_mancur(const Ogre::Vector3& c, float s);
  mesin::Semprot* _semprot(const Ogre::Vector3& pos, float tinggi, float sebaran, int jumlah,
                           mesin::Simpul* induk = nullptr);
  mesin::Jala* _kubah(const Ogre::Vector3& p, float r, float k = 0.55f, mesin::Simpul* induk = nullptr);
  Ogre::MaterialPtr _bahan_surya();
  mesin::Simpul* _jembatan(const Ogre::Vector3& a, const Ogre::Vector3& b, const std::string& aksen = "#4ff0ff");
  float _pod(const Ogre::Vector3& c, float r, int n, const std::string& aksen);
  mesin::Simpul* robot_pemandu();
  void _maskot(mesin::Simpul& b);
  void _busur(const Ogre::Vector3& c, float r, float a0_derajat, float a1_derajat, float tebal,
              const std::string& warna, mesin::Simpul& induk);

  // ---- Mall tower structure (skrip/dunia/menara.cpp) ------------------------------------------
  void _mall();
  void _pagar_atrium(int n, float y);
  std::vector<Ogre::Vector2> _celah(int n);
  void _gedung_luar();
  void _pintu_otomatis();
  void _pintu_geser(mesin::IdBadan badan, const std::vector<mesin::Simpul*>& daun, mesin::Jala* sensor, bool buka);
  static float _sudut_slot(int i);
  // The local player's body, set by whoever places the player: the entrance and lift doors open
  // for it alone (0: nobody yet).
  mesin::IdBadan badan_pemain = 0;
  // The tower's own static pieces, merged into batches of their own spanning the whole tower:
  // from inside it most of it is in view, so one batch per material beats one per ground cell.
  mesin::Simpul* _menara = nullptr;
  void _ke_menara(std::size_t dari);  // moves the world's children from index `dari` into `_menara`
  std::size_t _awal_pintu = 0;        // the world's first child made by the entrance steps
  // Each enclosed storey's store interiors, batched on their own and drawn only while the eye can
  // see into that storey: the fronts, railings, slabs and façade stay in the batches above.
  // From inside the tower: its own storey and the next ones, and across the atrium those whose
  // interiors a sightline over the far fronts' floor edge still reaches; from the roof the same
  // through the skylight; from outside every storey (the tinted glass lets them show from far
  // off), each storey's batches culled by the camera on their own.
  static std::array<bool, TERTUTUP> lantai_terlihat(const Ogre::Vector3& mata);
  // Outside the tower and not over its roof: every storey shows, and a set of batches per band of
  // storeys (`_dalam_pita`) draws them instead of each storey's. The office storey on top, the
  // heaviest, is a band of its own: from the ground it is mostly out of view.
  static bool di_luar_menara(const Ogre::Vector3& mata);
  static constexpr std::array<int, 2> AWAL_PITA_DALAM{0, TERTUTUP - 1};  // each band's first storey
  std::array<mesin::Simpul*, TERTUTUP> _dalam_lantai{};
  std::array<mesin::Simpul*, AWAL_PITA_DALAM.size()> _dalam_pita{};
  // A storey's interior pieces of the palette's one material (most of its triangles: stools,
  // lamps, cups, robots) are batched twice: in ring sectors for the eye's own storey (`_dalam_dekat`),
  // so that the camera culls the sectors behind it and the far copies take over across the ring;
  // and whole, the small round ones left out, from the round shapes' far copies of level
  // `JENJANG_DALAM_JAUH` for the storeys seen across the atrium (`_dalam_jauh`), never nearer than
  // about that level's distance, in as few draws as before. The other pieces keep one set per
  // storey, always drawn with it. The band sets, seen from outside behind the façade's tinted
  // glass, are made as the far sets, from the coarser copies of `JENJANG_PITA_DALAM` (their 3 cm
  // are under a pixel from the forecourt; the interiors are at least 8 m off through the doorway).
  static constexpr int SEKTOR_DALAM = 8;
  static constexpr std::size_t JENJANG_DALAM_JAUH = 1, JENJANG_PITA_DALAM = 2;
  static constexpr float UKURAN_KECIL_DALAM = 0.6f;  // a piece's world diagonal, metres
  // Whether a piece of a storey's interior is a small round one (of the palette's material).
  static bool kecil_dalam(const mesin::Jala& j, float diagonal);
  // The sector of a point relative to the tower's axis, by its ring angle.
  static int sektor_dalam(const Ogre::Vector3& p);
  std::array<mesin::Simpul*, TERTUTUP> _dalam_dekat{}, _dalam_jauh{};
  // Boxes in the tower's frame where the eye may stand, those outside the tower first: each of
  // the tower's batches (and the bands') keeps per box the faces that face some point of it, and
  // draws from the box the eye is in those alone (Gabungan's eye regions; the rest turn their
  // backs to the eye, so the picture is the same).
  static const std::vector<mesin::geometri::Batas>& wilayah_mata();
  static constexpr std::size_t SEKTOR_LUAR = 8;
  static constexpr std::array<float, 2> TINGGI_WILAYAH_LUAR{0, 6};
  static constexpr std::size_t WILAYAH_LUAR = SEKTOR_LUAR * (TINGGI_WILAYAH_LUAR.size() - 1);
  static constexpr float R_WILAYAH_LUAR = 75.0f;
  static constexpr float R_WILAYAH_ATAP = 30.0f, TINGGI_WILAYAH_ATAP = 60.0f;
  static constexpr float TEPI_WILAYAH = 1.0f;  // metres every box reaches past its own tiling
  // The box of `wilayah_mata` an eye (the tower's frame) stands in, inside ones first; -1: none.
  static int wilayah_dari(const Ogre::Vector3& mata);
  std::vector<mesin::Berwilayah> _berwilayah;
  void _ke_dalam_lantai(int n, std::size_t dari);  // the store groups from child `dari` on
  void _gabung_dalam_lantai();
  void _lantai_terlihat_sekarang();
  // The tower's single-sided labels are culled from behind anyway; hidden while the camera is
  // behind them they also cost no draw.
  struct LabelSatuSisi {
    mesin::Label* label;
    std::weak_ptr<char> nyawa;
    Ogre::Vector3 pos, normal;
  };
  std::vector<LabelSatuSisi> _label_satu_sisi;
  void _daftar_label_satu_sisi();
  void _sisi_label();
  void _gabung_label();
  mesin::HasilGabungLabel _hasil_gabung_label;

  // ---- Lifts and escalators (skrip/dunia/lift.cpp) --------------------------------------------
  void _lift(int n, float y, const Ogre::Vector3& c);
  void _busur_mesh(mesin::Simpul& induk, float r, float a0, float a1, float y0, float y1, float tebal,
                   const std::string& warna, float nyala = 0, bool padat = false);
  void _lift_pintu(mesin::IdBadan badan, const std::vector<mesin::Simpul*>& daun, bool buka);
  void _eskalator(int k);
  std::vector<std::vector<mesin::Simpul*>> _daun_lift;  // per storey: the two leaf pivots, -X side first

  // ---- Stores and tenant table (skrip/dunia/toko.cpp) -----------------------------------------
  // A store of the tenant table: its name (upper case, on its sign and in its panel) and kind.
  struct Toko {
    const char* nama;
    const char* jenis;
  };
  // Eight stores per enclosed storey; store j stands in slot TOKO_SLOT[j].
  static const std::array<std::array<Toko, 8>, TERTUTUP> TOKO;
  static constexpr std::array<int, 8> TOKO_SLOT = {1, 2, 3, 4, 5, 7, 8, 9};
  // Brand colours of the ground-floor stores, keyed by the store's name, in tenant order.
  struct Brand {
    const char* nama;
    const char* warna;
  };
  static const std::array<Brand, 8> BRAND;
  // The brand colour of a store name, or null when it has none.
  static const char* warna_brand(std::string_view nama);
  // A store's colour: its brand colour (or the storey's) for kind "brand", the storey's otherwise.
  static std::string warna_toko(int n, const std::string& nama, const std::string& jenis);
  // A colour blended the fraction `f` of the way to white, as "#rrggbb".
  static std::string campur_putih(const std::string& warna, float f);
  static constexpr float R_TOKO = 15.0f;       // the store frame's origin, midway to the façade
  static constexpr float R_ZONA_TOKO = 11.3f;  // the "toko" zone, 0.9 m in front of the fronts
  // Labels are drawn one by one (they are never batched): store signs and the labels inside the
  // stores end at these distances, so a storey does not pay for the text of the storeys above it.
  static constexpr float JARAK_NAMA_TOKO = 16.0f, JARAK_TULISAN_DALAM = 10.0f;
  // Catalogue props are drawn one by one as well: inside a store they end here rather than at 45 m.
  static constexpr float JARAK_PROP_DALAM = 14.0f;
  // Their hysteresis: short ranges want a narrow one, or a label seen from 7 m would stay hidden.
  static constexpr float MARGIN_DALAM = 1.5f;
  static void _jarak_tulisan(mesin::Simpul& akar, float jarak);
  void _toko_lantai(int n, float y);
  void _toko(int n, float a, float y, const std::string& nama, const std::string& jenis);
  void _isi_brand(mesin::Simpul& grup, const std::string& nama, const std::string& warna);
  void _barang(mesin::Simpul& grup, const std::string& jenis, const Ogre::Vector3& pos, float yaw,
               const std::string& warna);

  // ---- Office floor (skrip/dunia/kantor.cpp) --------------------------------------------------
  bool _isi_kantor(mesin::Simpul& ruang, const std::string& jenis, const std::string& warna);
  void _meja_halus(mesin::Simpul& induk, const Ogre::Vector3& pos, float yaw, const std::string& aksen);
  void _kursi_ergo(mesin::Simpul& induk, const Ogre::Vector3& pos, float yaw, const std::string& aksen);
  void _sofa_halus(mesin::Simpul& induk, const Ogre::Vector3& pos, float yaw, float panjang, const std::string& warna,
                   const std::string& warna_bantal);
  void _karpet(mesin::Simpul& induk, const Ogre::Vector3& pos, const Ogre::Vector2& ukuran, const std::string& warna,
               const std::string& warna_tepi);
  void _karpet_bulat(mesin::Simpul& induk, const Ogre::Vector3& pos, float r, const std::string& warna,
                     const std::string& warna_tepi);
  void _lukisan(mesin::Simpul& induk, const Ogre::Vector3& pos, float yaw, const Ogre::Vector2& ukuran, int varian);
  void _pot_tinggi(mesin::Simpul& induk, const Ogre::Vector3& pos, int i);
  mesin::Jala* _kapsul(float r, float panjang, const Ogre::Vector3& pos, const Ogre::Vector3& rot,
                       const std::string& warna, mesin::Simpul& induk,
                       const Ogre::Vector3& skala = Ogre::Vector3::UNIT_SCALE);
  float _hadap(const mesin::Simpul& grup, const Ogre::Vector3& arah_lokal) const;

  // ---- Rooftop (skrip/dunia/atap.cpp) ---------------------------------------------------------
  void _rooftop(float y);

  // ---- Coins and interactive boards (skrip/dunia/koin.cpp) ------------------------------------
  void _sebar_koin();
  void _papan_interaktif(const std::string& id, const Ogre::Vector3& pos, float rot, float lebar = 4.0f);
  void tulis_papan(const std::string& id, const std::string& teks);
  // The 43 coin spots in id order (on the floor; the figures stand 1.0 m higher).
  static std::vector<Ogre::Vector3> titik_koin();
  // Coins drawn now: those whose figure is visible.
  int koin_tampil() const;
  // The node that draws every coin (null before `_sebar_koin`).
  mesin::Simpul* koin_simpul() const;
  class KoinPutar;
  KoinPutar* _koin_putar = nullptr;  // every coin in one mesh, spun from the figures each frame

  // ---- Event hall and booths (skrip/dunia/hall.cpp) -------------------------------------------
  void _langkah_hall();  // build step 8: `_hall` (ASAL_HALL)
  void _hall(const Ogre::Vector3& a);
  void isi_acara(const DataAcara& acara);
  void _acara_kosong();  // build step 17: an empty event
  void _hall_lengkap(const Ogre::Vector3& a, float setengah_panjang = 17, float setengah_lebar = 13);
  void _booth_bangun(const Ogre::Vector3& titik, const std::string& warna, const std::string& teks);
  void _panji_hall(const Ogre::Vector3& a);  // the row banners, built by the future-city pass
  // The audience seating, plants and door mat (catalogue props).
  void _hall_isi(const Ogre::Vector3& a);
  void _kotak_booth(const Ogre::Vector3& ukuran, const Ogre::Vector3& pos, const std::string& warna);
  // A booth's point from its place on the booth floor, in per cent (clamped to 0..100).
  static Ogre::Vector3 titik_booth(double x_persen, double y_persen);
  mesin::Simpul* _hall_grup = nullptr;          // the fixed hall, merged on its own
  mesin::Simpul* _booth = nullptr;              // every piece of every booth
  std::array<mesin::Label*, 2> _label_acara{};  // the event title, over the door and on the stage
  mesin::Label* _layar_meet = nullptr;          // the meeting line on the stage
  // Label texts of the shown event are drawn one per frame after `isi_acara`; this draws the
  // rest now (for pictures taken right away). `label_acara_tertunda` counts what is left.
  void selesaikan_label_acara();
  std::size_t label_acara_tertunda() const { return _antrian_label.size(); }
  void _ganti_teks(mesin::Label* label, const std::string& teks);
  void _label_berikut();
  std::vector<std::function<void()>> _antrian_label;
  std::vector<std::unique_ptr<mesin::Simpul>> _tanda_cadangan;  // signs set aside during a refill

  // ---- Districts (skrip/dunia/distrik.cpp) ----------------------------------------------------
  void _distrik();  // build step 9: the six districts in order
  void _ai(const Ogre::Vector3& c);
  void _kreator(const Ogre::Vector3& c);
  void _akademi(const Ogre::Vector3& c);
  void _arena(const Ogre::Vector3& c);
  void _care(const Ogre::Vector3& c);
  void _taman(const Ogre::Vector3& c);
  // One curved wall or step as a single mesh in world coordinates (ring angles in radians).
  mesin::Jala* _busur_kotak2(const Ogre::Vector3& c, float r, float a0, float a1, float y_tengah, float tinggi,
                             float tebal, const std::string& warna, float nyala = 0, bool padat = false);
  // The arena's crowd: one instanced mesh of capsules on the seating steps.
  mesin::Instans* _penonton(const Ogre::Vector3& c, float g0, float g1);

  // ---- Ring road, sports courts and traffic (skrip/dunia/jalan.cpp) ---------------------------
  void _jalan_lingkar();
  void _trotoar();
  void _pagar();
  static Ogre::Vector3 _titik_lapangan(float sudut_derajat);
  void _semua_lapangan();  // build step 11: every court, centres into `_titik_bebas`
  void _lapangan(const std::string& jenis, const Ogre::Vector3& pusat, float sudut);
  void _garis(mesin::Simpul& grup, const Ogre::Vector3& ukuran, const Ogre::Vector3& pos);
  void _bingkai_garis(mesin::Simpul& grup, float panjang, float lebar,
                      const Ogre::Vector3& pusat = Ogre::Vector3::ZERO);
  void _lalu_lintas();                      // build step 14: the traffic node and its cars
  std::vector<Ogre::Vector3> _titik_bebas;  // court centres that trees keep clear of
  LaluLintas* _lalu = nullptr;
  // Pieces that glow cast no shadow (they are lights): for everything added to the world from
  // child index `dari` on. Saves the shadow pass one draw per glow colour and cell.
  void _nyala_tanpa_bayangan(std::size_t dari);
  // Ring angles of the avenues: the directions of the eight district centres.
  static std::array<float, 8> _sudut_jalan();
  // The shortest angular distance between two ring angles, in [0, pi].
  static float _beda_sudut(float a, float b);

  // ---- Future city (skrip/dunia/masa_depan.cpp) -----------------------------------------------
  void _kota_masa_depan();
  void menara_latar(const Ogre::Vector3& p, int i);
  void _balon_maskot();
  void _hyperloop();
  void _stasiun(float a);
  mesin::Simpul* _gerbong(bool kepala);
  void _jembatan_kota();
  std::pair<mesin::Simpul*, std::vector<mesin::Simpul*>> _drone(bool paket);
  void _hologram(const Ogre::Vector3& kaki, const std::string& teks, const std::string& warna);
  Udara* _udara = nullptr;

  // ---- Green spaces and housing (skrip/dunia/taman.cpp) ---------------------------------------
  void _ruang_hijau();
  void _hijau();
  void _jogging_track();
  void _setapak(float a, float r_dalam, float r_luar);
  void _pot_bunga(const Ogre::Vector3& kaki, int i);
  void _hunian(const Ogre::Vector3& kaki, bool papan);
  void _taman_bermain(const Ogre::Vector3& c);
  void _busur_tegak(const Ogre::Vector3& c, float r, float a, const std::string& warna);
  void _sektor_datar(float r_dalam, float r_luar, float a0, float a1, float y, const std::string& warna,
                     float nyala = 0);
  bool _dekat_setapak(float a, float r, float jarak) const;
  static constexpr float R_JOGING = 93.2f;
  struct Setapak {
    float sudut_derajat, dari, ke;
  };
  static const std::array<Setapak, 13> SETAPAK;
  struct Hunian {
    float sudut_derajat, r;
  };
  static const std::array<Hunian, 6> HUNIAN;

  // ---- Logistics hub (skrip/dunia/gudang.cpp) -------------------------------------------------
  void _langkah_gudang();  // build step 7: `_gudang` (ASAL_GUDANG)
  void _gudang(const Ogre::Vector3& o);
  void _rak_gudang(const Ogre::Vector3& pusat, float lebar, float dalam);
  void _konveyor(const Ogre::Vector3& pusat, float panjang);
  mesin::Simpul* _forklift();
  mesin::Simpul* _truk_boks();
  // The nine box prints, eight brands and the plain one last; "aset/gudang/kardus-<name>.png".
  static const std::array<const char*, 9> MEREK_KARDUS;
  Ogre::MaterialPtr _bahan_kardus(const std::string& merek);
  // The hub's looping movements as offsets at time t (seconds since building): the reversing
  // truck's z from its start, a forklift's x from its start, a parcel's x on a belt of half
  // length `setengah` centred at x = 0 that started at x0.
  static float _z_truk(double t);
  static float _x_forklift(double t);
  static float _x_paket(float x0, float setengah, double t);
  // Every moving piece of the hub, placed for its clock in one pass.
  void _gerak_gudang(double dt);
  struct GerakGudang {
    double t = 0;
    mesin::Simpul* truk = nullptr;
    Ogre::Vector3 truk_awal = Ogre::Vector3::ZERO;
    mesin::IdBadan truk_badan = 0;
    std::vector<std::pair<mesin::Simpul*, Ogre::Vector3>> forklift;  // node, start (in the world)
    mesin::Simpul* pembawa = nullptr;                                // moves both forklifts
    std::vector<std::pair<mesin::Simpul*, float>> paket;             // node, start x (belt frame)
    std::vector<std::pair<mesin::Instans*, int>> salinan_paket;      // each parcel's drawn copy
    Ogre::Vector3 pusat_belt = Ogre::Vector3::ZERO;
    float setengah_belt = 14;
  } _gudang_gerak;
  mesin::IdBadan _truk_badan_baru = 0;  // the collision box of the last truck built

  // ---- Atrium, concierge and wayfinding (skrip/dunia/atrium.cpp) ------------------------------
  void _atrium();
  void _layar(const Ogre::Vector3& pos, float yaw, const Ogre::Vector2& ukuran, const std::string& judul,
              const std::string& subjudul, const std::string& warna);
  void _direktori(const Ogre::Vector3& pos, float yaw);
  void _isi_lantai(int n, float y);
  void _banner_masuk();
  std::string _nama_brand_gf() const;
  // A catalogue prop built from plain mesh pieces, so that static batching merges it (a placed
  // model draws once per part and prop). Nothing when the model is not loaded. Solid props get
  // an unrotated box of their bounds in the world node, as placed props do.
  mesin::Simpul* _taruh_statis(mesin::Simpul& induk, const std::string& nama, const Ogre::Vector3& pos, float yaw,
                               float skala = 2.2f, bool padat = false);
  // Prop groups with a visibility range, batched on their own once filled.
  mesin::Simpul* _grup_prop(const std::string& nama, const Ogre::Vector3& pos, float jarak);
  // Nature-kit models in `grup` (positions in its frame), batched per material in one cell, each
  // copy drawing its far form away from the eye (pohon.cpp). They cast no shadow.
  struct LetakAlam {
    std::string model;
    Ogre::Vector3 pos;
    float yaw, skala;
  };
  void _rumpun_alam(mesin::Simpul& grup, const std::vector<LetakAlam>& letak);
  std::map<std::string, std::vector<std::pair<mesin::BentukPtr, Ogre::MaterialPtr>>> _bagian_prop;
  // Tower props in bands of storeys (`_pita_prop(n)`), each band batched on its own.
  static constexpr int PITA_PROP = 3;
  static int _pita_prop(int n);
  std::array<mesin::Simpul*, PITA_PROP> _prop_lounge{};  // the sky lounges' furniture, L1 to L7

  // ---- Concept and catalogue store interiors (skrip/dunia/interior.cpp) -----------------------
  bool _isi_konsep(mesin::Simpul& grup, const std::string& jenis, const std::string& warna, const std::string& nama);
  mesin::Simpul* _holo(mesin::Simpul& grup, const Ogre::Vector3& ukuran, const Ogre::Vector3& pos,
                       const std::string& warna, float miring = 0);
  void _busur_lokal(mesin::Simpul& grup, float r, float z_depan, float lebar_sudut, const std::string& warna);
  std::map<std::string, Ogre::MaterialPtr> _bahan_holo;  // one holographic glass per colour

  // ---- Trees, skyline ring and parked cars (skrip/dunia/pohon.cpp) ----------------------------
  void _pohon();       // build step 12: trees and flowers, clear of courts and paths
  void _kota_latar();  // build step 13: the background city ring
  // Whether ring angle a (radians) at radius r lies within `jarak` of arc of a footpath of `daftar`.
  static bool _di_setapak(float a, float r, const std::array<Setapak, 13>& daftar, float jarak);
  // What was placed, in placing order (kept for checks): scattered trees, the palm ring, the
  // skyline ring (foot, index i; odd i are background towers) and the parked cars.
  std::vector<Ogre::Vector3> _letak_pohon, _letak_palem, _letak_mobil;
  std::vector<std::pair<Ogre::Vector3, int>> _letak_latar;
  int _coba_pohon = 0;  // tries the scatter took

 private:
  void _rata_kiri_sekarang();

  mesin::DuniaFisika* _fisika;
  std::map<std::string, Ogre::MaterialPtr> _mat;  // key: colour text and emission
  std::vector<std::pair<mesin::Label*, std::weak_ptr<char>>> _kiri;
  std::vector<std::function<void(double)>> _gerak;
  std::vector<mesin::IdBadan> _badan;  // static bodies to put where their nodes ended up
  Ogre::MaterialPtr _kaca_panel;       // the shared pane glass
  Ogre::MaterialPtr _surya;
  std::vector<std::pair<std::string, double>> _waktu_langkah;
  mesin::HasilGabung _hasil_gabung;
  bool _dibangun = false;
  bool _kiri_menunggu = false;
  bool _sudah_rata = false;
  int _nomor = 0;  // names glass materials apart

 public:
  // Internal: a static body of a box or cylinder following `simpul`, remembered for `bangun`.
  mesin::IdBadan _badan_kotak(mesin::Simpul& simpul, const Ogre::Vector3& ukuran);
  mesin::IdBadan _badan_silinder(mesin::Simpul& simpul, float r, float tinggi);
  mesin::IdBadan _badan_mesh(mesin::Simpul& simpul, const mesin::geometri::Mesh& mesh);
  // Internal: batches made by an area that never move; `bangun` hands their shadow to the city's
  // shadow-only meshes, so a cell's trees and buildings cast in one draw.
  std::vector<mesin::Jala*> _bayangan_statis;
  // Internal: coarser shapes some of them cast with instead of their own (trees: their farthest level).
  std::map<const mesin::Jala*, mesin::geometri::Mesh> _kaster_kasar;
  // Internal: merges a group that never moves or hides (its range, if any, at least the shadow
  // reach) on its own, its shadow going to the city's shadow-only meshes while the world is built.
  mesin::HasilGabung _gabung_grup(mesin::Simpul& grup, const std::vector<mesin::geometri::Batas>* wilayah = nullptr);
  std::unique_ptr<mesin::BayanganStatis> _bayangan_kota;  // during `bangun` only
};

}  // namespace skrip
