/*
 * Rewrites a date or time picture run by run: equal neighbouring characters form one run, whose
 * letter and length select what is appended.
 */
#include "DatePictures.h"

std::string PatternFromPicture(const std::string& picture) {
    std::string out;
    size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        size_t n = 1;
        while (i + n < picture.size() && picture[i + n] == c) ++n;
        switch (c) {
            case 'y': out += n <= 2 ? "yy" : "yyyy"; break;
            case 'M': out += n == 1 ? "M" : "MM"; break;
            case 'd':
                if (n <= 2) out.append(n, 'd');  // ddd and dddd name the day: no pattern letter for them
                break;
            case 'H':
            // Longer runs shrink to two: HHH gives HH.
            case 'h': out.append(n == 1 ? 1 : 2, c); break;
            case 'm': out += "mm"; break;
            case 's': out += "ss"; break;
            case 't': out += "tt"; break;
            case 'g': break;  // era
            case '\'': {
                const size_t end = picture.find('\'', i + 1);
                // An unclosed quote reaches to the end of the picture; n is reset so that the step
                // below skips the whole quoted part.
                n = (end == std::string::npos ? picture.size() : end + 1) - i;
                out += picture.substr(i, n);
                break;
            }
            default: out.append(n, c);
        }
        i += n;
    }
    return out;
}
