/*
 * Draws one frame of the world into an SDL renderer and leaves presenting to the caller. Draw
 * first sorts the registered sprites and labels and bakes runs of static sprites into layer
 * textures. It then clears what nothing opaque will cover, draws layers and moving things merged
 * by sorting order, and lays the canvases and the focus frame on top. With a software renderer,
 * more is kept from frame to frame: the layers flattened into one picture, sprites already scaled,
 * and finished HUD pictures. These caches share a frame counter and pixel budgets, and assume that
 * the atlas texture is tinted only through SetTint.
 */
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/sdl/SdlText.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiWalk.h"

namespace platform {

namespace {

// Upper runs of fewer static sprites than this are drawn directly: cheaper than blending a layer.
constexpr size_t kMinCachedRun = 64;
// The side, in art pixels, given to a sprite whose frame is not found; Place scales it as it would
// real art, with the pivot in the middle.
constexpr int kPlaceholderPixels = 8;
// The HUD cache holds at most this many pictures' pixels (each kept twice: under and result;
// a battle's HUD needs a fifth of it), the scaled sprite copies half as many.
constexpr size_t kMaxCachePixels = size_t{1} << 17;
// Sprites larger on screen than this are not copied (a door sliding over the field): tanks,
// shells and blocks are. HUD pictures up to four times as large are kept.
constexpr size_t kMaxCopyPixels = 64 * 64;

bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// The largest box of the art's shape (width x height) that fits in box, centred in it.
SDL_FRect FitAspect(const SDL_FRect& box, int width, int height) {
    // A zero height on either side would divide by zero below, so the box is then returned as it
    // came.
    if (height <= 0 || box.h <= 0) return box;
    SDL_FRect dst = box;
    const float aspect = float(width) / height;
    // The side with room to spare shrinks. Art of 16 x 8 in a 100 x 100 box has aspect 2 against
    // 1, so the height becomes 50 and the top moves down by 25.
    if (box.w / box.h > aspect)
        dst.w = box.h * aspect;
    else
        dst.h = box.w / aspect;
    dst.x += (box.w - dst.w) / 2;
    dst.y += (box.h - dst.h) / 2;
    return dst;
}

// The colour for art that is not found, taken from a hash of its name so that a missing sprite
// keeps one colour for the whole run. Red and blue stay within 0.35 to 1 and green within 0.2 to
// 0.7, so the result is never near black.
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
    // Relative to dst's top left corner, as SDL_RenderCopyEx wants it, so moving dst by a layer's
    // offset leaves it valid.
    SDL_Point centre{};
    // Degrees clockwise on the screen, from 0 up to 360.
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    bool rotated = false;
};

// Turns a sprite's transform into output pixels. frame may be null, for a placeholder. DrawSprite,
// RebuildLayers and DrawableBounds all go through here, so the areas computed for caching agree
// with what is drawn.
Placement Place(const SpriteRenderer& s, const SpriteFrame* frame, const ScreenLayout& layout) {
    const Transform& t = s.transform();
    Vec3 scale = t.LossyScale();
    float artW = frame ? frame->w : kPlaceholderPixels, artH = frame ? frame->h : kPlaceholderPixels;
    Vec2 pivot = frame ? frame->pivot : Vec2{0.5f, 0.5f};
    // A negative scale mirrors the art just as the flip flag does, so both together cancel out.
    // The pivot is mirrored along with the art, which keeps the sprite hanging from the same world
    // point.
    bool flipX = s.flipX != (scale.x < 0), flipY = s.flipY != (scale.y < 0);
    if (flipX) pivot.x = 1 - pivot.x;
    if (flipY) pivot.y = 1 - pivot.y;
    float ppu = layout.PixelsPerUnit();
    float w = artW * kWorldUnitsPerPixel * std::fabs(scale.x) * ppu;
    float h = artH * kWorldUnitsPerPixel * std::fabs(scale.y) * ppu;
    Vec2 p = layout.WorldToScreen(t.Position().XY());
    // The pivot's height counts from the art's bottom while screen y runs downward, hence 1 -
    // pivot.y.
    float x = p.x - pivot.x * w, y = p.y - (1 - pivot.y) * h;
    Placement out;
    // The edges are rounded, not the size, so that neighbours meet without a gap. With x = 10.4
    // and w = 16.3 the edges 10.4 and 26.7 become 10 and 27, a width of 17, and a tile starting at
    // 26.7 starts at 27 too.
    int x0 = static_cast<int>(std::lround(x)), y0 = static_cast<int>(std::lround(y));
    out.dst = {x0, y0, static_cast<int>(std::lround(x + w)) - x0, static_cast<int>(std::lround(y + h)) - y0};
    out.centre = {static_cast<int>(std::lround(p.x)) - x0, static_cast<int>(std::lround(p.y)) - y0};
    // World rotation runs the opposite way to SDL's clockwise angle, hence the minus. fmod keeps
    // the sign, so a negative rest is lifted by a full turn: a rotation of 90 gives -90, then 270.
    double rot = std::fmod(-static_cast<double>(t.Rotation()), 360.0);
    if (rot < 0) rot += 360;
    out.angle = rot;
    out.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // Tiny angles count as none, on both sides of the full turn since a slightly negative one has
    // just become almost 360. This keeps such sprites on the cheaper unrotated path.
    out.rotated = std::fabs(rot) > 1e-3 && std::fabs(rot - 360) > 1e-3;
    return out;
}

// The output pixels a placement covers once rotated.
SDL_Rect Bounds(const Placement& p) {
    if (!p.rotated) return p.dst;
    // Turns the four corners about the rotation centre. With y downward this matrix turns
    // clockwise for a positive angle, as SDL does.
    double a = p.angle * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    double cx = p.dst.x + p.centre.x, cy = p.dst.y + p.centre.y;
    double xs[4] = {0, double(p.dst.w), 0, double(p.dst.w)}, ys[4] = {0, 0, double(p.dst.h), double(p.dst.h)};
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (int i = 0; i < 4; ++i) {
        double dx = p.dst.x + xs[i] - cx, dy = p.dst.y + ys[i] - cy;
        double rx = cx + dx * c - dy * s, ry = cy + dx * s + dy * c;
        minX = std::min(minX, rx), maxX = std::max(maxX, rx), minY = std::min(minY, ry), maxY = std::max(maxY, ry);
    }
    // The size is measured from the floored corner, so the far edge stays covered: from 2.3 to
    // 10.2, x is 2 and the width is the ceiling of 8.2, which is 9.
    return {static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
            static_cast<int>(std::ceil(maxX - std::floor(minX))), static_cast<int>(std::ceil(maxY - std::floor(minY)))};
}

// Equal orders fall back to the sequence number, because std::sort is not stable and ties could
// otherwise change places. PrepareWorld sorts the other drawables by the same rule.
bool ByOrder(SpriteRenderer* a, SpriteRenderer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->Sequence() < b->Sequence();
}

// r less every hole: up to four bands per hole and piece.
std::vector<SDL_Rect> Subtract(const SDL_Rect& r, const std::vector<SDL_Rect>& holes) {
    // The pieces stay free of overlap throughout, so callers can fill each once. A 10 x 10
    // rectangle less a 4 x 4 hole at (3, 3) leaves bands of 10 x 3, 10 x 3, 3 x 4 and 3 x 4: 84
    // pixels, which is 100 less 16.
    std::vector<SDL_Rect> pieces{r}, next;
    for (const SDL_Rect& hole : holes) {
        // Callers may pass an empty rectangle, such as an absent opaque cover; it takes nothing
        // away.
        if (hole.w <= 0 || hole.h <= 0) continue;
        next.clear();
        for (const SDL_Rect& p : pieces) {
            SDL_Rect in;
            if (!SDL_IntersectRect(&p, &hole, &in)) {
                next.push_back(p);
                continue;
            }
            SDL_Rect bands[] = {
                {p.x, p.y, p.w, in.y - p.y},                         // above
                {p.x, in.y + in.h, p.w, p.y + p.h - in.y - in.h},    // below
                {p.x, in.y, in.x - p.x, in.h},                       // left
                {in.x + in.w, in.y, p.x + p.w - in.x - in.w, in.h},  // right
            };
            for (auto& b : bands)
                if (b.w > 0 && b.h > 0) next.push_back(b);
        }
        std::swap(pieces, next);
    }
    return pieces;
}

}  // namespace

