/*
 * Builds and runs the main search window. The criterion boxes and ticks feed the search command
 * through the host interface, the search fills found with game offsets, and the count box picks
 * which found game Move, Display text and Save act on. Combo1 mirrors the games memory in
 * collation order, and every change of its choice ends in combo1Click, which makes the chosen
 * entry the single found game. Window places sit in plain fields: start sets them to -100,
 * readSettings fills them from the settings file, and closing writes them back unless start
 * refused to run.
 */
#include "programs/search_program/frmTarnel.h"

#include "qt/platform/Ansi.h"
#include "qt/platform/SingleInstance.h"
#include "qt/platform/WindowSystem.h"
#include "programs/search_program/AnsiLengthValidator.h"
#include "programs/search_program/CountBox.h"
#include "programs/search_program/GameTextView.h"
#include "programs/search_program/NajdiLibrary.h"
#include "programs/search_program/TarnelSettings.h"
#include "programs/search_program/frmPamet.h"
#include "programs/search_program/frmText.h"
#include "qt/shared_ui/AccessKey.h"
#include "qt/texts/Dialogs.h"
#include "qt/shared_ui/RecordedPlace.h"
#include "qt/texts/Texts.h"
#include "qt/shared_ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCollator>
#include <QDir>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <cmath>

namespace {

// Client area of the main window in twips, and where it opens when no place is recorded.
constexpr int kClientWidth = 4320, kClientHeight = 3345;
// The window is put here in start before any recorded place is read.
constexpr int kDesignLeft = 7605, kDesignTop = 1845;

QString settingsName()
{
    return QStringLiteral("pamet.pam");
}

// The memory list keeps its items in the order the system sorts a list in:
// the locale's collation (accents and letter case after the letter itself).
// The bare C locale knows no collation; Unicode's default order stands in.
bool sortsBefore(const QString& a, const QString& b)
{
    // The collator is built once, on first use, with the locale current at that moment, so a later
    // locale change is not seen.
    static const QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    return collator.compare(a, b) < 0;
}

}  // namespace

