#pragma once

// The midpoint walk of an ellipse's integer outline, shared by the outline, its segments near a
// point and its runs near a rectangle: the semi-axes and turn of the walk, its steps through one
// quadrant, and the closed form of where the walk stands at a column or row, which lets a walk
// leap over a run of like steps and land where stepping would.

#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/geometry_types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ellipse_walk {

// The steps the walks of this thread have taken, a leap counted as one: what drawing an outline
// costs, whatever the machine. A walk counts its own steps and adds them here once, as it ends.
inline thread_local uint64_t stepsTaken = 0;

// The steps of one quadrant from (0, b) to (a, 0), a <= b: the upper part steps along x (a step
// right or right and down), the lower part along y (down, or down and right).
class QuadrantSteps {
public:
    QuadrantSteps(double a, double b)
        : a_(a), b_(b), a2_(a * a), b2_(b * b), x_(0.0), y_(b), px_(0.0), py_(2.0 * a2_ * b),
          p_(b2_ - a2_ * b + 0.25 * a2_) {}
    QuadrantSteps(const QuadrantSteps&) = delete;
    QuadrantSteps& operator=(const QuadrantSteps&) = delete;
    ~QuadrantSteps() { stepsTaken += taken_; }

    double X() const { return x_; }
    double Y() const { return y_; }
    bool Lower() const { return lower_; }
    // How many straight steps of the lower part the walk has just taken one after another.
    int StraightSteps() const { return straight_; }

    // One step; false at the quadrant's end.
    bool Next() {
        ++taken_;
        if (!lower_) {
            if (px_ < py_) {
                x_ += 1.0;
                px_ += 2.0 * b2_;
                if (p_ < 0.0) {
                    p_ += b2_ + px_;
                } else {
                    y_ -= 1.0;
                    py_ -= 2.0 * a2_;
                    p_ += b2_ + px_ - py_;
                }
                return true;
            }
            p_ = b2_ * (x_ + 0.5) * (x_ + 0.5) + a2_ * (y_ - 1.0) * (y_ - 1.0) - a2_ * b2_;
            lower_ = true;
        }
        if (y_ > 0.0) {
            y_ -= 1.0;
            py_ -= 2.0 * a2_;
            if (p_ > 0.0) {
                p_ += a2_ - py_;
                ++straight_;
            } else {
                x_ += 1.0;
                px_ += 2.0 * b2_;
                p_ += a2_ - py_ + px_;
                straight_ = 0;
            }
            return true;
        }
        return false;
    }

    // In the lower part, how many of the next steps keep the column, as Next takes them: before
    // the j-th step from here (j from 0) the decision is whether the midpoint (x + 1/2, y - 1 - j)
    // lies outside, and the step goes straight down while it does and y > 0. Along the column the
    // test is convex in j with its lowest point at the last step or the one before, so the first
    // j where the midpoint lies inside is found by halving. Where the walk's arithmetic is exact
    // the test is the decision Next keeps; elsewhere it is evaluated afresh, monotone along the
    // column, so that the run ends where it does whatever step of it the walk asks at.
    double StraightRunLower() const {
        if (!lower_ || !(y_ > 0.0))
            return 0.0;
        const double left = std::ceil(y_); // the steps until y is no longer above 0
        auto straight = [&](double j) { return Inside(x_ + 0.5, y_ - 1.0 - j) > 0.0; };
        if (!straight(0.0))
            return 0.0;
        const double last = std::max(0.0, left - 1.0);
        double high = last; // the first step that turns lies at or before high
        if (straight(last)) {
            if (last < 1.0 || straight(last - 1.0))
                return left;
            high = last - 1.0;
        }
        double low = 0.0; // straight(low), !straight(high)
        while (high - low > 1.0) {
            const double mid = std::floor(0.5 * (low + high));
            (straight(mid) ? low : high) = mid;
        }
        return high;
    }
    // Takes k straight steps of the lower part at once (k at most StraightRunLower()).
    void TakeStraightLower(double k) {
        ++taken_;
        y_ -= k;
        py_ = 2.0 * a2_ * y_;
        p_ = Inside(x_ + 0.5, y_ - 1.0);
    }

    // Where the walk stands at column x of the upper part (the smallest y whose midpoint above lies
    // outside), and at row y of the lower part (the smallest x whose midpoint to the right lies
    // outside). The walk keeps to them wherever the outline falls by less than a pixel a step.
    double RowAt(double x) const {
        double y = std::ceil(b_ * std::sqrt(std::max(0.0, 1.0 - (x / a_) * (x / a_))) - 0.5);
        for (int i = 0; i < 4 && y > 0.0 && Inside(x, y - 0.5) >= 0.0; ++i)
            y -= 1.0;
        for (int i = 0; i < 4 && Inside(x, y + 0.5) < 0.0; ++i)
            y += 1.0;
        return std::max(y, 0.0);
    }
    double ColumnAt(double y) const {
        double x = std::floor(a_ * std::sqrt(std::max(0.0, 1.0 - (y / b_) * (y / b_))) - 0.5) + 1.0;
        for (int i = 0; i < 4 && x > 0.0 && Inside(x - 0.5, y) > 0.0; ++i)
            x -= 1.0;
        for (int i = 0; i < 4 && Inside(x + 0.5, y) <= 0.0; ++i)
            x += 1.0;
        return std::max(x, 0.0);
    }
    // Whether the walk stands where the closed form says, so that a leap lands on its own path.
    bool OnClosedForm() const { return lower_ ? x_ == ColumnAt(y_) : y_ == RowAt(x_); }
    // Whether the upper part still steps at column x, two columns before its end.
    bool UpperAt(double x) const { return b2_ * (x + 2.0) < a2_ * RowAt(x + 2.0); }

