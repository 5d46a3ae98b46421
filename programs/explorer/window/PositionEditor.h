#pragma once

#include "programs/explorer/logic/PositionSetup.h"

#include <QDialog>
#include <array>
#include <optional>

class BoardView;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// Sets up a position: a piece chosen from the palette is put on the square
// clicked (a click on the same piece takes it off; the eraser, or the right
// button, empties a square), a piece dragged goes to the square it is dropped
// on, or off the board. Beside the board, the side to move, castling rights,
// the en passant square and the counters; Clear and Starting position. The
// FEN field follows every change, and a FEN typed there that reads sets the
// board. OK takes only a position to play from, else says why and stays.
class PositionEditor : public QDialog {
    Q_OBJECT
public:
    explicit PositionEditor(const chess::Position& from, QWidget* parent = nullptr);

    // The position set up, once accepted.
    const chess::Position& position() const { return position_; }

    void accept() override;

    // For the tests to drive.
    BoardView* board() const { return board_; }
    // The palette's button for a piece; the eraser for an empty piece.
    QAbstractButton* paletteButton(chess::Piece piece) const;
    QLineEdit* fenField() const { return fen_; }
    QLabel* reason() const { return reason_; }
    QRadioButton* blackToMove() const { return black_; }
    QCheckBox* castlingBox(std::size_t right) const { return castling_[right]; }  // K, Q, k, q
    QComboBox* enPassantBox() const { return enPassant_; }
    QSpinBox* moveNumberBox() const { return moveNumber_; }
    QAbstractButton* clearButton() const { return clear_; }
    QAbstractButton* startButton() const { return start_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makePalette();
    QWidget* makeSettings();
    chess::Square squareAt(const QPoint& point) const;
    void clickSquare(chess::Square square, Qt::MouseButton button);
    void setSetup(const PositionSetup& setup);
    // The board, the controls and the FEN field from setup_; the field left as typed while its FEN reads.
    void showSetup(bool fenToo = true);
    void fenTyped(const QString& text);
    void showReason();

    PositionSetup setup_;
    chess::Position position_;
    std::optional<std::string> fenFault_;  // why the FEN typed does not read; the board shows the last that did
    chess::Square pressed_ = chess::kNoSquare;
    BoardView* board_;
    QButtonGroup* palette_;
    QRadioButton* white_;
    QRadioButton* black_;
    std::array<QCheckBox*, 4> castling_{};
    QComboBox* enPassant_;
    QSpinBox* moveNumber_;
    QSpinBox* halfmoves_;
    QAbstractButton* clear_;
    QAbstractButton* start_;
    QLineEdit* fen_;
    QLabel* reason_;
};

// The editor over `parent`, starting from `from`; the position set up, or
// nothing when cancelled.
std::optional<chess::Position> setUpPosition(QWidget* parent, const chess::Position& from);
