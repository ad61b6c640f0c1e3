// Arbitrary UTF-16 through the rich-text markup walk, with snippet and
// picture functions that record what they get, over a temporary archive
// holding one picture (file 1) and one file that is not a picture (file 2):
// no assertion fires, every snippet is offered a rect and a count it can
// use, and pictures never exceed the layout rect.
//
// Input: one control byte (snippet limit, rect, picture function, logging),
// then text: a byte below 0xF0 is that unit, 0xF0 and above takes the next
// two bytes as any unit (surrogates and the terminator included; the text
// ends at the first 0 unit).
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Controls/CtlTextMl.h"
#include "Engine/Gr/GrBuild.h"
#include "fuzz/FuzzTempFile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What one input shares with its callbacks, reached through args.ctl. limit and rect have no
// initialiser and must be set before Markup runs; the two counters start at zero.
struct Record {
    uint32_t limit;
    MathRect rect;
    size_t runs = 0;
    size_t pictures = 0;
};

// Stands in for text layout. On entry *count is the number of units offered, on return the number
// taken. With 5 offered and a limit of 3 it takes 3, moves the pen 3 to the right and leaves the
// other 2 to the walk.
void Snippet(const CtlTextMl::MarkupState&, const MathRect& rect, MathVec2* pen, MathRect* bounds, uint32_t* count,
             const char16_t* text, void* ctl) {
    auto* rec = static_cast<Record*>(ctl);
    // The comparison is negated so that a NaN edge fails too; y0 > y1 alone would let it through.
    if (*count == 0 || !(rect.y0 <= rect.y1))
        abort();
    // A limit of 0 makes n zero: nothing is read and zero units are reported as taken, and the
    // walk has to end even then.
    const uint32_t n = std::min(*count, rec->limit);
    for (uint32_t i = 0; i < n; ++i)
        if (text[i] == 0)
            abort();  // a run never reaches past the terminator
    pen->x += float(n);
    *bounds = {rect.x0, rect.y1 + pen->y - 10, rect.x0 + pen->x, rect.y1 + pen->y};
    *count = n;
    ++rec->runs;
}

void Picture(const CtlTextMl::MarkupState&, HGrMaterial, MathVec2, MathVec2 size, MathVec2, MathVec2, MathVec2,
             void* ctl) {
    auto* rec = static_cast<Record*>(ctl);
    // Each side counts as at least 1, so the 0 x 0 rect still admits a 1 x 1 picture. For the rect
    // {10, 20, 60, 40} the bounds are 50 and 20.
    const float w = std::max(rec->rect.x1 - rec->rect.x0, 1.0f);
    const float h = std::max(rec->rect.y1 - rec->rect.y0, 1.0f);
    if (!(size.x > 0 && size.y > 0 && size.x <= w && size.y <= h))
        abort();
    ++rec->pictures;
}

void WriteFile(uint32_t fileId, const std::vector<uint8_t>& bytes) {
    if (HFile file = FileOpenStream(nullptr, fileId, 0, FILE_OPEN_WRITE, nullptr)) {
        FileWrite(file, bytes.data(), uint32_t(bytes.size()));
        HandleClose(HandleRecOf(file));
    }
}

// A 1 x 1 24-bit BMP.
std::vector<uint8_t> TinyBmp() {
    std::vector<uint8_t> b = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0,
                              0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0, 0, 0x20, 0x40, 0x80, 0};
    return b;
}

// The default archive must be set before the WriteFile calls, because they open their files with a
// null archive. If the archive cannot be opened nothing is written, and the target still runs
// without the two files.
void MakeArchive() {
    const std::string folder = FuzzTempFolder("hm-markup-fuzz");
    const std::string path = folder + "/Hm.dat";
    FuzzTempRemember(path);
    const std::u16string wide(path.begin(), path.end());
    HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    if (!archive)
        return;
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));
    WriteFile(1, TinyBmp());
    const char kText[] = "not a picture";
    WriteFile(2, std::vector<uint8_t>(kText, kText + sizeof(kText)));
}

