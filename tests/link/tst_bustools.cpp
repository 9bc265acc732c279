// The bus tools on the client: the frames a function test sends for every kind and address kind,
// the device a frame names, and test, learn and discovery against the bus simulator.

#include "bus/busaddress.h"
#include "link/busdevice.h"
#include "link/busdiscovery.h"
#include "link/buslearn.h"
#include "link/bustest.h"
#include "link/bustestframes.h"
#include "model/language.h"
#include "openhab/openhabgenerator.h"

#include "bussimulator.h"
#include "programfolder.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int Patience = 10000;

// The installation the simulator plays: a light, a dimmer on local bus 2, a blind; and the
// further addresses the test functions below use.
const QByteArray installationJson = R"({
  "devices": [{"kind": "light", "where": "0112"}, {"kind": "dimmer", "where": "0113"},
              {"kind": "dimmer", "where": "15#4#02"}, {"kind": "blind", "where": "0114"}],
  "addresses": [{"who": 1, "where": "#12#4#03"}, {"who": 2, "where": "#3"}, {"who": 15, "where": "0115"},
                {"who": 25, "where": "20115"}, {"who": 0, "where": "05"}]
})";

// Steps as text: the frame, with the pause before it in front when there is one.
QStringList stepTexts(const QList<BusStep>& steps)
{
    QStringList texts;
    for (const BusStep& step : steps)
        texts << (step.pauseMs > 0 ? QString::number(step.pauseMs) + u' ' : QString()) +
                     QString::fromLatin1(step.frame);
    return texts;
}

} // namespace

class TestBusTools : public QObject
{
    Q_OBJECT

public:
    TestBusTools() : m_language(m_folder.configDir()), m_openHab(m_language, m_folder.configDir()) {}

private Q_SLOTS:
    void initTestCase();
    void parseTestCommand_data();
    void parseTestCommand();
    void testSteps_data();
    void testSteps();
    void sceneSteps_data();
    void sceneSteps();
    void deviceOfFrame_data();
    void deviceOfFrame();
    void frameInWords_data();
    void frameInWords();
    void testSendsExactlyTheFrames_data();
    void testSendsExactlyTheFrames();
    void testStopsAtTheFirstRefusal();
    void cancelInThePauseSwitchesBack();
    void learnTakesTheFirstFittingFrame_data();
    void learnTakesTheFirstFittingFrame();
    void learnEndsAfterItsLimit();
    void discoverFindsMissingAndSilent();

private:
    static FunctionEntry row(int kind, const QString& address, int bus = 0, const QString& key = {},
                             int cen = 0, const QString& groups = {}, bool reverse = false)
    {
        return FunctionEntry{.label = u"Test"_s,
                             .address = address,
                             .groups = groupNamesOf(groups),
                             .alias = kind == FunctionEntry::GroupScene && reverse ? u"GROUPX_1"_s : u"X_1"_s,
                             .key = key,
                             .kind = FunctionEntry::Kind(kind),
                             .bus = bus,
                             .cen = cen,
                             .reverse = reverse}
            .normalized();
    }
    BusServer server(const BusSimulator& sim, const QString& password = u"12345"_s) const
    {
        return BusServer{u"127.0.0.1"_s, sim.port(), password};
    }
    bool startSimulator(BusSimulator& sim, const QString& auth, const QString& password = u"12345"_s)
    {
        return sim.start({u"--devices"_s, m_devices, u"--auth"_s, auth, u"--password"_s, password});
    }

    TestProgramFolder m_folder;
    Language m_language;
    OpenHabGenerator m_openHab;
    QString m_devices;
    BusSimulator m_sim; // numeric password 12345, for learning and discovery
};

void TestBusTools::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_devices = m_folder.path() + u"installation.json"_s;
    QVERIFY(writeBytes(m_devices, installationJson));
    QVERIFY2(startSimulator(m_sim, u"open"_s), qPrintable(m_sim.errorString()));
}

