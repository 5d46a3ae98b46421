#pragma once

#include <QAbstractButton>
#include <QEvent>
#include <QObject>
#include <QShortcutEvent>
#include <QWidget>

// An access key (Alt and the underlined letter) gives its button the focus and
// clicks it at once, as on the platform the programs were designed for: the
// control left behind sees the focus go (the count box is checked when it is
// left), and the click follows. Qt instead animates the click for 100 ms
// without moving the focus, and drops the presses that arrive meanwhile, so
// that a held Alt+M would play far fewer moves than keys were repeated.
// Two buttons sharing a key are left to Qt, which moves the focus between them.
class AccessKey : public QObject {
public:
    explicit AccessKey(QAbstractButton* button) : QObject(button), button_(button) { button->installEventFilter(this); }

    // Gives every button of the window this behaviour.
    static void installOn(QWidget* window)
    {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            new AccessKey(button);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != button_ || event->type() != QEvent::Shortcut ||
            static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return false;
        if (button_->isEnabled()) {
            if (button_->focusPolicy() & Qt::TabFocus)
                button_->setFocus(Qt::ShortcutFocusReason);
            button_->click();
        }
        return true;
    }

private:
    QAbstractButton* button_;
};
