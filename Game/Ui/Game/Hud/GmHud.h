// The heads-up elements of this library on the game view: each registers
// on its row of the view's table (or its hook) once, before the first view.
#pragma once

void GmHudInstall();
