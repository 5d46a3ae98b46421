#include "lib/search_library/MarkerSearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace {

// Copies `text` into a heap block of exactly its size, so that the sanitizer
// build catches any read past the end.
std::unique_ptr<char[]> exactCopy(std::string_view text)
{
    auto block = std::make_unique<char[]>(text.size() + (text.empty() ? 1 : 0));
    std::copy(text.begin(), text.end(), block.get());
    return block;
}

std::size_t expected(std::string_view text, std::size_t from)
{
    const std::size_t at = text.find(kGameMarker, from);
    return at == std::string_view::npos ? kNoPosition : at;
}

void expectBothAgree(std::string_view text)
{
    const auto block = exactCopy(text);
    for (std::size_t from = 0; from <= text.size() + 1; ++from) {
        ASSERT_EQ(findGameMarker(block.get(), from, text.size()), expected(text, from)) << "from " << from;
        for (const MarkerSearchVariant& variant : markerSearchVariants())
            ASSERT_EQ(variant.find(block.get(), from, text.size()), expected(text, from))
                << variant.name << " from " << from;
    }
}

// Markers at every position around the 16- and 64-byte blocks and the end,
// and markers cut by the end of the data.
TEST(MarkerSearch, MarkerAtEveryPositionAndCutByTheEnd)
{
    for (std::size_t size : {0u, 7u, 8u, 17u, 66u, 130u, 200u}) {
        for (std::size_t at = 0; at < size + 8; ++at) {
            std::string text(size, 'x');
            const std::string marked = (text + std::string(8, 'x')).replace(at, 8, kGameMarker).substr(0, size);
            SCOPED_TRACE("size " + std::to_string(size) + " marker at " + std::to_string(at));
            expectBothAgree(marked);
        }
    }
}

// Near-misses ("[Ev", "[Eve\"", "[Event'") and NUL bytes, which are ordinary
// bytes: a marker after a NUL is found.
TEST(MarkerSearch, RandomTextsRichInNearMisses)
{
    std::mt19937 random(20120601);
    const std::string_view pieces[] = {
        "[Event \"", "[Event '", "[Ev", "[Eve", "v", "[", "\r\n", "[ECO \"", std::string_view("\0", 1),
        "1. e4 e5 ", "x"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 80);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(round);
        expectBothAgree(text);
    }
}

}  // namespace
