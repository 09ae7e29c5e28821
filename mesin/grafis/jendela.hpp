#pragma once
// The window and its renderer: an SDL2 window, OGRE with GL3Plus (or GLES2, the phone path), the
// RTShader system for per-pixel lighting, the ImGui overlay for the 2D interface, input as events,
// and captures of the finished image. One window per run; it is the `Tampilan` the frame loop draws.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mesin/inti/putaran.hpp"
#include "mesin/inti/sinyal.hpp"

struct SDL_Window;
struct ImFont;
namespace Ogre {
class Root;
class RenderWindow;
class OverlaySystem;
class ImGuiOverlay;
}  // namespace Ogre

namespace mesin {

class Ruang;

// Material scheme of worlds without shadows.
inline constexpr const char* SKEMA_TANPA_BAYANGAN = "TelviraTanpaBayangan";

struct SetelanJendela {
  std::string judul = "Telvira";
  int lebar = 1280;
  int tinggi = 720;
  // "gl3" or "gles2"; empty reads TELVIRA_RENDER, else "gl3".
  std::string render;
  bool vsync = false;
  // Off-screen tests may keep the window hidden; under Xvfb it renders the same.
  bool tersembunyi = false;
};

// A finger (or the mouse, as finger 0) in window pixels; drags carry the motion since the last event.
struct Sentuhan {
  int jari = 0;
  float x = 0, y = 0;
  float dx = 0, dy = 0;
};

struct Tombol {
  int kode = 0;  // SDL key code (SDLK_*)
  bool ulang = false;
  int mod = 0;  // SDL modifier bits (KMOD_*) of this event
};

class Jendela : public Tampilan {
 public:
  explicit Jendela(SetelanJendela setelan = {});
  ~Jendela() override;
  Jendela(const Jendela&) = delete;
  Jendela& operator=(const Jendela&) = delete;

  // The one live window, or nullptr.
  static Jendela* aktif();

  // False when the window or the renderer could not be made (the reason is in the platform log).
  bool siap() const { return _siap; }
  const std::string& render() const { return _render; }
  bool gles() const { return _render == "gles2"; }

  // Frame loop side. `masukan` pumps SDL events and starts the interface frame; `gambar` draws
  // every view and the window, then runs the end-of-frame removals.
  bool masukan() override;
  void gambar() override;
  // Per-frame processing of every world (node hooks, tweens, ranges, particles). Connected to the
  // loop's `bingkai` event; tests that drive frames by hand may call it.
  void proses(double dt);
  // One whole frame without the loop: input, processing, drawing.
  bool bingkai(double dt);

  int lebar() const { return _lebar; }
  int tinggi() const { return _tinggi; }
  void atur_ukuran(int lebar, int tinggi);

  Ruang& ruang() { return *_ruang; }
  Ogre::Root& root() { return *_root; }
  Ogre::RenderWindow* jendela_ogre() { return _rw; }
  SDL_Window* sdl() { return _sdl; }

  // Draw calls of the last frame over every render target (window, views, shadow maps, post passes).
  std::size_t jumlah_draw() const;
  std::size_t jumlah_segitiga() const;

  // Interface fonts (DejaVu Sans, with the punctuation the city uses), nearest size in pixels.
  ImFont* font_ui(float piksel) const;

  // The last drawn image, everything in it (3D, labels, interface), as tightly packed RGB rows.
  bool tangkap_rgb(std::vector<std::uint8_t>& piksel, int& lebar, int& tinggi);
  // The same saved as JPEG (quality 0.86 unless told). False when nothing could be written.
  bool tangkap_jpeg(const std::string& jalur, float mutu = 0.86f);
  // Lossless, for reference pictures.
  bool tangkap_png(const std::string& jalur);

  Sinyal<Tombol> tombol_tekan;
  Sinyal<Tombol> tombol_lepas;
  Sinyal<std::string> teks_masuk;
  // Text being composed by an input method, not yet committed (empty when composition ends).
  Sinyal<std::string> teks_susun;
  // Raised just before each frame is drawn: the interface fills its draw lists here.
  Sinyal<> sebelum_gambar;
  Sinyal<Sentuhan> sentuh_tekan;
  Sinyal<Sentuhan> sentuh_lepas;
  Sinyal<Sentuhan> sentuh_seret;
  Sinyal<int, int> ukuran_berubah;
  // The window regained focus after being minimised or hidden (also raised as Sistem::kembali_aktif).
  Sinyal<> kembali_aktif;

 private:
  // Worlds register themselves so one frame processes and draws them all.
  friend class Ruang;
  void _daftar_ruang(Ruang* r);
  void _lepas_ruang(Ruang* r);
  const std::vector<Ruang*>& _semua_ruang() const { return _ruang_semua; }

  bool _buat(const SetelanJendela& s);
  void _muat_plugin();
  void _siapkan_rtss();
  void _siapkan_imgui();
  void _peristiwa(const void* sdl_event);
  int _jari(std::int64_t id, bool baru);

  bool _siap = false;
  std::string _render;
  int _lebar = 0, _tinggi = 0;
  SDL_Window* _sdl = nullptr;
  std::unique_ptr<Ogre::Root> _root;
  Ogre::RenderWindow* _rw = nullptr;
  Ogre::OverlaySystem* _overlay = nullptr;
  Ogre::ImGuiOverlay* _imgui = nullptr;
  std::vector<std::pair<float, ImFont*>> _font;
  struct Rtss;
  std::unique_ptr<Rtss> _rtss;
  std::unique_ptr<Ruang> _ruang;
  std::vector<Ruang*> _ruang_semua;
  std::vector<std::int64_t> _id_jari;  // index = finger number
  bool _tertekan_mouse = false;
  float _mx = 0, _my = 0;
  bool _pernah_ke_latar = false;
  bool _tutup = false;
  Lingkup _lingkup;
};

}  // namespace mesin
