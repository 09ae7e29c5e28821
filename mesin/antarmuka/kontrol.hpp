#pragma once
// The 2D interface toolkit: a retained tree of controls that lays itself out by anchors, offsets
// and containers, and draws through Dear ImGui's draw lists (the ImGui overlay of the window).
// Screens are layers (`Lapisan`) drawn over the world in ascending order; pointer input goes to
// the top layer that holds the point first.
//
// Typical use:
//   struct Layar : ui::Lapisan {
//     Layar() : Lapisan(10) {
//       auto& t = akar().tambah<ui::Tombol>("OK");
//       t.jangkar(ui::Preset::TENGAH_BAWAH, -60, -80, 60, -20);
//       t.ditekan.sambung(lingkup, [] { ... });
//     }
//   };
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesin/geometri/vektor.hpp"
#include "mesin/inti/sinyal.hpp"
#include "mesin/inti/tugas.hpp"

struct ImDrawList;
struct ImFont;

namespace mesin {
class Jendela;
}

namespace mesin::ui {

using geometri::Vek2;

struct Warna {
  float r = 0, g = 0, b = 0, a = 1;
  static constexpr Warna hex(std::uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, a};
  }
  constexpr Warna dengan_alfa(float alfa) const { return {r, g, b, alfa}; }
  std::uint32_t abgr() const;  // ImGui's packed colour
};

