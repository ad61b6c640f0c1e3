// A kept copy of a whole-window opaque picture. See GlWindowPicture.h.
#include "Engine/Gr/Gles3/GlWindowPicture.h"

#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlTexture.h"

#include <GLES2/gl2ext.h>

namespace IGles3 {
namespace {

bool s_enabled = true;

// The unit textures are made on, which no sampler uses (as uploads do).
constexpr GLenum kMakingUnit = GL_TEXTURE0 + 15;

GLuint MakeTexture(GlContext* context, GLenum internalFormat, GLenum format, int32_t width, int32_t height) {
    GLuint texture = 0;
    glActiveTexture(kMakingUnit);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0 + context->textures.activeUnit);
    return texture;
}

GLuint MakeFramebuffer(GLuint texture) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return framebuffer;
}

// Makes the kept texture and turns the read framebuffer's picture upside
// down into it: its first row is then the window's top row, as the window
// surface stores it, so putting it back is a plain row copy. False when the
// driver refuses the target.
bool KeepFlipped(GlContext* context, GlWindowPicture& p, GLuint readFramebuffer, int32_t width, int32_t height) {
    p.texture = MakeTexture(context, GL_BGRA_EXT, GL_BGRA_EXT, width, height);
    p.framebuffer = MakeFramebuffer(p.texture);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return true;
}

// Draws the picture into a window-size texture, then turns it upside down
// into the kept one: its first row is then the window's top row, as the
// window surface stores it. False when the driver refuses either target.
bool MakeCopy(GlContext* context, GlWindowPicture& p, int32_t width, int32_t height,
              const std::function<void()>& draw) {
    const GLuint drawn = MakeTexture(context, GL_RGBA8, GL_RGBA, width, height);
    const GLuint drawnFramebuffer = MakeFramebuffer(drawn);
    bool made = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (made) {
        draw();
        made = KeepFlipped(context, p, drawnFramebuffer, width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &drawnFramebuffer);
    glDeleteTextures(1, &drawn);
    return made;
}

// Whether copies can be kept here; probed once.
bool Usable(GlContext* context) {
    GlWindowPicture& p = context->windowPicture;
    if (!p.probed) {
        // A copy cannot go onto a multisampled window.
        GLint sampleBuffers = 0;
        glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
        p.probed = true;
        p.usable = GlIsSoftwareRenderer() && GlHasExtension("GL_EXT_texture_format_BGRA8888") && sampleBuffers == 0;
    }
    return p.usable;
}

// Rows top first onto the window surface, which keeps them so too: the
// rasteriser copies them as they are.
void PutCopy(GlWindowPicture& p) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, p.framebuffer);
    glBlitFramebuffer(0, 0, p.width, p.height, 0, p.height, p.width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    ++p.copies;
}

}  // namespace

void GlWindowPictureSetEnabled(bool enabled) {
    s_enabled = enabled;
}

uint64_t GlFingerprintAdd(uint64_t hash, const void* bytes, size_t size) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        hash ^= b[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

bool GlWindowPictureDraw(GlContext* context, uint64_t fingerprint, int32_t width, int32_t height,
                         const std::function<void()>& draw) {
    GlWindowPicture& p = context->windowPicture;
    if (!s_enabled || fingerprint == 0 || context->framebufferBound || !Usable(context))
        return false;
    if (fingerprint != p.kept) {
        // Only a picture drawn again unchanged is worth keeping.
        if (fingerprint != p.seen) {
            p.seen = fingerprint;
            return false;
        }
        GlWindowPictureRelease(context);
        if (!MakeCopy(context, p, width, height, draw)) {
            GlWindowPictureRelease(context);
            p.usable = false;
            return false;
        }
        p.kept = fingerprint;
        p.width = width;
        p.height = height;
    }
    PutCopy(p);
    return true;
}

bool GlWindowPictureKeepWindow(GlContext* context, uint64_t fingerprint, int32_t width, int32_t height) {
    GlWindowPicture& p = context->windowPicture;
    if (!s_enabled || fingerprint == 0 || width <= 0 || height <= 0 || context->framebufferBound ||
        !Usable(context))
        return false;
    GlWindowPictureRelease(context);
    // A clear still put off is part of the picture.
    GlDevWindowColorNeeded(context);
    const bool made = KeepFlipped(context, p, 0, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!made) {
        GlWindowPictureRelease(context);
        p.usable = false;
        return false;
    }
    p.kept = fingerprint;
    p.width = width;
    p.height = height;
    return true;
}

bool GlWindowPicturePut(GlContext* context, uint64_t fingerprint, int32_t width, int32_t height) {
    GlWindowPicture& p = context->windowPicture;
    if (!s_enabled || fingerprint == 0 || fingerprint != p.kept || width != p.width || height != p.height ||
        context->framebufferBound || !Usable(context))
        return false;
    // The copy covers every pixel: a whole-window clear put off is unneeded.
    if (context->windowColorPending) {
        context->windowColorPending = false;
        ++context->windowColorClearsLeftOut;
    }
    PutCopy(p);
    return true;
}

void GlWindowPictureRelease(GlContext* context) {
    GlWindowPicture& p = context->windowPicture;
    if (p.framebuffer)
        glDeleteFramebuffers(1, &p.framebuffer);
    if (p.texture)
        glDeleteTextures(1, &p.texture);
    p.framebuffer = p.texture = 0;
    p.kept = 0;
    p.width = p.height = 0;
}

}  // namespace IGles3
