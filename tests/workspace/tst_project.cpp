#include "model/functionlist.h"
#include "model/groupnames.h"
#include "openhab/openhabgenerator.h"
#include "programfolder.h"
#include "programstack.h"
#include "workspace/project.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString demo = QStringLiteral(VARUNO_DEMO_DIR "/Demo");

// The changes a user makes to a project, each as one operation of it, after what the user did
// before it that is not saved (a mark for deletion).
struct Change
{
    const char* name;
    std::function<FileErrors(Project&)> run;
    std::function<void(Project&)> prepare = [](Project&) {};
};
const Change changes[] = {
    {"add",
     [](Project& p) {
         return p.addFunctions({FunctionEntry{.label = u"Flur"_s, .address = u"01.13"_s}.normalized()});
     }},
    {"replace",
     [](Project& p) {
         FunctionEntry row = p.functions().at(1);
         row.label = u"Neu"_s;
         return p.replaceFunction(1, row);
     }},
    {"remove marked", [](Project& p) { return p.removeChecked(); },
     [](Project& p) {
         FunctionEntry row = p.functions().at(0);
         row.checked = true;
         p.functions().replace(0, row);
     }},
    {"remove one", [](Project& p) { return p.removeFunction(2); }},
    {"exchange", [](Project& p) { return p.exchangeFunctions(0, 3); }},
    {"sort", [](Project& p) { return p.sortByLabel(); }},
    {"rename group",
     [](Project& p) {
         ProjectState state = p.state();
         const QString old = state.groups.constFirst();
         renameGroupInRows(state.rows, old, u"Neu"_s, state.groups);
         state.groups.first() = u"Neu"_s;
         return p.setGroups(state.groups, state.groupLabels, state.rows);
     }},
    {"replace the list", [](Project& p) { return p.setFunctions(p.functions().entries().mid(0, 3)); }},
    {"undo to an empty project", [](Project& p) { return p.restore({}); }},
};

const ServerSettings typedSettings{.address = u"10.0.0.9"_s,
                                   .port = u"20001"_s,
                                   .password = u"999"_s,
                                   .pollSeconds = u"60"_s,
                                   .uuid = u"the-uuid"_s,
                                   .secret = u"the-secret"_s,
                                   .hmac = true,
                                   .setTime = true};

// The changes of the project's settings, each after what it needs done before.
struct SettingsChange
{
    const char* name;
    std::function<FileErrors(Project&)> run;
    bool takesTypedSettings;
    bool restartPendingAfter;
    std::function<void(Project&)> prepare = [](Project&) {};
};
const SettingsChange settingsChanges[] = {
    {"server settings", [](Project& p) { return p.setServerSettings(typedSettings); }, true, true},
    {"restart queued", [](Project& p) { return p.restartQueued(); }, false, false,
     [](Project& p) { QVERIFY(p.setServerSettings(p.serverSettings()).isEmpty()); }},
};

} // namespace

// Every change of the project is saved at once, and a change whose save fails is not made at all:
// the list and the groups always show what the project's files hold.
class TstProject : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void changeIsSaved_data();
    void changeIsSaved();
    void failedSaveChangesNothing_data() { changeIsSaved_data(); }
    void failedSaveChangesNothing();
    void settingsChangeIsSaved_data();
    void settingsChangeIsSaved();
    void failedSettingsSaveChangesNothing_data() { settingsChangeIsSaved_data(); }
    void failedSettingsSaveChangesNothing();

private:
    QString projectDir() const { return m_stack->openHab().projectPath; }
    // The project as its files hold it now, read by a generator of its own; nothing when a file
    // could not be read back.
    struct Reloaded
    {
        Reloaded(const Language& language, const QString& configDir) : reader(language, configDir) {}
        OpenHabGenerator reader;
        Project project{reader};
    };
    std::unique_ptr<Reloaded> reload() const;

    std::unique_ptr<TestProgramStack> m_stack;
    std::unique_ptr<Project> m_project;
};

