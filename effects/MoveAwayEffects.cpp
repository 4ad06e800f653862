// The move-away effects (90 to 99): the old screen (hdcSnapshot, whose (0, 0) is the target's
// corner) slides out of the target in a straight line, along a diagonal or on an outward
// spiral, and uncovers the picture behind it.
//
// Every effect is the same loop, moveAway(), with a different Mover: the mover gives the old
// screen's top-left corner for each frame, and moveAwayFrame() draws the old screen there and
// the picture on what it has just left.
//
// The covered area (where the old screen still shows) is always a rectangle: it starts as the
// target and becomes its own intersection with the old screen's new place, or the target's
// intersection with it when the old screen may come back over parts it has left (the
// spirals). So a frame is plain rectangle arithmetic: the picture goes, 1:1 with dwRop, onto
// covered minus the new place (at most four rectangles, the newly uncovered strip only), and
// the old screen is copied into the new covered rectangle. Nothing is made per call or per
// frame, so nothing can fail to be made.
//
// Transparency for these effects is the driver's work (display driver or composition).
#include "effects/EffectKit.h"
#include "effects/Families.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace effects {

namespace {

struct Point {
    int x = 0;
    int y = 0;
};

// The path of the old screen's top-left corner, one position per frame. start() puts it at
// the target's corner; next() advances it and gives the new position, or nothing once the
// path is finished.
class Mover {
public:
    virtual ~Mover() = default;
    virtual void start(const Rect& target, int step)
    {
        from_ = target;
        at_ = Point{target.x, target.y};
        step_ = step;
    }
    virtual std::optional<Point> next() = 0;

protected:
    Rect from_;
    Point at_;
    int step_ = 1;
};

// Right, down, left or up by step pixels per frame, (dx, dy) one of the four unit vectors.
// The path goes on while the corner has travelled no more than the extent along its axis, so
// its last frame shows the old screen wholly off the target, up to step pixels past its edge.
class StraightMover final : public Mover {
public:
    StraightMover(int dx, int dy) : dx_(dx), dy_(dy) {}

    std::optional<Point> next() override
    {
        const int travelled = dx_ != 0 ? std::abs(at_.x - from_.x) : std::abs(at_.y - from_.y);
        const int extent = dx_ != 0 ? from_.cx : from_.cy;
        if (travelled > extent)
            return std::nullopt;
        at_.x += dx_ * step_;
        at_.y += dy_ * step_;
        return at_;
    }

private:
    int dx_;
    int dy_;
};

// From the target's corner to the corner one width and one height away in the direction
// (sx, sy) (each +1 or -1), by a line of n = max(width, height) point moves with error terms
// against n: the first of its n + 1 iterations moves nothing, each of the others moves one
// point along the longer axis, and the shorter axis makes exactly its extent in moves, so the
// path ends on the far corner exactly. Each frame makes step moves (a diagonal one counts
// once).
class LineMover final : public Mover {
public:
    LineMover(int sx, int sy) : sx_(sx), sy_(sy) {}

    void start(const Rect& target, int step) override
    {
        Mover::start(target, step);
        adx_ = target.cx;
        ady_ = target.cy;
        n_ = std::max(adx_, ady_);
        ex_ = ey_ = c_ = 0;
    }

    std::optional<Point> next() override
    {
        if (c_ > n_)
            return std::nullopt;
        for (int k = step_; k > 0 && c_ <= n_; ++c_) {
            ex_ += adx_;
            ey_ += ady_;
            bool moved = false;
            if (ex_ > n_) {
                ex_ -= n_;
                at_.x += sx_;
                moved = true;
            }
            if (ey_ > n_) {
                ey_ -= n_;
                at_.y += sy_;
                moved = true;
            }
            if (moved)
                --k;
        }
        return at_;
    }

private:
    int sx_;
    int sy_;
    int adx_ = 0;
    int ady_ = 0;
    int n_ = 0;
    int ex_ = 0;
    int ey_ = 0;
    int c_ = 0;
};

// An outward spiral around the target's corner: step degrees per frame, the radius growing
// by growth times the number of the turn being made. direction +1 turns clockwise on the
// screen (y grows downwards), -1 counter-clockwise. The path ends one frame after the old
// screen has left the target, or once the radius is above rmax = 2 x max(width, height).
//
// The radius starts at step, but never above rmax: on a target smaller than half the step
// the path would otherwise end before its first frame and the picture would never come in.
// So the path always ends with the old screen off the target: a position at a radius of at
// least 1.5 x max(width, height) lies wholly beside it in x or in y (one of |cos|, |sin| is
// at least 0.7), and the last frame drawn has such a radius, since it is above rmax less one
// growth step, and a step grows the radius by at most a quarter of the shorter side in the
// first turn and by at most half the longer side in any later one (reaching the k-th turn
// takes eight or more steps of each turn before).
class SpiralMover final : public Mover {
public:
    SpiralMover(int growth, int direction) : growth_(atLeastOne(growth)), direction_(direction) {}

