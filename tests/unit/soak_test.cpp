// A few virtual days of a user's life with the program, across the wrap of the tick count, judged
// by a model of the design (the long run is bench_soak_sixty_days).
#include <gtest/gtest.h>

#include "SoakLife.h"

namespace {

TEST(Soak, FourDaysAcrossTheTickCountWrap) {
    for (const uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        SoakLife life(seed, static_cast<uint32_t>(0x100000000ull - 30ull * 3600000ull));  // wraps on the second day
        const SoakFigures& f = life.Live(4);
        std::string faults;
        for (const std::string& fault : f.faults) faults += fault + "\n";
        EXPECT_TRUE(f.faults.empty()) << faults;
        EXPECT_TRUE(f.tickCountWrapped);
        EXPECT_GE(f.scheduledBreaks, 10) << "a working day holds several breaks";
        EXPECT_GE(f.suspensions + f.logOffs, 3) << "every evening ends in one";
    }
}

}  // namespace
