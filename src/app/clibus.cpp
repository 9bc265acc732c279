#include "clibus.h"
#include "clitransferview.h"

#include "link/busdiscovery.h"
#include "link/buslearn.h"
#include "link/bustest.h"
#include "link/openwebnetsession.h"
#include "model/functionlist.h"
#include "model/functionvocabulary.h"
#include "model/language.h"
#include "openhab/openhabgenerator.h"

#include <QEventLoop>
#include <QFileDevice>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

enum ExitStatus
{
    Success = 0,
    Failure = 1,
};

} // namespace

std::optional<CliBus::Verb> CliBus::parseVerb(const QString& word)
{
    static const std::pair<QString, Verb> verbs[] = {
        {u"test"_s, Test}, {u"learn"_s, Learn}, {u"discover"_s, Discover}, {u"monitor"_s, Monitor}};
    for (const auto& [text, verb] : verbs) {
        if (word == text)
            return verb;
    }
    return std::nullopt;
}

CliBus::CliBus(const OpenHabGenerator& openHab, const Language& language, const FunctionList& items,
               QIODevice& out, QIODevice& err, std::function<int(const QString&)> usageFailure)
    : m_openHab(openHab), m_language(language), m_items(items), m_out(out), m_err(err),
      m_usageFailure(std::move(usageFailure))
{
}

int CliBus::run(Verb verb, const QStringList& args, const Options& options)
{
    if (verb != Test && !args.isEmpty())
        return m_usageFailure(m_language.getMsg(Msg::CliWrongArgumentCount));
    switch (verb) {
    case Test:
        return runTest(args, options);
    case Learn:
        return runLearn(options);
    case Discover:
        return runDiscover(options);
    case Monitor:
        return runMonitor(options);
    }
    return Failure;
}

int CliBus::runTest(const QStringList& args, const Options& options)
{
    if (args.isEmpty() || args.size() > 2)
        return m_usageFailure(m_language.getMsg(Msg::CliBusTestArguments));
    const QList<FunctionEntry>& rows = m_items.entries();
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const FunctionEntry& entry) {
        return entry.alias.compare(args.at(0), Qt::CaseInsensitive) == 0;
    });
    if (row == rows.cend())
        return m_usageFailure(m_language.getMsg(Msg::CliNoSuchAlias, args.at(0)));
    TestCommand command;
    if (args.size() == 2) {
        const auto parsed = parseTestCommand(args.at(1));
        if (!parsed)
            return m_usageFailure(m_language.getMsg(Msg::CliUnknownTestWord, args.at(1)));
        command = *parsed;
    }
    const auto steps = testSteps(*row, rows, command);
    if (!steps)
        return m_usageFailure(m_language.getMsg(Msg::CliTestWordUnfit, args.value(1),
                                                row->alias + u" ("_s + kindCaption(row->kind) + u')'));
    if (steps->isEmpty()) {
        print(m_err, m_language.getMsg(Msg::CliSceneWithoutMembers, row->alias) + u'\n');
        return Success;
    }

    BusTest test;
    QEventLoop loop;
    BusError result = BusError::None;
    QString detail;
    // Each frame as it went out, and beside it what it did in words.
    const FunctionEntry::Kind kind = row->kind;
    QStringList done;
    QObject::connect(&test, &BusTest::acknowledged, &loop, [&](const QByteArray& frame) {
        const QString words = frameInWords(m_language, frame, kind);
        done << (words.isEmpty() ? QString::fromLatin1(frame) : words);
        print(m_out, QString::fromLatin1(frame) + (words.isEmpty() ? QString() : u'\t' + words) + u'\n');
    });
    QObject::connect(&test, &BusTest::finished, &loop, [&](BusError error, const QString& text) {
        result = error;
        detail = text;
        loop.quit();
    });
    // Ctrl-C in the pause of a test switches the function back, as "Abbrechen" in the window does; a
    // second one stops at once.
    CtrlCGuard ctrlC;
    QTimer ctrlCWatch;
    QObject::connect(&ctrlCWatch, &QTimer::timeout, &loop, [&test] {
        if (CtrlCGuard::takePressed())
            test.cancel();
    });
    ctrlCWatch.start(50);
    test.start(options.server, *steps);
    loop.exec();
    // Stopped before the frames that switch it back went out: the user must know it stays on.
    const bool leftOn =
        result == BusError::Cancelled && detail.isEmpty() && !done.isEmpty() && done.size() < steps->size();
    print(m_err, (leftOn ? m_language.getMsg(Msg::BusTestLeftOn, done.join(u"; "_s))
                         : testResultText(m_language, result, detail, kind)) +
                     u'\n');
    return result == BusError::None ? Success : Failure;
}

