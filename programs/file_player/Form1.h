#pragma once

#include "qt/playback/Playback.h"
#include "qt/shared_ui/MoveBoxes.h"
#include "qt/shared_ui/WindowPlacer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <memory>

class Dialogs;
class WindowSystem;
class SingleInstance;

// What the Lisvor program runs with; tests give their own.
struct LisvorEnvironment {
    Dialogs& dialogs;
    WindowSystem& windows;
    QString programDir;  // where the program and its pamet.pam live
};

// The Lisvor program's main window: the chosen file's name, New (which asks
// for the file), Move, the move boxes and the About button.
class Form1 : public QWidget, public MoveBoxes {
    Q_OBJECT
public:
    explicit Form1(LisvorEnvironment environment);
    ~Form1() override;

    // The start-up, up to the moment the window is shown. False when the
    // program must end at once (a second copy, or the Tarnel program is open).
    bool start();

    // The main window's place in twips (its size is fixed); -100 = not recorded.
    int MainTop = -100, MainLeft = -100, MainHeight = 0, MainWidth = 0;
    QString AppDir;    // the program's folder with a trailing separator
    QString LastFile;  // full path of the last file confirmed in the dialog
    bool SkipSave = false;

    // Controls, named as in the design (the move boxes are MoveBoxes').
    QPushButton* Command1;
    QPushButton* comAbout;
    QLabel* lblSoubor;
    QPushButton* comNovy;
    std::array<QLabel*, 8> Label1{};  // indexes 0 to 4, 6 and 7

    Playback& playback() { return *playback_; }

    // The New command: clears the moves, asks for the file, resets the board
    // when a file is shown.
    void runNew();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void setCaptions();
    void readSettings();
    void writeSettings();
    void chooseFile();

    Dialogs& dialogs_;
    WindowSystem& windows_;
    WindowPlacer placer_;
    QString programDir_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<Playback> playback_;
};
