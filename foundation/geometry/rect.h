#pragma once

// Integer point, size and rectangle of the screen and of the marking model, in whatever unit the
// caller works in. A rectangle is origin and extent: its right edge is X + Width and its bottom
// edge Y + Height, and its extent may be negative until Normalize. The arithmetic wraps on
// overflow, as the 32-bit fields of the files and the platform do; nothing is checked.

#include "platform/types/win_types.h"

#include <cstdint>

namespace rect_detail {
constexpr int32_t Add(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}
constexpr int32_t Sub(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) - uint32_t(b));
}
} // namespace rect_detail

struct TDPoint {
    int32_t X = 0;
    int32_t Y = 0;

    constexpr TDPoint() = default;
    constexpr TDPoint(int32_t x, int32_t y) : X(x), Y(y) {}

    static constexpr TDPoint CreateXY(int32_t x, int32_t y) { return TDPoint(x, y); }
    static constexpr TDPoint CreateCopy(const TDPoint& other) { return other; }
    constexpr void Assign(const TDPoint& other) { *this = other; }
};

struct TDSize {
    int32_t Width = 0;
    int32_t Height = 0;

    constexpr TDSize() = default;
    constexpr TDSize(int32_t width, int32_t height) : Width(width), Height(height) {}

    static constexpr TDSize CreateWH(int32_t width, int32_t height) {
        return TDSize(width, height);
    }
    // Width from the point's X, Height from its Y.
    static constexpr TDSize CreateFromPoint(const TDPoint& point) {
        return TDSize(point.X, point.Y);
    }
    static constexpr TDSize CreateCopy(const TDSize& other) { return other; }
    constexpr void Assign(const TDSize& other) { *this = other; }
};

struct TDRect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    constexpr TDRect() = default;
    constexpr TDRect(int32_t x, int32_t y, int32_t width, int32_t height)
        : X(x), Y(y), Width(width), Height(height) {}
    constexpr TDRect(const TDPoint& origin, const TDSize& extent)
        : X(origin.X), Y(origin.Y), Width(extent.Width), Height(extent.Height) {}
    // X = left, Y = top, Width = right - left, Height = bottom - top.
    constexpr explicit TDRect(const RECT& r)
        : X(r.left), Y(r.top), Width(rect_detail::Sub(r.right, r.left)),
          Height(rect_detail::Sub(r.bottom, r.top)) {}

    static constexpr TDRect CreateCopy(const TDRect& other) { return other; }
    static constexpr TDRect CreateFromRECT(const RECT& r) { return TDRect(r); }
    static constexpr TDRect CreateXYWH(int32_t x, int32_t y, int32_t width, int32_t height) {
        return TDRect(x, y, width, height);
    }
    static constexpr TDRect CreatePointSize(const TDPoint& origin, const TDSize& extent) {
        return TDRect(origin, extent);
    }

    constexpr int32_t GetX() const { return X; }
    constexpr int32_t GetY() const { return Y; }
    constexpr int32_t GetRight() const { return rect_detail::Add(X, Width); }
    constexpr int32_t GetBottom() const { return rect_detail::Add(Y, Height); }
    constexpr TDSize GetSize() const { return TDSize(Width, Height); }
    // (X, Y, X + Width, Y + Height).
    constexpr RECT GetRECT() const { return RECT{X, Y, GetRight(), GetBottom()}; }
    // The centre, each half of the extent rounded toward zero.
    constexpr TDPoint GetCenter() const {
        return TDPoint(rect_detail::Add(X, Width / 2), rect_detail::Add(Y, Height / 2));
    }

    constexpr void SetX(int32_t x) { X = x; }
    constexpr void SetY(int32_t y) { Y = y; }
    constexpr void SetWidth(int32_t width) { Width = width; }
    constexpr void SetHeight(int32_t height) { Height = height; }
    // Origin from the point; the extent stays.
    constexpr void SetOrigin(const TDPoint& origin) {
        X = origin.X;
        Y = origin.Y;
    }
    // Width = edge - X, Height = edge - Y.
    constexpr void SetRight(int32_t edge) { Width = rect_detail::Sub(edge, X); }
    constexpr void SetBottom(int32_t edge) { Height = rect_detail::Sub(edge, Y); }

    // Width 0 or Height 0; a negative extent is not empty.
    constexpr bool IsEmpty() const { return Width == 0 || Height == 0; }
    constexpr bool IsEqual(const TDRect& r) const {
        return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height;
    }
    constexpr bool IsDifferent(const TDRect& r) const { return !IsEqual(r); }

    // Moves each side outwards by its amount (negative amounts move it inwards).
    constexpr void InflateSides(int32_t left, int32_t right, int32_t top, int32_t bottom) {
        X = rect_detail::Sub(X, left);
        Width = rect_detail::Add(rect_detail::Add(Width, left), right);
        Y = rect_detail::Sub(Y, top);
        Height = rect_detail::Add(rect_detail::Add(Height, top), bottom);
    }
    constexpr void Inflate(int32_t dx, int32_t dy) { InflateSides(dx, dx, dy, dy); }
    constexpr void Offset(int32_t dx, int32_t dy) {
        X = rect_detail::Add(X, dx);
        Y = rect_detail::Add(Y, dy);
    }
    // Moves the left (top) edge by n and keeps the right (bottom) edge.
    constexpr void MoveLeft(int32_t n) {
        X = rect_detail::Add(X, n);
        Width = rect_detail::Sub(Width, n);
    }
    constexpr void MoveTop(int32_t n) {
        Y = rect_detail::Add(Y, n);
        Height = rect_detail::Sub(Height, n);
    }
    constexpr void AddWidth(int32_t n) { Width = rect_detail::Add(Width, n); }
    constexpr void AddHeight(int32_t n) { Height = rect_detail::Add(Height, n); }

    // Makes a negative extent positive, moving the origin to the other edge.
    constexpr void Normalize() {
        if (Width < 0) {
            X = rect_detail::Add(X, Width);
            Width = rect_detail::Sub(0, Width);
        }
        if (Height < 0) {
            Y = rect_detail::Add(Y, Height);
            Height = rect_detail::Sub(0, Height);
        }
    }

    // True when the two, taken as platform rectangles, overlap in a non-empty area: edges that
    // only touch do not intersect, and a rectangle with a negative or zero extent intersects
    // nothing.
    constexpr bool Intersects(const TDRect& r) const {
        const int32_t left = X > r.X ? X : r.X;
        const int32_t top = Y > r.Y ? Y : r.Y;
        const int32_t right = GetRight() < r.GetRight() ? GetRight() : r.GetRight();
        const int32_t bottom = GetBottom() < r.GetBottom() ? GetBottom() : r.GetBottom();
        return left < right && top < bottom;
    }
    // True when r lies wholly inside; touching edges count as inside.
    constexpr bool Contains(const TDRect& r) const {
        return r.X >= X && r.Y >= Y && r.GetRight() <= GetRight() && r.GetBottom() <= GetBottom();
    }
};

// The shared all-zero point, size and rectangle that callers use as defaults and to compare with.
inline constexpr TDPoint EmptyPoint{};
inline constexpr TDSize EmptySize{};
inline constexpr TDRect EmptyRect{};
