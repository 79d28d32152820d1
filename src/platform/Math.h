// Small value types shared by the engine and the game: 2D/3D vectors, colours, rectangles.
#pragma once

#include <cmath>

namespace platform {

// Half a turn in radians and the degrees in a radian, at float precision. The digits are the ones
// the game has always computed with, so angles (and the traces) stay bit for bit.
inline constexpr float kPi = 3.14159265f;
inline constexpr float kDegreesPerRadian = 57.29578f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked: zero gives infinities or NaN, so test it first, as BoxCastAll
    // does with its direction's length.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact, component by component; for positions reached by sums of floats, compare Distance
    // with a tolerance instead.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vec2 fits wherever a Vec3 is expected, with z = 0, so adding
    // one to a Vec3 leaves its z unchanged.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Distance between two points, for "close enough" tests of positions that tweens reach.
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }

// A default Color is opaque white, equal to White(). Clear() is black with zero alpha, so halfway
// from it to White() is a half-transparent grey, not a fainter white.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle by its minimum and maximum corners.
struct Rect {
    // The corners are not put in order: if a minimum exceeds its maximum, the width or height is
    // negative and Contains is false for every point.
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    constexpr float Width() const { return xMax - xMin; }
    constexpr float Height() const { return yMax - yMin; }
    constexpr Vec2 Center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    // Edges count as inside, so a point on an edge shared by two rectangles is in both.
    constexpr bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    constexpr bool operator==(const Rect&) const = default;
    // Takes the full size, not half: centre (1, 2) with size (4, 2) gives corners (-1, 1) and (3,
    // 3).
    static constexpr Rect FromCenter(Vec2 c, Vec2 size) {
        return {c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2};
    }
};

// t is not clamped, so values outside 0..1 extrapolate: Lerp(2, 6, 1.5) is 8.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace platform
