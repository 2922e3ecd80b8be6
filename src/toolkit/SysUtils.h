// Conversions, text helpers and date-time formatting.
#pragma once

#include <stdexcept>
#include <string>

#include "Types.h"

class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EInOutError : public std::runtime_error {
public:
    EInOutError(int code, const std::string& message) : std::runtime_error(message), ErrorCode(code) {}
    int ErrorCode;
};

std::string IntToStr(int64_t value);
// A decimal integer, optionally signed; anything else (also an empty text) raises EConvertError.
int StrToInt(const std::string& text);
bool TryStrToInt(const std::string& text, int& value);
std::string LowerCase(const std::string& text);  // ASCII letters only
std::string UpperCase(const std::string& text);  // ASCII letters only

// Number of characters (code points) of a UTF-8 text, and its first n characters.
size_t Utf8Length(const std::string& text);
std::string Utf8Left(const std::string& text, size_t count);

// The date and time formats of the system, in the usual pattern letters
// (yyyy, yy, M, MM, d, dd, H, HH, h, hh, m, mm, s, ss, tt; h is a 12-hour clock only beside tt);
// filled by the backend.
struct TFormatSettings {
    std::string ShortDateFormat = "yyyy-M-d";
    std::string LongTimeFormat = "H:mm:ss";
    std::string TimeAMString = "AM";  // the markers tt stands for
    std::string TimePMString = "PM";
};
extern TFormatSettings FormatSettings;

struct TDateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, msec = 0;
};

TDateTime EncodeDateTime(const TDateParts& parts);
TDateParts DecodeDateTime(TDateTime value);
// Formats with the pattern letters above; other characters are copied.
std::string FormatDateTime(const std::string& format, TDateTime value);
std::string DateTimeToStr(TDateTime value);  // short date, blank, long time
std::string TimeToStr(TDateTime value);      // long time of the time-of-day part
// A duration's part below one day in the long time format, counted on a 24-hour clock
// (a 12-hour format's AM/PM marker would make a duration read as a clock time).
std::string DurationToStr(TDateTime value);