// Borrows the SDL renderer and the atlas texture; the destructor frees neither. A null atlas
// texture is allowed, and sprites are then drawn as placeholders.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, World& world, RenderRegistry& registry, const SpriteAtlas& atlas,
                         SDL_Texture* atlasTexture, SdlText& text)
    : _renderer(renderer), _world(world), _registry(registry), _atlas(atlas), _atlasTexture(atlasTexture), _text(text) {
    // Blending is the atlas texture's resting state: DrawScaledSprite switches it off for a moment
    // and must put it back.
    if (_atlasTexture) SDL_SetTextureBlendMode(_atlasTexture, SDL_BLENDMODE_BLEND);
    // Reading pixels back is cheap only where they are in memory anyway.
    SDL_RendererInfo info;
    // A failed query counts as not software, which keeps the caches that read pixels back switched
    // off.
    _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The opaque layer is copied whole every frame: in the format of the frame it is copied into
    // that is a plain copy, in any other a per-pixel conversion (several milliseconds at
    // 1280 x 720). A software renderer draws into the window's surface, which may differ from the
    // window's format: in the browser the surface has red first and the window blue.
    if (SDL_Window* window = SDL_RenderGetWindow(_renderer)) {
        Uint32 format = SDL_GetWindowPixelFormat(window);
        if (SDL_Surface* frame = _software ? SDL_GetWindowSurface(window) : nullptr) format = frame->format->format;
        // Only four-byte formats are taken, because the read-backs use Uint32 buffers and a row
        // length of width * 4. Without a window the format keeps its initial value.
        if (format != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(format) == 4) _opaqueFormat = format;
    }
}

// The SDL renderer must still exist here: destroying it frees its textures, and these calls would
// then free them a second time.
SdlRenderer::~SdlRenderer() {
    FreeLayers();
    for (auto& [owner, entry] : _hud)
        if (entry.result) SDL_DestroyTexture(entry.result);
    for (auto& [key, copy] : _copies)
        if (copy.texture) SDL_DestroyTexture(copy.texture);
    for (auto& [key, entry] : _pictures)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

// Pixels are uploaded once for each Picture object, so a changed image has to come as a new
// object. Null when SDL cannot make the texture; the next call tries again.
SDL_Texture* SdlRenderer::PictureTexture(const std::shared_ptr<const Picture>& picture) {
    auto& entry = _pictures[picture.get()];
    // The map's key is a bare address, which a new picture may take over after the old one is
    // freed. The weak pointer tells the two apart, so a stale texture is replaced rather than
    // shown.
    if (entry.texture && entry.picture.lock() == picture) return entry.texture;
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.picture = picture;
    entry.texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture->width, picture->height);
    if (!entry.texture) return nullptr;
    // RGBA32 names the byte order in memory, red first on either endianness, with four bytes a
    // pixel and no padding between rows.
    SDL_UpdateTexture(entry.texture, nullptr, picture->rgba.data(), picture->width * 4);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    return entry.texture;
}

// Frees textures whose Picture has no owner left. The map holds only weak pointers, so caching
// here never keeps a picture alive.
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

// Drops the layers together with the composite made of them. Clearing _compositeTried lets the
// next set of layers have its own attempt, even when the last one failed.
void SdlRenderer::FreeLayers() {
    for (auto& l : _layers)
        if (l.texture) SDL_DestroyTexture(l.texture);
    _layers.clear();
    _layersValid = false;
    if (_composite) SDL_DestroyTexture(_composite);
    _composite = nullptr;
    _compositeTried = false;
}