int CliBus::runLearn(const Options& options)
{
    BusLearn learn;
    QEventLoop loop;
    int status = Failure;
    QObject::connect(&learn, &BusLearn::listening, &loop, [&] {
        print(m_err, m_language.getMsg(Msg::PressKeyNow, QString::number(options.limitSeconds)) + u'\n');
    });
    QObject::connect(&learn, &BusLearn::unfit, &loop, [&](const QByteArray& frame) {
        print(m_err, m_language.getMsg(Msg::KindMismatch, QString::fromLatin1(frame)) + u'\n');
    });
    QObject::connect(&learn, &BusLearn::unusable, &loop, [&](const QByteArray& frame, const Problem& reason) {
        print(m_err,
              m_language.getMsg(Msg::BusFrameNotHeld, QString::fromLatin1(frame), reason.text(m_language)) +
                  u'\n');
    });
    QObject::connect(&learn, &BusLearn::learned, &loop, [&](const BusDevice& device) {
        const FunctionEntry entry = listEntry(device);
        print(m_out, kindCaption(device.kind) + u'\t' + Vocabulary::addressText(entry) + u'\t' +
                         QString::number(device.bus) + u'\t' +
                         (entry.key.isEmpty() ? u"-"_s : Vocabulary::keyText(entry)) + u'\n');
        status = Success;
        loop.quit();
    });
    QObject::connect(&learn, &BusLearn::timedOut, &loop, [&] {
        print(m_err, m_language.getMsg(Msg::NoKeyPress, QString::number(options.limitSeconds)) + u'\n');
        loop.quit();
    });
    QObject::connect(&learn, &BusLearn::failed, &loop, [&](BusError error, const QString& detail) {
        status = failed(error, detail);
        loop.quit();
    });
    learn.start(options.server, BusLearn::anyKind, options.limitSeconds * 1000);
    loop.exec();
    return status;
}

int CliBus::runDiscover(const Options& options)
{
    const QList<FunctionEntry>& rows = m_items.entries();
    BusDiscovery discovery;
    QEventLoop loop;
    BusError result = BusError::None;
    QString detail;
    QObject::connect(&discovery, &BusDiscovery::finished, &loop, [&](BusError error, const QString& text) {
        result = error;
        detail = text;
        loop.quit();
    });
    discovery.start(options.server, discoveryRequests(projectBuses(rows)));
    loop.exec();
    if (result != BusError::None)
        return failed(result, detail);
    const DiscoveryResult found = compareWithProject(rows, discovery.devices());
    for (const FoundDevice& f : found.found) {
        const BusDevice& d = f.device;
        // A light point that is off may as well be a dimmer, unless the project knows it.
        const QString kind = f.row >= 0     ? kindCaption(rows.at(f.row).kind)
                             : d.kindUnsure ? m_language.getMsg(Msg::BusKindUnknown)
                                            : kindCaption(d.kind);
        print(m_out, kind + u'\t' + Vocabulary::addressText(listEntry(d)) + u'\t' + QString::number(d.bus) +
                         u'\t' + (f.row >= 0 ? rows.at(f.row).alias : u"-"_s) + u'\n');
    }
    const QString silent = m_language.getMsg(Msg::SilentInProject);
    for (const int row : found.silentRows) {
        const FunctionEntry& entry = rows.at(row);
        print(m_out, kindCaption(entry.kind) + u'\t' + Vocabulary::addressText(entry) + u'\t' +
                         QString::number(entry.bus) + u'\t' + entry.alias + u'\t' + silent + u'\n');
    }
    return Success;
}

int CliBus::runMonitor(const Options& options)
{
    OwnSession session(OwnSession::Kind::Event);
    QEventLoop loop;
    int status = Success;
    QObject::connect(&session, &OwnSession::eventFrame, &loop,
                     [this](const QByteArray& frame) { print(m_out, QString::fromLatin1(frame) + u'\n'); });
    QObject::connect(&session, &OwnSession::failed, &loop, [&](BusError error, const QString& detail) {
        status = failed(error, detail);
        loop.quit();
    });
    QObject::connect(&session, &OwnSession::opened, &loop, [&] {
        print(m_err, m_language.getMsg(Msg::BusConnected,
                                       options.server.host + u':' + QString::number(options.server.port)) +
                         u'\n');
    });
    QTimer limit;
    if (options.limitSeconds > 0) {
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(options.limitSeconds * 1000);
    }
    session.open(options.server);
    loop.exec();
    return status;
}

int CliBus::failed(BusError error, const QString& detail)
{
    print(m_err, busErrorText(m_language, error, detail) + u'\n');
    return Failure;
}

QString CliBus::kindCaption(FunctionEntry::Kind kind) const
{
    return ::kindCaption(m_language, kind);
}

FunctionEntry CliBus::listEntry(const BusDevice& device) const
{
    return FunctionEntry{.address = device.address,
                         .key = device.key,
                         .kind = device.kind,
                         .bus = device.bus,
                         .cen = device.cen}
        .normalized();
}

void CliBus::print(QIODevice& device, const QString& text)
{
    device.write(text.toUtf8());
    // Each line shows at once, also when the output goes into a pipe.
    if (auto* file = qobject_cast<QFileDevice*>(&device))
        file->flush();
}
