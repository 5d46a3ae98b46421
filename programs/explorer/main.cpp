// Tarnel Explorer: opens any PGN file, finds games in it, lists them and
// replays any of them.
#include "programs/explorer/window/ExplorerWindow.h"
#include "programs/explorer/window/Prompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarnel Explorer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARNEL_VERSION));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Finds games in any PGN file and replays them."));
    options.addHelpOption();
    options.addVersionOption();
    options.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A PGN file to open."),
                                  QStringLiteral("[file]"));
    options.process(app);

    QSettings settings;  // in the user's configuration folder
    QtPrompts prompts;
    ExplorerWindow window(settings, prompts);
    prompts.setParent(&window);
    window.show();
    if (!options.positionalArguments().isEmpty())
        window.openFile(options.positionalArguments().first());
    // Once the window is up: what a run that did not end well left unsaved.
    window.offerRecovery();
    return app.exec();
}