// Remembers the tint last set, to save two SDL calls for each sprite of the same colour. The atlas
// texture's colour and alpha must not be changed elsewhere, or _tint would no longer be true and a
// needed change would be skipped.
void SdlRenderer::SetTint(Color c) {
    // Red is the top byte and alpha the lowest, so 0xffffffff is opaque white, the untinted state
    // the sprite and HUD caches test for.
    Uint32 packed = (Byte(c.r) << 24) | (Byte(c.g) << 16) | (Byte(c.b) << 8) | Byte(c.a);
    if (packed == _tint || !_atlasTexture) return;
    _tint = packed;
    SDL_SetTextureColorMod(_atlasTexture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(_atlasTexture, Byte(c.a));
}

// An opaque colour is written without blending, which gives the same pixels for less work; a fully
// transparent one draws nothing.
void SdlRenderer::FillRect(SDL_FRect r, Color c) {
    if (c.a <= 0) return;
    SDL_SetRenderDrawBlendMode(_renderer, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderFillRectF(_renderer, &r);
}

// Draws one atlas picture of a canvas, reusing the finished pixels when source, place, tint and
// the pixels beneath are all unchanged. The first frame stores what lies beneath; the second finds
// it equal, draws and keeps the result; from the third on, that result is copied back. Whenever a
// condition fails, the picture is simply drawn directly.
void SdlRenderer::DrawCanvasPicture(const void* owner, const SDL_Rect& src, const SDL_FRect& dst) {
    auto direct = [&] { SDL_RenderCopyF(_renderer, _atlasTexture, &src, &dst); };
    // What the software renderer makes of a float rectangle: each field truncated.
    const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    // Unscaled and untinted, SDL's own blend is already quick, and the read-back would cost more
    // than it saves.
    const bool slow = at.w != src.w || at.h != src.h || _tint != 0xffffffff;
    if (!useHudCache || !_software || !slow || at.w <= 0 || at.h <= 0) return direct();
    // Wholly inside the clip, so that the draw covers exactly the rectangle read back.
    SDL_Rect clip;
    SDL_RenderGetClipRect(_renderer, &clip);
    // The float position is compared, not the truncated one: -0.5 truncates to 0 and would pass
    // for inside. SDL reports an empty rectangle when no clip is set, so the drawing is then
    // direct too.
    if (!(dst.x >= clip.x && dst.y >= clip.y) || at.x + at.w > clip.x + clip.w || at.y + at.h > clip.y + clip.h)
        return direct();
    const size_t pixels = static_cast<size_t>(at.w) * static_cast<size_t>(at.h);
    // Controls and icons, not a popup's frame or a banner that shows for a moment.
    if (pixels > kMaxCopyPixels * 4) return direct();
    auto found = _hud.find(owner);
    const bool same = found != _hud.end() && Same(found->second.src, src) && Same(found->second.dst, at) &&
                      found->second.tint == _tint;
    // A moved, retinted or exchanged picture starts a new entry. The old one gives its pixels back
    // to the budget first, so a picture that only moves does not run out of room.
    if (!same) {
        if (found != _hud.end()) {
            if (found->second.result) SDL_DestroyTexture(found->second.result);
            _hudPixels -= static_cast<size_t>(found->second.dst.w) * static_cast<size_t>(found->second.dst.h);
            _hud.erase(found);
        }
        if (_hudPixels + pixels > kMaxCachePixels) return direct();
        found = _hud.emplace(owner, HudEntry{src, at, _tint, {}, nullptr, _frame}).first;
        _hudPixels += pixels;
    }
    HudEntry& entry = found->second;
    entry.lastUsed = _frame;
    _readBack.resize(pixels);
    // Read before drawing, since the blend depends on what is already there. Anything animated
    // beneath the picture therefore shows up as a difference and prevents a stale result.
    if (SDL_RenderReadPixels(_renderer, &at, _opaqueFormat, _readBack.data(), at.w * 4) != 0) return direct();
    const bool sameUnder = same && _readBack == entry.under;
    if (sameUnder && entry.result) {
        SDL_RenderCopy(_renderer, entry.result, nullptr, &at);
        ++_hudHits;
        return;
    }
    direct();
    // Swapping hands over the pixels without a copy; _readBack gets the old buffer and is resized
    // before its next use.
    entry.under.swap(_readBack);
    if (entry.result && !sameUnder) {
        SDL_DestroyTexture(entry.result);
        entry.result = nullptr;
    }
    // The same input two frames running: keep what SDL made of it.
    if (!sameUnder) return;
    entry.result = SDL_CreateTexture(_renderer, _opaqueFormat, SDL_TEXTUREACCESS_STREAMING, at.w, at.h);
    _readBack.resize(pixels);
    if (!entry.result) return;
    // After a failure the entry stays without a result, so the picture is drawn directly and the
    // next unchanged frame tries again.
    if (SDL_RenderReadPixels(_renderer, &at, _opaqueFormat, _readBack.data(), at.w * 4) != 0 ||
        SDL_UpdateTexture(entry.result, nullptr, _readBack.data(), at.w * 4) != 0) {
        SDL_DestroyTexture(entry.result);
        entry.result = nullptr;
        return;
    }
    // The result already contains what lay beneath, so it must replace the pixels; blending it
    // would mix the picture in twice.
    SDL_SetTextureBlendMode(entry.result, SDL_BLENDMODE_NONE);
}

// Draws an unrotated, unflipped atlas sprite, from a copy already scaled to its size when there is
// one. A key first seen in one frame gets its copy when it is met in a later one, and then costs
// only a one-to-one blend.
void SdlRenderer::DrawScaledSprite(const SDL_Rect& src, const SDL_Rect& dst) {
    auto direct = [&] { SDL_RenderCopy(_renderer, _atlasTexture, &src, &dst); };
    if (!useSpriteCopies || !_software || _tint != 0xffffffff || (dst.w == src.w && dst.h == src.h) || dst.w <= 0 ||
        dst.h <= 0)
        return direct();
    // Clipped, a scaled blend moves its source in floating point where a copy would not.
    SDL_Rect clip;
    SDL_RenderGetClipRect(_renderer, &clip);
    if (dst.x < clip.x || dst.y < clip.y || dst.x + dst.w > clip.x + clip.w || dst.y + dst.h > clip.y + clip.h)
        return direct();
    const size_t pixels = static_cast<size_t>(dst.w) * static_cast<size_t>(dst.h);
    if (pixels > kMaxCopyPixels) return direct();
    // The position is not part of the key, so sprites of the same art and size share one copy
    // wherever they stand.
    const CopyKey key{src.x, src.y, src.w, src.h, dst.w, dst.h};
    auto found = _copies.find(key);
    // A size seen in one frame only (a sprite growing or shrinking) is not worth a copy: the
    // first sight only notes it.
    if (found == _copies.end()) {
        _copies.emplace(key, SpriteCopy{nullptr, _frame, false});
        return direct();
    }
    // Needs a sighting in an earlier frame: two sprites of one size in the same frame do not count
    // as two. made is set even when the copy fails, so a failed attempt is not repeated while the
    // entry lives.
    if (!found->second.made && found->second.lastUsed < _frame) {
        if (_copyPixels + pixels > kMaxCachePixels / 2) return direct();
        SpriteCopy& copy = found->second;
        copy.made = true;
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        // The atlas's own format spares a conversion, provided it has four bytes and an alpha
        // channel; otherwise ARGB8888 is used.
        SDL_QueryTexture(_atlasTexture, &format, nullptr, nullptr, nullptr);
        if (SDL_BYTESPERPIXEL(format) != 4 || !SDL_ISPIXELFORMAT_ALPHA(format)) format = SDL_PIXELFORMAT_ARGB8888;
        copy.texture = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, dst.w, dst.h);
        if (copy.texture) {
            // Scaled without blending: the art's own pixels, picked as the scaled blend picks them.
            SDL_Texture* target = SDL_GetRenderTarget(_renderer);
            SDL_SetRenderTarget(_renderer, copy.texture);
            // The new texture's contents are undefined, so the art has to overwrite them,
            // transparent pixels included. The tint is known to be white here, so the copy holds
            // the art's own colours.
            SDL_SetTextureBlendMode(_atlasTexture, SDL_BLENDMODE_NONE);
            SDL_Rect whole{0, 0, dst.w, dst.h};
            SDL_RenderCopy(_renderer, _atlasTexture, &src, &whole);
            SDL_SetTextureBlendMode(_atlasTexture, SDL_BLENDMODE_BLEND);
            std::vector<Uint32> art(pixels);
            // Reads the copy back while it is still the render target, as SDL reads only from the
            // current one. A failed read counts as not binary.
            bool binary =
                SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, art.data(), dst.w * 4) == 0 &&
                std::all_of(art.begin(), art.end(), [](Uint32 p) {
                    Uint32 a = p >> 24;
                    return a == 0 || a == 255;
                });
            // The target and clip belong to the caller and are put back before drawing goes on,
            // since changing the target can lose the clip.
            SDL_SetRenderTarget(_renderer, target);
            SDL_RenderSetClipRect(_renderer, &clip);
            // SDL's one-to-one blend rounds part-transparent pixels otherwise than its scaled one.
            if (!binary) {
                SDL_DestroyTexture(copy.texture);
                copy.texture = nullptr;
            } else {
                SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
                // Only entries with a texture count towards the budget; DropUnusedHudEntries
                // subtracts under the same condition.
                _copyPixels += pixels;
            }
        }
    }
    found->second.lastUsed = _frame;
    if (!found->second.texture) return direct();
    SDL_RenderCopy(_renderer, found->second.texture, nullptr, &dst);
}