    void start(const Rect& target, int step) override
    {
        Mover::start(target, step);
        rmax_ = 2.0 * std::max(target.cx, target.cy);
        theta_ = 0.0;
        r_ = std::min(double(step), rmax_);
        dTheta_ = step * 0.01745;
    }

    std::optional<Point> next() override
    {
        if (r_ > rmax_)
            return std::nullopt;
        theta_ += dTheta_;
        at_.x = int(std::trunc(r_ * std::cos(theta_))) * direction_ + from_.x;
        at_.y = int(std::trunc(r_ * std::sin(theta_))) + from_.y;
        r_ += std::trunc(theta_ / (2.0 * std::numbers::pi) + 1.0) * growth_;
        const bool away = from_.right() < at_.x || from_.bottom() < at_.y || at_.x + from_.cx < from_.x
            || at_.y + from_.cy < from_.y;
        if (away)
            r_ = rmax_ + 1.0;
        return at_;
    }

private:
    int growth_;
    int direction_;
    double rmax_ = 0.0;
    double theta_ = 0.0;
    double dTheta_ = 0.0;
    double r_ = 0.0;
};

// One move-away transition: where the old screen still shows, and how frames are drawn.
class MoveAwayState {
public:
    MoveAwayState(const EffectCall& c, bool accumulate)
        : c_(c), draw_(c, Drawing::Copy), covered_(draw_.target()), accumulate_(accumulate)
    {
    }

    const Rect& target() const { return draw_.target(); }
    WORD result() const { return draw_.result(); }

    // One frame with the old screen's corner at p: the picture on what the old screen has
    // just left, then the old screen at its new place. With accumulate the covered area only
    // shrinks; without it, it is wherever the old screen now lies on the target.
    void frame(Point p)
    {
        const Rect at{p.x, p.y, target().cx, target().cy};
        const Rect still = (accumulate_ ? covered_ : target()).intersect(at);
        uncover(covered_, covered_.intersect(at));
        if (c_.hdcSnapshot && !still.empty())
            BitBlt(c_.hdcDest, still.x, still.y, still.cx, still.cy, c_.hdcSnapshot, still.x - p.x, still.y - p.y,
                SRCCOPY);
        covered_ = still;
    }

private:
    // The picture on area minus its part inside (empty, or a rectangle within area): the
    // bands above and below inside, then the pieces left and right of it.
    void uncover(const Rect& area, const Rect& inside)
    {
        if (inside.empty()) {
            draw_.copy(area);
            return;
        }
        draw_.copy(Rect{area.x, area.y, area.cx, inside.y - area.y});
        draw_.copy(Rect{area.x, inside.bottom(), area.cx, area.bottom() - inside.bottom()});
        draw_.copy(Rect{area.x, inside.y, inside.x - area.x, inside.cy});
        draw_.copy(Rect{inside.right(), inside.y, area.right() - inside.right(), inside.cy});
    }

