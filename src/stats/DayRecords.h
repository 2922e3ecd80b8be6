// The days kept: a day's totals, and the day file qv10hist that holds one line a day.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What one day held. Counts and minutes never wrap: they stop at the largest value.
struct DayTotals {
    uint32_t WorkedMinutes = 0;
    uint32_t BreaksDue = 0;  // countdowns opened: the breaks the plan asked for
    uint32_t ScheduledBreaks = 0;
    uint32_t ManualBreaks = 0;  // "立即休息" and the countdown's own button
    uint32_t BreakMinutes = 0;
    uint32_t Extensions = 0;  // extension requests granted
    uint32_t Postponements = 0;
    uint32_t IdleMinutes = 0;
    uint32_t LongestStretch = 0;  // minutes worked without a break

    uint32_t BreaksTaken() const;
    bool operator==(const DayTotals&) const = default;
};

// Totals of two runs or two days together: sums, and the longer of the longest stretches.
DayTotals operator+(const DayTotals& a, const DayTotals& b);
// What remains of a day's totals without a part of them that was added before (never below 0).
DayTotals operator-(const DayTotals& whole, const DayTotals& part);

struct DayRecord {
    int32_t Day = 0;  // whole days of the date-time value
    DayTotals Totals;
    bool operator==(const DayRecord&) const = default;
};

// This run's part in the day file: its totals as last written there, day by day, and whether the
// user has been told that the file could not be read or written.
struct DayFileState {
    std::vector<DayRecord> Written;
    bool FailureShown = false;
};

constexpr const char* DayFileName = "qv10hist";
constexpr int KeptDayCount = 400;
// The day file is read up to this many bytes: far more than its kept days take.
constexpr size_t DayFileReadLimit = 64 * 1024;

// The day records of the file's bytes, newest first, one a date (lines of the same date added
// up), at most KeptDayCount of them; comments, blank and damaged lines are skipped.
std::vector<DayRecord> ParseDayFile(std::string_view bytes);
// The file's text for day records given newest first.
std::string FormatDayFile(const std::vector<DayRecord>& records);
// The records of the days that are kept on the day given: the last KeptDayCount up to it.
std::vector<DayRecord> KeepRecentDays(std::vector<DayRecord> records, int32_t today);
// Adds totals to the record of their day, making one where there is none; keeps newest first.
void AddToDay(std::vector<DayRecord>& records, int32_t day, const DayTotals& totals);
// The date as the file writes it, "2026-12-15", and back; false for a text that is no such date.
std::string DayText(int32_t day);
bool ParseDayText(std::string_view text, int32_t& day);
// Hours and minutes of a count of minutes: 72 → "1:12".
std::string HoursAndMinutes(uint32_t minutes);
