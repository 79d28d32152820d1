#include "bot/Planner.h"

#include <cmath>

namespace bot {
namespace {

// The cells of the k-th row (k >= 1) ahead of the tank at a facing d that its shell crosses: the
// two in front of the tank's own cells.
std::array<std::pair<int, int>, 2> LineCells(Anchor a, Dir d, int k) {
    switch (d) {
        case Dir::Up: return {{{a.r - k, a.c}, {a.r - k, a.c + 1}}};
        case Dir::Down: return {{{a.r + 1 + k, a.c}, {a.r + 1 + k, a.c + 1}}};
        case Dir::Left: return {{{a.r, a.c - k}, {a.r + 1, a.c - k}}};
        default: return {{{a.r, a.c + 1 + k}, {a.r + 1, a.c + 1 + k}}};
    }
}

}  // namespace

Anchor BattleView::AnchorOf(float u, float v) {
    return {static_cast<int>(std::lround(v)) - 1, static_cast<int>(std::lround(u)) - 1};
}

std::optional<BattleView> BattleView::FromPicture(const std::vector<std::string>& lines) {
    if (lines.empty()) return std::nullopt;
    BattleView view;
    view.Resize(static_cast<int>(lines.size()), static_cast<int>(lines[0].size()));
    CellRect castle{1 << 20, 1 << 20, -1, -1};
    for (int r = 0; r < view.rows; ++r) {
        if (static_cast<int>(lines[r].size()) != view.cols) return std::nullopt;
        for (int c = 0; c < view.cols; ++c) {
            char ch = lines[r][c];
            float u = static_cast<float>(c + 1), v = static_cast<float>(r + 1);
            switch (ch) {
                case '#': view.Set(r, c, Tile::Brick); break;
                case 'S': view.Set(r, c, Tile::Steel); break;
                case '~': view.Set(r, c, Tile::Water); break;
                case 'C':
                    castle.r0 = std::min(castle.r0, r);
                    castle.c0 = std::min(castle.c0, c);
                    castle.r1 = std::max(castle.r1, r);
                    castle.c1 = std::max(castle.c1, c);
                    break;
                case 'P':
                    view.playerAlive = true;
                    view.player = {u, v, Dir::Up};
                    break;
                case 'E': view.enemies.push_back({u, v, Dir::Down}); break;
                case 'G': view.gifts.push_back({u, v, Dir::Up}); break;
                case 'T': view.SetCover(r, c); break;
                default: break;
            }
        }
    }
    if (castle.r1 >= 0) view.castle = castle;
    return view;
}

Planner::Planner(const BattleView& view) : _view(view) {
    if (!view.castle.Empty())
        _wallZone = {view.castle.r0 - 2, view.castle.c0 - 2, view.castle.r1 + 2, view.castle.c1 + 2};
    // What a step meets in each cell, with a margin of hard cells around the grid: the search
    // probes four cells an edge, so this is read a few ten thousand times a look.
    _stride = view.cols + 2 * kPad;
    _code.assign(static_cast<size_t>((view.rows + 2 * kPad) * _stride), kHard);
    for (int r = 0; r < view.rows; ++r)
        for (int c = 0; c < view.cols; ++c) {
            Tile t = view.At(r, c);
            uint8_t code = t == Tile::Free ? kOpen : t == Tile::Brick ? (CastleWall(r, c) ? kHard : kBrick) : kHard;
            _code[static_cast<size_t>((r + kPad) * _stride + c + kPad)] = code;
        }
}

bool Planner::CastleWall(int r, int c) const { return _wallZone.Contains(r, c) && _view.At(r, c) == Tile::Brick; }

bool Planner::Standable(Anchor a) const {
    if (!ValidAnchor(a)) return false;
    for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc)
            if (_view.At(a.r + dr, a.c + dc) != Tile::Free) return false;
    return true;
}

StepProbe Planner::Probe(Anchor a, Dir d) const {
    StepProbe p;
    if (a.r < -1 || a.c < -1 || a.r > _view.rows || a.c > _view.cols) {
        p.hard = true;
        return p;
    }
    for (int i = -1; i <= 2; ++i) {
        int r = 0, c = 0;
        switch (d) {
            case Dir::Up: r = a.r - 1, c = a.c + i; break;
            case Dir::Down: r = a.r + 2, c = a.c + i; break;
            case Dir::Left: r = a.r + i, c = a.c - 1; break;
            case Dir::Right: r = a.r + i, c = a.c + 2; break;
        }
        uint8_t code = _code[static_cast<size_t>((r + kPad) * _stride + c + kPad)];
        if (code == kOpen) continue;
        if (code == kHard)
            p.hard = true;
        else if (i == 0 || i == 1)
            ++p.frontBricks;
        else if (p.sideBricks++ == 0)
            p.sideR = r, p.sideC = c;
    }
    return p;
}

