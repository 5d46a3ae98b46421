#include "lib/chess/GameWriter.h"

#include <string_view>

namespace chess {

namespace {

constexpr std::size_t kLineWidth = 79;

// Fills lines of at most 79 characters with blank-separated tokens.
class LineFiller {
public:
    explicit LineFiller(std::string& out) : out_(out) {}

    void add(std::string_view token)
    {
        if (!pending_.empty()) {
            const std::string glued = pending_ + std::string(token);
            pending_.clear();
            return add(glued);
        }
        if (length_ > 0 && length_ + 1 + token.size() > kLineWidth) {
            out_ += '\n';
            length_ = 0;
        }
        if (length_ > 0) {
            out_ += ' ';
            ++length_;
        }
        out_ += token;
        length_ += token.size();
    }
    // "(" goes with the token after it.
    void openVariation() { pending_ += '('; }
    // ")" goes with the token before it, unless that would make the line too long.
    void closeVariation()
    {
        if (length_ > 0 && length_ + 1 <= kLineWidth) {
            out_ += ')';
            ++length_;
        } else {
            add(")");
        }
    }
    // Ends the line, as a ';' comment needs.
    void breakLine()
    {
        out_ += '\n';
        length_ = 0;
    }
    void finish()
    {
        if (length_ > 0)
            breakLine();
    }

private:
    std::string& out_;
    std::size_t length_ = 0;
    std::string pending_;
};

class Writer {
public:
    Writer(const Game& game, std::string& out) : game_(game), line_(out) {}

    void write()
    {
        const GameNode& root = game_.nodes.front();
        if (!root.commentAfter.empty())
            comment(root.commentAfter);
        if (!root.children.empty())
            line(root.children.front(), true);
        // Without a result of its own a game ends as its Result tag says, when that is a result.
        std::string result = game_.result.empty() ? game_.tag("Result") : game_.result;
        if (result != "1-0" && result != "0-1" && result != "1/2-1/2")
            result = "*";
        line_.add(result);
        line_.finish();
    }

private:
    // A comment goes word by word, so that it wraps like the moves.
    void comment(const std::string& text)
    {
        if (text.find('}') != std::string::npos) {
            line_.add(";" + text);
            line_.breakLine();
            return;
        }
        std::size_t start = 0;
        bool first = true;
        while (start <= text.size()) {
            std::size_t end = text.find(' ', start);
            // A command ("[%eval 0.17]", "[%clk 0:03:00]") stays on one line, as its readers expect.
            if (text.compare(start, 2, "[%") == 0 && text.find(']', start) != std::string::npos)
                end = text.find(' ', text.find(']', start));
            if (end == std::string::npos)
                end = text.size();
            std::string word(first ? "{" : "");
            word += text.substr(start, end - start);
            if (end == text.size())
                word += '}';
            line_.add(word);
            first = false;
            start = end + 1;
        }
    }

    // A line of moves from `node` on, each main move followed by the
    // variations that branch off instead of it.
    void line(int node, bool numberBlack)
    {
        for (;;) {
            const GameNode& current = game_.nodes[std::size_t(node)];
            const GameNode& parent = game_.nodes[std::size_t(current.parent)];
            if (!current.commentBefore.empty()) {
                comment(current.commentBefore);
                numberBlack = true;
            }
            const Position& before = parent.position;
            if (before.sideToMove() == Colour::White)
                line_.add(std::to_string(before.fullmoveNumber()) + ".");
            else if (numberBlack)
                line_.add(std::to_string(before.fullmoveNumber()) + "...");
            line_.add(current.san);
            for (int nag : current.nags)
                line_.add("$" + std::to_string(nag));
            numberBlack = false;
            if (!current.commentAfter.empty()) {
                comment(current.commentAfter);
                numberBlack = true;
            }
            if (parent.children.front() == node) {
                for (std::size_t i = 1; i < parent.children.size(); ++i) {
                    line_.openVariation();
                    line(parent.children[i], true);
                    line_.closeVariation();
                    numberBlack = true;
                }
            }
            if (current.children.empty())
                return;
            node = current.children.front();
        }
    }

    const Game& game_;
    LineFiller line_;
};

std::string escaped(const std::string& value)
{
    std::string text;
    text.reserve(value.size());
    for (char c : value) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text;
}

}  // namespace

std::string writeGame(const Game& game)
{
    static const std::pair<const char*, const char*> roster[] = {{"Event", "?"}, {"Site", "?"},  {"Date", "????.??.??"},
                                                                 {"Round", "?"}, {"White", "?"}, {"Black", "?"},
                                                                 {"Result", "*"}};
    std::string out;
    const auto tagLine = [&](std::string_view name, const std::string& value) {
        out += '[';
        out += name;
        out += " \"" + escaped(value) + "\"]\n";
    };
    for (const auto& [name, fallback] : roster) {
        bool found = false;
        for (const auto& [tagName, value] : game.tags) {
            if (tagName == name) {
                tagLine(name, value);
                found = true;
                break;
            }
        }
        if (!found)
            tagLine(name, std::string(name) == "Result" && !game.result.empty() ? game.result : fallback);
    }
    // The FEN tag says where the moves start: one that does not (it could not
    // be read) gives way to the game's own start.
    const auto fenHolds = [&](const std::string& value) {
        const auto start = Position::fromFen(value);
        return start && *start == game.start();
    };
    bool fenWritten = false;
    for (const auto& [name, value] : game.tags) {
        bool inRoster = false;
        for (const auto& entry : roster)
            inRoster |= name == entry.first;
        if (name == "FEN" && (fenWritten || !fenHolds(value)))
            continue;
        fenWritten |= name == "FEN";
        if (!inRoster)
            tagLine(name, value);
    }
    if (!fenWritten && game.start() != Position::starting()) {
        if (game.tag("SetUp").empty())
            tagLine("SetUp", "1");
        tagLine("FEN", game.start().fen());
    }
    out += '\n';
    Writer(game, out).write();
    out += '\n';
    return out;
}

}  // namespace chess
