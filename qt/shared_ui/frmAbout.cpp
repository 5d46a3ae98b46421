/*
 * Builds the About dialog at fixed twip places in the design font and lets open() keep one of it
 * on screen. The constructor lays out six centred, wrapped labels from a table, an icon box sized
 * to its picture and an OK button that closes the dialog. open() makes the window the first time,
 * or reuses the one a file-level guarded pointer still holds, and brings it forward. Closing
 * deletes the dialog, which empties that pointer, so the next open() builds a fresh one.
 */
#include "qt/shared_ui/frmAbout.h"

#include "qt/texts/Texts.h"
#include "qt/shared_ui/Twips.h"

#include <QPointer>

namespace {

// A guarded pointer: it turns null by itself when the dialog is deleted on close, so open() never
// hands out a deleted window.
QPointer<frmAbout> openWindow;

}  // namespace

frmAbout::frmAbout(const ProgramInfo& info, QWidget* parent)
    : QDialog(parent), lblTitle(new QLabel(info.title, this)),
      lblVersion(new QLabel(LoadText(220) + ProgramInfo::version(), this)),
      lblCopyright(new QLabel(info.copyright, this)), lblDescription(new QLabel(info.description, this)),
      lblHelp(new QLabel(LoadText(224), this)), lblWarning(new QLabel(LoadText(225), this)), picIcon(new QLabel(this)),
      comOK(new QPushButton(LoadText(221), this))
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(LoadText(223));
    setWindowIcon(info.icon);
    Twips::useDesignFont(this);
    // At 96 DPI this is 306 × 342 pixels (4590 / 15 and 5130 / 15).
    setFixedSize(Twips::toPixels(4590, this), Twips::toPixels(5130, this));

    const struct {
        QLabel* label;
        int top, height;
    } labels[] = {
        {lblTitle, 120, 375},        {lblVersion, 600, 375}, {lblCopyright, 1080, 375},
        {lblDescription, 1560, 735}, {lblHelp, 2400, 375},   {lblWarning, 2880, 1455},
    };
    for (const auto& l : labels) {
        l.label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l.label->setWordWrap(true);
        // Every label spans left 240 to 4335 twips, leaving 255 twips to the dialog's right edge
        // at 4590.
        Twips::place(l.label, 240, l.top, 4095, l.height);
    }
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblWarning->setObjectName(QStringLiteral("lblWarning"));

    // The icon on light grey, the box sized to the picture.
    const QPixmap icon = info.icon.pixmap(Twips::toPixels(480, this));
    picIcon->setPixmap(icon);
    picIcon->setStyleSheet(QStringLiteral("background-color: #c0c0c0"));
    picIcon->setGeometry(Twips::toPixels(2040, this), Twips::toPixels(4440, this), icon.width(), icon.height());

    comOK->setObjectName(QStringLiteral("comOK"));
    Twips::place(comOK, 3360, 4560, 1095, 375);
    comOK->setDefault(true);
    connect(comOK, &QPushButton::clicked, this, &QDialog::close);
    setFocusProxy(comOK);
    comOK->setFocus();
}

frmAbout* frmAbout::open(const ProgramInfo& info)
{
    // The info is used only when the window is made; a later call with other info brings forward
    // the window as first built.
    if (!openWindow)
        openWindow = new frmAbout(info);
    openWindow->show();
    openWindow->raise();
    openWindow->activateWindow();
    // Focus goes back to OK on every call, since a reused window may have been left without it.
    openWindow->comOK->setFocus();
    return openWindow;
}

frmAbout* frmAbout::current()
{
    return openWindow;
}
