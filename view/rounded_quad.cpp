#include "view/rounded_quad.h"

#include <algorithm>
#include <cmath>

void AppendRoundedQuadOutline(const TDMatQuad& quad, double radius, int arcSegments,
                              std::vector<TDMatPoint>& out) {
    const double ax = quad.P2.X - quad.P1.X, ay = quad.P2.Y - quad.P1.Y;
    const double bx = quad.P4.X - quad.P1.X, by = quad.P4.Y - quad.P1.Y;
    const double w = std::hypot(ax, ay), h = std::hypot(bx, by);
    // Unit steps along both edges; a degenerate edge contributes nothing.
    const double ux = w > 0 ? ax / w : 0, uy = w > 0 ? ay / w : 0;
    const double vx = h > 0 ? bx / h : 0, vy = h > 0 ? by / h : 0;
    const double r = std::clamp(std::fabs(radius), 0.0, std::min(w, h) / 2);
    const int n = std::max(arcSegments, 1);
    // Corner centres in the frame (s along P1-P2, t along P1-P4), with each arc's start angle.
    const struct {
        double s, t, start;
    } corners[4] = {{w - r, r, -90}, {w - r, h - r, 0}, {r, h - r, 90}, {r, r, 180}};
    for (const auto& c : corners) {
        for (int k = 0; k <= n; ++k) {
            const double a = (c.start + 90.0 * k / n) * kDegreesToRadians;
            const double s = c.s + r * std::cos(a), t = c.t + r * std::sin(a);
            out.emplace_back(quad.P1.X + s * ux + t * vx, quad.P1.Y + s * uy + t * vy);
        }
    }
    out.push_back(out[out.size() - 4 * size_t(n + 1)]);
}
