#pragma once

#include <QPlainTextEdit>
#include <QWidget>
#include <functional>

// The game-text window: one text box filling the window, which the user may
// select and edit but nothing reads back.
class frmText : public QWidget {
    Q_OBJECT
public:
    // onClose runs when the window closes, before it is destroyed (it records the place).
    explicit frmText(std::function<void(frmText*)> onClose);

    QPlainTextEdit* Text1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void(frmText*)> onClose_;
};
