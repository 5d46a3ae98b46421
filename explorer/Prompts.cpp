/*
 * Shows the application's messages and questions with Qt's standard dialogs over parent_:
 * warnings, information, one line of text, and PGN files to open or save.
 */
#include "explorer/Prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// Translates within the "Prompts" context, so these free functions need no QObject.
QString tr(const char* text)
{
    return QCoreApplication::translate("Prompts", text);
}
QString pgnFilter()
{
    return tr("PGN files (*.pgn *.PGN);;All files (*)");
}

}  // namespace

void QtPrompts::error(const QString& text)
{
    QMessageBox::warning(parent_, QCoreApplication::applicationName(), text);
}

void QtPrompts::inform(const QString& title, const QString& text)
{
    QMessageBox::information(parent_, title, text);
}

std::optional<QString> QtPrompts::askText(const QString& title, const QString& label, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent_, title, label, QLineEdit::Normal, initial, &ok);
    // Cancel gives no value, while an accepted empty text comes back as an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompts::fileToOpen(const QString& folder)
{
    // An empty path means the dialog was cancelled.
    return QFileDialog::getOpenFileName(parent_, tr("Open a PGN file"), folder, pgnFilter());
}

QString QtPrompts::fileToSave(const QString& folder)
{
    return QFileDialog::getSaveFileName(parent_, tr("Export found games"), folder, pgnFilter());
}
