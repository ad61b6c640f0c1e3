// Opening the options window with every page (general, graphics with its
// advanced panel, sound, key bindings, customization, gamepad) built and
// filled from the preferences, the device and the sound system, beside
// building the same controls from a recorded form: the same frames with
// the same procedures, styles, texts and item counts (the action list's
// items with their actions' texts), with no preference or device read and
// no list logic. The form is recorded from one opened
// window. Both sides run on a back-end that accepts everything; neither
// pumps the text system, so decodes of the English texts (written from
// Content/Text/en.txt into string files) stay queued as in the client's
// first frames.
#include "BenchRatio.h"

#include "Base/Rtl/Prop.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextSelectable.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Text/Text.h"
#include "Tools/Content/ContentStringFile.h"
#include "Game/Const/ConstKey.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlAutoComplete.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiCtlPages.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiCtlSmall.h"
#include "Game/Ui/Dialog/DlgOptGr.h"
#include "Game/Ui/Dialog/DlgOptions.h"
#include "Game/Ui/UiConstText.h"
#include "Game/Ui/UiMsg.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The device's entry point: it answers each call with success and touches no data, so no graphics
// driver takes part in the timing.
int32_t AcceptAll(uint32_t, uint32_t, const void*) {
    return DDI_RESULT_OK;
}

// Created on the first call and kept. The entry is set before GrDevCreate so that the device is
// made on AcceptAll.
HGrDevice Device() {
    static HGrDevice s_device = [] {
        GrDdiSetEntry(DDI_INTERFACE_GLES3, AcceptAll);
        return GrDevCreate(DDI_INTERFACE_GLES3, 0, nullptr);
    }();
    return s_device;
}

// Hands one live event straight to a handler, with no event queue between. The handled flag lives
// only for the call and its result is dropped.
void Event(void (*handler)(const EventInfo&, const void*), uint32_t id, const void* data, uint32_t bytes) {
    uint32_t handled = 0;
    handler({EVENT_MODE_LIVE, id, bytes, &handled, nullptr}, data);
}

// A desktop's worth of display modes and a device that keeps its metrics.
struct BenchDevice {
    uint32_t mode = GR_MODE_WINDOWED;
    uint32_t metrics[GR_MODES][GR_METRICS] = {};
};
// At namespace scope because the service functions below are lambdas without captures, which can
// become plain function pointers but can reach only static data.
BenchDevice s_device;
const DlgOptGrDisplayMode kModes[] = {
    {800, 600, 32, 60},   {1024, 768, 32, 60},  {1024, 768, 32, 75},  {1280, 720, 32, 60},  {1280, 1024, 32, 60},
    {1366, 768, 32, 60},  {1600, 900, 32, 60},  {1680, 1050, 32, 60}, {1920, 1080, 32, 60}, {1920, 1080, 32, 144},
    {2560, 1440, 32, 60}, {3840, 2160, 32, 60},
};
// Filled by position, so the order must follow the members of DlgOptGrServices. Several entries
// share a signature, and two swapped ones would still compile. Mode and metric are reduced modulo
// the table's sizes, so a large index lands on some valid cell instead of outside the table. Most
// setters drop their value.
const DlgOptGrServices kServices = {
    [] { return s_device.mode; },
    [](uint32_t mode) { s_device.mode = mode; },
    [](uint32_t mode, uint32_t metric) { return s_device.metrics[mode % GR_MODES][metric % GR_METRICS]; },
    [](uint32_t mode, uint32_t metric, uint32_t value) { s_device.metrics[mode % GR_MODES][metric % GR_METRICS] = value; },
    [] { return true; },
    [](uint32_t index, DlgOptGrDisplayMode* out) {
        // Lets a caller list the modes by counting up until false: indices 0 to 11 fill *out, and
        // 12 returns false and leaves it untouched.
        if (index >= sizeof(kModes) / sizeof(kModes[0]))
            return false;
        *out = kModes[index];
        return true;
    },
    [] { return int32_t(DDI_INTERFACE_GLES3); },
    [](uint32_t which) { return which == 2 ? 2u : 1u; },
    [](uint32_t, uint32_t) {},
    [] {},
    [] { return 2u; },
    [](uint32_t) {},
    [] { return true; },
    [](uint32_t) {},
    [] {},
    [] { return int32_t(1); },
    [](int32_t) {},
    [] { return false; },
    [](bool) {},
    [](uint32_t) {},
    [] {},
};

