#pragma once

#include "qt/playback/Playback.h"
#include "programs/search_program/FoundGames.h"
#include "programs/search_program/GamesMemory.h"
#include "programs/search_program/SearchCommand.h"
#include "programs/search_program/frmPamet.h"
#include "programs/search_program/frmText.h"
#include "qt/shared_ui/MoveBoxes.h"
#include "qt/shared_ui/SettingsItems.h"
#include "qt/shared_ui/WindowPlacer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class Dialogs;
class WindowSystem;
class SingleInstance;

// What the Tarnel program runs with; tests give their own.
struct TarnelEnvironment {
    Dialogs& dialogs;
    WindowSystem& windows;
    QString programDir;               // where the program and pamet.pam live
    GameFinder finder;                // empty: the search library is loaded at the first search
    std::function<void()> showAbout;  // opens the About window (not modal)
};

// The Tarnel program's main window: criteria and search, the found game's
// number, the move boxes and Move, New, Display text and the memory list.
class frmTarnel : public QWidget, private SearchHost, public MoveBoxes {
    Q_OBJECT
public:
    explicit frmTarnel(TarnelEnvironment environment);
    ~frmTarnel() override;

    // The start-up. False when the program must end at once (a second copy,
    // or the Lisvor program is open).
    bool start();

    // Window places in twips (the main and memory windows' sizes are fixed); -100 = not recorded.
    int MainTop = -100, MainLeft = -100, MainHeight = 0, MainWidth = 0;
    int TextTop = -100, TextLeft = -100, TextHeight = -100, TextWidth = -100;
    int MemWinTop = -100, MemWinLeft = -100, MemWinHeight = 0, MemWinWidth = 0;
    QString AppDir;
    bool SkipSave = false;
    bool MemoryFormLoaded = false;

    FoundGames found;
    GamesMemory memory;

    // Controls, named as in the design (the move boxes are MoveBoxes').
    QComboBox* Combo1;
    QPushButton* comNovy;
    QPushButton* Command1;
    std::array<QLabel*, 8> Label1{};  // indexes 0, 1, 2, 4, 6, 7
    QPushButton* comPamet;
    QPushButton* comZobraz;
    QCheckBox* chkObnov;
    QLineEdit* txtMisto;
    QLineEdit* txtRok;
    QLineEdit* txtKolo;
    QLineEdit* txtBily;
    QLineEdit* txtCerny;
    QLineEdit* txtVysl;
    QLineEdit* txtECO;
    QCheckBox* chkMisto;
    QCheckBox* chkRok;
    QCheckBox* chkKolo;
    QCheckBox* chkBily;
    QCheckBox* chkCerny;
    QCheckBox* chkVysl;
    QCheckBox* chkECO;
    QPushButton* comHledej;
    QLineEdit* txtPosledniNalez;
    QPushButton* comStop;
    QCheckBox* chkVsechno;

    frmText* textWindow() const { return textWindow_; }
    frmPamet* memoryWindow() const { return memoryWindow_; }
    Playback& playback() { return *playback_; }

    // Commands, also run as plain calls by other commands.
    void runNew();
    void displayText();
    void combo1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void moveClick();
    void checkCountBox();
    void stepBack();
    void bringUpTextWindow();
    bool leavesCountBox(const QFocusEvent* event) const;
    void comPametClick();
    void loadMemoryWindow();
    void saveToMemory();
    void renameInMemory();
    void deleteFromMemory();
    void readSettings();
    void writeSettings();
    void showCountMessage();
    frmText* ensureTextWindow();

    // Adds a name to the memory list at its sorted place, keeping the choice.
    void addMemoryItem(const QString& name);
    // Sets the list's choice by position (-1: none) and runs the choice handling.
    void chooseMemoryItem(int index);
    // The chosen found game's number from the count box, or 0 when none is valid.
    int chosenGame();

    // SearchHost
    std::array<QString, 7> criterionTexts() override;
    std::array<bool, 7> criterionTicks() override;
    bool searchAll() override;
    void showCount(const QString& text) override;
    void enableGameControls(bool enabled) override;
    void clearMemoryChoice() override;
    void chooseMemoryEntry(const QString& name) override;
    bool processEvents() override;

    Dialogs& dialogs_;
    WindowSystem& windows_;
    WindowPlacer placer_;
    QString programDir_;
    std::function<void()> showAbout_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<Playback> playback_;
    // Memory names the settings file held in a Windows code page, as their bytes stood.
    OriginalTexts settingsOriginals_;
    SearchCommand search_;
    QPointer<frmText> textWindow_;
    QPointer<frmPamet> memoryWindow_;
    bool ending_ = false;
    bool releasing_ = false;  // a release of comZobraz is being handled
};
