/*
 * Gives the Prompts interface its real form as modal Qt dialogs, each opened over the window given
 * to setParent; parent_ stays null until that call. Questions that can be cancelled come back as
 * an empty optional and file choices as an empty text, so a caller tests one thing for a cancel.
 * The two filter builders feed the file dialogs. syncSettings reports a failed settings write
 * through whichever Prompts it is handed, so a scripted Prompts receives that error as well.
 */
#include "programs/explorer/window/Prompts.h"

#include "lib/pgn_compressed/Decompressor.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <algorithm>

namespace {

// Free functions have no QObject tr(), so texts here are translated by hand under the Prompts
// context.
QString tr(const char* text)
{
    return QCoreApplication::translate("Prompts", text);
}
}  // namespace

QString openFileFilter()
{
    QStringList patterns;
    // Each ending yields two patterns, as listed and in capitals, so an ending .x gives *.x and
    // *.X; all are joined with spaces into the first filter.
    for (const std::string& ending : pgn_compressed::pgnFileEndings())
        patterns << QStringLiteral("*") + QString::fromStdString(ending)
                 << QStringLiteral("*") + QString::fromStdString(ending).toUpper();
    return tr("PGN files, also compressed (%1);;All files (*)").arg(patterns.join(u' '));
}

QString saveFileFilter()
{
    return tr("PGN files (*.pgn *.PGN);;All files (*)");
}

void QtPrompts::error(const QString& text)
{
    QMessageBox::warning(parent_, QCoreApplication::applicationName(), text);
}

void QtPrompts::inform(const QString& title, const QString& text)
{
    QMessageBox::information(parent_, title, text);
}

std::optional<int> QtPrompts::askNumber(const QString& title, const QString& label, int initial, int min, int max)
{
    bool ok = false;
    // ok stays false when the dialog is cancelled; the dialog keeps the value within min and max,
    // stepping by one.
    const int value = QInputDialog::getInt(parent_, title, label, initial, min, max, 1, &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<QString> QtPrompts::askText(const QString& title, const QString& label, const QString& initial)
{
    // Wide enough for the whole proposal ("White – Black, Event 2024") to show.
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    // The width comes from the initial text plus room for the margins, kept between 420 and 900
    // pixels: a 300-pixel text asks for 380 and gets 420, and a 1000-pixel one gets 900.
    const int wanted = dialog.fontMetrics().horizontalAdvance(initial) + 80;
    dialog.resize(std::clamp(wanted, 420, 900), dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString QtPrompts::fileToOpen(const QString& folder)
{
    return QFileDialog::getOpenFileName(parent_, tr("Open a PGN file"), folder, openFileFilter());
}

QString QtPrompts::fileToSave(const QString& folder)
{
    return QFileDialog::getSaveFileName(parent_, tr("Export found games"), folder, saveFileFilter());
}

std::optional<QString> QtPrompts::askLongText(const QString& title, const QString& label, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getMultiLineText(parent_, title, label, initial, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

bool QtPrompts::askYesNo(const QString& text)
{
    return QMessageBox::question(parent_, QCoreApplication::applicationName(), text) == QMessageBox::Yes;
}

Prompts::SaveChoice QtPrompts::askSaveChanges(const QString& text)
{
    // Save is the default button, so Enter saves; Cancel and any other result, such as closing the
    // box, fall to Cancel.
    switch (QMessageBox::question(parent_, QCoreApplication::applicationName(), text,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

QString QtPrompts::fileToSaveGameAs(const QString& folder)
{
    return QFileDialog::getSaveFileName(parent_, tr("Save the game as"), folder, saveFileFilter());
}

QString QtPrompts::fileToAppendTo(const QString& folder)
{
    // An existing file: the game goes at its end. The dialog asks nothing about replacing it.
    return QFileDialog::getSaveFileName(parent_, tr("Append the game to"), folder, saveFileFilter(), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool QtPrompts::askRestore(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text, QMessageBox::Discard, parent_);
    QPushButton* restore = box.addButton(tr("&Restore"), QMessageBox::AcceptRole);
    box.setDefaultButton(restore);
    // Escape, or closing the box, loses nothing: only Discard gives the changes up.
    box.setEscapeButton(restore);
    box.exec();
    // The test is against Discard rather than Restore, so every way out other than the Discard
    // button restores.
    return box.clickedButton() != box.button(QMessageBox::Discard);
}

bool syncSettings(QSettings& settings, Prompts& prompts, const QString& what)
{
    // sync() writes pending values at once; status() then tells whether that failed, and only then
    // is the user told, with the settings file's name.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    prompts.error(tr("%1 was not saved: the settings file %2 cannot be written.").arg(what, settings.fileName()));
    return false;
}
