/*
 * Writes output either to standard output, when the path is empty, or to a temporary file beside
 * the path. On commit the temporary file is renamed over the path. Until then the path is
 * untouched, and the destructor removes an uncommitted temporary file.
 */
#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace pgnscan {

OutputFile::OutputFile(const std::string& path) : path_(path)
{
    if (path.empty()) {
        file_ = stdout;
        return;
    }
    // mkstemp rewrites the XXXXXX in place, so the name needs a writable, NUL-terminated buffer.
    std::vector<char> name(path.begin(), path.end());
    const std::string suffix = ".tmp-XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error_ = path + ": cannot be written: " + std::strerror(errno);
        return;
    }
    temporary_ = name.data();
    // umask cannot be read without being set, so it is set and then restored.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);   // as an ordinary new file, not mkstemp's 0600
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        error_ = path + ": cannot be written: " + std::strerror(errno);
        ::close(fd);
    }
}

OutputFile::~OutputFile()
{
    if (!temporary_.empty()) {
        if (file_)
            std::fclose(file_);
        ::unlink(temporary_.c_str());
    }
}

void OutputFile::write(std::string_view bytes)
{
    if (file_ && !bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
}

bool OutputFile::commit()
{
    if (!file_)
        return false;
    // Standard output is flushed but not closed.
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    if (temporary_.empty()) {
        if (!flushed)
            error_ = std::string("standard output: write error: ") + std::strerror(errno);
        return flushed;
    }
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        error_ = path_ + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    // Cleared so the destructor does not unlink the file that now has the path's name.
    temporary_.clear();
    return true;
}

}  // namespace pgnscan
