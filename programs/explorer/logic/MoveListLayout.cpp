/*
 * Flattens a game tree into MoveListItems by a depth-first walk: the main line in order, with each
 * move's variations inserted right after it, one depth deeper. run() starts from the root node,
 * line() follows a line and recurses into its side lines, and add() prepares comment text and
 * drops comments that come out empty. A move number is printed again after anything that
 * interrupts the line. Where reading stopped, a Fault item follows the node the error names.
 */
#include "programs/explorer/logic/MoveListLayout.h"

#include "programs/explorer/logic/CommentText.h"

namespace {

// The glyphs of the common annotations ($1..$6 and the evaluations).
std::string nagText(int nag)
{
    // Move-quality marks attach straight to the move, evaluation glyphs get a leading space, and
    // any other code shows as " $n", e.g. 22 gives " $22".
    switch (nag) {
    case 1:
        return "!";
    case 2:
        return "?";
    case 3:
        return "!!";
    case 4:
        return "??";
    case 5:
        return "!?";
    case 6:
        return "?!";
    case 10:
        return " =";
    case 13:
        return " \u221e";
    case 14:
        return " \u2a72";
    case 15:
        return " \u2a71";
    case 16:
        return " \u00b1";
    case 17:
        return " \u2213";
    case 18:
        return " +\u2212";
    case 19:
        return " \u2212+";
    default:
        return " $" + std::to_string(nag);
    }
}

constexpr int kLongWord = 40;

}  // namespace

std::string breakLongWords(std::string text)
{
    // Counts letters of the current word, not bytes.
    int run = 0;
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes are not counted, so a multi-byte letter counts once and no break
        // lands inside it.
        const bool continuation = (byte & 0xC0) == 0x80;  // inside one UTF-8 letter
        if (byte == ' ' || byte == '\n' || byte == '\t')
            run = 0;
        else if (!continuation && ++run > kLongWord) {
            // For a 90-letter word, breaks go before letters 41 and 81; run restarts at 1 because
            // the current letter begins the new piece.
            out += "\u200b";
            run = 1;
        }
        out += c;
    }
    return out;
}

namespace {

class Layout {
public:
    explicit Layout(const chess::Game& game) : game_(game) {}

    std::vector<MoveListItem> run()
    {
        // Node 0 is the root and has no move, so its comment is the one before the first move.
        if (!game_.nodes.front().commentAfter.empty())
            add(MoveListItem::Kind::Comment, game_.nodes.front().commentAfter, 0, 0);
        // The main line is the root's first child; with no moves, a fault can only follow the root
        // itself.
        if (!game_.nodes.front().children.empty())
            line(game_.nodes.front().children.front(), 0);
        else if (faultAfter(0))
            fault(0, 0);
        // Node -1: the result belongs to no move.
        if (!game_.result.empty())
            add(MoveListItem::Kind::Result, game_.result, -1, 0);
        return std::move(items_);
    }

private:
    // False when there is nothing to show.
    bool add(MoveListItem::Kind kind, std::string text, int node, int depth)
    {
        // Emptiness is judged after conversion to reading form, so a comment that is blank
        // afterwards shows nothing.
        if (kind == MoveListItem::Kind::Comment)
            text = commentForReading(text);
        if (kind == MoveListItem::Kind::Comment && text.empty())
            return false;  // it held only commands for a board
        if (kind == MoveListItem::Kind::Comment || kind == MoveListItem::Kind::Fault)
            text = breakLongWords(std::move(text));
        items_.push_back({kind, std::move(text), node, depth});
        return true;
    }

    // A line from its first move to its end; the variations of each move follow it.
    void line(int nodeIndex, int depth)
    {
        // A White move is always numbered; a Black move only at a line's start or after a comment
        // or variation, as in "12...Nf6".
        bool numberDue = true;
        for (int at = nodeIndex; at >= 0;) {
            const chess::GameNode& node = game_.nodes[at];
            // Only a comment that actually shows makes the next move need its number.
            if (!node.commentBefore.empty() && add(MoveListItem::Kind::Comment, node.commentBefore, at, depth))
                numberDue = true;
            add(MoveListItem::Kind::Move, moveText(at, numberDue), at, depth);
            numberDue = false;
            if (!node.commentAfter.empty() && add(MoveListItem::Kind::Comment, node.commentAfter, at, depth))
                numberDue = true;
            const auto& siblings = game_.nodes[node.parent].children;
            // Alternatives are printed once, after the first child; line() started on a later
            // sibling fails this test and does not print them again.
            if (siblings.front() == at) {
                for (std::size_t i = 1; i < siblings.size(); ++i) {
                    add(MoveListItem::Kind::VariationStart, "(", siblings[i], depth + 1);
                    line(siblings[i], depth + 1);
                    add(MoveListItem::Kind::VariationEnd, ")", siblings[i], depth + 1);
                    numberDue = true;
                }
                // Reading stopped in a variation of this move that has no move of its own.
                if (faultAfter(node.parent)) {
                    add(MoveListItem::Kind::VariationStart, "(", node.parent, depth + 1);
                    fault(node.parent, depth + 1);
                    add(MoveListItem::Kind::VariationEnd, ")", node.parent, depth + 1);
                    numberDue = true;
                }
            }
            // A fault at the end of this line, after its last move.
            if (node.children.empty() && faultAfter(at))
                fault(at, depth);
            // The first child continues the line; -1 ends the loop.
            at = node.children.empty() ? -1 : node.children.front();
        }
    }

    bool faultAfter(int node) const { return game_.error && game_.error->node == node; }

    void fault(int node, int depth)
    {
        add(MoveListItem::Kind::Fault, game_.error->token + " \u2014 " + game_.error->message, node, depth);
    }

    std::string moveText(int at, bool numberDue) const
    {
        const chess::GameNode& node = game_.nodes[at];
        const chess::Position& before = game_.nodes[node.parent].position;
        std::string text;
        const bool white = before.sideToMove() == chess::Colour::White;
        // Since the position is the one before the move, White gives "12." and Black "12...".
        if (white || numberDue)
            text = std::to_string(before.fullmoveNumber()) + (white ? "." : "...");
        text += node.san;
        for (int nag : node.nags)
            text += nagText(nag);
        return text;
    }

    const chess::Game& game_;
    std::vector<MoveListItem> items_;
};

}  // namespace

// Layout keeps a reference to the game, which lives through this whole call.
std::vector<MoveListItem> layOutMoves(const chess::Game& game)
{
    return Layout(game).run();
}
