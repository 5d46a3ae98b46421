/*
 * Redraws one terminal line in place, behind a carriage return, at most every 200 ms; finish
 * blanks that line only if something was drawn.
 */
#include "tools/common/ProgressBar.h"

namespace pgn_text {

ProgressBar::ProgressBar(std::FILE* terminal) : terminal_(terminal), start_(Clock::now()), shown_(start_) {}

void ProgressBar::update(std::uint64_t bytesDone, std::uint64_t bytesTotal, std::uint64_t games)
{
    const Clock::time_point now = Clock::now();
    // shown_ starts at construction, so nothing is drawn in the first 200 ms.
    if (now - shown_ < std::chrono::milliseconds(200))
        return;  // a few redraws a second are enough
    shown_ = now;
    constexpr int kWidth = 30;
    // A total of 0 gives share 0 instead of dividing by zero; 50 of 200 bytes gives 0.25, and 0.25
    // times 30 is 7.5, which truncates to 7 filled marks.
    const double share = bytesTotal ? static_cast<double>(bytesDone) / static_cast<double>(bytesTotal) : 0.0;
    const int filled = static_cast<int>(share * kWidth);
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double megabytes = static_cast<double>(bytesDone) / 1e6;
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[kWidth] = '\0';
    std::fprintf(terminal_, "\r[%s] %3.0f%%  %.0f of %.0f MB  %llu games  %.0f MB/s ", bar, share * 100.0, megabytes,
                 static_cast<double>(bytesTotal) / 1e6, static_cast<unsigned long long>(games),
                 seconds > 0 ? megabytes / seconds : 0.0);
    std::fflush(terminal_);
    drawn_ = true;
}

void ProgressBar::finish()
{
    if (drawn_)
        std::fprintf(terminal_, "\r%*s\r", 90, "");
    drawn_ = false;
}

}  // namespace pgn_text
