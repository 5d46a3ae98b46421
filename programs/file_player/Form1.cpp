/*
 * Main window of the game-replaying program. The constructor builds the controls, then the
 * Playback that drives the board and fills the move boxes. start() must run before the window is
 * shown: it refuses a second copy or a running window titled LoadText(101), fixes AppDir, puts
 * default places, reads the settings file, runs New (the file dialog) and restores the board
 * window. MainTop, MainLeft and LastFile are shared by these steps and by Playback's callback, and
 * closeEvent writes them back unless SkipSave is set.
 */
#include "programs/file_player/Form1.h"

#include "programs/file_player/LisvorInfo.h"
#include "programs/file_player/LisvorSettings.h"
#include "qt/platform/Ansi.h"
#include "qt/platform/SingleInstance.h"
#include "qt/platform/WindowSystem.h"
#include "qt/shared_ui/AccessKey.h"
#include "qt/texts/Dialogs.h"
#include "qt/shared_ui/RecordedPlace.h"
#include "qt/texts/Texts.h"
#include "qt/shared_ui/Twips.h"
#include "qt/shared_ui/frmAbout.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

namespace {

// Client area in twips, and where the window opens when no place is recorded.
constexpr int kClientWidth = 2685, kClientHeight = 3105;
constexpr int kDesignLeft = 7605, kDesignTop = 1845;

QString settingsName()
{
    return QStringLiteral("pamet.pam");
}

// PGN files first; "*" rather than "*.*" for all files, since "*.*" here
// would hide every file without an extension.
QString gameFileFilter()
{
    // Each part is a translated label followed by its pattern, joined by ";;" in the Qt filter
    // syntax.
    return LoadText(195) + "(*.pgn);;" + LoadText(200) + "(*)";
}

}  // namespace

// dialogs and windows are held by reference, so they must outlive the window; createControls runs
// first, so the move boxes exist before Playback is given this window as its display.
Form1::Form1(LisvorEnvironment environment)
    : dialogs_(environment.dialogs), windows_(environment.windows), placer_(environment.windows),
      programDir_(environment.programDir)
{
    setObjectName(QStringLiteral("Form1"));
    Twips::useDesignFont(this);
    createControls();
    playback_ =
        std::make_unique<Playback>(dialogs_, static_cast<MoveDisplay&>(*this), windows_, Playback::kLisvorEndNotice);
    // Playback calls this when it wants the main window's current place; it overwrites MainTop and
    // MainLeft, which writeSettings later saves.
    playback_->board.recordMainWindowPlace = [this] {
        const QRect outer = placer_.outerRect(this);
        MainTop = outer.y();
        MainLeft = outer.x();
    };
}

Form1::~Form1() = default;

void Form1::createControls()
{
    auto button = [this](const char* name, int left, int top, int width, int height) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        Twips::place(b, left, top, width, height);
        return b;
    };
    auto moveBox = [this](const QString& name, int left, int top) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setReadOnly(true);
        Twips::place(box, left, top, 495, 375);
        return box;
    };
    // Only the indexes passed here are filled, so Label1[5] stays null; setCaptions never touches
    // it.
    auto label = [this](int index, int left, int top, int width) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label1_%1").arg(index));
        Twips::place(l, left, top, width, 255);
        Label1[index] = l;
    };

    // Created first, so that it is first in the focus order.
    Command1 = button("Command1", 120, 720, 975, 495);
    // Stays disabled until chooseFile accepts a file, so Move never runs with an empty LastFile
    // from a fresh start.
    Command1->setEnabled(false);
    label(3, 120, 0, 1095);
    comAbout = button("comAbout", 1200, 0, 1455, 255);
    lblSoubor = new QLabel(this);
    lblSoubor->setTextFormat(Qt::PlainText);  // a file name is never markup
    lblSoubor->setObjectName(QStringLiteral("lblSoubor"));
    Twips::place(lblSoubor, 120, 240, 2535, 255);
    comNovy = button("comNovy", 1800, 480, 735, 375);
    chkSach = new QCheckBox(this);
    chkSach->setObjectName(QStringLiteral("chkSach"));
    chkSach->setEnabled(false);
    Twips::place(chkSach, 1440, 960, 975, 255);
    label(0, 120, 1320, 495);
    label(7, 840, 1320, 375);
    label(6, 1320, 1320, 495);
    txtTah = moveBox(QStringLiteral("txtTah"), 120, 1560);
    txtTah->setText(QStringLiteral("0"));
    // Colour 0 sits at left 720 and colour 1 at 1320, each with three boxes at tops 1560, 2040 and
    // 2520.
    for (int colour = 0; colour < 2; ++colour) {
        const int left = colour == 0 ? 720 : 1320;
        txtFigura[colour] = moveBox(QStringLiteral("txtFigura_%1").arg(colour), left, 1560);
        txtVych[colour] = moveBox(QStringLiteral("txtVych_%1").arg(colour), left, 2040);
        txtNa[colour] = moveBox(QStringLiteral("txtNa_%1").arg(colour), left, 2520);
    }
    label(2, 1920, 1680, 615);
    label(4, 1920, 2160, 615);
    label(1, 1920, 2640, 615);

    // The design size never changes.
    setFixedSize(Twips::toPixels(kClientWidth, this), Twips::toPixels(kClientHeight, this));
    new RecordedPlace(this, placer_, MainTop, MainLeft);

    connect(comNovy, &QPushButton::clicked, this, &Form1::runNew);
    // LastFile is read at click time, so a file chosen by a later New is the one played.
    connect(Command1, &QPushButton::clicked, this, [this] { playback_->moveFromFile(LastFile); });
    AccessKey::installOn(this);
    connect(comAbout, &QPushButton::clicked, this, [] { frmAbout::open(lisvorProgramInfo()); });
}

