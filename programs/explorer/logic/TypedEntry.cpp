/*
 * Turns text typed at the board into a TypedEntry. The text is first matched, by its typed or
 * shown form, against the move marks and then the position signs. Otherwise it is read as a move
 * by chess::parseSan, with a second try when a piece letter was typed in lower case. Empty text, a
 * null move and text that is no move all come back as Error with a reason.
 */
#include "programs/explorer/logic/TypedEntry.h"

#include "lib/chess/San.h"

#include <cctype>
#include <optional>

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

TypedEntry readTyped(const chess::Position& position, std::string_view text)
{
    TypedEntry entry;
    text = trimmed(text);
    // Marks and signs are tried before SAN, so "=" or "+-" never reaches the move parser.
    for (const Annotation& mark : kMoveMarks)
        if (text == mark.typed || text == mark.shown)
            return {TypedEntry::Kind::MoveMark, {}, mark.nag, {}};
    for (const Annotation& sign : kPositionSigns)
        if (text == sign.typed || text == sign.shown)
            return {TypedEntry::Kind::PositionSign, {}, sign.nag, {}};
    if (text.empty()) {
        entry.error = "nothing typed";
        return entry;
    }
    std::string error;
    std::optional<chess::Move> move = chess::parseSan(position, text, &error);
    // A piece typed in lower case ("nf3", "bb5"), though a pawn's file comes first: "bxc3" is the pawn's.
    if (!move && (text.front() == 'n' || text.front() == 'b' || text.front() == 'r' || text.front() == 'q' ||
                  text.front() == 'k')) {
        std::string upper(text);
        upper.front() = char(std::toupper(static_cast<unsigned char>(upper.front())));
        // The retry passes no error pointer: if it fails too, the message kept is the one for the
        // text as typed.
        move = chess::parseSan(position, upper);
    }
    // Text that parses as a null move is still refused.
    if (move && move->isNull()) {
        entry.error = "a null move is not played from the keyboard";
        return entry;
    }
    if (!move) {
        entry.error = error;
        return entry;
    }
    entry.kind = TypedEntry::Kind::Move;
    entry.move = *move;
    return entry;
}
