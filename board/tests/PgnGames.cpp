/*
 * Splits a PGN text into games by lines. An "[Event " tag opens a new game, a FEN tag is stored
 * with it, other tags are skipped, and every other line is collected as move text. Each game's
 * move text is tokenised by readMoves when the next game starts or the input ends. Move text that
 * comes before the first Event tag is dropped.
 */
#include "PgnGames.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace {

bool isResult(const std::string& token)
{
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

void readMoves(const std::string& text, PgnGame& game)
{
    int variationDepth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '{') {
            const auto end = text.find('}', i);
            // A brace comment that is never closed swallows the rest of the text.
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == ';') {
            const auto end = text.find('\n', i);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '(' || c == ')') {
            variationDepth += c == '(' ? 1 : -1;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else {
            std::size_t end = i;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))
                   && std::string("{}();").find(text[end]) == std::string::npos)
                ++end;
            std::string token = text.substr(i, end - i);
            i = end;
            // Tokens inside any variation, $n annotations and the result are dropped.
            if (variationDepth > 0 || token[0] == '$' || isResult(token))
                continue;
            // "12.", "12...", "12.e4"
            std::size_t start = 0;
            while (start < token.size() && std::isdigit(static_cast<unsigned char>(token[start])))
                ++start;
            // A number followed by dots is cut off, so "12...e5" gives "e5", and a bare "12."
            // becomes empty and is skipped.
            if (start > 0 && start < token.size() && token[start] == '.') {
                while (start < token.size() && token[start] == '.')
                    ++start;
                token.erase(0, start);
            }
            if (!token.empty())
                game.moves.push_back(token);
        }
    }
}

} // namespace

std::vector<PgnGame> readPgnGames(const std::string& text)
{
    std::vector<PgnGame> games;
    std::istringstream lines(text);
    std::string line;
    std::string moveText;
    bool inGame = false;
    const auto finish = [&] {
        if (inGame)
            readMoves(moveText, games.back());
        moveText.clear();
    };
    while (std::getline(lines, line)) {
        // Strips CR so that files with CRLF line ends match the tag tests.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("[Event ", 0) == 0) {
            finish();
            games.emplace_back();
            inGame = true;
        } else if (line.rfind("[FEN \"", 0) == 0 && inGame) {
            // Takes the text between the opening quote and the last quote on the line.
            games.back().fen = line.substr(6, line.rfind('"') - 6);
        } else if (!line.empty() && line[0] == '[') {
            continue;
        } else {
            moveText += line + '\n';
        }
    }
    finish();
    return games;
}

std::string readFile(const std::string& path)
{
    // If nothing can be read from the path, the result is an empty string.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
