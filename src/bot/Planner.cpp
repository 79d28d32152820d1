#include "bot/Planner.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace bot {
namespace {

// The cells of the k-th row (k >= 1) ahead of the tank at a facing d that its shell crosses: the
// two in front of the tank's own cells.
std::array<std::pair<int, int>, 2> LineCells(Anchor a, Dir d, int k) {
    // The anchor is the upper left of the tank's four cells, so Down and Right go one cell further
    // to clear the tank itself. For an anchor at row 10, k = 1 is row 9 going Up but row 12 going
    // Down.
    switch (d) {
        case Dir::Up: return {{{a.r - k, a.c}, {a.r - k, a.c + 1}}};
        case Dir::Down: return {{{a.r + 1 + k, a.c}, {a.r + 1 + k, a.c + 1}}};
        case Dir::Left: return {{{a.r, a.c - k}, {a.r + 1, a.c - k}}};
        default: return {{{a.r, a.c + 1 + k}, {a.r + 1, a.c + 1 + k}}};
    }
}

// A probe as the planner keeps it: 0 is "not looked at yet".
uint8_t Packed(const StepProbe& p) {
    return static_cast<uint8_t>(1 | (p.hard ? 2 : 0) | (p.frontBricks << 2) | (p.sideBricks << 4));
}

}  // namespace

// A tank's centre lies one cell below and right of its anchor, hence the - 1. Positions between
// cells go to the nearest anchor: u = 5.4, v = 3.0 gives row 2, column 4.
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
    _meets.resize(static_cast<size_t>(view.rows * view.cols));
    for (int r = 0; r < view.rows; ++r)
        for (int c = 0; c < view.cols; ++c) Classify(r, c);
}

void Planner::Classify(int r, int c) {
    const Tile t = _view.At(r, c);
    // The castle's wall stops the tank and the bot's shells; a shell meets the castle itself
    // whatever its tiles.
    const bool wall = t == Tile::Brick && _wallZone.Contains(r, c);
    _code[static_cast<size_t>((r + kPad) * _stride + c + kPad)] = t == Tile::Free             ? kOpen
                                                                  : t == Tile::Brick && !wall ? kBrick
                                                                                              : kHard;
    _meets[static_cast<size_t>(r * _view.cols + c)] = _view.castle.Contains(r, c) ? Meets::Castle
                                                      : t == Tile::Steel          ? Meets::Steel
                                                      : t == Tile::Water          ? Meets::Water
                                                      : t == Tile::Brick          ? (wall ? Meets::Wall : Meets::Brick)
                                                                                  : Meets::Free;
}

void Planner::TilesChanged(const std::vector<std::pair<int, int>>& cells) {
    // A fresh planner has searched nothing yet.
    for (auto& kept : _searched) kept.valid = false;
    _last = nullptr;
    _start = {};
    if (cells.empty()) return;
    CellRect changed{_view.rows, _view.cols, -1, -1};
    for (auto [r, c] : cells) {
        if (r < 0 || c < 0 || r >= _view.rows || c >= _view.cols) continue;
        Classify(r, c);
        if (!_rows[0].empty()) WorkOutRow(r, c);
        changed = {std::min(changed.r0, r), std::min(changed.c0, c), std::max(changed.r1, r), std::max(changed.c1, c)};
    }
    if (changed.Empty()) return;
    if (_steps.empty()) {
        // Nothing worked out for the whole map yet: what was looked at one by one is looked
        // at again when asked for.
        _probes.clear();
        _pocket.clear();
        return;
    }
    // A probe reads the row (or column) beyond the tank and one cell past each side.
    WorkOutSteps({changed.r0 - 2, changed.c0 - 2, changed.r1 + 1, changed.c1 + 1});
}

void Planner::WorkOutRows() const {
    for (auto& rows : _rows) rows.resize(static_cast<size_t>((_view.rows + 2) * (_view.cols + 2)));
    for (int r = -1; r <= _view.rows; ++r)
        for (int c = -1; c <= _view.cols; ++c) WorkOutRow(r, c);
}

