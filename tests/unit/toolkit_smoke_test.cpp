#include <gtest/gtest.h>
#include "backend/headless/Headless.h"
TEST(Smoke, Builds) { HeadlessSystem sys; TApplication app; EXPECT_EQ(app.FormCount(), 0); }