// search_ keeps this window as its host and keeps found and memory by reference.
frmTarnel::frmTarnel(TarnelEnvironment environment)
    : dialogs_(environment.dialogs), windows_(environment.windows), placer_(environment.windows),
      programDir_(environment.programDir), showAbout_(std::move(environment.showAbout)),
      search_(*this, environment.dialogs, found, memory)
{
    setObjectName(QStringLiteral("frmTarnel"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    Twips::useDesignFont(this);
    createControls();
    // A finder supplied by the environment is used as it is. Otherwise loadNajdi loads the library
    // at the first search.
    if (environment.finder)
        search_.setFinder(std::move(environment.finder));
    else
        search_.setLoader(loadNajdi);
    // Playback reports moves back to this window through its MoveDisplay side.
    playback_ =
        std::make_unique<Playback>(dialogs_, static_cast<MoveDisplay&>(*this), windows_, Playback::kTarnelEndNotice);
    // Lets the board store the main window's outer position in MainTop and MainLeft.
    playback_->board.recordMainWindowPlace = [this] {
        const QRect outer = placer_.outerRect(this);
        MainTop = outer.y();
        MainLeft = outer.x();
    };
}

frmTarnel::~frmTarnel()
{
    // Both windows are top-level windows with no parent, so they are deleted here. One already
    // deleted on close reads as null through data(), and deleting null does nothing.
    delete textWindow_.data();
    delete memoryWindow_.data();
}

void frmTarnel::createControls()
{
    // Each helper gives its control an object name and places it in twips as left, top, width and
    // height.
    auto lineEdit = [this](const char* name, int left, int top, int width, int height) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        Twips::place(box, left, top, width, height);
        return box;
    };
    auto button = [this](const char* name, int left, int top, int width, int height) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        Twips::place(b, left, top, width, height);
        return b;
    };
    auto checkBox = [this](const char* name, int left, int top, int width, int height, bool ticked) {
        auto* c = new QCheckBox(this);
        c->setObjectName(QLatin1String(name));
        c->setChecked(ticked);
        Twips::place(c, left, top, width, height);
        return c;
    };
    // Labels are stored in Label1 by index. This function creates indexes 0, 1, 2, 4, 6 and 7.
    auto label = [this](int index, int left, int top, int width, int height, int text) {
        auto* l = new QLabel(LoadText(text), this);
        l->setObjectName(QStringLiteral("Label1_%1").arg(index));
        Twips::place(l, left, top, width, height);
        Label1[index] = l;
    };

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Twips::place(Combo1, 120, 120, 2535, 315);
    comNovy = button("comNovy", 120, 480, 1215, 255);
    Command1 = button("Command1", 120, 720, 1215, 495);
    chkSach = checkBox("chkSach", 120, 1320, 1095, 255, false);
    chkSach->setEnabled(false);
    label(0, 120, 1680, 495, 255, 131);
    txtTah = lineEdit("txtTah", 120, 1920, 495, 375);
    txtTah->setText(QStringLiteral("0"));
    comPamet = button("comPamet", 1560, 480, 855, 375);
    comZobraz = button("comZobraz", 1440, 840, 1095, 375);
    // It starts ticked and hidden, so the user cannot untick it, and stepBack and combo1Click
    // renew the board whenever their other conditions hold.
    chkObnov = checkBox("chkObnov", 1440, 1320, 1095, 255, true);
    chkObnov->hide();
    label(7, 720, 1680, 495, 255, 126);
    label(6, 1320, 1680, 495, 255, 127);
    // Two columns of three boxes, at lefts 720 and 1320 twips, with rows at tops 1920, 2400 and
    // 2880.
    for (int i = 0; i < 2; ++i) {
        const int left = i == 0 ? 720 : 1320;
        txtFigura[i] = lineEdit(i == 0 ? "txtFigura_0" : "txtFigura_1", left, 1920, 495, 375);
        txtVych[i] = lineEdit(i == 0 ? "txtVych_0" : "txtVych_1", left, 2400, 495, 375);
        txtNa[i] = lineEdit(i == 0 ? "txtNa_0" : "txtNa_1", left, 2880, 495, 375);
    }
    label(2, 1920, 2040, 615, 255, 129);
    label(4, 1920, 2520, 615, 255, 128);
    label(1, 1920, 3000, 615, 255, 130);

    txtMisto = lineEdit("txtMisto", 2640, 120, 975, 375);
    txtRok = lineEdit("txtRok", 2640, 480, 975, 375);
    txtKolo = lineEdit("txtKolo", 2640, 840, 975, 375);
    txtBily = lineEdit("txtBily", 2640, 1200, 975, 375);
    txtCerny = lineEdit("txtCerny", 2640, 1560, 975, 375);
    txtVysl = lineEdit("txtVysl", 2640, 1920, 975, 375);
    txtECO = lineEdit("txtECO", 2640, 2280, 975, 375);
    // At most 18 characters, and no more bytes than the search takes whole.
    for (QLineEdit* box : {txtMisto, txtRok, txtKolo, txtBily, txtCerny, txtVysl, txtECO}) {
        box->setMaxLength(18);
        box->setValidator(new AnsiLengthValidator(18, box));
    }
    // chkMisto, chkRok, chkBily and chkCerny start ticked, and the other three start clear.
    chkMisto = checkBox("chkMisto", 3600, 240, 735, 255, true);
    chkRok = checkBox("chkRok", 3600, 600, 735, 255, true);
    chkKolo = checkBox("chkKolo", 3600, 960, 735, 255, false);
    chkBily = checkBox("chkBily", 3600, 1320, 735, 255, true);
    chkCerny = checkBox("chkCerny", 3600, 1680, 735, 255, true);
    chkVysl = checkBox("chkVysl", 3600, 2040, 735, 255, false);
    chkECO = checkBox("chkECO", 3600, 2400, 735, 255, false);
    comHledej = button("comHledej", 2520, 2640, 735, 375);
    txtPosledniNalez = lineEdit("txtPosledniNalez", 3240, 2640, 495, 375);
    txtPosledniNalez->setAlignment(Qt::AlignRight);
    txtPosledniNalez->setText(QStringLiteral("0"));
    comStop = button("comStop", 3720, 2640, 615, 375);
    // Stop starts disabled and is enabled only while Search all is ticked, through the toggled
    // connection below.
    comStop->setEnabled(false);
    chkVsechno = checkBox("chkVsechno", 2640, 3000, 1695, 255, false);

    // The design size never changes.
    setFixedSize(Twips::toPixels(kClientWidth, this), Twips::toPixels(kClientHeight, this));
    new RecordedPlace(this, placer_, MainTop, MainLeft);

    connect(comNovy, &QPushButton::clicked, this, &frmTarnel::runNew);
    connect(Command1, &QPushButton::clicked, this, &frmTarnel::moveClick);
    connect(comPamet, &QPushButton::clicked, this, &frmTarnel::comPametClick);
    connect(comZobraz, &QPushButton::clicked, this, &frmTarnel::displayText);
    connect(comHledej, &QPushButton::clicked, this, [this] { search_.run(); });
    connect(comStop, &QPushButton::clicked, this, [this] { search_.requestStop(); });
    connect(chkVsechno, &QCheckBox::toggled, comStop, &QPushButton::setEnabled);
    // activated fires only on the user's choice, not on setCurrentIndex. The program's own choices
    // therefore go through chooseMemoryItem, which calls combo1Click directly.
    connect(Combo1, &QComboBox::activated, this, [this] { combo1Click(); });
    // The count box is watched for focus loss and double-clicks, and Display text for releases;
    // eventFilter handles both.
    txtPosledniNalez->installEventFilter(this);
    comZobraz->installEventFilter(this);
    AccessKey::installOn(this);
}

