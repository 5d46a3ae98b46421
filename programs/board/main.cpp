// The board program: a window of class "Chess" that plays the reset and move
// messages posted to it on a chess board.
#include "programs/board/BoardWindow.h"
#include "programs/board/MessageRecorder.h"
#include "qt/platform/PostedMessageReceiver.h"
#include "qt/texts/Texts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char** argv)
{
    // The class part of WM_CLASS comes from the application name. No display
    // name is set: Qt would add it to the window title.
    QCoreApplication::setApplicationName(QStringLiteral("Chess"));
    QApplication app(argc, argv);

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Chess board that plays the moves posted to its window."));
    options.addHelpOption();
    const QCommandLineOption altTitle(QStringLiteral("alt-title"),
                                      QStringLiteral("Use the second board title instead of the first."));
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("Append each received message to <file> as a line "
                                                   "\"message wParam lParam\"."),
                                    QStringLiteral("file"));
    options.addOption(altTitle);
    options.addOption(record);
    options.process(app);

    MessageRecorder recorder(options.value(record));
    if (options.isSet(record) && !recorder.isOpen()) {
        std::fprintf(stderr, "board: cannot append to %s\n", qPrintable(options.value(record)));
        return 1;
    }

    BoardWindow window(LoadText(options.isSet(altTitle) ? 151 : 150), LoadText(151), recorder);
    PostedMessageReceiver receiver;
    QObject::connect(&receiver, &PostedMessageReceiver::received, &window, &BoardWindow::receive);
    window.show();
    return app.exec();
}
