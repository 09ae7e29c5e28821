#pragma once
// Small value types for vertex data: plain floats, no engine dependency.
#include <cmath>

namespace mesin::geometri {

struct Vek2 {
  float x = 0, y = 0;
};

struct Vek3 {
  float x = 0, y = 0, z = 0;
};

struct Vek4 {
  float x = 0, y = 0, z = 0, w = 0;
};

constexpr Vek2 operator+(Vek2 a, Vek2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vek2 operator-(Vek2 a, Vek2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vek2 operator*(Vek2 a, float s) { return {a.x * s, a.y * s}; }

constexpr Vek3 operator+(Vek3 a, Vek3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vek3 operator-(Vek3 a, Vek3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vek3 operator-(Vek3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vek3 operator*(Vek3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vek3 operator*(float s, Vek3 a) { return a * s; }
constexpr Vek3 operator/(Vek3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr Vek3& operator+=(Vek3& a, Vek3 b) { return a = a + b; }
constexpr bool operator==(Vek3 a, Vek3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator==(Vek2 a, Vek2 b) { return a.x == b.x && a.y == b.y; }

// Component-wise product (scaling along the axes).
constexpr Vek3 kali(Vek3 a, Vek3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float titik(Vek3 a, Vek3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vek3 silang(Vek3 a, Vek3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float panjang(Vek3 a) { return std::sqrt(titik(a, a)); }
// Unit vector; the zero vector stays zero rather than becoming NaN.
inline Vek3 satuan(Vek3 a) {
  const float p = panjang(a);
  return p > 0 ? a / p : Vek3{};
}

// Rotation as a unit quaternion (w + xi + yj + zk).
struct Rotasi {
  float w = 1, x = 0, y = 0, z = 0;
};

// Rotation by `sudut` radians about `sumbu` (right-handed: counter-clockwise looking down the axis).
inline Rotasi rotasi_sumbu(Vek3 sumbu, float sudut) {
  const Vek3 s = satuan(sumbu) * std::sin(sudut / 2);
  return {std::cos(sudut / 2), s.x, s.y, s.z};
}

// a then b applied to a vector is (b * a): the right operand acts first.
constexpr Rotasi operator*(Rotasi a, Rotasi b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// Three angles in the order the world uses for nodes: turned about Y (yaw), then about its own X,
// then about its own Z; that is R = Ry * Rx * Rz.
inline Rotasi rotasi_euler(Vek3 sudut) {
  return rotasi_sumbu({0, 1, 0}, sudut.y) * rotasi_sumbu({1, 0, 0}, sudut.x) * rotasi_sumbu({0, 0, 1}, sudut.z);
}

constexpr Vek3 putar(Rotasi q, Vek3 v) {
  // v + 2w(u x v) + 2 u x (u x v), u the vector part.
  const Vek3 u{q.x, q.y, q.z};
  const Vek3 t = silang(u, v) * 2.0f;
  return v + t * q.w + silang(u, t);
}

}  // namespace mesin::geometri