// Well-formed tags stand beside unclosed, crossed, unknown and cut-off ones. Of the picture files
// named, 1 is a picture, 2 is not and 1337 is never written.
const char* const kSeeds[] = {
    "a<b>b</b>c", "x</b>y", "<b><c=#ff0000>x</b>y", "<bold>", "<zz>", "<BR><brx>x", "<quote=3><b>", "<quote>a<b>",
    "<c color=#00ff00>x", "<c=0x8000ff00>x", "<c=@ItemRare>x", "<a=7 color=#101010>x", "<a color=#f0f0f0>x",
    "<img=2 size=(32,32)>", "<img fileId=1 size=(32, 32)>", "<img fileId=2 size=(8,8)>",
    "<img fileId=1337 size=(32;32)>", "<c color=#ff0000ff>", "<c=12,5>", "<font=1>a<font=$x>b",
    "Go <a=3 text=x>here</a>", "<img=0 size=(40,30) halign=right textFlow=0>text beside<br>more",
    "<li size=(9,9)>item</li><indent>x</indent>", "<img fileId=1 size=(9999,9999) consumeV=1>x",
    "<img=0 size=(3,4>after", "<a text=",
};

// Takes the first argument without a leading dash as the corpus folder and fills it only when it
// is empty, so an existing corpus is left alone. With no folder, or one that cannot be opened, it
// does nothing.
void Seed(int argc, char** argv) {
    const char* folder = nullptr;
    for (int i = 1; i < argc && !folder; ++i)
        if (argv[i][0] != '-')
            folder = argv[i];
    DIR* dir = folder ? opendir(folder) : nullptr;
    if (!dir)
        return;
    bool empty = true;
    // Names starting with a dot do not count, or "." and ".." would make every folder look full.
    while (dirent* entry = readdir(dir))
        empty = empty && entry->d_name[0] == '.';
    closedir(dir);
    if (!empty)
        return;
    int n = 0;
    for (const char* seed : kSeeds) {
        // Each text is written twice. 0x0f gives limit 0, the 400 x 12 rect, no picture function
        // and no logging; 0x31 gives limit 1, the 400 x 1000 rect, the picture function and
        // logging.
        for (uint8_t control : {uint8_t(0x0f), uint8_t(0x31)}) {
            const std::string name = std::string(folder) + "/seed" + std::to_string(n++);
            if (FILE* f = fopen(name.c_str(), "wb")) {
                fputc(control, f);
                fputs(seed, f);
                fclose(f);
            }
        }
    }
}

HGrMaterial g_images[2];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Seed(*argc, *argv);
    MakeArchive();
    const uint32_t white = 0xffffffff, red = 0xffff0000;
    g_images[0] = GrBuildSolidColorMaterialSimple(&white);
    g_images[1] = GrBuildSolidColorMaterialSimple(&red);
    CtlTextMlSetBulletMaterial(GrBuildSolidColorMaterialSimple(&white), {16, 16}, {0, 0}, {16, 16}, {0, 3});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t control = data[0];
    std::u16string text;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] < 0xF0) {
            text.push_back(char16_t(data[i]));
        } else if (i + 2 < size) {
            // The low byte comes first: F0 00 D8 gives the lone surrogate 0xD800. An escape with
            // fewer than two bytes after it is dropped, and a byte left over is then read on its
            // own.
            text.push_back(char16_t(data[i + 1] | (data[i + 2] << 8)));
            i += 2;
        }
    }
    static const uint32_t kLimits[] = {0xFFFFFFFF, 1, 3, 0};
    static const MathRect kRects[] = {{0, 0, 400, 1000}, {0, 0, 0, 0}, {10, 20, 60, 40}, {0, 0, 400, 12}};
    Record rec;
    // Bits 0-1 pick the limit and bits 2-3 the rect. Masking with 3 keeps both indexes within
    // their four-entry tables.
    rec.limit = kLimits[control & 3];
    rec.rect = kRects[(control >> 2) & 3];
    MathRect bounds;
    CtlTextMl::MarkupState base = {};
    base.textStyle = -1;
    CtlTextMl::MarkupArgs args = {};
    args.baseState = &base;
    args.baseHeight = 10;
    args.rect = rec.rect;
    args.boundsOut = &bounds;
    args.text = text.c_str();
    args.images = g_images;
    // Bit 6 sets the count to 0 while the image pointer stays set, so the count alone tells the
    // walk that there are no images.
    args.imageCount = (control & 0x40) ? 0 : 2;
    args.imageFunc = (control & 0x10) ? Picture : nullptr;
    args.snippetFunc = Snippet;
    args.ctl = &rec;
    args.logErrors = control & 0x20;
    CtlTextMl::Markup(args);
    return 0;
}
