#include "control.h"
#include "modaldialog.h"
#include "model/functionlist.h"
#include "model/projectini.h"
#include "openhab/openhabgenerator.h"
#include "programfolder.h"
#include "scriptedprompts.h"
#include "ui/mainwindow.h"
#include "ui/newprojectdialog.h"
#include "ui/startup.h"
#include "ui/toggleswitch.h"
#include "undeletablefile.h"
#include "workspace/settings.h"
#include "workspace/workspace.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString demo = u"" VARUNO_DEMO_DIR "/Demo"_s;
const QString msgNoName = u"error: Bitte Projektname eingeben"_s;
const QString msgNoSerial = u"error: Bitte Seriennummer eingeben"_s;
const QString msgExists = u"error: Projekt bereits vorhanden"_s;
const QString msgInvalidName = u"error: Projekt konnte nicht angelegt werden. Ungültiger Projektname."_s;
const QString msgNotDeleted = u"error: Das Projekt konnte nicht gelöscht werden."_s;

QString askDelete(const QString& name)
{
    // Deleting asks with No as the button Enter presses.
    return u"confirm, default No: Wollen Sie das Projekt \""_s + name + u"\" wirklich löschen?"_s;
}

} // namespace

// The project dialog, opened from the main window's buttons as the user opens it. Two projects
// exist: Alpha (no SITEMAP, no serial) and Demo (serial, SITEMAP=1); Demo is open. Each test's steps
// run inside the dialog's modal loop; a dialog they leave open is closed after them.
class ProjectDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newModeChecksTheInput_data();
    void newModeChecksTheInput();
    void newProjectIsCreatedByTheMainWindow_data();
    void newProjectIsCreatedByTheMainWindow();
    void newProjectRefusedAfterTheDialog_data();
    void newProjectRefusedAfterTheDialog();
    void cancelCreatesNothing();
    void editShowsTheOpenProject_data();
    void editShowsTheOpenProject();
    void editChecksTheInput_data();
    void editChecksTheInput();
    void editSavesSerialAndLayout();
    void editRenames();
    void editRenameRefusedKeepsTheDialogOpen();
    void editClosedStoresNothing();
    void deleteAnsweredNo();
    void deleteAnsweredYes();
    void deleteFailureClosesTheDialog();
    void toggleCarriesOverToNewMode();

private:
    NewProjectDialog& dlg() { return m_startup->program().newProjectDialog(); }
    QLineEdit* field(const QString& name) { return control<QLineEdit>(dlg(), name); }
    QPushButton* button(const QString& name) { return control<QPushButton>(dlg(), name); }
    ToggleSwitch* sitemapByRooms() { return control<ToggleSwitch>(dlg(), u"sitemapByRooms"_s); }
    MainWindow& w() { return m_startup->mainWindow(); }
    QPushButton* mainButton(const QString& name) { return control<QPushButton>(w(), name); }
    Workspace& ws() { return *m_startup->program().workspace; }
    QString projectDir(const QString& name) const { return m_folder->projectsDir() + name + u'/'; }
    void open(const QString& name);
    // Presses the button of the main window that opens the dialog and runs steps while it is open.
    void press(QPushButton* button, const std::function<void()>& steps);
    void type(const QString& name, const QString& serial);

    std::unique_ptr<TestProgramFolder> m_folder;
    ScriptedPrompts m_prompts;
    std::unique_ptr<Startup> m_startup;
};

void ProjectDialogTest::init()
{
    m_folder = std::make_unique<TestProgramFolder>();
    QVERIFY(m_folder->addProject(demo, u"Demo"_s));
    QVERIFY(m_folder->addProject(demo, u"Alpha"_s));
    QVERIFY(QFile::remove(projectDir(u"Alpha"_s) + u"project.ini"_s));
    QVERIFY(!Settings(m_folder->configDir() + u"settings.ini"_s).setLanguage(u"Deutsch"_s));
    QVERIFY(!Settings(m_folder->configDir() + u"settings.ini"_s).setLastProject(u"Demo"_s));
    m_prompts.reset();
    m_startup = std::make_unique<Startup>(m_folder->path(), m_prompts);
    w().show();
    QCOMPARE(m_startup->program().openHab.projectName, u"Demo"_s);
}

