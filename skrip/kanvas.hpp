#pragma once
// The HUD's drawing surface: the floating joystick and the six touch buttons. It records its
// shapes only when the HUD asks for a redraw (a touch changed something).
#include "mesin/antarmuka/kendali.hpp"
#include "skrip/hud.hpp"

namespace skrip {

class Hud::Kanvas : public mesin::ui::Kanvas {
 public:
  explicit Kanvas(const Hud& hud) : _hud(hud) {}

 protected:
  void _lukis(mesin::ui::Pelukis& p) override;

 private:
  const Hud& _hud;
};

}  // namespace skrip