// ---- start-up and shutdown ------------------------------------------------

bool frmTarnel::start()
{
    // Captions and tooltips come from the text table here, not in construction.
    setWindowTitle(LoadText(101));
    comNovy->setText(LoadText(121));
    comNovy->setToolTip(LoadText(122));
    Command1->setText(LoadText(124));
    chkSach->setText(LoadText(123));
    comPamet->setText(LoadText(104));
    comPamet->setToolTip(LoadText(105));
    comZobraz->setText(LoadText(107));
    chkObnov->setText(LoadText(205));
    chkObnov->setToolTip(LoadText(204));
    Combo1->setToolTip(LoadText(106));
    chkMisto->setText(LoadText(112));
    chkRok->setText(LoadText(113));
    chkKolo->setText(LoadText(114));
    chkBily->setText(LoadText(115));
    chkCerny->setText(LoadText(116));
    chkVysl->setText(LoadText(117));
    chkECO->setText(LoadText(118));
    comHledej->setText(LoadText(119));
    comHledej->setToolTip(LoadText(120));
    txtPosledniNalez->setToolTip(LoadText(111));
    comStop->setText(LoadText(109));
    comStop->setToolTip(LoadText(110));
    chkVsechno->setText(LoadText(102));
    chkVsechno->setToolTip(LoadText(103));

    // The fixed outer sizes are taken, as Twips::outerRect reports them, before any place is read.
    const QRect outer = Twips::outerRect(this);
    MainHeight = outer.height();
    MainWidth = outer.width();
    // The memory window is built now, hidden, so it can be measured. Its load runs combo1Click,
    // which finds no choice in the still empty list and clears the name box.
    loadMemoryWindow();
    const QRect memoryOuter = Twips::outerRect(memoryWindow_);
    MemWinHeight = memoryOuter.height();
    MemWinWidth = memoryOuter.width();

    // Every place starts as not recorded until readSettings replaces it. SkipSave is cleared, so
    // closing writes the file unless start refuses below.
    MainTop = MainLeft = TextTop = TextLeft = TextHeight = TextWidth = MemWinTop = MemWinLeft = -100;
    playback_->board.BoardTop = playback_->board.BoardLeft = BoardLink::kNotRecorded;
    SkipSave = false;

    // Relative paths now resolve against the program directory. AppDir gets a trailing native
    // separator so file names can be appended to it directly; for example, /opt/x becomes /opt/x/
    // and the settings path is /opt/x/pamet.pam.
    QDir::setCurrent(programDir_);
    AppDir = QDir::toNativeSeparators(QDir(programDir_).absolutePath());
    if (!AppDir.endsWith(QDir::separator()))
        AppDir += QDir::separator();
    search_.setAppDir(AppDir);

    // Only the first instance, keyed by the title text, goes on. A second one shows a message and
    // sets SkipSave, so closing it does not overwrite the running instance's settings file.
    instance_ = std::make_unique<SingleInstance>(LoadText(101));
    if (!instance_->isFirst()) {
        dialogs_.message(LoadText(163) + LoadText(203));
        SkipSave = true;
        return false;
    }
    // Start is also refused while a window with that other title exists. The title is looked up
    // after conversion to the ANSI code page.
    if (windows_.findWindowByTitle(toAnsi(LoadText(196))) != 0) {
        dialogs_.message(LoadText(202) + LoadText(196) + LoadText(203));
        SkipSave = true;
        return false;
    }

    // The titled window exists from here on, hidden, so that the Lisvor
    // program refuses to start while this one still asks its start-up questions.
    winId();
    // The window is put at the design place first, and readSettings may move it to a recorded one.
    placer_.place(this, kDesignTop, kDesignLeft);
    // The board is reset before the settings are read, so the memory choice read afterwards
    // applies to a fresh board.
    runNew();
    readSettings();
    return true;
}

