#include "buserror.h"

#include "model/language.h"

using namespace Qt::StringLiterals;

QString BusServer::address() const
{
    return host + u':' + QString::number(port);
}

QString busErrorText(const Language& language, BusError error, const QString& detail)
{
    switch (error) {
    case BusError::None:
        return language.getMsg(Msg::BusConfirmed, detail);
    case BusError::NoServer:
        return language.getMsg(Msg::BusUnreachable, detail);
    case BusError::PasswordRefused:
        return language.getMsg(Msg::BusPasswordRejected);
    case BusError::CommandRefused:
        return language.getMsg(Msg::BusCommandRejected, detail);
    case BusError::NoAnswer:
        return language.getMsg(Msg::BusNoAnswer);
    case BusError::ConnectionLost:
        return language.getMsg(Msg::BusDisconnected);
    case BusError::Garbage:
        return language.getMsg(Msg::BusGarbled, detail);
    case BusError::SessionRefused:
        return language.getMsg(Msg::BusSessionRefused, detail);
    case BusError::NoGreeting:
        return language.getMsg(Msg::BusNoGreeting, detail);
    case BusError::Cancelled:
        return detail.isEmpty() ? language.getMsg(Msg::Cancelled)
                                : language.getMsg(Msg::BusTestSwitchedBack, detail);
    }
    return {};
}