void ProjectDialogTest::cleanup()
{
    QVERIFY2(m_prompts.allAnswered(), "an answer was queued but never asked for");
    m_startup.reset();
    m_folder.reset();
}

void ProjectDialogTest::open(const QString& name)
{
    const int index = control<QComboBox>(w(), u"project"_s)->findText(name);
    control<QComboBox>(w(), u"project"_s)->setCurrentIndex(index);
    emit control<QComboBox>(w(), u"project"_s)->activated(index);
    QCOMPARE(m_startup->program().openHab.projectName, name);
}

void ProjectDialogTest::press(QPushButton* button, const std::function<void()>& steps)
{
    whileModal(
        dlg(), [button] { button->click(); },
        [this, steps] {
            QVERIFY(dlg().isVisible());
            steps();
        });
    QVERIFY(!dlg().isVisible());
}

void ProjectDialogTest::type(const QString& name, const QString& serial)
{
    field(u"name"_s)->setText(name);
    field(u"serial"_s)->setText(serial);
}

void ProjectDialogTest::newModeChecksTheInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("shown");

    QTest::newRow("both empty") << QString() << QString() << msgNoName;
    QTest::newRow("serial only") << QString() << u"VAR-1"_s << msgNoName;
    QTest::newRow("name only") << u"Haus"_s << QString() << msgNoSerial;
}

void ProjectDialogTest::newModeChecksTheInput()
{
    QFETCH(QString, name);
    QFETCH(QString, serial);
    QFETCH(QString, shown);

    press(mainButton(u"newProject"_s), [&] {
        type(name, serial);
        button(u"create"_s)->click();
        QVERIFY(dlg().isVisible());
        QCOMPARE(field(u"name"_s)->text(), name);
        QCOMPARE(field(u"serial"_s)->text(), serial);
        button(u"cancel"_s)->click();
    });
    QCOMPARE(m_prompts.shown, QStringList{shown});
    QCOMPARE(ws().projects(), (QStringList{u"Alpha"_s, u"Demo"_s}));
}

void ProjectDialogTest::newProjectIsCreatedByTheMainWindow_data()
{
    QTest::addColumn<bool>("byRooms");
    QTest::addColumn<QByteArray>("sitemap");

    QTest::newRow("by kind") << false << QByteArray("1");
    QTest::newRow("by rooms") << true << QByteArray("2");
}

void ProjectDialogTest::newProjectIsCreatedByTheMainWindow()
{
    QFETCH(bool, byRooms);
    QFETCH(QByteArray, sitemap);

    press(mainButton(u"newProject"_s), [&] {
        QCOMPARE(dlg().windowTitle(), u"Neues Projekt"_s);
        QVERIFY(button(u"create"_s)->isVisible() && button(u"cancel"_s)->isVisible());
        QVERIFY(!button(u"save"_s)->isVisible() && !button(u"delete"_s)->isVisible());
        type(u"Ferienhaus"_s, u"VAR-0042"_s);
        sitemapByRooms()->setChecked(byRooms);
        button(u"create"_s)->click();
    });
    QVERIFY(m_prompts.shown.isEmpty());
    QCOMPARE(ws().projects(), (QStringList{u"Alpha"_s, u"Demo"_s, u"Ferienhaus"_s}));
    QCOMPARE(control<QComboBox>(w(), u"project"_s)->currentText(), u"Ferienhaus"_s);
    QCOMPARE(m_startup->program().openHab.projectName, u"Ferienhaus"_s);
    QCOMPARE(readBytes(projectDir(u"Ferienhaus"_s) + u"project.ini"_s),
             "[CFG]\r\nSERIAL=VAR-0042\r\nSITEMAP=" + sitemap + "\r\n");
}

