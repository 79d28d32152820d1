/* Counts the pixels a run of the game writes to the screen, for scripts/overdraw: loaded with
 * LD_PRELOAD, it sees every SDL draw call the game makes and adds the area of its destination
 * rectangle, clipped to the clip rectangle and the output, when it draws into the screen (not
 * into a texture: the renderer's cached layers are made there once). A turned sprite counts its
 * unturned rectangle (the game turns by quarters), a clear the whole output. At exit it writes,
 * over the frames presented after the first OVERDRAW_SKIP ones (default 0), the mean of the
 * pixels written per frame divided by the output's pixels, to OVERDRAW_OUT (default stderr).
 * OVERDRAW_LIST=N lists the draws of the Nth frame there too, to see where the pixels go. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

static double frameWritten, totalWritten, outputPixels;
static long frames, counted, skip = -1, list = -2;
static char listed[1 << 16];
static size_t listedLength;

static SDL_Rect Truncated(const SDL_FRect* f) {
    SDL_Rect r = {(int)f->x, (int)f->y, (int)f->w, (int)f->h};
    return r;
}

static void Count(SDL_Renderer* renderer, const SDL_Rect* dst, const char* call) {
    if (SDL_GetRenderTarget(renderer)) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Rect out = {0, 0, w, h}, area = dst ? *dst : out, clip;
    if (!SDL_IntersectRect(&area, &out, &area)) return;
    SDL_RenderGetClipRect(renderer, &clip);
    if (dst && !SDL_RectEmpty(&clip) && !SDL_IntersectRect(&area, &clip, &area)) return;
    frameWritten += (double)area.w * area.h;
    if (list == -2) list = getenv("OVERDRAW_LIST") ? atol(getenv("OVERDRAW_LIST")) : -1;
    if (frames == list && listedLength + 96 < sizeof listed)
        listedLength += (size_t)snprintf(listed + listedLength, sizeof listed - listedLength, "%s %d,%d %dx%d\n", call,
                                         area.x, area.y, area.w, area.h);
    outputPixels = (double)w * h;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
    Count(r, dst, "copy");
    return NEXT(SDL_RenderCopy)(r, t, src, dst);
}
int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
    SDL_Rect d;
    if (dst) d = Truncated(dst);
    Count(r, dst ? &d : NULL, "copyf");
    return NEXT(SDL_RenderCopyF)(r, t, src, dst);
}
int SDL_RenderCopyEx(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst, const double angle,
                     const SDL_Point* centre, const SDL_RendererFlip flip) {
    Count(r, dst, "copyex");
    return NEXT(SDL_RenderCopyEx)(r, t, src, dst, angle, centre, flip);
}
int SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, const double angle,
                      const SDL_FPoint* centre, const SDL_RendererFlip flip) {
    SDL_Rect d;
    if (dst) d = Truncated(dst);
    Count(r, dst ? &d : NULL, "copyexf");
    return NEXT(SDL_RenderCopyExF)(r, t, src, dst, angle, centre, flip);
}
int SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    Count(r, rect, "fill");
    return NEXT(SDL_RenderFillRect)(r, rect);
}
int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
    SDL_Rect d;
    if (rect) d = Truncated(rect);
    Count(r, rect ? &d : NULL, "fillf");
    return NEXT(SDL_RenderFillRectF)(r, rect);
}
int SDL_RenderFillRects(SDL_Renderer* r, const SDL_Rect* rects, int n) {
    for (int i = 0; i < n; ++i) Count(r, &rects[i], "fills");
    return NEXT(SDL_RenderFillRects)(r, rects, n);
}
int SDL_RenderFillRectsF(SDL_Renderer* r, const SDL_FRect* rects, int n) {
    for (int i = 0; i < n; ++i) {
        SDL_Rect d = Truncated(&rects[i]);
        Count(r, &d, "fillsf");
    }
    return NEXT(SDL_RenderFillRectsF)(r, rects, n);
}
int SDL_RenderClear(SDL_Renderer* r) {
    Count(r, NULL, "clear");
    return NEXT(SDL_RenderClear)(r);
}
void SDL_RenderPresent(SDL_Renderer* r) {
    if (skip < 0) skip = getenv("OVERDRAW_SKIP") ? atol(getenv("OVERDRAW_SKIP")) : 0;
    if (frames++ >= skip && outputPixels > 0) {
        totalWritten += frameWritten / outputPixels;
        ++counted;
    }
    frameWritten = 0;
    NEXT(SDL_RenderPresent)(r);
}

__attribute__((destructor)) static void Report(void) {
    const char* path = getenv("OVERDRAW_OUT");
    FILE* out = path ? fopen(path, "w") : stderr;
    if (!out) return;
    fprintf(out, "frames %ld counted %ld pixels-written-per-screen-pixel %.3f\n", frames, counted,
            counted ? totalWritten / counted : 0.0);
    fputs(listed, out);
    if (out != stderr) fclose(out);
}
