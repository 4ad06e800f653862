// The clock, the spiral, the puzzle and the circuit board: four effects that uncover the
// picture through shapes with a geometry of their own.
//
// The clock, the spiral and the puzzle make each shape the clipping region of hdcDest and
// copy the whole target through it; the circuit board copies cells. Every copy is a plain
// copy with dwRop from the same place of the picture (Drawing::Copy); transparency for these
// effects is the driver's work. There is no final copy: the shapes cover the target by
// themselves, and a routine that copies nothing returns 1.
//
// Polygon regions take the pixels whose centres they contain, and two polygons that share an
// edge (the same two integer end points) never both take a pixel of it. The fans of the clock
// and the spiral chain their triangles through the same tip points, and neighbouring puzzle
// pieces trace their common edge through the same points, so adjacent shapes meet without a
// gap and without a pixel taken twice.
#include "effects/EffectKit.h"
#include "effects/Families.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

namespace effects {

namespace {

// The angle constants, to the precision on which the sweeps' step counts depend.
constexpr double kDegree = 0.01745;
constexpr double kHalfPi = 1.570796325;
constexpr double kPi = 3.14159265;
constexpr double kThreeHalfPi = 4.712388975;
constexpr double kTwoPi = 6.2831853;
constexpr double kOneOverTwoPi = 0.15915494327375637;

// Degrees per step of the clock and the spiral, in radians.
double sweepStep(int grain) { return std::clamp(grain, 1, 45) * kDegree; }

// The centre of the clock and the spiral: the middle of the target, rounded towards its
// top-left corner.
POINT centreOf(const Rect& t) { return POINT{t.x + t.cx / 2, t.y + t.cy / 2}; }

// The shortest hand whose fan of triangles, dTheta apart, still covers every pixel of t.
// A triangle's far edge runs at hand x cos(dTheta / 2) from the centre, and each tip, cut
// to whole pixels, lies less than 1 pixel off in each axis (under sqrt 2 in all); the
// farthest pixel centre lies within the distance to the farthest corner of t.
double handReach(const Rect& t, POINT centre, double dTheta)
{
    const double dx = std::max(centre.x - t.x, t.right() - centre.x);
    const double dy = std::max(centre.y - t.y, t.bottom() - centre.y);
    return std::ceil((std::hypot(dx, dy) + 2) / std::cos(dTheta / 2));
}

// The tip of a hand of length r at angle phi (counterclockwise from three o'clock), each
// axis cut towards the centre. `xSign` is +1 for a tip that moves clockwise as phi falls
// (the clock), -1 for one that moves clockwise as phi grows (the spiral).
POINT tipAt(POINT centre, double phi, double r, int xSign)
{
    return POINT{centre.x + xSign * int(std::cos(phi) * r), centre.y - int(std::sin(phi) * r)};
}

// The clock's hands: 1 to 3 as the subgrain says, one on a target of 65536 pixels or more.
int clockHands(int subGrain, int cx, int cy)
{
    if (subGrain < 1 || subGrain > 3 || std::int32_t(cx) * cy >= 65536)
        return 1;
    return subGrain;
}

// The angle left at which the clock's sweep ends.
double sweepEnd(int hands) { return hands == 1 ? 0 : hands == 2 ? kPi : kThreeHalfPi; }

// ClockWipe (44). A hand turns clockwise from twelve o'clock by dTheta per step;
// each step uncovers the triangle between the hand's last two positions, and with two or
// four hands the same triangle turned by a half or by quarters about the centre. The sweep
// runs until the angle left is below the end angle (0, pi or 3 pi / 2), so the last triangle
// reaches up to dTheta beyond it and the copies together close the circle.
//
// The hand is (w + h) / 2 long unless that falls short of handReach() (thin or tiny targets, wide
// steps), where the triangles' far edges would leave corner pixels out.
WORD clockWipe(const EffectCall& c)
{
    FrameDrawer draw(c, Drawing::Copy);
    const Rect& t = draw.target();
    if (t.empty())
        return draw.result();
    const double dTheta = sweepStep(c.nGrain);
    const int hands = clockHands(c.nSubGrain, t.cx, t.cy);
    const POINT centre = centreOf(t);
    const int hand = std::max(int((t.cy + t.cx) * 0.5), int(handReach(t, centre, dTheta)));
    const int points = hands == 1 ? 3 : hands == 2 ? 6 : 12;
    const double end = sweepEnd(hands);

    scoped::Object target(CreateRectRgn(t.x, t.y, t.right(), t.bottom()));
    scoped::Object work(CreateRectRgn(0, 0, 0, 0));
    if (!target || !work)
        return OutOfMemory();

    auto mirror = [&](POINT p) { return POINT{2 * centre.x - p.x, 2 * centre.y - p.y}; };
    auto turn = [&](POINT p) { return POINT{centre.x + (centre.y - p.y), centre.y + (p.x - centre.x)}; };
    std::array<POINT, 12> sector;
    double a = kTwoPi;
    POINT tip{centre.x, centre.y - hand};
    while (a >= end) {
        const POINT previous = tip;
        a -= dTheta;
        tip = tipAt(centre, a + kHalfPi, hand, +1);
        sector[0] = centre;
        sector[1] = previous;
        sector[2] = tip;
        sector[3] = centre;
        sector[4] = mirror(tip);
        sector[5] = mirror(previous);
        sector[6] = centre;
        sector[7] = turn(previous);
        sector[8] = turn(tip);
        sector[9] = centre;
        sector[10] = mirror(turn(previous));
        sector[11] = mirror(turn(tip));
        scoped::Object shape(CreatePolygonRgn(sector.data(), points, ALTERNATE));
        if (shape) {
            SetRectRgn(work.get(), 0, 0, 0, 0);
            CombineRgn(work.get(), shape.get(), target.get(), RGN_AND);
            shape.reset();
            scoped::ClipRegion clip(c.hdcDest, work.get());
            draw.copy(t);
        }
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

// SpiralWipe (45). A hand that starts g long turns clockwise from twelve o'clock and grows
// after every step by g times the number of the turn it is in, so its tips trace a spiral
// arm; once it is longer than Rmax, one more full turn at that length follows.
//
// Rmax is (w + h) / 2 unless that falls short of handReach(), as for the clock.
// The step that makes the hand longer than Rmax still ends on a tip of the shorter hand,
// so the full turn at the final length is counted from the next tip, and ends up to dTheta
// beyond a whole turn, whenever that shorter hand does not reach every corner itself.
// The spiral's hand: where it points and how long it is, step by step.
class SpiralHand {
public:
    SpiralHand(const Rect& t, int nGrain, int nSubGrain)
        : dTheta_(sweepStep(nGrain)), reach_(handReach(t, centreOf(t), dTheta_)),
          rMax_(std::max((t.cy + t.cx) * 0.5, reach_)), g_(atLeastOne(nSubGrain)), turnStep_(dTheta_ * kOneOverTwoPi)
    {
        if (rMax_ < g_)
            g_ = int(rMax_);
        r_ = g_;
    }

    bool more() const { return r_ <= rMax_ || end_ > theta_; }
    // The hand moves on by one step of the sweep.
    void turn()
    {
        turns_ += turnStep_;
        theta_ += dTheta_;
    }
    // After a step is drawn: the hand grows, until it is longer than Rmax.
    void grow()
    {
        if (r_ > rMax_)
            return;
        const double shorter = r_;
        r_ += int(turns_ + 1) * g_;
        if (r_ > rMax_ && end_ == 0)
            end_ = theta_ + kTwoPi + (shorter < reach_ ? dTheta_ : 0);
    }

    int start() const { return g_; }
    double theta() const { return theta_; }
    double length() const { return r_; }

private:
    double dTheta_;
    double reach_;
    double rMax_;
    int g_;
    double turnStep_;
    double r_ = 0;
    double theta_ = 0;
    double turns_ = 0;
    double end_ = 0;
};

WORD spiralWipe(const EffectCall& c)
{
    FrameDrawer draw(c, Drawing::Copy);
    const Rect& t = draw.target();
    if (t.empty())
        return draw.result();
    const POINT centre = centreOf(t);
    SpiralHand hand(t, c.nGrain, c.nSubGrain);
    POINT tip{centre.x, centre.y - hand.start()};
    while (hand.more()) {
        const POINT previous = tip;
        hand.turn();
        tip = tipAt(centre, hand.theta() + kHalfPi, hand.length(), -1);
        const POINT triangle[] = {centre, previous, tip};
        scoped::Object shape(CreatePolygonRgn(triangle, 3, ALTERNATE));
        if (shape) {
            scoped::ClipRegion clip(c.hdcDest, shape.get());
            draw.copy(t);
        }
        if (engine::FrameStep())
            break;
        hand.grow();
    }
    return draw.result();
}

// A point of a puzzle piece's outline in the piece's own units: 1/29 of its cell's width
// (u) and height (v), (0, 0) at the cell's top-left and (29, 29) at its bottom-right corner.
struct PieceUnit {
    int u;
    int v;
};

// The four edges of a piece of kind A, each in the order the outline is drawn: down the
// left side, along the bottom to the right, up the right side, along the top back to the
// left. Knobs stick out on the left and right, sockets dent the top and bottom.
constexpr PieceUnit kLeftEdge[] = {{0, 0}, {0, 2}, {1, 3}, {2, 4}, {2, 8}, {1, 9}, {-4, 9}, {-5, 8}, {-6, 7}, {-8, 7},
    {-11, 10}, {-11, 13}, {-10, 14}, {-10, 16}, {-8, 18}, {-5, 18}, {-4, 17}, {0, 17}, {0, 18}, {-1, 19}, {-1, 26},
    {0, 27}, {0, 29}};
constexpr PieceUnit kBottomEdge[] = {{0, 29}, {2, 30}, {7, 30}, {8, 29}, {10, 29}, {11, 28}, {11, 27}, {9, 25}, {9, 23},
    {10, 22}, {10, 21}, {11, 20}, {15, 20}, {16, 21}, {17, 21}, {19, 23}, {19, 25}, {18, 26}, {18, 27}, {20, 29},
    {21, 29}, {22, 30}, {26, 30}, {27, 29}, {29, 29}};
constexpr PieceUnit kRightEdge[] = {{29, 29}, {29, 26}, {27, 24}, {27, 18}, {28, 17}, {33, 17}, {35, 19}, {37, 19},
    {39, 17}, {40, 17}, {43, 14}, {43, 13}, {42, 12}, {42, 11}, {39, 8}, {35, 8}, {34, 9}, {33, 9}, {31, 11}, {28, 11},
    {26, 9}, {26, 7}, {27, 6}, {27, 5}, {28, 4}, {28, 2}, {29, 1}, {29, 0}};
constexpr PieceUnit kTopEdge[] = {{29, 0}, {28, -1}, {27, -1}, {26, -2}, {21, -2}, {20, -1}, {19, -1}, {17, 1}, {17, 4},
    {20, 7}, {20, 8}, {17, 11}, {13, 11}, {12, 10}, {11, 10}, {8, 7}, {8, 5}, {9, 4}, {9, 3}, {10, 2}, {10, 1}, {7, -2},
    {4, -2}, {3, -1}, {2, -1}, {1, 0}, {0, 0}};

constexpr int kPieceUnits = 29;
constexpr std::size_t kMaxPiecePoints = std::size(kLeftEdge) + std::size(kBottomEdge) + std::size(kRightEdge)
    + std::size(kTopEdge);

// One edge of a piece's outline: a table, run forwards or backwards, moved by (du, dv).
struct PieceEdge {
    std::span<const PieceUnit> table;
    bool backwards;
    int du;
    int dv;
};

// The edges of a piece, left, bottom, right and top. A piece of kind B is the complement of
// its kind-A neighbours: each of its edges is the neighbour's edge run backwards and moved
// into its own frame.
std::array<PieceEdge, 4> edgesOf(bool kindA)
{
    if (kindA)
        return {PieceEdge{kLeftEdge, false, 0, 0}, PieceEdge{kBottomEdge, false, 0, 0},
            PieceEdge{kRightEdge, false, 0, 0}, PieceEdge{kTopEdge, false, 0, 0}};
    return {PieceEdge{kRightEdge, true, -kPieceUnits, 0}, PieceEdge{kTopEdge, true, 0, kPieceUnits},
        PieceEdge{kLeftEdge, true, kPieceUnits, 0}, PieceEdge{kBottomEdge, true, 0, -kPieceUnits}};
}

// ceil(n / d) for d > 0.
std::int64_t ceilDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? (n + d - 1) / d : -(-n / d); }

// Maps the piece units of one axis to pixels. A unit at `cell` x 29 + unit lies at
// origin + ceil(that x extent / (cells x 29)): the position of the piece's corner plus
// unit x (extent / cells / 29), worked out exactly, so that two pieces that share an edge
// put each of its points on the same pixel and the outer edges land on the target's.
struct UnitScale {
    int origin;
    int extent;
    int cells;

    int at(int cell, int unit) const
    {
        const std::int64_t units = std::int64_t(cell) * kPieceUnits + unit;
        return origin + int(ceilDiv(units * extent, std::int64_t(cells) * kPieceUnits));
    }
};

// The puzzle's columns (rows) for a grain (subgrain) and the target's width (height).
int puzzleCells(int grain, int extent)
{
    const int cells = std::max(grain, 3);
    return extent / cells < 8 ? std::max(extent / 8, 1) : cells;
}

// PuzzleWipe (46). The target is cut into cols x rows cells of at least 8 pixels each way
// (at least one cell each way: a target narrower or lower than 8 pixels gets one column or
// one row of pieces); the pieces come in the engine's scrambled order, kind A where the
// column and the row are both even or both odd, kind B elsewhere. An edge on the target's
// border is straight: only the first and the last point of its table.
WORD puzzleWipe(const EffectCall& c)
{
    FrameDrawer draw(c, Drawing::Copy);
    const Rect& t = draw.target();
    if (t.empty())
        return draw.result();
    const int cols = puzzleCells(c.nGrain, t.cx);
    const int rows = puzzleCells(c.nSubGrain, t.cy);
    const UnitScale across{t.x, t.cx, cols};
    const UnitScale down{t.y, t.cy, rows};
    const int n = cols * rows;
    RandomOrder order{std::uint32_t(n)};

    std::array<POINT, kMaxPiecePoints> outline;
    for (int k = 0; k < n; ++k) {
        const int v = int(order.next());
        const int row = v / cols;
        const int col = v % cols;
        const std::array<bool, 4> border{col == 0, row == rows - 1, col == cols - 1, row == 0};
        const std::array<PieceEdge, 4> edges = edgesOf((col + row) % 2 == 0);
        std::size_t count = 0;
        for (std::size_t side = 0; side < 4; ++side) {
            const PieceEdge& e = edges[side];
            const std::size_t last = e.table.size() - 1;
            for (std::size_t i = 0; i <= last; ++i) {
                if (border[side] && i != 0 && i != last)
                    continue;
                const PieceUnit p = e.table[e.backwards ? last - i : i];
                outline[count++] = POINT{across.at(col, p.u + e.du), down.at(row, p.v + e.dv)};
            }
        }
        scoped::Object piece(CreatePolygonRgn(outline.data(), int(count), ALTERNATE));
        if (!piece)
            return OutOfMemory();
        {
            scoped::ClipRegion clip(c.hdcDest, piece.get());
            draw.copy(t);
        }
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

// CircuitBoard (47). Cells of cw x ch in the engine's scrambled order; from the first cell
// on, a trace walks to each next cell one cell per step, horizontally first, then
// vertically, copying every cell it enters (again, if it was drawn before). Once the walks
// have copied more than three times the target's area, the remaining cells are dropped in
// at their places, one per step. Every cell is the trace's goal once, so every cell is drawn.
WORD circuitBoard(const EffectCall& c)
{
    FrameDrawer draw(c, Drawing::Copy);
    const Rect& t = draw.target();
    if (t.empty())
        return draw.result();
    const CellGrid grid(t, c.nGrain, c.nSubGrain);
    const int n = grid.count();
    RandomOrder order{std::uint32_t(n)};
    // 64 bits: three times the largest target does not fit a signed 32-bit number.
    const std::int64_t limit = std::int64_t(t.cx) * t.cy * 3;
    std::int64_t drawn = 0;
    bool started = false;
    int col = 0;
    int row = 0;
    for (int k = 0; k < n; ++k) {
        const int v = int(order.next());
        const int goalCol = v % grid.columns();
        const int goalRow = v / grid.columns();
        if (!started || drawn > limit) {
            started = true;
            col = goalCol;
            row = goalRow;
            draw.copy(grid.cell(col, row));
            if (engine::FrameStep())
                break;
            continue;
        }
        while (col != goalCol || row != goalRow) {
            if (col != goalCol)
                col += col < goalCol ? 1 : -1;
            else
                row += row < goalRow ? 1 : -1;
            const Rect cell = grid.cell(col, row);
            draw.copy(cell);
            drawn += std::int64_t(cell.cx) * cell.cy;
            if (engine::FrameStep())
                return draw.result();
        }
    }
    return draw.result();
}

// ---- step models: a frame per triangle of the sweep, per piece, per cell walked --------

std::int64_t clockSteps(int grain, int subGrain, int cx, int cy)
{
    if (cx < 1 || cy < 1)
        return 0;
    const double dTheta = sweepStep(grain);
    const double end = sweepEnd(clockHands(subGrain, cx, cy));
    std::int64_t steps = 0;
    for (double a = kTwoPi; a >= end; a -= dTheta)
        ++steps;
    return steps;
}

std::int64_t spiralSteps(int grain, int subGrain, int cx, int cy)
{
    if (cx < 1 || cy < 1)
        return 0;
    SpiralHand hand(Rect{0, 0, cx, cy}, grain, subGrain);
    std::int64_t steps = 0;
    for (; hand.more(); ++steps) {
        hand.turn();
        hand.grow();
    }
    return steps;
}

std::int64_t puzzleSteps(int grain, int subGrain, int cx, int cy)
{
    if (cx < 1 || cy < 1)
        return 0;
    return std::int64_t(puzzleCells(grain, cx)) * puzzleCells(subGrain, cy);
}

// The walk goes from cell to cell in random order, a frame per cell it passes, until it has
// drawn three targets' worth; from then on each cell left is a frame of its own. Two random
// cells of a c x r grid lie on average (c^2 - 1) / 3c + (r^2 - 1) / 3r cells apart.
std::int64_t circuitSteps(int grain, int subGrain, int cx, int cy)
{
    const CellGrid grid(Rect{0, 0, cx, cy}, grain, subGrain);
    const double n = grid.count();
    if (n < 1)
        return 0;
    const double c = grid.columns(), r = grid.rows();
    const double apart = (c * c - 1) / (3 * c) + (r * r - 1) / (3 * r);
    const double walked = std::min((n - 1) * apart, 3 * n);
    const double reached = apart > 0 ? walked / apart : n - 1;
    return std::int64_t(1 + walked + (n - 1 - reached) + 0.5);
}

constexpr engine::StepModel kClockModel{clockSteps, engine::StepKnobs::Grain, 45};
constexpr engine::StepModel kSpiralModel{spiralSteps, engine::StepKnobs::GrainAndSubGrain, 45};
constexpr engine::StepModel kPuzzleModel{
    .steps = puzzleSteps, .knobs = engine::StepKnobs::GrainAndSubGrain, .keepsShapes = true};
constexpr engine::StepModel kCircuitModel{
    .steps = circuitSteps, .knobs = engine::StepKnobs::GrainAndSubGrain, .expected = true, .keepsShapes = true};

constexpr RegisteredEffect kClockPuzzle[] = {
    {44, CallingShape::SubGrain, clockWipe, kClockModel},
    {45, CallingShape::SubGrain, spiralWipe, kSpiralModel},
    {46, CallingShape::SubGrain, puzzleWipe, kPuzzleModel, true},
    {47, CallingShape::SubGrain, circuitBoard, kCircuitModel, true},
};

} // namespace

std::span<const RegisteredEffect> ClockPuzzleFamily() { return kClockPuzzle; }

} // namespace effects
