/*
 * Builds the game-text window: a bold, wrapping text box with its scroll bar always shown fills
 * the window, and the owner's close callback runs before the close is accepted and the window
 * deleted.
 */
#include "programs/search_program/frmText.h"

#include "qt/texts/Texts.h"
#include "qt/shared_ui/Twips.h"

#include <QCloseEvent>
#include <QVBoxLayout>

frmText::frmText(std::function<void(frmText*)> onClose) : Text1(new QPlainTextEdit(this)), onClose_(std::move(onClose))
{
    setObjectName(QStringLiteral("frmText"));
    // Closing deletes the window, so an owner holding it in a QPointer, as frmTarnel does, then
    // reads null.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LoadText(189));

    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font = Text1->font();
    font.setBold(true);
    font.setPointSizeF(9.75);
    Text1->setFont(font);

    // The text box always fills the client area.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text1);
    resize(Twips::toPixels(8775, this), Twips::toPixels(5355, this));
}

void frmText::closeEvent(QCloseEvent* event)
{
    // Runs before accept, while the window's geometry can still be recorded.
    if (onClose_)
        onClose_(this);
    event->accept();
}