void frmTarnel::closeEvent(QCloseEvent* event)
{
    // ending_ is set first, so the focus check and processEvents see the program ending while the
    // child windows close.
    ending_ = true;
    // Closing the child windows runs their closing handlers, which record their places before
    // writeSettings saves them. That order matters.
    if (textWindow_ && textWindow_->isVisible())
        textWindow_->close();
    if (memoryWindow_ && memoryWindow_->isVisible())
        memoryWindow_->close();
    // When start refused, the settings file is left as it was.
    if (!SkipSave)
        writeSettings();
    event->accept();
    // The program ends: an open About window closes with it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->close();
}

// ---- placement -------------------------------------------------------------

void frmTarnel::comPametClick()
{
    // The memory window deletes itself on close, so a closed one is built again first.
    if (!MemoryFormLoaded)
        loadMemoryWindow();
    // A position counts as recorded from -99 on, and both coordinates must be recorded. With -100
    // the window stays wherever it comes up.
    const bool recorded = MemWinTop >= -99 && MemWinLeft >= -99;
    // Placed before it is shown too, so that it appears where it belongs.
    if (recorded && !memoryWindow_->isVisible())
        placer_.place(memoryWindow_, MemWinTop, MemWinLeft);
    memoryWindow_->show();
    // A minimized or maximized window is returned to normal state, and only then placed again.
    memoryWindow_->setWindowState(memoryWindow_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    if (recorded)
        placer_.place(memoryWindow_, MemWinTop, MemWinLeft);
    memoryWindow_->raise();
    memoryWindow_->activateWindow();
}

frmText* frmTarnel::ensureTextWindow()
{
    if (!textWindow_) {
        // The callback records the outer place only while the window is in normal state. A
        // minimized or maximized window leaves the last normal place recorded.
        textWindow_ = new frmText([this](frmText* window) {
            if (window->windowState() != Qt::WindowNoState)
                return;
            const QRect outer = placer_.outerRect(window);
            TextTop = outer.y();
            TextLeft = outer.x();
            TextHeight = outer.height();
            TextWidth = outer.width();
        });
    }
    return textWindow_;
}

// ---- the count box and the text window --------------------------------------

int frmTarnel::chosenGame()
{
    // Returns 0 when the box is unreadable, not above zero, or beyond FoundCount. Otherwise it
    // rounds to the nearest number: with 5 found, 2.6 gives 3, 0.3 gives 1, and 5.4 gives 0.
    const std::optional<double> v = readCountBox(txtPosledniNalez->text());
    if (!v || *v <= 0 || *v > found.FoundCount)
        return 0;
    // Nearest whole number, kept within the games found (0.3 must not mean game 0).
    return std::clamp(int(std::nearbyint(*v)), 1, found.FoundCount);
}

void frmTarnel::showCountMessage()
{
    // Tells the user how many games were found and resets the box to that count.
    dialogs_.message(LoadText(169) + formatCount(found.FoundCount) + LoadText(201));
    txtPosledniNalez->setText(formatCount(found.FoundCount));
}

void frmTarnel::checkCountBox()
{
    const std::optional<double> v = readCountBox(txtPosledniNalez->text());
    // Unlike chosenGame, this accepts 0. A valid value is truncated, not rounded, so 2.9 becomes
    // 2.
    if (!v || *v < 0 || *v > found.FoundCount) {
        showCountMessage();
        return;
    }
    txtPosledniNalez->setText(formatCount((long long)std::trunc(*v)));
}

// Handles a double-click in the count box. It steps one found game back and stops at 0, so 3
// becomes 2 and 0 stays 0. Then it renews the board when chkObnov is ticked, and shows the text
// when its window is not showing.
void frmTarnel::stepBack()
{
    const std::optional<double> v = readCountBox(txtPosledniNalez->text());
    if (!v || *v < 0 || *v > found.FoundCount) {
        showCountMessage();
        return;
    }
    const auto k = (long long)std::trunc(*v);
    if (k > 0)
        txtPosledniNalez->setText(formatCount(k - 1));
    if (chkObnov->isChecked())
        runNew();
    if (!textWindow_ || !textWindow_->isVisible())
        displayText();
}

void frmTarnel::displayText()
{
    // chosenGame gives 1 to FoundCount or 0, and FoundOffsets is indexed from 1, so game n reads
    // slot n.
    const int n = chosenGame();
    if (n == 0) {
        dialogs_.message(LoadText(158));
        return;
    }
    // A failed read shows the reader's own failure text and leaves the window and the stepper
    // unchanged.
    const GameTextLoad load = readDatabaseGame(AppDir, found.FoundOffsets[n]);
    if (!load.text) {
        dialogs_.message(load.failure);
        return;
    }
    // The stepper keeps the raw text, while the window shows the prepared form.
    playback_->stepper.GameText = *load.text;
    const QString text = *load.text;
    frmText* window = ensureTextWindow();
    // A recorded place needs both positions from -99 on and both sizes above 0.
    const bool recorded = TextTop >= -99 && TextLeft >= -99 && TextHeight > 0 && TextWidth > 0;
    if (!window->isVisible()) {
        // Placed before it is shown too, so that it appears where it belongs.
        if (recorded)
            placer_.place(window, TextTop, TextLeft, TextHeight, TextWidth);
        window->show();
    }
    window->Text1->setPlainText(prepareGameText(text));
    // The window is placed again after the text is set, but only in normal state, so a minimized
    // or maximized window keeps its state.
    if (recorded && window->windowState() == Qt::WindowNoState)
        placer_.place(window, TextTop, TextLeft, TextHeight, TextWidth);
    // Activation goes back to the main window, so the text window stays behind it.
    activateWindow();
}

void frmTarnel::bringUpTextWindow()
{
    // Shows the text window even when it has no text yet, restores it from minimized or maximized,
    // and leaves activation on the main window.
    frmText* window = ensureTextWindow();
    window->show();
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    activateWindow();
}

bool frmTarnel::eventFilter(QObject* watched, QEvent* event)
{
    // Qt hands a disabled control's mouse events to its filters too.
    if (!static_cast<QWidget*>(watched)->isEnabled())
        return false;
    // Leaving the box for another control validates its value. A double-click steps back and is
    // consumed, so the line edit does not handle it as well.
    if (watched == txtPosledniNalez) {
        if (event->type() == QEvent::FocusOut && leavesCountBox(static_cast<QFocusEvent*>(event)))
            checkCountBox();
        else if (event->type() == QEvent::MouseButtonDblClick) {
            stepBack();
            return true;
        }
    } else if (watched == comZobraz && !releasing_ &&
               (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)) {
        // The release clicks the button first (a refused Display text shows its
        // message and waits for it); then the text window comes up.
        releasing_ = true;
        // The release is resent with releasing_ set, so this filter lets the copy reach the
        // button, which clicks on it. Returning true then drops the original, so the button clicks
        // only once.
        QCoreApplication::sendEvent(comZobraz, event);
        releasing_ = false;
        // Skipped when the program began ending while the click's message was showing.
        if (!ending_)
            bringUpTextWindow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmTarnel::leavesCountBox(const QFocusEvent* event) const
{
    // The focus goes to another control, not merely to a message box or another
    // program's window while the box keeps its place as the window's focus.
    if (ending_)
        return false;
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

// ---- New and Move -----------------------------------------------------------

void frmTarnel::runNew()
{
    // A new board. When the text window is showing, displayText reloads it, and shows its message
    // when no game is chosen.
    playback_->New();
    if (textWindow_ && textWindow_->isVisible())
        displayText();
}

void frmTarnel::moveClick()
{
    const int n = chosenGame();
    if (n == 0) {
        dialogs_.message(LoadText(158));
        return;
    }
    // Playback reads the game at that offset from the database in AppDir.
    playback_->moveFromDatabase(AppDir, found.FoundOffsets[n]);
}

// ---- the search -------------------------------------------------------------

std::array<QString, 7> frmTarnel::criterionTexts()
{
    // Kept in the same order as criterionTicks below.
    return {txtMisto->text(), txtRok->text(),  txtKolo->text(), txtBily->text(),
            txtCerny->text(), txtVysl->text(), txtECO->text()};
}

std::array<bool, 7> frmTarnel::criterionTicks()
{
    return {chkMisto->isChecked(), chkRok->isChecked(),  chkKolo->isChecked(), chkBily->isChecked(),
            chkCerny->isChecked(), chkVysl->isChecked(), chkECO->isChecked()};
}

bool frmTarnel::searchAll()
{
    return chkVsechno->isChecked();
}

void frmTarnel::showCount(const QString& text)
{
    txtPosledniNalez->setText(text);
    // repaint draws the count now rather than at the next pass of the event loop, while the search
    // is still running.
    txtPosledniNalez->repaint();
}

void frmTarnel::enableGameControls(bool enabled)
{
    // The same three controls are enabled or disabled together.
    Command1->setEnabled(enabled);
    comZobraz->setEnabled(enabled);
    txtPosledniNalez->setEnabled(enabled);
}

void frmTarnel::clearMemoryChoice()
{
    chooseMemoryItem(-1);
}

void frmTarnel::chooseMemoryEntry(const QString& name)
{
    // findText gives -1 for a name that is not in the list, and then the choice is cleared.
    // combo1Click runs twice in all: once inside chooseMemoryItem and once more here.
    chooseMemoryItem(Combo1->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    combo1Click();
}

bool frmTarnel::processEvents()
{
    QCoreApplication::processEvents();
    // Returns false once closeEvent ran during this pass, which tells the search the program is
    // ending.
    return !ending_;
}

// ---- the games memory -------------------------------------------------------

void frmTarnel::addMemoryItem(const QString& name)
{
    // Inserts before the first item that does not sort before the name, so items A and C take B at
    // index 1. A previous choice at or after the insert point moves up by one, with signals
    // blocked so that no activation runs.
    const int chosen = Combo1->currentIndex();
    int at = 0;
    while (at < Combo1->count() && sortsBefore(Combo1->itemText(at), name))
        ++at;
    QSignalBlocker block(Combo1);
    Combo1->insertItem(at, name);
    Combo1->setCurrentIndex(chosen < 0 ? -1 : (chosen >= at ? chosen + 1 : chosen));
}

void frmTarnel::chooseMemoryItem(int index)
{
    {
        // setCurrentIndex is silenced and combo1Click is called directly, so the choice handling
        // runs exactly once for any index, -1 included.
        QSignalBlocker block(Combo1);
        Combo1->setCurrentIndex(index);
    }
    combo1Click();
}

void frmTarnel::combo1Click()
{
    if (!MemoryFormLoaded)
        loadMemoryWindow();  // its load runs this handling too
    frmPamet* window = memoryWindow_;
    // With no choice, the name box is cleared and rename and delete are disabled. TxtJmenoZmeneno
    // stays as the clearing left it.
    if (Combo1->currentIndex() < 0) {
        window->txtJmeno->clear();
        window->PamCislo = -1;
        window->comPrejmenuj->setEnabled(false);
        window->comVymaz->setEnabled(false);
        return;
    }
    const QString name = Combo1->currentText();
    window->txtJmeno->setText(name);
    // A list item with no matching memory name shows a message and falls back to entry 0.
    int i = memory.indexOfName(name);
    if (i < 0) {
        dialogs_.message(LoadText(190));
        i = 0;
    }
    window->PamCislo = i;
    window->comPrejmenuj->setEnabled(true);
    window->comVymaz->setEnabled(true);
    // The flag is reset after setText, which had set it through textChanged.
    window->TxtJmenoZmeneno = false;
    // The chosen entry becomes the only found game: a count of 1, with its offset in slot 1, or -1
    // when index i has no offset.
    txtPosledniNalez->setText(QStringLiteral("1"));
    found.FoundCount = 1;
    found.FoundOffsets[1] = i < int(memory.MemoryOffsets.size()) ? memory.MemoryOffsets[i] : -1;
    // The board is renewed only when its window is open.
    if (chkObnov->isChecked() && playback_->board.BoardWindow != 0)
        runNew();
}

void frmTarnel::loadMemoryWindow()
{
    frmPamet::Handlers handlers;
    handlers.save = [this] { saveToMemory(); };
    handlers.rename = [this] { renameInMemory(); };
    handlers.erase = [this] { deleteFromMemory(); };
    handlers.about = [this] {
        if (showAbout_)
            showAbout_();
    };
    // Records the place only in normal state, and marks the window as not loaded, so the next use
    // builds a new one.
    handlers.closing = [this](frmPamet* window) {
        if (window->windowState() == Qt::WindowNoState) {
            const QRect outer = placer_.outerRect(window);
            MemWinTop = outer.y();
            MemWinLeft = outer.x();
        }
        MemoryFormLoaded = false;
    };
    // A closed window may still wait for its deletion; a fresh one takes its place.
    memoryWindow_ = new frmPamet(std::move(handlers));
    MemoryFormLoaded = true;
    // Fills the new window from the list's current choice.
    combo1Click();
}

void frmTarnel::saveToMemory()
{
    frmPamet* window = memoryWindow_;
    const int n = chosenGame();
    if (n == 0) {
        dialogs_.message(LoadText(158));
        return;
    }
    const QString name = window->txtJmeno->text();
    if (name.isEmpty()) {
        dialogs_.message(LoadText(174));
        return;
    }
    if (!window->TxtJmenoZmeneno)
        dialogs_.message(LoadText(175));  // a warning only
    // A name already in memory is refused. So is a game whose offset is already saved, and the
    // message names the entry that holds it.
    if (memory.indexOfName(name) >= 0) {
        dialogs_.message(LoadText(176));
        return;
    }
    const int offset = found.FoundOffsets[n];
    if (const int saved = memory.indexOfOffset(offset); saved >= 0) {
        dialogs_.message(LoadText(177) + memory.MemoryNames[saved] + LoadText(178));
        return;
    }
    // The game is appended to memory, inserted in the list at its sorted place, then chosen, which
    // makes it the single found game.
    memory.append(offset, name);
    addMemoryItem(name);
    chooseMemoryItem(Combo1->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void frmTarnel::renameInMemory()
{
    frmPamet* window = memoryWindow_;
    // With an empty list, rename is refused and the name box is cleared.
    if (Combo1->count() == 0) {
        dialogs_.message(LoadText(170));
        window->txtJmeno->clear();
        return;
    }
    const QString name = window->txtJmeno->text();
    if (name.isEmpty()) {
        dialogs_.message(LoadText(172));
        return;
    }
    if (memory.indexOfName(name) >= 0) {
        dialogs_.message(LoadText(173));
        return;
    }
    if (window->PamCislo < 0 || window->PamCislo > memory.MemoryLast())
        return;  // nothing chosen: the button is disabled then
    // Only the name changes. The list is then rebuilt from the live names, so the new name takes
    // its sorted place.
    memory.MemoryNames[window->PamCislo] = name;
    {
        QSignalBlocker block(Combo1);
        // The list is cleared silently. Each add below then keeps no choice, since the current
        // index is -1.
        Combo1->clear();
    }
    for (const QString& live : memory.liveNames())
        addMemoryItem(live);
    chooseMemoryItem(Combo1->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void frmTarnel::deleteFromMemory()
{
    frmPamet* window = memoryWindow_;
    if (Combo1->count() == 0) {
        dialogs_.message(LoadText(180));
        window->txtJmeno->clear();
        return;
    }
    // An edited name box refuses the delete, so only the entry whose name the box last showed can
    // be deleted.
    if (window->TxtJmenoZmeneno) {
        dialogs_.message(LoadText(181));
        return;
    }
    if (window->PamCislo < 0 || window->PamCislo > memory.MemoryLast())
        return;
    // The entry is only marked, so every other entry keeps its index and PamCislo stays valid for
    // the rest.
    memory.MemoryOffsets[window->PamCislo] = GamesMemory::kDeleted;
    {
        QSignalBlocker block(Combo1);
        Combo1->removeItem(Combo1->currentIndex());
        Combo1->setCurrentIndex(-1);
    }
    // The first remaining item becomes the choice, with its full handling.
    if (Combo1->count() > 0)
        chooseMemoryItem(0);
}

// ---- the settings file ------------------------------------------------------

void frmTarnel::readSettings()
{
    const QString path = AppDir + settingsName();
    const TarnelSettingsReading reading = readTarnelSettings(path);
    // When the file is missing, a message is shown and every place stays at -100 with the memory
    // empty.
    if (reading.outcome == TarnelSettingsReading::Missing) {
        dialogs_.message(LoadText(164) + path + LoadText(165), LoadText(166));
        return;
    }
    using S = TarnelSettings;
    const auto& places = reading.settings.places;
    MainTop = places[S::MainTop];
    MainLeft = places[S::MainLeft];
    // The main window is placed when either coordinate is recorded.
    if (MainTop >= -99 || MainLeft >= -99)
        placer_.place(this, MainTop, MainLeft);
    TextTop = places[S::TextTop];
    TextLeft = places[S::TextLeft];
    TextHeight = places[S::TextHeight];
    TextWidth = places[S::TextWidth];
    MemWinTop = places[S::MemWinTop];
    MemWinLeft = places[S::MemWinLeft];
    playback_->board.BoardTop = places[S::BoardTop];
    playback_->board.BoardLeft = places[S::BoardLeft];

    // Recorded places of the hidden windows are applied now.
    if (TextTop > -100 || TextLeft > -100 || TextHeight > 0 || TextWidth > 0)
        placer_.place(ensureTextWindow(), TextTop, TextLeft, TextHeight, TextWidth);
    // The memory window is placed only when one of its coordinates is recorded.
    if (memoryWindow_ && (MemWinTop > -100 || MemWinLeft > -100))
        placer_.place(memoryWindow_, MemWinTop, MemWinLeft);

    // Kept so that names read in a code page are written back as the same bytes on close.
    settingsOriginals_ = reading.settings.originalNames;
    // Entries read before a fault are loaded too.
    for (const auto& [offset, name] : reading.settings.entries) {
        memory.append(offset, name);
        addMemoryItem(name);
    }

    // The chosen name is looked up only when the file was complete. A name that is not in the list
    // makes the file count as incorrect.
    bool correct = reading.outcome == TarnelSettingsReading::Complete;
    if (correct && !reading.settings.chosenName.isEmpty()) {
        const int item = Combo1->findText(reading.settings.chosenName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0)
            chooseMemoryItem(item);
        else
            correct = false;
    }
    // An incorrect file shows its message, and the board window is not restored.
    if (!correct) {
        dialogs_.message(LoadText(167) + path + LoadText(168), LoadText(166));
        return;
    }
    playback_->board.RestoreBoardWindow();
}

void frmTarnel::writeSettings()
{
    // Starts from defaults, and every place is then overwritten from the current fields.
    TarnelSettings settings;
    using S = TarnelSettings;
    settings.places[S::MainTop] = MainTop;
    settings.places[S::MainLeft] = MainLeft;
    settings.places[S::TextTop] = TextTop;
    settings.places[S::TextLeft] = TextLeft;
    settings.places[S::TextHeight] = TextHeight;
    settings.places[S::TextWidth] = TextWidth;
    settings.places[S::MemWinTop] = MemWinTop;
    settings.places[S::MemWinLeft] = MemWinLeft;
    settings.places[S::BoardTop] = playback_->board.BoardTop;
    settings.places[S::BoardLeft] = playback_->board.BoardLeft;
    // The name is empty when nothing is chosen.
    settings.chosenName = Combo1->currentIndex() >= 0 ? Combo1->currentText() : QString();
    // Every entry up to MemoryLast goes in, marked ones too. The writer drops any entry with a
    // negative offset.
    for (int i = 0; i <= memory.MemoryLast(); ++i)
        settings.entries.emplace_back(memory.MemoryOffsets[i], memory.MemoryNames[i]);
    settings.originalNames = settingsOriginals_;

    const QString path = AppDir + settingsName();
    // A failed write only shows a message, and the window still closes.
    if (!writeTarnelSettings(path, settings))
        dialogs_.message(LoadText(164) + path);
}
