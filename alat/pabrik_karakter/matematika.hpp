#pragma once
// Small vector and rotation maths for building meshes and key poses.
#include <cmath>

namespace pabrik::karakter {

inline constexpr float PI = 3.14159265358979323846f;
inline float rad(float derajat) { return derajat * PI / 180.0f; }

struct V3 {
  float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float panjang(V3 a) { return std::sqrt(dot(a, a)); }
inline V3 satuan(V3 a) {
  float p = panjang(a);
  return p > 1e-12f ? a * (1.0f / p) : V3{0, 1, 0};
}

// Unit quaternion (x, y, z, w), glTF's order.
struct Q {
  float x = 0, y = 0, z = 0, w = 1;
};
inline Q operator*(Q a, Q b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline Q konj(Q a) { return {-a.x, -a.y, -a.z, a.w}; }
inline Q normal(Q a) {
  float p = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z + a.w * a.w);
  return {a.x / p, a.y / p, a.z / p, a.w / p};
}
// Rotation by `derajat` degrees about a unit axis, counter-clockwise seen from the axis' tip.
inline Q sumbu(V3 s, float derajat) {
  float h = rad(derajat) * 0.5f, sn = std::sin(h);
  return {s.x * sn, s.y * sn, s.z * sn, std::cos(h)};
}
inline Q RX(float d) { return sumbu({1, 0, 0}, d); }
inline Q RY(float d) { return sumbu({0, 1, 0}, d); }
inline Q RZ(float d) { return sumbu({0, 0, 1}, d); }
inline V3 putar(Q q, V3 v) {
  Q p{v.x, v.y, v.z, 0};
  Q r = q * p * konj(q);
  return {r.x, r.y, r.z};
}

}  // namespace pabrik::karakter
