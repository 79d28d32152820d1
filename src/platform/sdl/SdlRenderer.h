// SdlRenderer: draws a frame of the world — sprites and world text under the orthographic camera,
// then every canvas on top — into the current SDL render target.
//
// Guarantees:
// - sprites and world labels draw by sorting order, ties in creation order (the registry's
//   sequence); static sprites (SpriteRenderer::isStatic) draw before other drawables of the same
//   order;
// - with the tile cache on, runs of static sprites not separated by any other drawable's order
//   are drawn once into cached layers, redrawn only when the registry's static revision, the
//   layout, the background or the grouping of static orders into runs changes (bullets that
//   come and go at an order already separating runs cost nothing); the lowest layer is opaque
//   (baked on the background colour) and copied without blending; an upper run of fewer than
//   64 sprites is drawn directly; an upper layer is drawn in pieces of kLayerPiece pixels that
//   skip what is clear and copy without blending what is opaque (one to one, so the same
//   pixels);
// - canvases by sorting order, elements in hierarchy order, with canvas-group alpha, scroll view
//   clipping, a pressed look (pressedSprite, or darker) and a greyed look for buttons that
//   cannot be clicked;
// - a sprite the atlas lacks draws as a tinted placeholder square, so missing art is visible;
// - an Image's run-time picture becomes a texture the first time it is drawn, kept while the
//   picture is alive and freed in the first frame after it has gone (so a panel that switches
//   pictures every 30 s holds one or two textures, never a growing pile); pictures are scaled
//   linearly, not as pixel art, since they are photographs and drawings of any size;
// - with the HUD cache on (software renderers only), a canvas's atlas picture of up to 128 x 128
//   pixels (controls, icons) that SDL would scale or tint — its slowest path, per pixel — is
//   drawn once and its result kept beside the pixels it was drawn over; while the picture, its
//   place, its tint and those pixels stay the same, the kept result is copied instead of
//   blending again. The same pixels by construction (SDL made them from the same input); a
//   picture SDL would have to clip is always drawn. A result unused for kHudCacheFrames frames
//   is freed;
// - with sprite copies on (software renderers only), an unturned, unflipped, untinted sprite
//   whose art has no part-transparent pixels, drawn at another size than its art (up to 64 x 64
//   pixels, seen in two frames running), is scaled once into a copy of its on-screen size and
//   then blended one to one: where every pixel is clear or opaque SDL's one-to-one and scaled
//   blends agree, and the copy picks its pixels as the scaled blend does (the renderer tests
//   compare both ways exactly). Turned sprites need none: SDL scales those unblended before it
//   blends them one to one.
// - with the composite on (software renderers only, where the lowest layer is opaque and every
//   upper one cached inside it), the layers are also blended together once into a composite
//   picture, made with the layers; a frame copies it, unblended, wherever no other drawable
//   lies, and draws the layers and drawables in their order, clipped, only over the rectangles
//   the drawables touch: the same blends in the same order, so the same pixels, and the trees
//   over the ground are not blended again each frame;
// - each pixel under an opaque plain panel of a canvas (an Image of one colour, wholly opaque,
//   not a button's) is written once, by the panel: the background is not filled there and the
//   world is clipped to the bounding box of what the panels leave uncovered, since canvases are
//   drawn over both;
// Pixel art: nearest-neighbour scaling; destination rectangles are rounded to whole pixels so
// cached and uncached frames match exactly.
// Assumes: the SDL renderer supports render-target textures (the software renderer does).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/sdl/ScreenLayout.h"

namespace platform {

struct Picture;
class World;
namespace ui {
struct UiNode;
}
class RenderRegistry;
class SpriteAtlas;
class SpriteRenderer;
class TextMesh;
class SdlText;

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, World& world, RenderRegistry& registry, const SpriteAtlas& atlas,
                SDL_Texture* atlasTexture, SdlText& text);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the frame into the current target (does not present).
    void Draw(const ScreenLayout& layout);

    bool useTileCache = true;
    bool useHudCache = true;
    bool useSpriteCopies = true;
    bool useComposite = true;
    // The picture's background, and the bars around it.
    Color backgroundColor{0, 0, 0, 1};
    Color barColor{0, 0, 0, 1};
    // How many times the cached tile layers were redrawn, for tests.
    uint64_t CacheRedraws() const { return _redraws; }
    // How many canvas pictures were copied from the HUD cache so far, and how many are held.
    uint64_t HudCacheHits() const { return _hudHits; }
    size_t HudCacheEntries() const { return _hud.size(); }
    // How many scaled sprite copies are held (those refused for their art included).
    size_t SpriteCopies() const { return _copies.size(); }
    // How many frames drew the world over the composite of its layers, for tests.
    uint64_t CompositeFrames() const { return _compositeFrames; }
    // How many pieces the upper layers are drawn in, for tests.
    size_t LayerPieces() const {
        size_t n = 0;
        for (auto& l : _layers) n += l.pieces.size();
        return n;
    }
    static constexpr uint64_t kHudCacheFrames = 120;
    static constexpr int kLayerPiece = 32;
    static constexpr size_t kMaxCompositeDrawables = 64;