ShotTrace Planner::Trace(Anchor a, Dir d) const {
    ShotTrace t;
    for (int k = 1;; ++k) {
        bool brick = false;
        for (auto [r, c] : LineCells(a, d, k)) {
            if (_view.castle.Contains(r, c)) {
                t.stop = ShotTrace::Stop::Castle;
                return t;
            }
            Tile tile = _view.At(r, c);
            if (tile == Tile::Steel) {
                t.stop = ShotTrace::Stop::Edge;
                return t;
            }
            if (tile == Tile::Brick) {
                if (CastleWall(r, c)) {
                    t.stop = ShotTrace::Stop::Wall;
                    return t;
                }
                brick = true;
            }
        }
        if (brick) {
            if (t.firstBrick < 0) t.firstBrick = k;
            ++t.bricks;
        }
        t.cells = k;
    }
}

bool Planner::FirstBrickIs(Anchor a, Dir d, int r, int c) const {
    ShotTrace t = Trace(a, d);
    if (t.firstBrick < 0) return false;
    for (auto [lr, lc] : LineCells(a, d, t.firstBrick))
        if (lr == r && lc == c) return true;
    return false;
}

std::optional<int> Planner::ShotAt(Anchor a, Dir d, float u, float v, float half, float* along) const {
    float cu = static_cast<float>(a.c + 1), cv = static_cast<float>(a.r + 1);
    float s = 0, lateral = 0;
    switch (d) {
        case Dir::Up: s = cv - v, lateral = u - cu; break;
        case Dir::Down: s = v - cv, lateral = u - cu; break;
        case Dir::Left: s = cu - u, lateral = v - cv; break;
        case Dir::Right: s = u - cu, lateral = v - cv; break;
    }
    if (std::fabs(lateral) >= half + kShellHalf || s <= 0) return std::nullopt;
    if (along) *along = s;
    float nearEdge = s - half;
    int bricks = 0;
    for (int k = 1; static_cast<float>(k) < nearEdge - 1e-3f; ++k) {
        bool brick = false;
        for (auto [r, c] : LineCells(a, d, k)) {
            if (_view.castle.Contains(r, c)) return std::nullopt;
            Tile tile = _view.At(r, c);
            if (tile == Tile::Steel) return std::nullopt;
            if (tile == Tile::Brick) {
                if (CastleWall(r, c)) return std::nullopt;
                brick = true;
            }
        }
        bricks += brick ? 1 : 0;
    }
    return bricks;
}

std::optional<int> Planner::CastleLine(Anchor a, Dir d) const {
    if (_view.castle.Empty() || !ValidAnchor(a)) return std::nullopt;
    // Only a line through the castle's rows or columns, towards it, can meet it.
    const CellRect& home = _view.castle;
    switch (d) {
        case Dir::Up:
        case Dir::Down:
            if (a.c + 1 < home.c0 || a.c > home.c1 || (d == Dir::Up ? a.r <= home.r1 : a.r + 1 >= home.r0))
                return std::nullopt;
            break;
        case Dir::Left:
        case Dir::Right:
            if (a.r + 1 < home.r0 || a.r > home.r1 || (d == Dir::Left ? a.c <= home.c1 : a.c + 1 >= home.c0))
                return std::nullopt;
            break;
    }
    int bricks = 0;
    for (int k = 1;; ++k) {
        bool brick = false;
        for (auto [r, c] : LineCells(a, d, k)) {
            if (_view.castle.Contains(r, c)) return bricks;
            Tile tile = _view.At(r, c);
            if (tile == Tile::Steel) return std::nullopt;
            brick = brick || tile == Tile::Brick;
        }
        bricks += brick ? 1 : 0;
    }
}

bool Planner::EnemyCanStep(Anchor a, Dir d) const {
    if (!ValidAnchor({a.r + Dv(d), a.c + Du(d)})) return false;
    for (auto [r, c] : LineCells(a, d, 1))
        if (_view.At(r, c) != Tile::Free || _view.castle.Contains(r, c)) return false;
    return true;
}

void Planner::Search(Anchor start, const std::vector<AvoidStep>& avoid, bool sideBricksHard) {
    Searched& kept = _searched[sideBricksHard ? 1 : 0];
    _start = start;
    if (kept.valid && kept.start == start && kept.avoid == avoid) {
        _cost = kept.cost;
        _from = kept.from;
        return;
    }
    SearchAfresh(start, avoid, sideBricksHard);
    kept = {true, start, avoid, _cost, _from};
}

