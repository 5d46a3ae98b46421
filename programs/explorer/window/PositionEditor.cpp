/*
 * A modal editor over a PositionSetup copy, setup_, which every control edits and showSetup then
 * redraws everything from. Clicks and drags on the board are caught by an event filter and rewrite
 * setup_.board; the side, castling, en passant and counter controls write their fields. The FEN
 * field is both kept up to date and read: a FEN that reads replaces setup_, one that does not
 * leaves setup_ and records fenFault_. showReason shows the FEN fault first, else why setup_ is no
 * legal position, and accept refuses while either holds.
 */
#include "programs/explorer/window/PositionEditor.h"

#include "programs/explorer/window/Sizing.h"
#include "qt/board_view/BoardView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cctype>

namespace {

// The palette's column order: king first, pawn last.
constexpr chess::PieceKind kKinds[] = {chess::PieceKind::King,   chess::PieceKind::Queen,  chess::PieceKind::Rook,
                                       chess::PieceKind::Bishop, chess::PieceKind::Knight, chess::PieceKind::Pawn};
// Indexed by int(kind): index 0 for no piece, then pawn up to king.
constexpr const char* kKindNames[] = {"", "pawn", "knight", "bishop", "rook", "queen", "king"};

// The palette's buttons are numbered by the board's piece code; the eraser is 0, an empty square.
int idOf(chess::Piece piece)
{
    return piece.empty() ? 0 : chess::Position::codeOf(piece.kind, piece.colour);
}

// Unicode's chess symbols: the white set drawn in outline, U+2654 king .. U+2659 pawn, the black one filled.
QString glyphOf(chess::Piece piece)
{
    // With king as 6, as kKindNames orders the kinds, a white king is 0x265A − 6 = 0x2654 and a
    // black king 0x2660 − 6 = 0x265A.
    return QString(QChar(char16_t((piece.colour == chess::Colour::White ? 0x265A : 0x2660) - int(piece.kind))));
}

// A sentence of a reason: capital first, full stop last.
QString sentence(std::string why)
{
    // Only the first character is raised: "the FEN does not read: x" becomes "The FEN does not
    // read: x."
    if (!why.empty())
        why[0] = char(std::toupper(static_cast<unsigned char>(why[0])));
    return QString::fromStdString(why) + QLatin1Char('.');
}

}  // namespace

