// The game view's routing in the running client: the effects its routing
// table turns the game modules' broadcasts into (the camera, the chat's
// client-made lines, the character, hero, item and account facts, the
// view's sounds), handed to the view with its services so that they are
// installed while a view exists. Game thread only.
#pragma once

struct GmRouteEffects;

// The effects (a process-wide record; the pointer stays valid).
const GmRouteEffects* MainRouteEffects();
