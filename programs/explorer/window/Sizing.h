#pragma once

#include <QSize>
#include <QString>
#include <vector>

class QAbstractItemView;
class QHeaderView;
class QWidget;

// Widths of columns and sizes of windows from what they show and the screen
// they show on.

// The width a column of `view` needs to show `text` whole, margins included.
int cellWidth(const QAbstractItemView& view, const QString& text);
// The width a header's section needs to show its title whole.
int headerWidth(const QHeaderView& header, int section);

// The longest of many texts, by length: a column's widest value is among
// them, and measuring a few dozen costs the window nothing where measuring
// each name of a million games would.
class LongestTexts {
public:
    explicit LongestTexts(std::size_t keep = 48) : keep_(keep) {}
    void add(const QString& text);
    // The widest of those kept, in `view`'s cells.
    int widthIn(const QAbstractItemView& view) const;
    const std::vector<QString>& texts() const { return texts_; }

private:
    std::size_t keep_;
    std::vector<QString> texts_;
};

// Widths that fit `room` when they can. The columns give up width rank by
// rank (`ranks`, per column: 0 first, then 1 and on; -1 never), the columns of
// one rank narrowed to one common width, none below `floor`. Returned
// unchanged when they fit already.
std::vector<int> widthsFitting(std::vector<int> wanted, int room, int floor, const std::vector<int>& ranks);

// `wanted`, but no larger than the area free for windows on the screen
// `widget` is on, less room for a window frame.
QSize boundedToScreen(const QWidget& widget, const QSize& wanted);
