// Planner: the bot's sense of the grid — where the player's tank may step, what a shell fired
// from a spot meets, and the cheapest way from the tank to every spot of the map.
//
// The tank's probes reach one cell beyond its front and half a cell past each side, so a step
// needs the four cells of the row (or column) ahead free: the two in front and one on each
// side. Bricks in front of the tank's own two cells can be shot away, so the planner counts
// them as slow cells; bricks beside them, steel, water and the map's edge stop the tank. Bricks
// within two cells of the castle are its wall: the bot neither digs through nor shoots them.
// A tank may drive into a spot it cannot leave: every way out has a brick beside it that no
// shell from the spot can reach (the probes are wider than the shell). The search never drives
// into such a pocket.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "bot/BattleView.h"

namespace bot {

// Seconds one free step takes (a 0.1 s slide and the frame that starts the next).
inline constexpr float kStepTime = 0.12f;
// Extra seconds a brick cell in front costs (a shot and its flight), and one beside (a detour
// to a spot beside, a shot, and the way back).
inline constexpr float kBrickTime = 0.35f;
inline constexpr float kSideBrickTime = 1.2f;
// Half the side of a tank's body, in cells.
inline constexpr float kTankHalf = 0.92f;
// Half the width of a shell, in cells.
inline constexpr float kShellHalf = 0.25f;
// Bricks a shot at an enemy may have to clear first.
inline constexpr int kMaxBricksToShoot = 4;

struct StepProbe {
    bool hard = false;         // steel, water, the edge, or the castle's wall
    int frontBricks = 0;       // bricks in front of the tank's own two cells (its shell clears them)
    int sideBricks = 0;        // bricks beside those (cleared only by shots from a spot beside)
    int sideR = 0, sideC = 0;  // the first of them
    bool Free() const { return !hard && frontBricks == 0 && sideBricks == 0; }
};

// What one shot fired from anchor a facing d meets, walking out from the tank.
struct ShotTrace {
    enum class Stop { Edge, Castle, Wall } stop = Stop::Edge;  // Wall: a brick of the castle's wall
    int cells = 0;                                             // rows (or columns) walked before the stop
    int bricks = 0;       // rows holding bricks in the shell's path before the stop
    int firstBrick = -1;  // walked distance of the first brick row, -1 for none
};

class Planner {
public:
    explicit Planner(const BattleView& view);
    // The view's tiles changed in these cells, its size and castle did not: from now on the
    // planner answers as one made afresh on the view would, its last searches forgotten. A shot
    // brick costs a few dozen probes instead of the whole map's.
    void TilesChanged(const std::vector<std::pair<int, int>>& cells);

    const BattleView& View() const { return _view; }
    // True when the cell is a brick of the castle's wall.
    bool CastleWall(int r, int c) const;
    bool ValidAnchor(Anchor a) const { return a.r >= 0 && a.c >= 0 && a.r <= _view.rows - 2 && a.c <= _view.cols - 2; }
    // True when the tank's two-by-two cells at a hold nothing solid.
    bool Standable(Anchor a) const;

    StepProbe Probe(Anchor a, Dir d) const;
    ShotTrace Trace(Anchor a, Dir d) const;
    // True when the first brick a shell fired from a facing d meets is in cell (r, c).
    bool FirstBrickIs(Anchor a, Dir d, int r, int c) const;

    // Whether a shell fired from a facing d hits a body of half side `half` centred at (u, v), and
    // through how many brick rows; nullopt when it would stop first at steel, the edge, the castle
    // or its wall, or the body is not in the line. `along` receives the distance in cells.
    std::optional<int> ShotAt(Anchor a, Dir d, float u, float v, float half, float* along = nullptr) const;

    // What an enemy's shell fired from a facing d crosses on its way to the castle: the rows
    // holding bricks (the castle's wall included), or nullopt when steel or the edge stops it
    // first or the line misses the castle. Shells fly over water.
    std::optional<int> CastleLine(Anchor a, Dir d) const;
    // Whether an enemy tank at a can move a cell along d: the two cells ahead hold nothing solid.
    bool EnemyCanStep(Anchor a, Dir d) const;