    // Moves to the point of the closed form at column x (upper part) or row y (lower part).
    void LandAtColumn(double x) {
        ++taken_;
        x_ = x;
        y_ = RowAt(x);
        px_ = 2.0 * b2_ * x_;
        py_ = 2.0 * a2_ * y_;
        p_ = b2_ * (x_ + 1.0) * (x_ + 1.0) + a2_ * (y_ - 0.5) * (y_ - 0.5) - a2_ * b2_;
    }
    void LandAtRow(double y) {
        ++taken_;
        y_ = y;
        x_ = ColumnAt(y);
        px_ = 2.0 * b2_ * x_;
        py_ = 2.0 * a2_ * y_;
        p_ = b2_ * (x_ + 0.5) * (x_ + 0.5) + a2_ * (y_ - 1.0) * (y_ - 1.0) - a2_ * b2_;
    }

private:
    // Negative inside the ellipse, positive outside.
    double Inside(double x, double y) const { return b2_ * x * x + a2_ * y * y - a2_ * b2_; }

    double a_, b_, a2_, b2_;
    double x_, y_, px_, py_, p_;
    bool lower_ = false;
    int straight_ = 0;
    uint64_t taken_ = 0;
};

// The semi-axes of the walk (a along x, b along y, a <= b) and the turn of its quadrant.
struct TDEllipseWalk {
    // The straight steps after which a walk asks how far its run goes on.
    static constexpr int kLongRun = 8;

    double a, b, c, s;
    bool turned;
    double centerX, centerY;

    explicit TDEllipseWalk(const TDMatEllipse& ellipse)
        : centerX(ellipse.CenterX), centerY(ellipse.CenterY) {
        double angle;
        if (ellipse.RadiusX > ellipse.RadiusY) {
            a = ellipse.RadiusY;
            b = ellipse.RadiusX;
            angle = 90.0 - ellipse.Angle;
        } else {
            a = ellipse.RadiusX;
            b = ellipse.RadiusY;
            angle = -ellipse.Angle;
        }
        const double t = angle * kDegreesToRadians;
        c = std::cos(t);
        s = std::sin(t);
        // Without a turn (cos 1, sin 0) the rounded turned point is the mirrored point itself.
        turned = !(c == 1.0 && s == 0.0);
    }

    // A mirrored quadrant point, turned and moved to the centre.
    POINT Place(double mx, double my) const {
        const double rx = turned ? double(RoundToInt(c * mx - s * my)) : mx;
        const double ry = turned ? double(RoundToInt(s * mx + c * my)) : my;
        return POINT{TruncateToInt(rx + centerX), TruncateToInt(ry + centerY)};
    }

    // One quadrant from (0, b) to (a, 0) by the midpoint walk, its runs merged as it goes: each
    // point goes to visit once no later point can merge into it, in order. The walk ends early
    // when visit answers false.
    template <typename Visit> void Quadrant(Visit visit) const {
        POINT window[4]; // the last points of the walk; only the last can still change
        int n = 0;
        bool going = true;
        QuadrantSteps steps(a, b);
        auto plot = [&] {
            const int before = n;
            n = MergeOutlinePoint(window, n, RoundToInt(steps.X()), RoundToInt(steps.Y()));
            if (n > before && before > 0)
                going = visit(window[before - 1]);
            if (n == 4) {
                window[0] = window[1];
                window[1] = window[2];
                window[2] = window[3];
                n = 3;
            }
        };
        plot();
        while (going && steps.Next()) {
            plot();
            // Down a long straight run at once, asked only once a run has gone on for a while
            // (the runs of a round outline are short): past the first three points its points
            // merge into the last one, as the run's end does.
            if (going && n >= 3 && steps.StraightSteps() >= kLongRun) {
                if (const double k = steps.StraightRunLower(); k > 0.0) {
                    steps.TakeStraightLower(k);
                    plot();
                }
            }
        }
        if (going)
            visit(window[n - 1]);
    }
};

// The mirrors of the four passes of the outline; passes 1 and 3 run through the quadrant
// backwards.
constexpr int kMirrorX[4] = {1, 1, -1, -1};
constexpr int kMirrorY[4] = {1, -1, -1, 1};

} // namespace ellipse_walk
