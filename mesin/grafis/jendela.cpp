#include "mesin/grafis/jendela.hpp"

#include <Ogre.h>
#include <OgreImGuiOverlay.h>
#include <OgreOverlayManager.h>
#include <OgreOverlaySystem.h>
#include <OgreSGTechniqueResolverListener.h>
#include <RTShaderSystem/OgreRTShaderSystem.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb_image_write.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mesin/grafis/jumlah_lampu.hpp"
#include "mesin/grafis/palet_titik.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/grafis/shader.hpp"
#include "mesin/inti/sistem.hpp"

namespace mesin {

namespace {

Jendela* g_aktif = nullptr;

std::string env(const char* nama, const char* bawaan) {
  const char* v = std::getenv(nama);
  return v && *v ? v : bawaan;
}

// Font for the interface: DejaVu Sans with Latin-1, general punctuation and box drawing, so "·",
// "—", "•" and "─" show.
constexpr const char* FONT_UI = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Every size the interface sets, each rasterised at its own size so none is scaled.
constexpr float UKURAN_FONT_UI[] = {14, 15, 16, 18, 20, 22, 24, 28, 30, 40};

// Changes to the RTShader library, written to a folder of this process that is placed ahead of
// the stock library. A file whose text is not found stays stock.
struct UbahPustaka {
  const char* berkas;
  std::vector<std::pair<std::string, std::string>> ganti;  // text -> replacement, every occurrence
};

const std::vector<UbahPustaka>& ubah_pustaka() {
  static const std::vector<UbahPustaka> daftar = {
      // Lit colours are clipped at 1, emission included, so a glowing piece in the sun turns plain
      // white before the tone mapping sees it: the diffuse sums are left unclipped.
      {"SGXLib_PerPixelLighting.glsl",
       {{"vOut = clamp(vOut, 0.0, 1.0);", "vOut = max(vOut, vec3(0.0));"},
        {"vOutDiffuse = clamp(vOutDiffuse, 0.0, 1.0);", "vOutDiffuse = max(vOutDiffuse, vec3(0.0));"}}},
      // A depth shadow map compared in the texture unit already filters 2x2 texels in one lookup;
      // four such lookups cost four times the texture work for a slightly wider blur.
      {"SGXLib_IntegratedPSSM.glsl",
       {{"// Note: We using 2x2 PCF. Good enough and is a lot faster.\n",
         "\n#ifdef PSSM_SAMPLE_CMP\n\tc = sampleDepth(shadowMap, uv, depth);\n#else\n"},
        {"c /= 4.0;\n", "c /= 4.0;\n#endif\n"}}},
  };
  return daftar;
}

// The folder with the changed files, or empty when nothing was changed.
std::string pustaka_ubahan(const std::string& media) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // In the user's own data folder, never the shared /tmp: another local user must not be able to
  // plant shader files or links under a name this process can predict.
  const fs::path tmp = Sistem::direktori_data() / "sementara";
  fs::create_directories(tmp, ec);
  const fs::path dir = tmp / ("telvira_rtss_" + std::to_string(::getpid()));
  // Folders left by processes that ended without closing their window.
  for (fs::directory_iterator it(tmp, ec), akhir; !ec && it != akhir; it.increment(ec)) {
    const std::string nama = it->path().filename().string();
    if (nama.rfind("telvira_rtss_", 0) != 0) continue;
    const std::string pid = nama.substr(13);
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code e2;
    if (!fs::exists("/proc/" + pid, e2)) fs::remove_all(it->path(), e2);
  }
  ec.clear();
  bool ada = false;
  for (const auto& u : ubah_pustaka()) {
    const fs::path asal = fs::path(media) / "RTShaderLib/GLSL" / u.berkas;
    std::ifstream in(asal);
    if (!in) continue;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string isi = ss.str();
    int jumlah = 0;
    for (const auto& [dari, ke] : u.ganti)
      for (std::size_t i = isi.find(dari); i != std::string::npos; i = isi.find(dari, i + ke.size())) {
        isi.replace(i, dari.size(), ke);
        ++jumlah;
      }
    if (jumlah == 0) continue;
    fs::create_directories(dir, ec);
    std::ofstream out(dir / u.berkas, std::ios::trunc);
    out << isi;
    out.close();
    if (!out) {
      Sistem::log(std::string("jendela: pustaka shader tidak tertulis: ") + u.berkas);
      fs::remove(dir / u.berkas, ec);
      continue;
    }
    ada = true;
  }
  return ada ? dir.string() : std::string();
}

}  // namespace

