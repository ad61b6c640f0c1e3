// The toolkit's windows on the desktop: a table of slots, one per live
// window, each with its owner (usually a CDnDlgWindow with its own controls,
// focus and picture), its design size, its pixel size at the display's scale
// and its timers. The owners run modal loops by calling DnWindowStep until
// they are done; the step serves every window at once, so a window may open
// another above itself. Everything happens on the thread that created the
// windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Game/Download/Window/DnDlg.h"

// Opens a window of the design size (at the display's scale in pixels),
// centred on the primary screen, and paints it. False, with no slot taken,
// when the desktop cannot open one (no display) or the owner has one.
// With a parent (the desktop handle of a toolkit window) the window is modal
// to it: while this one is open the parent takes none of the player's input
// (keys, pointer, text, closing); timers and display changes still reach it.
bool DnWindowCreate(CDnWindowOwner* owner, const char title[], uint32_t designWidth, uint32_t designHeight,
                    uint32_t parent = 0);
// Closes the window if it is still open and frees the slot (the slot table
// itself once every slot is free). An owner without a slot is ignored.
void DnWindowDestroy(CDnWindowOwner* owner);
// Closes the desktop window itself; the slot stays until DnWindowDestroy.
void DnWindowClose(CDnWindowOwner* owner);

// One step of a modal loop over every toolkit window: 0 when no window is
// live. When no input is waiting, every live window's idle operation is
// called (and out-of-date pictures painted); without wait, 1 is returned.
// Otherwise one input record is taken (waiting for one with wait),
// delivered to its window's owner, and 1 is returned.
int DnWindowStep(bool wait);
// One pass for a loop with work of its own between passes (the update
// step's windows): every input record waiting is delivered, waiting up to
// waitMs for the desktop's input when none is; then every live window's
// idle operation is called and out-of-date pictures painted.
void DnWindowPump(uint32_t waitMs);

// Paints the window now.
void DnWindowRepaint(CDnWindowOwner* owner);
// A timer of the window (DN_TIMER_WINDOW or DN_TIMER_HOVER): every period
// a DN_INPUT_TIMER record with the number as its key joins the input queue
// (one at a time: a tick waiting in the queue is not repeated).
void DnWindowSetTimer(CDnWindowOwner* owner, uint32_t periodMs, uint32_t timer = DN_TIMER_WINDOW);
void DnWindowKillTimer(CDnWindowOwner* owner, uint32_t timer = DN_TIMER_WINDOW);

// Fonts of a window, for owners that paint their own text: a line height
// in design units (a negative one counts the same), drawn at the window's
// scale. The index of the new font; the window's fonts go with it.
uint32_t DnWindowAddFont(CDnWindowOwner* owner, int32_t height, bool bold, bool underline);
// The absolute line height asked for; 0 for an index out of range.
uint32_t DnWindowFontHeight(const CDnWindowOwner* owner, uint32_t font);
// A line's width in design units; 0 unless the window is painting, and for
// an index out of range.
uint32_t DnWindowTextWidth(const CDnWindowOwner* owner, uint32_t font, std::u16string_view text);
// Draws one line of text into the picture being painted, in the colour
// (0xRRGGBB) within the rectangle (design units), aligned by the text flags
// DN_TEXT_CENTRE, DN_TEXT_RIGHT, DN_TEXT_MIDDLE and DN_TEXT_BOTTOM, clipped
// to the rectangle unless DN_TEXT_WRAP is set. The line ends at a line feed
// or the text's end; with DN_TEXT_WRAP a line too wide for the rectangle is
// cut after the last character that fits, or at the last blank before it
// when there is one after the first character (at least one character
// goes). The units of text used up: the line, the blanks after it and one
// line feed; an owner calls again with the rest to lay out a paragraph.
// Nothing is drawn or used up unless the window is painting and the font
// index is valid.
size_t DnWindowDrawText(CDnWindowOwner* owner, uint32_t font, uint32_t rgb, const DnRect& rect, uint32_t flags,
                        std::u16string_view text);

// The desktop handle of the window created last (once it is closed, its
// parent's when that is still open, else 0); other windows use it as their
// parent.
uint32_t DnWindowGetCurrent();
// The owner's desktop handle; 0 without an open window.
uint32_t DnWindowHandle(const CDnWindowOwner* owner);
// Live windows (slots in use).
uint32_t DnWindowCount();

// Where a window of width × height goes on a screen: the middle, but at 0
// when it would start off the left or top edge, and against the right or
// bottom edge when it would overlap it.
void DnWindowCentredPosition(uint32_t screenWidth, uint32_t screenHeight, uint32_t width, uint32_t height,
                             int32_t* x, int32_t* y);
// Moves the window to the middle of the primary screen; false when the
// handle is not a toolkit window.
bool DnWindowCenter(uint32_t handle);
// The primary screen's size in pixels; false when not known.
bool DnWindowGetScreenSize(uint32_t* width, uint32_t* height);
// The display's scale (dots per inch / 96), 1 when not known.
float DnWindowGetDpiScale();
// Minimises the window unless it is minimised already; false when the
// handle is not a window.
bool DnWindowMinimize(uint32_t handle);
bool DnWindowRestore(uint32_t handle);
