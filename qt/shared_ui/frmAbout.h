#pragma once

#include "qt/shared_ui/ProgramInfo.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The About window: the program's title, version, copyright and description,
// where to find help, and the notice on distribution. Not modal.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const ProgramInfo& info, QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblCopyright;
    QLabel* lblDescription;
    QLabel* lblHelp;
    QLabel* lblWarning;
    QLabel* picIcon;
    QPushButton* comOK;

    // Opens the program's About window without blocking the caller, or brings
    // the open one forward. Returns it.
    static frmAbout* open(const ProgramInfo& info);
    // The open About window, if any.
    static frmAbout* current();
};
