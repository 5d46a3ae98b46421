#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// The receiving side of posted messages, for a program whose windows others
// post to (a board program): while it exists, every _POSTED_MESSAGE client
// message that reaches one of the application's windows is taken out of Qt's
// event stream and handed on as a signal, in the order it arrived. Inert when
// the application does not run on X11.
class PostedMessageReceiver : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Installs itself on the running QGuiApplication.
    explicit PostedMessageReceiver(QObject* parent = nullptr);
    ~PostedMessageReceiver() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // wParam and lParam travel as 32-bit signed values.
    void received(quint32 message, qint64 wParam, qint64 lParam);

private:
    quint32 atom_ = 0;  // 0 = not on X11
};
