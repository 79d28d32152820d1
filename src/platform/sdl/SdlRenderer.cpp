#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/sdl/SdlText.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiWalk.h"

namespace platform {

namespace {

// Upper runs of fewer static sprites than this are drawn directly: cheaper than blending a layer.
constexpr size_t kMinCachedRun = 64;
constexpr int kPlaceholderPixels = 8;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

Color Placeholder(const std::string& name) {
    size_t h = std::hash<std::string>{}(name);
    return {0.35f + 0.65f * ((h & 0xff) / 255.0f), 0.2f + 0.5f * (((h >> 8) & 0xff) / 255.0f),
            0.35f + 0.65f * (((h >> 16) & 0xff) / 255.0f), 1};
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Where a sprite lands: its unrotated rectangle rounded to whole output pixels, the rotation
// centre inside it, and its rotation and flips.
struct Placement {
    SDL_Rect dst{};
    SDL_Point centre{};
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    bool rotated = false;
};

Placement Place(const SpriteRenderer& s, const SpriteFrame* frame, const ScreenLayout& layout) {
    const Transform& t = s.transform();
    Vec3 scale = t.LossyScale();
    float artW = frame ? frame->w : kPlaceholderPixels, artH = frame ? frame->h : kPlaceholderPixels;
    Vec2 pivot = frame ? frame->pivot : Vec2{0.5f, 0.5f};
    bool flipX = s.flipX != (scale.x < 0), flipY = s.flipY != (scale.y < 0);
    if (flipX) pivot.x = 1 - pivot.x;
    if (flipY) pivot.y = 1 - pivot.y;
    float ppu = layout.PixelsPerUnit();
    float w = artW * kWorldUnitsPerPixel * std::fabs(scale.x) * ppu;
    float h = artH * kWorldUnitsPerPixel * std::fabs(scale.y) * ppu;
    Vec2 p = layout.WorldToScreen(t.Position().XY());
    float x = p.x - pivot.x * w, y = p.y - (1 - pivot.y) * h;
    Placement out;
    int x0 = static_cast<int>(std::lround(x)), y0 = static_cast<int>(std::lround(y));
    out.dst = {x0, y0, static_cast<int>(std::lround(x + w)) - x0, static_cast<int>(std::lround(y + h)) - y0};
    out.centre = {static_cast<int>(std::lround(p.x)) - x0, static_cast<int>(std::lround(p.y)) - y0};
    double rot = std::fmod(-static_cast<double>(t.Rotation()), 360.0);
    if (rot < 0) rot += 360;
    out.angle = rot;
    out.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    out.rotated = std::fabs(rot) > 1e-3 && std::fabs(rot - 360) > 1e-3;
    return out;
}

// The output pixels a placement covers once rotated.
SDL_Rect Bounds(const Placement& p) {
    if (!p.rotated) return p.dst;
    double a = p.angle * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    double cx = p.dst.x + p.centre.x, cy = p.dst.y + p.centre.y;
    double xs[4] = {0, double(p.dst.w), 0, double(p.dst.w)}, ys[4] = {0, 0, double(p.dst.h), double(p.dst.h)};
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (int i = 0; i < 4; ++i) {
        double dx = p.dst.x + xs[i] - cx, dy = p.dst.y + ys[i] - cy;
        double rx = cx + dx * c - dy * s, ry = cy + dx * s + dy * c;
        minX = std::min(minX, rx), maxX = std::max(maxX, rx), minY = std::min(minY, ry), maxY = std::max(maxY, ry);
    }
    return {static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
            static_cast<int>(std::ceil(maxX - std::floor(minX))), static_cast<int>(std::ceil(maxY - std::floor(minY)))};
}

bool ByOrder(SpriteRenderer* a, SpriteRenderer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->Sequence() < b->Sequence();
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, World& world, RenderRegistry& registry, const SpriteAtlas& atlas,
                         SDL_Texture* atlasTexture, SdlText& text)
    : _renderer(renderer), _world(world), _registry(registry), _atlas(atlas), _atlasTexture(atlasTexture), _text(text) {
    if (_atlasTexture) SDL_SetTextureBlendMode(_atlasTexture, SDL_BLENDMODE_BLEND);
    // The opaque layer is copied whole every frame: in the window's own format that is a plain
    // copy, in any other a per-pixel conversion (several milliseconds at 1280 x 720).
    if (SDL_Window* window = SDL_RenderGetWindow(_renderer)) {
        Uint32 format = SDL_GetWindowPixelFormat(window);
        if (format != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(format) == 4) _opaqueFormat = format;
    }
}

SdlRenderer::~SdlRenderer() {
    FreeLayers();
    for (auto& [key, entry] : _pictures)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* SdlRenderer::PictureTexture(const std::shared_ptr<const Picture>& picture) {
    auto& entry = _pictures[picture.get()];
    if (entry.texture && entry.picture.lock() == picture) return entry.texture;
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.picture = picture;
    entry.texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture->width, picture->height);
    if (!entry.texture) return nullptr;
    SDL_UpdateTexture(entry.texture, nullptr, picture->rgba.data(), picture->width * 4);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    return entry.texture;
}

void SdlRenderer::DropDeadPictures() {
    for (auto it = _pictures.begin(); it != _pictures.end();) {
        if (it->second.picture.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _pictures.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::FreeLayers() {
    for (auto& l : _layers)
        if (l.texture) SDL_DestroyTexture(l.texture);
    _layers.clear();
    _layersValid = false;
}

void SdlRenderer::SetTint(Color c) {
    Uint32 packed = (Byte(c.r) << 24) | (Byte(c.g) << 16) | (Byte(c.b) << 8) | Byte(c.a);
    if (packed == _tint || !_atlasTexture) return;
    _tint = packed;
    SDL_SetTextureColorMod(_atlasTexture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(_atlasTexture, Byte(c.a));
}

void SdlRenderer::FillRect(SDL_FRect r, Color c) {
    if (c.a <= 0) return;
    SDL_SetRenderDrawBlendMode(_renderer, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderFillRectF(_renderer, &r);
}

void SdlRenderer::DrawSprite(const SpriteRenderer& s, const ScreenLayout& layout, int offsetX, int offsetY) {
    if (s.color.a <= 0) return;
    const SpriteFrame* frame = _atlasTexture ? _atlas.Find(s.sprite) : nullptr;
    if (!frame && s.sprite.empty()) return;
    Placement p = Place(s, frame, layout);
    p.dst.x -= offsetX;
    p.dst.y -= offsetY;
    if (!frame) {
        SDL_Rect b = Bounds(p);
        FillRect({float(b.x), float(b.y), float(b.w), float(b.h)}, Times(Placeholder(s.sprite), s.color));
        return;
    }
    SetTint(s.color);
    SDL_Rect src{frame->x, frame->y, frame->w, frame->h};
    if (!p.rotated && p.flip == SDL_FLIP_NONE)
        SDL_RenderCopy(_renderer, _atlasTexture, &src, &p.dst);
    else
        SDL_RenderCopyEx(_renderer, _atlasTexture, &src, &p.dst, p.angle, &p.centre,
                         static_cast<SDL_RendererFlip>(p.flip));
}

void SdlRenderer::DrawTextMesh(const TextMesh& t, const ScreenLayout& layout) {
    Vec2 p = layout.WorldToScreen(t.transform().Position().XY());
    int px = static_cast<int>(std::lround(t.size * layout.PixelsPerUnit()));
    SdlText::Align align{t.anchor == TextMesh::Anchor::Left ? 0 : t.anchor == TextMesh::Anchor::Right ? 2 : 1, 1};
    _text.Draw(t.text, {p.x, p.y, 0, 0}, align, px, true, t.color, false);
}

void SdlRenderer::RebuildLayers(const ScreenLayout& layout, const std::vector<int>& separators) {
    FreeLayers();
    ++_redraws;
    std::sort(_statics.begin(), _statics.end(), ByOrder);
    // A run is the static sprites between two consecutive orders of other drawables.
    size_t i = 0;
    while (i < _statics.size()) {
        auto runOf = [&](int order) {
            return std::lower_bound(separators.begin(), separators.end(), order) - separators.begin();
        };
        long run = runOf(_statics[i]->sortingOrder);
        size_t j = i;
        while (j < _statics.size() && runOf(_statics[j]->sortingOrder) == run) ++j;
        Layer layer;
        layer.topOrder = _statics[j - 1]->sortingOrder;
        layer.opaque = run == 0;
        layer.sprites.assign(_statics.begin() + i, _statics.begin() + j);
        SDL_Rect area{0, 0, 0, 0};
        for (auto* s : layer.sprites) {
            SDL_Rect b = Bounds(Place(*s, _atlasTexture ? _atlas.Find(s->sprite) : nullptr, layout));
            SDL_UnionRect(&area, &b, &area);
        }
        SDL_Rect output{0, 0, layout.outputWidth, layout.outputHeight};
        SDL_IntersectRect(&area, &output, &layer.area);
        // The software renderer pays a few microseconds per scaled sprite, so even a sparse run
        // of many sprites is cheaper blended as one layer.
        layer.cached = layer.opaque || layer.sprites.size() >= kMinCachedRun;
        if (layer.cached) {
            if (layer.area.w > 0 && layer.area.h > 0)
                layer.texture = SDL_CreateTexture(_renderer, layer.opaque ? _opaqueFormat : SDL_PIXELFORMAT_ARGB8888,
                                                  SDL_TEXTUREACCESS_TARGET, layer.area.w, layer.area.h);
            if (layer.texture) {
                SDL_SetRenderTarget(_renderer, layer.texture);
                Color fill = layer.opaque ? backgroundColor : Color::Clear();
                if (layer.opaque) fill.a = 1;
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(_renderer, Byte(fill.r), Byte(fill.g), Byte(fill.b), Byte(fill.a));
                SDL_RenderClear(_renderer);
                for (auto* s : layer.sprites) DrawSprite(*s, layout, layer.area.x, layer.area.y);
                SDL_SetRenderTarget(_renderer, nullptr);
                SDL_SetTextureBlendMode(layer.texture, layer.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                layer.sprites.clear();
            } else {
                layer.cached = false;
            }
        }
        _layers.push_back(std::move(layer));
        i = j;
    }
    _staticOrders.clear();
    for (auto* st : _statics)
        if (_staticOrders.empty() || _staticOrders.back() != st->sortingOrder)
            _staticOrders.push_back(st->sortingOrder);
    _layersSignature = RunSignature(separators);
    _layersRevision = _registry.StaticRevision();
    _layersLayout = layout;
    _layersBackground = backgroundColor;
    _layersValid = true;
}

std::vector<bool> SdlRenderer::RunSignature(const std::vector<int>& separators) const {
    // Static order o[i] starts a run when some other drawable's order d has o[i-1] <= d < o[i]
    // (statics draw first on ties); the first run is opaque when nothing lies below it.
    std::vector<bool> signature;
    signature.reserve(_staticOrders.size());
    for (size_t i = 0; i < _staticOrders.size(); ++i) {
        auto below = std::lower_bound(separators.begin(), separators.end(), _staticOrders[i]);
        bool split = i == 0 ? below != separators.begin()
                            : below != std::lower_bound(separators.begin(), separators.end(), _staticOrders[i - 1]);
        signature.push_back(split);
    }
    return signature;
}

void SdlRenderer::DrawLayer(const Layer& layer) {
    if (layer.texture) {
        SDL_RenderCopy(_renderer, layer.texture, nullptr, &layer.area);
        return;
    }
    for (auto* s : layer.sprites) DrawSprite(*s, _layersLayout, 0, 0);
}

void SdlRenderer::PrepareWorld(const ScreenLayout& layout) {
    _items.clear();
    _statics.clear();
    for (auto* s : _registry.Sprites()) {
        if (useTileCache && s->isStatic)
            _statics.push_back(s);
        else
            _items.push_back({s->sortingOrder, s->Sequence(), s, nullptr});
    }
    for (auto* t : _registry.TextMeshes()) _items.push_back({t->sortingOrder, t->Sequence(), nullptr, t});
    std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });

    size_t nextLayer = 0;
    if (!_statics.empty()) {
        std::vector<int> separators;
        for (auto& item : _items)
            if (separators.empty() || separators.back() != item.order) separators.push_back(item.order);
        bool stale = !_layersValid || _layersRevision != _registry.StaticRevision() || !(_layersLayout == layout) ||
                     !(_layersBackground == backgroundColor) || RunSignature(separators) != _layersSignature;
        if (stale) RebuildLayers(layout, separators);
    } else if (_layersValid) {
        FreeLayers();
    }
}

SDL_Rect SdlRenderer::OpaqueCover(const ScreenLayout& layout) const {
    SDL_Rect covered{0, 0, 0, 0};
    if (_layers.empty() || !_layers.front().opaque || !_layers.front().texture) return covered;
    SDL_Rect view{layout.viewX, layout.viewY, layout.viewWidth, layout.viewHeight};
    SDL_IntersectRect(&_layers.front().area, &view, &covered);
    return covered;
}

void SdlRenderer::DrawWorld(const ScreenLayout& layout) {
    size_t nextLayer = 0;
    SDL_Rect view{layout.viewX, layout.viewY, layout.viewWidth, layout.viewHeight};
    SDL_RenderSetClipRect(_renderer, &view);

    for (auto& item : _items) {
        while (nextLayer < _layers.size() && _layers[nextLayer].topOrder <= item.order) DrawLayer(_layers[nextLayer++]);
        if (item.sprite)
            DrawSprite(*item.sprite, layout, 0, 0);
        else
            DrawTextMesh(*item.text, layout);
    }
    while (nextLayer < _layers.size()) DrawLayer(_layers[nextLayer++]);
}

void SdlRenderer::DrawCanvases(const ScreenLayout& layout) {
    SDL_Rect view{layout.viewX, layout.viewY, layout.viewWidth, layout.viewHeight};
    for (const ui::UiNode& node : ui::CollectAll(_world)) {
        if (!node.rect || node.alpha <= 0) continue;
        Vec2 res = node.canvas->referenceResolution;
        auto toScreen = [&](Rect r) {
            Vec2 a = layout.CanvasToScreen({r.xMin, r.yMax}, res), b = layout.CanvasToScreen({r.xMax, r.yMin}, res);
            return SDL_FRect{a.x, a.y, b.x - a.x, b.y - a.y};
        };
        if (node.clipped) {
            SDL_FRect c = toScreen(node.clip);
            SDL_Rect clip{static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)),
                          static_cast<int>(std::lround(c.w)), static_cast<int>(std::lround(c.h))};
            SDL_IntersectRect(&clip, &view, &clip);
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(_renderer, &clip);
        } else {
            SDL_RenderSetClipRect(_renderer, &view);
        }
        SDL_FRect box = toScreen(node.rect->CanvasRect());
        GameObject& o = *node.object;
        if (auto* image = o.GetComponent<Image>(); image && image->enabled()) {
            Color c = image->color;
            std::string_view sprite = image->sprite;
            if (auto* button = o.GetComponent<Button>(); button && button->enabled()) {
                if (button->IsPressed()) {
                    if (!button->pressedSprite.empty())
                        sprite = button->pressedSprite;
                    else
                        c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
                } else if (!button->IsInteractable()) {
                    c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.5f};
                }
            }
            c.a *= node.alpha;
            const SpriteFrame* frame = (_atlasTexture && !sprite.empty()) ? _atlas.Find(sprite) : nullptr;
            SDL_Texture* pictureTexture =
                image->picture && !image->picture->Empty() ? PictureTexture(image->picture) : nullptr;
            if (pictureTexture) {
                SDL_FRect dst = box;
                const Picture& pic = *image->picture;
                if (image->preserveAspect && box.h > 0) {
                    float aspect = float(pic.width) / pic.height;
                    if (box.w / box.h > aspect)
                        dst.w = box.h * aspect;
                    else
                        dst.h = box.w / aspect;
                    dst.x += (box.w - dst.w) / 2;
                    dst.y += (box.h - dst.h) / 2;
                }
                SDL_SetTextureColorMod(pictureTexture, Byte(c.r), Byte(c.g), Byte(c.b));
                SDL_SetTextureAlphaMod(pictureTexture, Byte(c.a));
                SDL_RenderCopyF(_renderer, pictureTexture, nullptr, &dst);
            } else if (sprite.empty() || !frame) {
                if (!sprite.empty()) c = Times(Placeholder(std::string(sprite)), c);
                SDL_FRect fill = box;
                fill.w *= std::clamp(image->fillAmount, 0.0f, 1.0f);
                FillRect(fill, c);
            } else {
                SDL_Rect src{frame->x, frame->y, frame->w, frame->h};
                SDL_FRect dst = box;
                if (image->preserveAspect && frame->h > 0 && box.h > 0) {
                    float aspect = float(frame->w) / frame->h;
                    if (box.w / box.h > aspect)
                        dst.w = box.h * aspect;
                    else
                        dst.h = box.w / aspect;
                    dst.x += (box.w - dst.w) / 2;
                    dst.y += (box.h - dst.h) / 2;
                }
                float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                if (fill < 1) {
                    src.w = std::max(0, static_cast<int>(std::lround(src.w * fill)));
                    dst.w *= fill;
                }
                if (src.w > 0) {
                    SetTint(c);
                    SDL_RenderCopyF(_renderer, _atlasTexture, &src, &dst);
                }
            }
        }
        if (auto* text = o.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
            Color c = text->color;
            c.a *= node.alpha;
            int px = static_cast<int>(std::lround(text->fontSize * layout.viewHeight / res.y));
            int a = static_cast<int>(text->alignment);
            _text.Draw(text->text, box, {a % 3, a / 3}, px, text->bold, c, true);
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

namespace {

// Fills r except the hole (which lies inside r or is empty): up to four bands around it.
void FillAround(SDL_Renderer* renderer, const SDL_Rect& r, const SDL_Rect& hole) {
    if (hole.w <= 0 || hole.h <= 0) {
        SDL_RenderFillRect(renderer, &r);
        return;
    }
    SDL_Rect bands[] = {
        {r.x, r.y, r.w, hole.y - r.y},                                   // above
        {r.x, hole.y + hole.h, r.w, r.y + r.h - hole.y - hole.h},        // below
        {r.x, hole.y, hole.x - r.x, hole.h},                             // left
        {hole.x + hole.w, hole.y, r.x + r.w - hole.x - hole.w, hole.h},  // right
    };
    for (auto& b : bands)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer, &b);
}

}  // namespace

void SdlRenderer::Draw(const ScreenLayout& layout) {
    DropDeadPictures();
    // The layers first (a rebuild draws into their own textures): the opaque layer's area is
    // then not cleared at all, since the layer's copy replaces every pixel of it.
    PrepareWorld(layout);
    SDL_Rect covered = OpaqueCover(layout);
    SDL_Rect output{0, 0, layout.outputWidth, layout.outputHeight};
    SDL_Rect view{layout.viewX, layout.viewY, layout.viewWidth, layout.viewHeight};
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, Byte(barColor.r), Byte(barColor.g), Byte(barColor.b), 255);
    if (covered.w <= 0 || covered.h <= 0)
        SDL_RenderClear(_renderer);
    else
        FillAround(_renderer, output, covered);
    if (!(backgroundColor == barColor)) {
        SDL_SetRenderDrawColor(_renderer, Byte(backgroundColor.r), Byte(backgroundColor.g), Byte(backgroundColor.b),
                               255);
        FillAround(_renderer, view, covered);
    }
    DrawWorld(layout);
    DrawCanvases(layout);
}

}  // namespace platform
