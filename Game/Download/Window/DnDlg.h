// The download window toolkit: the small windows shown before the game's own
// interface exists (update splash, alerts, installation choice). A window
// owns a list of lightweight controls laid out in design coordinates, draws
// them in software into a 24-bit picture scaled to its pixel size, and
// handles keyboard focus, default buttons, hover and presses itself; a
// clicked control's id is reported as a command. The native window that
// shows the picture is a separate layer, so everything here runs without a
// display.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

struct DnPixels;

struct DnRect {
    int32_t left, top, right, bottom;
};

// Control flags.
enum : uint32_t {
    DN_CTL_CLICKABLE = 0x1,
    DN_CTL_DEFAULT = 0x4,
    DN_CTL_HOVERS = 0x8,
    DN_CTL_TAB_STOP = 0x10,
    DN_CTL_DEFAULT_FRAME = 0x20,
    DN_CTL_PRESSED = 0x40,
    DN_CTL_FOCUSED = 0x80,
    DN_CTL_HOVERED = 0x100,
    DN_CTL_DISABLED = 0x200,   // drawn greyed; takes no input, focus or presses
    DN_CTL_HIDDEN = 0x400,     // not drawn; takes no input, focus or presses
    DN_CTL_READ_ONLY = 0x800,  // an edit box whose text the player cannot change
};

// Text flags.
enum : uint32_t {
    DN_TEXT_CENTRE = 0x1,
    DN_TEXT_RIGHT = 0x2,
    DN_TEXT_MIDDLE = 0x4,
    DN_TEXT_BOTTOM = 0x8,
    DN_TEXT_WRAP = 0x10,
    DN_TEXT_BOLD = 0x20,
    DN_TEXT_UNDERLINE = 0x40,
    DN_TEXT_SIZE_18 = 0x80,
    DN_TEXT_SIZE_22 = 0x100,
    DN_TEXT_SIZE_36 = 0x200,
};

enum DnControlKind : uint32_t {
    DN_BUTTON,
    DN_PANEL,
    DN_BORDER,
    DN_BAR,
    DN_PERCENT_BAR,
    DN_TEXT,
    DN_MENU_ITEM,
    DN_LINK,         // underlined text in colour2 while hovered, a dotted frame around it while focused
    DN_PICTURE,      // a PNG or JPEG picture covering the rectangle
    DN_PICTURE_BAR,  // value: percent filled with the picture, the rest in the colour
    DN_IMAGE,        // a built-in BC1 image at a whole scale
    DN_PATTERN,      // columns in the colours in turn
    DN_CHECK_BOX,    // value 0 or 1, flipped when activated (before the command)
    DN_EDIT,         // text the player types while it has the focus; value: most characters
};

constexpr uint32_t DN_BAR_MAX = 4096;

struct DnControl {
    DnControlKind kind;
    uint32_t flags;
    uint32_t id;  // the command of clickable controls, the data key of others
    DnRect rect;
    uint32_t colour;   // ARGB: face, fill or text colour
    uint32_t colour2;  // ARGB: label, highlight or percent-text colour
    uint32_t textFlags;
    std::u16string text;
    uint32_t value;                          // bar 0..4096, percent bar 0..100
    std::shared_ptr<const DnPixels> pixels;  // pictures and images, decoded
    std::vector<uint32_t> colours;           // pattern
};

// Controls as the windows' layouts make them.
DnControl DnButton(uint32_t id, DnRect rect, uint32_t face, uint32_t label, bool isDefault,
                   std::u16string text);
DnControl DnPanel(uint32_t id, DnRect rect, uint32_t colour);
DnControl DnBorder(uint32_t id, DnRect rect, uint32_t colour);
DnControl DnBar(uint32_t id, DnRect rect, uint32_t colour);
DnControl DnPercentBar(uint32_t id, DnRect rect, uint32_t colour, uint32_t textColour);
DnControl DnText(uint32_t id, DnRect rect, uint32_t colour, uint32_t textFlags, std::u16string text);
DnControl DnMenuItem(uint32_t id, DnRect rect, uint32_t colour, uint32_t highlight, uint32_t textFlags,
                     bool isDefault, std::u16string text);

