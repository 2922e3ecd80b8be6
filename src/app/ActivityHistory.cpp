// The kinds of event of the activity history and the time helpers it is shown with.
#include "ActivityHistory.h"

#include <iterator>

#include "toolkit/Os.h"
#include "toolkit/SysUtils.h"

std::string ActivityKindText(uint8_t kind) {
    static const char* const texts[] = {
        "程序开始运行", "开始新的休息周期", "", "", "申请延长工作时间", "空闲补时",
        "空闲超时,休息重新计时", "空闲超时,休息重新计时", "开始空闲时间", "休息前提醒", "休息倒计时",
        "计划内强制休息", "手动强制休息", "自动启动屏幕保护", "手动启动屏幕保护", "关闭显示器", "",
        "外部待机", "外部待机,失败", "系统自动待机", "系统自动待机,失败", "手动待机", "手动待机,失败",
        "外部休眠", "外部休眠,失败", "系统休眠", "系统休眠,失败", "手动休眠", "手动休眠,失败",
        "全屏程序运行,推迟休息",
    };
    return kind < std::size(texts) ? texts[kind] : "";
}

int FindLastEvent(const ActivityCycle& cycle, uint8_t kind) {
    for (size_t i = cycle.size(); i-- > 0;) {
        const uint8_t k = cycle[i].Kind;
        const bool match = kind == ActivityKind::AnyPowerEvent ? IsPowerEventKind(k)
                           : kind == ActivityKind::AnyBreak    ? IsBreakKind(k)
                                                               : k == kind;
        if (match) return static_cast<int>(i);
    }
    return -1;
}

TDateTime TicksToDateTime(uint64_t milliseconds) {
    const uint64_t days = milliseconds / 86400000;
    const uint64_t seconds = milliseconds % 86400000 / 1000;
    return static_cast<double>(days) + static_cast<double>(seconds / 3600) / 24.0 +
           static_cast<double>(seconds / 60 % 60) / 1440.0 + static_cast<double>(seconds % 60) / (24.0 * 3600);
}

// A tick from before the count wrapped (every 49.7 days) is the past time it was, also when it lies
// more than 24.8 days back (after 30 days of uptime, normal with fast start-up).
TDateTime TickToClock(uint32_t tick) { return os().Now() - TicksToDateTime(os().GetTickCount() - tick); }

TDateTime DueTickToClock(uint32_t tick) {
    const uint32_t ahead = tick - os().GetTickCount();
    if (ahead < 0x80000000u) return os().Now() + TicksToDateTime(ahead);
    return os().Now() - TicksToDateTime(0u - ahead);
}

std::string DropSeconds(const std::string& text) {
    // The seconds and their separator are the last three characters, unless the time format ends
    // with its AM/PM marker: then they are the three characters before the marker.
    const std::string& format = FormatSettings.LongTimeFormat;
    const size_t lastLetter = format.find_last_not_of(" ");
    std::string marker;
    if (lastLetter != std::string::npos && format[lastLetter] == 't')
        for (const std::string& m : {FormatSettings.TimeAMString, FormatSettings.TimePMString})
            if (!m.empty() && text.size() >= m.size() && text.compare(text.size() - m.size(), m.size(), m) == 0) marker = m;
    std::string head = text.substr(0, text.size() - marker.size());
    std::string blanks;
    while (!marker.empty() && !head.empty() && head.back() == ' ') {
        blanks += ' ';
        head.pop_back();
    }
    const size_t length = Utf8Length(head);
    return Utf8Left(head, length >= 3 ? length - 3 : 0) + blanks + marker;
}
