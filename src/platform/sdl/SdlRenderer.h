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
//   64 sprites is drawn directly;
// - canvases by sorting order, elements in hierarchy order, with canvas-group alpha, scroll view
//   clipping, a pressed look (pressedSprite, or darker) and a greyed look for buttons that
//   cannot be clicked;
// - a sprite the atlas lacks draws as a tinted placeholder square, so missing art is visible;
// - an Image's run-time picture becomes a texture the first time it is drawn, kept while the
//   picture is alive and freed in the first frame after it has gone (so a panel that switches
//   pictures every 30 s holds one or two textures, never a growing pile); pictures are scaled
//   linearly, not as pixel art, since they are photographs and drawings of any size.
// Pixel art: nearest-neighbour scaling; destination rectangles are rounded to whole pixels so
// cached and uncached frames match exactly.
// Assumes: the SDL renderer supports render-target textures (the software renderer does).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/sdl/ScreenLayout.h"

namespace platform {

struct Picture;
class World;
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
    // The picture's background, and the bars around it.
    Color backgroundColor{0, 0, 0, 1};
    Color barColor{0, 0, 0, 1};
    // How many times the cached tile layers were redrawn, for tests.
    uint64_t CacheRedraws() const { return _redraws; }

private:
    struct Item {
        int order;
        uint64_t sequence;
        SpriteRenderer* sprite;
        TextMesh* text;
    };
    struct Layer {
        SDL_Texture* texture = nullptr;
        SDL_Rect area{};                       // output pixels covered
        std::vector<SpriteRenderer*> sprites;  // when drawn directly
        int topOrder = 0;                      // the highest static order in the run
        bool opaque = false;
        bool cached = false;
    };

    // Collects and sorts this frame's drawables and rebuilds stale layers.
    void PrepareWorld(const ScreenLayout& layout);
    // The part of the view the opaque layer will cover this frame (empty when there is none).
    SDL_Rect OpaqueCover(const ScreenLayout& layout) const;
    void DrawWorld(const ScreenLayout& layout);
    void DrawCanvases(const ScreenLayout& layout);
    void RebuildLayers(const ScreenLayout& layout, const std::vector<int>& separators);
    // Which of the static orders start a new run (and whether the first run is opaque).
    std::vector<bool> RunSignature(const std::vector<int>& separators) const;
    void FreeLayers();
    void DrawLayer(const Layer& layer);
    // The sprite's destination in output pixels (unrotated), and whether it is drawn at all.
    void DrawSprite(const SpriteRenderer& s, const ScreenLayout& layout, int offsetX, int offsetY);
    void DrawTextMesh(const TextMesh& t, const ScreenLayout& layout);
    void SetTint(Color c);
    // The texture of a run-time picture (made on first use), or null when SDL refuses it.
    SDL_Texture* PictureTexture(const std::shared_ptr<const Picture>& picture);
    void DropDeadPictures();
    void FillRect(SDL_FRect r, Color c);

    SDL_Renderer* _renderer;
    World& _world;
    RenderRegistry& _registry;
    const SpriteAtlas& _atlas;
    SDL_Texture* _atlasTexture;
    Uint32 _opaqueFormat = SDL_PIXELFORMAT_ARGB8888;  // of the opaque tile layer
    SdlText& _text;

    std::vector<Item> _items;
    std::vector<SpriteRenderer*> _statics;
    std::vector<Layer> _layers;
    uint64_t _layersRevision = 0;
    ScreenLayout _layersLayout;
    std::vector<int> _staticOrders;  // distinct, ascending, as of the last rebuild
    std::vector<bool> _layersSignature;
    Color _layersBackground;
    bool _layersValid = false;
    uint64_t _redraws = 0;
    Uint32 _tint = 0xffffffff;
    struct PictureTextureEntry {
        std::weak_ptr<const Picture> picture;
        SDL_Texture* texture = nullptr;
    };
    std::map<const Picture*, PictureTextureEntry> _pictures;
};

}  // namespace platform
