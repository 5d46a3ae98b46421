#include "lib/positions/MainLineReader.h"

namespace positions {

const chess::Game& MainLineReader::read(std::string_view gameText, const chess::MainLineWatch& watch)
{
    game_.resetKeepingNodes();
    // Move text is ASCII; the encoding only matters for tags and comments, which are not kept.
    chess::GameParser(gameText, 0, pgn_text::Encoding::Utf8, game_, spare_, &watch).run();
    return game_;
}

}  // namespace positions
