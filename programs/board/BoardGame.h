#pragma once

#include "lib/chess/Position.h"
#include "qt/platform/PostedMessage.h"

#include <cstdint>
#include <optional>
#include <string>

// What the board program does with the messages posted to it: the reset
// message sets up the starting position, the move message makes the move its
// code means. A code that means no legal move, or more than one, leaves the
// position as it was; the status says why. The user may also move by hand,
// which marks the position as changed until the next reset.
class BoardGame {
public:
    static constexpr std::uint32_t kResetMessage = kBoardResetMessage;
    static constexpr std::int64_t kResetParam = kBoardResetParam;
    static constexpr std::uint32_t kMoveMessage = kBoardMoveMessage;

    BoardGame();

    void handle(std::uint32_t message, std::int64_t wParam, std::int64_t lParam);
    // A legal move the user made on the board.
    void playByHand(const chess::Move& move);
    // The starting position, as the reset message sets it up.
    void reset();
    // Whether the user changed the position by hand since the last reset.
    bool changedByHand() const { return changedByHand_; }

    const chess::Position& position() const { return position_; }
    // The last move made since the last reset, if any.
    const std::optional<chess::Move>& lastMove() const { return lastMove_; }
    // One line for the user: the last move made or refused, check and mate.
    const std::string& status() const { return status_; }

private:
    void move(std::int64_t code);
    void play(const chess::Move& move);

    chess::Position position_;
    std::optional<chess::Move> lastMove_;
    std::string status_;
    bool changedByHand_ = false;
};