// Only emptiness is judged in the dialog; the creation refuses the rest after it closed.
void ProjectDialogTest::newProjectRefusedAfterTheDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    QTest::newRow("existing") << u"Alpha"_s << msgExists;
    QTest::newRow("unusable") << u"Haus: neu?"_s << msgInvalidName;
}

void ProjectDialogTest::newProjectRefusedAfterTheDialog()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);

    press(mainButton(u"newProject"_s), [&] {
        type(name, u"VAR-1"_s);
        button(u"create"_s)->click();
        QVERIFY(!dlg().isVisible());
        QVERIFY(m_prompts.shown.isEmpty());
    });
    QCOMPARE(m_prompts.shown, QStringList{shown});
    QCOMPARE(ws().projects(), (QStringList{u"Alpha"_s, u"Demo"_s}));
    QCOMPARE(ws().selectedProject(), u"Demo"_s);
}

void ProjectDialogTest::cancelCreatesNothing()
{
    press(mainButton(u"newProject"_s), [this] {
        type(u"Ferienhaus"_s, u"VAR-0042"_s);
        button(u"cancel"_s)->click();
    });
    QVERIFY(m_prompts.shown.isEmpty());
    QCOMPARE(ws().projects(), (QStringList{u"Alpha"_s, u"Demo"_s}));

    // Opening it again starts empty, although the last opening was cancelled with input.
    press(mainButton(u"newProject"_s), [this] {
        QVERIFY(field(u"name"_s)->text().isEmpty());
        QVERIFY(field(u"serial"_s)->text().isEmpty());
    });
}

void ProjectDialogTest::editShowsTheOpenProject_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QByteArray>("projectIni");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("byRooms");

    QTest::newRow("no project.ini") << u"Alpha"_s << QByteArray() << QString() << false;
    QTest::newRow("no SITEMAP") << u"Alpha"_s << QByteArray("[CFG]\r\nSERIAL=VAR-7\r\n") << u"VAR-7"_s
                                << false;
    QTest::newRow("SITEMAP 1") << u"Demo"_s << QByteArray() << u"VAR-DEMO-0001"_s << false;
    QTest::newRow("SITEMAP 2") << u"Alpha"_s << QByteArray("[CFG]\r\nSITEMAP=2\r\n") << QString() << true;
    QTest::newRow("SITEMAP 0") << u"Alpha"_s << QByteArray("[CFG]\r\nSITEMAP=0\r\n") << QString() << true;
}

void ProjectDialogTest::editShowsTheOpenProject()
{
    QFETCH(QString, project);
    QFETCH(QByteArray, projectIni);
    QFETCH(QString, serial);
    QFETCH(bool, byRooms);

    if (!projectIni.isEmpty())
        QVERIFY(writeBytes(projectDir(project) + u"project.ini"_s, projectIni));
    open(project);
    // The toggle starts in the other state, so the dialog has to set it.
    sitemapByRooms()->setChecked(!byRooms);

    press(mainButton(u"editProject"_s), [&] {
        QCOMPARE(dlg().windowTitle(), u"Projekt bearbeiten"_s);
        QVERIFY(button(u"save"_s)->isVisible() && button(u"delete"_s)->isVisible() &&
                button(u"cancel"_s)->isVisible());
        QVERIFY(!button(u"create"_s)->isVisible());
        // Abbrechen stands where it stands in the new mode, deleting apart from it.
        QVERIFY(button(u"delete"_s)->x() < button(u"save"_s)->x() &&
                button(u"save"_s)->x() < button(u"cancel"_s)->x());
        QCOMPARE(field(u"name"_s)->text(), project);
        QCOMPARE(field(u"serial"_s)->text(), serial);
        QCOMPARE(sitemapByRooms()->isChecked(), byRooms);
        QCOMPARE(sitemapByRooms()->caption(),
                 byRooms ? u"gruppieren nach Räumen/Gruppen"_s : u"gruppieren nach Schalter-Art"_s);
    });
}