void Form1::setCaptions()
{
    setWindowTitle(LoadText(196));
    comNovy->setText(LoadText(197));
    comNovy->setToolTip(LoadText(198));
    chkSach->setText(LoadText(123));
    Command1->setText(LoadText(124));
    // Pairs of Label1 index and text number.
    const std::pair<int, int> labels[] = {{7, 126}, {6, 127}, {4, 128}, {3, 199}, {2, 129}, {1, 130}, {0, 131}};
    for (const auto& [index, text] : labels)
        Label1[index]->setText(LoadText(text));
    comAbout->setText(LoadText(222));
}

// ---- start-up and the end ---------------------------------------------------

bool Form1::start()
{
    // SkipSave is set on each refusal, so the close that follows does not overwrite the settings
    // of the copy already running.
    SkipSave = false;
    // The lock is keyed by the window title text; main ends with 0 without showing anything when
    // this returns false.
    instance_ = std::make_unique<SingleInstance>(LoadText(196));
    if (!instance_->isFirst()) {
        dialogs_.message(LoadText(163) + LoadText(203));
        SkipSave = true;
        return false;
    }
    if (windows_.findWindowByTitle(toAnsi(LoadText(101))) != 0) {
        dialogs_.message(LoadText(202) + LoadText(101) + LoadText(203));
        SkipSave = true;
        return false;
    }

    // The titled window exists from here on, hidden, so that the Tarnel program
    // refuses to start while this one shows its start-up boxes and file dialog.
    setWindowTitle(LoadText(196));
    // winId() creates the native window without showing it, so the title is visible to the window
    // system from here.
    winId();

    // The current folder becomes the program folder; AppDir gets native separators and one
    // trailing separator, so a folder /a/b becomes /a/b/.
    QDir::setCurrent(programDir_);
    AppDir = QDir::toNativeSeparators(QDir(programDir_).absolutePath());
    if (!AppDir.endsWith(QDir::separator()))
        AppDir += QDir::separator();

    setCaptions();
    const QRect outer = Twips::outerRect(this);
    MainHeight = outer.height();
    MainWidth = outer.width();
    MainTop = MainLeft = LisvorSettings::kNotRecorded;
    playback_->board.BoardTop = playback_->board.BoardLeft = BoardLink::kNotRecorded;
    // Cleared so that, without a settings file, the dialog opens on the data pattern.
    LastFile.clear();
    placer_.place(this, kDesignTop, kDesignLeft);

    // Order matters: settings first so the dialog starts at LastFile, then New, then the board
    // window goes to the BoardTop and BoardLeft just read.
    readSettings();
    runNew();
    playback_->board.RestoreBoardWindow();  // whatever the settings file held
    return true;
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (!SkipSave)
        writeSettings();
    // An open About window would keep the program running.
    if (frmAbout* about = frmAbout::current())
        about->close();
    event->accept();
}

void Form1::readSettings()
{
    const LisvorSettingsReading reading = readLisvorSettings(AppDir + settingsName());
    if (reading.outcome == LisvorSettingsReading::Missing) {
        dialogs_.message(LoadText(164) + settingsName() + LoadText(206), LoadText(166));
        return;
    }
    const LisvorSettings& settings = reading.settings;
    MainTop = settings.MainTop;
    MainLeft = settings.MainLeft;
    // readLisvorSettings keeps only values above -100, so any value of -99 or more was recorded;
    // one recorded coordinate is enough to move the window.
    if (MainTop >= -99 || MainLeft >= -99)
        placer_.place(this, MainTop, MainLeft);
    playback_->board.BoardTop = settings.BoardTop;
    playback_->board.BoardLeft = settings.BoardLeft;
    LastFile = settings.LastFile;
    // Values read before the fault have already been applied above; the message only reports it.
    if (reading.outcome == LisvorSettingsReading::Incorrect)
        dialogs_.message(LoadText(167) + settingsName() + LoadText(207), LoadText(166));
}

void Form1::writeSettings()
{
    LisvorSettings settings;
    settings.MainTop = MainTop;
    settings.MainLeft = MainLeft;
    settings.BoardTop = playback_->board.BoardTop;
    settings.BoardLeft = playback_->board.BoardLeft;
    settings.LastFile = LastFile;
    const QString path = AppDir + settingsName();
    // The same text 164 as for a missing file, followed by the full path.
    if (!writeLisvorSettings(path, settings))
        dialogs_.message(LoadText(164) + path);
}

// ---- New --------------------------------------------------------------------

void Form1::runNew()
{
    // A dialog cancelled at the first start leaves the label empty, so the board is not reset;
    // cancelling after an earlier choice keeps that file and resets the board.
    playback_->clearForNew();
    chooseFile();
    // The board is looked for only once some file is shown.
    if (!lblSoubor->text().isEmpty())
        playback_->resetBoard();
}

void Form1::chooseFile()
{
    const QString initial =
        LastFile.isEmpty() ? AppDir + QDir::toNativeSeparators(QStringLiteral("../data/*.pgn")) : LastFile;
    const QString chosen = dialogs_.openFile(LoadText(167), initial, gameFileFilter());
    if (chosen.isEmpty())
        return;  // cancelled: the earlier choice, if any, stays
    // The full native path is kept for the settings, while the label shows only the file name.
    LastFile = QDir::toNativeSeparators(chosen);
    lblSoubor->setText(QFileInfo(chosen).fileName());
    Command1->setEnabled(true);
}
