/*
 * Turns keys, pointer events and button presses into calls on the session's StageEditor, and draws
 * the result. The input layer's key mode decides whether Update moves the cursor and paints or
 * leaves the keys to the buttons. Handlers change the session and set _dirty or raise the editor's
 * revision, and Update then calls Refresh at most once a frame. Awake must run first, since it
 * takes the shared session that the other methods use without a check. Key and pointer strokes
 * have a flag each, and each must reach EndStroke, or undo stays refused.
 */
#include "battle/StageEditorScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ads/AdController.h"
#include "battle/CustomStage.h"
#include "battle/StageCode.h"
#include "battle/StageLibrary.h"
#include "frontend/ConfirmPopup.h"
#include "frontend/SoundController.h"
#include "platform/Clipboard.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"

using stagerules::Material;
using stagerules::StageCode;

namespace {

// Held arrows: the first repeat after a quarter of a second, then twelve steps a second.
constexpr double kRepeatDelay = 0.25;
constexpr double kRepeatEvery = 1.0 / 12;
// Further problems are only counted, in one last line.
constexpr std::size_t kProblemLines = 3;

constexpr std::array<platform::Key, 8> kArrows{platform::Key::Up,    platform::Key::Down, platform::Key::Left,
                                               platform::Key::Right, platform::Key::W,    platform::Key::S,
                                               platform::Key::A,     platform::Key::D};

// Right and D fall to the default, so only keys from kArrows may be passed.
std::pair<int, int> ArrowStep(platform::Key key) {
    switch (key) {
        case platform::Key::Up:
        case platform::Key::W: return {-1, 0};
        case platform::Key::Down:
        case platform::Key::S: return {1, 0};
        case platform::Key::Left:
        case platform::Key::A: return {0, -1};
        default: return {0, 1};
    }
}

// Must name the same materials as IsTwoByTwo in the editor, or the cursor's square would differ
// from what is painted.
bool TwoByTwo(Material material) {
    return material == Material::Steel || material == Material::Water || material == Material::Trees;
}

}  // namespace

void EditSession::Open(platform::World& world, std::shared_ptr<EditSession> session) {
    // Set before the scene loads, because Awake picks the session up from Current.
    Current = session ? std::move(session) : std::make_shared<EditSession>();
    world.LoadScene("Editor");
}

void StageEditorScreen::Awake() {
    // Opened by name (the picker's BUILD): a fresh stage.
    if (!EditSession::Current) EditSession::Current = std::make_shared<EditSession>();
    // The screen holds its own share, so the session outlives Back clearing Current.
    _session = EditSession::Current;
    // The picker's banner would hide the castle's rows of the map.
    AdController::Instance(world()).HideBanner();
    _art = StagePicture::Load(world().Assets());
    if (!_art) platform::LogError("Editor: the atlas cannot be read; the map is not drawn");
    if (auto* button = mapButton.Get()) {
        // The handler keeps a Ref and asks for the screen at each event, so an event after the
        // screen has gone does nothing.
        platform::Ref<StageEditorScreen> self(this);
        button->onTrack = [self](platform::PointerEvent::Type type, platform::Vec2 point) {
            if (auto* screen = self.Get()) screen->Track(type, point);
        };
    }
    ToMap();
    Refresh();
}

// The layer's mode is the only record of painting or tools. Without a layer the screen counts as
// not painting.
bool StageEditorScreen::Painting() const {
    auto* l = layer.Get();
    return l && l->keys == platform::InputLayerKeys::Play;
}

void StageEditorScreen::ToMap() {
    if (auto* l = layer.Get()) l->keys = platform::InputLayerKeys::Play;
    _dirty = true;
}

void StageEditorScreen::ToTools() {
    if (auto* l = layer.Get()) l->keys = platform::InputLayerKeys::Navigate;
    // The enum value is the index, so the buttons must stand in the order of Material.
    if (auto* events = world().Service<platform::EventSystem>())
        events->SetFocus(materials[static_cast<std::size_t>(_session->material)].Get());
    // Update looks for the release of Space only while painting. Left open here, the stroke would
    // never end by that release and Undo would refuse.
    if (_keyStroke) {
        _session->editor.EndStroke();
        _keyStroke = false;
    }
    _dirty = true;
}

