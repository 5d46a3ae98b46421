/*
 * Generator visits all 64 squares and sends each piece of the side to move to pawn, steps, slides
 * or castles. Those propose target squares, and every candidate passes through add. add plays the
 * move on a copy of the position and keeps it only when the mover's king is not attacked
 * afterwards. A queen runs both slide sets. The Generator holds a reference to the position and
 * moves its result out, so it serves one run, as legalMoves uses it.
 */
#include "MoveGenerator.h"

namespace {

constexpr int kRookSteps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
constexpr int kBishopSteps[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

class Generator
{
public:
    explicit Generator(const Position& position) : position_(position), us_(position.sideToMove()) {}

    std::vector<Move> run()
    {
        for (Square from = 0; from < 64; ++from) {
            const Piece piece = position_.at(from);
            if (piece.empty() || piece.colour != us_)
                continue;
            switch (piece.kind) {
            case PieceKind::Pawn: pawn(from); break;
            case PieceKind::Knight: steps(from, kKnightSteps); break;
            case PieceKind::Bishop: slides(from, kBishopSteps); break;
            case PieceKind::Rook: slides(from, kRookSteps); break;
            case PieceKind::Queen: slides(from, kBishopSteps); slides(from, kRookSteps); break;
            case PieceKind::King: steps(from, kKingSteps); castles(from); break;
            case PieceKind::None: break;
            }
        }
        return std::move(moves_);
    }

private:
    // Keeps a move only when it does not leave the own king attacked: this is
    // what rules out pinned pieces.
    void add(Square from, Square to)
    {
        Move move{from, to, PieceKind::None};
        const int lastRank = us_ == Colour::White ? 7 : 0;
        if (position_.at(from).kind == PieceKind::Pawn && rankOf(to) == lastRank)
            move.promotion = PieceKind::Queen;
        // A copy is used so that position_ stays untouched while the candidate's captures, rook
        // hop and rights changes are tried.
        Position after = position_;
        after.apply(move);
        if (!after.inCheck(us_))
            moves_.push_back(move);
    }

    bool enemyAt(int file, int rank) const
    {
        const Piece piece = position_.at(squareAt(file, rank));
        // Empty squares and own pieces both give false. Callers must pass coordinates already
        // checked with onBoard.
        return !piece.empty() && piece.colour != us_;
    }

    void pawn(Square from)
    {
        const int forward = us_ == Colour::White ? 1 : -1;
        const int startRank = us_ == Colour::White ? 1 : 6;
        const int file = fileOf(from);
        const int rank = rankOf(from);
        if (onBoard(file, rank + forward) && position_.at(squareAt(file, rank + forward)).empty()) {
            add(from, squareAt(file, rank + forward));
            // Reached only when the single step is free. From the start rank two steps land on
            // rank 3 or 4, so no board check is needed.
            if (rank == startRank && position_.at(squareAt(file, rank + 2 * forward)).empty())
                add(from, squareAt(file, rank + 2 * forward));
        }
        for (int side : {-1, 1}) {
            const int f = file + side;
            const int r = rank + forward;
            if (!onBoard(f, r))
                continue;
            // An en passant target of -1 never equals an on-board square, so the second test fails
            // when no double step was just made.
            if (enemyAt(f, r)
                || (squareAt(f, r) == position_.enPassant() && position_.at(squareAt(f, r)).empty()))
                add(from, squareAt(f, r));
        }
    }

    template <std::size_t N> void steps(Square from, const int (&directions)[N][2])
    {
        for (const auto& step : directions) {
            const int f = fileOf(from) + step[0];
            const int r = rankOf(from) + step[1];
            // Own pieces block a step; empty or enemy squares are kept.
            if (onBoard(f, r) && (position_.at(squareAt(f, r)).empty() || enemyAt(f, r)))
                add(from, squareAt(f, r));
        }
    }

    template <std::size_t N> void slides(Square from, const int (&directions)[N][2])
    {
        for (const auto& step : directions) {
            for (int f = fileOf(from) + step[0], r = rankOf(from) + step[1]; onBoard(f, r);
                 f += step[0], r += step[1]) {
                // A ray runs over empty squares and stops at the first occupied one, which is kept
                // only if it is an enemy. A rook on a1 behind its own pawn on a2 gets no moves
                // north.
                if (position_.at(squareAt(f, r)).empty()) {
                    add(from, squareAt(f, r));
                    continue;
                }
                if (enemyAt(f, r))
                    add(from, squareAt(f, r));
                break;
            }
        }
    }

    void castles(Square from)
    {
        const int home = us_ == Colour::White ? 0 : 7;
        // Castling starts only from the e-file of the home rank, and never out of check.
        if (from != squareAt(4, home) || position_.inCheck(us_))
            return;
        const Colour them = opponent(us_);
        const auto empty = [&](int file) { return position_.at(squareAt(file, home)).empty(); };
        const auto safe = [&](int file) { return !position_.attacked(squareAt(file, home), them); };
        const auto rookAt = [&](int file) { return position_.at(squareAt(file, home)).is(PieceKind::Rook, us_); };
        // The rook itself is tested because a right read from FEN does not promise one. Queen side
        // needs b, c and d empty, but only d is tested for attack, since the king crosses d and
        // lands on c; b must merely be empty.
        if (position_.canCastle(us_, true) && rookAt(7) && empty(5) && empty(6) && safe(5))
            add(from, squareAt(6, home)); // add() checks the king's square of arrival
        if (position_.canCastle(us_, false) && rookAt(0) && empty(1) && empty(2) && empty(3) && safe(3))
            add(from, squareAt(2, home));
    }

    const Position& position_;
    Colour us_;
    std::vector<Move> moves_;
};

} // namespace

std::vector<Move> legalMoves(const Position& position) { return Generator(position).run(); }
