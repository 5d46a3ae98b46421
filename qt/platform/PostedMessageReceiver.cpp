/*
 * Turns _POSTED_MESSAGE client messages into the received signal. The constructor interns the atom
 * on Qt's own xcb connection, waiting for the reply, and then installs itself as a native event
 * filter that matches events against that atom. With no X11 connection, or when the atom cannot be
 * had, atom_ stays 0 and every event passes through untouched.
 */
#include "qt/platform/PostedMessageReceiver.h"

#include "qt/platform/PostedMessage.h"

#include <QGuiApplication>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* qtConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

PostedMessageReceiver::PostedMessageReceiver(QObject* parent) : QObject(parent)
{
    if (xcb_connection_t* connection = qtConnection()) {
        // only_if_exists is 0, so the atom is created even when no sender has made it yet.
        const auto cookie = xcb_intern_atom(connection, 0, std::strlen(kPostedMessageAtom), kPostedMessageAtom);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
        if (reply)
            atom_ = reply->atom;
    }
    if (qApp)
        qApp->installNativeEventFilter(this);
}

PostedMessageReceiver::~PostedMessageReceiver()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
}

bool PostedMessageReceiver::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (atom_ == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit only says the event came from SendEvent, as ours always do.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (client->type != atom_ || client->format != 32)
        return false;
    const auto& data = client->data.data32;
    // data32 is unsigned, and the cast restores the sign: a wParam of -1 sent as 0xFFFFFFFF
    // arrives as -1.
    emit received(data[0], static_cast<qint32>(data[1]), static_cast<qint32>(data[2]));
    return true;  // else Qt reports an unhandled client message
}