// Begins a new frame for both caches, so it must run once per Draw and before any drawing: "seen
// in an earlier frame" is judged by _frame. An entry last used in frame n goes when frame n +
// kHudCacheFrames + 1 begins.
void SdlRenderer::DropUnusedHudEntries() {
    ++_frame;
    for (auto it = _copies.begin(); it != _copies.end();) {
        if (it->second.lastUsed + kHudCacheFrames < _frame) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
                _copyPixels -= static_cast<size_t>(it->first.width) * static_cast<size_t>(it->first.height);
            }
            it = _copies.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _hud.begin(); it != _hud.end();) {
        if (it->second.lastUsed + kHudCacheFrames < _frame) {
            if (it->second.result) SDL_DestroyTexture(it->second.result);
            // HUD entries reserve their pixels when they are created, with or without a result, so
            // they are always subtracted here.
            _hudPixels -= static_cast<size_t>(it->second.dst.w) * static_cast<size_t>(it->second.dst.h);
            it = _hud.erase(it);
        } else {
            ++it;
        }
    }
}

// The offset is the top left corner of the layer texture being drawn into, which turns screen
// coordinates into the texture's; it is 0, 0 for the screen itself.
void SdlRenderer::DrawSprite(const SpriteRenderer& s, const ScreenLayout& layout, int offsetX, int offsetY) {
    if (s.color.a <= 0) return;
    const SpriteFrame* frame = _atlasTexture ? _atlas.Find(s.sprite) : nullptr;
    // A sprite without a name draws nothing, while a name the atlas lacks is made visible as a
    // coloured box.
    if (!frame && s.sprite.empty()) return;
    Placement p = Place(s, frame, layout);
    p.dst.x -= offsetX;
    p.dst.y -= offsetY;
    if (!frame) {
        // SDL's rectangle fill cannot rotate, so a turned placeholder becomes the upright box
        // around it.
        SDL_Rect b = Bounds(p);
        FillRect({float(b.x), float(b.y), float(b.w), float(b.h)}, Times(Placeholder(s.sprite), s.color));
        return;
    }
    SetTint(s.color);
    SDL_Rect src{frame->x, frame->y, frame->w, frame->h};
    if (!p.rotated && p.flip == SDL_FLIP_NONE)
        DrawScaledSprite(src, p.dst);
    else
        SDL_RenderCopyEx(_renderer, _atlasTexture, &src, &p.dst, p.angle, &p.centre,
                         static_cast<SDL_RendererFlip>(p.flip));
}

// A label has a point and no box, so a zero-sized rectangle is passed on and the anchor becomes
// the horizontal alignment: left 0, right 2, otherwise 1. Its size is in world units and scales
// with the view.
void SdlRenderer::DrawTextMesh(const TextMesh& t, const ScreenLayout& layout) {
    Vec2 p = layout.WorldToScreen(t.transform().Position().XY());
    int px = static_cast<int>(std::lround(t.size * layout.PixelsPerUnit()));
    SdlText::Align align{t.anchor == TextMesh::Anchor::Left ? 0 : t.anchor == TextMesh::Anchor::Right ? 2 : 1, 1};
    _text.Draw(t.text, {p.x, p.y, 0, 0}, align, px, true, t.color, false);
}

