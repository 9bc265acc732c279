#include "control.h"
// The bus tools of the windows against the bus simulator: "Testen" and "Adresse lernen" in the
// function editor, "Funktion testen" and "Busgeräte suchen" in the main window's popup menu. Every
// wait runs the event loop, as the windows do: nothing blocks, and the result shows in the window.

#include "bus/busaddress.h"
#include "link/bustest.h"
#include "model/functionlist.h"
#include "model/language.h"
#include "openhab/openhabgenerator.h"
#include "ui/busdialogs.h"
#include "ui/functionbustools.h"
#include "ui/functioneditor.h"
#include "ui/functionlistview.h"
#include "ui/mainwindow.h"
#include "ui/startup.h"
#include "workspace/settings.h"

#include "bussimulator.h"
#include "modaldialog.h"
#include "programfolder.h"
#include "scriptedprompts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int Patience = 15000;

const QByteArray installationJson = R"({"devices": [{"kind": "light", "where": "0112"},
  {"kind": "light", "where": "0715"}, {"kind": "blind", "where": "0114"}, {"kind": "dimmer", "where": "0113"},
  {"kind": "dimmer", "where": "0710"}],
  "addresses": [{"who": 15, "where": "0115"}, {"who": 25, "where": "20115"}, {"who": 0, "where": "05"}]})";

} // namespace

class BusWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void editorTestsTheFunctionAsTyped();
    void editorTestReportsRefusalAndCanBeCancelled();
    void editorTestsTheSceneOfALabelledGroup();
    void editorLearnsFromAKeyPress_data();
    void editorLearnsFromAKeyPress();
    void editorWarnsOfTheBusTraps();
    void listTestSwitchesTheStoredFunction();
    void discoverShowsAndAddsDevices();

private:
    MainWindow& w() { return m_startup->mainWindow(); }
    FunctionListView* functionView() { return control<FunctionListView>(w(), u"functions"_s); }
    QAction* mainAction(const QString& name) { return control<QAction>(w(), name); }
    Program& program() { return m_startup->program(); }
    FunctionEditor& editor() { return program().functionEditor(); }
    QPushButton* testButton() { return control<QPushButton>(editor(), u"test"_s); }
    QSpinBox* testLevel() { return control<QSpinBox>(editor(), u"testLevel"_s); }
    QPushButton* learnButton() { return control<QPushButton>(editor(), u"learn"_s); }
    QLabel* busStatus() { return control<QLabel>(editor(), u"busStatus"_s); }
    // Runs script while the editor is open on row (a new function when row is -1), then closes it.
    void whileEditing(int row, const std::function<void()>& script);

    std::unique_ptr<TestProgramFolder> m_folder;
    ScriptedPrompts m_prompts;
    std::unique_ptr<Startup> m_startup;
    QTemporaryDir m_dir;
    QString m_devices;
    BusSimulator m_sim;
};

void BusWindowsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_devices = m_dir.filePath(u"installation.json"_s);
    QVERIFY(writeBytes(m_devices, installationJson));
    QVERIFY2(m_sim.start({u"--devices"_s, m_devices, u"--auth"_s, u"open"_s, u"--password"_s, u"12345"_s}),
             qPrintable(m_sim.errorString()));
}

void BusWindowsTest::init()
{
    m_prompts.reset();
    QVERIFY(m_sim.setMode(u"normal"_s));
    QVERIFY(m_sim.clear());
    m_folder = std::make_unique<TestProgramFolder>();
    QVERIFY(m_folder->isValid());
    QVERIFY(m_folder->addProject(QStringLiteral(VARUNO_DEMO_DIR "/Demo"), u"Demo"_s));
    QVERIFY(!Settings(m_folder->configDir() + u"settings.ini"_s).setLanguage(u"Deutsch"_s));
    m_startup = std::make_unique<Startup>(m_folder->path(), m_prompts);
    w().show();
    QCOMPARE(w().items().count(), 14);
    // The demo's server settings name 127.0.0.1 with the password 12345; only the port differs.
    program().openHab.serverPort = QString::number(m_sim.port());
}

