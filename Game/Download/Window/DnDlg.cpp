// The toolkit's controls, focus and input rules.
#include "Game/Download/Window/DnDlg.h"

#include "Base/Rtl/Assert.h"
#include "Game/Download/Window/DnDlgPicture.h"
#include "Game/Download/Window/DnSplash.h"
#include "Game/Download/Window/DnWindow.h"

#include <algorithm>
#include <cstring>

// Builds controls and runs the window that holds them. The factory functions return plain
// DnControl values, which CDnDlgWindow keeps in one list whose order decides both the Tab order
// and which control lies on top. Input comes in through OnInput in design units, or through Input
// in pixels, and InputDesign turns it into flag changes; a completed press ends in Activate, which
// calls onCommand. Focus is the one place that works out the focus and the default frame, so
// changes to the controls end with a call to it. Changes mark the window dirty, and Idle or
// OnPaint draws it again.
DnControl DnButton(uint32_t id, DnRect rect, uint32_t face, uint32_t label, bool isDefault,
                   std::u16string text) {
    // The values follow the field order of DnControl: kind, flags, id, rectangle, two colours,
    // text flags, text, value, picture, pattern colours. The other factories rely on the same
    // order.
    return {DN_BUTTON,
            (isDefault ? DN_CTL_DEFAULT : 0u) | DN_CTL_CLICKABLE | DN_CTL_TAB_STOP,
            id,
            rect,
            face,
            label,
            DN_TEXT_CENTRE | DN_TEXT_MIDDLE,
            std::move(text),
            0,
            nullptr,
            {}};
}
DnControl DnPanel(uint32_t id, DnRect rect, uint32_t colour) {
    return {DN_PANEL, 0, id, rect, colour, 0, 0, {}, 0, nullptr, {}};
}
DnControl DnBorder(uint32_t id, DnRect rect, uint32_t colour) {
    return {DN_BORDER, 0, id, rect, colour, 0, 0, {}, 0, nullptr, {}};
}
DnControl DnBar(uint32_t id, DnRect rect, uint32_t colour) {
    return {DN_BAR, 0, id, rect, colour, 0, 0, {}, 0, nullptr, {}};
}
// Starts at 0; SetValue moves it.
DnControl DnPercentBar(uint32_t id, DnRect rect, uint32_t colour, uint32_t textColour) {
    return {DN_PERCENT_BAR,
            0,
            id,
            rect,
            colour,
            textColour,
            DN_TEXT_CENTRE | DN_TEXT_MIDDLE | DN_TEXT_BOLD,
            {},
            0,
            nullptr,
            {}};
}
DnControl DnText(uint32_t id, DnRect rect, uint32_t colour, uint32_t textFlags, std::u16string text) {
    return {DN_TEXT, 0, id, rect, colour, 0, textFlags, std::move(text), 0, nullptr, {}};
}
DnControl DnMenuItem(uint32_t id, DnRect rect, uint32_t colour, uint32_t highlight, uint32_t textFlags,
                     bool isDefault, std::u16string text) {
    return {DN_MENU_ITEM,
            (isDefault ? DN_CTL_DEFAULT : 0u) | DN_CTL_CLICKABLE | DN_CTL_HOVERS | DN_CTL_TAB_STOP,
            id,
            rect,
            colour,
            highlight,
            textFlags,
            std::move(text),
            0,
            nullptr,
            {}};
}

// Takes focus and presses like a button but never carries DN_CTL_DEFAULT, so Enter reaches it only
// while it has the focus.
DnControl DnLink(uint32_t id, DnRect rect, uint32_t colour, uint32_t hover, uint32_t textFlags,
                 std::u16string text) {
    return {DN_LINK,
            DN_CTL_CLICKABLE | DN_CTL_HOVERS | DN_CTL_TAB_STOP,
            id,
            rect,
            colour,
            hover,
            textFlags | DN_TEXT_UNDERLINE,
            std::move(text),
            0,
            nullptr,
            {}};
}