PositionEditor::PositionEditor(const chess::Position& from, QWidget* parent)
    : QDialog(parent), setup_(PositionSetup::of(from)), board_(new BoardView(this)), palette_(new QButtonGroup(this)),
      white_(new QRadioButton(tr("White"), this)), black_(new QRadioButton(tr("Black"), this)),
      enPassant_(new QComboBox(this)), moveNumber_(new QSpinBox(this)), halfmoves_(new QSpinBox(this)),
      clear_(new QPushButton(tr("Clear"), this)), start_(new QPushButton(tr("Starting position"), this)),
      fen_(new QLineEdit(this)), reason_(new QLabel(this))
{
    setWindowTitle(tr("Set up a position"));
    board_->setMinimumSize(300, 300);
    // Presses and releases on the board are handled here, not by the board view.
    board_->installEventFilter(this);

    auto* flip = new QPushButton(tr("Flip board"), this);
    connect(flip, &QPushButton::clicked, this, [this] { board_->setFlipped(!board_->flipped()); });
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        // Clear empties the board and resets every other field, but keeps the side to move and the
        // move number.
        PositionSetup cleared;
        cleared.side = setup_.side;
        cleared.moveNumber = setup_.moveNumber;
        setSetup(cleared);
    });
    connect(start_, &QAbstractButton::clicked, this,
            [this] { setSetup(PositionSetup::of(chess::Position::starting())); });
    // Enter in the FEN field, or anywhere, means OK.
    for (QPushButton* button : {flip, static_cast<QPushButton*>(clear_), static_cast<QPushButton*>(start_)})
        button->setAutoDefault(false);

    auto* side = new QVBoxLayout;
    side->addWidget(makePalette());
    side->addWidget(makeSettings());
    auto* actions = new QHBoxLayout;
    actions->addWidget(clear_);
    actions->addWidget(start_);
    actions->addWidget(flip);
    side->addLayout(actions);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(board_, 1);
    top->addLayout(side);

    connect(fen_, &QLineEdit::textEdited, this, &PositionEditor::fenTyped);
    auto* fenRow = new QHBoxLayout;
    fenRow->addWidget(new QLabel(tr("FEN:"), this));
    fenRow->addWidget(fen_, 1);
    reason_->setWordWrap(true);
    reason_->setStyleSheet(QStringLiteral("color: #b00000"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &PositionEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(fenRow);
    layout->addWidget(reason_);
    layout->addWidget(buttons);
    // Fills the controls and the FEN field from the position given.
    showSetup();
    // Room for a board of about 400 pixels, within what a 1024 x 768 screen leaves.
    resize(boundedToScreen(*this, QSize(820, 600)));
}

QWidget* PositionEditor::makePalette()
{
    auto* box = new QGroupBox(tr("Pieces"), this);
    auto* grid = new QGridLayout(box);
    // One font and pixel size for all glyph buttons, so the symbols share a size.
    QFont glyphs(QStringLiteral("DejaVu Sans"));
    glyphs.setPixelSize(26);
    const auto addButton = [&](chess::Piece piece, int row, int column) {
        auto* button = new QToolButton(box);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFont(glyphs);
        button->setFixedSize(38, 38);
        if (piece.empty()) {
            button->setText(QStringLiteral("\u2715"));
            button->setToolTip(tr("Eraser: empties the square clicked"));
        } else {
            button->setText(glyphOf(piece));
            button->setToolTip((piece.colour == chess::Colour::White ? tr("White %1") : tr("Black %1"))
                                   .arg(tr(kKindNames[int(piece.kind)])));
        }
        // Button ids are piece codes, so checkedId() turns back into the piece with pieceOfCode.
        palette_->addButton(button, idOf(piece));
        grid->addWidget(button, row, column);
    };
    // Row 0 holds the white pieces and row 1 the black ones, king to pawn; the eraser closes row 0
    // in column 6.
    for (int column = 0; column < 6; ++column) {
        addButton({kKinds[column], chess::Colour::White}, 0, column);
        addButton({kKinds[column], chess::Colour::Black}, 1, column);
    }
    addButton({}, 0, 6);
    // A piece is chosen from the start, so a first click puts down a white pawn.
    palette_->button(idOf({chess::PieceKind::Pawn, chess::Colour::White}))->setChecked(true);
    return box;
}

QWidget* PositionEditor::makeSettings()
{
    auto* box = new QGroupBox(tr("Position"), this);
    auto* form = new QFormLayout(box);
    auto* sides = new QHBoxLayout;
    sides->addWidget(white_);
    sides->addWidget(black_);
    sides->addStretch();
    form->addRow(tr("To move:"), sides);
    // Only Black is connected: choosing White unchecks Black, and that toggle sets the side back
    // to White.
    connect(black_, &QRadioButton::toggled, this, [this](bool on) {
        setup_.side = on ? chess::Colour::Black : chess::Colour::White;
        showSetup();
    });

    auto* rights = new QGridLayout;
    const QString names[] = {tr("White O-O"), tr("White O-O-O"), tr("Black O-O"), tr("Black O-O-O")};
    // Rights 0 to 3 are White O-O, White O-O-O, Black O-O, Black O-O-O, laid out two per row.
    for (std::size_t right = 0; right < 4; ++right) {
        castling_[right] = new QCheckBox(names[right], this);
        rights->addWidget(castling_[right], int(right / 2), int(right % 2));
        connect(castling_[right], &QCheckBox::toggled, this, [this, right](bool on) {
            setup_.castling[right] = on;
            showSetup();
        });
    }
    form->addRow(tr("Castling:"), rights);

    enPassant_->addItem(tr("none"));
    for (int file = 0; file < 8; ++file)
        enPassant_->addItem(QString());  // named by showSetup(), on the rank the side to move captures to
    connect(enPassant_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Item 0, "none", gives file -1; item 3 gives file 2.
        setup_.enPassantFile = index - 1;
        showSetup();
    });
    form->addRow(tr("En passant:"), enPassant_);

    // The move number starts at 1; the half-move clock may be 0.
    moveNumber_->setRange(1, 9999);
    connect(moveNumber_, &QSpinBox::valueChanged, this, [this](int value) {
        setup_.moveNumber = value;
        showSetup();
    });
    form->addRow(tr("Move number:"), moveNumber_);
    halfmoves_->setRange(0, 9999);
    halfmoves_->setToolTip(tr("Moves by either side since the last capture or pawn move, for the fifty-move rule"));
    connect(halfmoves_, &QSpinBox::valueChanged, this, [this](int value) {
        setup_.halfmoveClock = value;
        showSetup();
    });
    form->addRow(tr("Half-move clock:"), halfmoves_);
    return box;
}

QAbstractButton* PositionEditor::paletteButton(chess::Piece piece) const
{
    return palette_->button(idOf(piece));
}

chess::Square PositionEditor::squareAt(const QPoint& point) const
{
    // Tried square by square against the board's own rectangles, so a flipped board still maps
    // right; a point off the board gives kNoSquare.
    for (chess::Square square = 0; square < 64; ++square)
        if (board_->squareRect(square).contains(point))
            return square;
    return chess::kNoSquare;
}

