/*
 * Builds a Criterion from a caller's text, length and on flag, copying at most kCapacity bytes and
 * measuring the compared length only up to the first NUL.
 */
#include "lib/search_library/Criterion.h"

#include <cstring>

Criterion Criterion::fromCall(const char* text, std::int32_t length, std::int32_t on)
{
    Criterion criterion;
    criterion.on = on != 0;
    if (text != nullptr && length > 0) {
        // For example, a length of 25 copies 19 bytes.
        const std::size_t copied =
            length > static_cast<std::int32_t>(kCapacity) ? kCapacity : static_cast<std::size_t>(length);
        std::memcpy(criterion.text, text, copied);
        criterion.text[copied] = '\0';
        // The copy keeps embedded NULs; the comparison stops at the first.
        criterion.length = std::strlen(criterion.text);
    }
    return criterion;
}
