/*
 * Renders a game's move list as rich text in a read-only browser, from the items layOutMoves
 * returns. Moves are links to "#node", and clicks on them come back as nodeClicked. Variations of
 * the main line become indented paragraphs and deeper ones go in brackets; comments, the result
 * and faults each get their own style. spans_ records each move's text range in the document, so
 * setCurrent can highlight it with an extra selection and scroll to it. setGame clears the
 * document and spans_, so showUnread must come after it to stay.
 */
#include "programs/explorer/window/MoveListView.h"

#include <QScrollBar>
#include <QTextCursor>

namespace {

const QColor kComment(0x1f, 0x6f, 0x3f);
const QColor kVariation(0x40, 0x50, 0x70);
const QColor kFault(0xb0, 0x20, 0x20);
const QColor kCurrent(0xff, 0xd8, 0x60);

}  // namespace

MoveListView::MoveListView(QWidget* parent) : QTextBrowser(parent)
{
    // Links are only reported, never followed; otherwise the browser would try to open "#12" as a
    // page.
    setOpenLinks(false);
    setUndoRedoEnabled(false);
    setOpenExternalLinks(false);
    document()->setDocumentMargin(8);
    // The moves wrap to the width shown, a word too long for it anywhere: there is
    // nothing to scroll to sideways, though the layout's rounding at times makes
    // the text a pixel wider than the view and would show an empty scroll bar.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        bool ok = false;
        // The fragment of "#12" is "12", which gives node 12. An anchor without a number is
        // ignored.
        const int node = url.fragment().toInt(&ok);
        if (ok)
            emit nodeClicked(node);
    });
}

void MoveListView::setGame(const chess::Game* game)
{
    clear();
    // One span for each node. Only nodes written as moves get a real range, and setCurrent treats
    // a start below 0 as no move written.
    spans_.assign(game ? game->nodes.size() : 0, {});
    setExtraSelections({});
    if (!game)
        return;

    QTextCursor cursor(document());
    cursor.beginEditBlock();  // one layout at the end, not one per move
    QTextBlockFormat mainBlock;
    // A line height of 130% for the main line; variation paragraphs copy this format and add an
    // indent.
    mainBlock.setLineHeight(130, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(mainBlock);

    const auto write = [&](const QString& text, const QTextCharFormat& format) { cursor.insertText(text, format); };
    for (const MoveListItem& item : layOutMoves(*game)) {
        QTextCharFormat format;
        // Everything inside a variation gets its colour. A comment then replaces it with its own
        // colour.
        if (item.depth > 0)
            format.setForeground(kVariation);
        switch (item.kind) {
        case MoveListItem::Kind::VariationStart:
            // A variation of the main line gets a paragraph of its own; deeper ones stay in brackets.
            if (item.depth == 1) {
                QTextBlockFormat block = mainBlock;
                block.setIndent(1);
                cursor.insertBlock(block);
            } else {
                write(QStringLiteral("( "), format);
            }
            break;
        case MoveListItem::Kind::VariationEnd:
            if (item.depth == 1) {
                // A variation of the main line has ended, so the main line goes on in a new
                // paragraph.
                cursor.insertBlock(mainBlock);
            } else {
                write(QStringLiteral(") "), format);
            }
            break;
        case MoveListItem::Kind::Move: {
            format.setAnchor(true);
            // The "#node" link is read back by the anchorClicked handler in the constructor.
            format.setAnchorHref(QStringLiteral("#%1").arg(item.node));
            if (item.depth == 0)
                format.setFontWeight(QFont::DemiBold);
            // The blank after the move goes with it: one fragment a move keeps the layout quick.
            const int start = cursor.position();
            const QString text = QString::fromStdString(item.text);
            write(text + QLatin1Char(' '), format);
            // The span leaves out the trailing blank, so the highlight does not cover it. For
            // example, "12.Nf3" written at 40 spans 40 to 46.
            spans_[std::size_t(item.node)] = {start, start + int(text.size())};
            break;
        }
        case MoveListItem::Kind::Comment:
            format.setForeground(kComment);
            format.setFontItalic(true);
            write(QString::fromStdString(item.text) + QLatin1Char(' '), format);
            break;
        case MoveListItem::Kind::Result:
            format.setFontWeight(QFont::Bold);
            // The result comes last and needs no blank after it.
            write(QString::fromStdString(item.text), format);
            break;
        case MoveListItem::Kind::Fault:
            format.setForeground(kFault);
            format.setToolTip(tr("The game's text cannot be read past this point."));
            write(QString::fromStdString(item.text) + QLatin1Char(' '), format);
            break;
        }
    }
    cursor.endEditBlock();
    // Each new game starts at its first node, with the list scrolled to the top.
    setCurrent(0);
}

void MoveListView::showUnread(const QString& text)
{
    // Unread text that is blank adds nothing, not even its heading.
    if (text.trimmed().isEmpty())
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    QTextCharFormat note;
    note.setForeground(kFault);
    cursor.insertText(tr("Not read from here on:"), note);
    cursor.insertBlock();
    QTextCharFormat unread;
    unread.setForeground(QColor(0x70, 0x70, 0x70));
    unread.setFontFixedPitch(true);
    unread.setFontFamilies({QStringLiteral("monospace")});
    cursor.insertText(QString::fromStdString(breakLongWords(text.toStdString())), unread);
}

void MoveListView::setCurrent(int node)
{
    // A node that is out of range, or has no move written, clears the highlight. The start, node
    // 0, also scrolls to the top, since it has no text to scroll to.
    if (node < 0 || std::size_t(node) >= spans_.size() || spans_[std::size_t(node)].start < 0) {
        setExtraSelections({});
        if (node == 0)
            verticalScrollBar()->setValue(0);
        return;
    }
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(document());
    selection.cursor.setPosition(spans_[std::size_t(node)].start);
    selection.cursor.setPosition(spans_[std::size_t(node)].end, QTextCursor::KeepAnchor);
    selection.format.setBackground(kCurrent);
    setExtraSelections({selection});
    QTextCursor visible(document());
    visible.setPosition(spans_[std::size_t(node)].start);
    // An extra selection does not scroll by itself, so the text cursor is put at the move's start
    // for ensureCursorVisible to bring it into view.
    setTextCursor(visible);
    ensureCursorVisible();
}