private:
    struct Item {
        int order;
        uint64_t sequence;
        SpriteRenderer* sprite;
        TextMesh* text;
    };
    // A band of an upper layer worth drawing, in the layer's pixels.
    struct Piece {
        SDL_Rect rect;
        bool opaque;
    };
    struct Layer {
        SDL_Texture* texture = nullptr;
        SDL_Rect area{};            // output pixels covered
        std::vector<Piece> pieces;  // when drawn in pieces
        bool inPieces = false;
        std::vector<SpriteRenderer*> sprites;  // when drawn directly
        int topOrder = 0;                      // the highest static order in the run
        bool opaque = false;
        bool cached = false;
    };

    // Collects and sorts this frame's drawables and rebuilds stale layers.
    void PrepareWorld(const ScreenLayout& layout);
    // The part of the view the opaque layer will cover this frame (empty when there is none).
    SDL_Rect OpaqueCover(const ScreenLayout& layout) const;
    // The screen pixels that plain opaque canvas panels will cover this frame.
    std::vector<SDL_Rect> OpaquePanels(const ScreenLayout& layout, const std::vector<ui::UiNode>& nodes) const;
    void DrawWorld(const ScreenLayout& layout, const SDL_Rect& clip);
    // The layers and the other drawables in their order, clipped (the world without the composite).
    // With onlyTouching, what cannot touch the clip is not drawn at all (DrawableBounds first).
    void DrawWorldIn(const ScreenLayout& layout, const SDL_Rect& clip, bool onlyTouching = false);
    // The opaque layer with every upper layer blended on it, made when the layers are; null
    // when the layers cannot be composed (no opaque one, one drawn directly, one reaching out).
    SDL_Texture* Composite();
    // The output pixels each drawable other than a layer may touch this frame, merged (and each
    // one's own, kept); nullopt when there are too many drawables for the composite to pay.
    std::optional<std::vector<SDL_Rect>> DrawableBounds(const ScreenLayout& layout);
    void DrawCanvases(const ScreenLayout& layout, const std::vector<ui::UiNode>& nodes);
    void DrawFocusFrame(SDL_FRect box, float unit);
    void RebuildLayers(const ScreenLayout& layout, const std::vector<int>& separators);
    // Which of the static orders start a new run (and whether the first run is opaque).
    std::vector<bool> RunSignature(const std::vector<int>& separators) const;
    void FreeLayers();
    // Draws the layer moved by the offset; with within, only its pieces that touch it.
    void DrawLayer(const Layer& layer, int offsetX = 0, int offsetY = 0, const SDL_Rect* within = nullptr);
    // Splits an upper layer just drawn (the current target) into its pieces.
    void CutIntoPieces(Layer& layer);
    // The sprite's destination in output pixels (unrotated), and whether it is drawn at all.
    void DrawSprite(const SpriteRenderer& s, const ScreenLayout& layout, int offsetX, int offsetY);
    void DrawTextMesh(const TextMesh& t, const ScreenLayout& layout);
    void SetTint(Color c);
    // The texture of a run-time picture (made on first use), or null when SDL refuses it.
    SDL_Texture* PictureTexture(const std::shared_ptr<const Picture>& picture);
    void DropDeadPictures();
    void FillRect(SDL_FRect r, Color c);
    // Draws the atlas's src at dst with the current tint, for the canvas image `owner`: from the
    // HUD cache when what lies under it has not changed.
    void DrawCanvasPicture(const void* owner, const SDL_Rect& src, const SDL_FRect& dst);
    void DropUnusedHudEntries();
    // Draws the atlas's src into dst (whole pixels) untinted or not, from a scaled copy where exact.
    void DrawScaledSprite(const SDL_Rect& src, const SDL_Rect& dst);

    SDL_Renderer* _renderer;
    World& _world;
    RenderRegistry& _registry;
    const SpriteAtlas& _atlas;
    SDL_Texture* _atlasTexture;
    Uint32 _opaqueFormat = SDL_PIXELFORMAT_ARGB8888;  // of the opaque tile layer
    SdlText& _text;

    std::vector<Item> _items;
    std::vector<SDL_Rect> _itemBounds;  // of _items, when DrawableBounds made them
    std::vector<SpriteRenderer*> _statics;
    std::vector<Layer> _layers;
    uint64_t _layersRevision = 0;
    ScreenLayout _layersLayout;
    std::vector<int> _staticOrders;  // distinct, ascending, as of the last rebuild
    std::vector<bool> _layersSignature;
    Color _layersBackground;
    bool _layersValid = false;
    uint64_t _redraws = 0;
    SDL_Texture* _composite = nullptr;
    bool _compositeTried = false;
    uint64_t _compositeFrames = 0;
    Uint32 _tint = 0xffffffff;
    struct PictureTextureEntry {
        std::weak_ptr<const Picture> picture;
        SDL_Texture* texture = nullptr;
    };
    std::map<const Picture*, PictureTextureEntry> _pictures;
    // One canvas picture's last draw: what it drew with, the pixels under it before, and after.
    struct HudEntry {
        SDL_Rect src{}, dst{};
        Uint32 tint = 0;
        std::vector<Uint32> under;
        SDL_Texture* result = nullptr;  // null until a second frame has found the same pixels under
        uint64_t lastUsed = 0;
    };
    bool _software = false;
    struct CopyKey {
        int x, y, w, h;     // the art in the atlas
        int width, height;  // on screen
        auto operator<=>(const CopyKey&) const = default;
    };
    struct SpriteCopy {
        SDL_Texture* texture = nullptr;  // null when not made, or the art has part-transparent pixels
        uint64_t lastUsed = 0;
        bool made = false;
    };
    std::map<CopyKey, SpriteCopy> _copies;
    size_t _copyPixels = 0;
    std::map<const void*, HudEntry> _hud;
    std::vector<Uint32> _readBack;
    size_t _hudPixels = 0;
    uint64_t _frame = 0;
    uint64_t _hudHits = 0;
};

}  // namespace platform
