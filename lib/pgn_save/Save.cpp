/*
 * Writes a game into a plain PGN file, either replacing the bytes of one game or adding one at the
 * end, and refuses any file that looks compressed. Both paths check the file against what the
 * caller expects and encode the game in the file's own encoding and line ends. They then splice it
 * in through an OutputFile that copies the untouched bytes around it and checks the file's
 * identity once more before committing. A success carries the byte shift for later offsets and the
 * file's new identity.
 */
#include "lib/pgn_save/Save.h"

#include "lib/pgn_compressed/Decompressor.h"
#include "lib/pgn_save/FileLayout.h"
#include "lib/pgn_text/EncodingSniff.h"
#include "lib/system/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace pgn_save {

namespace {

using pgn_compressed::Compression;

// The file's first 64 KB decide its line end, and its encoding when they are not all ASCII.
constexpr std::size_t kLayoutSample = 64 << 10;
// Past the sample, the encoding is looked for in blocks of 1 MB.
constexpr std::size_t kSniffBlock = 1 << 20;

SaveResult failure(std::string error, bool changed = false)
{
    SaveResult result;
    result.error = std::move(error);
    result.changedUnderUs = changed;
    return result;
}

SaveResult changed(const std::string& path)
{
    return failure(path + " has changed since the game was read; nothing was written", true);
}

std::string systemError(const std::string& path, const char* what)
{
    return path + ": " + what + ": " + std::strerror(errno);
}

// Why a file is not written into: a compressed file, by its name or its first bytes.
std::string whyCompressed(const std::string& path, const std::string& target, bool exists)
{
    // The name given is checked first, then the name a link leads to, then, for an existing file,
    // its first bytes. A file named x.pgn that holds gzip data is still refused.
    Compression compression = pgn_compressed::compressionOfName(path);
    if (compression == Compression::None)
        compression = pgn_compressed::compressionOfName(target);
    if (compression == Compression::None && exists)
        compression = pgn_compressed::compressionOfFile(target);
    if (compression == Compression::None)
        return {};
    return path + " is compressed (" + pgn_compressed::compressionName(compression) +
           "): a game cannot be written into it; save the game in a plain PGN file";
}

bool hasNonAscii(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The file's layout from its start. A start all in ASCII says nothing of the
// encoding: when the text to write needs one, the file is read on until a
// block decides it, as the scan that listed its games did.
std::optional<FileLayout> layoutOfFile(const sys::File& file, std::uint64_t size, bool needsEncoding)
{
    std::string block(std::size_t(std::min<std::uint64_t>(size, kLayoutSample)), '\0');
    if (file.readAt(0, block.data(), block.size()) != std::int64_t(block.size()))
        return std::nullopt;
    FileLayout layout = layoutOf(block);
    // Text to write that is all ASCII has the same bytes in any of these encodings, so the
    // sample's guess will do; so will a sample that already decided the encoding.
    if (!needsEncoding || pgn_text::sniffEncoding(block))
        return layout;
    block.resize(kSniffBlock);
    // Each block is sniffed on its own, starting where the last read ended. A read of nothing
    // before the size is reached fails the whole layout. If no block decides, layoutOf's UTF-8
    // stands.
    for (std::uint64_t at = kLayoutSample; at < size;) {
        const std::int64_t got = file.readAt(at, block.data(), block.size());
        if (got <= 0)
            return std::nullopt;
        if (const auto found = pgn_text::sniffEncoding(std::string_view(block.data(), std::size_t(got)))) {
            layout.encoding = *found;
            break;
        }
        at += std::uint64_t(got);
    }
    return layout;
}

std::string_view withoutTrailingSpace(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    // Text that is all whitespace gives an empty view; "1-0 \r\n\n" gives "1-0".
    return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// The file with [offset, offset+length) replaced: the bytes around copied by
// the system, the identity checked once more before the file is replaced.
SaveResult splice(const std::string& path, const std::string& target, const sys::File& file,
                  const sys::FileStatus& status, std::uint64_t offset, std::uint64_t length,
                  const std::string& replacement)
{
    sys::OutputFile out;
    if (!out.openReplacement(target))
        return failure(systemError(path, "cannot be written"));
    const std::uint64_t after = offset + length;
    // The copy before is skipped for an empty file, and the copy after is skipped when the place
    // reaches the end. For a 1000-byte file with a game at 200 of length 300, bytes 0..200 are
    // copied, the replacement is written, then bytes 500..1000 are copied.
    if (!(status.size == 0 || out.copyFrom(file, 0, offset)) || !out.write(replacement) ||
        !(after >= status.size || out.copyFrom(file, after, status.size - after))) {
        const std::string error = systemError(path, "cannot be written");
        // An identity that no longer matches is reported as a changed file, not as a write error.
        // A missing file (an append that creates it) has no identity to compare.
        if (status.kind != sys::FileKind::Missing && sys::statusOf(target).identity != status.identity)
            return changed(path);  // cut short while it was copied
        return failure(error);
    }
    if (status.kind != sys::FileKind::Missing && sys::statusOf(target).identity != status.identity)
        return changed(path);
    // A file with more than one hard link goes through commitInPlace with the offset, before which
    // the new bytes equal the old ones. A file with a single link goes through commit().
    switch (status.links > 1 ? out.commitInPlace(offset) : out.commit()) {
    case sys::OutputFile::Commit::Done:
        break;
    case sys::OutputFile::Commit::NotWritten:
        return failure(systemError(path, "cannot be written"));
    case sys::OutputFile::Commit::NotReplaced:
        // The file was left partly written; the kept copy's path is given so the whole new text is
        // not lost.
        if (!out.keptCopy().empty())
            return failure(systemError(path, "was written only in part") + "; its whole new text is in " +
                           out.keptCopy());
        return failure(systemError(path, "cannot be replaced"));
    }
    SaveResult result;
    // Offsets after the place move by this amount: a 300-byte game replaced by 340 bytes gives
    // +40.
    result.shift = std::int64_t(replacement.size()) - std::int64_t(length);
    result.identity = sys::statusOf(target).identity;
    return result;
}

// The line ends a file's text ends with, from its last bytes.
int finalLineEnds(std::string_view tail)
{
    int count = 0;
    // Counts the LFs in the run of trailing spaces, tabs, CRs and LFs: "1-0\n\n" gives 2, "1-0
    // \r\n" gives 1, "1-0" gives 0.
    for (std::size_t at = tail.size(); at > 0 && std::strchr(" \t\r\n", tail[at - 1]); --at)
        count += tail[at - 1] == '\n';
    return count;
}

}  // namespace

// Replaces the `length` bytes at `offset` only when the file still has the identity it was read
// with and those bytes equal originalBytes.
SaveResult replaceGame(const std::string& path, const sys::FileIdentity& expected, std::uint64_t offset,
                       std::uint64_t length, std::string_view originalBytes, std::string_view utf8Game)
{
    const std::string target = sys::followLinks(path);
    const sys::File file(target, sys::File::Open::WithoutWaiting);
    if (!file.isOpen())
        return failure(systemError(path, "cannot be read"));
    const sys::FileStatus status = file.status();
    if (status.kind != sys::FileKind::Regular)
        return failure(path + " is not a regular file; a game cannot be written into it");
    if (std::string why = whyCompressed(path, target, true); !why.empty())
        return failure(why);
    if (originalBytes.size() != length)
        return failure("the game's text given is not the length of its place");
    // A place running past the file's size also counts as a change: the file has shrunk since it
    // was read.
    if (status.identity != expected || offset + length > status.size)
        return changed(path);
    std::string there(std::size_t(length), '\0');
    if (file.readAt(offset, there.data(), there.size()) != std::int64_t(there.size()))
        return failure(systemError(path, "cannot be read"));
    // Any difference in the bytes at the place means the file was rewritten there since it was
    // read.
    if (there != originalBytes)
        return changed(path);

    // The layout search reads past the sample only when the game has non-ASCII characters.
    const std::optional<FileLayout> layout = layoutOfFile(file, status.size, hasNonAscii(utf8Game));
    if (!layout)
        return failure(systemError(path, "cannot be read"));
    std::string error;
    // The new game's trailing whitespace is dropped, and the old place's own ending is put back
    // after it, so the spacing between games stays as it was.
    std::optional<std::string> replacement = encodeFor(withoutTrailingSpace(utf8Game), *layout, error);
    if (!replacement)
        return failure("The game cannot be saved in " + path + ": " + error);
    // The old text's last line end and the blank lines after it, up to the next game.
    std::string_view separation = originalBytes.substr(withoutTrailingSpace(originalBytes).size());
    const std::string blankLine = layout->crlf ? "\r\n\r\n" : "\n\n";
    // Bytes with no LF after their last non-space are followed by a blank line when more of the
    // file follows, so the next game starts on a line of its own. At the file's end nothing is
    // added.
    if (separation.find('\n') == std::string_view::npos && offset + length < status.size)
        separation = blankLine;  // the place held no game: the next one must still begin a line
    replacement->append(separation);
    return splice(path, target, file, status, offset, length, *replacement);
}

SaveResult appendGame(const std::string& path, std::string_view utf8Game)
{
    const std::string target = sys::followLinks(path);
    // The status taken before opening tells whyCompressed whether there are first bytes to look
    // at. It is taken again from the opened file.
    sys::FileStatus status = sys::statusOf(target);
    const bool exists = status.kind != sys::FileKind::Missing;
    if (std::string why = whyCompressed(path, target, exists); !why.empty())
        return failure(why);
    sys::File file;
    FileLayout layout;
    std::string separator;
    if (exists) {
        file = sys::File(target, sys::File::Open::WithoutWaiting);
        if (!file.isOpen())
            return failure(systemError(path, "cannot be read"));
        status = file.status();
        if (status.kind != sys::FileKind::Regular)
            return failure(path + " is not a regular file; a game cannot be written into it");
        const std::optional<FileLayout> found = layoutOfFile(file, status.size, hasNonAscii(utf8Game));
        if (!found)
            return failure(systemError(path, "cannot be read"));
        layout = *found;
        // The file's last 64 bytes, or the whole file when it is shorter.
        std::string last(std::size_t(std::min<std::uint64_t>(status.size, 64)), '\0');
        if (file.readAt(status.size - last.size(), last.data(), last.size()) != std::int64_t(last.size()))
            return failure(systemError(path, "cannot be read"));
        const std::string lineEnd = layout.crlf ? "\r\n" : "\n";
        // A separator is added when these bytes hold text, or when they are all whitespace in a
        // file of 64 bytes or more. A shorter file that is all whitespace gets none. Line ends are
        // added up to two: "1-0" gets two, "1-0\n" gets one, "1-0\n\n" none.
        if (!withoutTrailingSpace(last).empty() || last.size() == 64)
            for (int ends = finalLineEnds(last); ends < 2; ++ends)
                separator += lineEnd;
    }
    std::string error;
    std::optional<std::string> text = encodeFor(utf8Game, layout, error);
    if (!text)
        return failure("The game cannot be saved in " + path + ": " + error);
    // Appending is a splice at the file's end that removes nothing.
    SaveResult result = splice(path, target, file, status, status.size, 0, separator + *text);
    // No game's offset moves when one is added after all of them.
    result.shift = 0;
    return result;
}

}  // namespace pgn_save