void Planner::WorkOutRow(int r, int c) const {
    auto rowOf = [](Meets a, Meets b) {
        auto stops = [](Meets m) { return m == Meets::Castle || m == Meets::Steel || m == Meets::Wall; };
        if (stops(a) || stops(b)) return kRowStop;
        return a == Meets::Brick || b == Meets::Brick ? kRowBrick : kRowOpen;
    };
    // The rows that hold cell (r, c): across from (r, c - 1) and (r, c), along from (r - 1, c)
    // and (r, c).
    auto set = [&](int across, int rr, int cc) {
        if (rr < -1 || cc < -1 || rr > _view.rows || cc > _view.cols) return;
        _rows[static_cast<size_t>(across)][static_cast<size_t>((rr + 1) * (_view.cols + 2) + cc + 1)] =
            rowOf(MeetsAt(rr, cc), across == 0 ? MeetsAt(rr, cc + 1) : MeetsAt(rr + 1, cc));
    };
    set(0, r, c - 1);
    set(0, r, c);
    set(1, r - 1, c);
    set(1, r, c);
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
    // Lets an anchor lie at most one cell off the grid, which keeps the lookup below inside the
    // padding: at a.r = -1 going Up the row is -2, and at a.r = rows going Down it is rows + 2,
    // both within kPad = 3.
    if (a.r < -1 || a.c < -1 || a.r > _view.rows || a.c > _view.cols) {
        p.hard = true;
        return p;
    }
    // i runs across the tank's way: 0 and 1 are the cells in front of its own two, -1 and 2 the
    // ones beside them.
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
            switch (MeetsAt(r, c)) {
                case Meets::Castle: t.stop = ShotTrace::Stop::Castle; return t;
                case Meets::Steel: t.stop = ShotTrace::Stop::Edge; return t;
                case Meets::Wall: t.stop = ShotTrace::Stop::Wall; return t;
                case Meets::Brick: brick = true; break;
                default: break;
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
    // Wall bricks end the trace before they are recorded, so they never match.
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
    if (static_cast<float>(1) >= nearEdge - 1e-3f) return bricks;
    // The first row of the line: off the grid and its margin it stops the shell at once. From
    // one within, the walk stops at the latest at the margin, which stops every shell.
    auto [r, c] = LineCells(a, d, 1)[0];
    if (r < -1 || c < -1 || r > _view.rows || c > _view.cols) return std::nullopt;
    if (_rows[0].empty()) WorkOutRows();
    const int width = _view.cols + 2;
    const uint8_t* row = &_rows[Vertical(d) ? 0 : 1][static_cast<size_t>((r + 1) * width + c + 1)];
    const ptrdiff_t next = Dv(d) * width + Du(d);
    for (int k = 1; static_cast<float>(k) < nearEdge - 1e-3f; ++k, row += next) {
        if (*row == kRowStop) return std::nullopt;
        bricks += *row == kRowBrick ? 1 : 0;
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
            Meets m = MeetsAt(r, c);
            if (m == Meets::Castle) return bricks;
            if (m == Meets::Steel) return std::nullopt;
            brick = brick || m == Meets::Brick || m == Meets::Wall;
        }
        bricks += brick ? 1 : 0;
    }
}

bool Planner::EnemyCanStep(Anchor a, Dir d) const {
    if (!ValidAnchor({a.r + Dv(d), a.c + Du(d)})) return false;
    for (auto [r, c] : LineCells(a, d, 1))
        if (MeetsAt(r, c) != Meets::Free) return false;
    return true;
}

void Planner::Search(Anchor start, const std::vector<AvoidStep>& avoid, bool sideBricksHard) {
    Searched& kept = _searched[sideBricksHard ? 1 : 0];
    _start = start;
    if (!kept.valid || !(kept.start == start) || kept.avoid != avoid) {
        SearchAfresh(kept, start, avoid, sideBricksHard);
        kept.valid = true;
        kept.start = start;
        kept.avoid = avoid;
    }
    _last = &kept;
}

void Planner::WorkOutSteps(CellRect probed) {
    auto units = [](float seconds) { return static_cast<int>(std::lround(seconds * 100)); };
    const int stepUnits = units(kStepTime), frontUnits = units(kBrickTime), sideUnits = units(kSideBrickTime);
    const size_t n = static_cast<size_t>(std::max(0, (_view.rows - 1) * (_view.cols - 1)));
    // Every probe, pocket and standing spot of the area is looked at here, so they are worked
    // out in sweeps and kept for the lookups that come later.
    if (_steps.empty()) {
        _steps.resize(n * 4);
        _standable.resize(n);
    }
    _probes.resize(n * 4);
    _pocket.resize(n);
    auto clip = [&](CellRect a) {
        return CellRect{std::max(0, a.r0), std::max(0, a.c0), std::min(_view.rows - 2, a.r1),
                        std::min(_view.cols - 2, a.c1)};
    };
    const CellRect p = clip(probed);
    for (int r = p.r0; r <= p.r1; ++r)
        for (int c = p.c0; c <= p.c1; ++c) {
            const size_t at = Index({r, c});
            bool pocket = true;
            for (Dir d : kDirs) {
                StepProbe probe = Probe({r, c}, d);
                _probes[at * 4 + static_cast<size_t>(d)] = Packed(probe);
                pocket = pocket && (probe.hard || probe.sideBricks > 0);
            }
            _pocket[at] = pocket ? 1 : 0;
            _standable[at] = Standable({r, c});
        }
    // A step reads its own probe and the pocket and standing of where it leads.
    const CellRect s = clip({probed.r0 - 1, probed.c0 - 1, probed.r1 + 1, probed.c1 + 1});
    for (int r = s.r0; r <= s.r1; ++r)
        for (int c = s.c0; c <= s.c1; ++c) {
            const size_t at = Index({r, c});
            for (Dir d : kDirs) {
                Step& step = _steps[at * 4 + static_cast<size_t>(d)];
                const StepProbe probe = CachedProbe({r, c}, d);
                Anchor next{r + Dv(d), c + Du(d)};
                step = {};
                step.units = kNoStep;
                if (!ValidAnchor(next) || probe.hard) continue;
                // Only between free spots: a spot reached by digging through its own cells has
                // had its way back shot open, which the view does not show yet.
                if (_pocket[Index(next)] && _standable[at] && _standable[Index(next)]) continue;
                step.units =
                    static_cast<int16_t>(stepUnits + frontUnits * probe.frontBricks + sideUnits * probe.sideBricks);
                step.sideBricks = probe.sideBricks > 0;
            }
        }
}