void TestBusTools::parseTestCommand_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("command"); // -1: no command
    QTest::addColumn<int>("level");
    QTest::newRow("on") << u"on"_s << int(TestCommand::On) << 0;
    QTest::newRow("OFF in capitals") << u"OFF"_s << int(TestCommand::Off) << 0;
    QTest::newRow("stop") << u"stop"_s << int(TestCommand::Stop) << 0;
    QTest::newRow("0 %") << u"0"_s << int(TestCommand::Level) << 0;
    QTest::newRow("100 %") << u"100"_s << int(TestCommand::Level) << 100;
    QTest::newRow("101 %") << u"101"_s << -1 << 0;
    QTest::newRow("negative") << u"-1"_s << -1 << 0;
    QTest::newRow("plus sign") << u"+5"_s << -1 << 0;
    QTest::newRow("unknown word") << u"ein"_s << -1 << 0;
}

void TestBusTools::parseTestCommand()
{
    QFETCH(QString, word);
    QFETCH(int, command);
    QFETCH(int, level);
    const auto parsed = ::parseTestCommand(word);
    QCOMPARE(parsed ? int(parsed->word) : -1, command);
    if (parsed)
        QCOMPARE(parsed->level, level);
}

void TestBusTools::testSteps_data()
{
    QTest::addColumn<FunctionEntry>("entry");
    QTest::addColumn<QString>("word");      // empty: the default test
    QTest::addColumn<QStringList>("steps"); // {"-"}: the word does not fit the kind
    const auto light = FunctionEntry::Switch;
    const auto dimmer = FunctionEntry::Dimmer;
    const auto blind = FunctionEntry::Automation;
    const auto cen = FunctionEntry::CenScene;
    const auto scenario = FunctionEntry::ScenarioModule;
    QTest::newRow("light, on and off")
        << row(light, u"01.12"_s) << QString() << QStringList{u"*1*1*0112##"_s, u"2000 *1*0*0112##"_s};
    QTest::newRow("light, short address on a local bus")
        << row(light, u"1.5"_s, 2) << u"off"_s << QStringList{u"*1*0*15#4#02##"_s};
    QTest::newRow("light, area 0") << row(light, u"00"_s) << u"on"_s << QStringList{u"*1*1*00##"_s};
    QTest::newRow("light, area 10") << row(light, u"100"_s) << u"on"_s << QStringList{u"*1*1*100##"_s};
    QTest::newRow("light, group on a local bus")
        << row(light, u"#12"_s, 3) << u"on"_s << QStringList{u"*1*1*#12#4#03##"_s};
    QTest::newRow("light, general") << row(light, u"0"_s) << u"off"_s << QStringList{u"*1*0*0##"_s};
    QTest::newRow("light, no level") << row(light, u"01.12"_s) << u"50"_s << QStringList{u"-"_s};
    QTest::newRow("dimmer, full and off")
        << row(dimmer, u"10.05"_s) << QString() << QStringList{u"*1*10*1005##"_s, u"2000 *1*0*1005##"_s};
    // WHO 1, dimension 1 (dimmer level 100 + percent, speed 255 the default): exact percentages.
    QTest::newRow("dimmer, 55 %") << row(dimmer, u"01.13"_s) << u"55"_s
                                  << QStringList{u"*#1*0113*#1*155*255##"_s};
    QTest::newRow("dimmer, 1 %") << row(dimmer, u"01.13"_s) << u"1"_s
                                 << QStringList{u"*#1*0113*#1*101*255##"_s};
    QTest::newRow("dimmer, 99 % on a local bus")
        << row(dimmer, u"1.5"_s, 2) << u"99"_s << QStringList{u"*#1*15#4#02*#1*199*255##"_s};
    QTest::newRow("dimmer, 100 %") << row(dimmer, u"01.13"_s) << u"100"_s
                                   << QStringList{u"*#1*0113*#1*200*255##"_s};
    // WHO 1, WHAT 0: off.
    QTest::newRow("dimmer, 0 % is off") << row(dimmer, u"01.13"_s) << u"0"_s << QStringList{u"*1*0*0113##"_s};
    QTest::newRow("blind, up") << row(blind, u"01.14"_s) << QString() << QStringList{u"*2*1*0114##"_s};
    QTest::newRow("blind group, down") << row(blind, u"#3"_s) << u"down"_s << QStringList{u"*2*2*#3##"_s};
    QTest::newRow("blind, stop") << row(blind, u"01.14"_s, 1) << u"stop"_s
                                 << QStringList{u"*2*0*0114#4#01##"_s};
    QTest::newRow("blind, no on") << row(blind, u"01.14"_s) << u"on"_s << QStringList{u"-"_s};
    QTest::newRow("CEN, press and short release") << row(cen, u"01.15"_s, 0, u"7"_s) << QString()
                                                  << QStringList{u"*15*07*0115##"_s, u"*15*07#1*0115##"_s};
    QTest::newRow("CEN on a local bus") << row(cen, u"01.15"_s, 1, u"12"_s) << QString()
                                        << QStringList{u"*15*12*0115#4#01##"_s, u"*15*12#1*0115#4#01##"_s};
    QTest::newRow("CEN+ short") << row(cen, u"01.15"_s, 0, u"2"_s, 1) << QString()
                                << QStringList{u"*25*21#02*20115##"_s};
    // WHO 25, WHAT 23 (extended press): the gateway's item of a "CEN+ lang" key sends this press.
    QTest::newRow("CEN+ long, pressed long as the gateway does")
        << row(cen, u"01.15"_s, 0, u"2"_s, 2) << QString() << QStringList{u"*25*23#02*20115##"_s};
    QTest::newRow("scenario") << row(scenario, u"0.5"_s, 0, u"3"_s) << QString()
                              << QStringList{u"*0*3*05##"_s};
    QTest::newRow("scenario, no off")
        << row(scenario, u"0.5"_s, 0, u"3"_s) << u"off"_s << QStringList{u"-"_s};
}

