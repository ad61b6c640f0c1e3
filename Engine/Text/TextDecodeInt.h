// The decoder's state in the text context: its requests and the id list.
#pragma once

struct TextDecoder {};