void Planner::SearchAfresh(Anchor start, const std::vector<AvoidStep>& avoid, bool sideBricksHard) {
    size_t n = static_cast<size_t>(std::max(0, (_view.rows - 1) * (_view.cols - 1)));
    _cost.assign(n, -1);
    _from.assign(n, -1);
    if (!ValidAnchor(start)) return;
    const int w = _view.cols - 1;
    // Avoided steps as a bit per direction of each anchor.
    std::vector<uint8_t> shut(n, 0);
    for (auto& a : avoid)
        if (ValidAnchor(a.at)) shut[Index(a.at)] |= static_cast<uint8_t>(1u << static_cast<int>(a.d));
    // Dial's buckets over hundredths of a second: every step costs a whole number of them, and
    // no step more than the ring holds, so a ring of buckets replaces a heap.
    auto units = [](float seconds) { return static_cast<int>(std::lround(seconds * 100)); };
    const int stepUnits = units(kStepTime), frontUnits = units(kBrickTime), sideUnits = units(kSideBrickTime);
    constexpr int kRing = 1024;
    // The buckets keep their room from one search to the next (a search a look).
    static thread_local std::vector<std::vector<int>> ring(kRing);
    for (auto& bucket : ring) bucket.clear();
    std::vector<int> best(n, 1 << 30);
    best[Index(start)] = 0;
    ring[0].push_back(static_cast<int>(Index(start)));
    size_t pending = 1;
    for (int cost = 0; pending > 0; ++cost) {
        auto& bucket = ring[static_cast<size_t>(cost % kRing)];
        for (size_t k = 0; k < bucket.size(); ++k) {
            int index = bucket[k];
            --pending;
            if (_cost[static_cast<size_t>(index)] >= 0 || best[static_cast<size_t>(index)] != cost) continue;
            _cost[static_cast<size_t>(index)] = static_cast<float>(cost) / 100.0f;
            Anchor at{index / w, index % w};
            for (Dir d : kDirs) {
                Anchor next{at.r + Dv(d), at.c + Du(d)};
                if (!ValidAnchor(next) || _cost[Index(next)] >= 0) continue;
                if (shut[Index(at)] & (1u << static_cast<int>(d))) continue;
                StepProbe p = CachedProbe(at, d);
                if (p.hard || (sideBricksHard && p.sideBricks > 0)) continue;
                // Only between free spots: a spot reached by digging through its own cells has
                // had its way back shot open, which the view does not show yet.
                if (Pocket(next) && Standable(at) && Standable(next)) continue;
                int step = cost + stepUnits + frontUnits * p.frontBricks + sideUnits * p.sideBricks;
                if (step < best[Index(next)] && step - cost < kRing) {
                    best[Index(next)] = step;
                    _from[Index(next)] = static_cast<int8_t>(d);
                    ring[static_cast<size_t>(step % kRing)].push_back(static_cast<int>(Index(next)));
                    ++pending;
                }
            }
        }
        bucket.clear();
    }
}

StepProbe Planner::CachedProbe(Anchor a, Dir d) const {
    if (_probes.empty()) _probes.assign(static_cast<size_t>((_view.rows - 1) * (_view.cols - 1)) * 4, 0);
    uint8_t& known = _probes[Index(a) * 4 + static_cast<size_t>(d)];
    if (known == 0) {
        StepProbe p = Probe(a, d);
        known = static_cast<uint8_t>(1 | (p.hard ? 2 : 0) | (p.frontBricks << 2) | (p.sideBricks << 4));
    }
    StepProbe p;
    p.hard = (known & 2) != 0;
    p.frontBricks = (known >> 2) & 3;
    p.sideBricks = (known >> 4) & 7;
    return p;
}

bool Planner::Pocket(Anchor a) const {
    if (!ValidAnchor(a)) return false;
    if (_pocket.empty()) _pocket.assign(static_cast<size_t>((_view.rows - 1) * (_view.cols - 1)), kUnknown);
    uint8_t& known = _pocket[Index(a)];
    if (known == kUnknown) {
        known = 1;
        for (Dir d : kDirs) {
            StepProbe p = CachedProbe(a, d);
            if (!p.hard && p.sideBricks == 0) {
                known = 0;
                break;
            }
        }
    }
    return known == 1;
}

float Planner::Cost(Anchor a) const { return ValidAnchor(a) && !_cost.empty() ? _cost[Index(a)] : -1; }

std::vector<Dir> Planner::Path(Anchor a) const {
    std::vector<Dir> steps;
    if (Cost(a) < 0) return steps;
    while (!(a == _start)) {
        int from = _from[Index(a)];
        if (from < 0) return {};
        Dir d = static_cast<Dir>(from);
        steps.push_back(d);
        a = {a.r - Dv(d), a.c - Du(d)};
    }
    return {steps.rbegin(), steps.rend()};
}

std::optional<Dir> Planner::FirstStep(Anchor a) const {
    if (Cost(a) <= 0) return std::nullopt;
    std::optional<Dir> first;
    while (!(a == _start)) {
        int from = _from[Index(a)];
        if (from < 0) return std::nullopt;
        first = static_cast<Dir>(from);
        a = {a.r - Dv(*first), a.c - Du(*first)};
    }
    return first;
}

}  // namespace bot
