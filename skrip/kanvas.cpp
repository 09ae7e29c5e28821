/*
 * Paints the joystick and the touch buttons from the HUD's current state on each call, keeping no
 * state of its own.
 */
#include "skrip/kanvas.hpp"

#include <numbers>

#include "skrip/tema.hpp"

namespace skrip {

using mesin::ui::Vek2;
using mesin::ui::Warna;

void Hud::Kanvas::_lukis(mesin::ui::Pelukis& p) {
  constexpr float DUA_PI = 2 * std::numbers::pi_v<float>;
  const Vek2 pusat = _hud.pusat_joystick();
  p.lingkaran(pusat, R_JOYSTICK, {1, 1, 1, 0.18f}, 48);
  p.busur(pusat, R_JOYSTICK, 0, DUA_PI, 48, {1, 1, 1, 0.5f}, 3);
  p.lingkaran(pusat + _hud._kenop, 46, {1, 1, 1, 0.55f}, 32);
  for (const TombolSentuh& t : _hud.tombol_sentuh()) {
    // The run button also stays lit while the player is running, even when no finger is on it.
    const bool nyala = _hud._ditekan == t.id || (std::string_view(t.id) == "lari" && _hud.pemain && _hud.pemain->lari);
    p.lingkaran(t.pusat, t.jari_jari, nyala ? Tema::UTAMA.dengan_alfa(0.85f) : Warna{0, 0, 0, 0.35f}, 40);
    p.busur(t.pusat, t.jari_jari, 0, DUA_PI, 40, {1, 1, 1, 0.7f}, 3);
    const float ukuran = t.jari_jari > 50 ? Tema::UKURAN_FONT : 18.f;
    // At size 18 the text's y lies 6.3 past the button's centre.
    p.teks({t.pusat.x - t.jari_jari, t.pusat.y + 0.35f * ukuran}, t.teks, ukuran, {1, 1, 1, 1}, 2 * t.jari_jari);
  }
}

}  // namespace skrip
