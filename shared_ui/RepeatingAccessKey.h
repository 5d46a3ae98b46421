#pragma once

#include <QAbstractButton>
#include <QEvent>
#include <QObject>
#include <QShortcutEvent>

// Makes every press of a button's access key click it at once, repeated keys
// included. Qt animates a click by access key for 100 ms and drops the presses
// that arrive meanwhile, so holding Alt+M would play far fewer moves than keys
// were repeated; replaying a game quickly with a held key is how it is meant to
// be used.
class RepeatingAccessKey : public QObject
{
public:
    explicit RepeatingAccessKey(QAbstractButton* button) : QObject(button), button_(button)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != button_ || event->type() != QEvent::Shortcut
            || static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return false;
        if (button_->isEnabled())
            button_->click();
        return true;
    }

private:
    QAbstractButton* button_;
};
