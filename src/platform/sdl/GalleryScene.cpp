// Layout: sprites fill the top of the 1280 x 720 canvas in a grid sized to fit them all; below,
// a row of animations, then the controls and the sound tiles. Object names are stable
// ("GallerySprite_<name>", "GalleryAnim_<state>", "GallerySound_<clip>", "GalleryButton", ...)
// so scripts and tests can tap them.
#include "platform/sdl/GalleryScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/AnimationLibrary.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/UI.h"

namespace platform {

namespace {

constexpr Color kPanel{0.16f, 0.17f, 0.2f, 1};
constexpr Color kTile{0.24f, 0.26f, 0.3f, 1};

// Holds only the world reference, so it can be a local of the scene callback: the handlers set
// below capture component pointers and copied values, not the builder itself.
struct Builder {
    World& world;

    // Rectangles are relative to the parent, with y growing upwards. {10, 200, 150, 250} becomes
    // position (10, 200) and size 140 x 50, measured from the parent's lower-left corner.
    RectTransform* Box(Transform* parent, const std::string& name, Rect r) {
        GameObject* o = world.CreateObject(name, parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->Place({0, 0}, {r.xMin, r.yMin}, {r.Width(), r.Height()}, {0, 0});
        return rect;
    }
    // Raycast is off by default; the boxes that carry a Button, HoldButton, Joystick or ScrollRect
    // pass true.
    Image* Fill(RectTransform* rect, Color c, bool raycast = false) {
        auto* image = rect->gameObject().AddComponent<Image>();
        image->color = c;
        image->raycastTarget = raycast;
        return image;
    }
    Text* Label(Transform* parent, const std::string& name, Rect r, const std::string& text, int size,
                Text::Align align = Text::Align::Center) {
        auto* rect = Box(parent, name, r);
        auto* label = rect->gameObject().AddComponent<Text>();
        label->text = text;
        label->fontSize = size;
        label->alignment = align;
        return label;
    }
    // A grid of square cells big enough for count items inside area.
    static std::vector<Rect> Grid(Rect area, size_t count, float gap) {
        std::vector<Rect> cells;
        if (count == 0) return cells;
        // Starts from the side at which count squares would cover the area exactly, then shrinks
        // by 1 until the whole rows fit. For 10 items in 1260 x 80 it starts near 100.4, where one
        // row is too tall, and stops near 79.4 with 15 columns and one row.
        float cell = std::sqrt(area.Width() * area.Height() / static_cast<float>(count));
        int columns = 0, rows = 0;
        for (; cell > 4; cell -= 1) {
            columns = std::max(1, static_cast<int>(area.Width() / cell));
            // Rounds up, so a last row that is only partly filled still counts: 16 items in 15
            // columns take 2 rows.
            rows = static_cast<int>((count + columns - 1) / columns);
            if (rows * cell <= area.Height()) break;
        }
        for (size_t i = 0; i < count; ++i) {
            float x = area.xMin + static_cast<float>(i % columns) * cell;
            // Row 0 hangs from the top edge, hence the + 1: the rectangle needs its lower edge,
            // one cell below yMax. Half the gap is cut from each side, which leaves a full gap
            // between neighbours.
            float y = area.yMax - static_cast<float>(i / columns + 1) * cell;
            cells.push_back({x + gap / 2, y + gap / 2, x + cell - gap / 2, y + cell - gap / 2});
        }
        return cells;
    }

    // Cells at least minWidth wide, as many to a row as fit, rows from the top of the area.
    static std::vector<Rect> Rows(Rect area, size_t count, float minWidth, float gap) {
        std::vector<Rect> cells;
        if (count == 0) return cells;
        // The lower bound of 1 keeps the divisions below valid when the area is narrower than
        // minWidth, and the upper bound lets a few items share the full width. A width of 430 with
        // minWidth 140 gives 3 columns for 10 items, but 2 columns of 215 for 2 items.
        size_t columns = std::clamp<size_t>(static_cast<size_t>(area.Width() / minWidth), 1, count);
        size_t rows = (count + columns - 1) / columns;
        float w = area.Width() / static_cast<float>(columns);
        // The cap stops a short list from stretching into tall tiles. In a height of 126, 4 rows
        // get 31.5 each, while 2 rows get 40 and leave the rest empty at the bottom.
        float h = std::min(40.0f, area.Height() / static_cast<float>(rows));
        for (size_t i = 0; i < count; ++i) {
            float x = area.xMin + static_cast<float>(i % columns) * w;
            float y = area.yMax - static_cast<float>(i / columns + 1) * h;
            cells.push_back({x + gap / 2, y + gap / 2, x + w - gap / 2, y + h - gap / 2});
        }
        return cells;
    }

    void Sprites(Transform* root) {
        auto* atlas = world.Service<SpriteAtlas>();
        // Without an atlas service the list is empty: the title shows 0 and no tiles are made.
        std::vector<std::string> names = atlas ? atlas->Names() : std::vector<std::string>{};
        Label(root, "GalleryTitleSprites", {10, 690, 400, 715}, "Sprites (" + std::to_string(names.size()) + ")", 18,
              Text::Align::Left);
        auto cells = Grid({10, 400, 1270, 688}, names.size(), 2);
        for (size_t i = 0; i < names.size(); ++i) {
            auto* tile = Box(root, "GallerySprite_" + names[i], cells[i]);
            Fill(tile, kTile);
            // The picture needs an object of its own because the tile's Image already serves as
            // the background.
            auto* pic = Box(&tile->transform(), "Picture", {0, 0, cells[i].Width(), cells[i].Height()});
            pic->Stretch({2, 2}, {2, 2});
            auto* image = Fill(pic, Color::White());
            image->sprite = names[i];
            image->preserveAspect = true;
        }
    }

    void Animations(Transform* root) {
        auto* library = world.Service<AnimationLibrary>();
        std::vector<std::string> states = library ? library->States() : std::vector<std::string>{};
        Label(root, "GalleryTitleAnimations", {10, 372, 400, 396}, "Animations (" + std::to_string(states.size()) + ")",
              18, Text::Align::Left);
        auto cells = Grid({10, 290, 1270, 370}, states.size(), 4);
        for (size_t i = 0; i < states.size(); ++i) {
            auto* tile = Box(root, "GalleryAnim_" + states[i], cells[i]);
            Fill(tile, kTile);
            auto* pic = Box(&tile->transform(), "Picture", {0, 0, 1, 1});
            pic->Stretch({3, 3}, {3, 3});
            auto* image = Fill(pic, Color::White());
            image->preserveAspect = true;
            // This object has no SpriteRenderer, so the Animator draws on the Image added above;
            // that Image must be on the same object.
            auto* animator = pic->gameObject().AddComponent<Animator>();
            std::string state = states[i];
            // Non-looping states replay, so every animation keeps showing.
            animator->onEvent = [animator, state](const std::string& e) {
                // The Animator sends "end" as the last step of its Update, so the counters that
                // Play resets here are not overwritten afterwards. The captured pointer is to the
                // Animator that owns the handler.
                if (e == "end") animator->Play(state, true);
            };
            animator->Play(state);
        }
    }

    void Controls(Transform* root) {
        Label(root, "GalleryTitleControls", {10, 258, 400, 282}, "Controls", 18, Text::Align::Left);
        auto* button = Box(root, "GalleryButton", {10, 200, 150, 250});
        Fill(button, {0.2f, 0.55f, 0.25f, 1}, true);
        auto* clicks = Label(&button->transform(), "Label", {0, 0, 140, 50}, "Button", 20);
        clicks->raycastTarget = false;
        auto* b = button->gameObject().AddComponent<Button>();
        // The count is held through a shared pointer because a lambda's captured values are const
        // inside its body; copies of the listener also share one count.
        b->AddListener([clicks, n = std::make_shared<int>(0)] { clicks->text = "Clicked " + std::to_string(++*n); });

        auto* locked = Box(root, "GalleryButtonDisabled", {160, 200, 300, 250});
        Fill(locked, {0.2f, 0.55f, 0.25f, 1}, true);
        Label(&locked->transform(), "Label", {0, 0, 140, 50}, "Disabled", 20);
        locked->gameObject().AddComponent<Button>()->interactable = false;

        auto* hold = Box(root, "GalleryHold", {310, 200, 450, 250});
        Fill(hold, {0.6f, 0.25f, 0.2f, 1}, true);
        auto* holdLabel = Label(&hold->transform(), "Label", {0, 0, 140, 50}, "Hold (Space)", 18);
        auto* h = hold->gameObject().AddComponent<HoldButton>();
        h->hotkey = Key::Space;
        // One counter shared by the three handlers: press sets it to 0, each hold call adds 1 and
        // release reads it, so three hold calls end in "Released after 3".
        auto frames = std::make_shared<int>(0);
        h->onPress = [holdLabel, frames] {
            *frames = 0;
            holdLabel->text = "Pressed";
        };
        h->onHold = [holdLabel, frames] { holdLabel->text = "Held " + std::to_string(++*frames); };
        h->onRelease = [holdLabel, frames] { holdLabel->text = "Released after " + std::to_string(*frames); };

        auto* pad = Box(root, "GalleryJoystick", {460, 130, 580, 250});
        Fill(pad, {0.3f, 0.3f, 0.36f, 1}, true);
        auto* knob = Box(&pad->transform(), "Knob", {0, 0, 40, 40});
        // Replaces the corner placement made by Box, so that the knob rests at the middle of the
        // pad.
        knob->Place({0.5f, 0.5f}, {0, 0}, {40, 40});
        Fill(knob, {0.85f, 0.85f, 0.9f, 1});
        auto* stickLabel = Label(root, "GalleryJoystickAxes", {460, 105, 580, 128}, "0.00, 0.00", 14);
        auto* stick = pad->gameObject().AddComponent<Joystick>();
        stick->knob = knob;
        // The pad is 120 wide and the knob 40, so 60 - 20 = 40 is the distance from the centre at
        // which the knob's edge meets the pad's edge.
        stick->radius = 40;
        stick->onMove = [stick, stickLabel] {
            char text[32];
            // The size limit makes a longer text be cut off rather than run past the buffer.
            std::snprintf(text, sizeof text, "%.2f, %.2f", stick->Horizontal(), stick->Vertical());
            stickLabel->text = text;
        };
        stick->onMoveEnd = [stickLabel] { stickLabel->text = "0.00, 0.00"; };

        auto* view = Box(root, "GalleryScroll", {590, 130, 830, 250});
        Fill(view, kPanel, true);
        // Three pages of 240 make the content 720 wide, while the view is 240 wide and so has room
        // for one page at a time.
        auto* content = Box(&view->transform(), "Content", {0, 0, 720, 120});
        auto* scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        auto* dragLabel = Label(root, "GalleryScrollState", {590, 105, 830, 128}, "drag the pages", 14);
        scroll->onBeginDrag = [dragLabel] { dragLabel->text = "dragging"; };
        scroll->onEndDrag = [dragLabel, content] {
            // The cast drops the fraction towards zero, so -239.6 is shown as -239.
            dragLabel->text = "dropped at x " + std::to_string(static_cast<int>(content->anchoredPosition.x));
        };
        const Color pages[] = {{0.5f, 0.3f, 0.3f, 1}, {0.3f, 0.5f, 0.3f, 1}, {0.3f, 0.3f, 0.5f, 1}};
        for (int i = 0; i < 3; ++i) {
            // Each page is inset by 6 in its 240-wide slot: page 2 spans 246 to 474, which is 228
            // wide and 12 away from its neighbours. Changing the slot width means changing the
            // content width too.
            auto* page =
                Box(&content->transform(), "Page" + std::to_string(i + 1), {i * 240.0f + 6, 6, i * 240.0f + 234, 114});
            Fill(page, pages[i]);
            Label(&page->transform(), "Label", {0, 0, 228, 108}, "Page " + std::to_string(i + 1), 22);
        }

        auto* rich = Label(root, "GalleryRichText", {840, 180, 1270, 250},
                           "Plain, <color=yellow>Install</color> and <color=#ff6060>red</color>\nsecond line", 18);
        rich->raycastTarget = false;

        auto* faded = Box(root, "GalleryGroup", {10, 130, 300, 190});
        // The alpha is set on the group alone; the fill and the label below it keep their own
        // opaque colours.
        faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.4f;
        Fill(faded, {0.2f, 0.4f, 0.7f, 1});
        Label(&faded->transform(), "Label", {0, 0, 290, 60}, "Canvas group, alpha 0.4", 16);

        auto* barBack = Box(root, "GalleryBar", {310, 150, 450, 170});
        Fill(barBack, kPanel);
        auto* bar = Box(&barBack->transform(), "Fill", {0, 0, 140, 20});
        Fill(bar, {0.9f, 0.7f, 0.2f, 1})->fillAmount = 0.65f;
    }

    void Sounds(Transform* root) {
        std::vector<std::string> clips;
        std::error_code ec;
        // With the error code, a missing sounds folder gives an empty iteration instead of an
        // exception, and the section then shows 0 sounds.
        for (auto& entry : std::filesystem::directory_iterator(world.Assets().Root() / "sounds", ec))
            if (entry.path().extension() == ".wav") clips.push_back(entry.path().stem().string());
        // Directory order is unspecified, so sorting is what keeps each tile in the same place
        // between runs.
        std::sort(clips.begin(), clips.end());
        Label(root, "GalleryTitleSounds", {840, 140, 1270, 164},
              "Sounds (" + std::to_string(clips.size()) + ") - tap one", 18, Text::Align::Left);
        // All the sound tiles share this one source, so each tap must set its clip before it
        // plays.
        auto* speaker = world.CreateObject("GallerySpeaker", root)->AddComponent<AudioSource>();
        // Wide tiles in rows, so that the longest clip name fits on its tile.
        auto cells = Rows({840, 10, 1270, 136}, clips.size(), 140, 4);
        for (size_t i = 0; i < clips.size(); ++i) {
            auto* tile = Box(root, "GallerySound_" + clips[i], cells[i]);
            Fill(tile, {0.35f, 0.3f, 0.5f, 1}, true);
            Label(&tile->transform(), "Label", {0, 0, cells[i].Width(), cells[i].Height()}, clips[i], 14);
            // The clip name is copied into the listener because the clips vector is gone by the
            // time a tile is tapped.
            tile->gameObject().AddComponent<Button>()->AddListener([speaker, clip = clips[i]] {
                speaker->SetClip(clip);
                speaker->Play();
            });
        }
    }
};

}  // namespace

// Only registers the callback under the scene's name; the objects are created when that callback
// runs, in the world passed to it. The canvas object must come first, since the sections are built
// under its transform.
void RegisterGalleryScene(World& world) {
    world.RegisterScene(kGallerySceneName, [](World& w) {
        GameObject* canvasObject = w.CreateObject("GalleryCanvas");
        canvasObject->AddComponent<Canvas>();
        Transform* root = &canvasObject->transform();
        Builder b{w};
        auto* back = b.Box(root, "GalleryBackground", {0, 0, 1280, 720});
        back->Stretch();
        b.Fill(back, {0.1f, 0.1f, 0.12f, 1});
        b.Sprites(root);
        b.Animations(root);
        b.Controls(root);
        b.Sounds(root);
    });
}

}  // namespace platform
