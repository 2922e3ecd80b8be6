// Running on Windows: the locale's formats, the backend; COM when something started it.
#include "Win32Main.h"

#include "DatePictures.h"
#include "Late.h"
#include "Win32Api.h"
#include "Win32Backend.h"
#include "Win32Os.h"

namespace {

// Empty when the call fails, which includes a text that does not fit into the buffer.
std::string LocalePicture(LCTYPE type) {
    wchar_t buffer[80] = L"";
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 80) ? Narrow(buffer) : std::string();
}

void ReadFormatSettings() {
    const std::string date = LocalePicture(LOCALE_SSHORTDATE);
    const std::string time = LocalePicture(LOCALE_STIMEFORMAT);
    // A setting that cannot be read leaves the value already in FormatSettings.
    if (!date.empty()) FormatSettings.ShortDateFormat = PatternFromPicture(date);
    if (!time.empty()) FormatSettings.LongTimeFormat = PatternFromPicture(time);
    const std::string am = LocalePicture(LOCALE_S1159), pm = LocalePicture(LOCALE_S2359);
    if (!am.empty()) FormatSettings.TimeAMString = am;
    if (!pm.empty()) FormatSettings.TimePMString = pm;
}

}  // namespace

int RunOnWindows(int (*body)()) {
    ReadFormatSettings();
    int exitCode = 0;
    {
        // The nested scopes fix the order of the teardown: the application goes first, then the
        // global pointers are cleared, and only then are the backend and the system object
        // destroyed, in reverse order of their making.
        Win32Os system;
        Win32Backend windows;
        SetOs(&system);
        SetBackend(&windows);
        {
            TApplication application;
            application.Randomize();
            exitCode = body();
        }  // the forms go before the backend that holds their windows
        SetBackend(nullptr);
        SetOs(nullptr);
    }
    // Comes after both objects are gone, so nothing of theirs outlives COM.
    EndCom();
    return exitCode;
}