struct Jendela::Rtss {
  std::unique_ptr<OgreBites::SGTechniqueResolverListener> resolver;
  std::string pustaka;  // the changed RTShader library files, removed with the window
};

Jendela* Jendela::aktif() { return g_aktif; }

Jendela::Jendela(SetelanJendela s) {
  _siap = _buat(s);
  if (!_siap) return;
  g_aktif = this;
  _ruang = std::make_unique<Ruang>(*this, "utama");
  _ruang->sm()->addRenderQueueListener(_overlay);
  _ruang->pasang_ke(_rw);
  // The frame loop's per-frame stage processes every world.
  Putaran::utama().bingkai.sambung(_lingkup, [this](double dt) { proses(dt); });
}

Jendela::~Jendela() {
  _lingkup.hentikan_semua();
  if (g_aktif == this) g_aktif = nullptr;
  // Every world and resource goes before the RTShader system and the Root.
  _ruang.reset();
  if (_root) {
    shader::lepas_semua();
    if (_rtss && _rtss->resolver) Ogre::MaterialManager::getSingleton().removeListener(_rtss->resolver.get());
    lepas_pemilih_lampu();
    Ogre::RTShader::ShaderGenerator::destroy();
    _lepas_palet_titik();
    if (_rtss) _rtss->resolver.reset();
    if (_rtss && !_rtss->pustaka.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(_rtss->pustaka, ec);
    }
    // The ImGui overlay belongs to the overlay manager, which the overlay system destroys.
    delete _overlay;
    _overlay = nullptr;
    _root.reset();
  }
  if (_sdl) SDL_DestroyWindow(_sdl);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The software rasteriser allocates and frees large buffers on every draw. glibc's defaults hand
// them back to the kernel each time (and serve the largest by mmap), so the main thread takes page
// faults on every draw; freed memory is kept for reuse instead. Once per process.
static void atur_alokator() {
  static const bool sekali = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    return true;
  }();
  (void)sekali;
}

bool Jendela::_buat(const SetelanJendela& s) {
  atur_alokator();
  _render = s.render.empty() ? env("TELVIRA_RENDER", "gl3") : s.render;
  if (_render != "gles2") _render = "gl3";

  // Touch arrives as fingers only, the mouse as the mouse: each becomes its own finger number.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Sistem::log(std::string("jendela: SDL gagal: ") + SDL_GetError());
    return false;
  }
  Uint32 bendera = SDL_WINDOW_RESIZABLE | (s.tersembunyi ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  _sdl =
      SDL_CreateWindow(s.judul.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, s.lebar, s.tinggi, bendera);
  if (!_sdl) {
    Sistem::log(std::string("jendela: SDL_CreateWindow gagal: ") + SDL_GetError());
    return false;
  }
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(_sdl, &wm) || wm.subsystem != SDL_SYSWM_X11) {
    Sistem::log("jendela: hanya X11 yang didukung (GLX)");
    return false;
  }

  // OGRE reports failure by throwing; nothing of that crosses this boundary.
  try {
    auto* log = new Ogre::LogManager();
    // OGRE's own log stays quiet unless TELVIRA_OGRE_LOG names a file for it.
    const std::string berkas_log = env("TELVIRA_OGRE_LOG", "");
    log->createLog(berkas_log, true, false, berkas_log.empty());
    _root = std::make_unique<Ogre::Root>("", "", "");
    _muat_plugin();
    const char* nama_rs = _render == "gles2" ? "OpenGL ES 2.x Rendering Subsystem" : "OpenGL 3+ Rendering Subsystem";
    Ogre::RenderSystem* rs = _root->getRenderSystemByName(nama_rs);
    if (!rs) {
      Sistem::log(std::string("jendela: render system tidak ada: ") + nama_rs);
      return false;
    }
    _root->setRenderSystem(rs);
    _root->initialise(false);
    _overlay = new Ogre::OverlaySystem();

    Ogre::NameValuePairList p;
    p["externalWindowHandle"] = std::to_string(static_cast<unsigned long>(wm.info.x11.window));
    p["vsync"] = s.vsync ? "true" : "false";
    p["gamma"] = "false";
    _rw = _root->createRenderWindow(s.judul, s.lebar, s.tinggi, false, &p);
    _rw->setDeactivateOnFocusChange(false);
    SDL_GetWindowSize(_sdl, &_lebar, &_tinggi);
    _rw->windowMovedOrResized();

    _siapkan_rtss();
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    _siapkan_imgui();
  } catch (const std::exception& e) {
    Sistem::log(std::string("jendela: OGRE gagal: ") + e.what());
    return false;
  }
  return true;
}