void PositionEditor::clickSquare(chess::Square square, Qt::MouseButton button)
{
    if (square == chess::kNoSquare)
        return;
    chess::Piece& on = setup_.board[std::size_t(square)];
    // The palette always has one button checked, so the id is a piece code or 0 for the eraser.
    const chess::Piece chosen = chess::Position::pieceOfCode(std::uint8_t(palette_->checkedId()));
    // A click on the piece chosen takes it off again, as a second click undoes the first.
    on = button == Qt::RightButton || chosen.empty() || on == chosen ? chess::Piece{} : chosen;
    showSetup();
}

bool PositionEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != board_)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const chess::Square square = squareAt(mouse->position().toPoint());
        // The right button acts at once, on the press.
        if (mouse->button() == Qt::RightButton)
            clickSquare(square, Qt::RightButton);
        // Only a left press is remembered, for its release to end a click or a drag.
        pressed_ = mouse->button() == Qt::LeftButton ? square : chess::kNoSquare;
        // Returning true keeps the board view from handling the mouse itself.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release with no left press remembered, such as the right button's, does nothing.
        if (mouse->button() != Qt::LeftButton || pressed_ == chess::kNoSquare)
            return true;
        const chess::Square from = pressed_;
        const chess::Square to = squareAt(mouse->position().toPoint());
        pressed_ = chess::kNoSquare;
        // Released where it was pressed: a click, which places or removes by the palette.
        if (to == from) {
            clickSquare(from, Qt::LeftButton);
        } else if (!setup_.board[std::size_t(from)].empty()) {
            // Dragged: the piece goes where it is dropped, off the board when dropped beside it.
            const chess::Piece piece = setup_.board[std::size_t(from)];
            setup_.board[std::size_t(from)] = {};
            // Dropped off the board, the piece is simply removed.
            if (to != chess::kNoSquare)
                setup_.board[std::size_t(to)] = piece;
            showSetup();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PositionEditor::setSetup(const PositionSetup& setup)
{
    setup_ = setup;
    showSetup();
}

void PositionEditor::showSetup(bool fenToo)
{
    // A Position built from the squares only, for the board to draw; the other fields are shown by
    // the controls.
    chess::Position pieces;
    for (chess::Square square = 0; square < 64; ++square)
        pieces.put(square, setup_.board[std::size_t(square)]);
    board_->setPosition(pieces);

    // Blocked so that setting the controls does not fire their handlers, which would write setup_
    // and call showSetup again.
    const QSignalBlocker blockBlack(black_);
    const QSignalBlocker blockPassant(enPassant_);
    const QSignalBlocker blockNumber(moveNumber_);
    const QSignalBlocker blockClock(halfmoves_);
    (setup_.side == chess::Colour::White ? white_ : black_)->setChecked(true);
    for (std::size_t right = 0; right < 4; ++right) {
        const QSignalBlocker blockRight(castling_[right]);
        castling_[right]->setChecked(setup_.castling[right]);
    }
    // The en passant items are named on rank 5 when White moves and rank 2 when Black does, so
    // they change with the side.
    const int rank = setup_.side == chess::Colour::White ? 5 : 2;
    for (int file = 0; file < 8; ++file)
        enPassant_->setItemText(file + 1, QString::fromStdString(chess::squareName(chess::squareAt(file, rank))));
    // File -1 selects item 0, "none".
    enPassant_->setCurrentIndex(setup_.enPassantFile + 1);
    moveNumber_->setValue(setup_.moveNumber);
    halfmoves_->setValue(setup_.halfmoveClock);
    // fenTyped passes false, so the text being typed is not rewritten under the cursor.
    if (fenToo) {
        fen_->setText(QString::fromStdString(setup_.fen()));
        fenFault_.reset();
    }
    showReason();
}

void PositionEditor::fenTyped(const QString& text)
{
    std::string why;
    const std::optional<chess::Position> read = chess::Position::fromFen(text.toStdString(), &why);
    if (!read) {
        // setup_ and the board keep the last FEN that read; only the reason changes.
        fenFault_ = "the FEN does not read: " + why;
        showReason();
        return;
    }
    fenFault_.reset();
    // A FEN that reads replaces every field of the setup at once.
    setup_ = PositionSetup::of(*read);
    showSetup(false);
}

void PositionEditor::showReason()
{
    std::string why;
    // A FEN fault is shown before anything else; otherwise position() fills why when setup_ is no
    // playable position.
    if (fenFault_)
        why = *fenFault_;
    else
        setup_.position(&why);
    // An empty why clears the label.
    reason_->setText(why.empty() ? QString() : sentence(why));
}

void PositionEditor::accept()
{
    std::string why;
    // A FEN fault blocks OK even though setup_ still holds the last position that read.
    const std::optional<chess::Position> position = fenFault_ ? std::nullopt : setup_.position(&why);
    if (!position) {
        showReason();
        return;
    }
    position_ = *position;
    QDialog::accept();
}

std::optional<chess::Position> setUpPosition(QWidget* parent, const chess::Position& from)
{
    // Modal, on the stack; position() is read before it goes.
    PositionEditor editor(from, parent);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.position();
}