// Decodes the bytes on each call; DnPictureOf takes a picture already decoded, which several
// controls can share.
DnControl DnPicture(uint32_t id, DnRect rect, const void* bytes, size_t size) {
    return {DN_PICTURE, 0, id, rect, 0, 0, 0, {}, 0, DnPictureDecode(bytes, size), {}};
}
DnControl DnPictureBar(uint32_t id, DnRect rect, uint32_t colour, const void* bytes, size_t size) {
    return {DN_PICTURE_BAR, 0, id, rect, colour, 0, 0, {}, 0, DnPictureDecode(bytes, size), {}};
}
DnControl DnImage(uint32_t id, DnRect rect, std::shared_ptr<const DnPixels> image) {
    return {DN_IMAGE, 0, id, rect, 0, 0, 0, {}, 0, std::move(image), {}};
}
DnControl DnPictureOf(uint32_t id, DnRect rect, std::shared_ptr<const DnPixels> picture) {
    return {DN_PICTURE, 0, id, rect, 0, 0, 0, {}, 0, std::move(picture), {}};
}
DnControl DnPictureBarOf(uint32_t id, DnRect rect, uint32_t colour, std::shared_ptr<const DnPixels> picture) {
    return {DN_PICTURE_BAR, 0, id, rect, colour, 0, 0, {}, 0, std::move(picture), {}};
}
DnControl DnPattern(uint32_t id, DnRect rect, std::vector<uint32_t> colours) {
    return {DN_PATTERN, 0, id, rect, 0, 0, 0, {}, 0, nullptr, std::move(colours)};
}

// The value is 1 when checked and 0 when not; Activate flips it.
DnControl DnCheckBox(uint32_t id, DnRect rect, uint32_t colour, uint32_t textFlags, bool checked,
                     std::u16string text) {
    return {DN_CHECK_BOX,
            DN_CTL_CLICKABLE | DN_CTL_TAB_STOP,
            id,
            rect,
            colour,
            0,
            textFlags | DN_TEXT_MIDDLE,
            std::move(text),
            checked ? 1u : 0u,
            nullptr,
            {}};
}
// For an edit box the value is the longest text allowed, in UTF-16 units. It is not clickable, so
// Enter in a single-line box goes to the default button.
DnControl DnEdit(uint32_t id, DnRect rect, uint32_t colour, uint32_t textFlags, uint32_t maxChars,
                 std::u16string text) {
    // With maxChars 3, "abcd" starts as "abc"; typing later keeps to the same limit.
    if (text.size() > maxChars)
        text.resize(maxChars);
    return {DN_EDIT,   DN_CTL_TAB_STOP, id,       rect,    colour, 0xFFFFFFFF,
            textFlags, std::move(text), maxChars, nullptr, {}};
}

namespace {

// Hidden and disabled controls take no focus, presses or hits.
bool Usable(const DnControl& c) {
    return !(c.flags & (DN_CTL_HIDDEN | DN_CTL_DISABLED));
}

}  // namespace

// A design size of 0 becomes 1 because Scale divides by it. The picture takes three bytes per
// pixel, multiplied as size_t so that a large window does not overflow 32 bits: 480 × 220 gives
// 316,800 bytes.
CDnDlgWindow::CDnDlgWindow(uint32_t designWidth, uint32_t designHeight, uint32_t pixelWidth,
                           uint32_t pixelHeight)
    : m_designWidth(designWidth ? designWidth : 1),
      m_designHeight(designHeight ? designHeight : 1),
      m_pixelWidth(pixelWidth),
      m_pixelHeight(pixelHeight),
      m_bits(size_t(pixelWidth) * pixelHeight * 3) {}

CDnDlgWindow::CDnDlgWindow(uint32_t designWidth, uint32_t designHeight)
    : CDnDlgWindow(designWidth, designHeight, DnScaled(designWidth), DnScaled(designHeight)) {}

// Appending can move the whole list, so a pointer from FindId must not be kept across this call.
void CDnDlgWindow::AddControls(std::initializer_list<DnControl> controls) {
    m_controls.insert(m_controls.end(), controls.begin(), controls.end());
    // Gives the first usable tab stop the focus if no control has it yet, and marks the window
    // dirty.
    Focus(false, false);
}

