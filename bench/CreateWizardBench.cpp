// Opening the account creation wizard's page (the e-mail address and
// password page, ActCrEmailProc) as the wizard opens it: its procedure
// builds the texts, fields, marks and hint, and the page's form places
// them; beside creating the same frames directly through the frame API
// (the same procedures, codes, styles, names and texts, recorded from one
// opened page) with no form. Both sides run on a back-end that accepts
// everything, with the English texts and the kit's forms loaded; neither
// pumps the text system.
#include "BenchRatio.h"

#include "Base/Rtl/Prop.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Account/ActCreate.h"
#include "Tools/Content/ContentForm.h"
#include "Tools/Content/ContentStringFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int32_t AcceptAll(uint32_t, uint32_t, const void*) {
    return DDI_RESULT_OK;
}

std::string ReadSource(const char path[]) {
    std::ifstream in(std::string(HM_SOURCE_DIR) + "/" + path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

PropContext* s_previous = nullptr;

void Start() {
    static bool s_started = false;
    if (s_started)
        return;
    s_started = true;
    s_previous = PropContextGet();
    PropContextSet(PropContextCreate(PROP_CREATE_INTERACTIVE | PROP_CREATE_NO_CONSTRUCTORS));
    TextSetDownloadFunc([](uint32_t) {}, TEXT_STRINGS_PER_FILE);
    static std::vector<std::u16string> s_paths;
    static std::vector<const char16_t*> s_pathPtrs;
    ContentStringTable table;
    std::string error;
    char folder[] = "/tmp/hm_createwizardbench_XXXXXX";
    std::vector<std::string> written;
    if (!ContentParseStringSource(ReadSource("Content/Text/en.txt"), &table, &error) || !mkdtemp(folder) ||
        !ContentWriteStringFiles(table, folder, "en", TEXT_STRINGS_PER_FILE, &written, &error)) {
        fprintf(stderr, "CreateWizardBench: the English texts: %s\n", error.c_str());
        abort();
    }
    for (const std::string& path : written)
        s_paths.emplace_back(path.begin(), path.end());
    for (const std::u16string& path : s_paths)
        s_pathPtrs.push_back(path.c_str());
    TextSetLanguageFiles(0, unsigned(s_pathPtrs.size()), s_pathPtrs.data());
    TextSetLanguage(0);
    FrameInputInstall();
    FrameTextInstall();
    GrDdiSetEntry(DDI_INTERFACE_GLES3, AcceptAll);
    FrameInit(GrDevCreate(DDI_INTERFACE_GLES3, 0, nullptr));
    const int32_t size[2] = {1280, 720};
    uint32_t handled = 0;
    FrameOnWindowSize({EVENT_MODE_LIVE, EVENT_SIZE, sizeof(size), &handled, nullptr}, size);
    std::vector<ContentForm> forms;
    std::vector<uint8_t> bytes;
    if (!ContentMakeFormFile(ReadSource(kContentFormFiles[0].source), &forms, &bytes, &error)) {
        fprintf(stderr, "CreateWizardBench: the forms: %s\n", error.c_str());
        abort();
    }
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    FrameLoadFormText(text.data(), unsigned(text.size()));
}

// The page's frames as opened: procedure, code, styles, name and text.
struct Control {
    FrameProc proc;
    uint32_t code, styles;
    std::u16string text;
    std::vector<Control> children;
};
std::vector<Control> s_form;

std::vector<Control> Record(FrameId parent) {
    static const FrameProc kProcs[] = {CtlEditProc, CtlTextProc};
    std::vector<Control> controls;
    for (FrameId f = FrameGetRelative(parent, FRAME_REL_FIRST_CHILD, 0); f;
         f = FrameGetRelative(parent, FRAME_REL_NEXT_CHILD, f)) {
        Control c = {nullptr, FrameGetChildCode(f), FrameTestStyles(f, 0xFFFFFFFF), {}, {}};
        for (FrameProc proc : kProcs)
            if (!c.proc && FrameHasClass(f, proc))
                c.proc = proc;
        if (c.proc == CtlTextProc)
            c.text = CtlTextGetCodedText(f);
        controls.push_back(std::move(c));
    }
    return controls;
}

void Build(FrameId parent, const std::vector<Control>& controls) {
    for (const Control& c : controls) {
        const FrameId f = FrameCreate(parent, c.styles, c.code, c.proc, 0, nullptr);
        if (c.proc == CtlTextProc && !c.text.empty())
            CtlTextSetCodedText(f, c.text.c_str());
        if (c.proc == CtlEditProc)
            CtlEditSetMaxChars(f, 102);
    }
}

// The two timed sides stay out of line, so a profile can count each one.
[[gnu::noinline]] FrameId OpenPage() {
    return FrameCreate(FrameGetRoot(), 0, 4, ActCrEmailProc, 0, u"Email");
}

[[gnu::noinline]] FrameId BuildDirect() {
    const FrameId page = FrameCreate(FrameGetRoot(), 0, 4, nullptr, 0, u"Email");
    Build(page, s_form);
    return page;
}

void Close(FrameId page) {
    FrameDestroy(page);
    FrameReleaseDeadIds();
}

void BM_OpenWizardPage(benchmark::State& state) {
    Start();
    for (auto _ : state)
        Close(OpenPage());
    state.counters["frames"] = double(s_form.size() + 1);
}
BENCHMARK(BM_OpenWizardPage);

void BM_SameFramesDirect(benchmark::State& state) {
    Start();
    if (s_form.empty()) {
        const FrameId page = OpenPage();
        s_form = Record(page);
        Close(page);
    }
    for (auto _ : state)
        Close(BuildDirect());
}
BENCHMARK(BM_SameFramesDirect);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Start();
    {
        const FrameId page = OpenPage();
        s_form = Record(page);
        Close(page);
    }
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_OpenWizardPage", "BM_SameFramesDirect");
    benchmark::Shutdown();
    // The program's default context ends with the process.
    PropContextSet(s_previous);
    return 0;
}
