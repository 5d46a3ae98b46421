#include "lib/pgn_text/Utf8FileCheck.h"

#include "lib/pgn_text/Encoding.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace pgn_text {

bool isUtf8File(int fd)
{
    constexpr std::size_t kBlock = 1 << 20;
    constexpr std::size_t kLongestSequence = 4;
    std::vector<char> buffer(kBlock + kLongestSequence);
    std::size_t carried = 0;  // an incomplete sequence from the last block
    off_t offset = 0;
    for (;;) {
        const ssize_t got = pread(fd, buffer.data() + carried, kBlock, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        offset += got;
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
