// The string cache: string files per language, the nodes of cached or
// awaited strings with their least-recently-used order, and the loading of
// string files under a throttle.
#pragma once

struct TextCache {};