void TstProject::init()
{
    m_stack = std::make_unique<TestProgramStack>();
    QVERIFY(m_stack->folder().addProject(demo, u"Demo"_s));
    m_stack->start();
    m_project = std::make_unique<Project>(m_stack->openHab());
    QVERIFY(m_stack->startWorkspace().openSelectedProject(m_project->functions()).ok);
    QVERIFY(m_project->functions().count() > 3);
    QVERIFY(!m_stack->openHab().groupNames.isEmpty());
}

std::unique_ptr<TstProject::Reloaded> TstProject::reload() const
{
    auto read = std::make_unique<Reloaded>(m_stack->language(), m_stack->folder().configDir());
    read->reader.projectPath = projectDir();
    if (!read->reader.loadFiles(read->project.functions(), OpenHabGenerator::LoadMode::ReadOnly).isEmpty())
        return nullptr;
    return read;
}

void TstProject::cleanup()
{
    m_project.reset();
    m_stack.reset();
}

void TstProject::changeIsSaved_data()
{
    QTest::addColumn<int>("change");
    for (int i = 0; i < int(std::size(changes)); ++i)
        QTest::newRow(changes[i].name) << i;
}

void TstProject::changeIsSaved()
{
    QFETCH(int, change);
    changes[change].prepare(*m_project);
    const ProjectState before = m_project->state();

    QVERIFY(changes[change].run(*m_project).isEmpty());

    const ProjectState after = m_project->state();
    QVERIFY(!(after == before));
    const auto read = reload();
    QVERIFY(read);
    QCOMPARE(read->project.functions().entries(), after.rows);
    QCOMPARE(read->project.groupNames(), after.groups);
}

void TstProject::failedSaveChangesNothing()
{
    QFETCH(int, change);
    // A folder where a file of the save has to go: that file cannot be replaced, so none is.
    const QString rules = projectDir() + OpenHabGenerator::RulesFile;
    QVERIFY(QFile::remove(rules));
    QVERIFY(QDir().mkpath(rules + u"/blocked"_s));
    changes[change].prepare(*m_project);
    const ProjectState before = m_project->state();
    const QMap<QString, QByteArray> files = snapshot(projectDir());

    QVERIFY(!changes[change].run(*m_project).isEmpty());

    QCOMPARE(m_project->state(), before);
    QCOMPARE(m_project->functions().entries(), before.rows);
    QCOMPARE(snapshot(projectDir()), files);
}

void TstProject::settingsChangeIsSaved_data()
{
    QTest::addColumn<int>("change");
    for (int i = 0; i < int(std::size(settingsChanges)); ++i)
        QTest::newRow(settingsChanges[i].name) << i;
}

void TstProject::settingsChangeIsSaved()
{
    QFETCH(int, change);
    settingsChanges[change].prepare(*m_project);
    const ServerSettings before = m_project->serverSettings();

    QVERIFY(settingsChanges[change].run(*m_project).isEmpty());

    QCOMPARE(m_project->serverSettings(),
             settingsChanges[change].takesTypedSettings ? typedSettings : before);
    QCOMPARE(m_project->restartPending(), settingsChanges[change].restartPendingAfter);
    const auto read = reload();
    QVERIFY(read);
    QCOMPARE(read->project.serverSettings(), m_project->serverSettings());
    QCOMPARE(read->project.restartPending(), m_project->restartPending());
}

void TstProject::failedSettingsSaveChangesNothing()
{
    QFETCH(int, change);
    settingsChanges[change].prepare(*m_project);
    const ServerSettings before = m_project->serverSettings();
    const bool restartPending = m_project->restartPending();
    const QString cfg = projectDir() + OpenHabGenerator::CfgFile;
    QVERIFY(QFile::remove(cfg));
    QVERIFY(QDir().mkpath(cfg + u"/blocked"_s));
    const QMap<QString, QByteArray> files = snapshot(projectDir());

    QVERIFY(!settingsChanges[change].run(*m_project).isEmpty());

    QCOMPARE(m_project->serverSettings(), before);
    QCOMPARE(m_project->restartPending(), restartPending);
    QCOMPARE(snapshot(projectDir()), files);
}

QTEST_GUILESS_MAIN(TstProject)
#include "tst_project.moc"