void ProjectDialogTest::editChecksTheInput_data()
{
    newModeChecksTheInput_data();
}

void ProjectDialogTest::editChecksTheInput()
{
    QFETCH(QString, name);
    QFETCH(QString, serial);
    QFETCH(QString, shown);
    const QByteArray projectIni = readBytes(projectDir(u"Demo"_s) + u"project.ini"_s);

    press(mainButton(u"editProject"_s), [&] {
        type(name, serial);
        button(u"save"_s)->click();
        QVERIFY(dlg().isVisible());
    });
    QCOMPARE(m_prompts.shown, QStringList{shown});
    QCOMPARE(readBytes(projectDir(u"Demo"_s) + u"project.ini"_s), projectIni);
}

void ProjectDialogTest::editSavesSerialAndLayout()
{
    const QString sitemap = projectDir(u"Demo"_s) + u"bticino.sitemap"_s;
    const QByteArray kindFrame = "Frame label=\"Lichter/Schalter\"";
    QVERIFY(readBytes(sitemap).contains(kindFrame));
    press(mainButton(u"editProject"_s), [this] {
        field(u"serial"_s)->setText(u"VAR-NEU"_s);
        sitemapByRooms()->setChecked(true);
        button(u"save"_s)->click();
        QVERIFY(!dlg().isVisible());
    });

    QVERIFY(m_prompts.shown.isEmpty());
    const ProjectIni projectIni(projectDir(u"Demo"_s));
    QCOMPARE(projectIni.serial(), u"VAR-NEU"_s);
    QVERIFY(projectIni.groupByRooms());
    QCOMPARE(projectIni.ip(), u"127.0.0.1"_s);
    QCOMPARE(ws().projects(), (QStringList{u"Alpha"_s, u"Demo"_s}));
    QCOMPARE(control<QComboBox>(w(), u"project"_s)->currentText(), u"Demo"_s);
    // The sitemap takes the new layout at once: frames by rooms and groups, none by kind.
    QVERIFY(!readBytes(sitemap).contains(kindFrame));
    QVERIFY(readBytes(sitemap).contains("Frame label="));
}

void ProjectDialogTest::editRenames()
{
    const int rows = w().items().count();
    press(mainButton(u"editProject"_s), [this] {
        field(u"name"_s)->setText(u"Zuhause"_s);
        button(u"save"_s)->click();
    });
    QVERIFY(m_prompts.shown.isEmpty());
    QVERIFY(!QFileInfo::exists(projectDir(u"Demo"_s)));
    QCOMPARE(ProjectIni(projectDir(u"Zuhause"_s)).serial(), u"VAR-DEMO-0001"_s);
    QCOMPARE(ws().projects(), (QStringList{u"Alpha"_s, u"Zuhause"_s}));
    QCOMPARE(control<QComboBox>(w(), u"project"_s)->currentText(), u"Zuhause"_s);
    QCOMPARE(m_startup->program().openHab.projectPath, projectDir(u"Zuhause"_s));
    QCOMPARE(w().items().count(), rows);
    // The sitemap takes the new name at once.
    QVERIFY(readBytes(projectDir(u"Zuhause"_s) + u"bticino.sitemap"_s)
                .startsWith("sitemap bticino label=\"Zuhause\""));
}

void ProjectDialogTest::editRenameRefusedKeepsTheDialogOpen()
{
    press(mainButton(u"editProject"_s), [this] {
        field(u"name"_s)->setText(u"Alpha"_s);
        field(u"serial"_s)->setText(u"VAR-NEU"_s);
        button(u"save"_s)->click();
        QVERIFY(dlg().isVisible());
        QCOMPARE(field(u"name"_s)->text(), u"Alpha"_s);
    });
    QCOMPARE(m_prompts.shown, QStringList{msgExists});
    QCOMPARE(ProjectIni(projectDir(u"Demo"_s)).serial(), u"VAR-DEMO-0001"_s);
    QCOMPARE(ws().projects(), (QStringList{u"Alpha"_s, u"Demo"_s}));
}

