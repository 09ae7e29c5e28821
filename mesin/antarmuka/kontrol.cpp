/*
 * Lays out, draws and feeds input to trees of controls, one tree under each layer. Window signals
 * enter through the Antarmuka constructor: a touch becomes a capture that ties a finger to a
 * control and to the layers it reached, a key action is offered to the focused control before it
 * is broadcast, and the before-draw signal runs the whole frame. Controls and layers find the
 * interface through one file-wide pointer and sign out in their destructors, which clears the raw
 * pointers it holds to them. Layout has to come before hit testing and drawing, because both read
 * the rectangles it stores.
 */
#include "mesin/antarmuka/kontrol.hpp"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "mesin/grafis/jendela.hpp"

namespace mesin::ui {

namespace {

// Set by the Antarmuka constructor and null again after its destructor, so controls and layers
// test it before signing in or out.
Antarmuka* g_antarmuka = nullptr;
// Layers made before the interface exists join it when it is made.
std::vector<Lapisan*> g_lapisan_tunggu;

// Fallback for trees in which no control has its own style; built on first use and shared from
// then on.
const std::shared_ptr<Gaya>& gaya_bawaan() {
  static const auto g = std::make_shared<Gaya>();
  return g;
}

// Indexed by the numeric value of Preset, so the rows must keep the order of the enum.
constexpr std::array<std::array<float, 4>, 8> PRESET{{
    {0, 0, 1, 1},              // PENUH
    {0, 0, 0, 0},              // KIRI_ATAS
    {0.5f, 0, 0.5f, 0},        // TENGAH_ATAS
    {1, 0, 1, 0},              // KANAN_ATAS
    {0.5f, 0.5f, 0.5f, 0.5f},  // TENGAH
    {0, 1, 0, 1},              // KIRI_BAWAH
    {0.5f, 1, 0.5f, 1},        // TENGAH_BAWAH
    {1, 1, 1, 1},              // KANAN_BAWAH
}};

// The only place that knows SDL key codes: the two direction sets, then the editing keys.
struct KunciArah {
  int kode;
  int arah;  // 0 left, 1 right, 2 up, 3 down
};
// A row's position is also its slot in `_tahan`, which holds eight flags; a further row needs a
// larger array there.
constexpr KunciArah KUNCI_ARAH[] = {
    {SDLK_LEFT, 0}, {SDLK_RIGHT, 1}, {SDLK_UP, 2}, {SDLK_DOWN, 3}, {SDLK_a, 0}, {SDLK_d, 1}, {SDLK_w, 2}, {SDLK_s, 3},
};
struct KunciAksi {
  int kode;
  Aksi aksi;
  bool perlu_ctrl;
};
// `_tombol` stops at the first row that fits the key, so a row's place decides when two rows share
// a key code.
constexpr KunciAksi KUNCI_AKSI[] = {
    {SDLK_LEFT, Aksi::KIRI, false},
    {SDLK_RIGHT, Aksi::KANAN, false},
    {SDLK_UP, Aksi::ATAS, false},
    {SDLK_DOWN, Aksi::BAWAH, false},
    {SDLK_RETURN, Aksi::ENTER, false},
    {SDLK_KP_ENTER, Aksi::ENTER, false},
    {SDLK_ESCAPE, Aksi::ESCAPE, false},
    {SDLK_AC_BACK, Aksi::ESCAPE, false},
    {SDLK_BACKSPACE, Aksi::HAPUS_MUNDUR, false},
    {SDLK_DELETE, Aksi::HAPUS, false},
    {SDLK_HOME, Aksi::AWAL, false},
    {SDLK_END, Aksi::AKHIR, false},
    {SDLK_v, Aksi::TEMPEL, true},
    {SDLK_PASTE, Aksi::TEMPEL, false},
    {SDLK_c, Aksi::SALIN, true},
};

// A drag this long hands a finger inside a scroll area to the scroll area.
constexpr float AMBANG_GULIR = 12;

}  // namespace

// Clamps each channel and rounds to the nearest byte, so 0.5 becomes 128. Red lands in the lowest
// byte and alpha in the highest: opaque red gives 0xff0000ff. The blue member needs `this->`
// because the lambda has the same name.
std::uint32_t Warna::abgr() const {
  auto b = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return b(r) | (b(g) << 8) | (b(this->b) << 16) | (b(a) << 24);
}

void KotakGaya::gambar(ImDrawList* dl, Persegi4 r) const {
  if (kosong || r.w <= 0 || r.h <= 0) return;
  // The radius is held to half the shorter side: a 40 by 10 box with a corner of 8 is drawn with
  // 5.
  const float rad = std::min(sudut, std::min(r.w, r.h) * 0.5f);
  if (isi.a > 0) dl->AddRectFilled({r.x, r.y}, {r.x + r.w, r.y + r.h}, isi.abgr(), rad);
  if (tebal > 0 && garis.a > 0) {
    // The border lies inside the box, as wide as asked.
    const float s = tebal * 0.5f;
    // ImGui centres a stroke on its path, hence the inset by half the width: a 2 px border on a
    // box from 0 to 100 is traced from 1 to 99 and covers 0 to 2 and 98 to 100.
    dl->AddRect({r.x + s, r.y + s}, {r.x + r.w - s, r.y + r.h - s}, garis.abgr(), std::max(0.f, rad - s), 0, tebal);
  }
}

// ---- Kontrol ----

Kontrol::Kontrol() = default;

Kontrol::~Kontrol() {
  // Children are destroyed first, while this control is still whole, and each of them signs itself
  // out in turn.
  _anak.clear();
  if (g_antarmuka) g_antarmuka->_lupakan(this);
}

void Kontrol::_pasang(std::unique_ptr<Kontrol> k) {
  k->_induk = this;
  _anak.push_back(std::move(k));
}

void Kontrol::hapus(Kontrol* anak) {
  // Erasing the owning pointer destroys the whole subtree; a pointer that is not a direct child
  // changes nothing.
  std::erase_if(_anak, [anak](const std::unique_ptr<Kontrol>& k) { return k.get() == anak; });
}

void Kontrol::hapus_semua_anak() { _anak.clear(); }

void Kontrol::hapus_nanti() {
  // Only queues the request, and does nothing without an interface. A layer's root has no parent
  // to remove it, so `_gambar` skips it.
  if (g_antarmuka) g_antarmuka->_hapus_nanti(this);
}

void Kontrol::atur_jangkar(Preset p) {
  const auto& a = PRESET[static_cast<int>(p)];
  for (int i = 0; i < 4; ++i) jangkar_tepi[i] = a[i];
}

void Kontrol::jangkar(Preset p, float kiri, float atas, float kanan, float bawah) {
  atur_jangkar(p);
  offset = {kiri, atas, kanan, bawah};
}

const Gaya& Kontrol::gaya() const {
  // The nearest style up the tree wins as a whole; its fields are not merged with those of styles
  // further up.
  for (const Kontrol* k = this; k; k = k->_induk)
    if (k->_gaya) return *k->_gaya;
  return *gaya_bawaan();
}

bool Kontrol::tampak() const {
  for (const Kontrol* k = this; k; k = k->_induk)
    if (!k->tampil) return false;
  return true;
}

Vek2 Kontrol::ukuran_min() const {
  const Vek2 isi = _ukuran_min_isi();
  return {std::max(isi.x, ukuran_min_kustom.x), std::max(isi.y, ukuran_min_kustom.y)};
}

void Kontrol::_letakkan(Persegi4 r) {
  // The rectangle must be stored first, since the default `_tata_anak` places the children against
  // it.
  _persegi = r;
  _tata_anak();
}

void Kontrol::_tata_dari_induk(const Persegi4& p) {
  // Example: anchors TENGAH_BAWAH with offsets -60, -80, 60, -20 in an 800 by 600 parent give x
  // from 340 to 460 and y from 520 to 580.
  float x0 = p.x + jangkar_tepi[0] * p.w + offset[0];
  float y0 = p.y + jangkar_tepi[1] * p.h + offset[1];
  float x1 = p.x + jangkar_tepi[2] * p.w + offset[2];
  float y1 = p.y + jangkar_tepi[3] * p.h + offset[3];
  const Vek2 m = ukuran_min();
  // Widens a span that is under the minimum. With 340 to 460 and a minimum of 150, 30 px are
  // lacking: AKHIR gives 340 to 490, AWAL 310 to 460, TENGAH 325 to 475. A span turned inside out
  // by its offsets is also brought up to the minimum.
  auto tumbuh = [](float& a, float& b, float min, Rata arah) {
    const float kurang = min - (b - a);
    if (kurang <= 0) return;
    if (arah == Rata::AKHIR) b += kurang;
    else if (arah == Rata::AWAL) a -= kurang;
    else a -= kurang * 0.5f, b += kurang * 0.5f;
  };
  tumbuh(x0, x1, m.x, tumbuh_h);
  tumbuh(y0, y1, m.y, tumbuh_v);
  _letakkan({x0, y0, x1 - x0, y1 - y0});
}

// Hidden children are skipped and keep the rectangle of their last layout.
void Kontrol::_tata_anak() {
  for (auto& a : _anak)
    if (a->tampil) a->_tata_dari_induk(_persegi);
}

void Kontrol::_gambar(ImDrawList*) {}

// Parents draw before their children, so children lie on top. The clip covers the children only,
// and is intersected with any clip already in force.
void Kontrol::_gambar_pohon(ImDrawList* dl) {
  if (!tampil) return;
  _gambar(dl);
  const bool klip = _klip();
  if (klip) dl->PushClipRect({_persegi.x, _persegi.y}, {_persegi.x + _persegi.w, _persegi.y + _persegi.h}, true);
  for (auto& a : _anak) a->_gambar_pohon(dl);
  if (klip) dl->PopClipRect();
}

// Walks the children backwards so that the one drawn last is hit first. A TEMBUS control never
// returns itself but its children still can, even outside its rectangle unless it clips.
Kontrol* Kontrol::_cari(Vek2 p) {
  if (!tampil) return nullptr;
  const bool di_dalam = _persegi.memuat(p);
  if (_klip() && !di_dalam) return nullptr;
  for (auto it = _anak.rbegin(); it != _anak.rend(); ++it)
    if (Kontrol* k = (*it)->_cari(p)) return k;
  return di_dalam && saring == Saring::HENTI ? this : nullptr;
}

// ---- Lapisan ----

Lapisan::Lapisan(int urutan) : _urutan(urutan), _akar(std::make_unique<Kontrol>()) {
  _akar->atur_jangkar(Preset::PENUH);
  if (g_antarmuka) g_antarmuka->_daftar(this);
  else g_lapisan_tunggu.push_back(this);
}

Lapisan::~Lapisan() {
  // Leaves the interface's lists before the tree is destroyed, so nothing there still points to
  // this layer.
  if (g_antarmuka) g_antarmuka->_lepas(this);
  std::erase(g_lapisan_tunggu, this);
  _akar.reset();
}

// ---- Antarmuka ----

Antarmuka* Antarmuka::aktif() { return g_antarmuka; }

Antarmuka::Antarmuka(Jendela& j) : _jendela(j) {
  g_antarmuka = this;
  for (Lapisan* l : g_lapisan_tunggu) _daftar(l);
  g_lapisan_tunggu.clear();
  auto jari = [](const Sentuhan& s) { return Jari{s.jari, {s.x, s.y}, {s.dx, s.dy}}; };
  j.sentuh_tekan.sambung(_lingkup, [this, jari](Sentuhan s) { _tekan(jari(s)); });
  j.sentuh_seret.sambung(_lingkup, [this, jari](Sentuhan s) { _seret(jari(s)); });
  j.sentuh_lepas.sambung(_lingkup, [this, jari](Sentuhan s) { _angkat(jari(s)); });
  j.tombol_tekan.sambung(_lingkup, [this](Tombol t) { _tombol(t.kode, t.mod, true, t.ulang); });
  j.tombol_lepas.sambung(_lingkup, [this](Tombol t) { _tombol(t.kode, t.mod, false, false); });
  j.teks_masuk.sambung(_lingkup, [this](std::string s) {
    if (_fokus) _fokus->_ketik(s);
  });
  j.teks_susun.sambung(_lingkup, [this](std::string s) {
    if (_fokus) _fokus->_susun(s);
  });
  j.sebelum_gambar.sambung(_lingkup, [this] { _gambar(); });
}

Antarmuka::~Antarmuka() {
  _lingkup.hentikan_semua();
  if (g_antarmuka == this) {
    g_antarmuka = nullptr;
    // Layers that outlive the interface go back to the waiting list, and the next interface takes
    // them in.
    g_lapisan_tunggu = _lapisan;
  }
}

Vek2 Antarmuka::ukuran_layar() const {
  return {static_cast<float>(_jendela.lebar()), static_cast<float>(_jendela.tinggi())};
}

ImFont* Antarmuka::font(float ukuran) const { return _jendela.font_ui(ukuran); }

void Antarmuka::_daftar(Lapisan* l) {
  _lapisan.push_back(l);
  // Stable: layers of one order keep the order they were made in.
  std::stable_sort(_lapisan.begin(), _lapisan.end(), [](Lapisan* a, Lapisan* b) { return a->urutan() < b->urutan(); });
}

void Antarmuka::_lepas(Lapisan* l) {
  std::erase(_lapisan, l);
  // Captures remember layers too, so a finger still down must drop this one.
  for (auto& t : _tangkap) std::erase(t.lapisan, l);
}

// Called from the control's destructor, so it sends no `_fokus_berubah`: the derived part is
// already gone and its override could not run.
void Antarmuka::_lupakan(Kontrol* k) {
  if (_fokus == k) {
    _fokus = nullptr;
    SDL_StopTextInput();
  }
  if (_sorot == k) _sorot = nullptr;
  for (auto& t : _tangkap)
    if (t.kontrol == k) t.kontrol = nullptr;
  std::erase(_nanti, k);
}

void Antarmuka::_hapus_nanti(Kontrol* k) {
  // A control asked for twice is queued once, so it is not removed twice.
  if (std::find(_nanti.begin(), _nanti.end(), k) == _nanti.end()) _nanti.push_back(k);
}

// A control that cannot take focus counts as null, which releases the keyboard. `_fokus` changes
// before either callback runs, so handlers already see the new state.
void Antarmuka::fokus(Kontrol* k) {
  if (k && !k->_bisa_fokus()) k = nullptr;
  if (k == _fokus) return;
  Kontrol* lama = _fokus;
  _fokus = k;
  if (lama) lama->_fokus_berubah(false);
  if (k) {
    SDL_StartTextInput();
    const Persegi4& r = k->persegi();
    SDL_Rect sr{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
    // Tells the platform where the text is, so that input-method windows can be placed beside it.
    SDL_SetTextInputRect(&sr);
    k->_fokus_berubah(true);
  } else {
    SDL_StopTextInput();
  }
}

Vek2 Antarmuka::arah_tombol() const {
  if (_fokus && _fokus->tampak()) return {0, 0};
  // Opposite keys cancel out. Right and down together give (1, 1), length 1.41, which is scaled to
  // about (0.71, 0.71) so that diagonals are no faster.
  Vek2 v{static_cast<float>(_arah[1]) - static_cast<float>(_arah[0]),
         static_cast<float>(_arah[3]) - static_cast<float>(_arah[2])};
  const float n = std::sqrt(v.x * v.x + v.y * v.y);
  return n > 1 ? Vek2{v.x / n, v.y / n} : v;
}

void Antarmuka::tata() {
  const Vek2 u = ukuran_layar();
  for (Lapisan* l : _lapisan) {
    if (!l->tampil) continue;
    // Two passes: wrapped text learns its width in the first and its height follows in the second.
    for (int i = 0; i < 2; ++i) l->akar()._tata_dari_induk({0, 0, u.x, u.y});
  }
}

Lapisan* Antarmuka::_pemilik(Kontrol* k) const {
  while (k && k->induk()) k = k->induk();
  for (Lapisan* l : _lapisan)
    if (&l->akar() == k) return l;
  return nullptr;
}

void Antarmuka::_tekan(const Jari& j) {
  tata();
  // A finger has at most one capture; an entry left from an earlier press would otherwise be found
  // first.
  std::erase_if(_tangkap, [&](const Tangkap& t) { return t.jari == j.jari; });
  Tangkap t{j.jari, nullptr, {}, j.p};
  const auto lapisan = _lapisan;  // a handler may open or close a screen
  for (auto it = lapisan.rbegin(); it != lapisan.rend(); ++it) {
    Lapisan* l = *it;
    if (std::find(_lapisan.begin(), _lapisan.end(), l) == _lapisan.end() || !l->tampil) continue;
    // Noted even if no control is hit, because drags and the lift go to these same layers.
    t.lapisan.push_back(l);
    l->_sentuh_tekan(j);
    // The hook may have destroyed the layer, so the list is checked again before its root is
    // touched.
    if (std::find(_lapisan.begin(), _lapisan.end(), l) == _lapisan.end()) continue;
    if (Kontrol* k = l->akar()._cari(j.p)) {
      t.kontrol = k;
      break;
    }
    if (l->tangkap_semua) break;
  }
  if (_fokus && _fokus != t.kontrol) fokus(nullptr);
  // Stored before the control's handler runs, so that if the handler destroys the control,
  // `_lupakan` can clear the pointer.
  _tangkap.push_back(t);
  if (t.kontrol) t.kontrol->_tekan(j);
}

void Antarmuka::_seret(const Jari& j) {
  if (j.jari == 0) _sorot = nullptr;  // hover is found again at drawing
  auto it = std::find_if(_tangkap.begin(), _tangkap.end(), [&](const Tangkap& t) { return t.jari == j.jari; });
  if (it == _tangkap.end()) return;
  const auto lapisan = it->lapisan;
  for (Lapisan* l : lapisan)
    if (std::find(_lapisan.begin(), _lapisan.end(), l) != _lapisan.end()) l->_sentuh_seret(j);
  // The layer hooks may have changed `_tangkap`, so the earlier iterator cannot be reused.
  it = std::find_if(_tangkap.begin(), _tangkap.end(), [&](const Tangkap& t) { return t.jari == j.jari; });
  if (it == _tangkap.end() || !it->kontrol) return;
  Kontrol* k = it->kontrol;
  // A finger that travels far inside a scroll area scrolls it, whatever it came down on.
  if (!k->_gulir_bisa()) {
    const float jauh = std::abs(j.p.y - it->awal.y);
    if (jauh > AMBANG_GULIR)
      for (Kontrol* g = k->induk(); g; g = g->induk())
        if (g->_gulir_bisa()) {
          k->_batal();
          it->kontrol = g;
          // Only vertical travel counts. A finger down at y 300 and now at 287 has moved 13 px,
          // over the threshold of 12, and scrolls by +13. The capture now belongs to the scroll
          // area, so later drags reach its `_seret`.
          g->_gulir(-(j.p.y - it->awal.y));
          return;
        }
  }
  k->_seret(j);
}

void Antarmuka::_angkat(const Jari& j) {
  auto it = std::find_if(_tangkap.begin(), _tangkap.end(), [&](const Tangkap& t) { return t.jari == j.jari; });
  if (it == _tangkap.end()) return;
  // The capture is copied and erased before any handler runs, so handlers find the finger already
  // released.
  Tangkap t = *it;
  _tangkap.erase(it);
  for (Lapisan* l : t.lapisan)
    if (std::find(_lapisan.begin(), _lapisan.end(), l) != _lapisan.end()) l->_sentuh_lepas(j);
  if (t.kontrol) {
    // The lifting pointer may have been forgotten by a handler above.
    bool masih = false;
    for (Lapisan* l : _lapisan)
      if (l == _pemilik(t.kontrol)) masih = true;
    if (masih) t.kontrol->_lepas(j, t.kontrol->tampak() && t.kontrol->persegi().memuat(j.p));
  }
}

void Antarmuka::_tombol(int kode, int mod, bool tekan, bool ulang) {
  // A field hidden while it held the keyboard (a row closed) gives it back.
  if (_fokus && !_fokus->tampak()) fokus(nullptr);
  for (std::size_t i = 0; i < std::size(KUNCI_ARAH); ++i)
    if (KUNCI_ARAH[i].kode == kode) {
      // A key pressed while typing is text, not a direction; its release still counts.
      if (!tekan || !_fokus) _tahan[i] = tekan;
    }
  // Directions are rebuilt from the physical keys, so with Left and A both held, letting go of one
  // keeps the direction.
  for (int a = 0; a < 4; ++a) {
    _arah[a] = false;
    for (std::size_t i = 0; i < std::size(KUNCI_ARAH); ++i)
      if (KUNCI_ARAH[i].arah == a && _tahan[i]) _arah[a] = true;
  }
  if (!tekan) return;
  const bool ctrl = (mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  for (const auto& k : KUNCI_AKSI) {
    if (k.kode != kode || (k.perlu_ctrl && !ctrl)) continue;
    // The focused control has first claim. What it leaves is broadcast unless it is a repeat, a
    // Ctrl shortcut, or a deletion key while something has focus.
    if (_fokus && _fokus->_aksi(k.aksi, ulang)) return;
    if (!k.perlu_ctrl && !ulang && !(_fokus && (kode == SDLK_BACKSPACE || kode == SDLK_DELETE))) aksi.pancar(k.aksi);
    return;
  }
}

void Antarmuka::_gambar() {
  for (Lapisan* l : _lapisan) l->_proses();
  // Removals asked for during the last frame happen before this one is drawn.
  auto fn_nanti = std::move(_fn_nanti);
  // Functions queued while these run land in the emptied list and wait for the next frame.
  _fn_nanti.clear();
  for (auto& fn : fn_nanti) fn();
  auto nanti = std::move(_nanti);
  _nanti.clear();
  for (Kontrol* k : nanti)
    if (k->induk()) k->induk()->hapus(k);
  tata();
  if (_fokus && !_fokus->tampak()) fokus(nullptr);
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const int awal = dl->CmdBuffer.Size;
  const ImVec2 m = ImGui::GetIO().MousePos;
  _sorot = nullptr;
  // ImGui reports a hugely negative position when there is no mouse, and then nothing is hovered.
  if (m.x > -1e30f)
    for (auto it = _lapisan.rbegin(); it != _lapisan.rend() && !_sorot; ++it) {
      if (!(*it)->tampil) continue;
      _sorot = (*it)->akar()._cari({m.x, m.y});
      if ((*it)->tangkap_semua) break;
    }
  if (const float roda = ImGui::GetIO().MouseWheel; roda != 0)
    for (Kontrol* k = _sorot; k; k = k->induk())
      if (k->_gulir_bisa()) {
        // The nearest scrollable control, from the hovered one upward, takes the wheel: one notch
        // up gives -60.
        k->_gulir(-roda * 60);
        break;
      }
  for (Lapisan* l : _lapisan)
    if (l->tampil) l->akar()._gambar_pohon(dl);
  // Counts the commands added since `awal`; the floor at zero keeps a negative difference from
  // wrapping to a huge unsigned value.
  _perintah = static_cast<std::size_t>(std::max(0, dl->CmdBuffer.Size - awal));
}

}  // namespace mesin::ui
