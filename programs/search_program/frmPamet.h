#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

// The memory window: saves the chosen found game under a name, renames and
// deletes the entry chosen in the main window's memory list. Its commands are
// carried out by the main window, which owns the memory.
class frmPamet : public QWidget {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void()> save, rename, erase, about;
        std::function<void(frmPamet*)> closing;  // records the place
    };
    explicit frmPamet(Handlers handlers);

    QLineEdit* txtJmeno;
    QPushButton* comAbout;
    QPushButton* comUloz;
    QPushButton* comPrejmenuj;
    QPushButton* comVymaz;

    // Index of the entry chosen in the memory list; -1 when none.
    int PamCislo = -1;
    // The name box changed since the last choice (the program's own writes count too).
    bool TxtJmenoZmeneno = false;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Handlers handlers_;
};
