#!/usr/bin/env bash
# Screenshots of every window of the program on a 1920 × 1080 screen at the display scales of 100,
# 150 and 200 % (LogPixels 96, 144, 192): the settings pages, also under a policy, the countdown,
# the break window, the statistics window with its strip and tooltip, the 30-day chart and the
# pop-up notice, with the suite's checks of each. They go to out/e2e-*-100.png, -150 and -200 (and
# -policy-<percent>). Needs the Windows build (./test.sh or scripts/lib/build.sh's qv_build_windows).
exec env QV_E2E_SCALE_SHOTS=1 QV_E2E_ONLY='^scale shots' "$(dirname "$0")/run-e2e.sh" "$@"
