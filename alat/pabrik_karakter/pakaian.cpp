// The 18 outfit skins, painted onto the body's texture layout (kerangka.hpp): a base of skin, then
// trousers, top, sleeves, shoes and the details that make each outfit read as its name.
#include "pakaian.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "kanvas.hpp"
#include "kerangka.hpp"

namespace pabrik::karakter {

namespace {

enum class Jenis { JAS, KAOS, HOODIE, BLUS, SWEATER, OLAHRAGA, OVERALL, JAKET, BALAP, ASTRONOT, ROBOT };

struct Gaya {
  const char* stem;
  Jenis jenis;
  const char* kulit;
  const char* rambut;
  bool rambut_panjang;
  const char* atasan;  // the top: jacket, shirt, jersey, suit
  const char* dalam;   // what shows under it: shirt, tie colour's background, sleeves of overalls
  const char* aksen;   // tie, stripes, trims, prints
  const char* celana;
  const char* sepatu;
  const char* nomor;  // printed number (sports and racing), or ""
};

// In `PAKAIAN` order.
const std::vector<Gaya> GAYA = {
    {"businessMaleA", Jenis::JAS, "#e8b996", "#2b1d14", false, "#3a3f4a", "#f4f6fa", "#c8202a", "#2c3038", "#17181c",
     ""},
    {"businessMaleB", Jenis::JAS, "#c68c66", "#1a1410", false, "#1f2f57", "#d7e6f7", "#f2b632", "#1d2640", "#3b2416",
     ""},
    {"casualMaleA", Jenis::KAOS, "#f0c8a8", "#6b4a2b", false, "#f4f4f2", "#2f6fde", "#e85d3b", "#3d5f8f", "#f2f2f2",
     ""},
    {"casualMaleB", Jenis::HOODIE, "#9c6a48", "#141010", false, "#3f7d4e", "#2f5e3b", "#eef1f6", "#c9b48a", "#6b4a30",
     ""},
    {"casualFemaleA", Jenis::BLUS, "#f2cfb3", "#8a5a2b", true, "#e86a9a", "#fbe3ec", "#ffffff", "#f1efe8", "#c44b6e",
     ""},
    {"casualFemaleB", Jenis::SWEATER, "#b57a55", "#23160f", true, "#7a4fc0", "#f2d24b", "#f2d24b", "#24232c", "#f4f4f2",
     ""},
    {"athleteMaleBlue", Jenis::OLAHRAGA, "#d9a57e", "#2e2117", false, "#1f5fd6", "#ffffff", "#ffffff", "#1f5fd6",
     "#f4f6fa", "6"},
    {"athleteFemaleRed", Jenis::OLAHRAGA, "#f0c8a8", "#b5542a", true, "#d82429", "#ffffff", "#ffffff", "#d82429",
     "#f4f6fa", "7"},
    {"athleteMaleGreen", Jenis::OLAHRAGA, "#8d5a3b", "#0f0c0a", false, "#1f9d4a", "#ffffff", "#ffffff", "#1f9d4a",
     "#f4f6fa", "8"},
    {"athleteFemaleYellow", Jenis::OLAHRAGA, "#e6b58f", "#3a2618", true, "#f5c518", "#1f2638", "#1f2638", "#f5c518",
     "#1f2638", "9"},
    {"farmerA", Jenis::OVERALL, "#d9a57e", "#4a3020", false, "#3d6ea8", "#c8402e", "#f2d9a0", "#3d6ea8", "#6b4424", ""},
    {"farmerB", Jenis::OVERALL, "#a8734d", "#1c1410", false, "#4f7a32", "#f2c14b", "#3a3a3a", "#4f7a32", "#4a3220", ""},
    {"survivorMaleA", Jenis::JAKET, "#d1a07a", "#3b2a1c", false, "#6b7040", "#3a3d2a", "#c9a25a", "#5a5140", "#3b2c1e",
     ""},
    {"survivorFemaleA", Jenis::JAKET, "#efc6a6", "#6a3b1f", true, "#1f8a8a", "#16585c", "#f28c28", "#3b3f48", "#4a3424",
     ""},
    {"racerBlueMale", Jenis::BALAP, "#e0ad88", "#2a1e15", false, "#1e4fd0", "#ffffff", "#ffffff", "#1e4fd0", "#14161c",
     "21"},
    {"racerOrangeFemale", Jenis::BALAP, "#f0c8a8", "#7a3c1c", true, "#f07a14", "#1a1a1a", "#1a1a1a", "#f07a14",
     "#14161c", "44"},
    {"astroMaleA", Jenis::ASTRONOT, "#e0ad88", "#2a1e15", false, "#f2f3f5", "#c9cdd6", "#f07a14", "#f2f3f5", "#dfe2e8",
     ""},
    {"robot", Jenis::ROBOT, "#9aa3b0", "#6c7582", false, "#a9b2bf", "#5d6673", "#4ff0ff", "#8c95a2", "#4d5563", ""},
};

// Painting in body coordinates: around (u, 0.5 = front) and height or reach, region by region.
class Pelukis {
 public:
  explicit Pelukis(Kanvas& k) : _k(k) {}

