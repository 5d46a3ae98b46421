#pragma once

#include <QObject>
#include <QString>

class QKeyEvent;
class QLabel;
class QWidget;

// Moves typed at the board or the move list: the keys gather into a text
// shown in a label while it is typed, Enter hands it over, Escape clears it
// and Backspace takes back its last letter. The keys the window steps with
// (arrows, Home, End) keep their work; Space, Backspace and Escape keep theirs
// while nothing is typed. A letter the window would take as a command (F
// flips the board) begins a move here instead.
class MoveTyping : public QObject {
    Q_OBJECT
public:
    explicit MoveTyping(QLabel& shown, QObject* parent = nullptr);

    void watch(QWidget& widget);
    const QString& text() const { return text_; }
    void clear();
    // Says why the text entered is no move, until the next key.
    void showError(const QString& why);

signals:
    void entered(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the key goes to the text: true for letters, signs and, while
    // something is typed, the keys that edit it.
    bool takes(const QKeyEvent& key) const;
    void show();

    QLabel& shown_;
    QString text_;
};
