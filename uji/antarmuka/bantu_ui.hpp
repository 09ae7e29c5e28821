/*
 * Turns test calls into SDL events and runs the frames that process them. Each injector fills one
 * event, pushes it on SDL's queue and then runs a single frame, so a test can check the result as
 * soon as the call returns. Everything goes through one window and one interface, both reached by
 * accessor functions, so focus or a held finger carries over unless the test releases it.
 */
#pragma once
// One window and one interface for the whole test binary, and SDL events injected the way the
// system delivers them (fingers in fractions of the window, keys with modifiers, typed text).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "mesin/antarmuka/kontrol.hpp"
#include "mesin/grafis/jendela.hpp"
#include "uji/bersama/jendela_tunggal.hpp"

namespace uji {

inline mesin::Jendela& jendela() {
  // These defaults survive whatever the variable fails to supply: "2400" alone gives 2400x720.
  int lebar = 1280, tinggi = 720;
  // Pictures at a phone's size: TELVIRA_UJI_UKURAN=2400x1080 (under a screen that large).
  if (const char* u = std::getenv("TELVIRA_UJI_UKURAN")) std::sscanf(u, "%dx%d", &lebar, &tinggi);
  return jendela_tunggal(lebar, tinggi, "uji antarmuka");
}

// Built on first use, on top of the window, and kept until the process ends.
inline mesin::ui::Antarmuka& antarmuka() {
  static std::unique_ptr<mesin::ui::Antarmuka> a = std::make_unique<mesin::ui::Antarmuka>(jendela());
  return *a;
}

inline void bingkai(int n = 1) {
  // Called for its side effect: the interface must exist before the window runs a frame.
  antarmuka();
  for (int i = 0; i < n; ++i) jendela().bingkai(1.0 / 60);
}

// Takes window pixels and divides by the window size, as SDL expects fractions: x = 320 in a 1280
// wide window is sent as 0.25.
inline void jari(Uint32 jenis, int id, float x, float y, float dx = 0, float dy = 0) {
  SDL_Event e{};
  e.type = jenis;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  const float w = static_cast<float>(jendela().lebar()), h = static_cast<float>(jendela().tinggi());
  e.tfinger.x = x / w;
  e.tfinger.y = y / h;
  e.tfinger.dx = dx / w;
  e.tfinger.dy = dy / h;
  e.tfinger.pressure = 1;
  SDL_PushEvent(&e);
  bingkai();
}
inline void turun(int id, float x, float y) { jari(SDL_FINGERDOWN, id, x, y); }
inline void geser(int id, float x, float y, float dx, float dy) { jari(SDL_FINGERMOTION, id, x, y, dx, dy); }
inline void angkat(int id, float x, float y) { jari(SDL_FINGERUP, id, x, y); }
inline void ketuk(int id, float x, float y) {
  turun(id, x, y);
  angkat(id, x, y);
}

inline void mouse(bool tekan, int x, int y) {
  SDL_Event e{};
  e.type = tekan ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = tekan ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
  bingkai();
}

inline void tombol(SDL_Keycode kode, bool tekan = true, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = tekan ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = kode;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(kode);
  e.key.keysym.mod = mod;
  e.key.state = tekan ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
  bingkai();
}
inline void tekan_tombol(SDL_Keycode kode, Uint16 mod = 0) {
  tombol(kode, true, mod);
  tombol(kode, false, mod);
}

// The event holds 32 bytes and the last stays zero as terminator, so one call carries at most 31
// bytes. Longer text has to be split over several calls.
inline void ketik(const std::string& teks) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, teks.c_str(), sizeof(e.text.text) - 1);
  SDL_PushEvent(&e);
  bingkai();
}

inline void susun(const std::string& teks) {
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  std::strncpy(e.edit.text, teks.c_str(), sizeof(e.edit.text) - 1);
  e.edit.length = static_cast<Sint32>(teks.size());
  SDL_PushEvent(&e);
  bingkai();
}

// Reads the rectangle as last laid out, so run a frame after showing or moving a control.
inline mesin::ui::Vek2 tengah(const mesin::ui::Kontrol& k) {
  const auto& r = k.persegi();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace uji
