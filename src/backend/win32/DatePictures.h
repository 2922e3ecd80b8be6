// The system's date and time pictures in the toolkit's pattern letters.
#pragma once

#include <string>

// Translates a locale's picture ("yyyy/M/d", "HH:mm:ss", "h:mm:ss tt", ...) into the letters
// yyyy yy M MM d dd H HH h hh mm ss tt; quoted text stays as it is, eras and day names are left out.
std::string PatternFromPicture(const std::string& picture);
