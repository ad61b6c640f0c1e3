// The installer's services on this platform. There is no elevation: the
// question whether the process may install becomes whether it may write the
// folder it installs into, and a refusal is only reported.
#pragma once

// True when the folder (created when missing) can be written by this
// process; false, with a log line, when it cannot.
bool InInstallRequireAdmin(const char16_t folder[]);
