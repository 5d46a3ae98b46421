/*
 * Imitates the search's header test. Each tag pattern in kSteps is looked for in turn, starting
 * where the previous match ended and searching only kTagWindow bytes. The first pattern not found
 * gives its error code. The two other functions look up a pattern by its code and bound how far
 * the test can read.
 */
#include "lib/book/HeaderCheck.h"

#include "lib/book/BookLayout.h"

#include <algorithm>
#include <cstring>

namespace book {

namespace {

struct Step {
    std::string_view pattern;
    int code;
};

constexpr Step kSteps[] = {{"[Site \"", -212},  {"[Date \"", -213},   {"[Round \"", -214}, {"[White \"", -215},
                           {"[Black \"", -216}, {"[Result \"", -217}, {"[ECO \"", -218}};

}  // namespace

int missingTagCode(std::string_view data)
{
    std::size_t searchPoint = 0;
    for (const Step& step : kSteps) {
        bool found = false;
        // Near the end of data the window is shorter, so a chunk that ends early turns into a
        // missing tag.
        const std::size_t windowEnd = std::min(searchPoint + kTagWindow, data.size());
        for (std::size_t at = searchPoint; at < windowEnd; ++at) {
            const auto* bracket = static_cast<const char*>(std::memchr(data.data() + at, '[', windowEnd - at));
            if (!bracket)
                break;
            at = static_cast<std::size_t>(bracket - data.data());
            if (data.compare(at, step.pattern.size(), step.pattern) == 0) {
                // The next window starts after this pattern, which is at the start of this tag's
                // value.
                searchPoint = at + step.pattern.size();
                found = true;
                break;
            }
        }
        if (!found)
            return step.code;
    }
    return 0;
}

std::string_view tagPatternOf(int code)
{
    for (const Step& step : kSteps)
        if (step.code == code)
            return step.pattern;
    return {};
}

std::size_t headerReach()
{
    std::size_t reach = 0;
    for (const Step& step : kSteps)
        reach += kTagWindow - 1 + step.pattern.size();
    return reach;
}

}  // namespace book
