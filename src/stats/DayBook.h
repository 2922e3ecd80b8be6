// This run's days: its timeline, today's part of it, its totals day by day, and the day file.
#pragma once

#include <vector>

#include "stats/DayRecords.h"
#include "stats/DayTimeline.h"

// The main window's history up to now.
DayTimeline RunTimeline();
// Where today begins on the timeline: midnight, or the program's start when that was later.
int64_t TodayStart(const DayTimeline& timeline);
// Today's date as the day records count it.
int32_t Today();
// The run's totals, a record a day, newest first.
std::vector<DayRecord> RunDays(const DayTimeline& timeline);
// Adds what this run did since it last wrote the day file to the file (at the end of a break
// and at the end of the program). A file that cannot be read is left as it is.
void SaveDayFile();
// The kept days as the file holds them, with what this run has not written yet.
std::vector<DayRecord> KeptDays();