void Jendela::_muat_plugin() {
  const std::string dir = env("TELVIRA_OGRE_PLUGIN_DIR", TELVIRA_OGRE_PLUGIN_DIR);
  const char* rs = _render == "gles2" ? "RenderSystem_GLES2" : "RenderSystem_GL3Plus";
  for (const char* nama : {rs, "Codec_STBI"}) _root->loadPlugin(dir + "/" + nama);
}

void Jendela::_siapkan_rtss() {
  const std::string media = env("TELVIRA_OGRE_MEDIA_DIR", TELVIRA_OGRE_MEDIA_DIR);
  auto& rgm = Ogre::ResourceGroupManager::getSingleton();
  const char* grup = Ogre::RGN_INTERNAL;
  _rtss = std::make_unique<Rtss>();
  _rtss->pustaka = pustaka_ubahan(media);
  if (!_rtss->pustaka.empty()) rgm.addResourceLocation(_rtss->pustaka, "FileSystem", grup);
  rgm.addResourceLocation(media + "/RTShaderLib/GLSL", "FileSystem", grup);
  rgm.addResourceLocation(media + "/RTShaderLib/materials", "FileSystem", grup);
  if (std::filesystem::exists(media + "/ShadowVolume"))
    rgm.addResourceLocation(media + "/ShadowVolume", "FileSystem", grup);
  if (!Ogre::RTShader::ShaderGenerator::initialize()) throw std::runtime_error("RTShader");
  auto& sg = Ogre::RTShader::ShaderGenerator::getSingleton();
  // Generated shaders can be written out for inspection.
  if (const std::string cache = env("TELVIRA_RTSS_CACHE", ""); !cache.empty()) sg.setShaderCachePath(cache);
  _rtss->resolver = std::make_unique<OgreBites::SGTechniqueResolverListener>(&sg);
  Ogre::MaterialManager::getSingleton().addListener(_rtss->resolver.get());
  // Per-pixel lighting for everything the generator shades.
  // Two schemes: the default one receives the sun's shadow map; worlds without shadows (offscreen
  // previews) use the other, so their shaders never sample a shadow map they do not have.
  for (const char* skema : {Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME.c_str(), SKEMA_TANPA_BAYANGAN}) {
    sg.createScheme(skema);
    Ogre::RTShader::RenderState* rs = sg.getRenderState(skema);
    rs->addTemplateSubRenderState(sg.createSubRenderState(Ogre::RTShader::PerPixelLighting::Type));
    // The light count follows the view up to OGRE's per-pass limit (mesin/grafis/jumlah_lampu.hpp).
    rs->setLightCountAutoUpdate(false);
  }
  _daftarkan_palet_titik();
  pasang_pemilih_lampu();
}

void Jendela::_siapkan_imgui() {
  _imgui = new Ogre::ImGuiOverlay();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini beside the binary
  static const ImWchar RENTANG[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x2190, 0x21FF, 0x2500, 0x257F, 0x25A0, 0x25FF, 0};
  if (std::filesystem::exists(FONT_UI)) {
    for (float u : UKURAN_FONT_UI) {
      ImFontConfig cfg;
      cfg.OversampleH = 1;
      cfg.PixelSnapH = true;
      if (ImFont* f = io.Fonts->AddFontFromFileTTF(FONT_UI, u, &cfg, RENTANG)) _font.emplace_back(u, f);
    }
  }
  io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
  io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
  io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
  io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
  io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
  io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
  io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
  io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
  io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
  io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
  io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
  io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
  io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
  _imgui->setZOrder(300);
  _imgui->show();  // builds the font texture
  // The atlas is in the texture now: its pixels and the font files it was built from (a copy per
  // size) would only be read to build it again, and no font is added later.
  io.Fonts->ClearTexData();
  io.Fonts->ClearInputData();
  Ogre::OverlayManager::getSingleton().addOverlay(_imgui);  // owned by the overlay manager now
}

std::size_t Jendela::jumlah_draw() const {
  if (!_siap) return 0;
  std::size_t n = 0;
  auto it = _root->getRenderSystem()->getRenderTargetIterator();
  while (it.hasMoreElements()) {
    auto* t = it.getNext();
    n += t->getStatistics().batchCount;
  }
  return n;
}

