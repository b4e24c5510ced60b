// Window tests need a display. Under xvfb-run one is promised (COG_REQUIRE_DISPLAY is set), so missing
// it there is a failure; elsewhere the test skips and ctest's xvfb-run entry runs it.
#pragma once

#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#define REQUIRE_DISPLAY()                                                              \
    if (!engine::DisplayAvailable()) {                                                 \
        if (std::getenv("COG_REQUIRE_DISPLAY")) FAIL() << "no display under xvfb-run"; \
        GTEST_SKIP() << "no display; ctest runs this under xvfb-run";                  \
    }
