#pragma once
// Builds one database from PGN files and folders, streaming game by game.

#include "lib/book/BookLayout.h"
#include "lib/book/BuildStats.h"
#include "lib/pgn_text/Encoding.h"
#include "lib/pgn_text/ProgressSink.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace book {

struct BuildOptions {
    std::vector<std::string> inputs;  // files, or folders (their *.pgn files)
    std::string output;
    std::string lineEnd = "\r\n";
    pgn_text::Encoding outputEncoding = pgn_text::Encoding::Utf8;
    std::optional<pgn_text::Encoding> inputEncoding;  // none: UTF-8 when valid, else cp1252
    bool allTags = false;                            // keep every tag, not only SetUp and FEN
    std::uint64_t limitBytes = kMaxBookBytes;
    bool replaceSource = false;  // the output may be a source that is no database yet
    // When set and it turns true (from a signal handler), the build stops
    // and the target is left as it was.
    const std::atomic<bool>* cancel = nullptr;
};

// Why the build must not start: the output is a source named on its own that
// is not a database already, so writing the database over it would drop its
// tags beyond the roster and its own layout (unless replaceSource says so).
// Empty when the build may go ahead.
std::string refusalToOverwriteSource(const BuildOptions& options);

class BookBuilder {
public:
    // Messages about files and games go to `messages`; `progress` may be null.
    BookBuilder(BuildOptions options, std::ostream& messages, pgn_text::ProgressSink* progress = nullptr);

    // True when the database was written. On false the target is unchanged.
    bool run();

    const BuildStats& stats() const { return stats_; }

    // Whether a signal stopped the build.
    bool cancelled() const { return options_.cancel && *options_.cancel; }

private:
    class FileRun;

    std::vector<std::string> expandInputs();
    std::ostream& say();

    BuildOptions options_;
    std::ostream& messages_;
    pgn_text::ProgressSink* progress_;
    BuildStats stats_;
    std::uint64_t bytesTotal_ = 0;
};

}  // namespace book
