// Forms: the process-wide form and control tables, form files, compiled
// forms, binding a frame's children to a form, and the positions and sizes the
// rect pass asks of a bound frame. Form files are outside input: whatever is
// wrong with one gets a log line and is skipped.
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameObj.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Profile.h"

#include <algorithm>
#include <cmath>

namespace {

// A form's controls are the run controls[firstControl] to controls[firstControl + controlCount -
// 1]. The run is recorded as 16-bit numbers, so the control table may only grow at its end and no
// other form may add controls while one form is being filled.
struct FormRec {
    uint32_t key;
    uint16_t defWidth, defHeight;
    uint16_t firstControl;
    uint16_t controlCount;
};

// The meaning of key depends on the flags: with FRAME_FORM_COMPILED it is a child code, otherwise
// the case-insensitive hash of a child's name. formKey leads back to the form by lookup, because a
// FormRec changes place whenever a form with a smaller key is inserted.
struct CtlSpec {
    uint32_t key;
    uint32_t formKey;
    uint32_t flags;
    int16_t x, y;
    uint16_t width, height;
    uint16_t defWidth, defHeight;
};

// A form's controls are contiguous and indexed by 16 bits.
constexpr unsigned kMaxControls = 0xFFFF;

// Bound frames keep an index into controls, so an entry must stay at its index for as long as
// frames use it.
struct FormTables {
    TArray<FormRec> forms;  // sorted by key
    TArray<CtlSpec> controls;
};

FormTables& Tables() {
    static FormTables* tables = new FormTables;
    return *tables;
}

// Null when the key is absent. The pointer is good only until the next InsertForm, which shifts
// records.
FormRec* FindForm(uint32_t key) {
    TArray<FormRec>& forms = Tables().forms;
    FormRec* at = std::lower_bound(forms.begin(), forms.end(), key,
                                   [](const FormRec& rec, uint32_t k) { return rec.key < k; });
    return at != forms.end() && at->key == key ? at : nullptr;
}

// The key must not be in the table yet; callers check with FindForm. The record is appended and
// then rotated into place: with keys 10 and 30, adding 20 at index 1 gives 10, 30, 20 and then 10,
// 20, 30. The new form starts where the control table now ends and with a count of 0, so the
// caller adds the controls next and then sets controlCount.
FormRec* InsertForm(uint32_t key, uint16_t defWidth, uint16_t defHeight) {
    TArray<FormRec>& forms = Tables().forms;
    const unsigned index = unsigned(
        std::lower_bound(forms.begin(), forms.end(), key, [](const FormRec& rec, uint32_t k) { return rec.key < k; }) -
        forms.begin());
    forms.Add(FormRec{key, defWidth, defHeight, uint16_t(Tables().controls.Count()), 0});
    std::rotate(forms.begin() + index, forms.end() - 1, forms.end());
    return &forms[index];
}

// Setting bit 0x20 folds capitals to small letters, so "LRT" and "trl" give the same flags; order
// and repeats do not matter.
uint32_t ParseLetters(const char16_t text[]) {
    uint32_t flags = 0;
    for (const char16_t* at = text; *at; ++at) {
        switch (*at | 0x20) {
        case 'b': flags |= FRAME_FORM_BOTTOM; break;
        case 'h': flags |= FRAME_FORM_HCENTRE; break;
        case 'l': flags |= FRAME_FORM_LEFT; break;
        case 'r': flags |= FRAME_FORM_RIGHT; break;
        case 's': flags |= FRAME_FORM_SCREEN; break;
        case 't': flags |= FRAME_FORM_TOP; break;
        case 'v': flags |= FRAME_FORM_VCENTRE; break;
        default: break;  // other characters are ignored
        }
    }
    return flags;
}

// Fields are counted from 0. A value over 16 bits loses its high part: 70000 becomes 4464.
uint16_t U16(HProfile profile, const char16_t section[], const char16_t key[], unsigned index) {
    return uint16_t(ProfileGetUnsigned(profile, section, key, 0, index));
}
int16_t S16(HProfile profile, const char16_t section[], const char16_t key[], unsigned index) {
    return int16_t(ProfileGetInt(profile, section, key, 0, index));
}

// Turns one section into one form. The first definition of a name wins, and the form is inserted
// before its controls so that firstControl marks the start of their run.
void LoadSection(HProfile profile, const char16_t section[]) {
    FormTables& tables = Tables();
    const uint32_t formKey = StrHashI(section);
    if (FindForm(formKey)) {
        LogWrite(LOG_ERROR, u"Frame: Form '%s' hashes to same value as an existing form.", section);
        return;
    }
    const uint16_t defWidth = U16(profile, section, u"DefSize", 0);
    const uint16_t defHeight = U16(profile, section, u"DefSize", 1);
    const unsigned first = tables.controls.Count();
    // firstControl has 16 bits and would wrap if a form began past the limit.
    if (first >= kMaxControls) {
        LogWrite(LOG_ERROR, u"Frame: Form '%s' skipped: too many controls.", section);
        return;
    }
    InsertForm(formKey, defWidth, defHeight);

    TArray<uint32_t> seen;  // this section's key hashes, sorted
    HProfKeyEnum keys = ProfileEnumKeys(profile, section);
    while (const char16_t* key = ProfileEnumNextKey(keys)) {
        if (!StrCmpI(key, u"DefSize"))
            continue;
        const uint32_t hash = StrHashI(key);
        // The insertion point doubles as the duplicate test. It is turned into an index before
        // Add, which may move the array.
        uint32_t* at = std::lower_bound(seen.begin(), seen.end(), hash);
        if (at != seen.end() && *at == hash) {
            LogWrite(LOG_ERROR,
                     u"Frame: Control key '%s' in form '%s' hashes to the same value as another key in the same "
                     u"section.",
                     key, section);
            continue;
        }
        // The form keeps the controls it already has; just the ones past the limit are dropped.
        if (tables.controls.Count() >= kMaxControls) {
            LogWrite(LOG_ERROR, u"Frame: Control '%s' in form '%s' skipped: too many controls.", key, section);
            continue;
        }
        const unsigned index = unsigned(at - seen.begin());
        seen.Add(hash);
        std::rotate(seen.begin() + index, seen.end() - 1, seen.end());

        CtlSpec ctl = {hash, formKey, ParseLetters(ProfileGetString(profile, section, key, u"", 4)), 0, 0, 0, 0, 0, 0};
        // The design size is needed unless the control hangs on the left (or top) edge alone, so
        // the masked flags must equal exactly that one letter. A missing size is logged, but the
        // control is still added, with 0 used in the arithmetic.
        if (!(ctl.flags & FRAME_FORM_SCREEN)) {
            if ((ctl.flags & (FRAME_FORM_LEFT | FRAME_FORM_RIGHT)) != FRAME_FORM_LEFT && !defWidth)
                LogWrite(LOG_ERROR, u"Control '%s' in form '%s' requires a non-zero 'DefSize' width value", key,
                         section);
            if ((ctl.flags & (FRAME_FORM_TOP | FRAME_FORM_BOTTOM)) != FRAME_FORM_TOP && !defHeight)
                LogWrite(LOG_ERROR, u"Control '%s' in form '%s' requires a non-zero 'DefSize' height value", key,
                         section);
        }
        // Field 4 holds the letters, so the numbers go from field 3 straight to field 5.
        ctl.x = S16(profile, section, key, 0);
        ctl.y = S16(profile, section, key, 1);
        ctl.width = U16(profile, section, key, 2);
        ctl.height = U16(profile, section, key, 3);
        ctl.defWidth = U16(profile, section, key, 5);
        ctl.defHeight = U16(profile, section, key, 6);
        tables.controls.Add(ctl);
    }
    ProfileEnumClose(keys);
    // Set last, since skipped keys make the count known only now.
    FindForm(formKey)->controlCount = uint16_t(tables.controls.Count() - first);
}

void LoadProfile(HProfile profile) {
    HProfSectionEnum sections = ProfileEnumSections(profile);
    while (const char16_t* section = ProfileEnumNextSection(sections))
        LoadSection(profile, section);
    ProfileEnumClose(sections);
}

// A negative formCtlSpec marks a frame that no form has bound.
const CtlSpec* BoundSpec(const Frame* frame) {
    if (frame->formCtlSpec < 0)
        return nullptr;
    ASSERTMSG(unsigned(frame->formCtlSpec) < Tables().controls.Count(), "m_ctlSpec < s_ctlSpecs.Count()");
    return &Tables().controls[unsigned(frame->formCtlSpec)];
}

// The lookup must succeed: a form is inserted before its controls, and forms are not removed
// singly.
const FormRec* FormOf(const CtlSpec& ctl) {
    const FormRec* form = FindForm(ctl.formKey);
    ASSERTMSG(form, "dlgSpec");
    return form;
}

// An unsigned integer half, truncated.
int32_t Half(int32_t value) {
    // Meant for sizes that are not negative: 5 gives 2, but -2 would give 2147483647.
    return int32_t(uint32_t(value) / 2);
}

}  // namespace

