// The system's clock: the tick count, local time and sleeping.
#pragma once

#include <cstdint>

#include "Types.h"

class OsTime {
public:
    virtual ~OsTime() = default;

    // Milliseconds since the system started, wrapping round after 2^32 (about 49.7 days).
    virtual uint32_t GetTickCount() = 0;
    // Milliseconds since the system started, in 64 bits: it does not wrap.
    virtual uint64_t GetTickCount64() = 0;
    // The time of day in UTC as a FILETIME: 100-nanosecond intervals since 1 January 1601.
    virtual uint64_t GetSystemTimeAsFileTime() = 0;
    virtual TDateTime Now() = 0;  // local date and time
    virtual void Sleep(uint32_t milliseconds) = 0;
};