void CDnDlgWindow::RemoveControls() {
    m_controls.clear();
    // The hovered control is remembered by index, which would point at an unrelated control once
    // new ones are added.
    m_hovered = -1;
    m_hoverTimer = false;
    m_dirty = true;
}

// The first match wins. Id 0 is shared by controls that nobody looks up, so it cannot name one of
// them.
DnControl* CDnDlgWindow::FindId(uint32_t id) {
    for (DnControl& c : m_controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

void CDnDlgWindow::SetValue(uint32_t id, uint32_t value) {
    DnControl* c = FindId(id);
    ASSERTMSG(c, "control");
    if (!c)
        return;
    // What the number means depends on the kind: the percentage of a bar, the check of a check
    // box, the length limit of an edit box.
    c->value = value;
    m_dirty = true;
}

void CDnDlgWindow::SetText(uint32_t id, const std::u16string& text) {
    DnControl* c = FindId(id);
    ASSERTMSG(c, "control");
    if (!c)
        return;
    c->text = text;
    m_dirty = true;
}

void CDnDlgWindow::SetFlags(uint32_t id, uint32_t set, uint32_t clear) {
    DnControl* c = FindId(id);
    ASSERTMSG(c, "control");
    if (!c)
        return;
    // Clearing comes first, so a flag named in both set and clear ends up set.
    c->flags = (c->flags & ~clear) | set;
    // A control that was just hidden or disabled must not keep a press, or it would still fire on
    // the next release.
    if (!Usable(*c))
        c->flags &= ~(DN_CTL_PRESSED | DN_CTL_HOVERED);
    m_dirty = true;
    // Moves the focus on if the control that had it can no longer hold it.
    Focus(false, false);
}

void CDnDlgWindow::SetFocus(uint32_t id) {
    DnControl* c = FindId(id);
    if (!c || !(c->flags & DN_CTL_TAB_STOP) || !Usable(*c))
        return;
    // At most one control may have the focus; Focus would otherwise keep the last focused one it
    // finds, not necessarily this one.
    for (DnControl& other : m_controls)
        other.flags &= ~DN_CTL_FOCUSED;
    c->flags |= DN_CTL_FOCUSED;
    Focus(false, false);
}

// A control must have every one of the given bits and be neither hidden nor disabled; the first in
// the list is returned.
DnControl* CDnDlgWindow::FindFlags(uint32_t bits) {
    for (DnControl& c : m_controls)
        if ((c.flags & bits) == bits && Usable(c))
            return &c;
    return nullptr;
}

// Searches from the end of the list, since later controls lie over earlier ones. Disabled controls
// are returned too, so they shield what is under them; callers check Usable themselves.
DnControl* CDnDlgWindow::FindAt(int32_t x, int32_t y) {
    for (size_t i = m_controls.size(); i-- > 0;) {
        const DnRect& r = m_controls[i].rect;
        if (m_controls[i].flags & DN_CTL_HIDDEN)
            continue;
        // The right and bottom edges are outside: 28 to 484 covers x from 28 to 483, so neighbours
        // that share an edge never both match.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return &m_controls[i];
    }
    return nullptr;
}

DnRect CDnDlgWindow::Scale(const DnRect& r) const {
    // Multiplies in 64 bits before dividing, to keep precision without overflow: with a design
    // width of 512 shown in 768 pixels, 350 becomes 525. Each edge is scaled on its own, so
    // controls that touch still touch after rounding.
    auto sx = [&](int32_t v) { return int32_t(int64_t(v) * m_pixelWidth / m_designWidth); };
    auto sy = [&](int32_t v) { return int32_t(int64_t(v) * m_pixelHeight / m_designHeight); };
    return {sx(r.left), sy(r.top), sx(r.right), sy(r.bottom)};
}

// One pass clears the old focus and frame and notes the current focus, the default button and the
// first and last tab stop; then the new focus is chosen. Without move the current focus stays, or
// the first stop gets it. With move the search runs along the list and wraps: with stops at 1, 3
// and 4, forward from 4 gives 1 and backward from 1 gives 4.
void CDnDlgWindow::Focus(bool move, bool backward) {
    int32_t focused = -1, defaultButton = -1, firstStop = -1, lastStop = -1;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        DnControl& c = m_controls[i];
        // Has to be read before the next statement clears the flag.
        if ((c.flags & DN_CTL_FOCUSED) && Usable(c))
            focused = int32_t(i);
        c.flags &= ~(DN_CTL_FOCUSED | DN_CTL_DEFAULT_FRAME);
        if (defaultButton < 0 && (c.flags & DN_CTL_DEFAULT) && Usable(c))
            defaultButton = int32_t(i);
        if ((c.flags & DN_CTL_TAB_STOP) && Usable(c)) {
            if (firstStop < 0)
                firstStop = int32_t(i);
            lastStop = int32_t(i);
        }
    }
    int32_t next = focused;
    if (move && focused >= 0) {
        next = -1;
        const int32_t step = backward ? -1 : 1;
        for (int32_t i = focused + step; i >= 0 && i < int32_t(m_controls.size()); i += step)
            if ((m_controls[size_t(i)].flags & DN_CTL_TAB_STOP) && Usable(m_controls[size_t(i)])) {
                next = i;
                break;
            }
    }
    // Reached with nothing focused or when the search ran off the end of the list; both start
    // again from the far side.
    if (next < 0)
        next = backward ? lastStop : firstStop;
    m_dirty = true;
    // Without any tab stop nothing has the focus, but a default button still gets the frame, so
    // Enter can press it.
    if (next < 0) {
        if (defaultButton >= 0)
            m_controls[size_t(defaultButton)].flags |= DN_CTL_DEFAULT_FRAME;
        return;
    }
    DnControl& f = m_controls[size_t(next)];
    f.flags |= DN_CTL_FOCUSED;
    // The frame shows what Enter will press: the focused control if it can be clicked, otherwise,
    // as with an edit box, the default button.
    if (f.flags & DN_CTL_CLICKABLE)
        f.flags |= DN_CTL_DEFAULT_FRAME;
    else if (defaultButton >= 0)
        m_controls[size_t(defaultButton)].flags |= DN_CTL_DEFAULT_FRAME;
}

void CDnDlgWindow::ReleasePresses() {
    for (DnControl& c : m_controls)
        c.flags &= ~DN_CTL_PRESSED;
}

void CDnDlgWindow::Activate() {
    uint32_t command = 0;
    // Only a pressed control with an id fires; one with id 0 is just released.
    for (DnControl& c : m_controls)
        if ((c.flags & DN_CTL_PRESSED) && c.id) {
            // Flipped before onCommand runs, so the handler already reads the new state.
            if (c.kind == DN_CHECK_BOX)
                c.value = c.value ? 0 : 1;
            command = c.id;
            break;
        }
    // The presses are dropped and the id is copied before the handler is called, because a handler
    // may replace the controls and c would then point at nothing.
    ReleasePresses();
    if (command && onCommand)
        onCommand(command);
}

void CDnDlgWindow::Input(const DnInput& in) {
    DnInput design = in;
    // The inverse of Scale: pixel 525 of 768 gives 350 in a design 512 wide. A window without
    // pixels divides by 1.
    design.x = int32_t(int64_t(in.x) * m_designWidth / (m_pixelWidth ? m_pixelWidth : 1));
    design.y = int32_t(int64_t(in.y) * m_designHeight / (m_pixelHeight ? m_pixelHeight : 1));
    InputDesign(design);
}

void CDnDlgWindow::InputDesign(const DnInput& in) {
    const int32_t dx = in.x, dy = in.y;
    // Any input that gets here causes a redraw, even one that changes no control.
    m_dirty = true;
    switch (in.type) {
        case DN_INPUT_TEXT:
            if (DnControl* c = FindFlags(DN_CTL_FOCUSED)) {
                // Control characters are left out here; Backspace and Enter come as key presses
                // and are handled below.
                if (c->kind == DN_EDIT && !(c->flags & DN_CTL_READ_ONLY) && in.key >= 0x20 &&
                    in.key != 0x7F && c->text.size() < c->value)
                    c->text.push_back(char16_t(in.key));
            }
            break;
        case DN_INPUT_KEY_DOWN: {
            // Null unless the focused control is an edit box. A read-only box still counts, so
            // that it keeps the arrow keys, but writable is then false.
            DnControl* edit = FindFlags(DN_CTL_FOCUSED);
            if (edit && edit->kind != DN_EDIT)
                edit = nullptr;
            const bool writable = edit && !(edit->flags & DN_CTL_READ_ONLY);
            if (in.key == DN_KEY_BACKSPACE) {
                if (writable && !edit->text.empty()) {
                    // A surrogate pair goes as one character.
                    const char16_t last = edit->text.back();
                    edit->text.pop_back();
                    // A text ending in D83D DE00 loses both units; a low half with no high half
                    // before it is removed alone.
                    if (last >= 0xDC00 && last < 0xE000 && !edit->text.empty() &&
                        edit->text.back() >= 0xD800 && edit->text.back() < 0xDC00)
                        edit->text.pop_back();
                }
            } else if (in.key == DN_KEY_ENTER && writable && (edit->textFlags & DN_TEXT_WRAP)) {
                // Only an edit box that wraps takes line breaks, and each counts towards the
                // limit. In a single-line box Enter goes on to press the default button.
                if (edit->text.size() < edit->value)
                    edit->text.push_back(u'\n');
            } else if (edit && in.key >= DN_KEY_RIGHT && in.key <= DN_KEY_UP) {
                // The arrows belong to the text, not to the focus.
            } else if (in.key == DN_KEY_ENTER) {
                // Stops a pending hover tick from moving the focus while the key is in use.
                m_hoverTimer = false;
                // A focused control that can be clicked comes first; the framed default button is
                // used only when there is none.
                DnControl* c = FindFlags(DN_CTL_FOCUSED | DN_CTL_CLICKABLE);
                if (!c)
                    c = FindFlags(DN_CTL_DEFAULT_FRAME | DN_CTL_CLICKABLE);
                if (c)
                    c->flags |= DN_CTL_PRESSED;
            } else if (in.key == DN_KEY_SPACE) {
                // Space presses only what has the focus, never the default button. In an edit box
                // it presses nothing, since the box is not clickable.
                if (DnControl* c = FindFlags(DN_CTL_FOCUSED | DN_CTL_CLICKABLE))
                    c->flags |= DN_CTL_PRESSED;
            } else if (in.key == DN_KEY_TAB || (in.key >= DN_KEY_RIGHT && in.key <= DN_KEY_UP)) {
                m_hoverTimer = false;
                // The focus stays put while a control is held down.
                if (!FindFlags(DN_CTL_PRESSED)) {
                    const bool backward =
                        in.key == DN_KEY_TAB ? in.shift : (in.key == DN_KEY_LEFT || in.key == DN_KEY_UP);
                    Focus(true, backward);
                }
            }
            break;
        }
        case DN_INPUT_KEY_UP:
            // Fires whatever is pressed; a key up with no press before it does nothing.
            if (in.key == DN_KEY_ENTER || in.key == DN_KEY_SPACE) {
                DnControl* c = FindFlags(DN_CTL_PRESSED | DN_CTL_CLICKABLE);
                if (c)
                    Activate();
            }
            break;
        case DN_INPUT_MOUSE_DOWN:
            m_hoverTimer = false;
            if (DnControl* c = FindAt(dx, dy)) {
                // A disabled control on top swallows the click instead of letting it through to
                // what lies beneath.
                if (!Usable(*c))
                    break;
                if (c->kind == DN_EDIT) {
                    // A click puts the focus into the edit box.
                    for (DnControl& other : m_controls)
                        other.flags &= ~DN_CTL_FOCUSED;
                    c->flags |= DN_CTL_FOCUSED;
                    Focus(false, false);
                    break;
                }
                // The command waits for the release, so the player can still back out by moving
                // off the control.
                c->flags |= DN_CTL_PRESSED;
            }
            break;
        case DN_INPUT_MOUSE_UP: {
            DnControl* c = FindAt(dx, dy);
            // Fires only when the pointer is still on the pressed control; a release anywhere else
            // drops the press without a command.
            if (c && (c->flags & DN_CTL_PRESSED))
                Activate();
            else
                ReleasePresses();
            break;
        }
        case DN_INPUT_MOUSE_MOVE: {
            DnControl* c = FindAt(dx, dy);
            const int32_t index = c ? int32_t(c - m_controls.data()) : -1;
            // Moves within the same hovered control end here and leave its countdown and focus
            // alone.
            if (index == m_hovered)
                break;
            if (m_hovered >= 0 && m_hovered < int32_t(m_controls.size()))
                m_controls[size_t(m_hovered)].flags &= ~DN_CTL_HOVERED;
            m_hovered = -1;
            m_hoverTimer = false;
            // Only controls that react to the pointer become m_hovered; over any other the index
            // stays -1.
            if (c && (c->flags & DN_CTL_HOVERS) && Usable(*c)) {
                c->flags |= DN_CTL_HOVERED;
                m_hovered = index;
                m_hoverTimer = true;
            }
            break;
        }
        case DN_INPUT_CLOSE:
        case DN_INPUT_DPI:
            break;
        case DN_INPUT_TIMER:
            if (in.key != DN_TIMER_HOVER)
                break;
            m_hoverTimer = false;
            // The pointer rested long enough, so the control under it takes the focus, unless the
            // list has become shorter than the remembered index.
            if (m_hovered >= 0 && m_hovered < int32_t(m_controls.size())) {
                for (DnControl& other : m_controls)
                    other.flags &= ~DN_CTL_FOCUSED;
                m_controls[size_t(m_hovered)].flags |= DN_CTL_FOCUSED;
                Focus(false, false);
            }
            break;
    }
}

void CDnDlgWindow::OnIdle() {
    if (onIdle)
        onIdle();
}

void CDnDlgWindow::OnInput(const DnInput& in) {
    // The owner's timer and the close request go straight to their callbacks; they change no
    // control and cause no redraw.
    if (in.type == DN_INPUT_TIMER && in.key == DN_TIMER_WINDOW) {
        if (onTimer)
            onTimer();
        return;
    }
    if (in.type == DN_INPUT_CLOSE) {
        if (onClose)
            onClose();
        return;
    }
    // InputDesign only changes the m_hoverTimer flag; comparing it before and after shows whether
    // a desktop timer has to be started or stopped. A window not on the desktop (windowSlot below
    // 0) sets none.
    const bool hovering = m_hoverTimer;
    InputDesign(in);
    // The hover countdown starts when the pointer enters a control and
    // ends with its tick or anything that disarms it.
    if (windowSlot >= 0 && m_hoverTimer != hovering) {
        if (m_hoverTimer)
            DnWindowSetTimer(this, DN_HOVER_MS, DN_TIMER_HOVER);
        else
            DnWindowKillTimer(this, DN_TIMER_HOVER);
    }
}

// Only the pixel size changes. The controls keep their design coordinates, and the next painting
// scales them to the new size.
void CDnDlgWindow::OnPixelSize(uint32_t width, uint32_t height) {
    m_pixelWidth = width;
    m_pixelHeight = height;
    m_bits.assign(size_t(width) * height * 3, 0);
    m_dirty = true;
}

void CDnDlgWindow::OnPaint(uint8_t* bgr, uint32_t width, uint32_t height) {
    Paint();
    m_dirty = false;
    // Copies only the area both pictures have, row by row, since their widths can differ: with 400
    // wanted and 480 drawn, each row copies 1,200 bytes while the source advances by 1,440.
    const uint32_t w = std::min(width, m_pixelWidth);
    for (uint32_t y = 0; y < std::min(height, m_pixelHeight); ++y)
        std::memcpy(bgr + size_t(y) * width * 3, m_bits.data() + size_t(y) * m_pixelWidth * 3, size_t(w) * 3);
}

// Draws into the window's own picture, with no desktop needed, and returns true only when
// something was drawn.
bool CDnDlgWindow::Idle() {
    if (!m_dirty)
        return false;
    Paint();
    m_dirty = false;
    return true;
}
