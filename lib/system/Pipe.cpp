#include "lib/system/Pipe.h"

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

namespace sys {

Pipe::Pipe()
{
    // A socket, not a pipe: MSG_NOSIGNAL makes a write to a reader that is gone fail.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    reader_ = File(ends[0], true);
    writeEnd_ = ends[1];
}

Pipe::~Pipe()
{
    if (writeEnd_ >= 0)
        ::close(writeEnd_);
}

bool Pipe::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(writeEnd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void Pipe::endWriting()
{
    ::shutdown(writeEnd_, SHUT_WR);
}

void Pipe::stopReading()
{
    if (reader_.isOpen())
        ::shutdown(reader_.fd_, SHUT_RDWR);
}

}  // namespace sys