// Arrows come before Space, so a paint begun in the same frame lands on the cell the cursor has
// just reached.
void StageEditorScreen::Update() {
    auto& input = world().InputState();
    if (Painting()) {
        const double now = world().time().realtimeSinceStartup;
        // Two arrows pressed in one frame both move the cursor, and the later one in kArrows is
        // the one that repeats.
        for (platform::Key key : kArrows)
            if (input.GetKeyDown(key)) {
                _held = key;
                _repeatAt = now + kRepeatDelay;
                auto [dr, dc] = ArrowStep(key);
                MoveCursor(dr, dc);
            }
        // Key::Count stands for no arrow held. A press at 10.00 s steps at once, again at 10.25 s,
        // then about every 0.083 s. The tiny allowance keeps rounding from putting a due step off
        // by a frame.
        if (_held != platform::Key::Count) {
            if (!input.GetKey(_held)) {
                _held = platform::Key::Count;
            } else if (now + 1e-9 >= _repeatAt) {
                // Counted from now and not from the time it was due, so a slow frame gives one
                // step and no burst to catch up.
                _repeatAt = now + kRepeatEvery;
                auto [dr, dc] = ArrowStep(_held);
                MoveCursor(dr, dc);
            }
        }
        if (input.GetKeyDown(platform::Key::Space)) {
            // If a pointer stroke is open already, this does nothing and the key's paints join
            // that stroke.
            _session->editor.BeginStroke();
            _keyStroke = true;
            PaintAt(_session->cursorRow, _session->cursorCol);
        }
        if (_keyStroke && !input.GetKey(platform::Key::Space)) {
            _session->editor.EndStroke();
            _keyStroke = false;
            _dirty = true;
        }
        if (input.GetKeyDown(platform::Key::Enter) || input.GetKeyDown(platform::Key::Escape)) {
            // Both keys are consumed before the focus moves, so that this press does not also work
            // the button about to be focused.
            input.Consume(platform::Key::Enter);
            input.Consume(platform::Key::Escape);
            ToTools();
        }
    }
    // The revision catches changes of the map, _dirty those it does not count, such as cursor,
    // mode and palette.
    if (_dirty || _session->editor.Revision() != _drawn) Refresh();
}

// Steel with brush 1 steps by 2, brick with brush 1 steps by 1, and brush 4 steps by 4 for both.
int StageEditorScreen::Step() const {
    return TwoByTwo(_session->material) ? std::max(_session->brush, 2) : _session->brush;
}

// The upper limit leaves room for the whole brush: with a step of 4 the cursor stops at FieldLast
// - 3. During a key stroke each move paints where it arrives.
void StageEditorScreen::MoveCursor(int dRow, int dCol) {
    const int step = Step();
    // The cursor stays on the field, on the lattice of its brush.
    auto clampTo = [&](int v) { return std::clamp(v, stagerules::FieldFirst, stagerules::FieldLast + 1 - step); };
    _session->cursorRow = clampTo(_session->cursorRow + dRow * step);
    _session->cursorCol = clampTo(_session->cursorCol + dCol * step);
    if (_keyStroke) PaintAt(_session->cursorRow, _session->cursorCol);
    _dirty = true;
}

// The plain brush size is passed, not Step(), because the editor widens it for 2 x 2 materials
// itself.
void StageEditorScreen::PaintAt(int row, int col) {
    if (_session->editor.Paint(row, col, _session->material, _session->brush)) _dirty = true;
}

// Gives nothing when the map image is absent, has no area, or the point lies off it.
std::optional<std::pair<int, int>> StageEditorScreen::CellAt(platform::Vec2 point) const {
    auto* image = map.Get();
    auto* rect = image ? image->gameObject().GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    const platform::Rect area = rect->CanvasRect();
    if (area.Width() <= 0 || area.Height() <= 0) return std::nullopt;
    // Floor and not a bare cast: a point half a cell left of the map gives -1 and is rejected,
    // where a cast would give column 0.
    const int col = static_cast<int>(std::floor((point.x - area.xMin) / area.Width() * stagerules::MapSize));
    // Canvas y grows upward and rows count downward, so the distance is taken from the top edge.
    const int row = static_cast<int>(std::floor((area.yMax - point.y) / area.Height() * stagerules::MapSize));
    if (!stagerules::InsideMap(row, col)) return std::nullopt;
    return std::pair{row, col};
}

