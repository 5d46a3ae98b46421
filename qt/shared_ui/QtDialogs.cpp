/*
 * Shows the messages, questions and file choices of Dialogs in Qt boxes that are modal to parent_.
 * Because parent_ is a QPointer, it becomes null once its widget is destroyed, and the boxes then
 * have no parent.
 */
#include "qt/shared_ui/QtDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

QtDialogs::QtDialogs(QString programTitle, QWidget* parent) : Dialogs(std::move(programTitle)), parent_(parent) {}

void QtDialogs::showMessage(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent_);
    box.exec();
}

bool QtDialogs::showQuestion(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent_);
    // Anything other than the Yes button counts as false.
    return box.exec() == QMessageBox::Yes;
}

// An empty string comes back when the dialog is cancelled.
QString QtDialogs::openFile(const QString& title, const QString& initialPath, const QString& filter)
{
    // getOpenFileName accepts existing files only.
    return QFileDialog::getOpenFileName(parent_, title, initialPath, filter);
}
