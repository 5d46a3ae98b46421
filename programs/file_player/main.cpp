// The Lisvor program: plays the first game of a PGN file on the board program.
#include "programs/file_player/Form1.h"
#include "programs/file_player/LisvorInfo.h"
#include "qt/platform/X11WindowSystem.h"
#include "qt/shared_ui/QtDialogs.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const ProgramInfo info = lisvorProgramInfo();
    QApplication::setWindowIcon(info.icon);
    QtDialogs dialogs(info.title);
    X11WindowSystem windows;
    Form1 window({dialogs, windows, QCoreApplication::applicationDirPath()});
    if (!window.start())
        return 0;
    dialogs.setParent(&window);
    window.show();
    return app.exec();
}
