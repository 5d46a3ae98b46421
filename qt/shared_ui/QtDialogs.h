#pragma once

#include "qt/texts/Dialogs.h"

#include <QPointer>
#include <QWidget>

// The real boxes: QMessageBox (no icon; OK, or Yes and No) and QFileDialog.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QString programTitle, QWidget* parent = nullptr);

    // The window the boxes are modal to and centred on; may change after construction.
    void setParent(QWidget* parent) { parent_ = parent; }

    QString openFile(const QString& title, const QString& initialPath, const QString& filter) override;

protected:
    void showMessage(const QString& text, const QString& title) override;
    bool showQuestion(const QString& text, const QString& title) override;

private:
    QPointer<QWidget> parent_;
};
