#include "buslearn.h"

#include "openwebnetsession.h"

BusLearn::BusLearn(QObject* parent) : QObject(parent)
{
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        stop();
        emit timedOut();
    });
}

BusLearn::~BusLearn() = default;

void BusLearn::start(const BusServer& server, std::optional<FunctionEntry::Kind> kind, int limitMs)
{
    stop();
    m_kind = kind;
    m_session = new OwnSession(OwnSession::Kind::Event, this);
    connect(m_session, &OwnSession::opened, this, &BusLearn::listening);
    connect(m_session, &OwnSession::eventFrame, this, &BusLearn::onFrame);
    connect(m_session, &OwnSession::failed, this, [this](BusError error, const QString& detail) {
        stop();
        emit failed(error, detail);
    });
    m_limit.start(limitMs);
    m_session->open(server);
}

void BusLearn::cancel()
{
    if (!m_session)
        return;
    stop();
    emit failed(BusError::Cancelled, {});
}

void BusLearn::onFrame(const QByteArray& frame)
{
    const auto device = deviceOfFrame(frame);
    if (!device)
        return;
    if (m_kind && !deviceFitsKind(*device, *m_kind)) {
        emit unfit(frame);
        return;
    }
    if (device->problem) {
        emit unusable(frame, *device->problem);
        return;
    }
    stop();
    emit learned(*device);
}

void BusLearn::stop()
{
    m_limit.stop();
    OwnSession::discard(m_session, this);
}