// Leaving the map keeps the stroke open and the last cell remembered, so a drag that comes back in
// paints a line from there.
void StageEditorScreen::Track(platform::PointerEvent::Type type, platform::Vec2 point) {
    auto& editor = _session->editor;
    const auto cell = CellAt(point);
    if (type == platform::PointerEvent::Type::Down) {
        editor.BeginStroke();
        _pointerStroke = true;
        // Marks that there is no earlier cell, so a new press is not joined to the end of the last
        // drag.
        _lastPointerCell = {-1, -1};
    }
    if (_pointerStroke && cell) {
        // A fast drag jumps cells between two events: the cells on the way are painted too.
        auto [row, col] = *cell;
        auto [fromRow, fromCol] = _lastPointerCell.first < 0 ? *cell : _lastPointerCell;
        const int steps = std::max(std::abs(row - fromRow), std::abs(col - fromCol));
        // From (10, 4) to (12, 10) there are 6 steps: the first paints (10, 5), the third (11, 7),
        // the last (12, 10). The start was painted by the event before. With 0 steps, as on a
        // press, the second condition runs the body once, and f is 1 to avoid dividing by zero.
        for (int i = 1; i <= steps || i == 1; ++i) {
            const float f = steps == 0 ? 1.0f : static_cast<float>(i) / static_cast<float>(steps);
            PaintAt(fromRow + static_cast<int>(std::lround((row - fromRow) * f)),
                    fromCol + static_cast<int>(std::lround((col - fromCol) * f)));
        }
        _lastPointerCell = *cell;
        // The pointer may be on the frame, but the cursor is kept on the field.
        _session->cursorRow = std::clamp(row, stagerules::FieldFirst, stagerules::FieldLast);
        _session->cursorCol = std::clamp(col, stagerules::FieldFirst, stagerules::FieldLast);
        _dirty = true;
    }
    // Comes after the painting, so the last stretch of the drag belongs to the same stroke. A lift
    // without a press on the map is ignored.
    if (type == platform::PointerEvent::Type::Up && _pointerStroke) {
        editor.EndStroke();
        _pointerStroke = false;
        _dirty = true;
    }
}

void StageEditorScreen::SelectMaterial(Material material) {
    _session->material = material;
    Say(std::string(stagerules::MaterialName(material)) + (material == Material::Empty ? "" : " selected"));
    ToMap();
}

void StageEditorScreen::SelectBrush(int size) {
    _session->brush = std::clamp(size, 1, 4);
    Say("Brush " + std::to_string(size) + "x" + std::to_string(size));
    ToMap();
}

// An empty cell picks EMPTY, which turns the brush into an eraser.
void StageEditorScreen::PickUnderCursor() {
    _session->material = _session->editor.Pick(_session->cursorRow, _session->cursorCol);
    Say(std::string("Picked ") + stagerules::MaterialName(_session->material));
    ToMap();
}

void StageEditorScreen::Undo() {
    Say(_session->editor.Undo() ? "Undone" : "Nothing to undo");
    _dirty = true;
}

void StageEditorScreen::Redo() {
    Say(_session->editor.Redo() ? "Redone" : "Nothing to redo");
    _dirty = true;
}

void StageEditorScreen::NextWave() {
    // Runs from 0 to 99 and then back to 0. The caption adds one, so it shows 1 to 100.
    _session->waveRow = (_session->waveRow + 1) % kWaveRows;
    _dirty = true;
}

void StageEditorScreen::Save() {
    if (_session->editor.HasProblems()) return Say("Fix the problems marked in red to save");
    auto* folder = world().Service<platform::DataFolder>();
    if (!folder) return Say("No data folder to save in");
    StageLibrary library(folder->Root(), world().Assets().Root());
    const std::string name = _session->name.empty() ? library.FreeName() : _session->name;
    std::string error;
    if (!library.Save(name, _session->editor.Map(), error)) {
        platform::LogError("Editor: cannot save " + name + ": " + error);
        return Say("Cannot save: " + error);
    }
    // Kept only after a successful save, so a failed first save leaves the stage unnamed and the
    // next try asks for a free name again. Later saves reuse the name.
    _session->name = name;
    platform::LogInfo("Editor: saved " + name + " as " +
                      (library.Folder() / (StageLibrary::FileStem(name) + ".json")).string());
    Say("Saved as " + name);
}

void StageEditorScreen::TestPlay() {
    if (_session->editor.HasProblems()) return Say("Fix the problems marked in red to test");
    auto stage = std::make_shared<CustomStage>();
    stage->map = _session->editor.Map();
    // TEST goes to the played stage alone. The session stays unnamed, so a later Save still looks
    // for a free name.
    stage->name = _session->name.empty() ? "TEST" : _session->name;
    stage->waveRow = _session->waveRow;
    // Current is left set, so Awake finds this same session when the scene loads again.
    stage->backScene = "Editor";
    SoundController::PlayEffect(SoundEffect::Button);
    CustomStage::Start(world(), std::move(stage));
}

void StageEditorScreen::CopyCode() {
    // The encoder's own refusal is the test here: no code means nothing reaches the clipboard.
    const auto code = StageCode::Write(_session->editor.Map());
    if (!code) return Say("Fix the problems marked in red to share");
    platform::Clipboard::SetText(*code);
    platform::LogInfo("Editor: stage code " + *code);
    Say("Code copied (" + std::to_string(code->size()) + " letters)");
}

