// hm_scene_view: draws the small scene (builder shapes under lights) on a
// headless OpenGL ES device and writes it as a PPM picture.
//   hm_scene_view [--out <file>] [--width <n>] [--height <n>]
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Tools/SceneView/SceneView.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage(FILE* out, int code) {
    fprintf(out,
            "usage: hm_scene_view [--out <file>] [--width <n>] [--height <n>]\n"
            "Draws a box, a disc, a cylinder and a quad under three lights and writes the picture as PPM\n"
            "(default scene.ppm, %u x %u).\n",
            SCENE_VIEW_WIDTH, SCENE_VIEW_HEIGHT);
    return code;
}

bool ParseSize(const char* text, uint32_t* value) {
    char* end = nullptr;
    const unsigned long n = strtoul(text, &end, 10);
    if (!*text || *end || n < 16 || n > 4096)
        return false;
    *value = uint32_t(n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "scene.ppm";
    uint32_t width = SCENE_VIEW_WIDTH, height = SCENE_VIEW_HEIGHT;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!strcmp(arg, "--help") || !strcmp(arg, "-h"))
            return Usage(stdout, 0);
        if (i + 1 >= argc)
            return Usage(stderr, 2);
        if (!strcmp(arg, "--out"))
            out = argv[++i];
        else if (!strcmp(arg, "--width") && ParseSize(argv[i + 1], &width))
            ++i;
        else if (!strcmp(arg, "--height") && ParseSize(argv[i + 1], &height))
            ++i;
        else
            return Usage(stderr, 2);
    }
    GlDdiSetHeadless(true);
    GlDdiInstall();
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!device) {
        fprintf(stderr, "hm_scene_view: no OpenGL ES 3 device on the headless EGL display\n");
        return 1;
    }
    std::vector<uint32_t> pixels;
    SceneViewRender(device, width, height, &pixels);
    GrDevClose(device);
    if (!SceneViewWritePpm(out, width, height, pixels)) {
        fprintf(stderr, "hm_scene_view: cannot write %s\n", out.c_str());
        return 1;
    }
    printf("wrote %s (%u x %u)\n", out.c_str(), width, height);
    return 0;
}