void TestBusTools::testSteps()
{
    QFETCH(FunctionEntry, entry);
    QFETCH(QString, word);
    QFETCH(QStringList, steps);
    TestCommand command;
    if (!word.isEmpty()) {
        const auto parsed = ::parseTestCommand(word);
        QVERIFY(parsed);
        command = *parsed;
    }
    const auto result = ::testSteps(entry, {entry}, command);
    QCOMPARE(result ? stepTexts(*result) : QStringList{u"-"_s}, steps);
}

void TestBusTools::sceneSteps_data()
{
    QTest::addColumn<FunctionEntry>("scene");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("on") << row(FunctionEntry::GroupScene, {}, 0, {}, 0, u"EG"_s) << u"on"_s
                        << QStringList{u"*1*1*0112##"_s, u"*2*1*0114##"_s, u"*1*1*15#4#02##"_s,
                                       u"*15*07*0115##"_s};
    QTest::newRow("off") << row(FunctionEntry::GroupScene, {}, 0, {}, 0, u"EG"_s) << u"off"_s
                         << QStringList{u"*1*0*0112##"_s, u"*2*2*0114##"_s, u"*1*0*15#4#02##"_s,
                                        u"*15*07*0115##"_s};
    QTest::newRow("reversing, on") << row(FunctionEntry::GroupScene, {}, 0, {}, 0, u"EG"_s, true) << QString()
                                   << QStringList{u"*1*1*0112##"_s, u"*2*2*0114##"_s, u"*1*1*15#4#02##"_s,
                                                  u"*15*07*0115##"_s};
    QTest::newRow("stop all") << row(FunctionEntry::GroupScene, {}, 0, {}, 0, u"_STOP_"_s) << u"on"_s
                              << QStringList{u"*2*0*0114##"_s, u"*2*0*#3##"_s};
    QTest::newRow("a group without members")
        << row(FunctionEntry::GroupScene, {}, 0, {}, 0, u"Keller"_s) << u"on"_s << QStringList();
}

void TestBusTools::sceneSteps()
{
    QFETCH(FunctionEntry, scene);
    QFETCH(QString, word);
    QFETCH(QStringList, steps);
    // Members of EG in list order; EG2 is another group, and scenes are never members.
    const QList<FunctionEntry> rows{row(FunctionEntry::Switch, u"01.12"_s, 0, {}, 0, u"EG"_s),
                                    row(FunctionEntry::Automation, u"01.14"_s, 0, {}, 0, u"EG"_s),
                                    row(FunctionEntry::Automation, u"#3"_s, 0, {}, 0, u"EG2"_s),
                                    row(FunctionEntry::Dimmer, u"1.5"_s, 2, {}, 0, u"OG, EG"_s),
                                    row(FunctionEntry::CenScene, u"01.15"_s, 0, u"7"_s, 0, u"EG"_s),
                                    row(FunctionEntry::GroupScene, {}, 0, {}, 0, u"EG"_s),
                                    scene};
    TestCommand command;
    if (!word.isEmpty())
        command = *::parseTestCommand(word);
    const auto result = ::testSteps(scene, rows, command);
    QVERIFY(result);
    QCOMPARE(stepTexts(*result), steps);
}