void Planner::SearchAfresh(Searched& into, Anchor start, const std::vector<AvoidStep>& avoid, bool sideBricksHard) {
    size_t n = static_cast<size_t>(std::max(0, (_view.rows - 1) * (_view.cols - 1)));
    std::vector<float>& reached = into.cost;
    std::vector<int8_t>& from = into.from;
    reached.assign(n, -1);
    from.assign(n, -1);
    if (!ValidAnchor(start)) return;
    if (_steps.empty()) WorkOutSteps({0, 0, _view.rows - 2, _view.cols - 2});
    const int w = _view.cols - 1;
    // The search's own room, kept from one search to the next (a search a look).
    static thread_local std::vector<uint8_t> shut;
    static thread_local std::vector<int> best;
    // Avoided steps as a bit per direction of each anchor.
    shut.assign(n, 0);
    for (auto& a : avoid)
        if (ValidAnchor(a.at)) shut[Index(a.at)] |= static_cast<uint8_t>(1u << static_cast<int>(a.d));
    // The anchor a step in each direction leads to, in the order of kDirs.
    const int ahead[4] = {-w, w, -1, 1};
    // Dial's buckets over hundredths of a second: every step costs a whole number of them, and
    // no step more than the ring holds, so a ring of buckets replaces a heap.
    constexpr unsigned kRing = 1024;
    static thread_local std::vector<std::vector<int>> ring(kRing);
    for (auto& bucket : ring) bucket.clear();
    best.assign(n, 1 << 30);
    best[Index(start)] = 0;
    ring[0].push_back(static_cast<int>(Index(start)));
    size_t pending = 1;
    // A spot is settled at the first of its entries taken at its best cost; every other entry
    // is stale, and no step from a later spot betters a settled one (costs only grow), so the
    // best costs alone tell both.
    for (unsigned cost = 0; pending > 0; ++cost) {
        auto& bucket = ring[cost & (kRing - 1)];
        for (size_t k = 0; k < bucket.size(); ++k) {
            const size_t index = static_cast<size_t>(bucket[k]);
            --pending;
            if (best[index] != static_cast<int>(cost)) continue;
            reached[index] = static_cast<float>(cost) / 100.0f;
            const Step* steps = &_steps[index * 4];
            const uint8_t shutHere = shut[index];
            for (int d = 0; d < 4; ++d) {
                const Step& s = steps[d];
                if (s.units == kNoStep || (sideBricksHard && s.sideBricks) || (shutHere & (1u << d))) continue;
                const size_t next = static_cast<size_t>(static_cast<int>(index) + ahead[d]);
                const int step = static_cast<int>(cost) + s.units;
                if (step < best[next] && static_cast<unsigned>(s.units) < kRing) {
                    best[next] = step;
                    from[next] = static_cast<int8_t>(d);
                    ring[static_cast<unsigned>(step) & (kRing - 1)].push_back(static_cast<int>(next));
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
    if (known == 0) known = Packed(Probe(a, d));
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
        // Taken for a pocket until one way out is found. Front bricks do not close a way, since
        // the tank can shoot them from where it stands.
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

float Planner::Cost(Anchor a) const { return _last && ValidAnchor(a) ? _last->cost[Index(a)] : -1; }

std::vector<Dir> Planner::Path(Anchor a) const {
    std::vector<Dir> steps;
    if (Cost(a) < 0) return steps;
    while (!(a == _start)) {
        int from = _last->from[Index(a)];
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
        int from = _last->from[Index(a)];
        if (from < 0) return std::nullopt;
        first = static_cast<Dir>(from);
        a = {a.r - Dv(*first), a.c - Du(*first)};
    }
    return first;
}

}  // namespace bot