  float bx(float u) const { return W_BADAN.x0 + u * (W_BADAN.x1 - W_BADAN.x0); }
  float by(float y) const { return W_BADAN.y0 + baris_badan(y) * (W_BADAN.y1 - W_BADAN.y0); }
  float kx(const Wilayah& w, float u) const { return w.x0 + u * (w.x1 - w.x0); }
  float ky(const Wilayah& w, float v) const { return w.y0 + v * (w.y1 - w.y0); }

  void isi(const Wilayah& w, Warna c) { _k.kotak(w.x0, w.y0, w.x1, w.y1, c); }
  // Full width of a region between two rows (0..1 down the region).
  void pita(const Wilayah& w, float v0, float v1, Warna c) {
    _k.klip(w.x0, w.y0, w.x1, w.y1);
    _k.kotak(w.x0 - 1, ky(w, v0), w.x1 + 1, ky(w, v1), c);
    _k.tanpa_klip();
  }
  // A box on the torso by around-coordinates and heights.
  void badan(float u0, float u1, float y_atas, float y_bawah, Warna c, float sudut = 0) {
    _k.klip(W_BADAN.x0, W_BADAN.y0, W_BADAN.x1, W_BADAN.y1);
    _k.kotak(bx(u0), by(y_atas), bx(u1), by(y_bawah), c, sudut);
    _k.tanpa_klip();
  }
  // The same on both legs (u across the leg, 0.5 at its front).
  void kaki(float u0, float u1, float y_atas, float y_bawah, Warna c) {
    for (const Wilayah* w : {&W_KAKI_KIRI, &W_KAKI_KANAN}) {
      _k.klip(w->x0, w->y0, w->x1, w->y1);
      _k.kotak(kx(*w, u0), ky(*w, baris_kaki(y_atas)), kx(*w, u1), ky(*w, baris_kaki(y_bawah)), c);
      _k.tanpa_klip();
    }
  }
  // The same on both arms (u around the arm, 0.5 on top), between two reaches from the body's centre.
  void lengan(float u0, float u1, float x_dalam, float x_luar, Warna c) {
    for (const Wilayah* w : {&W_LENGAN_KIRI, &W_LENGAN_KANAN}) {
      _k.klip(w->x0, w->y0, w->x1, w->y1);
      _k.kotak(kx(*w, u0), ky(*w, baris_lengan(x_dalam)), kx(*w, u1), ky(*w, baris_lengan(x_luar)), c);
      _k.tanpa_klip();
    }
  }
  // Text on the torso, centred at around-coordinate u; drawn twice at the back's seam so it wraps.
  void tulis_badan(const std::string& t, float u, float y, float tinggi, Warna c) {
    _k.klip(W_BADAN.x0, W_BADAN.y0, W_BADAN.x1, W_BADAN.y1);
    _k.teks(t, bx(u), by(y), tinggi, c);
    if (u <= 0.001f) _k.teks(t, bx(1), by(y), tinggi, c);
    _k.tanpa_klip();
  }
  Kanvas& k() { return _k; }