void TestBusTools::deviceOfFrame_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>(
        "device"); // kind, address kind, stored address, bus, key, CEN variant; "-": none; "!": the problem
    QTest::newRow("light point") << QByteArray("*1*1*0112##") << u"0 0 01.12 0  0"_s;
    QTest::newRow("dimmer on a local bus") << QByteArray("*1*7*15#4#02##") << u"1 0 1.5 2  0"_s;
    QTest::newRow("light group") << QByteArray("*1*0*#12##") << u"0 2 #12 0  0"_s;
    QTest::newRow("actuator") << QByteArray("*2*2*0114##") << u"2 0 01.14 0  0"_s;
    QTest::newRow("CEN release") << QByteArray("*15*07#1*0115##") << u"3 0 01.15 0 7 0"_s;
    QTest::newRow("CEN+ short") << QByteArray("*25*21#02*20115##") << u"3 0 01.15 0 2 1"_s;
    QTest::newRow("CEN+ long on a local bus")
        << QByteArray("*25*23#12*20115#4#01##") << u"3 0 01.15 1 12 2"_s;
    QTest::newRow("scenario") << QByteArray("*0*3*05##") << u"4 0 0.5 0 3 0"_s;
    QTest::newRow("CEN+ without its 2") << QByteArray("*25*21#02*0115##") << u"-"_s;
    QTest::newRow("thermoregulation") << QByteArray("*4*1*1##") << u"-"_s;
    QTest::newRow("status request") << QByteArray("*#1*0##") << u"-"_s;
    QTest::newRow("ACK") << QByteArray("*#*1##") << u"-"_s;
    // WHO 1, WHERE table: a group 4 on local bus interface 01.
    QTest::newRow("group 4 on a local bus") << QByteArray("*1*1*#4#4#01##") << u"0 2 #4 1  0"_s;
    // WHO 1, WHERE table: local bus interfaces 01 to 09 and 11 to 15; the project holds 1 to 9.
    QTest::newRow("local bus 12")
        << QByteArray("*1*1*0112#4#12##")
        << u"! Lokaler Bus 12 wird nicht unterstützt: Das Projekt kennt die lokalen Busse 1 bis 9."_s;
    QTest::newRow("local bus 16") << QByteArray("*1*1*0112#4#16##") << u"! Adresse ungültig!"_s;
    QTest::newRow("local bus without its 0") << QByteArray("*1*1*0112#4#1##") << u"! Adresse ungültig!"_s;
    // WHO 25, WHERE 2 + A/PL: the room 20 is no room 0 to 10.
    QTest::newRow("CEN+ room 20") << QByteArray("*25*22#3*22047##")
                                  << u"! Adresse muss zwischen 0.1 und 10.15 liegen!"_s;
    // WHO 1, WHERE table: a three-digit point is 10 + PL; "112" would come back as "0112".
    QTest::newRow("three digits, not room 10") << QByteArray("*1*1*112##") << u"! Adresse ungültig!"_s;
    // WHO 15: keys 0 to 31; the project's keys start at 1.
    QTest::newRow("CEN key 0") << QByteArray("*15*0*0115##")
                               << u"! Szenarien-Taste muss zwischen 1 und 99 liegen!"_s;
}

void TestBusTools::deviceOfFrame()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, device);
    const auto d = ::deviceOfFrame(frame);
    const QString text = d && d->problem ? u"! "_s + d->problem->text(m_language)
                         : d             ? u"%1 %2 %3 %4 %5 %6"_s.arg(d->kind)
                                   .arg(int(d->addressKind))
                                   .arg(d->address)
                                   .arg(d->bus)
                                   .arg(d->key)
                                   .arg(d->cen)
                             : u"-"_s;
    QCOMPARE(text, device);
}

