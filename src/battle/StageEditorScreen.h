// StageEditorScreen: the "Editor" scene's behaviour — the stage being painted, drawn as in a
// battle, with its palette, brushes, cursor, undo and redo, live problems, saving, test-play and the
// share code.
//
// Input (the screen's InputLayer decides what the keys do):
// - Painting (the layer is Play, so no button is focused and the keys are the editor's): the arrows
//   (a pad's D-pad or stick) move the cursor by the brush's step; Space (A) paints at the cursor,
//   and held while the cursor moves paints one stroke; Enter or Escape (Start, B) go to the tools.
// - The tools (the layer is Navigate): the arrows move the focus over the buttons, Enter and Space
//   press them; a material, a brush or PICK goes back to painting, and so does the back key
//   (PAINT).
// - A pointer paints where it goes down and drags (one stroke from press to lift), in either mode;
//   a tap on a button presses it.
// Guarantees: the edit lives in EditSession::Current, so a test-play (which leaves the scene) comes
// back to it whole, undo history included. A stage with problems is neither saved, tested nor given
// a code: the status line says so and the problems stay framed in red on the map. A pasted code that
// fails gets the one message of StageCode in the confirmation popup; the stage stays as it was.
// Assumes: the scene builder sets the references before the first frame.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "battle/StageEditor.h"
#include "battle/StagePicture.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/ProcessStatics.h"
#include "platform/Ref.h"

namespace platform {
class Button;
class Image;
class InputLayer;
class RectTransform;
class Text;
class World;
}  // namespace platform

// The stage being edited, kept across the test-plays it starts.
class EditSession {
public:
    stagerules::StageEditor editor;
    // The name it was saved under last ("" until the first save).
    std::string name;
    stagerules::Material material = stagerules::Material::Brick;
    int brush = 1;
    int cursorRow = 40;
    int cursorCol = 8;
    int waveRow = 0;
    // Where BACK leads.
    std::string backScene = "State";

    static inline std::shared_ptr<EditSession> Current;
    static inline const bool _resetCurrent = platform::ProcessStatics::Register("EditSession::Current", Current);

    // Opens the editor on `session` (a fresh bare stage when null).
    static void Open(platform::World& world, std::shared_ptr<EditSession> session);
};

class StageEditorScreen : public platform::Component {
public:
    static constexpr int kWaveRows = 100;

    platform::Ref<platform::InputLayer> layer;
    platform::Ref<platform::Image> map;
    platform::Ref<platform::Button> mapButton;
    platform::Ref<platform::RectTransform> cursor;
    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> status;
    platform::Ref<platform::Text> problems;
    platform::Ref<platform::Text> waveCaption;
    std::array<platform::Ref<platform::Button>, stagerules::kMaterialCount> materials;
    std::array<platform::Ref<platform::Button>, 3> brushes;
    platform::Ref<platform::Button> undo;
    platform::Ref<platform::Button> redo;
    platform::Ref<platform::Button> paint;

    void Awake() override;
    void Update() override;

    // --- the tools' buttons ------------------------------------------------------------------
    void SelectMaterial(stagerules::Material material);
    void SelectBrush(int size);
    void PickUnderCursor();
    void Undo();
    void Redo();
    void NextWave();
    void Save();
    void TestPlay();
    void CopyCode();
    void PasteCode();
    void Back();
    // Painting with the keys, or the tools.
    void ToMap();
    void ToTools();
    bool Painting() const;

    // A pointer on the map (Button::onTrack): canvas pixels.
    void Track(platform::PointerEvent::Type type, platform::Vec2 point);

    EditSession& Session() const { return *_session; }

private:
    // The brush's step and the cursor's square in cells (snapped for 2 x 2 materials).
    int Step() const;
    void MoveCursor(int dRow, int dCol);
    void PaintAt(int row, int col);
    void Refresh();
    void Say(const std::string& text);
    std::optional<std::pair<int, int>> CellAt(platform::Vec2 point) const;

    std::shared_ptr<EditSession> _session;
    std::optional<StagePicture> _art;
    bool _dirty = true;
    unsigned _drawn = 0;
    // The first problem last shown, so that the log tells when one appears or all are gone.
    std::string _shownProblem;
    bool _keyStroke = false;
    bool _pointerStroke = false;
    std::pair<int, int> _lastPointerCell{-1, -1};
    // Held arrows repeat: the arrow held and the real time of its next step.
    platform::Key _held = platform::Key::Count;
    double _repeatAt = 0;
};
