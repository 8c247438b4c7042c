#include "vector/geometry/ellipse_runs.h"

#include "vector/geometry/ellipse_walk.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/point_arrays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace ellipse_walk;

namespace {

constexpr double kPi = 3.141592653589793;
// How far a walk point may stand from the outline's true curve in its progress, and how far the
// turned, rounded points and the merged runs may stand from it on the device.
constexpr double kProgressSlack = 4.0;
constexpr double kDeviceSlack = 3.0;
// How far before a wanted stretch a leap over diagonal steps ends.
constexpr double kLeapSlack = 8.0;

// A stretch of the quadrant walk by its progress x - y, which grows along the walk from -b at
// (0, b) to a at (a, 0).
struct Stretch {
    double low, high;
};

double Progress(const POINT& p) {
    return double(p.x) - double(p.y);
}

std::vector<Stretch> Merged(std::vector<Stretch> stretches) {
    std::sort(stretches.begin(), stretches.end(),
              [](const Stretch& l, const Stretch& r) { return l.low < r.low; });
    std::vector<Stretch> merged;
    for (const Stretch& s : stretches) {
        if (!merged.empty() && s.low <= merged.back().high)
            merged.back().high = std::max(merged.back().high, s.high);
        else
            merged.push_back(s);
    }
    return merged;
}

bool Overlaps(const std::vector<Stretch>& stretches, double from, double to) {
    const double low = std::min(from, to), high = std::max(from, to);
    auto after = std::upper_bound(stretches.begin(), stretches.end(), high,
                                  [](double v, const Stretch& s) { return v < s.low; });
    return after != stretches.begin() && std::prev(after)->high >= low;
}

// For each pass, the stretches of the quadrant whose outline comes into the box (device
// coordinates, edges inclusive). The outline's point at parameter u is the centre plus the turn
// of (a cos u, b sin u); pass 0 runs through u in [0, pi/2], pass 3 through [pi/2, pi], pass 2
// through [pi, 3 pi/2] and pass 1 through [3 pi/2, 2 pi].
std::array<std::vector<Stretch>, 4> StretchesInBox(const TDEllipseWalk& walk, double a, double left,
                                                   double top, double right, double bottom) {
    const double b = walk.b, c = walk.c, s = walk.s;
    const double cx = walk.centerX, cy = walk.centerY;
    auto x = [&](double u) { return cx + c * a * std::cos(u) - s * b * std::sin(u); };
    auto y = [&](double u) { return cy + s * a * std::cos(u) + c * b * std::sin(u); };
    std::vector<double> cuts = {0.0, kPi / 2, kPi, 3 * kPi / 2, 2 * kPi};
    // Where alpha cos u + beta sin u = gamma: the crossings with the box's edges.
    auto cross = [&](double alpha, double beta, double gamma) {
        const double rho = std::hypot(alpha, beta);
        if (!(rho > 0.0) || std::fabs(gamma) > rho)
            return;
        const double phi = std::atan2(beta, alpha);
        const double delta = std::acos(std::clamp(gamma / rho, -1.0, 1.0));
        for (double u : {phi - delta, phi + delta}) {
            u = std::fmod(u, 2 * kPi);
            cuts.push_back(u < 0.0 ? u + 2 * kPi : u);
        }
    };
    cross(c * a, -s * b, left - cx);
    cross(c * a, -s * b, right - cx);
    cross(s * a, c * b, top - cy);
    cross(s * a, c * b, bottom - cy);
    std::sort(cuts.begin(), cuts.end());
    std::array<std::vector<Stretch>, 4> stretches;
    constexpr int kPassOfQuarter[4] = {0, 3, 2, 1};
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double from = cuts[i], to = cuts[i + 1];
        const double mid = 0.5 * (from + to);
        if (!(to > from) || x(mid) < left || x(mid) > right || y(mid) < top || y(mid) > bottom)
            continue;
        const int quarter = std::clamp(int(mid / (kPi / 2)), 0, 3);
        // The quadrant's own parameter t: its point is (a cos t, b sin t) mirrored.
        auto t = [&](double u) {
            switch (quarter) {
            case 0:
                return u;
            case 1:
                return kPi - u;
            case 2:
                return u - kPi;
            default:
                return 2 * kPi - u;
            }
        };
        const double m1 = a * std::cos(t(from)) - b * std::sin(t(from));
        const double m2 = a * std::cos(t(to)) - b * std::sin(t(to));
        stretches[size_t(kPassOfQuarter[quarter])].push_back(
            {std::min(m1, m2) - kProgressSlack, std::max(m1, m2) + kProgressSlack});
    }
    for (auto& pass : stretches)
        pass = Merged(std::move(pass));
    return stretches;
}