    // Cheapest seconds from start to every anchor (negative: unreachable); steps listed in
    // `avoid` (anchor and direction) are treated as hard, and so are steps with bricks beside
    // when `sideBricksHard` (the ways that need no detour to shoot one first). The last search of
    // each kind is kept: asked again from the same start with the same steps avoided, the
    // planner answers from it (a planner kept while the map stays the same re-plans only when
    // the tank has moved).
    struct AvoidStep {
        Anchor at;
        Dir d;
        bool operator==(const AvoidStep&) const = default;
    };
    void Search(Anchor start, const std::vector<AvoidStep>& avoid = {}, bool sideBricksHard = false);
    float Cost(Anchor a) const;
    // Where the last search started.
    Anchor Start() const { return _start; }
    // The first step of the cheapest way to a (nullopt at the start or when unreachable).
    std::optional<Dir> FirstStep(Anchor a) const;
    // The whole way, as steps from the start.
    std::vector<Dir> Path(Anchor a) const;
    // True when every step out of a meets steel, water, the edge or a brick beside the tank.
    bool Pocket(Anchor a) const;

private:
    size_t Index(Anchor a) const { return static_cast<size_t>(a.r * (_view.cols - 1) + a.c); }
    static constexpr int kPad = 3;
    static constexpr uint8_t kOpen = 0, kBrick = 1, kHard = 2;
    const BattleView& _view;
    CellRect _wallZone;
    int _stride = 0;
    std::vector<uint8_t> _code;
    // What a shell (or an enemy's step) meets in each cell, the castle before its tile, and the
    // castle's wall told from other bricks: the shot lines read it a few hundred thousand times a
    // look, and the map is the planner's for its whole life.
    enum class Meets : uint8_t { Free, Water, Brick, Wall, Steel, Castle };
    std::vector<Meets> _meets;
    // Works out the codes of cell (r, c) from the view.
    void Classify(int r, int c);
    Meets MeetsAt(int r, int c) const {
        if (r < 0 || c < 0 || r >= _view.rows || c >= _view.cols) return Meets::Steel;
        return _meets[static_cast<size_t>(r * _view.cols + c)];
    }
    // What each row of a shell's line meets: the pair of cells (r, c), (r, c + 1) for shots up
    // and down, (r, c), (r + 1, c) for shots left and right, with a margin of one cell round the
    // grid. A row stops the shell (steel, the edge, the castle or its wall), holds a brick, or is
    // open.
    static constexpr uint8_t kRowOpen = 0, kRowBrick = 1, kRowStop = 2;
    // Worked out at the first shot looked at (a planner made to see where enemies can drive
    // needs none).
    mutable std::array<std::vector<uint8_t>, 2> _rows;  // across (up, down), along (left, right)
    void WorkOutRows() const;
    void WorkOutRow(int r, int c) const;

    Anchor _start;
    // Probe of a valid anchor without the first side brick's place, looked at once a planner.
    StepProbe CachedProbe(Anchor a, Dir d) const;
    mutable std::vector<uint8_t> _probes;  // per anchor and direction: 0 not looked at yet
    static constexpr uint8_t kUnknown = 2;
    mutable std::vector<uint8_t> _pocket;  // per anchor: 0 no, 1 yes, kUnknown not looked at yet
    // Every step of the map as the search takes it, worked out at the planner's first search
    // (which reaches nearly every anchor anyway): its cost in hundredths of a second, or
    // kNoStep where the search never steps (off the grid, something hard, into a pocket).
    struct Step {
        int16_t units = 0;
        bool sideBricks = false;
    };
    static constexpr int16_t kNoStep = -1;
    std::vector<Step> _steps;         // per anchor and direction
    std::vector<uint8_t> _standable;  // per anchor, with the steps
    // The probes, pockets and standing spots of the anchors in `probed` and the steps they
    // change (those of the anchors beside them too); the whole map at the first search.
    void WorkOutSteps(CellRect probed);
    struct Searched {
        bool valid = false;
        Anchor start;
        std::vector<AvoidStep> avoid;
        std::vector<float> cost;
        std::vector<int8_t> from;  // direction of the step that reached the anchor, -1 none
    };
    std::array<Searched, 2> _searched;  // without and with side bricks hard
    const Searched* _last = nullptr;    // the one the last search answered from
    void SearchAfresh(Searched& into, Anchor start, const std::vector<AvoidStep>& avoid, bool sideBricksHard);
};

}  // namespace bot