void BusWindowsTest::cleanup()
{
    QVERIFY2(m_prompts.allAnswered(), "an answer was queued but never asked for");
    m_startup.reset();
    m_folder.reset();
}

void BusWindowsTest::whileEditing(int row, const std::function<void()>& script)
{
    whileModal(
        editor(),
        [&] {
            if (row < 0)
                editor().doAdd(w().project());
            else
                editor().doEdit(row, w().project());
        },
        script);
}

void BusWindowsTest::editorTestsTheFunctionAsTyped()
{
    // SWITCH_1 at 01.12, its address changed in the field but not saved: the test uses the field.
    whileEditing(0, [this] {
        control<QLineEdit>(editor(), u"address"_s)->setText(u"7.15"_s);
        testButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(busStatus()->text().contains(u"bestätigt"), Patience);
        QCOMPARE(busStatus()->text(), u"Vom Bus bestätigt: Licht/Schalter 7.15 eingeschaltet"_s);
        // The next press switches off.
        testButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(busStatus()->text().contains(u"7.15 ausgeschaltet"), Patience);
        // A dimmer goes to the level chosen beside the button.
        control<QToolButton>(editor(), u"dimmerKind"_s)->click();
        QVERIFY(testLevel()->isVisibleTo(&editor()));
        testLevel()->setValue(73);
        testButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(busStatus()->text().contains(u"Dimmer 7.15 auf 73 % gedimmt"), Patience);
        // An address that is not valid is shown, nothing is sent.
        control<QLineEdit>(editor(), u"address"_s)->setText(u"12.34"_s);
        testButton()->click();
        QCOMPARE(busStatus()->text(), u"Adresse muss zwischen 0.1 und 10.15 liegen!"_s);
    });
    QCOMPARE(m_sim.frames(), (QByteArrayList{"*1*1*0715##", "*1*0*0715##", "*#1*0715*#1*173*255##"}));
    // Nothing was saved.
    QCOMPARE(w().items().at(0).address, u"01.12"_s);
}

// The scene list shows a group's label; the test still finds the group's members by its name.
void BusWindowsTest::editorTestsTheSceneOfALabelledGroup()
{
    program().openHab.groupLabels.insert(u"Erdgeschoss"_s, u"Unten"_s);
    // GROUP_12, the scene of Erdgeschoss, whose members include SWITCH_1 at 01.12.
    whileEditing(11, [this] {
        QCOMPARE(control<QComboBox>(editor(), u"scene"_s)->currentText(), u"Unten"_s);
        testButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.frames().contains("*1*1*0112##"), Patience);
    });
}

void BusWindowsTest::editorTestReportsRefusalAndCanBeCancelled()
{
    whileEditing(0, [this] {
        control<QLineEdit>(editor(), u"address"_s)->setText(u"9.9"_s);
        testButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(busStatus()->text().contains(u"abgelehnt"), Patience);
        QCOMPARE(busStatus()->text(), u"Der Befehl *1*1*99## wurde vom Bus abgelehnt."_s);

        // A server that never answers: the window stays usable and the button cancels.
        QVERIFY(m_sim.setMode(u"silent"_s));
        testButton()->click();
        QCOMPARE(testButton()->text(), u"Test abbrechen"_s);
        QVERIFY(!learnButton()->isEnabled());
        // The wait for the server counts its seconds.
        const QString connecting = u"Verbinde mit dem Busserver 127.0.0.1:"_s + QString::number(m_sim.port());
        QCOMPARE(busStatus()->text(), connecting + u" … 0 s"_s);
        QTRY_COMPARE_WITH_TIMEOUT(busStatus()->text(), connecting + u" … 1 s"_s, 3000);
        testButton()->click();
        QCOMPARE(busStatus()->text(), u"Abgebrochen."_s);
        QCOMPARE(testButton()->text(), u"Testen"_s);
        QVERIFY(learnButton()->isEnabled());
    });
}

