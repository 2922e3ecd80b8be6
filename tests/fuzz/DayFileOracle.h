// The day file qv10hist as its format describes it, written apart from the program's reader so that
// the fuzz targets can tell a wrong reading from a right one: what a file's bytes hold, and a
// generator of files from random days whose records are known.
//
// The format: an optional UTF-8 byte-order mark; lines ended by LF, a CR before it dropped; lines
// that are blank or start with "#" are comments; a day's line is its date "yyyy-mm-dd" (a real date
// from 1900 on) and nine counts (decimal digits, at most ten, up to 4294967295), separated by blanks
// or tabs, with any further words ignored. Any other line is damaged and skipped. Lines of the same
// date add up (a count stops at its largest value; the longest stretch is the longer one). The
// newest 400 days are kept.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "stats/DayRecords.h"

namespace dayfile {

constexpr size_t Counts = 9;
constexpr size_t Kept = 400;
constexpr uint32_t Largest = 4294967295u;
using Totals = std::array<uint32_t, Counts>;

inline bool Leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

inline int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : days[month - 1];
}

// Days since 1899-12-30, the day numbers of the program's date values.
inline int32_t DayNumber(int year, int month, int day) {
    const auto leapsBefore = [](int y) { return (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400; };
    int32_t n = 365 * (year - 1900) + leapsBefore(year) - leapsBefore(1900);
    for (int m = 1; m < month; ++m) n += DaysInMonth(year, m);
    return n + day + 1;  // 1900-01-01 is day 2
}

struct Civil {
    int year, month, day;
    int32_t Number() const { return DayNumber(year, month, day); }
    std::string Text() const {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
        return text;
    }
    Civil Before(int days) const {
        Civil c = *this;
        for (int i = 0; i < days; ++i) {
            if (--c.day > 0) continue;
            if (--c.month == 0) {
                --c.year;
                c.month = 12;
            }
            c.day = DaysInMonth(c.year, c.month);
        }
        return c;
    }
};

inline bool Digits(std::string_view text, size_t most, uint64_t& value) {
    if (text.empty() || text.size() > most) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

inline bool Date(std::string_view text, int32_t& day) {
    uint64_t y = 0, m = 0, d = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text.substr(0, 4), 4, y) ||
        !Digits(text.substr(5, 2), 2, m) || !Digits(text.substr(8, 2), 2, d))
        return false;
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > static_cast<uint64_t>(DaysInMonth(static_cast<int>(y), static_cast<int>(m))))
        return false;
    day = DayNumber(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
    return true;
}

// The first `most` words of a line; the rest of it is not looked at.
inline std::vector<std::string_view> Words(std::string_view line, size_t most) {
    std::vector<std::string_view> words;
    words.reserve(most);
    std::string_view rest = line;
    while (!rest.empty() && words.size() < most) {
        const size_t start = rest.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        const size_t end = std::min(rest.find_first_of(" \t"), rest.size());
        words.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    return words;
}

inline Totals Add(const Totals& a, const Totals& b) {
    Totals sum{};
    for (size_t i = 0; i < Counts; ++i) sum[i] = a[i] > Largest - b[i] ? Largest : a[i] + b[i];
    sum[Counts - 1] = std::max(a[Counts - 1], b[Counts - 1]);
    return sum;
}

inline DayTotals AsDayTotals(const Totals& t) {
    return {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]};
}

// The records a file's bytes hold, newest first.
inline std::vector<DayRecord> Read(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::map<int32_t, Totals, std::greater<>> days;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string_view> words = Words(line, 1 + Counts);
        int32_t day = 0;
        if (words.size() < 1 + Counts || !Date(words[0], day)) continue;
        Totals totals{};
        bool counts = true;
        for (size_t i = 0; i < Counts && counts; ++i) {
            uint64_t v = 0;
            counts = Digits(words[i + 1], 10, v) && v <= Largest;
            totals[i] = static_cast<uint32_t>(v);
        }
        if (!counts) continue;
        const auto [at, fresh] = days.try_emplace(day, totals);
        if (!fresh) at->second = Add(at->second, totals);
    }
    std::vector<DayRecord> records;
    for (const auto& [day, totals] : days) {
        if (records.size() == Kept) break;
        records.push_back({day, AsDayTotals(totals)});
    }
    return records;
}

