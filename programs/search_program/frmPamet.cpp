/*
 * Builds the memory window, with a name box and four buttons laid out in twips at a fixed size.
 * Every button hands its click to a handler the owner supplied, so the window holds no memory data
 * of its own. It only notes in TxtJmenoZmeneno that the name box changed. When it closes, the
 * closing handler lets the owner record its place before the window is deleted.
 */
#include "programs/search_program/frmPamet.h"

#include "qt/shared_ui/AccessKey.h"
#include "qt/texts/Texts.h"
#include "qt/shared_ui/Twips.h"

#include <QCloseEvent>

frmPamet::frmPamet(Handlers handlers)
    : txtJmeno(new QLineEdit(this)), comAbout(new QPushButton(this)), comUloz(new QPushButton(this)),
      comPrejmenuj(new QPushButton(this)), comVymaz(new QPushButton(this)), handlers_(std::move(handlers))
{
    setObjectName(QStringLiteral("frmPamet"));
    // Closing deletes the window, so the owner must build a new one to show it again and must stop
    // using the old pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(LoadText(182));
    Twips::useDesignFont(this);
    // The design size is 4320 by 1320 twips, converted to pixels for this window, and the user
    // cannot resize it.
    setFixedSize(Twips::toPixels(4320, this), Twips::toPixels(1320, this));

    txtJmeno->setObjectName(QStringLiteral("txtJmeno"));
    comAbout->setObjectName(QStringLiteral("comAbout"));
    comUloz->setObjectName(QStringLiteral("comUloz"));
    comPrejmenuj->setObjectName(QStringLiteral("comPrejmenuj"));
    comVymaz->setObjectName(QStringLiteral("comVymaz"));

    // Each control is placed in twips as left, top, width and height.
    Twips::place(txtJmeno, 240, 120, 2535, 375);
    Twips::place(comAbout, 3000, 0, 1215, 615);
    Twips::place(comUloz, 240, 720, 1095, 375);
    Twips::place(comPrejmenuj, 1320, 720, 1095, 375);
    Twips::place(comVymaz, 2400, 720, 975, 375);

    txtJmeno->setToolTip(LoadText(226));
    comAbout->setText(LoadText(222));
    Twips::wrapCaption(comAbout);
    comUloz->setText(LoadText(185));
    comUloz->setToolTip(LoadText(186));
    comPrejmenuj->setText(LoadText(183));
    comPrejmenuj->setToolTip(LoadText(184));
    comVymaz->setText(LoadText(187));
    comVymaz->setToolTip(LoadText(188));

    // Any change sets the flag, including the program's own setText. The owner clears the flag
    // after it writes a chosen name into the box.
    connect(txtJmeno, &QLineEdit::textChanged, this, [this] { TxtJmenoZmeneno = true; });
    connect(comUloz, &QPushButton::clicked, this, [this] { handlers_.save(); });
    connect(comPrejmenuj, &QPushButton::clicked, this, [this] { handlers_.rename(); });
    connect(comVymaz, &QPushButton::clicked, this, [this] { handlers_.erase(); });
    connect(comAbout, &QPushButton::clicked, this, [this] { handlers_.about(); });
    AccessKey::installOn(this);
}

void frmPamet::closeEvent(QCloseEvent* event)
{
    // The closing handler is optional. It runs before the close is accepted, while the window
    // still has its place to record.
    if (handlers_.closing)
        handlers_.closing(this);
    event->accept();
}
