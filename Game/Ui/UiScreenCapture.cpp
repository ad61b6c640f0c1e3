// Screenshots (see UiScreenCapture.h).
#include "Game/Ui/UiScreenCapture.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Path.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Text/Text.h"
#include "Game/Comm/CommCli.h"
#include "Game/Main/MainInst.h"
#include "Game/Param/Param.h"

#include <cstring>

namespace {

// The OpenGL ES device reads pixels back in this order, so the capture is
// a plain copy.
constexpr uint32_t kCaptureFormat = GR_FORMAT_A8B8G8R8;

UiScreenHooks s_hooks;
const char16_t* s_userDataFolder;  // null: the shell's
bool s_waitComplete;
bool s_uiHidden;
uint32_t s_savedTextureDetail;
TArray<uint8_t> s_pixels;

const char16_t* UserDataFolder() {
    return s_userDataFolder ? s_userDataFolder : MainInstGetUserDataFolder();
}

bool HaveDevice() {
    return GrDevGetDefaultId() != DDI_INVALID_ID;
}

void ShowInChat(uint32_t textId, const char16_t path[]) {
    if (!path) {
        CommCliShowMessage(UI_SCREEN_CHAT_CHANNEL, TextEncodeId(textId));
        return;
    }
    char16_t literal[MAX_PATH];
    StrCopy(literal, path, MAX_PATH);
    TextCleanLiteral(literal);
    CommCliShowMessage(UI_SCREEN_CHAT_CHANNEL, TextEncode(textId, {TextParam::Str(TEXT_PARAM_LITERAL1, literal)}));
}

// Writes the picture, read back in the device's own byte order (A8B8G8R8,
// which the JPEG writer takes as it is): as JPEG unless the option "bmp" is
// given, else (or when the JPEG write fails) as a 24-bit BMP beside it. The
// path it was written under, or false.
bool WritePicture(char16_t path[], unsigned chars, ImgLevelTable bits, Coord2u dims) {
    if (!ParamGetFlag(PARAM_FLAG_BMP)) {
        // The alpha of a read-back picture means nothing; the JPEG writer
        // leaves it out.
        if (GrImageWriteFile(path, bits, nullptr, kCaptureFormat, dims, 1))
            return true;
        LogWrite(LOG_ERROR, u"Screenshot: cannot write %s as JPEG; trying BMP", path);
    }
    if (!PathSetExt(path, path, u".bmp", chars))
        return false;
    ImgLevelTable rgb = GrImageAlloc(GR_FORMAT_R8G8B8, dims, 1, nullptr);
    ASSERTMSG(rgb && rgb[0], "dstBits && dstBits[0]");
    bool written = GrImageBlt(rgb, nullptr, GR_FORMAT_R8G8B8, bits, nullptr, kCaptureFormat, dims, 1, 0) &&
                   GrImageWriteFile(path, rgb, nullptr, GR_FORMAT_R8G8B8, dims, 1);
    GrImageFree(rgb);
    if (!written)
        LogWrite(LOG_ERROR, u"Screenshot: cannot write %s", path);
    return written;
}

void SaveToFile() {
    char16_t path[MAX_PATH];
    if (!UiScreenGetFileName(MAX_PATH, path)) {
        ShowInChat(UI_SCREEN_TEXT_NO_NAME, nullptr);
        return;
    }
    if (!HaveDevice())
        return;
    const Coord2u dims = {GrDevGetMetric(nullptr, GR_METRIC_WIDTH), GrDevGetMetric(nullptr, GR_METRIC_HEIGHT)};
    // The device's back buffer; its sides are far below this.
    if (!dims.x || !dims.y || dims.x > 16384 || dims.y > 16384)
        return;
    // The picture's memory is kept for the next capture: pictures come in
    // runs, and a fresh block would have its pages faulted in each time.
    s_pixels.SetCount(dims.x * dims.y * 4);
    uint8_t* level = s_pixels.Ptr();
    ImgLevelTable bits = &level;
    ASSERTMSG(bits[0], "srcBits[0]");
    GrDevCapture(nullptr, kCaptureFormat, dims.x, dims.y, bits[0]);
    if (WritePicture(path, MAX_PATH, bits, dims))
        ShowInChat(UI_SCREEN_TEXT_SAVED, path);
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

void UiScreenSetHooks(const UiScreenHooks* hooks) {
    s_hooks = hooks ? *hooks : UiScreenHooks{};
}

void UiScreenSetUserDataFolder(const char16_t folder[]) {
    s_userDataFolder = folder;
}

void UiScreenCaptureRequest(bool withUi) {
    if (s_waitComplete)
        return;
    if (!withUi) {
        s_uiHidden = true;
        if (s_hooks.showUi)
            s_hooks.showUi(false);
        if (s_hooks.showAgentViews)
            s_hooks.showAgentViews(false);
    }
    FrameShowCursor(false);
    if (s_hooks.raiseQuality)
        s_hooks.raiseQuality();
    if (HaveDevice()) {
        // Full-size textures for the picture: no level reduction.
        s_savedTextureDetail = GrDevGetMetric(nullptr, GR_METRIC_TEXTURE_LOD);
        GrDevSetModeMetric(nullptr, GR_MODE_FULLSCREEN, GR_METRIC_TEXTURE_LOD, 0);
        GrDevSetModeMetric(nullptr, GR_MODE_WINDOWED, GR_METRIC_TEXTURE_LOD, 0);
    }
    s_waitComplete = true;
}

bool UiScreenCapturePending() {
    return s_waitComplete;
}

void UiScreenCaptureSave() {
    ASSERTMSG(s_waitComplete, "s_waitComplete");
    SaveToFile();
    // Everything the request changed comes back, whatever the save did.
    if (s_uiHidden) {
        s_uiHidden = false;
        if (s_hooks.showUi)
            s_hooks.showUi(true);
        if (s_hooks.showAgentViews)
            s_hooks.showAgentViews(true);
    }
    FrameShowCursor(true);
    if (s_hooks.restoreQuality)
        s_hooks.restoreQuality();
    if (HaveDevice()) {
        GrDevSetModeMetric(nullptr, GR_MODE_FULLSCREEN, GR_METRIC_TEXTURE_LOD, s_savedTextureDetail);
        GrDevSetModeMetric(nullptr, GR_MODE_WINDOWED, GR_METRIC_TEXTURE_LOD, s_savedTextureDetail);
    }
    s_waitComplete = false;
}

unsigned UiScreenParseNumber(const char16_t fileName[]) {
    // "hm" + three digits + "." + a three-letter extension; the listing's
    // pattern lets other characters through where the digits stand.
    if (StrLen(fileName) != 9 || fileName[0] != u'h' || fileName[1] != u'm' || fileName[5] != u'.')
        return 0;
    if (!IsDigit(fileName[2]) || !IsDigit(fileName[3]) || !IsDigit(fileName[4]))
        return 0;
    return unsigned(fileName[2] - u'0') * 100 + unsigned(fileName[3] - u'0') * 10 + unsigned(fileName[4] - u'0');
}

unsigned UiScreenGetFileName(unsigned chars, char16_t path[]) {
    ASSERT(path && chars);
    path[0] = 0;
    const char16_t* base = UserDataFolder();
    if (!base || !base[0]) {
        LogWrite(LOG_ERROR, "Screenshot: no user data folder");
        return 0;
    }
    char16_t folder[MAX_PATH];
    if (!PathCombine(folder, base, UI_SCREEN_FOLDER, MAX_PATH)) {
        LogWrite(LOG_ERROR, u"Screenshot: the folder name under %s is too long", base);
        return 0;
    }
    const unsigned created = PathCreateDirectory(folder, PATH_CREATE_ALL_LEVELS);
    if (created != PATH_CREATE_OK && created != PATH_CREATE_DIR_EXISTS) {
        LogWrite(LOG_ERROR, u"Screenshot: cannot create the folder %s", folder);
        return 0;
    }

    char16_t pattern[MAX_PATH];
    if (!PathCombine(pattern, folder, u"hm???.???", MAX_PATH))
        return 0;
    TArray<PathFoundFile> found;
    PathFindFiles(&found, pattern, PATH_FIND_FILES);
    bool used[UI_SCREEN_NUMBER_LAST + 1] = {};
    unsigned largest = 0;
    for (unsigned i = 0; i < found.Count(); ++i) {
        const unsigned number = UiScreenParseNumber(PathGetFileName(found[i].path));
        used[number] = true;
        if (number > largest)
            largest = number;
    }
    unsigned number = largest + 1;
    if (number > UI_SCREEN_NUMBER_LAST) {
        number = 1;
        while (number <= UI_SCREEN_NUMBER_LAST && used[number])
            ++number;
        if (number > UI_SCREEN_NUMBER_LAST) {
            LogWrite(LOG_ERROR, u"Screenshot: every file name of %s is taken", folder);
            return 0;
        }
    }
    char16_t name[16];
    StrPrintf(name, 16, u"hm%03u.jpg", number);
    if (!PathCombine(path, folder, name, chars)) {
        path[0] = 0;
        return 0;
    }
    return 1;
}
