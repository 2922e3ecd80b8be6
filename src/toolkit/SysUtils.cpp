#include "SysUtils.h"

#include <cfenv>
#include <cmath>
#include <limits>

TFormatSettings FormatSettings;

int64_t Round(double value) { return static_cast<int64_t>(std::nearbyint(value)); }
int64_t Round(long double value) { return static_cast<int64_t>(std::nearbyintl(value)); }

int MulDivRound(int value, int numerator, int denominator) {
    return static_cast<int>(Round(static_cast<double>(value) * numerator / denominator));
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

bool TryStrToInt(const std::string& text, int& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return false;
    int64_t result = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        result = result * 10 + (text[i] - '0');
        if (result > static_cast<int64_t>(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (negative) result = -result;
    if (result > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(result);
    return true;
}

int StrToInt(const std::string& text) {
    int value = 0;
    if (!TryStrToInt(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

std::string LowerCase(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string UpperCase(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

size_t Utf8Length(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string Utf8Left(const std::string& text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

constexpr int64_t kDaysTo1970 = 25569;  // 1899-12-30 .. 1970-01-01

std::string Pad2(int v) {
    std::string text = std::to_string(v);
    if (v < 10) text.insert(text.begin(), '0');
    return text;
}

}  // namespace

TDateTime EncodeDateTime(const TDateParts& p) {
    const int64_t days = DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) + kDaysTo1970;
    const double time = (p.hour * 3600000.0 + p.minute * 60000.0 + p.second * 1000.0 + p.msec) / 86400000.0;
    return static_cast<double>(days) + time;
}

TDateParts DecodeDateTime(TDateTime value) {
    TDateParts p;
    // Milliseconds since the epoch of TDateTime, rounded to absorb floating-point noise.
    const int64_t total = static_cast<int64_t>(std::llround(value * 86400000.0));
    int64_t days = total / 86400000;
    int64_t ms = total % 86400000;
    if (ms < 0) {
        ms += 86400000;
        --days;
    }
    CivilFromDays(days - kDaysTo1970, p.year, p.month, p.day);
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.msec = static_cast<int>(ms % 1000);
    return p;
}

std::string FormatDateTime(const std::string& format, TDateTime value) {
    const TDateParts p = DecodeDateTime(value);
    // h counts to 12 only beside an AM/PM marker; otherwise it is the hour of the day.
    const bool twelveHours = format.find('t') != std::string::npos;
    std::string out;
    size_t i = 0;
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < format.size() && format[i + n] == c) ++n;
        return n;
    };
    while (i < format.size()) {
        const char c = format[i];
        size_t n = 0;
        switch (c) {
            case 'y':
                n = run('y');
                out += n >= 4 ? std::to_string(p.year) : Pad2(p.year % 100);
                break;
            case 'M':
                n = run('M');
                out += n >= 2 ? Pad2(p.month) : std::to_string(p.month);
                break;
            case 'd':
                n = run('d');
                out += n >= 2 ? Pad2(p.day) : std::to_string(p.day);
                break;
            case 'H':
                n = run('H');
                out += n >= 2 ? Pad2(p.hour) : std::to_string(p.hour);
                break;
            case 'h': {
                n = run('h');
                const int h12 = !twelveHours ? p.hour : p.hour % 12 == 0 ? 12 : p.hour % 12;
                out += n >= 2 ? Pad2(h12) : std::to_string(h12);
                break;
            }
            case 'm':
                n = run('m');
                out += n >= 2 ? Pad2(p.minute) : std::to_string(p.minute);
                break;
            case 's':
                n = run('s');
                out += n >= 2 ? Pad2(p.second) : std::to_string(p.second);
                break;
            case 't':
                n = run('t');
                out += p.hour < 12 ? FormatSettings.TimeAMString : FormatSettings.TimePMString;
                break;
            case '\'': {
                size_t end = format.find('\'', i + 1);
                if (end == std::string::npos) end = format.size();
                out += format.substr(i + 1, end - i - 1);
                n = end - i + 1;
                break;
            }
            default:
                out += c;
                n = 1;
        }
        i += n;
    }
    return out;
}

std::string DateTimeToStr(TDateTime value) {
    return FormatDateTime(FormatSettings.ShortDateFormat, value) + " " + FormatDateTime(FormatSettings.LongTimeFormat, value);
}

std::string TimeToStr(TDateTime value) { return FormatDateTime(FormatSettings.LongTimeFormat, value); }

std::string DurationToStr(TDateTime value) {
    std::string format;
    for (char c : FormatSettings.LongTimeFormat)
        if (c != 't') format += c == 'h' ? 'H' : c;
    while (!format.empty() && format.back() == ' ') format.pop_back();
    while (!format.empty() && format.front() == ' ') format.erase(format.begin());
    return FormatDateTime(format, value);
}