void StageEditorScreen::PasteCode() {
    // Decoded into a separate map, so a refused code cannot touch the stage. The session's name is
    // kept, so the next Save writes the pasted stage under it.
    stagerules::StageMap pasted;
    const auto error = StageCode::Read(platform::Clipboard::GetText(), pasted);
    if (error != stagerules::CodeError::None) {
        platform::LogWarning(std::string("Editor: pasted code refused: ") + StageCode::ErrorName(error));
        ConfirmPopup::Notice(world(), "STAGE CODE", std::string(StageCode::kBadCodeMessage), "OK", nullptr);
        return;
    }
    _session->editor.Replace(pasted);
    Say("Stage pasted");
    _dirty = true;
}

void StageEditorScreen::Back() {
    SoundController::PlayEffect(SoundEffect::Button);
    const std::string scene = _session->backScene;
    // Ends the edit: the next time the scene is opened by name, Awake makes a fresh session.
    EditSession::Current = nullptr;
    world().LoadScene(scene);
}

// Refresh does not touch this label, so a message stays until the next one.
void StageEditorScreen::Say(const std::string& text) {
    if (auto* label = status.Get()) label->text = text;
}

// References that are not set are skipped one by one, so a lay-out may lack some of them.
void StageEditorScreen::Refresh() {
    _dirty = false;
    const auto& editor = _session->editor;
    _drawn = editor.Revision();
    if (auto* image = map.Get(); image && _art) image->picture = _art->Draw(editor.Map(), editor.Problems());
    if (auto* rect = cursor.Get()) {
        const int step = Step();
        int row = _session->cursorRow, col = _session->cursorCol;
        // Snaps the drawn square as Paint does: with steel a cursor at (7, 9) is shown at (6, 8).
        // The session's own cursor stays where it is.
        if (TwoByTwo(_session->material)) row &= ~1, col &= ~1;
        // In the map's own units, whatever size a lay-out gives it.
        auto* mapRect = map.Get() ? map->gameObject().GetComponent<platform::RectTransform>() : nullptr;
        const float cell = (mapRect ? mapRect->sizeDelta.x : 0.0f) / stagerules::MapSize;
        // Rows go down while the y axis goes up, hence the minus. One cell size, taken from the
        // width, serves both axes, so the map must be square.
        rect->anchoredPosition = {static_cast<float>(col) * cell, -static_cast<float>(row) * cell};
        rect->sizeDelta = {static_cast<float>(step) * cell, static_cast<float>(step) * cell};
        if (auto* frame = rect->gameObject().GetComponent<platform::Image>())
            frame->color = Painting() ? platform::Color{1, 0.9f, 0.2f, 0.45f} : platform::Color{1, 1, 1, 0.25f};
    }
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (auto* button = materials[i].Get())
            if (auto* face = button->gameObject().GetComponent<platform::Image>())
                face->color = i == static_cast<std::size_t>(_session->material)
                                  ? platform::Color::White()
                                  : platform::Color{0.45f, 0.45f, 0.45f, 1};
    for (std::size_t i = 0; i < brushes.size(); ++i)
        if (auto* button = brushes[i].Get())
            if (auto* face = button->gameObject().GetComponent<platform::Image>())
                face->color = stagerules::StageEditor::kBrushSizes[i] == _session->brush
                                  ? platform::Color::White()
                                  : platform::Color{0.45f, 0.45f, 0.45f, 1};
    if (auto* b = undo.Get()) b->interactable = editor.CanUndo();
    if (auto* b = redo.Get()) b->interactable = editor.CanRedo();
    if (auto* label = title.Get()) label->text = _session->name.empty() ? "NEW STAGE" : _session->name;
    if (auto* label = waveCaption.Get()) label->text = "WAVE " + std::to_string(_session->waveRow + 1);
    if (auto* label = problems.Get()) {
        const auto& found = editor.Problems();
        std::string text;
        if (found.empty()) text = "No problems: ready to save and test";
        // Five problems give three lines and then "(2 more)".
        for (std::size_t i = 0; i < found.size() && i < kProblemLines; ++i) text += (i ? "\n" : "") + found[i].Text;
        if (found.size() > kProblemLines) text += "\n(" + std::to_string(found.size() - kProblemLines) + " more)";
        label->text = text;
        label->color = found.empty() ? platform::Color{0.6f, 0.9f, 0.6f, 1} : platform::Color{1, 0.45f, 0.4f, 1};
        const std::string first = found.empty() ? std::string() : found.front().Text;
        // Logged only when the first problem changes, or each redraw would repeat it. A stage that
        // opens without problems logs nothing, as _shownProblem starts empty.
        if (first != _shownProblem)
            platform::LogInfo(first.empty() ? "Editor: no problems" : "Editor: problem: " + first);
        _shownProblem = first;
    }
}