// The largest whole k >= 0 for which fits holds, where it holds for every smaller k; found by
// doubling, then halving.
template <typename Fits> double LargestFitting(Fits fits) {
    double low = 0.0, high = 1.0;
    while (fits(high)) {
        low = high;
        high *= 2.0;
    }
    while (high - low > 1.0) {
        const double mid = std::floor(0.5 * (low + high));
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

enum class StepKind { None, Straight, Diagonal };

// The quadrant's outline points (as the walk merges them) along every segment that meets the
// stretches, in pieces of consecutive points. Runs of like steps away from the stretches are
// leapt over.
class QuadrantPieces {
public:
    QuadrantPieces(double a, double b, const std::vector<Stretch>& wanted)
        : steps_(a, b), wanted_(wanted), canLeap_(a >= 1.0 && b >= 1.0) {}

    std::vector<std::vector<POINT>> Walk() {
        POINT last = Here();
        while (going_) {
            if (Jump()) {
                last = Here();
                continue;
            }
            if (!Leap() && !steps_.Next())
                break;
            const POINT next = Here();
            const StepKind kind =
                next.x != last.x && next.y != last.y ? StepKind::Diagonal : StepKind::Straight;
            // The window of the whole outline keeps its first three points and merges later
            // straight steps into the last point, and every other diagonal step of a run.
            const bool kept = index_ < 2 || (kind == StepKind::Diagonal &&
                                             !(lastKind_ == StepKind::Diagonal && lastKept_));
            if (kept && !leapt_)
                Visit(last);
            leapt_ = false;
            sameKind_ = kind == lastKind_ ? sameKind_ + 1 : 0;
            lastKind_ = kind;
            lastKept_ = kept;
            last = next;
            ++index_;
        }
        const bool walkedToEnd = going_;
        if (walkedToEnd)
            Visit(last);
        endKept_ = walkedToEnd && !open_.empty();
        if (!open_.empty())
            pieces_.push_back(std::move(open_));
        return std::move(pieces_);
    }

    // Whether the last piece ends at the quadrant's last point (valid after Walk).
    bool EndKept() const { return endKept_; }

private:
    POINT Here() const { return POINT{RoundToInt(steps_.X()), RoundToInt(steps_.Y())}; }

    // An outline point: the segment from the one before it is kept when it meets a stretch.
    void Visit(const POINT& point) {
        if (hasPrevious_ && Overlaps(wanted_, Progress(previous_), Progress(point))) {
            if (open_.empty())
                open_.push_back(previous_);
            open_.push_back(point);
        } else if (!open_.empty()) {
            pieces_.push_back(std::move(open_));
            open_.clear();
        }
        previous_ = point;
        hasPrevious_ = true;
        // Nothing after the last stretch is wanted.
        if (open_.empty() && (wanted_.empty() || Progress(point) > wanted_.back().high))
            going_ = false;
    }

    // The progress where the next stretch begins (past the walk's end when none is left), from
    // the last point kept: the segment from it is not done until the next point is kept.
    double NextWanted() const {
        const double here = hasPrevious_ ? Progress(previous_) : steps_.X() - steps_.Y();
        auto next = std::find_if(wanted_.begin(), wanted_.end(),
                                 [&](const Stretch& s) { return s.high >= here; });
        return next != wanted_.end() ? next->low : HUGE_VAL;
    }

    // The first point of the run of like steps that leads into column (row) at, going back at
    // most limit steps; -1 when the run reaches that far.
    double RunBack(double at, double limit) const {
        if (limit < 1.0)
            return -1.0;
        const bool lower = steps_.Lower();
        auto column = [&](double v) { return lower ? steps_.ColumnAt(v) : v; };
        auto row = [&](double v) { return lower ? v : steps_.RowAt(v); };
        const double back = lower ? 1.0 : -1.0; // one step back along the walk
        // A straight run keeps its row (column), a diagonal one the sum of column and row.
        const bool diagonal = column(at + back) + row(at + back) == column(at) + row(at);
        auto inRun = [&](double k) {
            const double v = at + back * k;
            return k <= limit && (diagonal ? column(v) + row(v) == column(at) + row(at)
                                           : (lower ? column(v) == column(at) : row(v) == row(at)));
        };
        if (!inRun(1.0))
            return at;
        if (inRun(std::floor(limit)))
            return -1.0;
        return at + back * LargestFitting(inRun);
    }

    // Jumps far ahead, to a point short of the next stretch where the walk would stand: the
    // first point of a run of diagonal steps, which the walk keeps (the step into it is
    // straight). False when the next stretch is near or the walk cannot tell where it stands.
    bool Jump() {
        if (!canLeap_ || index_ < 3 || !open_.empty() || !steps_.OnClosedForm())
            return false;
        const double limit = NextWanted() - 2.0 * kLeapSlack;
        const double x = steps_.X(), y = steps_.Y();
        if (!(limit - (x - y) > 64.0))
            return false;
        const bool lower = steps_.Lower();
        // The farthest column (row) of this part of the walk short of the limit.
        auto fits = [&](double k) {
            if (lower) {
                const double row = y - k;
                return row >= 1.0 && steps_.ColumnAt(row) - row <= limit;
            }
            const double column = x + k;
            return steps_.UpperAt(column) && column - steps_.RowAt(column) <= limit;
        };
        const double low = LargestFitting(fits);
        if (low < 64.0)
            return false;
        // Back over the straight run there, if any, then over the diagonal run before it; never
        // back to where the walk stands, nor to the quadrant's first points.
        const double room = lower ? low - 4.0 : std::min(low - 4.0, x + low - 3.0);
        double at = lower ? y - low : x + low;
        for (int run = 0; run < 2; ++run) {
            const double taken = lower ? at - (y - low) : (x + low) - at;
            const double first = RunBack(at, room - taken);
            if (first < 0.0)
                return false;
            const bool straight = run == 0 && (lower ? steps_.ColumnAt(first) == steps_.ColumnAt(at)
                                                     : steps_.RowAt(first) == steps_.RowAt(at));
            at = first;
            if (run == 0 && !straight)
                break;
        }
        if (lower)
            steps_.LandAtRow(at);
        else
            steps_.LandAtColumn(at);
        lastKind_ = StepKind::Straight;
        lastKept_ = false;
        sameKind_ = 0;
        index_ = lower ? std::max<int64_t>(index_ + 1, 3) : int64_t(at);
        return true;
    }

    // Leaps to the end of a run of like steps where its points need not be seen one by one:
    // anywhere along straight steps (the walk keeps none of their points), and along diagonal
    // steps (every other point kept) only short of the next stretch. False when it does not.
    bool Leap() {
        if (index_ >= 3 && sameKind_ >= 2 && lastKind_ == StepKind::Straight) {
            // Down a straight run exactly as stepping would go, wherever the walk stands.
            if (const double k = steps_.StraightRunLower(); k > 0.0) {
                steps_.TakeStraightLower(k);
                index_ += int64_t(k) - 1;
                return true;
            }
        }
        if (!canLeap_ || index_ < 3 || sameKind_ < 2 || !steps_.OnClosedForm())
            return false;
        const bool diagonal = lastKind_ == StepKind::Diagonal;
        double limit = HUGE_VAL;
        if (diagonal) {
            if (!open_.empty())
                return false;
            limit = NextWanted() - kLeapSlack;
            if (steps_.X() - steps_.Y() >= limit)
                return false;
        }
        const double x = steps_.X(), y = steps_.Y();
        const bool lower = steps_.Lower();
        // Whether k more like steps keep to the run, to the part of the walk and short of limit.
        auto fits = [&](double k) {
            if (lower) {
                const double row = y - k;
                if (row < 1.0)
                    return false;
                const double column = steps_.ColumnAt(row);
                return (diagonal ? column + row == x + y : column == x) && column - row <= limit;
            }
            const double column = x + k;
            if (!steps_.UpperAt(column))
                return false;
            const double row = steps_.RowAt(column);
            return (diagonal ? column + row == x + y : row == y) && column - row <= limit;
        };
        const double low = LargestFitting(fits);
        if (low < 1.0)
            return false;
        if (lower)
            steps_.LandAtRow(y - low);
        else
            steps_.LandAtColumn(x + low);
        // The leap is then taken as one step: straight steps merge, and of diagonal ones every
        // other point is kept, so the last of them keeps its point as the one before it did
        // after an even number of steps. The diagonal points left out lie short of the next
        // stretch and are not visited.
        if (diagonal && std::fmod(low, 2.0) == 0.0)
            lastKept_ = !lastKept_;
        leapt_ = diagonal;
        index_ += int64_t(low) - 1; // the step that led here is counted as it is taken
        return true;
    }

    QuadrantSteps steps_;
    const std::vector<Stretch>& wanted_;
    const bool canLeap_;
    int64_t index_ = 0;
    StepKind lastKind_ = StepKind::None;
    bool lastKept_ = true;
    int sameKind_ = 0;
    bool going_ = true;
    bool leapt_ = false; // the last step was a leap over diagonal steps
    bool endKept_ = false;
    POINT previous_{};
    bool hasPrevious_ = false;
    std::vector<POINT> open_;
    std::vector<std::vector<POINT>> pieces_;
};

// The rectangle grown by the reach and by how far the outline's points may stand off its curve.
struct Box {
    double left, top, right, bottom;
    Box(const RECT& rect, int reach) {
        const double grow = std::max(reach, 0) + kDeviceSlack;
        left = double(rect.left) - grow;
        top = double(rect.top) - grow;
        right = double(rect.right) - 1.0 + grow;
        bottom = double(rect.bottom) - 1.0 + grow;
    }
};

bool IsShortBeside(const TDEllipseWalk& walk, const Box& box) {
    return !(walk.b > 0.0) || !(box.right >= box.left) || !(box.bottom >= box.top) ||
           std::fabs(walk.a) + walk.b <=
               2.0 * ((box.right - box.left) + (box.bottom - box.top)) + 64.0;
}

} // namespace

bool EllipseOutlineIsShortBeside(const TDMatEllipse& ellipse, const RECT& rect, int reach) {
    return IsShortBeside(TDEllipseWalk(ellipse), Box(rect, reach));
}

void EllipseRunsNearRect(const TDMatEllipse& ellipse, const RECT& rect, int reach,
                         const std::function<void(const POINT* points, int count)>& run) {
    const TDEllipseWalk walk(ellipse);
    const Box box(rect, reach);
    const double left = box.left, top = box.top, right = box.right, bottom = box.bottom;
    const double a = std::fabs(walk.a);
    if (IsShortBeside(walk, box)) {
        TDObjArray<POINT> outline(0);
        EllipseToPolyline(ellipse, &outline);
        if (outline.GetCount() > 0)
            run(outline.GetItem(0), outline.GetCount());
        return;
    }
    const auto passes = StretchesInBox(walk, a, left, top, right, bottom);
    std::vector<Stretch> all;
    for (const auto& pass : passes)
        all.insert(all.end(), pass.begin(), pass.end());
    all = Merged(std::move(all));
    if (all.empty())
        return;
    QuadrantPieces walker(a, walk.b, all);
    const std::vector<std::vector<POINT>> pieces = walker.Walk();

    // Each pass's runs from the pieces, turned and placed; a run that goes on where the last one
    // ended (from one pass into the next) continues it. Passes 0 and 1 (2 and 3) meet at the
    // quadrant's last point, which need not lie on the axis: there the outline's segment joins
    // the two mirrored points, and the run that ends at one goes on into the run from the other.
    std::vector<POINT> out;
    bool outAtQuadrantEnd = false; // out ends at the quadrant's last point of the pass before
    auto flush = [&] {
        if (out.size() > 1)
            run(out.data(), int(out.size()));
        out.clear();
        outAtQuadrantEnd = false;
    };
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<std::pair<const std::vector<POINT>*, std::pair<size_t, size_t>>> runs;
        for (const std::vector<POINT>& piece : pieces) {
            size_t i = 0;
            while (i + 1 < piece.size()) {
                if (!Overlaps(passes[size_t(pass)], Progress(piece[i]), Progress(piece[i + 1]))) {
                    ++i;
                    continue;
                }
                size_t j = i + 1;
                while (j + 1 < piece.size() &&
                       Overlaps(passes[size_t(pass)], Progress(piece[j]), Progress(piece[j + 1])))
                    ++j;
                runs.push_back({&piece, {i, j}});
                i = j;
            }
        }
        const bool backwards = pass % 2 == 1;
        if (backwards)
            std::reverse(runs.begin(), runs.end());
        for (const auto& [piece, span] : runs) {
            const bool atQuadrantEnd =
                walker.EndKept() && piece == &pieces.back() && span.second + 1 == piece->size();
            // Backwards, the run from the quadrant's end is the pass's first.
            const bool joinsAtEnd = backwards && outAtQuadrantEnd && atQuadrantEnd;
            std::vector<POINT> placed;
            for (size_t k = span.first; k <= span.second; ++k) {
                const POINT& q = (*piece)[k];
                placed.push_back(
                    walk.Place(double(kMirrorX[pass]) * q.x, double(kMirrorY[pass]) * q.y));
            }
            if (backwards)
                std::reverse(placed.begin(), placed.end());
            if (!out.empty() && !joinsAtEnd &&
                (out.back().x != placed.front().x || out.back().y != placed.front().y))
                flush();
            out.insert(out.end(), placed.begin(), placed.end());
            outAtQuadrantEnd = !backwards && atQuadrantEnd;
        }
        // Only the pass that follows at once joins at the quadrant's end.
        if (backwards)
            outAtQuadrantEnd = false;
    }
    flush();
}