void BusWindowsTest::editorLearnsFromAKeyPress_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("adrArt");
    QTest::addColumn<int>("bus");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("cen");
    QTest::addColumn<QString>("said");
    QTest::newRow("light point") << int(FunctionEntry::Switch) << QByteArray("*1*1*0112#4#03##") << u"1.12"_s
                                 << 0 << 3 << QString() << 0 << u"Licht/Schalter 1.12, Lokaler Bus 3"_s;
    QTest::newRow("light point for a dimmer") << int(FunctionEntry::Dimmer) << QByteArray("*1*0*0301##")
                                              << u"3.1"_s << 0 << 0 << QString() << 0 << u"Dimmer 3.1"_s;
    QTest::newRow("light group") << int(FunctionEntry::Switch) << QByteArray("*1*0*#12##") << u"12"_s << 2
                                 << 0 << QString() << 0 << u"Licht/Schalter #12"_s;
    QTest::newRow("actuator") << int(FunctionEntry::Automation) << QByteArray("*2*1*1005##") << u"10.5"_s << 0
                              << 0 << QString() << 0 << u"Raffstore/Jalousie 10.5"_s;
    QTest::newRow("CEN key") << int(FunctionEntry::CenScene) << QByteArray("*15*07#1*0115##") << u"1.15"_s
                             << 0 << 0 << u"7"_s << 0 << u"CEN-Szene 1.15, Taste 7"_s;
    QTest::newRow("CEN+ key") << int(FunctionEntry::CenScene) << QByteArray("*25*23#12*20115#4#01##")
                              << u"1.15"_s << 0 << 1 << u"12"_s << 2
                              << u"CEN-Szene 1.15, Lokaler Bus 1, Taste 12 (+)"_s;
    QTest::newRow("scenario") << int(FunctionEntry::ScenarioModule) << QByteArray("*0*3*05##") << u"0.5"_s
                              << 0 << 0 << u"3"_s << 0 << u"Szenario-Modul 0.5, Taste 3"_s;
}

void BusWindowsTest::editorLearnsFromAKeyPress()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, frame);
    QFETCH(QString, address);
    QFETCH(int, adrArt);
    QFETCH(int, bus);
    QFETCH(QString, key);
    QFETCH(int, cen);
    QFETCH(QString, said);
    const QList<QToolButton*> kinds{control<QToolButton>(editor(), u"switchKind"_s),
                                    control<QToolButton>(editor(), u"dimmerKind"_s),
                                    control<QToolButton>(editor(), u"blindKind"_s),
                                    control<QToolButton>(editor(), u"cenKind"_s),
                                    control<QToolButton>(editor(), u"scenarioKind"_s),
                                    control<QToolButton>(editor(), u"groupSceneKind"_s)};
    whileEditing(-1, [&] {
        kinds.at(kind)->click();
        learnButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(busStatus()->text().contains(u"Taste"), Patience);
        // Not a second "Abbrechen" beside the editor's own.
        QCOMPARE(learnButton()->text(), u"Lernen abbrechen"_s);
        // A frame of another kind is shown, not used.
        const bool blind = kind == FunctionEntry::Automation;
        QVERIFY(m_sim.event({blind ? "*1*1*0112##" : "*2*1*0114##"}));
        QTRY_COMPARE_WITH_TIMEOUT(
            busStatus()->text(),
            u"Passt nicht zur gewählten Art: "_s +
                (blind ? u"Licht/Schalter 1.12 eingeschaltet"_s : u"Raffstore/Jalousie 1.14 fährt hoch"_s),
            Patience);
        QVERIFY(m_sim.event({frame}));
        QTRY_COMPARE_WITH_TIMEOUT(busStatus()->text(), u"Gelernt: "_s + said, Patience);
        QCOMPARE(editor().kind(), kind);
        QCOMPARE(control<QLineEdit>(editor(), u"address"_s)->text(), address);
        QCOMPARE(control<QComboBox>(editor(), u"addressKind"_s)->currentIndex(), adrArt);
        QCOMPARE(control<QComboBox>(editor(), u"bus"_s)->currentIndex(), bus);
        if (!key.isEmpty()) {
            QCOMPARE(control<QLineEdit>(editor(), u"key"_s)->text(), key);
        }
        if (kind == FunctionEntry::CenScene)
            QCOMPARE(control<QComboBox>(editor(), u"cenVariant"_s)->currentIndex(), cen);
        QCOMPARE(learnButton()->text(), u"Adresse lernen"_s);
    });
}