DnControl DnLink(uint32_t id, DnRect rect, uint32_t colour, uint32_t hover, uint32_t textFlags,
                 std::u16string text);

// Pictures are decoded when the control is made; one that cannot be
// decoded is logged and draws nothing.
DnControl DnPicture(uint32_t id, DnRect rect, const void* bytes, size_t size);
DnControl DnPictureBar(uint32_t id, DnRect rect, uint32_t colour, const void* bytes, size_t size);
DnControl DnImage(uint32_t id, DnRect rect, std::shared_ptr<const DnPixels> image);
// Pictures already decoded (the program's own artwork).
DnControl DnPictureOf(uint32_t id, DnRect rect, std::shared_ptr<const DnPixels> picture);
DnControl DnPictureBarOf(uint32_t id, DnRect rect, uint32_t colour, std::shared_ptr<const DnPixels> picture);
DnControl DnPattern(uint32_t id, DnRect rect, std::vector<uint32_t> colours);
// A check box with its label to the right of the box.
DnControl DnCheckBox(uint32_t id, DnRect rect, uint32_t colour, uint32_t textFlags, bool checked,
                     std::u16string text);
// An edit box of at most maxChars characters; with DN_TEXT_WRAP it holds
// several lines and Enter starts a new one.
DnControl DnEdit(uint32_t id, DnRect rect, uint32_t colour, uint32_t textFlags, uint32_t maxChars,
                 std::u16string text = {});

// Input records.
enum DnInputType : uint32_t {
    DN_INPUT_KEY_DOWN,
    DN_INPUT_KEY_UP,
    DN_INPUT_MOUSE_DOWN,
    DN_INPUT_MOUSE_UP,
    DN_INPUT_MOUSE_MOVE,
    DN_INPUT_TIMER,  // the hover timer ran out
    DN_INPUT_TEXT,   // a typed character (key: its UTF-16 unit)
    DN_INPUT_CLOSE,  // the player closed the window
    DN_INPUT_DPI,    // the window is on a display of another density (key: dots per inch)
};
enum : uint32_t {
    DN_KEY_BACKSPACE = 8,
    DN_KEY_TAB = 9,
    DN_KEY_ENTER = 13,
    DN_KEY_ESCAPE = 27,  // the controls ignore it; a window may take it as "close"
    DN_KEY_SPACE = 32,
    DN_KEY_RIGHT = 28,  // 28 and 30 move forward, 29 and 31 backward
    DN_KEY_LEFT = 29,
    DN_KEY_DOWN = 30,
    DN_KEY_UP = 31,
};
struct DnInput {
    DnInputType type;
    uint32_t key;  // keys
    bool shift;
    int32_t x, y;  // mouse, in pixels
};

constexpr uint32_t DN_HOVER_MS = 500;

// Timer numbers: a window's own timer, and the hover timer of its controls.
// A DN_INPUT_TIMER record carries the number as its key (0: hover).
enum : uint32_t {
    DN_TIMER_HOVER = 0,
    DN_TIMER_WINDOW = 1,
};

// The owner of a window on the desktop (DnWindow.h): it is called while the
// thread has nothing else to do, with each input record (pointer positions
// in design units) and to paint its picture (blue, green, red bytes, rows
// top first, no padding).
class CDnWindowOwner {
public:
    CDnWindowOwner() = default;
    CDnWindowOwner(const CDnWindowOwner&) = delete;
    CDnWindowOwner& operator=(const CDnWindowOwner&) = delete;
    // Frees the owner's window slot if it still holds one.
    virtual ~CDnWindowOwner();