// The property context that was current before Start, which main puts back at the end.
PropContext* s_previous = nullptr;
// Also the mark that Start has run: null means nothing was set up and main has nothing to take
// down.
PropContext* s_context = nullptr;

// Sets up the property context, the texts, the frame system, the preferences and the options
// window's services, once for both benchmarks. Each calls it ahead of its timed loop, so none of
// this is measured.
void Start() {
    if (s_context)
        return;
    s_previous = PropContextGet();
    s_context = PropContextCreate(PROP_CREATE_INTERACTIVE | PROP_CREATE_NO_CONSTRUCTORS);
    PropContextSet(s_context);
    // The strings come from the files written below, so a request to download one is ignored. The
    // same TEXT_STRINGS_PER_FILE must be used here and for writing the files, or a string's id
    // would lead to the wrong file.
    TextSetDownloadFunc([](uint32_t) {}, TEXT_STRINGS_PER_FILE);
    // Static, so the path pointers given to the text system stay valid after Start returns.
    static std::vector<std::u16string> s_paths;
    static std::vector<const char16_t*> s_pathPtrs;
    std::ifstream in(std::string(HM_SOURCE_DIR) + "/Content/Text/en.txt", std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ContentStringTable table;
    std::string error;
    char folder[] = "/tmp/hm_optionsbench_XXXXXX";
    std::vector<std::string> written;
    // The order of the tests matters: the table must be parsed, and mkdtemp must have replaced the
    // X's in folder in place, before the files are written there. The first failure stops the rest
    // and ends the program, since neither side could be measured with its texts.
    if (!ContentParseStringSource(source, &table, &error) || !mkdtemp(folder) ||
        !ContentWriteStringFiles(table, folder, "en", TEXT_STRINGS_PER_FILE, &written, &error)) {
        fprintf(stderr, "OptionsBench: the English texts: %s\n", error.c_str());
        abort();
    }
    // Each byte is widened to one UTF-16 unit, which is right for ASCII paths.
    for (const std::string& path : written)
        s_paths.emplace_back(path.begin(), path.end());
    // A second pass, after s_paths has its final size: growing the vector moves its strings, and a
    // pointer taken earlier to a short string held inside its object would dangle.
    for (const std::u16string& path : s_paths)
        s_pathPtrs.push_back(path.c_str());
    TextSetLanguageFiles(0, unsigned(s_pathPtrs.size()), s_pathPtrs.data());
    TextSetLanguage(0);
    FrameInputInstall();
    FrameTextInstall();
    FrameInit(Device());
    // There is no real window to report its size, so the event is made by hand. The device metrics
    // set below use the same 1920 x 1080.
    const int32_t size[2] = {1920, 1080};
    Event(FrameOnWindowSize, EVENT_SIZE, size, sizeof(size));
    ParamParseText(u"");
    PrefLoad();
    PrefSetValue(PREF_VALUE_GAMEPAD_CURSOR_SPEED, 101);
    // Both modes get the same values, so what the graphics page reads does not depend on the mode
    // in use.
    for (uint32_t mode : {GR_MODE_WINDOWED, GR_MODE_FULLSCREEN}) {
        s_device.metrics[mode][GR_METRIC_WIDTH] = 1920;
        s_device.metrics[mode][GR_METRIC_HEIGHT] = 1080;
        s_device.metrics[mode][GR_METRIC_CAPS] = 0x43C00;
    }
    DlgOptGrSetServices(&kServices);
    // The result says whether the feature is known. These three are, with value 1; for other names
    // *value is written too, but the lookup returns false.
    ClientFeatureSetLookup([](const char name[], uint32_t* value) {
        *value = 1;
        return strcmp(name, ClientFeatureGetName(CLIENT_FEATURE_GAMEPAD)) == 0 ||
               strcmp(name, ClientFeatureGetName(CLIENT_FEATURE_ADVANCED_POST_PROCESSING)) == 0 ||
               strcmp(name, ClientFeatureGetName(CLIENT_FEATURE_HD_UI)) == 0;
    });
}

// The two timed sides stay out of line, so a profile (callgrind's
// --toggle-collect) can count each one's instructions per call.
[[gnu::noinline]] FrameId OpenOptions() {
    // Goes through the handler of the options action, as in the game state, so the timing covers
    // the window's real way of opening. The window is then looked up by its child code under the
    // root.
    UiOptionsOnActionInState(0, CONST_KEY_OPTIONS, UI_STATE_GAME);
    return FrameGetChild(FrameGetRoot(), UI_ROOT_CHILD_OPTIONS);
}

// The dead ids are released after the destroy, when the window's own frames are among them. Each
// OpenOptions or BuildFromForm is paired with this call, so the next one starts without the
// window; both use the same child code.
void Close(FrameId window) {
    FrameDestroy(window);
    FrameReleaseDeadIds();
}

// The recorded form: one entry per control the pages made.
enum Kind : uint32_t { KIND_PLAIN, KIND_TEXT, KIND_BUTTON, KIND_DROP_LIST, KIND_SLIDER, KIND_VIEW, KIND_LIST, KIND_EDIT };
// What items means depends on the kind: the number of entries for a drop list or a view's list,
// and for a text 1 if it is literal and 0 if it is coded or empty. For a view, itemTexts has
// exactly items entries.
struct Control {
    Kind kind;
    uint32_t code, styles;
    std::u16string text;
    uint32_t items;
    std::vector<Control> children;         // a container's own controls
    std::vector<std::u16string> itemTexts;  // a list's item texts, as a form names them
};
// One page of the window. scrolled tells whether its controls sit in a frame inside a scrolling
// view or directly in the page's own frame.
struct Page {
    uint32_t index;
    bool scrolled;
    std::vector<Control> controls;
};
// Filled once by RecordForm and only read afterwards. It holds copies and no frame ids, so it
// outlives the window it was taken from.
std::vector<Page> s_form;

// The first match wins, so a frame that answers to more than one of these classes gets the earlier
// kind. A frame that matches none is plain, and Record then looks inside it.
Kind KindOf(FrameId frame) {
    if (FrameHasClass(frame, UiCtlDropListProc))
        return KIND_DROP_LIST;
    if (FrameHasClass(frame, UiCtlSliderProc))
        return KIND_SLIDER;
    if (FrameHasClass(frame, UiCtlBtnProc))
        return KIND_BUTTON;
    if (FrameHasClass(frame, UiCtlViewProc))
        return KIND_VIEW;
    if (FrameHasClass(frame, UiCtlListProc))
        return KIND_LIST;
    if (FrameHasClass(frame, UiCtlEditProc))
        return KIND_EDIT;
    if (FrameHasClass(frame, CtlTextProc))
        return KIND_TEXT;
    return KIND_PLAIN;
}

// Records the direct children in sibling order, so that Build creates them in the same order. It
// goes deeper only into plain frames: a plain frame holding a text and a button becomes one entry
// with two children. The inner frames of the other kinds are not recorded, as Build gives those
// controls their own procedures.
std::vector<Control> Record(FrameId parent) {
    std::vector<Control> controls;
    for (FrameId f = FrameGetRelative(parent, FRAME_REL_FIRST_CHILD, 0); f;
         f = FrameGetRelative(parent, FRAME_REL_NEXT_CHILD, f)) {
        // The full mask returns all of the frame's style bits at once.
        Control c = {KindOf(f), FrameGetChildCode(f), FrameTestStyles(f, 0xFFFFFFFF), {}, 0, {}};
        if (c.kind == KIND_TEXT) {
            c.text = CtlTextGetCodedText(f);
            // A text that is not valid coded text is taken as the literal string instead and
            // marked with items = 1, which sends Build to CtlTextSetText. An empty text keeps
            // items at 0 and Build sets nothing.
            if (!c.text.empty() && !TextValidateCoded(c.text.c_str())) {
                c.text = CtlTextGetText(f);
                c.items = 1;
            }
        }
        if (c.kind == KIND_DROP_LIST)
            c.items = CtlDropListGetCount(f);
        if (c.kind == KIND_VIEW) {
            const FrameId list = CtlViewGetContentFrame(f);
            // A view without a content frame gives list 0, and the loop ends at once with no
            // items.
            for (FrameId item = list ? FrameGetRelative(list, FRAME_REL_FIRST_CHILD, 0) : 0; item;
                 item = FrameGetRelative(list, FRAME_REL_NEXT_CHILD, item)) {
                // The action lists' items name their action's text.
                ConstCodedText name;
                // An item's child code is tried as an action key. If no text belongs to it, text 1
                // takes the place, so the item still has a text to set.
                const bool named = ConstKeyGetText(FrameGetChildCode(item), &name);
                c.itemTexts.push_back(named ? std::u16string(UiConstTextEncode(name)) : std::u16string(TextEncodeId(1)));
                ++c.items;
            }
        }
        if (c.kind == KIND_PLAIN)
            c.children = Record(f);
        controls.push_back(std::move(c));
    }
    return controls;
}

// Opens the real window once, copies its pages into s_form and closes it again.
void RecordForm() {
    const FrameId window = OpenOptions();
    const FrameId pages = FrameGetChild(window, DLG_OPTIONS_CODE_PAGES);
    for (uint32_t index = 0; index < DLG_OPTIONS_PAGES; ++index) {
        // The page control has a child under the code ~index for a page that exists, such as
        // 0xFFFFFFFD for page 2. Pages the window did not make are left out of the form.
        if (!FrameGetChild(pages, ~index))
            continue;
        const FrameId page = DlgOptionsGetPage(window, index);
        // If the frame that holds the controls is not the page control's own frame for this index,
        // the page is wrapped in a scrolling view.
        const FrameId direct = CtlPageGetPageFrame(pages, int32_t(index));
        s_form.push_back({index, page != direct, page ? Record(page) : std::vector<Control>{}});
    }
    Close(window);
}

// Passes each message on to the base, so such a frame costs its creation and has no logic of its
// own.
int32_t PlainProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// Creates the controls under parent with their recorded codes and styles, in the recorded order,
// and calls itself for the children of plain frames.
void Build(FrameId parent, const std::vector<Control>& controls) {
    for (const Control& c : controls) {
        switch (c.kind) {
        case KIND_TEXT: {
            const FrameId f = FrameCreate(parent, c.styles, c.code, CtlTextProc, 0, nullptr);
            if (c.items)  // a literal text
                CtlTextSetText(f, c.text.c_str());
            else if (!c.text.empty())
                CtlTextSetCodedText(f, c.text.c_str());
            break;
        }
        case KIND_BUTTON:
            // The form holds no button labels, so each button gets text 1, which still costs the
            // setting of one coded text.
            CtlBtnSetCodedText(FrameCreate(parent, c.styles, c.code, UiCtlBtnProc, 0, nullptr), TextEncodeId(1));
            break;
        case KIND_DROP_LIST: {
            const FrameId f = FrameCreate(parent, c.styles, c.code, UiCtlDropListProc, 0, nullptr);
            // The number of entries is the recorded one; their texts are not recorded and text 1
            // serves for each.
            for (uint32_t i = 0; i < c.items; ++i)
                CtlDropListAddItem(f, TextEncodeId(1), i);
            CtlDropListSelect(f, 0);
            break;
        }
        case KIND_SLIDER: {
            const FrameId f = FrameCreate(parent, c.styles, c.code, UiCtlSliderProc, 0, nullptr);
            // The range and value are fixed here, since the form does not record the slider's own.
            CtlSliderSetRange(f, 0, 100);
            CtlSliderSetValue(f, 50);
            break;
        }
        case KIND_VIEW: {
            const FrameId f = FrameCreate(parent, c.styles, c.code, UiCtlViewProc, 0, nullptr);
            const FrameId list = CtlViewCreateContent(f, 0, CtlFrameListSelProc, 0);
            // Items are numbered from 1, so three items get 1, 2 and 3, while their texts are read
            // from index 0.
            for (uint32_t i = 0; i < c.items; ++i)
                CtlTextSelectableSetCodedText(CtlFrameListAddItem(list, 0x4000, 1 + i, UiCtlAutoCompleteItemProc, 0),
                                              c.itemTexts[i].c_str());
            break;
        }
        // Created empty: Record does not count the items of this kind.
        case KIND_LIST:
            FrameCreate(parent, c.styles, c.code, UiCtlListProc, 0, nullptr);
            break;
        case KIND_EDIT:
            FrameCreate(parent, c.styles, c.code, UiCtlEditProc, 0, nullptr);
            break;
        case KIND_PLAIN:
            Build(FrameCreate(parent, c.styles, c.code, PlainProc, 0, nullptr), c.children);
            break;
        }
    }
}

// Makes the window's outer frames by hand, since RecordForm copies only what lies inside the
// pages, and then fills each page with Build. It uses the options window's own child code, so the
// real window must be closed first.
[[gnu::noinline]] FrameId BuildFromForm() {
    const FrameId window = FrameCreate(0, 0x20, UI_ROOT_CHILD_OPTIONS, PlainProc, 0, nullptr);
    FrameSubclass(window, UiCtlDlgProc, 0x59);
    CtlTextSetCodedText(FrameCreate(window, 0, DLG_OPTIONS_CODE_VERSION, CtlTextProc, 0, nullptr), TextEncodeId(1));
    const FrameId pages = FrameCreate(window, CTL_PAGE_STYLE_WRAP_TABS, DLG_OPTIONS_CODE_PAGES, UiCtlPageProc, 0, nullptr);
    for (const Page& p : s_form) {
        const std::u16string label = TextEncodeId(1);
        FrameId page;
        if (p.scrolled) {
            const FrameId view = CtlPageAddPage(pages, label.c_str(), 0x20000, int32_t(p.index), UiCtlViewProc, 0);
            // Repeats the nesting of a scrolled page: the view is the page, its content is a list,
            // and the list's one item is the frame that takes the controls.
            page = CtlFrameListAddItem(CtlViewCreateContent(view, 0, CtlFrameListProc, 0), 0, p.index, PlainProc, 0);
        } else {
            page = CtlPageAddPage(pages, label.c_str(), 0, int32_t(p.index), PlainProc, 0);
        }
        Build(page, p.controls);
    }
    return window;
}

void BM_OpenOptionsFilled(benchmark::State& state) {
    Start();
    for (auto _ : state) {
        const FrameId window = OpenOptions();
        benchmark::DoNotOptimize(window);
        // Closing is kept out of the measurement, here and in the other benchmark, so only the
        // making of the window is compared.
        state.PauseTiming();
        Close(window);
        state.ResumeTiming();
    }
}

void BM_BuildFromForm(benchmark::State& state) {
    Start();
    // Recorded before the timed loop and only once, as the library may call this function several
    // times to settle the iteration count.
    if (s_form.empty())
        RecordForm();
    for (auto _ : state) {
        const FrameId window = BuildFromForm();
        benchmark::DoNotOptimize(window);
        state.PauseTiming();
        Close(window);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_OpenOptionsFilled)->Name("options/open_filled")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildFromForm)->Name("options/build_from_form")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("options/open_filled", "options/build_from_form");
    // Start may not have run, for instance when a filter selects no benchmark. The frame system is
    // shut down while its own property context is still current; only then is the earlier context
    // put back and this one destroyed.
    if (s_context) {
        FrameShutdown();
        PropContextSet(s_previous);
        PropContextDestroy(s_context);
    }
    return 0;
}