// Returns 1 once the file itself could be read, even if some or all of its forms were rejected; 0
// means nothing was loaded.
uint32_t FrameLoadFormFile(const char16_t path[]) {
    ASSERTMSG(path, "filename");
    HProfile profile = ProfileCreate();
    if (!ProfileAddFile(profile, path)) {
        if (const uint32_t fileId = FileIdFromPath(path))
            LogWrite(LOG_ERROR, "Frame: Failed to load form file %#08x", fileId);
        else
            LogWrite(LOG_ERROR, u"Frame: Failed to load form file %s", path);
        ProfileClose(profile);
        return 0;
    }
    LoadProfile(profile);
    ProfileClose(profile);
    return 1;
}

// chars counts 16-bit units, not bytes. Trouble in the text shows up just in the log.
void FrameLoadFormText(const char16_t text[], unsigned chars) {
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text, chars);
    LoadProfile(profile);
    ProfileClose(profile);
}

// A name that is already known, from a file or from an earlier call, returns silently and keeps
// its first definition, so repeated calls are cheap. Controls are matched by childCode rather than
// by name.
void FrameRegisterForm(const char16_t formName[], const uint32_t defaultSize[2], uint32_t controlCount,
                       const FrameFormControl controls[]) {
    ASSERTMSG(formName, "formName");
    ASSERT(defaultSize);
    ASSERT(!controlCount || controls);
    const uint32_t key = StrHashI(formName);
    if (FindForm(key))
        return;
    FormTables& tables = Tables();
    // Too many controls assert here, whereas a form file's surplus is logged and skipped.
    ASSERT(tables.controls.Count() + controlCount <= kMaxControls);
    InsertForm(key, uint16_t(defaultSize[0]), uint16_t(defaultSize[1]));
    for (uint32_t i = 0; i < controlCount; ++i) {
        const FrameFormControl& c = controls[i];
        tables.controls.Add(CtlSpec{c.childCode, key, c.flags | FRAME_FORM_COMPILED, int16_t(c.x), int16_t(c.y),
                                    uint16_t(c.width), uint16_t(c.height), uint16_t(c.defWidth),
                                    uint16_t(c.defHeight)});
    }
    FindForm(key)->controlCount = uint16_t(controlCount);
}