void TestBusTools::frameInWords_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("kind"); // the kind of the function that sent it, -1: none
    QTest::addColumn<QString>("words");
    // WHO 1, WHAT table: 0 off, 1 on, 2 to 10 a dim level of 20 to 100 %.
    QTest::newRow("light on") << QByteArray("*1*1*0112##") << -1 << u"Licht/Schalter 1.12 eingeschaltet"_s;
    QTest::newRow("light group off") << QByteArray("*1*0*#12##") << -1
                                     << u"Licht/Schalter #12 ausgeschaltet"_s;
    QTest::newRow("dim level on a local bus")
        << QByteArray("*1*7*15#4#02##") << -1 << u"Dimmer 1.5, Lokaler Bus 2 auf 70 % gedimmt"_s;
    QTest::newRow("dimmer switched on")
        << QByteArray("*1*1*0113##") << int(FunctionEntry::Dimmer) << u"Dimmer 1.13 eingeschaltet"_s;
    // WHO 1, dimension 1: level 100 + percent, then the speed.
    QTest::newRow("exact dimmer level")
        << QByteArray("*#1*0715*#1*173*255##") << -1 << u"Dimmer 7.15 auf 73 % gedimmt"_s;
    // WHO 2, WHAT table: 0 stop, 1 up, 2 down.
    QTest::newRow("blind group stop")
        << QByteArray("*2*0*#3##") << -1 << u"Raffstore/Jalousie #3 angehalten"_s;
    QTest::newRow("blind down") << QByteArray("*2*2*0312##") << -1
                                << u"Raffstore/Jalousie 3.12 fährt herunter"_s;
    // WHO 15, WHAT: the key, "#1" the release after a short press.
    QTest::newRow("CEN press") << QByteArray("*15*07*0115##") << -1 << u"CEN-Szene 1.15, Taste 7 gedrückt"_s;
    QTest::newRow("CEN release") << QByteArray("*15*07#1*0115##") << -1
                                 << u"CEN-Szene 1.15, Taste 7 losgelassen"_s;
    // WHO 25, WHAT 21#key: a short press; WHERE 2 + A/PL.
    QTest::newRow("CEN+ on a local bus") << QByteArray("*25*21#02*20115#4#01##") << -1
                                         << u"CEN-Szene 1.15, Lokaler Bus 1, Taste 2 (+) gedrückt"_s;
    // WHO 0, WHAT: the scenario of the module.
    QTest::newRow("scenario") << QByteArray("*0*3*05##") << -1 << u"Szenario-Modul 0.5, Taste 3 gedrückt"_s;
    // A device the project cannot hold, and a frame that names none, are left as they are.
    QTest::newRow("local bus 12") << QByteArray("*1*1*0112#4#12##") << -1 << QString();
    QTest::newRow("thermoregulation") << QByteArray("*4*1*1##") << -1 << QString();
    QTest::newRow("dimmer up one step") << QByteArray("*1*30*0113##") << -1 << QString();
}

void TestBusTools::frameInWords()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, kind);
    QFETCH(QString, words);
    const auto sender = kind < 0 ? std::nullopt : std::optional(FunctionEntry::Kind(kind));
    QCOMPARE(::frameInWords(m_language, frame, sender), words);
}

void TestBusTools::testSendsExactlyTheFrames_data()
{
    QTest::addColumn<QString>("auth");
    QTest::addColumn<QString>("password");
    QTest::newRow("no password") << u"none"_s << QString();
    QTest::newRow("numeric") << u"open"_s << u"12345"_s;
    QTest::newRow("hash SHA-1") << u"sha1"_s << u"Geheim1"_s;
    QTest::newRow("hash SHA-256") << u"sha2"_s << u"Geheim1"_s;
}