// Warnings while typing, for what the editor accepts but the bus does otherwise; the demo holds
// SWITCH_2 "Terrasse" at 2.15.
void BusWindowsTest::editorWarnsOfTheBusTraps()
{
    whileEditing(-1, [this] {
        // The stored form, while it differs from what is typed.
        control<QToolButton>(editor(), u"switchKind"_s)->click();
        control<QLineEdit>(editor(), u"address"_s)->setText(u"12"_s);
        QCOMPARE(busStatus()->text(), u"Wird gespeichert als 1.2"_s);
        control<QLineEdit>(editor(), u"address"_s)->setText(u"7.15"_s);
        QCOMPARE(busStatus()->text(), u"Wird gespeichert als 07.15"_s);
        control<QLineEdit>(editor(), u"address"_s)->setText(u"07.15"_s);
        QCOMPARE(busStatus()->text(), QString());
        control<QToolButton>(editor(), u"cenKind"_s)->click();
        control<QLineEdit>(editor(), u"label"_s)->setText(u"Abend"_s);
        control<QLineEdit>(editor(), u"address"_s)->setText(u"1.5"_s);
        control<QLineEdit>(editor(), u"key"_s)->setText(u"40"_s);
        QCOMPARE(busStatus()->text(), u"\"Abend\": Der Bus kennt nur die CEN-Tasten 0 bis 31, nicht 40."_s);
        // As a CEN+ key: "2" and 1.5 is what the bus reads as light 2.15.
        control<QComboBox>(editor(), u"cenVariant"_s)->setCurrentIndex(1);
        QCOMPARE(busStatus()->text(),
                 u"\"Abend\": Die CEN+-Taste hat dieselbe Busadresse wie SWITCH_2 \"Terrasse\"."_s);
        control<QLineEdit>(editor(), u"address"_s)->setText(u"1.6"_s);
        QCOMPARE(busStatus()->text(), QString());
        control<QToolButton>(editor(), u"switchKind"_s)->click();
        control<QComboBox>(editor(), u"addressKind"_s)->setCurrentIndex(1);
        control<QLineEdit>(editor(), u"address"_s)->setText(u"9"_s);
        QCOMPARE(busStatus()->text(),
                 u"\"Abend\" schaltet Bereich 9, doch keine Funktion des Projekts gehört dazu."_s);
        // Saving is not refused.
        control<QPushButton>(editor(), u"save"_s)->click();
        QVERIFY(!editor().isVisible());
    });
    QCOMPARE(w().items().count(), 15);
    QCOMPARE(w().items().at(14).address, u"9"_s);
}