// The records as lines, for a report.
inline std::string Listing(const std::vector<DayRecord>& records) {
    std::string text;
    for (const DayRecord& r : records) {
        text += std::to_string(r.Day);
        for (uint32_t DayTotals::*field : {&DayTotals::WorkedMinutes, &DayTotals::BreaksDue, &DayTotals::ScheduledBreaks,
                                           &DayTotals::ManualBreaks, &DayTotals::BreakMinutes, &DayTotals::Extensions,
                                           &DayTotals::Postponements, &DayTotals::IdleMinutes, &DayTotals::LongestStretch})
            text += " " + std::to_string(r.Totals.*field);
        text += "\n";
    }
    return text;
}

// A file written from random days, the way this or a later version of the program may write it,
// with a damaged line now and then, and the records it holds.
struct Generated {
    std::string file;
    std::vector<DayRecord> records;
};

inline uint32_t Count(Choices& c) {
    switch (c.Below(5)) {
        case 0: return c.Below(10);
        case 1: return c.Below(1500);
        case 2: return Largest;
        case 3: return Largest - c.Below(3);
        default: return c.Word();
    }
}

inline Generated Generate(Choices& c) {
    static const char* const endings[] = {"\r\n", "\n"};
    static const char* const gaps[] = {" ", " ", "  ", "\t", " \t "};
    // Mostly a few days, which read fast; now and then more than are kept.
    const size_t count = c.OneIn(8) ? c.Below(460) : c.Below(24);
    // The newest day, and older ones a few days apart.
    const int year = c.OneIn(4) ? c.Between(1900, 9999) : c.Between(2020, 2040);
    Civil day{year, c.Between(1, 12), 1};
    day.day = c.Between(1, DaysInMonth(day.year, day.month));
    std::vector<std::pair<Civil, Totals>> days;
    for (size_t i = 0; i < count && day.year >= 1900; ++i, day = day.Before(c.Between(1, 3))) {
        Totals t{};
        for (uint32_t& v : t) v = Count(c);
        days.push_back({day, t});
    }
    Generated g;
    for (const auto& [d, t] : days) g.records.push_back({d.Number(), AsDayTotals(t)});
    if (g.records.size() > Kept) g.records.resize(Kept);
    // The lines in any order, a day now and then in two lines that add up to it.
    for (size_t i = days.size(); i > 1; --i) std::swap(days[i - 1], days[c.Below(static_cast<uint32_t>(i))]);
    const std::string ending = c.Of(endings);
    if (c.OneIn(2)) g.file += "\xEF\xBB\xBF";
    g.file += "# Quorvel 每日记录" + ending;
    auto line = [&](const Civil& d, const Totals& t) {
        g.file += d.Text();
        for (uint32_t v : t) g.file += std::string(c.Of(gaps)) + std::to_string(v);
        if (c.OneIn(8)) g.file += " 17 extra";
        g.file += ending;
        if (c.OneIn(16)) g.file += c.OneIn(2) ? ending : "# " + ending;
        // Now and then a damaged line, which is skipped: a date that is none, or a count too large.
        static const char* const damaged[] = {"2026-13-01", "2026-00-10", "2026-04-31", "2025-02-29", "2100-02-29",
                                              "1899-12-31", "2026-1-01", "2026-12-32"};
        if (c.OneIn(16)) g.file += std::string(c.Of(damaged)) + " 1 2 3 4 5 6 7 8 9" + ending;
        if (c.OneIn(32)) g.file += d.Text() + " 1 2 3 4 5 6 7 8 4294967296" + ending;
    };
    for (const auto& [d, t] : days) {
        if (!c.OneIn(10) || t[Counts - 1] == Largest) {
            line(d, t);
            continue;
        }
        Totals first{}, second = t;
        for (size_t i = 0; i + 1 < Counts; ++i) {
            first[i] = t[i] == Largest ? Largest : c.Below(t[i] + 1);
            second[i] = t[i] == Largest ? c.Word() : t[i] - first[i];
        }
        first[Counts - 1] = c.Below(t[Counts - 1] + 1);
        line(d, first);
        line(d, second);
    }
    if (!g.file.empty() && c.OneIn(4)) g.file.resize(g.file.size() - ending.size());  // the last line unended
    return g;
}

}  // namespace dayfile