struct Persegi4 {
  float x = 0, y = 0, w = 0, h = 0;
  bool memuat(Vek2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Persegi4 besarkan(float d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
};

// A flat style box: fill, one corner radius, a content margin, an optional border.
struct KotakGaya {
  Warna isi{0, 0, 0, 0};
  float sudut = 0;
  float tepi = 0;  // content margin on all four sides
  Warna garis{0, 0, 0, 0};
  float tebal = 0;      // border width; 0 draws no border
  bool kosong = false;  // draws nothing (a button's focus look)
  void gambar(ImDrawList* dl, Persegi4 r) const;
};

// What every control below a root inherits unless it overrides it.
struct Gaya {
  float ukuran_font = 16;
  Warna warna_teks{0.88f, 0.88f, 0.88f, 1};
  KotakGaya tombol_normal{{0.2f, 0.2f, 0.2f, 0.9f}, 4, 10};
  KotakGaya tombol_sorot{{0.3f, 0.3f, 0.3f, 0.9f}, 4, 10};
  KotakGaya tombol_tekan{{0.1f, 0.1f, 0.1f, 0.9f}, 4, 10};
  KotakGaya tombol_fokus{{}, 0, 0, {}, 0, true};
  float tombol_jarak_ikon = 4;
  KotakGaya isian_normal{{0.1f, 0.1f, 0.1f, 1}, 4, 10};
  KotakGaya isian_fokus{{0.1f, 0.1f, 0.1f, 1}, 4, 10, {1, 1, 1, 1}, 1};
  Warna isian_teks{0.88f, 0.88f, 0.88f, 1};
  Warna isian_petunjuk{0.5f, 0.5f, 0.5f, 1};
  Warna isian_kursor{0.95f, 0.95f, 0.95f, 1};
  KotakGaya panel{{0.12f, 0.12f, 0.14f, 0.9f}, 0, 0};
};

// Anchor presets: left, top, right, bottom as fractions of the parent's size.
enum class Preset { PENUH, KIRI_ATAS, TENGAH_ATAS, KANAN_ATAS, TENGAH, KIRI_BAWAH, TENGAH_BAWAH, KANAN_BAWAH };

// Whether a control takes the pointer: takes it, lets it through to what lies below, or is
// invisible to it (its children still take it).
enum class Saring { HENTI, TEMBUS };

enum class Rata { AWAL, TENGAH, AKHIR };

// Keyboard actions; SDL key codes stay in the input layer.
enum class Aksi { KIRI, KANAN, ATAS, BAWAH, ENTER, ESCAPE, HAPUS_MUNDUR, HAPUS, AWAL, AKHIR, TEMPEL, SALIN };

// A finger (the mouse is finger 0) in window pixels; drags carry the motion since the last one.
struct Jari {
  int jari = 0;
  Vek2 p{};
  Vek2 gerak{};
};

class Lapisan;

class Kontrol {
 public:
  Kontrol();
  virtual ~Kontrol();
  Kontrol(const Kontrol&) = delete;
  Kontrol& operator=(const Kontrol&) = delete;

  template <class T, class... A>
  T& tambah(A&&... a) {
    auto k = std::make_unique<T>(std::forward<A>(a)...);
    T& ref = *k;
    _pasang(std::move(k));
    return ref;
  }
  // Destroys the child now (input held by it is dropped).
  void hapus(Kontrol* anak);
  void hapus_semua_anak();
  // Destroys this control at the end of the frame.
  void hapus_nanti();
  const std::vector<std::unique_ptr<Kontrol>>& anak() const { return _anak; }
  Kontrol* induk() const { return _induk; }

  // Anchors and offsets, each edge at anchor × parent size + offset (ignored inside containers).
  void jangkar(Preset p, float kiri, float atas, float kanan, float bawah);
  void atur_jangkar(Preset p);
  std::array<float, 4> jangkar_tepi{0, 0, 0, 0};
  std::array<float, 4> offset{0, 0, 0, 0};
  // When the minimum size exceeds the anchored box: grow toward the end (right/down), the start or both.
  Rata tumbuh_h = Rata::AKHIR, tumbuh_v = Rata::AKHIR;

  Vek2 ukuran_min_kustom{0, 0};
  bool melebar = false;   // takes spare width in a row (or fills in a flow line)
  bool meninggi = false;  // takes spare height in a column
  float rasio = 1;        // share of spare space among expanding siblings
  Saring saring = Saring::TEMBUS;
  bool tampil = true;

  void atur_gaya(std::shared_ptr<Gaya> g) { _gaya = std::move(g); }
  const Gaya& gaya() const;

  // The control's rectangle on screen after the last layout.
  const Persegi4& persegi() const { return _persegi; }
  bool tampak() const;  // shown along with every ancestor

  Vek2 ukuran_min() const;

 private:
  friend class Antarmuka;  // routes input and focus, lays out and draws the trees
  // Containers place their children.
  friend class Panel;
  friend class Deret;
  friend class Alir;
  friend class Gulir;

  // Layout and drawing, driven by the layer.
  virtual Vek2 _ukuran_min_isi() const { return {0, 0}; }
  virtual void _tata_anak();
  void _letakkan(Persegi4 r);  // sets the rectangle and lays out the children
  void _tata_dari_induk(const Persegi4& induk);
  virtual void _gambar(ImDrawList* dl);
  void _gambar_pohon(ImDrawList* dl);
  virtual bool _klip() const { return false; }
  Kontrol* _cari(Vek2 p);

  // Pointer input for the control that took a finger.
  virtual void _tekan(const Jari&) {}
  virtual void _seret(const Jari&) {}
  virtual void _lepas(const Jari&, bool di_dalam) { (void)di_dalam; }
  virtual void _batal() {}  // the finger was taken over (a scroll) or the control hidden
  // Keyboard for the focused control.
  virtual bool _aksi(Aksi, bool) { return false; }
  virtual void _ketik(const std::string&) {}
  virtual void _susun(const std::string&) {}
  virtual void _fokus_berubah(bool) {}
  virtual bool _bisa_fokus() const { return false; }
  virtual bool _gulir_bisa() const { return false; }
  virtual void _gulir(float dy) { (void)dy; }

 protected:
  Lingkup lingkup;

 private:
  void _pasang(std::unique_ptr<Kontrol> k);
  Kontrol* _induk = nullptr;
  std::vector<std::unique_ptr<Kontrol>> _anak;
  std::shared_ptr<Gaya> _gaya;
  Persegi4 _persegi;
};

// A screen drawn over the world: its root fills the window; higher orders draw later and get
// the pointer first. `tangkap_semua` keeps every pointer event from the layers below.
class Lapisan {
 public:
  explicit Lapisan(int urutan);
  virtual ~Lapisan();
  Lapisan(const Lapisan&) = delete;
  Lapisan& operator=(const Lapisan&) = delete;

  Kontrol& akar() { return *_akar; }
  int urutan() const { return _urutan; }
  bool tampil = true;
  bool tangkap_semua = false;

 private:
  friend class Antarmuka;  // calls the hooks below; screens override them
  // Every pointer event that reaches this layer (no higher layer took its finger), before its
  // controls see it: for screens that read raw touches (the HUD's joystick).
  virtual void _sentuh_tekan(const Jari&) {}
  virtual void _sentuh_seret(const Jari&) {}
  virtual void _sentuh_lepas(const Jari&) {}
  // Each frame, before layout.
  virtual void _proses() {}

  int _urutan;
  std::unique_ptr<Kontrol> _akar;
};

// The toolkit of the one window: layers, input routing, focus, fonts, drawing.
class Antarmuka {
 public:
  explicit Antarmuka(Jendela& jendela);
  ~Antarmuka();
  Antarmuka(const Antarmuka&) = delete;
  Antarmuka& operator=(const Antarmuka&) = delete;
  static Antarmuka* aktif();

  Vek2 ukuran_layar() const;
  ImFont* font(float ukuran) const;

  void fokus(Kontrol* k);
  Kontrol* fokus() const { return _fokus; }
  Kontrol* sorot() const { return _sorot; }  // under the mouse, after the last frame
  // Runs `fn` before the next frame is laid out (a screen closing itself from its own button).
  void nanti(std::function<void()> fn) { _fn_nanti.push_back(std::move(fn)); }
  // Held direction keys (arrows and WASD) as a vector, x to the right and y downward, length at
  // most 1; zero while a text field holds the keyboard.
  Vek2 arah_tombol() const;
  Sinyal<Aksi> aksi;  // Enter, Escape and directions that no focused control used

  // Lays out every layer now (input arriving before the first frame sees the right rectangles).
  void tata();
  // Draw commands the interface added in the last frame (one draw call each, at most).
  std::size_t jumlah_perintah() const { return _perintah; }

 private:
  // Controls and layers sign themselves in and out.
  friend class Kontrol;
  friend class Lapisan;
  void _daftar(Lapisan* l);
  void _lepas(Lapisan* l);
  void _lupakan(Kontrol* k);
  void _hapus_nanti(Kontrol* k);

  void _tekan(const Jari& j);
  void _seret(const Jari& j);
  void _angkat(const Jari& j);
  void _tombol(int kode, int mod, bool tekan, bool ulang);
  void _gambar();
  Lapisan* _pemilik(Kontrol* k) const;

  Jendela& _jendela;
  std::vector<Lapisan*> _lapisan;
  struct Tangkap {
    int jari;
    Kontrol* kontrol;  // may be null: only layers saw it
    std::vector<Lapisan*> lapisan;
    Vek2 awal;
  };
  std::vector<Tangkap> _tangkap;
  Kontrol* _fokus = nullptr;
  Kontrol* _sorot = nullptr;
  std::vector<Kontrol*> _nanti;
  std::vector<std::function<void()>> _fn_nanti;
  std::array<bool, 4> _arah{};   // left, right, up, down held
  std::array<bool, 8> _tahan{};  // each physical key of the two sets
  std::size_t _perintah = 0;
  Lingkup _lingkup;
};

}  // namespace mesin::ui
