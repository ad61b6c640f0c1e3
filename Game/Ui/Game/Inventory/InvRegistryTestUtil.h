// The inventory windows' registry fixture: a game view over the inventory
// windows' fake item client (InvTestUtil.h) with every inventory window on
// its registry row and the view's inventory handlers installed
// (InventoryInstall), all taken down again after the test.
#pragma once

#include "Game/Ui/Game/Inventory/InvTestUtil.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"

class InvRegistryTest : public GmViewTest {
protected:
    void SetUp() override;
    void TearDown() override;
    InvFakeWorld m_world;
};
