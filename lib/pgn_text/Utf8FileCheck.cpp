/*
 * Checks a whole file for valid UTF-8 by reading it through readAt at offsets, so the file's own
 * read position is not touched. Each block of up to 1 MiB is scanned with findNonAsciiOrNul, which
 * skips plain runs, and with decodeUtf8 for the rest. A sequence cut off by the end of a block is
 * moved to the front of the buffer and completed by the next read.
 */
#include "lib/pgn_text/Utf8FileCheck.h"

#include "lib/pgn_text/Encoding.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace pgn_text {

bool isUtf8File(const sys::File& file)
{
    constexpr std::size_t kBlock = 1 << 20;
    constexpr std::size_t kLongestSequence = 4;
    // The extra bytes make room for the tail carried from the last block, at most three bytes, so
    // a full block still fits after it.
    std::vector<char> buffer(kBlock + kLongestSequence);
    std::size_t carried = 0;  // an incomplete sequence from the last block
    std::uint64_t offset = 0;
    for (;;) {
        const std::int64_t got = file.readAt(offset, buffer.data() + carried, kBlock);
        if (got < 0)
            return false;
        offset += static_cast<std::uint64_t>(got);
        // A zero-byte read counts as end of file. A sequence still carried at that point fails to
        // decode and makes the result false.
        const bool atEnd = got == 0;
        std::string_view text(buffer.data(), carried + static_cast<std::size_t>(got));
        while (!text.empty()) {
            const std::size_t plain = findNonAsciiOrNul(text);
            text.remove_prefix(plain);
            if (text.empty())
                break;
            std::uint32_t cp;
            const std::size_t length = decodeUtf8(text, cp);
            if (length == 0) {
                // Fewer than four undecodable bytes at a block's end may be a sequence the block
                // split. At end of file, or with four or more bytes left, the failure is real.
                if (!atEnd && text.size() < kLongestSequence)
                    break;  // may complete in the next block
                return false;
            }
            text.remove_prefix(length);
        }
        if (atEnd)
            return true;
        carried = text.size();
        std::copy(text.begin(), text.end(), buffer.begin());
    }
}

}  // namespace pgn_text
