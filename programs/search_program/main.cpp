// The Tarnel program: finds games in the database and plays them on the board program.
#include "qt/platform/X11WindowSystem.h"
#include "programs/search_program/TarnelInfo.h"
#include "programs/search_program/frmTarnel.h"
#include "qt/shared_ui/QtDialogs.h"
#include "qt/texts/Texts.h"
#include "qt/shared_ui/frmAbout.h"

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
