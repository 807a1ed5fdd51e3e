// Internal to the code page services and their tests: a test that needs
// another code page, or another system's lead bytes (none, for a system
// without double-byte characters), sets them through a guard. Not installed.
#pragma once

#include "codepage/CodePage.h"

namespace sd {

// Makes LeadBytes the given set while the guard lives and restores the one
// before when it goes, also when a failed assertion leaves the test early.
// Makes the given code page (and its lead bytes) the system's while the
// guard lives, whether or not the code page was read already, and restores
// the one before when it goes.
class TCodePageGuard {
public:
    explicit TCodePageGuard(TCodePage page);
    ~TCodePageGuard();
    TCodePageGuard(const TCodePageGuard&) = delete;
    TCodePageGuard& operator=(const TCodePageGuard&) = delete;

private:
    TCodePage FSaved;
};

class TLeadBytesGuard {
public:
    explicit TLeadBytesGuard(const TLeadByteSet& leadBytes);
    ~TLeadBytesGuard();
    TLeadBytesGuard(const TLeadBytesGuard&) = delete;
    TLeadBytesGuard& operator=(const TLeadBytesGuard&) = delete;

private:
    TLeadByteSet FSaved;
};

} // namespace sd
