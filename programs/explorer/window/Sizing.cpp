/*
 * Measures widths of columns and sizes of windows. cellWidth asks the view's style for an item's
 * size as its delegate would. LongestTexts keeps only the longest texts, sorted by length, so a
 * few are measured instead of all. widthsFitting narrows columns rank by rank until their sum fits
 * the room. boundedToScreen caps a size by the free area of a window's screen.
 */
#include "programs/explorer/window/Sizing.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QWidget>
#include <algorithm>
#include <numeric>

int cellWidth(const QAbstractItemView& view, const QString& text)
{
    // As the view's delegate measures an item of text, and one more for the grid.
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width() + 1;
}

int headerWidth(const QHeaderView& header, int section)
{
    return header.sectionSizeHint(section);
}

void LongestTexts::add(const QString& text)
{
    // When full, a text no longer than the shortest kept could only be dropped again, so it is not
    // inserted.
    if (texts_.size() == keep_ && text.size() <= texts_.back().size())
        return;
    // The "longer than" order keeps texts_ longest first, and upper_bound puts a text after those
    // of its own length: with lengths 9, 7, 7, 3 kept, a text of 7 goes before the 3.
    const auto at = std::upper_bound(texts_.begin(), texts_.end(), text,
                                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    texts_.insert(at, text);
    // One insert can go at most one over `keep_`, and the shortest goes.
    if (texts_.size() > keep_)
        texts_.pop_back();
}

int LongestTexts::widthIn(const QAbstractItemView& view) const
{
    int widest = 0;
    for (const QString& text : texts_)
        widest = std::max(widest, cellWidth(view, text));
    return widest;
}

std::vector<int> widthsFitting(std::vector<int> widths, int room, int floor, const std::vector<int>& ranks)
{
    // For example, widths 100, 80 and 60 in a room of 200 leave 40 to give up.
    int excess = std::accumulate(widths.begin(), widths.end(), 0) - room;
    const int lastRank = ranks.empty() ? -1 : *std::max_element(ranks.begin(), ranks.end());
    // `ranks` is read at each column's index, so it needs one entry per width; the loop ends once
    // the excess is gone.
    for (int rank = 0; rank <= lastRank && excess > 0; ++rank) {
        // What the rank's columns give up when narrowed to `cap`.
        const auto givenUp = [&](int cap) {
            int total = 0;
            for (std::size_t i = 0; i < widths.size(); ++i)
                if (ranks[i] == rank)
                    total += std::max(0, widths[i] - cap);
            return total;
        };
        // The widest common width that gives up enough, found by halving; the floor when none does.
        int low = floor, high = floor;
        for (std::size_t i = 0; i < widths.size(); ++i)
            if (ranks[i] == rank)
                high = std::max(high, widths[i]);
        // With excess 40, floor 20 and widths 100 and 80 in one rank, the search ends at 70, where
        // 30 + 10 = 40, while 71 gives up only 38. When even the floor gives up too little, the
        // rank narrows to the floor and the rest of the excess passes on to the next rank.
        if (givenUp(low) >= excess)
            while (low < high) {
                // Rounding the middle up makes `low = middle` move, so the loop ends.
                const int middle = (low + high + 1) / 2;
                if (givenUp(middle) >= excess)
                    low = middle;
                else
                    high = middle - 1;
            }
        excess -= givenUp(low);
        // A column already narrower than the common width keeps its own.
        for (std::size_t i = 0; i < widths.size(); ++i)
            if (ranks[i] == rank)
                widths[i] = std::min(widths[i], low);
    }
    return widths;
}

QSize boundedToScreen(const QWidget& widget, const QSize& wanted)
{
    // A child widget goes by its top-level window's screen; a window goes by its own.
    const QWidget* shown = widget.parentWidget() ? widget.parentWidget()->window() : &widget;
    // The frame is the window manager's: a title bar and borders of about this much.
    const QSize frame(16, 40);
    return wanted.boundedTo(shown->screen()->availableGeometry().size() - frame);
}