std::size_t Jendela::jumlah_segitiga() const {
  if (!_siap) return 0;
  std::size_t n = 0;
  auto it = _root->getRenderSystem()->getRenderTargetIterator();
  while (it.hasMoreElements()) n += it.getNext()->getStatistics().triangleCount;
  return n;
}

ImFont* Jendela::font_ui(float piksel) const {
  ImFont* terbaik = nullptr;
  float beda = 1e9f;
  for (auto& [u, f] : _font)
    if (std::abs(u - piksel) < beda) {
      beda = std::abs(u - piksel);
      terbaik = f;
    }
  return terbaik;
}

int Jendela::_jari(std::int64_t id, bool baru) {
  for (std::size_t i = 0; i < _id_jari.size(); ++i)
    if (_id_jari[i] == id) return static_cast<int>(i);
  if (!baru) return -1;
  // The lowest free number, so the first finger down is 0 (mouse is 0 too: it is never a finger).
  for (std::size_t i = 1; i < _id_jari.size(); ++i)
    if (_id_jari[i] == -1) {
      _id_jari[i] = id;
      return static_cast<int>(i);
    }
  if (_id_jari.empty()) _id_jari.push_back(-2);  // slot 0: the mouse
  _id_jari.push_back(id);
  return static_cast<int>(_id_jari.size() - 1);
}

