/*
 * Compares two games field by field for tests and names the first difference found as a short
 * message. It also writes moves in from-to form with any promotion letter appended.
 */
#include "lib/chess/tests/GameDifference.h"

namespace chess::testing {

std::string longAlgebraic(const Move& move)
{
    if (move.isNull())
        return "--";
    std::string text = squareName(move.from) + squareName(move.to);
    if (move.promotion != PieceKind::None)
        text += pieceLetter(move.promotion);
    return text;
}

std::string gameDifference(const Game& a, const Game& b)
{
    if (a.tags != b.tags)
        return "tags differ";
    if (a.result != b.result)
        return "result " + a.result + " vs " + b.result;
    // Only the presence of an error is compared, not its message or offset.
    if (a.error.has_value() != b.error.has_value())
        return "only one has an error: " + (a.error ? a.error->message : b.error->message);
    if (a.nodes.size() != b.nodes.size())
        return std::to_string(a.nodes.size()) + " vs " + std::to_string(b.nodes.size()) + " nodes";
    // Nodes are compared at equal indices, so the same tree stored in another order counts as a
    // difference.
    for (std::size_t i = 0; i < a.nodes.size(); ++i) {
        const GameNode& x = a.nodes[i];
        const GameNode& y = b.nodes[i];
        const std::string where = "node " + std::to_string(i) + " (" + x.san + "): ";
        // Within a node, links are checked first, then move and SAN, glyphs, both comments, and
        // last the position, which is shown as FEN.
        if (x.parent != y.parent || x.children != y.children)
            return where + "tree differs";
        if (x.move != y.move || x.san != y.san)
            return where + "move " + x.san + " vs " + y.san;
        if (x.nags != y.nags)
            return where + "glyphs differ";
        if (x.commentBefore != y.commentBefore)
            return where + "comment before: '" + x.commentBefore + "' vs '" + y.commentBefore + "'";
        if (x.commentAfter != y.commentAfter)
            return where + "comment after: '" + x.commentAfter + "' vs '" + y.commentAfter + "'";
        if (x.position != y.position)
            return where + "position " + x.position.fen() + " vs " + y.position.fen();
    }
    return {};
}

}  // namespace chess::testing
