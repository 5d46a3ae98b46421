// The Tarnel program: finds games in the database and plays them on the board program.
#include "QtDialogs.h"
#include "Texts.h"
#include "X11WindowSystem.h"
#include "frmTarnel.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QtDialogs dialogs(LoadText(101));
    X11WindowSystem windows;
    frmTarnel window({dialogs, windows, QCoreApplication::applicationDirPath(), {}, {}});
    if (!window.start())
        return 0;
    dialogs.setParent(&window);
    window.show();
    return app.exec();
}
