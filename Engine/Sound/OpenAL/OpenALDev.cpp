#include "Engine/Sound/OpenAL/OpenALDev.h"
#include "Engine/Sound/MuteDev.h"
SndDevice* SndOpenALDevice() { return SndNullDevice(); }