void TestBusTools::testSendsExactlyTheFrames()
{
    QFETCH(QString, auth);
    QFETCH(QString, password);
    BusSimulator sim;
    QVERIFY2(startSimulator(sim, auth, password), qPrintable(sim.errorString()));
    // One function of each kind and several address kinds, pauses left out to keep it quick.
    const QList<FunctionEntry> rows{row(FunctionEntry::Switch, u"01.12"_s),
                                    row(FunctionEntry::Switch, u"#12"_s, 3),
                                    row(FunctionEntry::Switch, u"1"_s),
                                    row(FunctionEntry::Dimmer, u"1.5"_s, 2),
                                    row(FunctionEntry::Automation, u"#3"_s),
                                    row(FunctionEntry::Switch, u"0"_s),
                                    row(FunctionEntry::CenScene, u"01.15"_s, 0, u"2"_s, 1),
                                    row(FunctionEntry::CenScene, u"01.15"_s, 0, u"7"_s),
                                    row(FunctionEntry::ScenarioModule, u"0.5"_s, 0, u"3"_s)};
    QList<BusStep> steps;
    for (const FunctionEntry& entry : rows) {
        const auto functionSteps = ::testSteps(entry, rows, {});
        QVERIFY(functionSteps);
        for (BusStep step : *functionSteps) {
            step.pauseMs = 0;
            steps << step;
        }
    }
    BusTest test;
    QSignalSpy finished(&test, &BusTest::finished);
    test.start(server(sim, password), steps);
    QVERIFY(finished.wait(Patience));
    QCOMPARE(finished.first().at(0).value<BusError>(), BusError::None);
    QByteArrayList expected;
    for (const BusStep& step : steps)
        expected << step.frame;
    QCOMPARE(sim.frames(), expected);
}

void TestBusTools::testStopsAtTheFirstRefusal()
{
    QVERIFY(m_sim.clear());
    BusTest test;
    QSignalSpy finished(&test, &BusTest::finished);
    test.start(server(m_sim), {{0, "*1*1*0999##"}, {0, "*1*1*0112##"}});
    QVERIFY(finished.wait(Patience));
    QCOMPARE(finished.first().at(0).value<BusError>(), BusError::CommandRefused);
    QCOMPARE(finished.first().at(1).toString(), u"*1*1*0999##"_s);
    QCOMPARE(m_sim.frames(), QByteArrayList{"*1*1*0999##"});
}

void TestBusTools::cancelInThePauseSwitchesBack()
{
    QVERIFY(m_sim.clear());
    BusTest test;
    QSignalSpy acknowledged(&test, &BusTest::acknowledged);
    QSignalSpy finished(&test, &BusTest::finished);
    test.start(server(m_sim), *::testSteps(row(FunctionEntry::Switch, u"01.12"_s), {}, {}));
    QVERIFY(acknowledged.wait(Patience));
    // Cancelled in the pause: the light goes off at once instead of staying on.
    test.cancel();
    QVERIFY(finished.wait(Patience));
    QCOMPARE(finished.first().at(0).value<BusError>(), BusError::Cancelled);
    QCOMPARE(finished.first().at(1).toString(), u"*1*0*0112##"_s);
    QVERIFY(!test.isRunning());
    QCOMPARE(m_sim.frames(), (QByteArrayList{"*1*1*0112##", "*1*0*0112##"}));
    QCOMPARE(testResultText(m_language, BusError::Cancelled, finished.first().at(1).toString()),
             u"Abgebrochen. Die Funktion wurde zurückgeschaltet: Licht/Schalter 1.12 ausgeschaltet"_s);
}

void TestBusTools::learnTakesTheFirstFittingFrame_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("address");
    QTest::newRow("light point") << int(FunctionEntry::Switch) << QByteArray("*1*1*0112##") << u"01.12"_s;
    QTest::newRow("dimmer") << int(FunctionEntry::Dimmer) << QByteArray("*1*8*15#4#02##") << u"1.5"_s;
    QTest::newRow("actuator") << int(FunctionEntry::Automation) << QByteArray("*2*1*0114##") << u"01.14"_s;
    QTest::newRow("CEN key") << int(FunctionEntry::CenScene) << QByteArray("*15*07*0115##") << u"01.15"_s;
    QTest::newRow("CEN+ key") << int(FunctionEntry::CenScene) << QByteArray("*25*21#02*20115##")
                              << u"01.15"_s;
    QTest::newRow("scenario") << int(FunctionEntry::ScenarioModule) << QByteArray("*0*3*05##") << u"0.5"_s;
}