void BusWindowsTest::listTestSwitchesTheStoredFunction()
{
    QAction* testFunction = mainAction(u"testFunction"_s);
    functionView()->selectRow(0);
    emit control<QMenu>(w(), u"functionMenu"_s)->aboutToShow();
    QVERIFY(testFunction->isEnabled());
    QCOMPARE(testFunction->text(), u"Funktion testen"_s);
    testFunction->trigger();
    auto* dialog = control<BusTestDialog>(w(), u"busTest"_s);
    QLabel* status = control<QLabel>(*dialog, u"busStatus"_s);
    QPushButton* close = control<QPushButton>(*dialog, u"close"_s);
    QVERIFY(dialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(
        status->text() ==
            u"Vom Bus bestätigt: Licht/Schalter 1.12 eingeschaltet; Licht/Schalter 1.12 ausgeschaltet",
        Patience);
    QCOMPARE(close->text(), u"Schließen"_s);
    close->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(m_sim.frames(), (QByteArrayList{"*1*1*0112##", "*1*0*0112##"}));

    // No bus server at the address: said within the bounds, and the dialog closes.
    QVERIFY(m_sim.setMode(u"close"_s));
    testFunction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(u"Kein Busserver unter 127.0.0.1:"), Patience);
    close->click();
    QVERIFY(!dialog->isVisible());
}

void BusWindowsTest::discoverShowsAndAddsDevices()
{
    // Whatever the editor tests left on: a light at a dim level would answer as a dimmer.
    BusTest off;
    QSignalSpy switchedOff(&off, &BusTest::finished);
    off.start(projectBusServer(program()), {{0, "*1*0*0715##"}, {0, "*1*0*0113##"}, {0, "*1*5*0710##"}});
    QVERIFY(switchedOff.wait(Patience));

    emit control<QMenu>(w(), u"functionMenu"_s)->aboutToShow();
    mainAction(u"findDevices"_s)->trigger();
    auto& dialog = *control<BusDiscoverDialog>(w(), u"busDiscovery"_s);
    QTreeWidget* devices = control<QTreeWidget>(dialog, u"devices"_s);
    QPushButton* addMarked = control<QPushButton>(dialog, u"addMarked"_s);
    QVERIFY(dialog.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(devices->topLevelItemCount(), 3, Patience);
    const auto texts = [&](int section) {
        QStringList result;
        QTreeWidgetItem* top = devices->topLevelItem(section);
        for (int i = 0; i < top->childCount(); ++i)
            result << top->child(i)->text(0) + u'|' + top->child(i)->text(1) + u'|' + top->child(i)->text(2);
        return result;
    };
    // Found in the project: its kind. Missing: a dimmer at a level is one; an off light point could
    // be a dimmer as well.
    QCOMPARE(texts(0), (QStringList{u"Licht/Schalter|01.12|SWITCH_1"_s, u"Dimmer|01.13|DIMMER_4"_s,
                                    u"Raffstore/Jalousie|01.14|AUTO_6"_s}));
    QCOMPARE(texts(1), (QStringList{u"Art unbekannt 07.15|07.15|"_s, u"Dimmer 07.10|07.10|"_s}));
    QCOMPARE(texts(2), (QStringList{u"Licht/Schalter|02.15|SWITCH_2"_s, u"Licht/Schalter|03.01|SWITCH_3"_s,
                                    u"Dimmer|1.5 (2)|DIMMER_5"_s, u"Raffstore/Jalousie|03.12|AUTO_7"_s}));
    QVERIFY(!addMarked->isEnabled());
    devices->topLevelItem(1)->child(0)->setCheckState(0, Qt::Checked);
    QVERIFY(addMarked->isEnabled());
    addMarked->click();

    // Added at the end with its alias by position, saved, and found in the project now.
    QCOMPARE(w().items().count(), 15);
    QCOMPARE(w().items().at(14).alias, u"SWITCH_15"_s);
    QCOMPARE(texts(1), QStringList{u"Dimmer 07.10|07.10|"_s});
    QVERIFY(!addMarked->isEnabled());
    QVERIFY(texts(0).contains(u"Licht/Schalter|07.15|SWITCH_15"_s));
    FunctionList reloaded;
    program().openHab.loadFiles(reloaded);
    QCOMPARE(reloaded.entries(), w().items().entries());
    QCOMPARE(reloaded.at(14).label, u"Licht/Schalter 07.15"_s);
    QVERIFY(m_prompts.shown.isEmpty());
    control<QPushButton>(dialog, u"close"_s)->click();
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(BusWindowsTest)
#include "tst_busui.moc"
