/*
 * Converts between the day file's bytes and day records, and adds and subtracts a day's totals.
 * Parsing, formatting and the arithmetic all walk the one table Fields, so a total keeps the same
 * column in both directions. Reading passes each line through ParseLine to AddToDay, which merges
 * equal dates and keeps the records newest first. Its binary search relies on that order, so a
 * vector given to it must already have it.
 */
#include "DayRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "toolkit/SysUtils.h"

namespace {

constexpr uint32_t Most = std::numeric_limits<uint32_t>::max();
constexpr std::string_view Bom = "\xEF\xBB\xBF";
// The first line tells a reader of the file what the columns are.
constexpr std::string_view Heading =
    "# Quorvel 每日记录：日期 工作分钟 应休息次数 计划内休息 立即休息 休息分钟 申请延长 推迟 空闲分钟 最长连续工作分钟";

// The test comes before the addition, which would otherwise wrap: with b = 10 and a = Most - 5 the
// result is Most.
uint32_t Sum(uint32_t a, uint32_t b) { return a > Most - b ? Most : a + b; }
uint32_t Difference(uint32_t a, uint32_t b) { return a > b ? a - b : 0; }

// The totals in the order of the file's columns.
constexpr uint32_t DayTotals::*Fields[] = {
    &DayTotals::WorkedMinutes, &DayTotals::BreaksDue,     &DayTotals::ScheduledBreaks,
    &DayTotals::ManualBreaks,  &DayTotals::BreakMinutes,  &DayTotals::Extensions,
    &DayTotals::Postponements, &DayTotals::IdleMinutes,   &DayTotals::LongestStretch,
};

// Also the least number of words a line needs: with another entry in Fields, lines written before
// it would be skipped as damaged.
constexpr size_t Columns = 1 + std::size(Fields);  // the date and the totals

// Runs op over LongestStretch too, which is no sum, so both operators set that field again
// afterwards.
DayTotals Combine(DayTotals a, const DayTotals& b, uint32_t (*op)(uint32_t, uint32_t)) {
    for (uint32_t DayTotals::*field : Fields) a.*field = op(a.*field, b.*field);
    return a;
}

bool ParseCount(std::string_view text, uint32_t& value) {
    // Ten digits hold the largest count, 4294967295, and cannot overflow the 64-bit v, so one
    // range test after the loop is enough.
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > Most) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

using LineWords = std::array<std::string_view, Columns>;

// Fills words with the first words of the line (separated by blanks or tabs), as many as a day's
// line has columns; returns how many there were. What follows them is not looked at.
size_t FirstWords(std::string_view line, LineWords& words) {
    size_t count = 0, i = 0;
    while (i < line.size() && count < words.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave i at start and add no word.
        if (i > start) words[count++] = line.substr(start, i - start);
    }
    return count;
}

bool ParseLine(std::string_view line, DayRecord& record) {
    LineWords words;
    if (FirstWords(line, words) < Columns || !ParseDayText(words[0], record.Day)) return false;
    for (size_t i = 0; i < std::size(Fields); ++i)
        if (!ParseCount(words[i + 1], record.Totals.*Fields[i])) return false;
    return true;
}

bool NewerFirst(const DayRecord& a, const DayRecord& b) { return a.Day > b.Day; }

}  // namespace

uint32_t DayTotals::BreaksTaken() const { return Sum(ScheduledBreaks, ManualBreaks); }

DayTotals operator+(const DayTotals& a, const DayTotals& b) {
    DayTotals c = Combine(a, b, Sum);
    c.LongestStretch = std::max(a.LongestStretch, b.LongestStretch);
    return c;
}

DayTotals operator-(const DayTotals& whole, const DayTotals& part) {
    // The longest stretch is a maximum: what was added stays in it.
    DayTotals c = Combine(whole, part, Difference);
    c.LongestStretch = whole.LongestStretch;
    return c;
}

std::string DayText(int32_t day) { return FormatDateTime("yyyy-MM-dd", day); }

bool ParseDayText(std::string_view text, int32_t& day) {
    // The fixed length makes the substr calls below valid and demands leading zeros: "2026-1-5" is
    // refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    uint32_t year = 0, month = 0, date = 0;
    if (!ParseCount(text.substr(0, 4), year) || !ParseCount(text.substr(5, 2), month) ||
        !ParseCount(text.substr(8, 2), date))
        return false;
    if (year < 1900 || month < 1 || month > 12 || date < 1) return false;
    const TDateTime value = EncodeDateTime({static_cast<int>(year), static_cast<int>(month), static_cast<int>(date)});
    // The day has had no upper limit so far; a date that does not come back with the same month
    // and day is refused.
    const TDateParts back = DecodeDateTime(value);
    if (back.month != static_cast<int>(month) || back.day != static_cast<int>(date)) return false;  // 2026-02-30
    day = static_cast<int32_t>(std::floor(value));
    return true;
}

std::string HoursAndMinutes(uint32_t minutes) {
    const uint32_t m = minutes % 60;
    // Minutes below ten get a zero, 65 → "1:05"; hours run on past a day, 1500 → "25:00".
    return IntToStr(minutes / 60) + (m < 10 ? ":0" : ":") + IntToStr(m);
}

std::vector<DayRecord> ParseDayFile(std::string_view bytes) {
    // Left in place, the mark would become part of the first line's first word, and a record there
    // would be lost.
    if (bytes.substr(0, Bom.size()) == Bom) bytes.remove_prefix(Bom.size());
    std::vector<DayRecord> records;
    while (!bytes.empty()) {
        const size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, end);
        // Steps over the line feed too; a last line without one has end at the size, and the limit
        // keeps the removal within the text.
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        DayRecord record;
        if (line.empty() || line[0] == '#' || !ParseLine(line, record)) continue;
        AddToDay(records, record.Day, record.Totals);
    }
    // Cut only after all lines are merged, as they may come in any order; the oldest days are at
    // the end and go.
    if (records.size() > static_cast<size_t>(KeptDayCount)) records.resize(KeptDayCount);
    return records;
}

std::string FormatDayFile(const std::vector<DayRecord>& records) {
    std::string text = std::string(Bom) + std::string(Heading) + "\r\n";
    for (const DayRecord& r : records) {
        text += DayText(r.Day);
        for (uint32_t DayTotals::*field : Fields) {
            text += ' ';
            text += IntToStr(r.Totals.*field);
        }
        text += "\r\n";
    }
    return text;
}

std::vector<DayRecord> KeepRecentDays(std::vector<DayRecord> records, int32_t today) {
    // With today = 1000, day 600 goes and 601 to 1000 stay, 400 days; days after today stay as
    // well.
    std::erase_if(records, [&](const DayRecord& r) { return r.Day <= today - KeptDayCount; });
    return records;
}

void AddToDay(std::vector<DayRecord>& records, int32_t day, const DayTotals& totals) {
    // Finds the first record that is not newer than day: among 12, 10, 9, day 11 lands on 10 and
    // is inserted before it.
    const auto at = std::lower_bound(records.begin(), records.end(), DayRecord{day, {}}, NewerFirst);
    if (at != records.end() && at->Day == day)
        at->Totals = at->Totals + totals;
    else
        records.insert(at, {day, totals});
}
