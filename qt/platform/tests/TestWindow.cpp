// A plain top-level window for the window-system tests:
//   test_window CLASS TITLE X Y WIDTH HEIGHT
// Its WM_CLASS is ("class in lower case", CLASS) and its title TITLE.
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <xcb/xcb.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 7)
        return 2;
    QWidget window;
    window.setWindowTitle(QString::fromLocal8Bit(argv[2]));
    window.setGeometry(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    window.winId();  // creates the X window, so that its class can be set before it is mapped

    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        const QByteArray windowClass = QByteArray(argv[1]).toLower() + '\0' + argv[1] + '\0';
        xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, windowClass.size(), windowClass.constData());
    }
    window.show();
    return app.exec();
}
