/*
 * Shows up to three lines of styled runs in a label of fixed height, cutting them rather than
 * wrapping them. setLines keeps the runs and their joined plain text. fit renders the runs as rich
 * text cut to the current width. resizeEvent calls fit again on every resize, so each cut is made
 * again from the whole runs. setMessage shows a plain sentence with word wrap instead and clears
 * the lines, so a resize then only updates its tooltip.
 */
#include "programs/explorer/window/Headline.h"

#include <QResizeEvent>
#include <cmath>

Headline::Headline(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Neither a long name widens the pane nor a narrow pane adds a line.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The height is fixed for kLines lines plus both margins and two spare pixels.
    setFixedHeight(kLines * fontMetrics().lineSpacing() + 2 * margin() + 2);
}

void Headline::setLines(std::vector<Line> lines)
{
    lines_ = std::move(lines);
    // Cut lines must stay one line each; setMessage turns wrapping back on.
    setWordWrap(false);
    QStringList whole;
    for (const Line& line : lines_) {
        QString text;
        for (const Run& run : line)
            text += run.text;
        whole.append(text);
    }
    // Kept for the tooltip: each line's runs joined, and the lines separated by newlines.
    whole_ = whole.join(QLatin1Char('\n'));
    fit();
}

void Headline::setMessage(const QString& text)
{
    lines_.clear();
    whole_ = text;
    setWordWrap(true);
    // Escaped, so that the message shows as plain text in this rich-text label.
    setText(text.toHtmlEscaped());
    // The tooltip is set only when the wrapped text needs more than the fixed height.
    setToolTip(heightForWidth(width()) > height() ? text : QString());
}

void Headline::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Empty lines_ means a message, or nothing, is shown.
    if (!lines_.empty())
        fit();
    else
        setToolTip(heightForWidth(width()) > height() ? whole_ : QString());
}

QFont Headline::fontOf(const Run& run) const
{
    QFont font = this->font();
    font.setBold(run.bold);
    font.setItalic(run.italic);
    return font;
}

int Headline::widthOf(const Run& run) const
{
    return QFontMetrics(fontOf(run)).horizontalAdvance(run.text);
}

Headline::Line Headline::cut(Line line, int room, bool& cutAny) const
{
    // Returns the line unchanged when it fits. cutAny is only ever set, never cleared, so one flag
    // gathers every line that fit cuts.
    int total = 0, shrinking = 0;
    for (const Run& run : line) {
        total += widthOf(run);
        if (run.shrinks)
            shrinking += widthOf(run);
    }
    if (total <= room)
        return line;
    cutAny = true;
    // The pieces that may shrink give up the excess in proportion to their widths...
    const int excess = total - room;
    if (shrinking > 0)
        for (Run& run : line)
            if (run.shrinks) {
                const int width = widthOf(run);
                // ceil makes the shares add up to at least the excess. For example, with room 100,
                // total 160, and shrinking runs 80 and 40 wide, the excess is 60. The first run
                // keeps 80 - 40 = 40 and the second keeps 40 - 20 = 20.
                const int keep = width - int(std::ceil(double(excess) * width / shrinking));
                run.text = QFontMetrics(fontOf(run)).elidedText(run.text, Qt::ElideRight, std::max(0, keep));
            }
    // ...and what still does not fit is cut at the end.
    Line fitted;
    int used = 0;
    for (Run& run : line) {
        const int width = widthOf(run);
        // Elision adds "…" and can leave a line still too wide. The first run that overflows is
        // cut to the room left, the runs after it are dropped, and a run cut to nothing is left
        // out.
        if (used + width > room) {
            run.text = QFontMetrics(fontOf(run)).elidedText(run.text, Qt::ElideRight, std::max(0, room - used));
            if (!run.text.isEmpty())
                fitted.push_back(run);
            break;
        }
        used += width;
        fitted.push_back(run);
    }
    return fitted;
}

void Headline::fit()
{
    // A few pixels spare: the label lays its text out a little differently from plain measuring.
    const int room = contentsRect().width() - 2 * margin() - 4;
    bool cutAny = false;
    QStringList html;
    for (const Line& line : lines_) {
        QString text;
        for (const Run& run : cut(line, room, cutAny)) {
            QString piece = run.text.toHtmlEscaped();
            if (run.bold)
                piece = QStringLiteral("<b>%1</b>").arg(piece);
            // When both apply, bold ends up inside italic: <i><b>…</b></i>.
            if (run.italic)
                piece = QStringLiteral("<i>%1</i>").arg(piece);
            text += piece;
        }
        html.append(text);
    }
    // white-space:pre keeps the label from collapsing repeated spaces or wrapping a line; the
    // lines are joined by <br>.
    setText(QStringLiteral("<span style='white-space:pre'>%1</span>").arg(html.join(QStringLiteral("<br>"))));
    setToolTip(cutAny ? whole_ : QString());
}
