/*
 * Collects writes in a buffer and hands them to sys::OutputFile in pieces of about kBufferBytes,
 * or at every write when standard output is a terminal. open() must come first, and commit()
 * writes the rest and has OutputFile finish the file. The destructor abandons whatever was not
 * committed. After the first failure, write() and commit() return false.
 */
#include "lib/pgn_text/SafeOutputFile.h"

#include "lib/system/File.h"

#include <cerrno>
#include <cstring>

namespace pgn_text {

namespace {

constexpr std::size_t kBufferBytes = 1 << 20;  // written in pieces of about this size

}  // namespace

SafeOutputFile::SafeOutputFile(std::string path) : path_(std::move(path)) {}

SafeOutputFile::~SafeOutputFile()
{
    abandon();
}

bool SafeOutputFile::fail(const std::string& what)
{
    // Only the first failure's message is kept. errno is read here, so this must follow the
    // failing call at once.
    if (error_.empty())
        error_ = what + ": " + std::strerror(errno);
    return false;
}

bool SafeOutputFile::open()
{
    if (path_.empty()) {
        file_.openStandardOutput();
        interactive_ = file_.isTerminal();  // a person reads it as it comes
        return true;
    }
    const std::string target = sys::followLinks(path_);  // a link stays a link
    const sys::FileKind kind = sys::statusOf(target).kind;
    if (kind == sys::FileKind::Folder) {
        // errno is set so that strerror names the cause in the message.
        errno = EISDIR;
        return fail(path_ + ": cannot be written");
    }
    // A device or a pipe cannot be replaced, and must not be.
    const bool opened = kind == sys::FileKind::Other ? file_.openInPlace(target) : file_.openReplacement(target);
    return opened || fail(path_ + ": cannot be written");
}

bool SafeOutputFile::flush()
{
    if (!file_.write(buffer_))
        return fail(path_.empty() ? std::string("standard output: write error") : path_ + ": cannot be written");
    buffer_.clear();
    return true;
}

bool SafeOutputFile::write(std::string_view bytes)
{
    if (!file_.isOpen() || !error_.empty())
        return false;
    buffer_.append(bytes.data(), bytes.size());
    // Example: 1 KiB writes collect until the buffer reaches 1 MiB, and the 1024th write sends the
    // whole buffer out.
    return (buffer_.size() < kBufferBytes && !interactive_) || flush();
}

bool SafeOutputFile::commit()
{
    if (!file_.isOpen() || !error_.empty() || !flush())
        return false;
    switch (file_.commit()) {
    case sys::OutputFile::Commit::Done:
        return true;
    case sys::OutputFile::Commit::NotWritten:
        return fail(path_ + ": cannot be written");
    case sys::OutputFile::Commit::NotReplaced:
        return fail(path_ + ": cannot be replaced");
    }
    // Reached only for a value outside the three cases.
    return false;
}

void SafeOutputFile::abandon()
{
    file_.abandon();
}

}  // namespace pgn_text
