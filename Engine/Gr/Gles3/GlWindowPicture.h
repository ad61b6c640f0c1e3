// A kept copy of a whole-window opaque picture (a loading screen's
// backdrop), for Mesa's software rasteriser.
//
// There a picture stretched over the whole window costs several times a
// clear of it: every pixel samples and filters its texels. The same draw,
// frame after frame, gives the same pixels, so once it has been seen in two
// frames in a row it is drawn once into a window-size texture and from
// then on copied into the window. The copy is a plain row copy in the
// rasteriser when the texture has the window's layout: 8-bit BGRA (the
// window's format, see GlEgl.cpp) with its rows stored top first, as the
// window surface keeps them.
//
// The draw is told apart by a fingerprint of everything that decides its
// pixels (window size, program and its uniform values, the fragment block,
// sampler states, the textures and their contents' versions, vertices,
// indices and render states); any change draws the picture again.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>

namespace IGles3 {

struct GlContext;

struct GlWindowPicture {
    bool probed = false;
    bool usable = false;     // software rasteriser with BGRA textures
    uint64_t seen = 0;       // fingerprint of the last whole-window picture drawn
    uint64_t kept = 0;       // fingerprint of the kept copy (0: none)
    GLuint texture = 0;
    GLuint framebuffer = 0;
    int32_t width = 0, height = 0;
    uint32_t copies = 0;     // pictures put on the window from the copy (tests, counters)
};

// Tests turn the copy off to draw the same frames the plain way (on by
// default; it only ever applies on a software rasteriser).
void GlWindowPictureSetEnabled(bool enabled);

// Before a draw that writes every pixel of the window opaquely, with its
// fingerprint (0: cannot be kept) and the window's size. Puts the picture on
// the window from the kept copy (making the copy with `draw` when the same
// picture was also the last one seen) and answers true; false when the
// caller is to draw it as usual.
bool GlWindowPictureDraw(GlContext* context, uint64_t fingerprint, int32_t width, int32_t height,
                         const std::function<void()>& draw);

// A picture of the whole window that its caller draws in several draws (a
// backdrop of translucent models and panels), kept under the caller's
// fingerprint of everything that decides it: GlWindowPictureKeepWindow
// copies the window as drawn so far into the kept copy (true when kept);
// GlWindowPicturePut puts the copy kept under the fingerprint on the whole
// window in place of drawing it again, and answers false (the caller then
// draws) without one of the window's size, off a software rasteriser, or
// while a render target is bound. Both copies turn the rows upside down in
// the API's terms, so together they give the same picture, and the second
// is a plain row copy in the rasteriser.
bool GlWindowPictureKeepWindow(GlContext* context, uint64_t fingerprint, int32_t width, int32_t height);
bool GlWindowPicturePut(GlContext* context, uint64_t fingerprint, int32_t width, int32_t height);

// Lets the copy go (surface replaced, device destroyed); the context must
// be current.
void GlWindowPictureRelease(GlContext* context);

// FNV-1a over bytes, for fingerprints: 64 bits, as two pictures sharing
// one would show the wrong one.
uint64_t GlFingerprintAdd(uint64_t hash, const void* bytes, size_t size);
constexpr uint64_t kGlFingerprintStart = 0xcbf29ce484222325ull;

}  // namespace IGles3
