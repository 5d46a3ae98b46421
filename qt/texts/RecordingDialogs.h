#pragma once

#include "qt/texts/Dialogs.h"

#include <QStringList>
#include <deque>
#include <vector>

// Dialogs for tests: records every box in the order shown and answers questions
// and file dialogs from scripted queues (No and cancel when a queue is empty).
class RecordingDialogs : public Dialogs {
public:
    enum class Kind { Message, Question, OpenFile };
    struct Shown {
        Kind kind;
        QString text;  // for OpenFile: the initial path
        QString title;
        QString filter;  // OpenFile only
    };

    // Titled "Tarnel" (text 101) unless told otherwise.
    explicit RecordingDialogs(QString programTitle = {});

    std::vector<Shown> shown;
    std::deque<bool> yesNoAnswers;
    std::deque<QString> openFileAnswers;

    // The texts of the message boxes only, in order.
    QStringList messages() const;
    // Forgets what was shown; the queues stay.
    void clear() { shown.clear(); }

    QString openFile(const QString& title, const QString& initialPath, const QString& filter) override;

protected:
    void showMessage(const QString& text, const QString& title) override;
    bool showQuestion(const QString& text, const QString& title) override;
};
