// The system's clock: the tick count, local time and sleeping.
#pragma once

#include <cstdint>

#include "Types.h"

class OsTime {
public:
    virtual ~OsTime() = default;

    // Milliseconds since the system started, wrapping round after 2^32 (about 49.7 days).
    virtual uint32_t GetTickCount() = 0;
    virtual TDateTime Now() = 0;  // local date and time
    virtual void Sleep(uint32_t milliseconds) = 0;
};