// Binds children that exist at the time of the call, so they must be created first; one created
// later needs another call. Frame id 0 means the root. An unknown form leaves the earlier binding
// untouched, and a child the new form does not mention keeps the spec it had.
void FrameApplyForm(FrameId frameId, const char16_t formName[]) {
    ASSERTMSG(formName, "formName");
    Frame* frame = frameId ? FrameLookup(frameId) : FrameRelRoot();
    const FormRec* form = FindForm(StrHashI(formName));
    if (!form)
        return;
    // Gives the frame its own design size through FrameFormGetDefaultSize; the children get their
    // places from formCtlSpec.
    frame->formKey = form->key;
    const unsigned first = form->firstControl, count = form->controlCount;
    for (unsigned i = first; i < first + count; ++i) {
        const CtlSpec& ctl = Tables().controls[i];
        Frame* child = (ctl.flags & FRAME_FORM_COMPILED) ? FrameRelFindChild(frame, ctl.key)
                                                          : FrameRelFindChildByName(frame, ctl.key);
        if (!child)
            continue;
        child->formCtlSpec = int32_t(i);
        FrameQueueLayout(child->id);
    }
}

// Unlike FrameRegisterForm, this insists on at least one control. From the second call on, only
// the binding does any work.
void FrameApplyFormSpec(FrameId frameId, const char16_t formName[], const uint32_t defaultSize[2],
                        uint32_t controlCount, const FrameFormControl controls[]) {
    ASSERTMSG(formName, "formName");
    ASSERTMSG(controlCount, "formControlCount");
    ASSERTMSG(controls, "formControls");
    FrameRegisterForm(formName, defaultSize, controlCount, controls);
    FrameApplyForm(frameId, formName);
}

