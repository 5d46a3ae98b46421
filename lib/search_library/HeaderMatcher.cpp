#include "lib/search_library/HeaderMatcher.h"

#include "lib/search_library/Najdi.h"

#include <array>
#include <cstring>

namespace {

struct TagPattern {
    const char* text;
    std::size_t length;
    std::int32_t missingCode;
};

// In the order of the Criteria.
constexpr TagPattern kTags[7] = {
    {"[Site \"", 7, NajdiSiteMissing},   {"[Date \"", 7, NajdiDateMissing},   {"[Round \"", 8, NajdiRoundMissing},
    {"[White \"", 8, NajdiWhiteMissing}, {"[Black \"", 8, NajdiBlackMissing}, {"[Result \"", 9, NajdiResultMissing},
    {"[ECO \"", 6, NajdiEcoMissing},
};

// A tag's pattern must begin within this many positions of the search point.
constexpr std::size_t kWindow = 60;

constexpr std::size_t kNoTag = static_cast<std::size_t>(-1);

// A pattern's first (up to) 8 bytes and a mask of them, as loaded from memory,
// so that one 8-byte compare tests them in either byte order.
struct PatternWord {
    std::uint64_t bytes = 0;
    std::uint64_t mask = 0;
};

std::array<PatternWord, 7> makePatternWords()
{
    std::array<PatternWord, 7> words;
    for (std::size_t step = 0; step < 7; ++step) {
        unsigned char bytes[8] = {}, mask[8] = {};
        for (std::size_t k = 0; k < 8 && k < kTags[step].length; ++k) {
            bytes[k] = static_cast<unsigned char>(kTags[step].text[k]);
            mask[k] = 0xFF;
        }
        std::memcpy(&words[step].bytes, bytes, 8);
        std::memcpy(&words[step].mask, mask, 8);
    }
    return words;
}

const std::array<PatternWord, 7> PatternWords = makePatternWords();

// Whether step's pattern stands at chunk[at]; at + its length <= dataLength.
inline bool patternAt(const char* chunk, std::size_t dataLength, std::size_t at, std::size_t step)
{
    const TagPattern& tag = kTags[step];
    if (at + 8 <= dataLength) {
        std::uint64_t bytes;
        std::memcpy(&bytes, chunk + at, 8);
        return ((bytes ^ PatternWords[step].bytes) & PatternWords[step].mask) == 0 &&
               (tag.length <= 8 || chunk[at + 8] == tag.text[8]);
    }
    return std::memcmp(chunk + at, tag.text, tag.length) == 0;
}

// Lowest position in [point, point + kWindow) where step's whole pattern stands
// inside chunk[0, dataLength), or kNoTag.
std::size_t findTag(const char* chunk, std::size_t dataLength, std::size_t point, std::size_t step)
{
    const TagPattern& tag = kTags[step];
    if (dataLength < tag.length)
        return kNoTag;
    std::size_t end = point + kWindow;  // one past the last allowed start
    if (end > dataLength - tag.length + 1)
        end = dataLength - tag.length + 1;
    // Every pattern begins with '['; the first one found usually is the tag.
    while (point < end) {
        const void* bracket = std::memchr(chunk + point, '[', end - point);
        if (bracket == nullptr)
            return kNoTag;
        const std::size_t at = static_cast<const char*>(bracket) - chunk;
        if (patternAt(chunk, dataLength, at, step))
            return at;
        point = at + 1;
    }
    return kNoTag;
}

// Whether the criterion is a prefix of chunk[valueStart, dataLength).
bool criterionAccepts(const Criterion& criterion, const char* chunk, std::size_t dataLength, std::size_t valueStart)
{
    if (criterion.length > dataLength - valueStart)
        return false;  // past the chunk's data nothing is accepted, not even '?'
    for (std::size_t k = 0; k < criterion.length; ++k) {
        const char wanted = criterion.text[k];
        if (wanted != '?' && wanted != chunk[valueStart + k])
            return false;
    }
    return true;
}

}  // namespace

HeaderTest testHeader(const char* chunk, std::size_t dataLength, std::size_t gameStart, const Criteria& criteria)
{
    HeaderTest result;
    std::size_t point = gameStart;
    for (std::size_t step = 0; step < 7; ++step) {
        const std::size_t at = findTag(chunk, dataLength, point, step);
        if (at == kNoTag) {
            result.outcome = HeaderTest::Outcome::TagMissing;
            result.missingCode = kTags[step].missingCode;
            return result;
        }
        const std::size_t valueStart = at + kTags[step].length;
        point = valueStart;
        const Criterion& criterion = criteria[step];
        if (!criterion.on)
            continue;
        if (!criterionAccepts(criterion, chunk, dataLength, valueStart)) {
            result.outcome = HeaderTest::Outcome::NoMatch;
            return result;
        }
        point = valueStart + criterion.length;
    }
    return result;
}