void ProjectDialogTest::editClosedStoresNothing()
{
    const QByteArray projectIni = readBytes(projectDir(u"Demo"_s) + u"project.ini"_s);
    press(mainButton(u"editProject"_s), [this] {
        type(u"Zuhause"_s, u"VAR-NEU"_s);
        sitemapByRooms()->setChecked(true);
        dlg().close();
    });

    QCOMPARE(readBytes(projectDir(u"Demo"_s) + u"project.ini"_s), projectIni);
    QCOMPARE(ws().projects(), (QStringList{u"Alpha"_s, u"Demo"_s}));
}

void ProjectDialogTest::deleteAnsweredNo()
{
    m_prompts.queueNo();
    press(mainButton(u"editProject"_s), [this] {
        button(u"delete"_s)->click();
        QVERIFY(dlg().isVisible());
    });
    QCOMPARE(m_prompts.shown, QStringList{askDelete(u"Demo"_s)});
    QVERIFY(QFileInfo::exists(projectDir(u"Demo"_s) + u"bticino.items"_s));
    QCOMPARE(ws().projects(), (QStringList{u"Alpha"_s, u"Demo"_s}));
}

void ProjectDialogTest::deleteAnsweredYes()
{
    m_prompts.queueYes();
    press(mainButton(u"editProject"_s), [this] {
        button(u"delete"_s)->click();
        QVERIFY(!dlg().isVisible());
    });

    QCOMPARE(m_prompts.shown, QStringList{askDelete(u"Demo"_s)});
    QVERIFY(!QFileInfo::exists(projectDir(u"Demo"_s)));
    QCOMPARE(ws().projects(), QStringList{u"Alpha"_s});
    QCOMPARE(control<QComboBox>(w(), u"project"_s)->currentText(), u"Alpha"_s);
    QCOMPARE(m_startup->program().openHab.projectName, u"Alpha"_s);
}

void ProjectDialogTest::deleteFailureClosesTheDialog()
{
    const QString held = projectDir(u"Demo"_s) + u"backup/held.txt"_s;
    QVERIFY(writeBytes(held, "x"));
    UndeletableFile guard(held);
    if (!guard.isActive())
        QSKIP("no way to make a file undeletable here");

    m_prompts.queueYes();
    press(mainButton(u"editProject"_s), [this] { button(u"delete"_s)->click(); });
    QCOMPARE(m_prompts.shown, (QStringList{askDelete(u"Demo"_s), msgNotDeleted}));
    QCOMPARE(ws().projects(), (QStringList{u"Alpha"_s, u"Demo"_s}));
    QCOMPARE(ws().selectedProject(), u"Demo"_s);
}

// The toggle keeps the state of the last opening: after editing a project grouped by rooms, a new
// project starts grouped by rooms too.
void ProjectDialogTest::toggleCarriesOverToNewMode()
{
    QVERIFY(writeBytes(projectDir(u"Alpha"_s) + u"project.ini"_s, "[CFG]\r\nSITEMAP=2\r\n"));
    open(u"Alpha"_s);
    press(mainButton(u"editProject"_s), [this] { QVERIFY(sitemapByRooms()->isChecked()); });

    press(mainButton(u"newProject"_s), [this] {
        QVERIFY(sitemapByRooms()->isChecked());
        type(u"Neubau"_s, u"VAR-9"_s);
        button(u"create"_s)->click();
    });
    QVERIFY(sitemapByRooms()->isChecked());
    QVERIFY(ProjectIni(projectDir(u"Neubau"_s)).groupByRooms());
}

QTEST_MAIN(ProjectDialogTest)
#include "tst_newprojectdialog.moc"