    virtual void OnIdle() {}
    virtual void OnInput(const DnInput& input) { (void)input; }
    virtual void OnPaint(uint8_t* bgr, uint32_t width, uint32_t height) {
        (void)bgr, (void)width, (void)height;
    }
    // True when the picture is out of date: the window paints again.
    virtual bool NeedsPaint() const { return false; }
    // The window's picture has a new size (its display's density changed).
    virtual void OnPixelSize(uint32_t width, uint32_t height) { (void)width, (void)height; }

    // The slot of its window (DnWindow.cpp's business); -1 without one.
    int32_t windowSlot = -1;
};

class CDnDlgWindow : public CDnWindowOwner {
public:
    CDnDlgWindow(uint32_t designWidth, uint32_t designHeight, uint32_t pixelWidth, uint32_t pixelHeight);
    // At the display's scale (DnScaled).
    CDnDlgWindow(uint32_t designWidth, uint32_t designHeight);

    void AddControls(std::initializer_list<DnControl> controls);
    void RemoveControls();
    // The first control with the id; a missing id is a programming error.
    void SetValue(uint32_t id, uint32_t value);
    void SetText(uint32_t id, const std::u16string& text);
    // Sets and clears control flags (hidden, disabled, read-only); the
    // focus leaves a control that can no longer take it.
    void SetFlags(uint32_t id, uint32_t set, uint32_t clear);
    // Puts the keyboard focus on a control that can take it.
    void SetFocus(uint32_t id);
    DnControl* FindFlags(uint32_t bits);
    DnControl* FindId(uint32_t id);
    // The topmost control containing the design point (right and bottom
    // edges excluded).
    DnControl* FindAt(int32_t x, int32_t y);
    const std::vector<DnControl>& Controls() const { return m_controls; }

    // Moves the keyboard focus (Tab, arrows); without move it only restores
    // the focus and default-button frames.
    void Focus(bool move, bool backward);
    // Pointer positions in pixels.
    void Input(const DnInput& input);
    // Pointer positions in design units.
    void InputDesign(const DnInput& input);
    // Commands of activated controls.
    std::function<void(uint32_t command)> onCommand;
    // On the desktop (DnWindowCreate): the window's own timer
    // (DnWindowSetTimer), idle time and the player closing the window.
    std::function<void()> onTimer;
    std::function<void()> onIdle;
    std::function<void()> onClose;
    // The hover timer: armed with DN_HOVER_MS after the pointer enters a
    // control that reacts to hover; the owner feeds DN_INPUT_TIMER when it
    // runs out.
    bool HoverTimerArmed() const { return m_hoverTimer; }

    // Redraws when dirty; true when it did.
    bool Idle();
    void Paint();
    bool Dirty() const { return m_dirty; }
    // The picture: blue, green, red bytes, rows top first, no padding.
    const std::vector<uint8_t>& Bits() const { return m_bits; }
    uint32_t PixelWidth() const { return m_pixelWidth; }
    uint32_t PixelHeight() const { return m_pixelHeight; }
    // A design rectangle in pixels.
    DnRect Scale(const DnRect& rect) const;
    uint32_t DesignWidth() const { return m_designWidth; }
    uint32_t DesignHeight() const { return m_designHeight; }

    // As the owner of a desktop window: input goes to InputDesign (and the
    // hover timer runs on the window's timers), the picture is painted when
    // dirty.
    void OnIdle() override;
    void OnInput(const DnInput& input) override;
    void OnPaint(uint8_t* bgr, uint32_t width, uint32_t height) override;
    bool NeedsPaint() const override { return m_dirty; }
    void OnPixelSize(uint32_t width, uint32_t height) override;

private:
    void Activate();
    void ReleasePresses();

    uint32_t m_designWidth, m_designHeight, m_pixelWidth, m_pixelHeight;
    std::vector<DnControl> m_controls;
    std::vector<uint8_t> m_bits;
    bool m_dirty = true;
    bool m_hoverTimer = false;
    int32_t m_hovered = -1;
};