// Gives the offset from the parent's left and top edges, with y growing downwards. L wins over R,
// and R over H; with none of them the control keeps its design offset from the centre. T, B and V
// work the same way. An unbound frame gets {0, 0} and false.
bool FrameFormGetPosition(const Frame* frame, MathVec2 parentSize, MathVec2 parentScreenPos, MathVec2 ownSize,
                          MathVec2* position) {
    const CtlSpec* ctl = BoundSpec(frame);
    if (!ctl) {
        *position = {0, 0};
        return false;
    }
    const FormRec* form = FormOf(*ctl);
    int32_t W = int32_t(parentSize.x), H = int32_t(parentSize.y);
    // S measures against the whole screen in place of the parent; the end of the function converts
    // back to parent coordinates.
    if (ctl->flags & FRAME_FORM_SCREEN) {
        const MathVec2 screen = FrameGetScreenSize();
        W = int32_t(std::lround(screen.x));
        H = int32_t(std::lround(screen.y));
    }
    const int32_t w = int32_t(ownSize.x), h = int32_t(ownSize.y);
    const int32_t FW = form->defWidth, FH = form->defHeight;
    const int32_t x = ctl->x, y = ctl->y, cw = ctl->width, ch = ctl->height;
    const uint32_t f = ctl->flags;
    int32_t px, py;
    // R keeps the design margin to the right edge, whatever the frame's own width: parent 500,
    // form 400, x 350 and both widths 40 give 500 + 40 - 400 + 350 - 40 = 450, still 10 from the
    // edge. Under H, x is the distance between the two centres. With no letter, x 180 in the same
    // form gives 250 + 180 + 20 - 200 - 20 = 230.
    if (f & FRAME_FORM_LEFT)
        px = x;
    else if (f & FRAME_FORM_RIGHT)
        px = W + cw - FW + x - w;
    else if (f & FRAME_FORM_HCENTRE)
        px = Half(W) + x - Half(w);
    else
        px = Half(W) + x + Half(cw) - Half(FW) - Half(w);
    if (f & FRAME_FORM_TOP)
        py = y;
    else if (f & FRAME_FORM_BOTTOM)
        py = H + ch - FH + y - h;
    else if (f & FRAME_FORM_VCENTRE)
        py = Half(H) + y - Half(h);
    else
        py = Half(H) + y + Half(ch) - Half(FH) - Half(h);
    MathVec2 result = {float(px), float(py)};
    // A control at screen x 10 in a parent at screen x 100 gets -90, which puts it back at 10 on
    // the screen.
    if (f & FRAME_FORM_SCREEN) {
        result.x -= parentScreenPos.x;
        result.y -= parentScreenPos.y;
    }
    *position = result;
    return true;
}

// A size of 0 means the form gives none and is passed on as 0, even with both opposite letters
// set.
MathVec2 FrameFormGetSize(const Frame* frame, MathVec2 parentSize) {
    const CtlSpec* ctl = BoundSpec(frame);
    if (!ctl)
        return {0, 0};
    const FormRec* form = FormOf(*ctl);
    const int32_t W = int32_t(parentSize.x), H = int32_t(parentSize.y);
    int32_t w = ctl->width, h = ctl->height;
    // Stretching needs both opposite edges. Width 100 in a form 400 wide under a parent 500 wide
    // becomes 200; under a parent 200 wide it would be -100 and is raised to 1, because 0 would
    // read as no size.
    const bool stretchX = (ctl->flags & FRAME_FORM_LEFT) && (ctl->flags & FRAME_FORM_RIGHT);
    const bool stretchY = (ctl->flags & FRAME_FORM_TOP) && (ctl->flags & FRAME_FORM_BOTTOM);
    if (w && stretchX)
        w = std::max(w + W - int32_t(form->defWidth), int32_t(1));
    if (h && stretchY)
        h = std::max(h + H - int32_t(form->defHeight), int32_t(1));
    return {float(w), float(h)};
}

// Comes from the spec the frame is bound to as a child, fields 5 and 6 in a form file.
MathVec2 FrameFormGetControlDefaultSize(const Frame* frame) {
    const CtlSpec* ctl = BoundSpec(frame);
    return ctl ? MathVec2{float(ctl->defWidth), float(ctl->defHeight)} : MathVec2{0, 0};
}

// Comes from the form applied to the frame itself, not from one it is a child in. A formKey of
// 0xFFFFFFFF means that no form was applied.
MathVec2 FrameFormGetDefaultSize(const Frame* frame) {
    if (frame->formKey == 0xFFFFFFFF)
        return {0, 0};
    const FormRec* form = FindForm(frame->formKey);
    ASSERTMSG(form, "dlgSpec");
    return {float(form->defWidth), float(form->defHeight)};
}

// Frames are not visited, so their formKey and formCtlSpec would point at nothing afterwards;
// bound frames must not be placed or measured until a form is applied again.
void FrameFormClearAll() {
    Tables().forms.SetCount(0);
    Tables().controls.SetCount(0);
}
