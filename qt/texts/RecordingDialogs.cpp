/*
 * Records each box into shown and answers from the front of the scripted queues, one answer used
 * per question or file dialog.
 */
#include "qt/texts/RecordingDialogs.h"

#include "qt/texts/Texts.h"

// Only a null title picks text 101; an empty but non-null one is kept as given.
RecordingDialogs::RecordingDialogs(QString programTitle)
    : Dialogs(programTitle.isNull() ? LoadText(101) : std::move(programTitle))
{}

QStringList RecordingDialogs::messages() const
{
    QStringList texts;
    for (const Shown& box : shown)
        if (box.kind == Kind::Message)
            texts << box.text;
    return texts;
}

void RecordingDialogs::showMessage(const QString& text, const QString& title)
{
    shown.push_back({Kind::Message, text, title, {}});
}

bool RecordingDialogs::showQuestion(const QString& text, const QString& title)
{
    shown.push_back({Kind::Question, text, title, {}});
    // An empty queue answers No, as if the box were dismissed.
    if (yesNoAnswers.empty())
        return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

QString RecordingDialogs::openFile(const QString& title, const QString& initialPath, const QString& filter)
{
    // The initial path goes into the text field; only file dialogs fill the filter.
    shown.push_back({Kind::OpenFile, initialPath, title, filter});
    if (openFileAnswers.empty())
        return {};
    QString answer = openFileAnswers.front();
    openFileAnswers.pop_front();
    return answer;
}