 private:
  Kanvas& _k;
};

// Eyes, brows, mouth on the head's front, hair over the crown and down the back.
void wajah(Pelukis& p, const Gaya& g) {
  Kanvas& k = p.k();
  const Wilayah& w = W_KEPALA;
  const Warna rambut = hex(g.rambut);
  k.klip(w.x0, w.y0, w.x1, w.y1);
  // Hairline: low at the back, high over the forehead; long hair reaches the nape.
  const float bawah_belakang = g.rambut_panjang ? 0.86f : 0.66f;
  k.isi_jarak(
      w.x0, w.y0, w.x1, w.y1,
      [&](float x, float y) {
        float u = (x - w.x0) / (w.x1 - w.x0), v = (y - w.y0) / (w.y1 - w.y0);
        float depan = 0.5f + 0.5f * std::cos(2 * PI * (u - 0.5f));  // 1 at the front, 0 at the back
        float batas = bawah_belakang + (0.30f - bawah_belakang) * std::pow(depan, 0.7f);
        return (v - batas) * (w.y1 - w.y0);
      },
      rambut);
  const float cx = p.kx(w, 0.5f);
  const float mata_y = p.ky(w, 0.49f), jarak = 14;
  for (float s : {-1.0f, 1.0f}) {
    k.lingkaran(cx + s * jarak, mata_y, 4.6f, hex("#ffffff"));
    k.lingkaran(cx + s * jarak, mata_y + 0.4f, 3.2f, hex("#3a2a1e"));
    k.lingkaran(cx + s * jarak - 0.8f, mata_y - 0.6f, 1.0f, hex("#ffffff"));
    k.garis(cx + s * (jarak - 5), p.ky(w, 0.41f), cx + s * (jarak + 5), p.ky(w, 0.40f), 2.4f, kali(rambut, 0.9f));
    k.lingkaran(cx + s * (jarak + 3), p.ky(w, 0.60f), 4.5f, hex("#e8707a", 0.25f));
  }
  // A smile: an arc under the nose.
  for (int i = 0; i < 8; ++i) {
    float a0 = PI * (0.15f + 0.7f * i / 8), a1 = PI * (0.15f + 0.7f * (i + 1) / 8);
    k.garis(cx + 9 * std::cos(a0), p.ky(w, 0.66f) + 4 * std::sin(a0), cx + 9 * std::cos(a1),
            p.ky(w, 0.66f) + 4 * std::sin(a1), 2.2f, hex("#9c3b3b"));
  }
  k.tanpa_klip();
}

void sepatu(Pelukis& p, Warna atas, Warna sol, bool tali) {
  p.isi(W_SEPATU, atas);
  Kanvas& k = p.k();
  const Wilayah& w = W_SEPATU;
  k.klip(w.x0, w.y0, w.x1, w.y1);
  k.kotak(w.x0, w.y0, p.kx(w, 0.14f), w.y1, sol);
  k.kotak(p.kx(w, 0.86f), w.y0, w.x1, w.y1, sol);
  k.kotak(w.x0, p.ky(w, 0.88f), w.x1, w.y1, sol);  // toe cap
  if (tali)
    for (int i = 0; i < 4; ++i) {
      float v = 0.30f + 0.09f * i;
      k.garis(p.kx(w, 0.44f), p.ky(w, v), p.kx(w, 0.56f), p.ky(w, v + 0.03f), 2.5f, kali(sol, 0.95f));
    }
  k.tanpa_klip();
}

void kerah_v(Pelukis& p, Warna baju, Warna dasi) {
  Kanvas& k = p.k();
  const float cx = p.bx(0.5f);
  k.klip(W_BADAN.x0, W_BADAN.y0, W_BADAN.x1, W_BADAN.y1);
  k.segitiga(cx - 18, p.by(2.88f), cx + 18, p.by(2.88f), cx, p.by(2.28f), baju);
  if (dasi.a > 0) {
    k.segitiga(cx - 5, p.by(2.86f), cx + 5, p.by(2.86f), cx, p.by(2.78f), kali(dasi, 0.8f));
    k.segitiga(cx - 3, p.by(2.80f), cx + 3, p.by(2.80f), cx, p.by(2.26f), dasi);
    k.segitiga(cx - 6, p.by(2.40f), cx + 6, p.by(2.40f), cx, p.by(2.22f), dasi);
  }
  k.tanpa_klip();
}

void lukis(Kanvas& kv, const Gaya& g) {
  Pelukis p(kv);
  const Warna kulit = hex(g.kulit), atasan = hex(g.atasan), dalam = hex(g.dalam), aksen = hex(g.aksen);
  const Warna celana = hex(g.celana), sepatu_w = hex(g.sepatu);
  const Warna gelap = kali(atasan, 0.7f);
  // Skin everywhere first: head, neck, hands, whatever the clothes leave bare.
  kv.kotak(0, 0, SISI_KULIT, SISI_KULIT, kulit);
  wajah(p, g);

  const float pinggang = 1.95f;
  // Trousers over the hips and legs.
  p.badan(0, 1, pinggang + 0.05f, BADAN_BAWAH - 0.1f, celana);
  p.kaki(0, 1, KAKI_ATAS + 0.1f, KAKI_BAWAH - 0.1f, celana);
  // The top over the torso up to the neck's base, sleeves down the arms.
  p.badan(0, 1, 2.88f, pinggang, atasan);
  p.lengan(0, 1, LENGAN_DALAM - 0.1f, 1.52f, atasan);
  sepatu(p, sepatu_w, kali(sepatu_w, 0.55f), true);

  switch (g.jenis) {
    case Jenis::JAS: {
      p.badan(0, 1, 2.0f, 1.82f, atasan);  // the jacket's hem below the belt
      kerah_v(p, dalam, aksen);
      for (float s : {-1.0f, 1.0f})  // lapels
        kv.garis(p.bx(0.5f) + s * 18, p.by(2.88f), p.bx(0.5f) + s * 3, p.by(2.28f), 2.5f, gelap);
      for (float y : {2.18f, 2.04f}) kv.lingkaran(p.bx(0.5f), p.by(y), 2.6f, kali(atasan, 0.5f));
      p.badan(0.63f, 0.69f, 2.56f, 2.53f, hex("#f4f6fa"));  // pocket square
      p.badan(0.28f, 0.38f, 2.02f, 1.99f, gelap);           // pocket flaps
      p.badan(0.62f, 0.72f, 2.02f, 1.99f, gelap);
      p.lengan(0, 1, 1.44f, 1.52f, dalam);                        // shirt cuffs
      p.kaki(0.49f, 0.51f, KAKI_ATAS, 0.3f, kali(celana, 0.8f));  // crease
      break;
    }
    case Jenis::KAOS: {
      p.lengan(0, 1, 0.78f, 1.7f, kulit);  // short sleeves
      p.lengan(0, 1, 0.72f, 0.78f, kali(atasan, 0.92f));
      kv.cincin(p.bx(0.5f), p.by(2.45f), 17, 6, dalam);  // a chest print: ring and star
      kv.lingkaran(p.bx(0.5f), p.by(2.45f), 7, aksen);
      p.badan(0.42f, 0.58f, 2.9f, 2.85f, kali(atasan, 0.9f));  // round collar
      p.kaki(0.3f, 0.34f, 1.65f, 1.5f, kali(celana, 0.75f));   // jeans pocket seam
      p.kaki(0, 1, 0.30f, 0.24f, kali(celana, 1.15f));         // turned-up hems
      break;
    }
    case Jenis::HOODIE: {
      p.badan(0.30f, 0.70f, 2.88f, 2.80f, dalam);  // the hood's rim
      p.badan(0.0f, 0.18f, 2.88f, 2.62f, dalam);   // hood hanging at the back
      p.badan(0.82f, 1.0f, 2.88f, 2.62f, dalam);
      p.badan(0.38f, 0.62f, 2.20f, 2.00f, dalam, 4);  // front pocket
      for (float s : {-1.0f, 1.0f})
        kv.garis(p.bx(0.5f) + s * 6, p.by(2.86f), p.bx(0.5f) + s * 7, p.by(2.55f), 2, aksen);
      p.lengan(0, 1, 1.45f, 1.52f, dalam);  // cuffs
      p.badan(0, 1, 1.99f, 1.95f, dalam);   // waistband
      break;
    }
    case Jenis::BLUS: {
      p.lengan(0, 1, 1.25f, 1.7f, kulit);  // three-quarter sleeves
      kv.klip(W_BADAN.x0, W_BADAN.y0, W_BADAN.x1, W_BADAN.y1);
      kv.lingkaran(p.bx(0.5f), p.by(2.86f), 20, kulit);  // scoop neckline
      for (int i = 0; i < 5; ++i)                        // a row of small flowers
        kv.lingkaran(p.bx(0.36f + 0.07f * i), p.by(2.3f), 3.5f, dalam);
      kv.tanpa_klip();
      p.badan(0, 1, 2.0f, 1.95f, hex("#8a5a3b"));  // belt
      p.badan(0.47f, 0.53f, 2.0f, 1.95f, hex("#e8c46a"));
      break;
    }
    case Jenis::SWEATER: {
      for (int i = 0; i < 5; ++i) {
        float y = 2.70f - 0.15f * i;
        p.badan(0, 1, y, y - 0.05f, aksen);
      }
      for (int i = 0; i < 4; ++i) {
        float x = 0.62f + 0.2f * i;
        p.lengan(0, 1, x, x + 0.05f, aksen);
      }
      p.badan(0.40f, 0.60f, 2.9f, 2.84f, kali(atasan, 0.8f));  // ribbed collar
      p.lengan(0, 1, 1.45f, 1.52f, kali(atasan, 0.8f));
      break;
    }
    case Jenis::OLAHRAGA: {
      p.lengan(0, 1, 0.76f, 1.7f, kulit);  // short sleeves with trims
      p.lengan(0, 1, 0.70f, 0.76f, aksen);
      p.badan(0.22f, 0.27f, 2.82f, pinggang, aksen);  // side stripes
      p.badan(0.73f, 0.78f, 2.82f, pinggang, aksen);
      p.badan(0.40f, 0.60f, 2.9f, 2.84f, aksen);  // collar
      p.tulis_badan(g.nomor, 0.5f, 2.25f, 58, aksen);
      p.tulis_badan(g.nomor, 0.0f, 2.25f, 64, aksen);
      p.kaki(0, 1, 1.22f, 0.55f, kulit);             // shorts end above the knee
      p.kaki(0.2f, 0.26f, KAKI_ATAS, 1.22f, aksen);  // shorts' side stripes
      p.kaki(0.74f, 0.8f, KAKI_ATAS, 1.22f, aksen);
      p.kaki(0, 1, 0.55f, 0.12f, hex("#f4f6fa"));  // socks
      p.kaki(0, 1, 0.50f, 0.46f, atasan);
      sepatu(p, hex("#f4f6fa"), atasan, true);
      break;
    }
    case Jenis::OVERALL: {
      // A checked shirt underneath: on the arms, the upper chest and the back.
      auto kotak_kotak = [&](const Wilayah& w) {
        Kanvas& k = p.k();
        k.klip(w.x0, w.y0, w.x1, w.y1);
        for (float x = w.x0; x < w.x1; x += 16) k.kotak(x, w.y0, x + 6, w.y1, hex(g.aksen, 0.45f));
        for (float y = w.y0; y < w.y1; y += 16) k.kotak(w.x0, y, w.x1, y + 6, hex(g.aksen, 0.45f));
        k.tanpa_klip();
      };
      p.badan(0, 1, 2.88f, pinggang, dalam);
      p.lengan(0, 1, LENGAN_DALAM - 0.1f, 1.52f, dalam);
      kotak_kotak(W_LENGAN_KIRI);
      kotak_kotak(W_LENGAN_KANAN);
      kotak_kotak(W_BADAN);
      p.badan(0, 1, pinggang + 0.05f, BADAN_BAWAH - 0.1f, celana);
      p.badan(0.34f, 0.66f, 2.5f, pinggang, atasan, 3);  // the bib
      p.badan(0.36f, 0.42f, 2.88f, 2.48f, atasan);       // straps over the shoulders
      p.badan(0.58f, 0.64f, 2.88f, 2.48f, atasan);
      p.badan(0.04f, 0.10f, 2.88f, pinggang, atasan);  // and down the back, crossed
      p.badan(0.90f, 0.96f, 2.88f, pinggang, atasan);
      for (float u : {0.39f, 0.61f}) kv.lingkaran(p.bx(u), p.by(2.47f), 3.2f, hex("#e8c46a"));
      p.badan(0.43f, 0.57f, 2.38f, 2.22f, kali(atasan, 0.85f), 2);  // bib pocket
      p.kaki(0, 1, 0.45f, KAKI_BAWAH - 0.1f, sepatu_w);             // boots up the shins
      sepatu(p, sepatu_w, kali(sepatu_w, 0.5f), false);
      break;
    }
    case Jenis::JAKET: {
      p.badan(0, 1, 2.0f, 1.86f, atasan);                         // jacket over the hips
      p.badan(0.495f, 0.505f, 2.88f, 1.86f, kali(atasan, 0.5f));  // zip
      p.badan(0.38f, 0.62f, 2.92f, 2.82f, dalam);                 // collar
      p.badan(0.36f, 0.46f, 2.60f, 2.42f, dalam, 2);              // chest pockets with flaps
      p.badan(0.54f, 0.64f, 2.60f, 2.42f, dalam, 2);
      p.badan(0.36f, 0.46f, 2.62f, 2.57f, aksen);
      p.badan(0.54f, 0.64f, 2.62f, 2.57f, aksen);
      p.lengan(0.45f, 0.55f, 0.5f, 1.45f, aksen);              // a reflective strip along the sleeves
      p.kaki(0.70f, 0.92f, 1.45f, 1.20f, kali(celana, 0.8f));  // cargo pockets
      p.kaki(0, 1, 0.45f, KAKI_BAWAH - 0.1f, sepatu_w);        // boots
      sepatu(p, sepatu_w, kali(sepatu_w, 0.5f), true);
      break;
    }
    case Jenis::BALAP: {
      p.badan(0, 1, 3.06f, 1.9f, atasan);               // one-piece suit, high collar
      p.badan(0.20f, 0.27f, 2.9f, BADAN_BAWAH, aksen);  // side stripes down to the boots
      p.badan(0.73f, 0.80f, 2.9f, BADAN_BAWAH, aksen);
      p.kaki(0.2f, 0.27f, KAKI_ATAS, 0.3f, aksen);
      p.kaki(0.73f, 0.8f, KAKI_ATAS, 0.3f, aksen);
      p.lengan(0.46f, 0.54f, LENGAN_DALAM, 1.5f, aksen);
      p.badan(0.40f, 0.60f, 2.62f, 2.30f, hex("#ffffff"), 6);  // number patch
      p.tulis_badan(g.nomor, 0.5f, 2.35f, 30, hex("#14161c"));
      p.tulis_badan("TELVIRA", 0.0f, 2.5f, 22, aksen);
      p.badan(0, 1, 1.99f, 1.94f, kali(atasan, 0.7f));
      p.isi(W_TANGAN, hex("#1a1d26"));  // gloves
      p.kaki(0, 1, 0.45f, KAKI_BAWAH - 0.1f, sepatu_w);
      sepatu(p, sepatu_w, atasan, false);
      break;
    }
    case Jenis::ASTRONOT: {
      // The suit covers everything; the head reads as a helmet with a gold-tinted visor.
      p.isi(W_KEPALA, atasan);
      Kanvas& k = p.k();
      k.klip(W_KEPALA.x0, W_KEPALA.y0, W_KEPALA.x1, W_KEPALA.y1);
      k.kotak(p.kx(W_KEPALA, 0.36f), p.ky(W_KEPALA, 0.32f), p.kx(W_KEPALA, 0.64f), p.ky(W_KEPALA, 0.74f),
              hex("#1b2a4a"), 16);
      k.kotak(p.kx(W_KEPALA, 0.37f), p.ky(W_KEPALA, 0.33f), p.kx(W_KEPALA, 0.63f), p.ky(W_KEPALA, 0.50f),
              hex("#c9a24a", 0.45f), 14);
      k.garis(p.kx(W_KEPALA, 0.41f), p.ky(W_KEPALA, 0.40f), p.kx(W_KEPALA, 0.47f), p.ky(W_KEPALA, 0.36f), 3,
              hex("#ffffff", 0.7f));
      k.kotak(W_KEPALA.x0, p.ky(W_KEPALA, 0.78f), W_KEPALA.x1, W_KEPALA.y1, dalam);  // neck ring
      k.tanpa_klip();
      p.badan(0, 1, 3.06f, BADAN_BAWAH - 0.1f, atasan);
      p.badan(0, 1, 3.06f, 2.9f, dalam);                       // collar ring
      p.badan(0.40f, 0.60f, 2.55f, 2.20f, hex("#8d93a0"), 5);  // chest control box
      for (int i = 0; i < 3; ++i)
        kv.lingkaran(p.bx(0.45f + 0.05f * i), p.by(2.45f), 3.2f,
                     hex(i == 0   ? "#d82429"
                         : i == 1 ? "#38d17a"
                                  : "#2f6fde"));
      p.badan(0.44f, 0.56f, 2.32f, 2.26f, hex("#1f2638"));
      p.badan(0.88f, 1.0f, 2.80f, 2.05f, hex("#c9cdd6"), 4);  // life-support pack on the back
      p.badan(0.0f, 0.12f, 2.80f, 2.05f, hex("#c9cdd6"), 4);
      p.badan(0, 1, 2.0f, 1.95f, dalam);    // belt
      p.lengan(0, 1, 0.62f, 0.70f, aksen);  // orange bands and a flag patch
      p.lengan(0.42f, 0.58f, 0.50f, 0.58f, hex("#2f6fde"));
      p.kaki(0, 1, 1.0f, 0.92f, dalam);  // knee joints
      p.kaki(0.36f, 0.64f, 1.50f, 1.36f, aksen);
      p.isi(W_TANGAN, hex("#c9cdd6"));
      p.lengan(0, 1, 1.46f, 1.6f, dalam);
      sepatu(p, sepatu_w, hex("#6b7280"), false);
      break;
    }
    case Jenis::ROBOT: {
      // Brushed metal plates, dark joints, a visor with glowing eyes and a core on the chest.
      auto logam = [&](const Wilayah& w, Warna c) {
        p.isi(w, c);
        Kanvas& k = p.k();
        k.klip(w.x0, w.y0, w.x1, w.y1);
        for (float y = w.y0 + 2; y < w.y1; y += 4) k.kotak(w.x0, y, w.x1, y + 1, hex("#ffffff", 0.05f));
        k.tanpa_klip();
      };
      logam(W_KEPALA, atasan);
      logam(W_BADAN, atasan);
      logam(W_LENGAN_KIRI, celana);
      logam(W_LENGAN_KANAN, celana);
      logam(W_KAKI_KIRI, celana);
      logam(W_KAKI_KANAN, celana);
      Kanvas& k = p.k();
      k.klip(W_KEPALA.x0, W_KEPALA.y0, W_KEPALA.x1, W_KEPALA.y1);
      k.kotak(p.kx(W_KEPALA, 0.33f), p.ky(W_KEPALA, 0.40f), p.kx(W_KEPALA, 0.67f), p.ky(W_KEPALA, 0.60f),
              hex("#14161c"), 8);
      for (float s : {-1.0f, 1.0f}) {
        k.lingkaran(p.kx(W_KEPALA, 0.5f) + s * 14, p.ky(W_KEPALA, 0.5f), 6, hex("#4ff0ff", 0.35f));
        k.lingkaran(p.kx(W_KEPALA, 0.5f) + s * 14, p.ky(W_KEPALA, 0.5f), 3.5f, aksen);
      }
      for (int i = 0; i < 5; ++i)
        k.kotak(p.kx(W_KEPALA, 0.45f + 0.02f * i), p.ky(W_KEPALA, 0.66f), p.kx(W_KEPALA, 0.455f + 0.02f * i),
                p.ky(W_KEPALA, 0.71f), dalam);
      k.kotak(W_KEPALA.x0, p.ky(W_KEPALA, 0.12f), W_KEPALA.x1, p.ky(W_KEPALA, 0.15f), dalam);  // seam
      k.tanpa_klip();
      p.badan(0, 1, 3.06f, 2.86f, dalam);  // neck joint
      kv.cincin(p.bx(0.5f), p.by(2.45f), 13, 5, dalam);
      kv.lingkaran(p.bx(0.5f), p.by(2.45f), 9, aksen);
      kv.lingkaran(p.bx(0.5f), p.by(2.45f), 5, hex("#e8ffff"));
      for (float u : {0.3f, 0.7f}) p.badan(u - 0.004f, u + 0.004f, 2.86f, 1.9f, dalam);  // panel lines
      p.badan(0, 1, 2.02f, 1.96f, dalam);
      for (float u : {0.36f, 0.64f})
        for (float y : {2.75f, 2.10f}) kv.lingkaran(p.bx(u), p.by(y), 2.2f, kali(atasan, 1.3f));
      p.badan(0.9f, 1.0f, 2.7f, 2.2f, dalam, 3);  // back vents
      p.badan(0.0f, 0.1f, 2.7f, 2.2f, dalam, 3);
      p.lengan(0, 1, 0.95f, 1.11f, dalam);  // elbow and knee joints
      p.lengan(0, 1, 0.40f, 0.50f, dalam);
      p.kaki(0, 1, 1.03f, 0.87f, dalam);
      p.kaki(0.44f, 0.56f, 0.80f, 0.35f, hex("#4ff0ff", 0.6f));
      p.isi(W_TANGAN, dalam);
      sepatu(p, sepatu_w, dalam, false);
      break;
    }
  }
}

}  // namespace

bool tulis_pakaian(const std::filesystem::path& akar) {
  bool ok = true;
  for (const auto& g : GAYA) {
    Kanvas k{static_cast<int>(SISI_KULIT), static_cast<int>(SISI_KULIT)};
    lukis(k, g);
    ok = tulis_berkas(akar / "aset/karakter/Skins" / (std::string(g.stem) + ".png"), k.png(false)) && ok;
  }
  return ok;
}

}  // namespace pabrik::karakter
