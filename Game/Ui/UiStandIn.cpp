// Stand-ins until the units named in UiStandIn.h exist.
#include "Game/Ui/UiStandIn.h"

namespace {

bool s_context;

}  // namespace

void UiContextCreate() {
    s_context = true;
}

void UiContextDestroy() {
    s_context = false;
}

void UiInputReleaseImages() {}

void UiDistrictCountsReset() {}
