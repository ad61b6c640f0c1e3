// The login screen's shell for the benchmarks that show it: no network
// client; the message of the day is the kit's server profile, the calendar
// stands on a Monday without a yearly event, and files are read from the
// default archive.
#pragma once

#include "Game/Ui/Account/ActShell.h"

extern const ActShell kBenchLoginShell;
