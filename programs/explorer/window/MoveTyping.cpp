/*
 * Gathers the letters of a move typed at any watched widget into text_ and mirrors it in the
 * label: the label shows while text_ is non-empty or an error is up. Each key reaches eventFilter
 * twice, first as ShortcutOverride, then as KeyPress. The first is only claimed so no shortcut
 * fires. The second edits the text, and Enter hands the text over through entered().
 */
#include "programs/explorer/window/MoveTyping.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

MoveTyping::MoveTyping(QLabel& shown, QObject* parent) : QObject(parent), shown_(shown)
{
    // The label stays hidden until a first letter is typed or an error is shown.
    shown_.hide();
}

void MoveTyping::watch(QWidget& widget)
{
    widget.installEventFilter(this);
}

void MoveTyping::clear()
{
    text_.clear();
    show();
}

void MoveTyping::showError(const QString& why)
{
    text_.clear();
    shown_.setStyleSheet(QStringLiteral("color: #b02020"));
    shown_.setText(why);
    shown_.show();
}

void MoveTyping::show()
{
    shown_.setStyleSheet({});
    shown_.setText(tr("Move: %1").arg(text_) + QChar(0x2581));
    // The label's visibility follows the text, so clear() and a Backspace that empties it also
    // hide the label.
    shown_.setVisible(!text_.isEmpty());
}

bool MoveTyping::takes(const QKeyEvent& key) const
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
    case Qt::Key_Space:
        // Editing keys are claimed only while something is typed; with empty text they fall
        // through to the window.
        return !text_.isEmpty();
    default:
        break;
    }
    const QString letters = key.text();
    // A printable first character that is not a space is taken: "N" or "=" start a move, while Tab
    // or an arrow, with no printable text, are left to the window.
    return !letters.isEmpty() && letters.front().isPrint() && !letters.front().isSpace();
}

bool MoveTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!takes(*key)) {
        // Any other key ends what an error said.
        if (event->type() == QEvent::KeyPress && text_.isEmpty())
            shown_.hide();
        return false;
    }
    // The key is the text's, not a shortcut's: the window's commands without
    // a modifier never take a letter of a move.
    event->accept();
    // Accepting the ShortcutOverride keeps the key from any shortcut; the editing waits for the
    // KeyPress that follows, so each key edits once.
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Copied before clear(), which empties text_ that entered() must still carry.
        const QString typed = text_;
        clear();
        emit entered(typed);
        break;
    }
    case Qt::Key_Escape:
        clear();
        break;
    case Qt::Key_Backspace:
        text_.chop(1);
        show();
        break;
    case Qt::Key_Space:
        break;  // within a move: nothing
    default:
        text_ += key->text();
        show();
        break;
    }
    return true;
}
