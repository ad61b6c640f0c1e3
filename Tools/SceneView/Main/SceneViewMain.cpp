// hm_scene_view: draws the small scene (builder shapes under lights), or an
// animated model instance with a linked child at a fixed clock, on a
// headless OpenGL ES device and writes it as a PPM picture.
//   hm_scene_view [--out <file>] [--width <n>] [--height <n>]
//                 [--content <folder>] [--model <file id>] [--child <file id> --key <n>] [--frames <n>]
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Tools/Content/ContentModel.h"
#include "Tools/SceneView/SceneView.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Parses the options, makes a headless device and draws either the fixed small scene or the chosen
// model into a pixel array, which is then written as a picture. With --content, StoreContent first
// fills a temporary archive and makes it the default one, so that the model and child paths made
// by IdPath can be found there. The device is closed on each way out after its creation, and the
// picture is written only after that.
int Usage(FILE* out, int code) {
    fprintf(out,
            "usage: hm_scene_view [--out <file>] [--width <n>] [--height <n>]\n"
            "                     [--content <folder>] [--model <file id>] [--child <file id> --key <n>]\n"
            "                     [--frames <n>]\n"
            "Draws a box, a disc, a cylinder and a quad under three lights and writes the picture as PPM\n"
            "(default scene.ppm, %u x %u). With --model it draws that model file instead, playing its first\n"
            "sequence for the given frames (default 120) of 1/60 s of model time, with the child linked at\n"
            "the action point of the key; --content stores every model description of the folder (such as\n"
            "Content/Models) in a temporary archive first.\n",
            SCENE_VIEW_WIDTH, SCENE_VIEW_HEIGHT);
    return code;
}

// Takes decimal, 0x hexadecimal and octal numbers up to 32 bits. Parsing in 64 bits makes a larger
// number such as 0x100000000 visible as too large instead of cutting it to 0. Zero passes here;
// the options for file ids refuse it themselves.
bool ParseNumber(const char* text, uint32_t* value) {
    char* end = nullptr;
    const unsigned long long n = strtoull(text, &end, 0);
    if (!*text || *end || n > 0xffffffffull)
        return false;
    *value = uint32_t(n);
    return true;
}

// Writes every model description of the folder into a new archive made the
// default one.
bool StoreContent(const std::string& folder) {
    // All descriptions are read before the archive is made, so a folder that cannot be read leaves
    // no temporary files behind.
    std::vector<ContentModel> models;
    std::string error;
    if (!ContentModelCollect(folder, &models, &error)) {
        fprintf(stderr, "hm_scene_view: %s\n", error.c_str());
        return false;
    }
    // The process id keeps the archives of runs at the same time apart.
    const std::string dir = "/tmp/hm_scene_view_" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
    const std::string path = dir + "/Hm.dat";
    // The path is plain ASCII, so widening it byte by byte gives correct UTF-16.
    const std::u16string wide(path.begin(), path.end());
    HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    if (!archive)
        return false;
    // From here on the archive is reached as the default one; the streams below are opened with a
    // null archive, and the local handle is no longer needed.
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));
    for (const ContentModel& model : models) {
        std::vector<uint8_t> bytes;
        if (!ContentModelWrite(model, &bytes, &error))
            continue;
        // Each model is stored under its own file id, the number that --model and --child take.
        if (HFile file = FileOpenStream(nullptr, model.fileId, 0, FILE_OPEN_WRITE, nullptr)) {
            FileWrite(file, bytes.data(), uint32_t(bytes.size()));
            HandleClose(HandleRecOf(file));
        }
    }
    return true;
}

// Converts a file id to the path form the model scene expects; the returned string holds its own
// copy of the local buffer.
std::u16string IdPath(uint32_t id) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(id, path);
    return path;
}

// Picture sides are decimal and run from 16 to 4096, so "0x100" is refused at the x. The value
// keeps its default when the text is refused.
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
    std::string content;
    uint32_t modelId = 0, childId = 0;
    SceneViewModelScene scene;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!strcmp(arg, "--help") || !strcmp(arg, "-h"))
            return Usage(stdout, 0);
        // Every option except help takes exactly one value, so this one test covers all the reads
        // of argv[i + 1] below.
        if (i + 1 >= argc)
            return Usage(stderr, 2);
        // The numeric options step over their value only when it is accepted. A bad one, such as
        // "--model 0", fails its condition, falls through the other names and reaches the usage
        // message.
        if (!strcmp(arg, "--out"))
            out = argv[++i];
        else if (!strcmp(arg, "--width") && ParseSize(argv[i + 1], &width))
            ++i;
        else if (!strcmp(arg, "--height") && ParseSize(argv[i + 1], &height))
            ++i;
        else if (!strcmp(arg, "--content"))
            content = argv[++i];
        else if (!strcmp(arg, "--model") && ParseNumber(argv[i + 1], &modelId) && modelId)
            ++i;
        else if (!strcmp(arg, "--child") && ParseNumber(argv[i + 1], &childId) && childId)
            ++i;
        else if (!strcmp(arg, "--key") && ParseNumber(argv[i + 1], &scene.childKey))
            ++i;
        else if (!strcmp(arg, "--frames") && ParseNumber(argv[i + 1], &scene.frames) && scene.frames <= 100000)
            ++i;
        else
            return Usage(stderr, 2);
    }
    // Headless mode is chosen before the driver is installed and the device is created, so no
    // window is needed.
    GlDdiSetHeadless(true);
    GlDdiInstall();
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!device) {
        fprintf(stderr, "hm_scene_view: no OpenGL ES 3 device on the headless EGL display\n");
        return 1;
    }
    // The archive must be in place before the model is rendered, since the model is looked up by
    // its path.
    if (!content.empty() && !StoreContent(content)) {
        GrDevClose(device);
        return 1;
    }
    std::vector<uint32_t> pixels;
    if (modelId) {
        // A child is used only together with a model; without --model the small scene is drawn and
        // --child has no effect.
        scene.model = IdPath(modelId);
        if (childId)
            scene.child = IdPath(childId);
        if (!SceneViewRenderModel(device, width, height, scene, &pixels)) {
            fprintf(stderr, "hm_scene_view: model %#x is not ready\n", modelId);
            GrDevClose(device);
            return 1;
        }
    } else {
        SceneViewRender(device, width, height, &pixels);
    }
    // The pixels are in ordinary memory by now, so the device is not needed for writing them.
    GrDevClose(device);
    if (!SceneViewWritePpm(out, width, height, pixels)) {
        fprintf(stderr, "hm_scene_view: cannot write %s\n", out.c_str());
        return 1;
    }
    printf("wrote %s (%u x %u)\n", out.c_str(), width, height);
    return 0;
}