    const EffectCall& c_;
    FrameDrawer draw_;
    Rect covered_;
    bool accumulate_;
};

// The one loop of every move-away effect: a frame for each position of the mover's path.
// The target is opaque for the whole transition, so the old screen lands whole.
WORD moveAway(const EffectCall& c, Mover& mover, int step, bool accumulate)
{
    MoveAwayState state(c, accumulate);
    if (state.target().empty())
        return state.result();
    const scoped::BkMode opaque(c.hdcDest, OPAQUE);
    mover.start(state.target(), atLeastOne(step));
    while (const std::optional<Point> p = mover.next()) {
        state.frame(*p);
        if (engine::FrameStep())
            break;
    }
    return state.result();
}

constexpr bool kAccumulate = true;

// Straight (90, 92, 94, 96) and diagonal (91, 93, 95, 97) moves: nGrain pixels per frame.
WORD straight(const EffectCall& c, int dx, int dy)
{
    StraightMover mover(dx, dy);
    return moveAway(c, mover, c.nGrain, kAccumulate);
}

WORD diagonal(const EffectCall& c, int sx, int sy)
{
    LineMover mover(sx, sy);
    return moveAway(c, mover, c.nGrain, kAccumulate);
}

// Spirals (98, 99): nGrain degrees per frame, at most 45; the radius grows by nSubGrain per
// frame of a turn, at most a quarter of the shorter side. The old screen may pass over parts
// it has left.
WORD spiral(const EffectCall& c, int direction)
{
    const int quarter = std::min(c.cxDest, c.cyDest) / 4;
    SpiralMover mover(std::min(int(c.nSubGrain), quarter), direction);
    return moveAway(c, mover, std::min(int(c.nGrain), 45), !kAccumulate);
}

// ---- step models: a frame per position of the mover's path ------------------------------

std::int64_t pathSteps(Mover& mover, int cx, int cy, int step)
{
    if (cx < 1 || cy < 1)
        return 0;
    mover.start(Rect{0, 0, cx, cy}, atLeastOne(step));
    std::int64_t steps = 0;
    while (mover.next())
        ++steps;
    return steps;
}

template <int Dx, int Dy>
constexpr engine::StepModel kStraightModel{[](int g, int, int cx, int cy) {
    StraightMover mover(Dx, Dy);
    return pathSteps(mover, cx, cy, g);
}, engine::StepKnobs::Grain};

template <int Sx, int Sy>
constexpr engine::StepModel kDiagonalModel{[](int g, int, int cx, int cy) {
    LineMover mover(Sx, Sy);
    return pathSteps(mover, cx, cy, g);
}, engine::StepKnobs::Grain};

// The grain turns the spiral; the subgrain, how fast it opens, is its shape and is kept.
template <int Direction>
constexpr engine::StepModel kSpiralModel{[](int g, int s, int cx, int cy) {
    SpiralMover mover(std::min(s, std::min(cx, cy) / 4), Direction);
    return pathSteps(mover, cx, cy, std::min(g, 45));
}, engine::StepKnobs::Grain, 45};

using Call = const EffectCall&;
constexpr RegisteredEffect kMoveAways[] = {
    {90, CallingShape::Snapshot, [](Call c) { return straight(c, 1, 0); }, kStraightModel<1, 0>},  // right
    {91, CallingShape::Snapshot, [](Call c) { return diagonal(c, 1, 1); }, kDiagonalModel<1, 1>},  // right and down
    {92, CallingShape::Snapshot, [](Call c) { return straight(c, 0, 1); }, kStraightModel<0, 1>},  // down
    {93, CallingShape::Snapshot, [](Call c) { return diagonal(c, -1, 1); }, kDiagonalModel<-1, 1>}, // down and left
    {94, CallingShape::Snapshot, [](Call c) { return straight(c, -1, 0); }, kStraightModel<-1, 0>}, // left
    {95, CallingShape::Snapshot, [](Call c) { return diagonal(c, -1, -1); }, kDiagonalModel<-1, -1>}, // left and up
    {96, CallingShape::Snapshot, [](Call c) { return straight(c, 0, -1); }, kStraightModel<0, -1>}, // up
    {97, CallingShape::Snapshot, [](Call c) { return diagonal(c, 1, -1); }, kDiagonalModel<1, -1>}, // up and right
    {98, CallingShape::Spiral, [](Call c) { return spiral(c, 1); }, kSpiralModel<1>},         // clockwise
    {99, CallingShape::Spiral, [](Call c) { return spiral(c, -1); }, kSpiralModel<-1>},        // counter-clockwise
};

} // namespace

std::span<const RegisteredEffect> MoveAwayFamily() { return kMoveAways; }

} // namespace effects