// Rebuilds the layers from _statics. separators must hold the orders of the other drawables,
// ascending and without repeats, as PrepareWorld makes them.
void SdlRenderer::RebuildLayers(const ScreenLayout& layout, const std::vector<int>& separators) {
    FreeLayers();
    ++_redraws;
    std::sort(_statics.begin(), _statics.end(), ByOrder);
    // A run is the static sprites between two consecutive orders of other drawables.
    size_t i = 0;
    while (i < _statics.size()) {
        // With separators 5 and 10, static orders 0, 5, 7 and 12 give runs 0, 0, 1 and 2. A static
        // sprite at order 5 stays in the first run, below the drawable of the same order, which
        // matches the test in DrawWorldIn.
        auto runOf = [&](int order) {
            return std::lower_bound(separators.begin(), separators.end(), order) - separators.begin();
        };
        long run = runOf(_statics[i]->sortingOrder);
        size_t j = i;
        while (j < _statics.size() && runOf(_statics[j]->sortingOrder) == run) ++j;
        Layer layer;
        layer.topOrder = _statics[j - 1]->sortingOrder;
        // Nothing but the background lies beneath the first run, so the background can be painted
        // into its texture and the layer copied without blending.
        layer.opaque = run == 0;
        layer.sprites.assign(_statics.begin() + i, _statics.begin() + j);
        SDL_Rect area{0, 0, 0, 0};
        for (auto* s : layer.sprites) {
            SDL_Rect b = Bounds(Place(*s, _atlasTexture ? _atlas.Find(s->sprite) : nullptr, layout));
            SDL_UnionRect(&area, &b, &area);
        }
        SDL_Rect output{0, 0, layout.outputWidth, layout.outputHeight};
        // Cut to the output so that sprites far outside the picture do not enlarge the texture. A
        // run wholly outside gets no texture and keeps its sprites.
        SDL_IntersectRect(&area, &output, &layer.area);
        // The software renderer pays a few microseconds per scaled sprite, so even a sparse run
        // of many sprites is cheaper blended as one layer.
        layer.cached = layer.opaque || layer.sprites.size() >= kMinCachedRun;
        if (layer.cached) {
            if (layer.area.w > 0 && layer.area.h > 0)
                layer.texture =
                    SDL_CreateTexture(_renderer, layer.opaque ? _opaqueFormat : Uint32{SDL_PIXELFORMAT_ARGB8888},
                                      SDL_TEXTUREACCESS_TARGET, layer.area.w, layer.area.h);
            if (layer.texture) {
                SDL_SetRenderTarget(_renderer, layer.texture);
                Color fill = layer.opaque ? backgroundColor : Color::Clear();
                if (layer.opaque) fill.a = 1;
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(_renderer, Byte(fill.r), Byte(fill.g), Byte(fill.b), Byte(fill.a));
                SDL_RenderClear(_renderer);
                // The layer's corner is passed as the offset, so a sprite on the area's left edge
                // lands at x = 0 of the texture.
                for (auto* s : layer.sprites) DrawSprite(*s, layout, layer.area.x, layer.area.y);
                // Must come before the target is switched back, because it reads the pixels of the
                // current target.
                if (!layer.opaque) CutIntoPieces(layer);
                SDL_SetRenderTarget(_renderer, nullptr);
                SDL_SetTextureBlendMode(layer.texture, layer.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                // The texture now stands for the sprites. A layer without one keeps the pointers,
                // and DrawLayer draws them singly until the next rebuild.
                layer.sprites.clear();
            } else {
                layer.cached = false;
            }
        }
        _layers.push_back(std::move(layer));
        i = j;
    }
    // The distinct static orders, which RunSignature reads; they must be filled before it is
    // called just below.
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

// Says where static runs begin, so that PrepareWorld can tell whether a change among the other
// drawables really alters the layers. Static orders 0, 5 and 7 with separators 5 and 10 give
// false, false, true; a further separator at 6 gives the same, so no rebuild follows.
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

// Splits a blended layer into strips, so that DrawLayer can skip its clear parts and copy its
// opaque ones unblended. The layer's texture must be the current render target.
void SdlRenderer::CutIntoPieces(Layer& layer) {
    const int w = layer.area.w, h = layer.area.h;
    // One band of pieces at a time, so that the layer is never read back whole.
    std::vector<Uint32> band(static_cast<size_t>(w) * kLayerPiece);
    // 0 clear, 1 opaque, 2 mixed.
    auto kind = [&](int x0, int x1, int rows) {
        // A cell starts as both and loses each quality at the first pixel against it; once both
        // are gone it is mixed and the remaining rows need no reading.
        bool clear = true, opaque = true;
        for (int y = 0; y < rows && (clear || opaque); ++y)
            for (int x = x0; x < x1; ++x) {
                Uint32 a = band[static_cast<size_t>(y) * w + x] >> 24;
                clear = clear && a == 0;
                opaque = opaque && a == 255;
            }
        return clear ? 0 : opaque ? 1 : 2;
    };
    std::vector<Piece> pieces;
    for (int y = 0; y < h; y += kLayerPiece) {
        const int y1 = std::min(h, y + kLayerPiece);
        SDL_Rect rows{0, y, w, y1 - y};
        // On a failed read nothing has been stored in the layer yet, so it is simply blended
        // whole.
        if (SDL_RenderReadPixels(_renderer, &rows, SDL_PIXELFORMAT_ARGB8888, band.data(), w * 4) != 0) return;
        int start = -1, startKind = 0;
        // Neighbouring cells of one kind join into a strip, and one step past the right edge, with
        // kind -1, closes the last. Cells 1, 1, 0, 2 give an opaque strip two cells wide and a
        // mixed one of a single cell; the clear cell gets none.
        for (int x = 0;; x += kLayerPiece) {
            const int k = x < w ? kind(x, std::min(w, x + kLayerPiece), y1 - y) : -1;
            if (start >= 0 && k != startKind) {
                pieces.push_back({{start, y, std::min(w, x) - start, y1 - y}, startKind == 1});
                start = -1;
            }
            if (k > 0 && start < 0) start = x, startKind = k;
            if (k < 0) break;
        }
    }
    // Past a point the calls cost more than the blending they save.
    constexpr size_t kMaxPieces = 96;
    if (pieces.size() > kMaxPieces) return;
    layer.pieces = std::move(pieces);
    layer.inPieces = true;
}

// Draws a layer in pieces, as one texture, or sprite by sprite when it has none. within only
// spares calls for pieces that lie outside it; cutting at its edge is left to the clip the caller
// has set.
void SdlRenderer::DrawLayer(const Layer& layer, int offsetX, int offsetY, const SDL_Rect* within) {
    if (layer.texture && layer.inPieces) {
        for (const Piece& piece : layer.pieces) {
            SDL_Rect to{layer.area.x + piece.rect.x - offsetX, layer.area.y + piece.rect.y - offsetY, piece.rect.w,
                        piece.rect.h};
            if (within && !SDL_HasIntersection(&to, within)) continue;
            SDL_SetTextureBlendMode(layer.texture, piece.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(_renderer, layer.texture, &piece.rect, &to);
        }
        return;
    }
    if (layer.texture) {
        SDL_Rect to{layer.area.x - offsetX, layer.area.y - offsetY, layer.area.w, layer.area.h};
        SDL_RenderCopy(_renderer, layer.texture, nullptr, &to);
        return;
    }
    // _layersLayout equals the current layout by now, since PrepareWorld rebuilds the layers when
    // the two differ.
    for (auto* s : layer.sprites) DrawSprite(*s, _layersLayout, offsetX, offsetY);
}

// Collects what the frame draws and brings the layers up to date. It must run before OpaqueCover
// and DrawWorld, which read _layers and _items. With useTileCache off, static sprites are drawn
// one by one among the others.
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

    if (!_statics.empty()) {
        std::vector<int> separators;
        // Comparing with the last entry is enough to drop repeats because _items has just been
        // sorted by order.
        for (auto& item : _items)
            if (separators.empty() || separators.back() != item.order) separators.push_back(item.order);
        // The layers outlive moving sprites and changing labels; they go stale when the static
        // sprites' revision, the layout, the background or the split into runs changes.
        bool stale = !_layersValid || _layersRevision != _registry.StaticRevision() || !(_layersLayout == layout) ||
                     !(_layersBackground == backgroundColor) || RunSignature(separators) != _layersSignature;
        if (stale) RebuildLayers(layout, separators);
    } else if (_layersValid) {
        // With no static sprites left, old layers would still be drawn by DrawWorldIn, so they are
        // freed.
        FreeLayers();
    }
}

// The part of the view that the opaque layer will overwrite, which Draw leaves uncleared. It is
// empty unless that layer has a texture, since sprites drawn singly may leave gaps with the
// background showing.
SDL_Rect SdlRenderer::OpaqueCover(const ScreenLayout& layout) const {
    SDL_Rect covered{0, 0, 0, 0};
    if (_layers.empty() || !_layers.front().opaque || !_layers.front().texture) return covered;
    SDL_Rect view{layout.viewX, layout.viewY, layout.viewWidth, layout.viewHeight};
    SDL_IntersectRect(&_layers.front().area, &view, &covered);
    return covered;
}

// Returns the layers flattened into one picture, made at the first request after a rebuild, or
// null when they cannot be. A single layer gains nothing: it is one copy already.
SDL_Texture* SdlRenderer::Composite() {
    if (!useComposite || !_software || !_layersValid || _layers.size() < 2) return nullptr;
    // The answer is remembered even when it is null, so a failed attempt is not repeated in each
    // frame.
    if (_compositeTried) return _composite;
    _compositeTried = true;
    const Layer& ground = _layers.front();
    if (!ground.opaque || !ground.texture) return nullptr;
    // Each upper layer needs a texture and must lie wholly within the ground; whatever stuck out
    // would be cut off by the composite's edges.
    for (size_t i = 1; i < _layers.size(); ++i) {
        const Layer& upper = _layers[i];
        SDL_Rect inside;
        if (!upper.texture || !SDL_IntersectRect(&upper.area, &ground.area, &inside) ||
            !SDL_RectEquals(&inside, &upper.area))
            return nullptr;
    }
    _composite = SDL_CreateTexture(_renderer, _opaqueFormat, SDL_TEXTUREACCESS_TARGET, ground.area.w, ground.area.h);
    if (!_composite) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, _composite);
    SDL_RenderSetClipRect(_renderer, nullptr);
    // The blends a frame would make, into a target of the screen's own format.
    for (const Layer& layer : _layers) DrawLayer(layer, ground.area.x, ground.area.y);
    // The clip is not restored here: DrawWorld and DrawWorldIn each set theirs before they draw.
    SDL_SetRenderTarget(_renderer, target);
    SDL_SetTextureBlendMode(_composite, SDL_BLENDMODE_NONE);
    return _composite;
}

// The areas where moving sprites and labels break up the composite, with no two overlapping. No
// value means there are too many to be worth it; an empty list means the composite alone makes the
// picture.
std::optional<std::vector<SDL_Rect>> SdlRenderer::DrawableBounds(const ScreenLayout& layout) {
    // Past a few, drawing everything once beats drawing it clipped over each rectangle.
    if (_items.size() > kMaxCompositeDrawables) return std::nullopt;
    std::vector<SDL_Rect> bounds;
    // Kept parallel to _items, one box for each including empty ones, because DrawWorldIn looks
    // them up by the same index.
    _itemBounds.clear();
    for (const Item& item : _items) {
        SDL_Rect b;
        if (item.sprite) {
            const SpriteRenderer& s = *item.sprite;
            b = Bounds(Place(s, _atlasTexture ? _atlas.Find(s.sprite) : nullptr, layout));
        } else {
            // A label is drawn about its point, whatever its anchor: a box twice its size holds it.
            const TextMesh& t = *item.text;
            Vec2 p = layout.WorldToScreen(t.transform().Position().XY());
            Vec2 size = _text.Measure(t.text, static_cast<int>(std::lround(t.size * layout.PixelsPerUnit())), true);
            // A label measuring 40 x 10 at (100, 50) gets x = 60, y = 40, width 81 and height 21,
            // which holds it whether it runs left, right or both ways from its point.
            b = {static_cast<int>(std::floor(p.x - size.x)), static_cast<int>(std::floor(p.y - size.y)),
                 static_cast<int>(std::ceil(2 * size.x)) + 1, static_cast<int>(std::ceil(2 * size.y)) + 1};
        }
        // A pixel more all round, for SDL's own rounding of edges.
        b = {b.x - 1, b.y - 1, b.w + 2, b.h + 2};
        _itemBounds.push_back(b);
        // The margin has just added 2 to each side, so a drawable with no extent measures exactly
        // 2 here and is left out.
        if (b.w > 2 && b.h > 2) bounds.push_back(b);
    }
    // Overlapping rectangles merged, so that no pixel is drawn over twice.
    for (bool merged = true; merged;) {
        // The search restarts after each merge, since the grown rectangle may now touch one that
        // was passed before. Each merge removes a rectangle, so it ends.
        merged = false;
        for (size_t i = 0; i < bounds.size() && !merged; ++i)
            for (size_t j = i + 1; j < bounds.size() && !merged; ++j)
                if (SDL_HasIntersection(&bounds[i], &bounds[j])) {
                    SDL_UnionRect(&bounds[i], &bounds[j], &bounds[i]);
                    bounds.erase(bounds.begin() + static_cast<long>(j));
                    merged = true;
                }
    }
    return bounds;
}

// Copies the composite where nothing moves, and redraws layers and drawables only inside the
// rectangles that something touches. Without a composite, or with too many drawables, the whole
// clip is drawn the ordinary way.
void SdlRenderer::DrawWorld(const ScreenLayout& layout, const SDL_Rect& clip) {
    SDL_Texture* composite = Composite();
    if (!composite) return DrawWorldIn(layout, clip);
    auto bounds = DrawableBounds(layout);
    if (!bounds) return DrawWorldIn(layout, clip);
    ++_compositeFrames;
    const SDL_Rect& area = _layers.front().area;
    std::vector<SDL_Rect> touched;
    for (const SDL_Rect& b : *bounds) {
        SDL_Rect in;
        if (SDL_IntersectRect(&b, &clip, &in)) touched.push_back(in);
    }
    SDL_Rect shown;
    if (SDL_IntersectRect(&area, &clip, &shown)) {
        SDL_RenderSetClipRect(_renderer, &clip);
        // The touched rectangles are left out because DrawWorldIn paints them anew, starting from
        // the opaque ground.
        for (const SDL_Rect& piece : Subtract(shown, touched)) {
            SDL_Rect from{piece.x - area.x, piece.y - area.y, piece.w, piece.h};
            SDL_RenderCopy(_renderer, composite, &from, &piece);
        }
    }
    for (const SDL_Rect& r : touched) DrawWorldIn(layout, r, true);
    // DrawWorldIn leaves the clip on the last small rectangle, so the full one is set again.
    SDL_RenderSetClipRect(_renderer, &clip);
}

// Merges two sorted lists, layers and items, in sorting order. Layers with top orders 5 and 12 and
// items at 5 and 10 come out as layer, item, item, layer. onlyTouching needs the boxes
// DrawableBounds has made from the same _items.
void SdlRenderer::DrawWorldIn(const ScreenLayout& layout, const SDL_Rect& clip, bool onlyTouching) {
    size_t nextLayer = 0;
    SDL_RenderSetClipRect(_renderer, &clip);

    for (size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        while (nextLayer < _layers.size() && _layers[nextLayer].topOrder <= item.order)
            DrawLayer(_layers[nextLayer++], 0, 0, onlyTouching ? &clip : nullptr);
        // Tested only after the layers below have been drawn, so a skipped item still lets them
        // take their turn.
        if (onlyTouching && !SDL_HasIntersection(&_itemBounds[i], &clip)) continue;
        if (item.sprite)
            DrawSprite(*item.sprite, layout, 0, 0);
        else
            DrawTextMesh(*item.text, layout);
    }
    while (nextLayer < _layers.size()) DrawLayer(_layers[nextLayer++], 0, 0, onlyTouching ? &clip : nullptr);
}

// Draws the canvas nodes in the order given, later ones over earlier ones, and leaves the renderer
// without a clip. OpaquePanels predicts what the plain images here cover, so a change to how they
// are filled has to be made there too.
void SdlRenderer::DrawCanvases(const ScreenLayout& layout, const std::vector<ui::UiNode>& nodes) {
    SDL_Rect view{layout.viewX, layout.viewY, layout.viewWidth, layout.viewHeight};
    auto* events = _world.Service<EventSystem>();
    Button* focused = events ? events->Focused() : nullptr;
    std::optional<SDL_FRect> focusBox;
    float focusPixel = 1;
    for (const ui::UiNode& node : nodes) {
        if (!node.rect || node.alpha <= 0) continue;
        Vec2 res = node.canvas->Resolution();
        auto toScreen = [&](Rect r) {
            // Canvas y runs upward and screen y downward, so the corner at yMax becomes the top
            // left one.
            Vec2 a = layout.CanvasToScreen({r.xMin, r.yMax}, res), b = layout.CanvasToScreen({r.xMax, r.yMin}, res);
            return SDL_FRect{a.x, a.y, b.x - a.x, b.y - a.y};
        };
        if (node.clipped) {
            SDL_FRect c = toScreen(node.clip);
            SDL_Rect clip{static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)),
                          static_cast<int>(std::lround(c.w)), static_cast<int>(std::lround(c.h))};
            // Cut to the view as well, so that nothing spills into the letterbox bars. A node with
            // no clip left is skipped before the focus check, so a focused control scrolled out of
            // sight gets no frame.
            SDL_IntersectRect(&clip, &view, &clip);
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(_renderer, &clip);
        } else {
            SDL_RenderSetClipRect(_renderer, &view);
        }
        SDL_FRect box = toScreen(node.rect->CanvasRect());
        GameObject& o = *node.object;
        // Only remembered here: the frame is drawn after the loop, or later nodes would cover it.
        if (focused && &focused->gameObject() == &o) {
            focusBox = box;
            focusPixel = static_cast<float>(layout.viewHeight) / res.y;
        }
        if (auto* image = o.GetComponent<Image>(); image && image->enabled()) {
            Color c = image->color;
            std::string_view sprite = image->sprite;
            // A pressed button shows its pressed sprite, or darkens to 78 per cent when it has
            // none; one that cannot be used darkens as much and is half transparent. These looks
            // replace the plain ones, which is why OpaquePanels passes over enabled buttons.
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
            // A picture takes precedence over the sprite; when its texture cannot be made, the
            // node falls back to its sprite or plain colour.
            if (pictureTexture) {
                const Picture& pic = *image->picture;
                const SDL_FRect dst = image->preserveAspect ? FitAspect(box, pic.width, pic.height) : box;
                SDL_SetTextureColorMod(pictureTexture, Byte(c.r), Byte(c.g), Byte(c.b));
                SDL_SetTextureAlphaMod(pictureTexture, Byte(c.a));
                SDL_RenderCopyF(_renderer, pictureTexture, nullptr, &dst);
            } else if (sprite.empty() || !frame) {
                // A name the atlas lacks gets its placeholder colour, tinted; with no name the
                // image is a plain panel in its own colour.
                if (!sprite.empty()) c = Times(Placeholder(std::string(sprite)), c);
                SDL_FRect fill = box;
                fill.w *= std::clamp(image->fillAmount, 0.0f, 1.0f);
                FillRect(fill, c);
            } else {
                SDL_Rect src{frame->x, frame->y, frame->w, frame->h};
                SDL_FRect dst = image->preserveAspect ? FitAspect(box, frame->w, frame->h) : box;
                float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                // Source and target are cut by the same share, so a bar is revealed from the left
                // instead of squeezed. At 0.25, a source 64 wide gives 16 and a target 200 wide
                // gives 50.
                if (fill < 1) {
                    src.w = std::max(0, static_cast<int>(std::lround(src.w * fill)));
                    dst.w *= fill;
                }
                if (src.w > 0) {
                    SetTint(c);
                    DrawCanvasPicture(image, src, dst);
                }
            }
        }
        if (auto* text = o.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
            Color c = text->color;
            c.a *= node.alpha;
            int px = static_cast<int>(std::lround(text->fontSize * layout.viewHeight / res.y));
            // The alignment's number is read as rows of three: 5 gives column 2 and row 1.
            int a = static_cast<int>(text->alignment);
            _text.Draw(text->text, box, {a % 3, a / 3}, px, text->bold, c, true);
        }
    }
    // The last node may have left a narrower clip, which would cut the focus frame.
    SDL_RenderSetClipRect(_renderer, &view);
    if (focusBox) DrawFocusFrame(*focusBox, focusPixel);
    SDL_RenderSetClipRect(_renderer, nullptr);
}

