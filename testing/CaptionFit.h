#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QWidget>
#include <string>
#include <vector>

// Whether the texts of a window's controls fit the controls at their design
// sizes, measured in each control's font as the style lays it out: a check
// box's text beside its indicator, a button's inside its margins, a text
// box's between its frame and margins (with room for the cursor), a label's
// within its width, a word-wrapped label's within its height.
namespace CaptionFit {

// The caption as shown: without the access-key ampersand, one entry a line.
inline QStringList shownLines(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text.split(u'\n');
}

// How a control's text overflows, or empty when it fits.
inline std::string overflow(QWidget* control, const QString& text)
{
    const QFontMetrics metrics(control->font());
    QRect room;
    int widest = 0;
    const QStringList lines = shownLines(text);
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    int needed = int(lines.size()) * metrics.height();
    QStyle* style = control->style();
    if (auto* check = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        constexpr int kMargin = 2;  // QLineEdit's own margin inside its frame, each side
        room = style->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                   .marginsRemoved(edit->textMargins())
                   .adjusted(kMargin, 0, -kMargin - 1, 0);  // one pixel for the cursor after the text
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        room = label->contentsRect();
        if (label->wordWrap()) {
            // Lines are a fraction of a pixel high; a fraction left off does not show.
            const QFontMetricsF exact(label->font());
            needed = int(exact.boundingRect(QRectF(room), int(label->alignment()) | Qt::TextWordWrap, text).height());
            widest = 0;
        }
    } else {
        return "not a control of a known kind";
    }
    if (widest <= room.width() && needed <= room.height())
        return {};
    return "needs " + std::to_string(widest) + "x" + std::to_string(needed) + ", has " + std::to_string(room.width()) +
           "x" + std::to_string(room.height());
}

// Every button, check box and label of the window with its own caption,
// and the text boxes with the texts given for them, that does not fit.
inline std::vector<std::string> overflowing(QWidget* window,
                                            const std::vector<std::pair<QWidget*, QString>>& contents = {})
{
    std::vector<std::string> found;
    auto check = [&](QWidget* control, const QString& text) {
        if (text.isEmpty() || control->isHidden())  // hidden by design, never seen
            return;
        const std::string how = overflow(control, text);
        if (!how.empty())
            found.push_back(control->objectName().toStdString() + " \"" + text.toStdString() + "\": " + how);
    };
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        check(button, button->text());
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->pixmap().isNull())
            check(label, label->text());
    for (const auto& [control, text] : contents)
        check(control, text);
    return found;
}

}  // namespace CaptionFit
