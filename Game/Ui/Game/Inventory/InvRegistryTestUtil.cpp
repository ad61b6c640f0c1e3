// The inventory windows' registry fixture (see InvRegistryTestUtil.h).
#include "Game/Ui/Game/Inventory/InvRegistryTestUtil.h"

#include "Game/Ui/Game/Inventory/Inventory.h"
#include "Game/Ui/Game/View/GmWindows.h"

// Puts the inventory windows on top of the base view fixture once that is up, and takes six window
// rows and both inventory handlers off again before the base fixture goes down.
void InvRegistryTest::SetUp() {
    GmViewTest::SetUp();
    InventoryInstall();
}

void InvRegistryTest::TearDown() {
    for (uint32_t row : {GM_WINDOW_INVENTORY, GM_WINDOW_ALL_BAGS, GM_WINDOW_AUX_INVENTORY, GM_WINDOW_INV_ACCOUNT, GM_WINDOW_INV_UPGRADE,
                         GM_WINDOW_SALVAGE})
        GmViewRegisterWindowProc(row, nullptr);
    GmViewSetInventoryRequestHandler(nullptr);
    GmViewSetInventoryNotifyHandler(nullptr);
    GmViewTest::TearDown();
}