void TestBusTools::learnTakesTheFirstFittingFrame()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, frame);
    QFETCH(QString, address);
    BusLearn learn;
    QSignalSpy listening(&learn, &BusLearn::listening);
    QSignalSpy unfit(&learn, &BusLearn::unfit);
    QSignalSpy learned(&learn, &BusLearn::learned);
    QSignalSpy unusable(&learn, &BusLearn::unusable);
    learn.start(server(m_sim), FunctionEntry::Kind(kind));
    QVERIFY(listening.wait(Patience));
    // A frame of another kind, one the project cannot hold and one that names no device come
    // first: the first two are shown, none is used.
    const QByteArray other = kind == FunctionEntry::Automation ? "*1*1*0112##" : "*2*1*0114##";
    const QByteArray unheld = frame.chopped(2) + "#4#12##"; // local bus 12
    QVERIFY(m_sim.event({other, unheld, "*4*1*1##", frame}));
    QVERIFY(learned.wait(Patience));
    QCOMPARE(unfit.size(), 1);
    QCOMPARE(unusable.size(), 1);
    QCOMPARE(unusable.first().at(0).toByteArray(), unheld);
    QCOMPARE(unfit.first().at(0).toByteArray(), other);
    const auto device = learned.first().at(0).value<BusDevice>();
    QCOMPARE(device.frame, frame);
    QCOMPARE(device.address, address);
    QVERIFY(!learn.isRunning());
}

void TestBusTools::learnEndsAfterItsLimit()
{
    BusLearn learn;
    QSignalSpy timedOut(&learn, &BusLearn::timedOut);
    QSignalSpy failed(&learn, &BusLearn::failed);
    learn.start(server(m_sim), BusLearn::anyKind, 500);
    QVERIFY(timedOut.wait(Patience));
    QVERIFY(failed.isEmpty());
    QVERIFY(!learn.isRunning());
}

void TestBusTools::discoverFindsMissingAndSilent()
{
    // The dimmer is switched to a dim level first: only then does its answer tell it is one.
    BusTest dim;
    QSignalSpy dimmed(&dim, &BusTest::finished);
    dim.start(server(m_sim), {{0, "*1*6*0113##"}, {0, "*1*0*0112##"}});
    QVERIFY(dimmed.wait(Patience));

    const QList<FunctionEntry> rows{
        row(FunctionEntry::Switch, u"01.12"_s), row(FunctionEntry::Automation, u"03.12"_s),
        row(FunctionEntry::Dimmer, u"1.5"_s, 2), row(FunctionEntry::Switch, u"#12"_s, 3),
        row(FunctionEntry::Dimmer, u"1.13"_s)};
    const QList<int> buses = projectBuses(rows);
    QCOMPARE(buses, (QList<int>{0, 2, 3}));
    QCOMPARE(discoveryRequests(buses), (QList<QByteArray>{"*#1*0##", "*#1*0#4#02##", "*#1*0#4#03##",
                                                          "*#2*0##", "*#2*0#4#02##", "*#2*0#4#03##"}));
    BusDiscovery discovery;
    QSignalSpy finished(&discovery, &BusDiscovery::finished);
    discovery.start(server(m_sim), discoveryRequests(buses));
    QVERIFY(finished.wait(Patience));
    QCOMPARE(finished.first().at(0).value<BusError>(), BusError::None);

    const DiscoveryResult result = compareWithProject(rows, discovery.devices());
    QStringList found;
    for (const FoundDevice& f : result.found)
        found << u"%1 %2 %3 %4"_s.arg(f.device.kind).arg(f.device.address).arg(f.device.bus).arg(f.row);
    // 01.13 answers for 1.13 of the project (the same room and light point); the dimmer 1.5 on
    // local bus 2 is off, so it answers as a light point and still is the project's dimmer; the
    // blind 01.14 is missing from the project, the project's blind 03.12 is silent, and its group
    // address is never asked.
    QCOMPARE(found, (QStringList{u"0 01.12 0 0"_s, u"1 01.13 0 4"_s, u"0 1.5 2 2"_s, u"2 01.14 0 -1"_s}));
    QCOMPARE(result.silentRows, QList<int>{1});
}

QTEST_GUILESS_MAIN(TestBusTools)
#include "tst_bustools.moc"