void Jendela::_peristiwa(const void* p) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(p);
  ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_QUIT:
      _tutup = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
          int w = 0, h = 0;
          SDL_GetWindowSize(_sdl, &w, &h);
          if (w != _lebar || h != _tinggi) {
            _lebar = w;
            _tinggi = h;
            _rw->windowMovedOrResized();
            ukuran_berubah.pancar(w, h);
          }
          break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          _pernah_ke_latar = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          if (_pernah_ke_latar && e.window.event != SDL_WINDOWEVENT_SHOWN) {
            _pernah_ke_latar = false;
            kembali_aktif.pancar();
            Sistem::kembali_aktif().pancar();
          }
          break;
        case SDL_WINDOWEVENT_CLOSE:
          _tutup = true;
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool tekan = e.type == SDL_KEYDOWN;
      const int sc = e.key.keysym.scancode;
      if (sc >= 0 && sc < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[sc] = tekan;
      const Uint16 mod = SDL_GetModState();
      io.KeyShift = mod & KMOD_SHIFT;
      io.KeyCtrl = mod & KMOD_CTRL;
      io.KeyAlt = mod & KMOD_ALT;
      Tombol t{static_cast<int>(e.key.keysym.sym), e.key.repeat != 0, static_cast<int>(e.key.keysym.mod)};
      (tekan ? tombol_tekan : tombol_lepas).pancar(t);
      break;
    }
    case SDL_TEXTINPUT:
      io.AddInputCharactersUTF8(e.text.text);
      teks_masuk.pancar(std::string(e.text.text));
      break;
    case SDL_TEXTEDITING:
      teks_susun.pancar(std::string(e.edit.text));
      break;
    case SDL_MOUSEMOTION:
      io.MousePos = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      _mx = static_cast<float>(e.motion.x);
      _my = static_cast<float>(e.motion.y);
      if (_tertekan_mouse)
        sentuh_seret.pancar({0, _mx, _my, static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool tekan = e.type == SDL_MOUSEBUTTONDOWN;
      const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      io.MouseDown[b] = tekan;
      if (b == 0) {
        _tertekan_mouse = tekan;
        Sentuhan s{0, static_cast<float>(e.button.x), static_cast<float>(e.button.y), 0, 0};
        (tekan ? sentuh_tekan : sentuh_lepas).pancar(s);
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      io.MouseWheel += static_cast<float>(e.wheel.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const int j = _jari(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (j < 0) break;
      Sentuhan s{j, e.tfinger.x * _lebar, e.tfinger.y * _tinggi, e.tfinger.dx * _lebar, e.tfinger.dy * _tinggi};
      if (e.type == SDL_FINGERDOWN) sentuh_tekan.pancar(s);
      else if (e.type == SDL_FINGERMOTION) sentuh_seret.pancar(s);
      else {
        _id_jari[j] = -1;
        sentuh_lepas.pancar(s);
      }
      break;
    }
    default:
      break;
  }
}

bool Jendela::masukan() {
  if (!_siap) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) _peristiwa(&e);
  // The interface frame starts here, so every per-frame stage can add widgets to it. A frame that
  // was never drawn (no render in between) is closed first.
  ImGuiContext* g = ImGui::GetCurrentContext();
  if (g && g->FrameCount > 0 && g->FrameCountEnded != g->FrameCount) ImGui::EndFrame();
  Ogre::ImGuiOverlay::NewFrame();
  return !_tutup;
}

void Jendela::proses(double dt) {
  auto semua = _ruang_semua;  // a hook may make or destroy a world
  for (Ruang* r : semua)
    if (std::find(_ruang_semua.begin(), _ruang_semua.end(), r) != _ruang_semua.end()) r->proses(dt);
}

void Jendela::gambar() {
  if (!_siap) return;
  try {
    // A target not drawn this frame (a shadow map once the sun stops casting) counts nothing.
    auto it = _root->getRenderSystem()->getRenderTargetIterator();
    while (it.hasMoreElements()) it.getNext()->resetStatistics();
    sebelum_gambar.pancar();
    _root->renderOneFrame();
  } catch (const std::exception& e) {
    Sistem::log(std::string("jendela: gambar gagal: ") + e.what());
  }
  auto semua = _ruang_semua;
  for (Ruang* r : semua)
    if (std::find(_ruang_semua.begin(), _ruang_semua.end(), r) != _ruang_semua.end()) r->akhir_bingkai();
}

bool Jendela::bingkai(double dt) {
  const bool hidup = masukan();
  proses(dt);
  gambar();
  return hidup;
}

void Jendela::atur_ukuran(int lebar, int tinggi) {
  if (!_siap) return;
  SDL_SetWindowSize(_sdl, lebar, tinggi);
  SDL_GetWindowSize(_sdl, &_lebar, &_tinggi);
  _rw->windowMovedOrResized();
  ukuran_berubah.pancar(_lebar, _tinggi);
}

bool Jendela::tangkap_rgb(std::vector<std::uint8_t>& piksel, int& lebar, int& tinggi) {
  if (!_siap) return false;
  lebar = static_cast<int>(_rw->getWidth());
  tinggi = static_cast<int>(_rw->getHeight());
  if (lebar <= 0 || tinggi <= 0) return false;
  // Read as RGBA: the one format every render system (GLES2 included) reads back.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(lebar) * tinggi * 4, 0);
  try {
    Ogre::PixelBox kotak(lebar, tinggi, 1, Ogre::PF_BYTE_RGBA, rgba.data());
    // The front buffer of a swapped window is not readable everywhere (Xvfb gives nothing), so
    // the window's views are drawn once more, unchanged, into the back buffer and read there.
    _rw->update(false);
    _rw->copyContentsToMemory(Ogre::Box(0, 0, lebar, tinggi), kotak, Ogre::RenderTarget::FB_BACK);
  } catch (const std::exception& e) {
    Sistem::log(std::string("tangkap gagal: ") + e.what());
    return false;
  }
  piksel.resize(static_cast<std::size_t>(lebar) * tinggi * 3);
  for (std::size_t i = 0, n = static_cast<std::size_t>(lebar) * tinggi; i < n; ++i)
    for (int k = 0; k < 3; ++k) piksel[i * 3 + k] = rgba[i * 4 + k];
  return true;
}

bool Jendela::tangkap_jpeg(const std::string& jalur, float mutu) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!tangkap_rgb(px, w, h)) return false;
  const int q = std::clamp(static_cast<int>(mutu * 100 + 0.5f), 1, 100);
  std::error_code ec;
  const auto dir = std::filesystem::path(jalur).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  // Written beside the target and renamed, so a reader never sees half an image.
  const std::string sementara = jalur + ".tmp";
  if (!stbi_write_jpg(sementara.c_str(), w, h, 3, px.data(), q)) {
    std::filesystem::remove(sementara, ec);
    return false;
  }
  std::filesystem::rename(sementara, jalur, ec);
  return !ec;
}

bool Jendela::tangkap_png(const std::string& jalur) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!tangkap_rgb(px, w, h)) return false;
  return stbi_write_png(jalur.c_str(), w, h, 3, px.data(), w * 3) != 0;
}

void Jendela::_daftar_ruang(Ruang* r) { _ruang_semua.push_back(r); }
void Jendela::_lepas_ruang(Ruang* r) { std::erase(_ruang_semua, r); }

}  // namespace mesin
