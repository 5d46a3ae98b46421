#include "lib/book/CompressedInput.h"

#include <cerrno>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace book {

CompressedInput::CompressedInput(const std::string& path) : decompressor_(path)
{
    // A socket, not a pipe: a write after the reader stopped fails instead of raising SIGPIPE.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    writer_ = std::thread([this] {
        std::vector<char> block(1 << 16);
        std::ptrdiff_t got;
        while ((got = decompressor_.read(block.data(), block.size())) > 0) {
            for (std::ptrdiff_t sent = 0; sent < got;) {
                const ssize_t n = ::send(writeEnd_, block.data() + sent, std::size_t(got - sent), MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return ::shutdown(writeEnd_, SHUT_WR), void();  // the reader stopped
                sent += n;
            }
        }
        ::shutdown(writeEnd_, SHUT_WR);  // the end of the text (or of what could be read)
    });
}

CompressedInput::~CompressedInput()
{
    if (readEnd_ >= 0)
        ::shutdown(readEnd_, SHUT_RDWR);  // a writer waiting to send gives up
    if (writer_.joinable())
        writer_.join();
    for (const int fd : {readEnd_, writeEnd_})
        if (fd >= 0)
            ::close(fd);
}

}  // namespace book
