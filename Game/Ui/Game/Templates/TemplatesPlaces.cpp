// Where a template window's controls stand (see TemplatesPlaces.h).
#include "Game/Ui/Game/Templates/TemplatesPlaces.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlView.h"
#include "Game/Ui/Game/Templates/TemplatesList.h"
#include "Game/Ui/UiPlaces.h"

#include <cstdio>

namespace {

// Adds the list's rows as "Row1", "Row2" and so on, in child order. Adds nothing while the list
// has no view or the view no content frame.
void AddRows(FrameId listControl, std::vector<std::string>* out) {
    const FrameId view = FrameGetChild(listControl, TEMPLATES_LIST_CODE_LIST);
    const FrameId rows = view ? CtlViewGetContentFrame(view) : 0;
    unsigned n = 0;
    // Large enough for "Row", the ten digits of the largest 32-bit number and the terminator, 14
    // characters in all.
    char name[16];
    for (FrameId row = rows ? FrameGetRelative(rows, FRAME_REL_FIRST_CHILD, 0) : 0; row;
         row = FrameGetRelative(rows, FRAME_REL_NEXT_CHILD, row)) {
        snprintf(name, sizeof(name), "Row%u", ++n);
        UiPlaceAdd(out, row, name);
    }
}

}  // namespace

void TemplatesLogPlaces(FrameId window, std::initializer_list<TemplatesPlace> children, uint32_t listCode,
                        std::vector<std::string>* last) {
    std::vector<std::string> places;
    for (const TemplatesPlace& child : children)
        UiPlaceAdd(&places, FrameGetChild(window, child.code), child.name);
    if (const FrameId list = FrameGetChild(window, listCode))
        AddRows(list, &places);
    // The caller keeps last between ticks, one for each window. An unchanged set ends here, so a
    // still window does not fill the log.
    if (places == *last)
        return;
    *last = std::move(places);
    for (const std::string& line : *last)
        LogWrite(LOG_DEBUG, "Templates: place %s", line.c_str());
    LogWrite(LOG_DEBUG, "Templates: places logged");
}