// A frame round the focused control, over everything: a bright band between two dark lines, so
// it reads on light and dark faces alike. unit is screen pixels per canvas pixel.
void SdlRenderer::DrawFocusFrame(SDL_FRect box, float unit) {
    // outset is how far the ring's outer edge lies from the box and width how thick it is inward,
    // both in canvas pixels. The three rings fill 13 to 11, 11 to 5 and 5 to 3, so 3 pixels round
    // the control stay free. Each line is at least one screen pixel thick, however small the view.
    auto ring = [&](float outset, float width, Color c) {
        SDL_FRect r{box.x - outset * unit, box.y - outset * unit, box.w + 2 * outset * unit, box.h + 2 * outset * unit};
        float w = std::max(1.0f, width * unit);
        FillRect({r.x, r.y, r.w, w}, c);
        FillRect({r.x, r.y + r.h - w, r.w, w}, c);
        FillRect({r.x, r.y, w, r.h}, c);
        FillRect({r.x + r.w - w, r.y, w, r.h}, c);
    };
    ring(13, 2, {0.02f, 0.04f, 0.06f, 0.95f});
    ring(11, 6, {0.55f, 0.95f, 1.0f, 1});
    ring(5, 2, {0.02f, 0.04f, 0.06f, 0.95f});
}

