// The Tarnel program: finds games in the database and plays them on the board program.
#include "QtDialogs.h"
#include "TarnelInfo.h"
#include "Texts.h"
#include "X11WindowSystem.h"
#include "frmAbout.h"
#include "frmTarnel.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const ProgramInfo info = tarnelProgramInfo();
    QApplication::setWindowIcon(info.icon);
    QtDialogs dialogs(info.title);
    X11WindowSystem windows;
    frmTarnel window({dialogs, windows, QCoreApplication::applicationDirPath(), {}, [&info] { frmAbout::open(info); }});
    if (!window.start())
        return 0;
    dialogs.setParent(&window);
    window.show();
    return app.exec();
}
