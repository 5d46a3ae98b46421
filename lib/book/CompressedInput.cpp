#include "lib/book/CompressedInput.h"

#include <string_view>
#include <vector>

namespace book {

CompressedInput::CompressedInput(const std::string& path) : decompressor_(path)
{
    if (!pipe_.isOpen())
        return;
    writer_ = std::thread([this] {
        std::vector<char> block(1 << 16);
        std::ptrdiff_t got;
        while ((got = decompressor_.read(block.data(), block.size())) > 0) {
            if (!pipe_.write(std::string_view(block.data(), std::size_t(got))))
                break;  // the reader stopped
        }
        pipe_.endWriting();  // the end of the text (or of what could be read)
    });
}

CompressedInput::~CompressedInput()
{
    pipe_.stopReading();  // a writer waiting to send gives up
    if (writer_.joinable())
        writer_.join();
}

}  // namespace book