namespace {

// Fills with the draw colour and blend mode the caller has set.
void FillExcept(SDL_Renderer* renderer, const SDL_Rect& r, const std::vector<SDL_Rect>& holes) {
    for (const SDL_Rect& piece : Subtract(r, holes)) SDL_RenderFillRect(renderer, &piece);
}

// The pixels a plain panel surely writes, whatever SDL makes of its float rectangle's edges.
SDL_Rect InnerPixels(const SDL_FRect& f) {
    // Errs inward, because a pixel wrongly counted as covered would be left unpainted, while one
    // too few is merely painted twice. For x = 10.4 and width 100.7, x0 is 12; the right edge is
    // the lesser of 111 and 10 + 100, less 1, so 109, and the width is 97.
    int x0 = static_cast<int>(std::ceil(f.x)) + 1, y0 = static_cast<int>(std::ceil(f.y)) + 1;
    int x1 = std::min(static_cast<int>(std::floor(f.x + f.w)), static_cast<int>(f.x) + static_cast<int>(f.w)) - 1;
    int y1 = std::min(static_cast<int>(std::floor(f.y + f.h)), static_cast<int>(f.y) + static_cast<int>(f.h)) - 1;
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// Finds the parts of the view that canvas panels will hide completely, so that Draw neither clears
// them nor draws the world there. A panel must be unclipped and opaque in both its colour and its
// node's alpha.
std::vector<SDL_Rect> SdlRenderer::OpaquePanels(const ScreenLayout& layout,
                                                const std::vector<ui::UiNode>& nodes) const {
    std::vector<SDL_Rect> panels;
    SDL_Rect view{layout.viewX, layout.viewY, layout.viewWidth, layout.viewHeight};
    for (const ui::UiNode& node : nodes) {
        if (!node.rect || node.clipped || node.alpha < 1) continue;
        auto* image = node.object->GetComponent<Image>();
        // DrawCanvases fills exactly these, unblended: one colour, no picture, no button's looks.
        if (!image || !image->enabled() || !image->sprite.empty() || image->color.a < 1 || image->fillAmount < 1 ||
            (image->picture && !image->picture->Empty()))
            continue;
        if (auto* button = node.object->GetComponent<Button>(); button && button->enabled()) continue;
        Rect r = node.rect->CanvasRect();
        Vec2 res = node.canvas->Resolution();
        Vec2 a = layout.CanvasToScreen({r.xMin, r.yMax}, res), b = layout.CanvasToScreen({r.xMax, r.yMin}, res);
        // At least 4096 pixels must show within the view: 64 x 64 just qualifies, 40 x 100 does
        // not.
        SDL_Rect inner = InnerPixels({a.x, a.y, b.x - a.x, b.y - a.y}), shown;
        // Big ones only: a small one saves little and adds bands to every fill.
        if (SDL_IntersectRect(&inner, &view, &shown) && shown.w * shown.h >= 64 * 64) panels.push_back(shown);
    }
    return panels;
}

void SdlRenderer::Draw(const ScreenLayout& layout) {
    DropDeadPictures();
    DropUnusedHudEntries();
    // The layers first (a rebuild draws into their own textures): the opaque layer's area is
    // then not cleared at all, since the layer's copy replaces every pixel of it.
    PrepareWorld(layout);
    // Valid only after PrepareWorld, which may have replaced the layers.
    SDL_Rect covered = OpaqueCover(layout);
    SDL_Rect output{0, 0, layout.outputWidth, layout.outputHeight};
    SDL_Rect view{layout.viewX, layout.viewY, layout.viewWidth, layout.viewHeight};
    // Collected once and used for both the panels and the canvases, so the areas left unpainted
    // match what is drawn over them later.
    const std::vector<ui::UiNode> nodes = ui::CollectAll(_world);
    const std::vector<SDL_Rect> panels = OpaquePanels(layout, nodes);
    std::vector<SDL_Rect> holes = panels;
    holes.push_back(covered);
    // A clip left from earlier drawing would cut the fills below.
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, Byte(barColor.r), Byte(barColor.g), Byte(barColor.b), 255);
    if (backgroundColor == barColor) {
        // With nothing to leave out, a single clear does the whole output.
        if (panels.empty() && (covered.w <= 0 || covered.h <= 0))
            SDL_RenderClear(_renderer);
        else
            FillExcept(_renderer, output, holes);
    } else {
        // The bars and the view differ in colour, so they are filled apart. The holes all lie
        // within the view and matter only to the second fill.
        FillExcept(_renderer, output, {view});
        SDL_SetRenderDrawColor(_renderer, Byte(backgroundColor.r), Byte(backgroundColor.g), Byte(backgroundColor.b),
                               255);
        FillExcept(_renderer, view, holes);
    }
    // The world only where the panels leave it to be seen.
    std::vector<SDL_Rect> seen = Subtract(view, panels);
    // When panels hide the whole view, the world is not drawn at all.
    if (!seen.empty()) {
        // SDL clips to one rectangle, so the visible pieces are joined into the box around them. A
        // panel over the left 300 pixels of a 1280-wide view leaves a clip 980 wide; one in the
        // middle leaves the clip as large as the view.
        SDL_Rect clip = seen.front();
        for (const SDL_Rect& r : seen) SDL_UnionRect(&clip, &r, &clip);
        DrawWorld(layout, clip);
    }
    DrawCanvases(layout, nodes);
}

}  // namespace platform
