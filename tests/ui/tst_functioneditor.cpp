#include "bus/busaddress.h"
#include "control.h"
#include "modaldialog.h"
#include "model/functionlist.h"
#include "model/functionvocabulary.h"
#include "model/language.h"
#include "openhab/openhabgenerator.h"
#include "programfolder.h"
#include "programstack.h"
#include "scriptedprompts.h"
#include "ui/devicebox.h"
#include "ui/functioneditor.h"
#include "ui/groupeditor.h"
#include "ui/program.h"
#include "ui/toggleswitch.h"
#include "voiceword.h"
#include "workspace/project.h"
#include "workspace/workspace.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString demo = QStringLiteral(VARUNO_DEMO_DIR "/Demo");
const QStringList savedFiles = {u"bticino.items"_s, u"openhabcloud.cfg"_s, u"bticino.rules"_s,
                                u"bticino.sitemap"_s};
// Rows of the demo project.
constexpr int kueche = 0;
constexpr int terrasse = 1;
constexpr int kinderzimmer = 6;
constexpr int markise = 7;
constexpr int szeneAbend = 8;
constexpr int erdgeschossScene = 11;
constexpr int demoRows = 14;

QStringList aliases(const FunctionList& lv)
{
    QStringList result;
    for (const FunctionEntry& entry : lv.entries())
        result << entry.alias;
    return result;
}

// The texts of the list's entries in the check state, or of all of them.
QStringList entryTexts(const QListWidget* list, std::optional<Qt::CheckState> state = std::nullopt)
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row) {
        if (!state || list->item(row)->checkState() == *state)
            result << list->item(row)->text();
    }
    return result;
}

} // namespace

// The demo project opened through the workspace, and the function editor with the group editor
// beside it, as the program creates them.
class FunctionEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addSwitch();
    void addStartsFromTheDefaults();
    void blindVoiceAssistant_data();
    void blindVoiceAssistant();
    void voiceHint_data();
    void voiceHint();
    void keyLimits_data();
    void keyLimits();
    void addressKindPlaceholders();
    void generalStoresZero();
    void labelRules_data();
    void labelRules();
    void savingAnUnchangedRowKeepsIt_data();
    void savingAnUnchangedRowKeepsIt();
    void editMarksExactGroupNames();
    void groupsShowTheirLabels();
    void sceneWhoseGroupVanished();
    void sceneGroupExactSpellingFirst_data();
    void sceneGroupExactSpellingFirst();
    void individualScene_data();
    void individualScene();
    void scenarioKindsFollowTheSetting_data();
    void scenarioKindsFollowTheSetting();
    void aliasesRenumberedAfterADelete();
    void groupEditorChangesReachTheEditor();
    void sceneKeepsItsGroupAcrossTheGroupEditor();
    void groupEditorAddsACaseVariant();
    void leavingWithoutSavingChangesNothing_data();
    void leavingWithoutSavingChangesNothing();
    void enterSaves();
    void saveFailureIsShown();
    void sessionLeavesWhatTheGeneratorWrites();

private:
    // Creates the workspace and the two dialogs and opens the demo project.
    void start();
    // Runs open (doAdd or doEdit) while script acts on the shown editor; a script that leaves the
    // editor open (a failed check) cancels it, so no test waits for a window.
    void add(const std::function<void()>& script);
    void edit(int row, const std::function<void()>& script);
    void check(const QString& group);
    QToolButton* kindButton(int kind) const;
    QToolButton* kindButton(const QString& name) const { return control<QToolButton>(*m_item, name); }
    QLineEdit* field(const QString& name) const { return control<QLineEdit>(*m_item, name); }
    QPushButton* button(const QString& name) const { return control<QPushButton>(*m_item, name); }
    QComboBox* choice(const QString& name) const { return control<QComboBox>(*m_item, name); }
    ToggleSwitch* toggle(const QString& name) const { return control<ToggleSwitch>(*m_item, name); }
    QListWidget* groupList() const { return control<QListWidget>(*m_item, u"groups"_s); }
    QString projectFile(const QString& name) const { return m_stack->openHab().projectPath + name; }
    QMap<QString, QByteArray> files() const;
    QString items() const { return QString::fromUtf8(readBytes(projectFile(u"bticino.items"_s))); }

    std::unique_ptr<TestProgramStack> m_stack;
    std::unique_ptr<Program> m_program;
    // The program's editors; it keeps them, as there is no main window.
    FunctionEditor* m_item = nullptr;
    GroupEditor* m_groups = nullptr;
    ScriptedPrompts m_prompts;
    std::unique_ptr<Project> m_project;
    FunctionList& lv() { return m_project->functions(); }
};

void FunctionEditorTest::init()
{
    m_prompts.reset();
    m_stack = std::make_unique<TestProgramStack>();
    QVERIFY(m_stack->folder().isValid());
    QVERIFY(m_stack->folder().addProject(demo, u"Demo"_s));
    start();
}

void FunctionEditorTest::start()
{
    m_item = nullptr;
    m_groups = nullptr;
    m_program.reset();
    m_stack->start();
    m_project = std::make_unique<Project>(m_stack->openHab());
    QVERIFY(m_stack->startWorkspace().openSelectedProject(lv()).ok);
    QCOMPARE(lv().count(), demoRows);
    // The demo's files are hand-written; from here on they are the generator's.
    QVERIFY(m_stack->openHab().saveItems(lv().entries()).isEmpty());

    m_program = std::make_unique<Program>(m_stack->openHab(), m_stack->language(), m_prompts);
    m_program->workspace = &m_stack->workspace();
    m_program->project = m_project.get();
    m_item = &m_program->functionEditor();
    m_groups = &m_program->groupEditor();
}

void FunctionEditorTest::cleanup()
{
    QVERIFY2(m_prompts.allAnswered(), "an answer was queued but never asked for");
    m_item = nullptr;
    m_groups = nullptr;
    m_program.reset();
    m_stack.reset();
    m_project.reset();
}

void FunctionEditorTest::add(const std::function<void()>& script)
{
    whileModal(
        *m_item, [this] { m_item->doAdd(*m_project); }, script);
}

void FunctionEditorTest::edit(int row, const std::function<void()>& script)
{
    whileModal(
        *m_item, [this, row] { m_item->doEdit(row, *m_project); }, script);
}

void FunctionEditorTest::check(const QString& group)
{
    const QList<QListWidgetItem*> found = groupList()->findItems(group, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(group));
    found.constFirst()->setCheckState(Qt::Checked);
}

QToolButton* FunctionEditorTest::kindButton(int kind) const
{
    // In the order of FunctionEntry::Kind.
    static const QString names[] = {u"switchKind"_s, u"dimmerKind"_s,   u"blindKind"_s,
                                    u"cenKind"_s,    u"scenarioKind"_s, u"groupSceneKind"_s};
    return kindButton(names[kind]);
}

QMap<QString, QByteArray> FunctionEditorTest::files() const
{
    QMap<QString, QByteArray> result;
    for (const QString& name : savedFiles)
        result.insert(name, readBytes(projectFile(name)));
    return result;
}

void FunctionEditorTest::addSwitch()
{
    QString title;
    add([&] {
        title = control<QLabel>(*m_item, u"title"_s)->text();
        kindButton(u"switchKind"_s)->click();
        field(u"label"_s)->setText(u"Küche"_s);
        field(u"address"_s)->setText(u"1.12"_s);
        toggle(u"voice"_s)->setChecked(true);
        check(u"Erdgeschoss"_s);
        button(u"save"_s)->click();
        QVERIFY(!m_item->isVisible());
    });

    QCOMPARE(title, u"Neue Funktion"_s);
    QVERIFY(m_prompts.shown.isEmpty());
    QCOMPARE(lv().count(), demoRows + 1);
    const FunctionEntry& row = lv().at(demoRows);
    QCOMPARE(row.kind, int(FunctionEntry::Switch));
    QCOMPARE(row.label, u"Küche"_s);
    QCOMPARE(row.address, u"01.12"_s);
    QCOMPARE(row.voice, FunctionEntry::Voice::On);
    QCOMPARE(row.groups, QStringList{u"Erdgeschoss"_s});
    QCOMPARE(row.key, QString());
    QCOMPARE(row.alias, u"SWITCH_15"_s);
    QCOMPARE(field(u"address"_s)->text(), u"01.12"_s);
    QVERIFY(items().contains(u"Switch SWITCH_15 \"Küche\" <light> (Erdgeschoss) [\"Lighting\"] "
                             "{bticino=\"if=webserver;who=1;what=0;where=0112\"}\r\n"_s));
}

void FunctionEditorTest::addStartsFromTheDefaults()
{
    add([&] {
        kindButton(u"blindKind"_s)->click();
        field(u"label"_s)->setText(u"Markise"_s);
        field(u"address"_s)->setText(u"2.1"_s);
        toggle(u"home"_s)->setChecked(true);
        button(u"save"_s)->click();
    });
    bool fresh = false;
    add([&] {
        fresh = field(u"label"_s)->text().isEmpty() && field(u"address"_s)->text() == u"0.0"_s &&
                field(u"key"_s)->text().isEmpty() && choice(u"addressKind"_s)->currentIndex() == 0 &&
                choice(u"bus"_s)->currentIndex() == 0 && entryTexts(groupList(), Qt::Checked).isEmpty();
        // Not the blind with Siri/Home that was added before.
        QCOMPARE(m_item->kind(), int(FunctionEntry::Switch));
        QVERIFY(toggle(u"voice"_s)->isChecked());
        QVERIFY(!toggle(u"home"_s)->isChecked());
        QVERIFY(!toggle(u"reverse"_s)->isChecked());
    });
    QVERIFY(fresh);
    QCOMPARE(lv().at(demoRows).voice, FunctionEntry::Voice::Home);
}

void FunctionEditorTest::blindVoiceAssistant_data()
{
    QTest::addColumn<bool>("voice");
    QTest::addColumn<bool>("home");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("homeShown");
    QTest::addColumn<QString>("companion");

    QTest::newRow("Siri/Home") << true << true << u"Siri/Home"_s << true
                               << u"Switch AUTO_15_HOME \"Markise\" <rollershutter> [\"Switchable\"]"_s;
    QTest::newRow("Alexa") << true << false << u"Alexa"_s << true
                           << u"Dimmer AUTO_15_ALEXA \"Markise\" <rollershutter> [\"Switchable\"]"_s;
    QTest::newRow("no voice control") << false << true << QString() << false << QString();
}

void FunctionEditorTest::blindVoiceAssistant()
{
    QFETCH(bool, voice);
    QFETCH(bool, home);
    QFETCH(QString, stored);
    QFETCH(bool, homeShown);
    QFETCH(QString, companion);

    bool shown = false;
    add([&] {
        kindButton(u"blindKind"_s)->click();
        field(u"label"_s)->setText(u"Markise"_s);
        field(u"address"_s)->setText(u"2.1"_s);
        toggle(u"home"_s)->setChecked(home);
        toggle(u"voice"_s)->setChecked(voice);
        shown = toggle(u"home"_s)->isVisible();
        button(u"save"_s)->click();
    });

    QCOMPARE(shown, homeShown);
    QCOMPARE(lv().at(demoRows).voice, voiceOf(stored));
    QCOMPARE(lv().at(demoRows).alias, u"AUTO_15"_s);
    const QString text = items();
    QVERIFY(text.contains(u"Rollershutter AUTO_15 \"Markise\" <rollershutter> "
                          "{bticino=\"if=webserver;who=2;what=0;where=21\"}\r\n"_s +
                          companion));
    QCOMPARE(text.contains(u"AUTO_15_"_s), !companion.isEmpty());
}

void FunctionEditorTest::voiceHint_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("home");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("homeShown");

    const QString de = u"Deutsch"_s;
    QTest::newRow("switch") << de << 0 << false << u"\"Alexa, Flur EG ein-/ausschalten\""_s << false;
    QTest::newRow("dimmer") << de << 1 << false << u"\"Alexa, Flur EG auf 50%\""_s << false;
    QTest::newRow("blind, Alexa") << de << 2 << false << u"\"Alexa, fahre Flur EG hoch/runter\""_s << true;
    QTest::newRow("blind, Siri") << de << 2 << true << u"\"Hey Siri, schalte Flur EG ein/aus\""_s << true;
    QTest::newRow("CEN scene") << de << 3 << false << u"\"Alexa, führe Flur EG aus\""_s << false;
    QTest::newRow("scenario module") << de << 4 << true << u"\"Alexa, führe Flur EG aus\""_s << false;
    QTest::newRow("individual scene")
        << de << 5 << false << u"\"Alexa, Flur EG ein-/ausschalten\""_s << false;
    QTest::newRow("English") << u"English"_s << 2 << true << u"\"Hey Siri, turn Flur EG on/off\""_s << true;
}

// The example command carries one pair of quotes, however the catalogue holds the text.
void FunctionEditorTest::voiceHint()
{
    QFETCH(QString, language);
    QFETCH(int, kind);
    QFETCH(bool, home);
    QFETCH(QString, hint);
    QFETCH(bool, homeShown);

    m_stack->language().loadLanguage(language);
    add([&] {
        toggle(u"home"_s)->setChecked(home);
        kindButton(kind)->click();
        QCOMPARE(m_item->kind(), kind);
        QTest::keyClicks(field(u"label"_s), u"Flur EG"_s);
        QCOMPARE(control<QLabel>(*m_item, u"voiceHint"_s)->text(), hint);
        QVERIFY(control<QLabel>(*m_item, u"voiceHint"_s)->isVisible());
        QCOMPARE(toggle(u"home"_s)->isVisible(), homeShown);
        toggle(u"voice"_s)->setChecked(false);
        QVERIFY(!control<QLabel>(*m_item, u"voiceHint"_s)->isVisible());
        QVERIFY(!toggle(u"home"_s)->isVisible());
    });
}

void FunctionEditorTest::keyLimits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("cen");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("stored");

    const QString cenLimits = u"Szenarien-Taste muss zwischen 1 und 99 liegen!"_s;
    const QString moduleLimits = u"Szenarien-Taste muss zwischen 1 und 16 liegen!"_s;
    QTest::newRow("CEN key 0") << 3 << u"0"_s << 0 << cenLimits << QString();
    QTest::newRow("CEN key 100") << 3 << u"100"_s << 0 << cenLimits << QString();
    QTest::newRow("CEN key empty") << 3 << QString() << 0 << cenLimits << QString();
    QTest::newRow("CEN key 99") << 3 << u"99"_s << 0 << QString() << u"99"_s;
    QTest::newRow("CEN+ short") << 3 << u"5"_s << 1 << QString() << u"5 (+)"_s;
    QTest::newRow("CEN+ long") << 3 << u"5"_s << 2 << QString() << u"5 (++)"_s;
    QTest::newRow("scenario 17") << 4 << u"17"_s << 0 << moduleLimits << QString();
    QTest::newRow("scenario 16") << 4 << u"16"_s << 0 << QString() << u"16"_s;
}

void FunctionEditorTest::keyLimits()
{
    QFETCH(int, kind);
    QFETCH(QString, key);
    QFETCH(int, cen);
    QFETCH(QString, error);
    QFETCH(QString, stored);

    bool stayedOpen = false;
    add([&] {
        (kind == 3 ? kindButton(u"cenKind"_s) : kindButton(u"scenarioKind"_s))->click();
        QVERIFY(field(u"key"_s)->isVisible());
        QCOMPARE(choice(u"cenVariant"_s)->isVisible(), kind == 3);
        field(u"label"_s)->setText(u"Szene"_s);
        field(u"address"_s)->setText(u"1.15"_s);
        field(u"key"_s)->setText(key);
        choice(u"cenVariant"_s)->setCurrentIndex(cen);
        button(u"save"_s)->click();
        stayedOpen = m_item->isVisible();
    });

    QCOMPARE(stayedOpen, !error.isEmpty());
    if (!error.isEmpty()) {
        QCOMPARE(m_prompts.shown, QStringList{u"error: "_s + error});
        QCOMPARE(lv().count(), demoRows);
        return;
    }
    QVERIFY(m_prompts.shown.isEmpty());
    QCOMPARE(Vocabulary::keyText(lv().at(demoRows)), stored);
    QCOMPARE(lv().at(demoRows).address, u"01.15"_s);
}

// Switching the address kind swaps the placeholders 0.0 and 0; General hides the field. A kind
// with point-to-point only selects it, and it stays selected when the kind changes back.
void FunctionEditorTest::addressKindPlaceholders()
{
    add([&] {
        kindButton(u"switchKind"_s)->click();
        QCOMPARE(choice(u"addressKind"_s)->count(), 4);
        QCOMPARE(choice(u"addressKind"_s)->itemText(2), u"Gruppe (GR)"_s);
        choice(u"addressKind"_s)->setCurrentIndex(1);
        QCOMPARE(field(u"address"_s)->text(), u"0"_s);
        choice(u"addressKind"_s)->setCurrentIndex(0);
        QCOMPARE(field(u"address"_s)->text(), u"0.0"_s);
        choice(u"addressKind"_s)->setCurrentIndex(2);
        QCOMPARE(field(u"address"_s)->text(), u"0"_s);
        field(u"address"_s)->setText(u"12"_s);
        choice(u"addressKind"_s)->setCurrentIndex(0);
        QCOMPARE(field(u"address"_s)->text(), u"12"_s);
        field(u"address"_s)->setText(u"0"_s);
        choice(u"addressKind"_s)->setCurrentIndex(2);

        kindButton(u"cenKind"_s)->click();
        QCOMPARE(choice(u"addressKind"_s)->count(), 1);
        QCOMPARE(choice(u"addressKind"_s)->currentIndex(), 0);
        QCOMPARE(field(u"address"_s)->text(), u"0.0"_s);
        kindButton(u"dimmerKind"_s)->click();
        QCOMPARE(choice(u"addressKind"_s)->count(), 4);
        QCOMPARE(choice(u"addressKind"_s)->currentIndex(), 0);

        choice(u"addressKind"_s)->setCurrentIndex(3);
        QVERIFY(!field(u"address"_s)->isVisible());
        choice(u"addressKind"_s)->setCurrentIndex(1);
        QVERIFY(field(u"address"_s)->isVisible());
    });
}

void FunctionEditorTest::generalStoresZero()
{
    add([&] {
        kindButton(u"switchKind"_s)->click();
        field(u"label"_s)->setText(u"Alles"_s);
        field(u"address"_s)->setText(u"7.7"_s);
        choice(u"addressKind"_s)->setCurrentIndex(3);
        choice(u"bus"_s)->setCurrentIndex(3);
        button(u"save"_s)->click();
    });

    QCOMPARE(Vocabulary::addressText(lv().at(demoRows)), u"0 (3)"_s);
    QVERIFY(items().contains(
        u"\"Alles\" <light> [\"Lighting\"] {bticino=\"if=webserver;who=1;what=0;where=0#4#03\"}"_s));
}

void FunctionEditorTest::labelRules_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("stored");

    const QString noQuotes =
        u"Bezeichnung darf weder Anführungszeichen (\") noch Backslash (\\) enthalten!"_s;
    const QString empty = u"Bezeichnung darf nicht leer sein!"_s;
    QTest::newRow("double quote") << u"Flur \"EG\""_s << noQuotes << QString();
    QTest::newRow("backslash") << u"Flur\\EG"_s << noQuotes << QString();
    QTest::newRow("empty") << QString() << empty << QString();
    QTest::newRow("blanks only") << u"   "_s << QString() << u"   "_s;
    QTest::newRow("single quote and brackets") << u"Flur 'EG' (Süd)"_s << QString() << u"Flur 'EG' (Süd)"_s;
    // The label is judged as it will be stored, without the temperature format.
    QTest::newRow("only a temperature format") << u" %.1f C"_s << empty << QString();
    QTest::newRow("only a nested temperature format") << u" %.1 %.1f Cf C"_s << empty << QString();
    QTest::newRow("nested temperature format") << u"a %.1f %.1f C C"_s << QString() << u"a"_s;
}

void FunctionEditorTest::labelRules()
{
    QFETCH(QString, label);
    QFETCH(QString, error);
    QFETCH(QString, stored);

    const QMap<QString, QByteArray> before = files();
    add([&] {
        kindButton(u"switchKind"_s)->click();
        field(u"label"_s)->setText(label);
        field(u"address"_s)->setText(u"1.12"_s);
        button(u"save"_s)->click();
        QCOMPARE(m_item->isVisible(), !error.isEmpty());
        QCOMPARE(field(u"label"_s)->text(), label);
    });

    if (error.isEmpty()) {
        QCOMPARE(lv().at(demoRows).label, stored);
        return;
    }
    QCOMPARE(m_prompts.shown, QStringList{u"error: "_s + error});
    QCOMPARE(lv().count(), demoRows);
    QCOMPARE(files(), before);
}

void FunctionEditorTest::savingAnUnchangedRowKeepsIt_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shownAddress");
    QTest::addColumn<int>("shownAddressKind");
    QTest::addColumn<QString>("storedAddress");

    // A light point shows in the form the list shows and the file holds.
    QTest::newRow("switch") << 0 << u"01.12"_s << 0 << u"01.12"_s;
    QTest::newRow("switch, one-digit parts") << 2 << u"03.01"_s << 0 << u"03.01"_s;
    QTest::newRow("dimmer on a local bus") << 4 << u"1.5"_s << 0 << u"1.5"_s;
    QTest::newRow("blind, bus group") << 7 << u"3"_s << 2 << u"#3"_s;
    QTest::newRow("CEN scene") << 8 << u"01.15"_s << 0 << u"01.15"_s;
    QTest::newRow("CEN+ scene") << 9 << u"01.15"_s << 0 << u"01.15"_s;
    QTest::newRow("scenario module") << 10 << u"0.5"_s << 0 << u"0.5"_s;
    QTest::newRow("individual scene") << 11 << QString() << -1 << QString();
    QTest::newRow("reversing individual scene") << 12 << QString() << -1 << QString();
    QTest::newRow("stop-all scene") << 13 << QString() << -1 << QString();
}

// Opening a row and saving it again writes back what was loaded, for every kind.
void FunctionEditorTest::savingAnUnchangedRowKeepsIt()
{
    QFETCH(int, row);
    QFETCH(QString, shownAddress);
    QFETCH(int, shownAddressKind);
    QFETCH(QString, storedAddress);

    FunctionEntry expected = lv().at(row);
    expected.address = storedAddress;
    QString title;
    edit(row, [&] {
        title = control<QLabel>(*m_item, u"title"_s)->text();
        QCOMPARE(m_item->kind(), expected.kind);
        QCOMPARE(field(u"label"_s)->text(), expected.label);
        QCOMPARE(field(u"address"_s)->text(), shownAddress);
        QCOMPARE(choice(u"addressKind"_s)->currentIndex(), shownAddressKind);
        button(u"save"_s)->click();
        QVERIFY(!m_item->isVisible());
    });

    QCOMPARE(title, u"Funktion bearbeiten"_s);
    QVERIFY(m_prompts.shown.isEmpty());
    QCOMPARE(lv().at(row), expected);
}

// A name is checked only when the row names it exactly: group 11 does not check group 1.
void FunctionEditorTest::editMarksExactGroupNames()
{
    m_stack->openHab().groupNames =
        QStringList{u"1"_s, u"11"_s, u"Erdgeschoss"_s, u"Keller"_s, u"Weinkeller"_s};
    FunctionEntry row = lv().at(terrasse);
    row.groups = QStringList{u"Erdgeschoss"_s, u"11"_s, u"Weinkeller"_s};
    lv().replace(terrasse, row);

    QStringList checked;
    QStringList scenes;
    edit(terrasse, [&] {
        checked = entryTexts(groupList(), Qt::Checked);
        for (int entry = 0; entry < choice(u"scene"_s)->count(); ++entry)
            scenes << choice(u"scene"_s)->itemText(entry);
    });

    QCOMPARE(checked, QStringList({u"11"_s, u"Erdgeschoss"_s, u"Weinkeller"_s}));
    QCOMPARE(scenes, QStringList({u"Alle Jalousien/Raffstore stoppen"_s, u"1"_s, u"11"_s, u"Erdgeschoss"_s,
                                  u"Keller"_s, u"Weinkeller"_s}));
}

// The lists show what people read; the rows keep the item names the files use.
void FunctionEditorTest::groupsShowTheirLabels()
{
    m_stack->openHab().groupNames = QStringList{u"Kueche"_s, u"Keller"_s, u"Erdgeschoss"_s};
    m_stack->openHab().groupLabels = {{u"Kueche"_s, u"Küche"_s}, {u"Erdgeschoss"_s, u"EG Süd"_s}};
    FunctionEntry row = lv().at(terrasse);
    row.groups = QStringList{u"Kueche"_s};
    lv().replace(terrasse, row);

    QStringList checked;
    edit(terrasse, [&] {
        checked = entryTexts(groupList(), Qt::Checked);
        groupList()->findItems(u"Keller"_s, Qt::MatchExactly).constFirst()->setCheckState(Qt::Checked);
        button(u"save"_s)->click();
    });
    QCOMPARE(checked, QStringList{u"Küche"_s});
    QCOMPARE(lv().at(terrasse).groups, (QStringList{u"Kueche"_s, u"Keller"_s}));

    QString scene;
    edit(erdgeschossScene, [&] {
        choice(u"scene"_s)->setCurrentIndex(choice(u"scene"_s)->findText(u"EG Süd"_s));
        scene = choice(u"scene"_s)->currentText();
        button(u"save"_s)->click();
    });
    QCOMPARE(scene, u"EG Süd"_s);
    QCOMPARE(lv().at(erdgeschossScene).groups, QStringList{u"Erdgeschoss"_s});
}

void FunctionEditorTest::sceneWhoseGroupVanished()
{
    m_stack->openHab().groupNames.removeAll(u"Erdgeschoss"_s);
    const FunctionEntry before = lv().at(erdgeschossScene);
    bool stayedOpen = false;
    edit(erdgeschossScene, [&] {
        QCOMPARE(m_item->kind(), int(FunctionEntry::GroupScene));
        QCOMPARE(choice(u"scene"_s)->currentIndex(), -1);
        QVERIFY(!toggle(u"reverse"_s)->isVisible());
        button(u"save"_s)->click();
        stayedOpen = m_item->isVisible();
    });

    QVERIFY(stayedOpen);
    QCOMPARE(
        m_prompts.shown,
        QStringList{
            u"error: Es muss eine individuelle Szene ausgewählt werden, welche geschalten werden soll!"_s});
    QCOMPARE(lv().at(erdgeschossScene), before);
}

void FunctionEditorTest::sceneGroupExactSpellingFirst_data()
{
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("sceneGroup");
    QTest::addColumn<QString>("selected");

    QTest::newRow("second of two case variants") << QStringList{u"EG"_s, u"eg"_s} << u"eg"_s << u"eg"_s;
    QTest::newRow("first of two case variants") << QStringList{u"eg"_s, u"EG"_s} << u"EG"_s << u"EG"_s;
    QTest::newRow("only another letter case")
        << QStringList{u"Keller"_s, u"Erdgeschoss"_s} << u"ERDGESCHOSS"_s << u"Erdgeschoss"_s;
}

// Membership and the rules compare group names exactly, so the scene must keep the very group it
// names; only a group named in no exact spelling is found by letter-case-blind comparison.
void FunctionEditorTest::sceneGroupExactSpellingFirst()
{
    QFETCH(QStringList, groups);
    QFETCH(QString, sceneGroup);
    QFETCH(QString, selected);

    m_stack->openHab().groupNames = groups;
    FunctionEntry scene = lv().at(erdgeschossScene);
    scene.groups = {sceneGroup};
    lv().replace(erdgeschossScene, scene);

    QString shown;
    edit(erdgeschossScene, [&] {
        shown = choice(u"scene"_s)->currentText();
        button(u"save"_s)->click();
    });
    QCOMPARE(shown, selected);
    QCOMPARE(lv().at(erdgeschossScene).groups, QStringList{selected});
}

void FunctionEditorTest::individualScene_data()
{
    QTest::addColumn<int>("sceneEntry");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("itemLine");

    QTest::newRow("stop all") << 0 << false << u"_STOP_"_s << u"GROUP_15"_s
                              << u"Switch GROUP_15 \"Szene\" <groundfloor> (_STOP_) [\"Switchable\"]\r\n"_s;
    QTest::newRow("group, reversed")
        << 3 << true << u"Garten"_s << u"GROUPX_15"_s
        << u"Switch GROUPX_15 \"Szene\" <groundfloor> (Garten) [\"Switchable\"]\r\n"_s;
    QTest::newRow("group") << 1 << false << u"Erdgeschoss"_s << u"GROUP_15"_s
                           << u"Switch GROUP_15 \"Szene\" <groundfloor> (Erdgeschoss) [\"Switchable\"]\r\n"_s;
}

void FunctionEditorTest::individualScene()
{
    QFETCH(int, sceneEntry);
    QFETCH(bool, reverse);
    QFETCH(QString, groups);
    QFETCH(QString, alias);
    QFETCH(QString, itemLine);

    add([&] {
        kindButton(u"groupSceneKind"_s)->click();
        QVERIFY(control<QGroupBox>(*m_item, u"sceneBox"_s)->isVisible());
        QVERIFY(!control<QGroupBox>(*m_item, u"addressBox"_s)->isVisible());
        QVERIFY(!control<QGroupBox>(*m_item, u"membershipBox"_s)->isVisible());
        for (DeviceBox* box : {control<DeviceBox>(*m_item, u"actuatorDevices"_s),
                               control<DeviceBox>(*m_item, u"dimmerDevices"_s),
                               control<DeviceBox>(*m_item, u"controllerDevices"_s),
                               control<DeviceBox>(*m_item, u"scenarioDevices"_s)})
            QVERIFY(!box->isVisible());
        QCOMPARE(choice(u"scene"_s)->currentIndex(), 0);
        QVERIFY(!toggle(u"reverse"_s)->isVisible());
        choice(u"scene"_s)->setCurrentIndex(sceneEntry);
        QCOMPARE(toggle(u"reverse"_s)->isVisible(), sceneEntry > 0);
        toggle(u"reverse"_s)->setChecked(reverse);
        field(u"label"_s)->setText(u"Szene"_s);
        button(u"save"_s)->click();
    });

    const FunctionEntry& row = lv().at(demoRows);
    QCOMPARE(row.kind, int(FunctionEntry::GroupScene));
    QCOMPARE(row.groups, QStringList{groups});
    QCOMPARE(row.alias, alias);
    QVERIFY(items().contains(itemLine));
}

void FunctionEditorTest::scenarioKindsFollowTheSetting_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<bool>("offered");

    QTest::newRow("on") << QByteArray("1") << true;
    QTest::newRow("off") << QByteArray("0") << false;
}

// With the setting off the two kinds are not offered, but a row of such a kind keeps it.
void FunctionEditorTest::scenarioKindsFollowTheSetting()
{
    QFETCH(QByteArray, setting);
    QFETCH(bool, offered);

    QVERIFY(writeBytes(m_stack->folder().configDir() + u"settings.ini"_s,
                       "[CFG]\r\nScenario=" + setting + "\r\n"));
    start();
    const FunctionEntry before = lv().at(szeneAbend);
    edit(szeneAbend, [&] {
        QCOMPARE(kindButton(u"cenKind"_s)->isVisible(), offered);
        QCOMPARE(kindButton(u"scenarioKind"_s)->isVisible(), offered);
        QVERIFY(kindButton(u"groupSceneKind"_s)->isVisible());
        QCOMPARE(m_item->kind(), int(FunctionEntry::CenScene));
        QVERIFY(control<DeviceBox>(*m_item, u"controllerDevices"_s)->isVisible());
        QCOMPARE(control<DeviceBox>(*m_item, u"controllerDevices"_s)->caption(),
                 u"Funktion schaltet z. B. CEN-Befehle vom MH200 oder MH202"_s);
        button(u"save"_s)->click();
    });
    QCOMPARE(lv().at(szeneAbend), before);
}

void FunctionEditorTest::aliasesRenumberedAfterADelete()
{
    lv().removeAt(terrasse);
    edit(kueche, [&] { button(u"save"_s)->click(); });

    QCOMPARE(aliases(lv()), QStringList({u"SWITCH_1"_s, u"SWITCH_2"_s, u"DIMMER_3"_s, u"DIMMER_4"_s,
                                         u"AUTO_5"_s, u"AUTO_6"_s, u"AUTO_7"_s, u"CEN_8"_s, u"CEN_9"_s,
                                         u"SCENE_10"_s, u"GROUP_11"_s, u"GROUPX_12"_s, u"GROUP_13"_s}));
    const QString text = items();
    QVERIFY(text.contains(u"Switch AUTO_6_HOME \"Kinderzimmer Raffstore\""_s));
    QVERIFY(!text.contains(u"SWITCH_14"_s) && !text.contains(u"AUTO_7_HOME"_s));
}

// Groups saved in the group editor stay saved when the function editor is then cancelled, and
// the function editor's lists follow them.
void FunctionEditorTest::groupEditorChangesReachTheEditor()
{
    QStringList listed;
    QStringList checked;
    QStringList scenes;
    m_prompts.queueText(u"Aussen"_s);
    m_prompts.queueText(u"Keller"_s);
    edit(terrasse, [&] {
        QCOMPARE(entryTexts(groupList(), Qt::Checked), QStringList({u"Erdgeschoss"_s, u"Garten"_s}));
        check(u"Obergeschoss"_s);
        whileModal(
            *m_groups, [this] { button(u"editGroups"_s)->click(); },
            [&] {
                QListWidget* list = control<QListWidget>(*m_groups, u"groups"_s);
                list->setCurrentItem(list->findItems(u"Garten"_s, Qt::MatchExactly).constFirst());
                Q_EMIT list->itemDoubleClicked(list->currentItem());
                control<QPushButton>(*m_groups, u"add"_s)->click();
                control<QPushButton>(*m_groups, u"save"_s)->click();
            });
        listed = entryTexts(groupList());
        checked = entryTexts(groupList(), Qt::Checked);
        for (int entry = 1; entry < choice(u"scene"_s)->count(); ++entry)
            scenes << choice(u"scene"_s)->itemText(entry);
        button(u"close"_s)->click();
    });

    QCOMPARE(m_stack->openHab().groupNames,
             QStringList({u"Erdgeschoss"_s, u"Aussen"_s, u"Keller"_s, u"Obergeschoss"_s}));
    QCOMPARE(listed, QStringList({u"Erdgeschoss"_s, u"Obergeschoss"_s, u"Aussen"_s, u"Keller"_s}));
    QCOMPARE(checked, QStringList({u"Erdgeschoss"_s, u"Obergeschoss"_s, u"Aussen"_s}));
    QCOMPARE(scenes, listed);
    QCOMPARE(lv().at(terrasse).groups, (QStringList{u"Erdgeschoss"_s, u"Aussen"_s}));
    QVERIFY(items().contains(u"Group Aussen\r\nGroup Keller\r\n"_s));
    QVERIFY(items().contains(u"\"Terrasse\" <light> (Erdgeschoss, Aussen)"_s));
}

// The scene being edited keeps its group while the group editor adds another one.
void FunctionEditorTest::sceneKeepsItsGroupAcrossTheGroupEditor()
{
    m_prompts.queueText(u"Keller"_s);
    edit(erdgeschossScene, [&] {
        QCOMPARE(choice(u"scene"_s)->currentText(), u"Erdgeschoss"_s);
        whileModal(
            *m_groups, [this] { button(u"editGroups"_s)->click(); },
            [&] {
                control<QPushButton>(*m_groups, u"add"_s)->click();
                control<QPushButton>(*m_groups, u"save"_s)->click();
            });
        QCOMPARE(choice(u"scene"_s)->currentText(), u"Erdgeschoss"_s);
        button(u"save"_s)->click();
    });
    QCOMPARE(lv().at(erdgeschossScene).groups, QStringList{u"Erdgeschoss"_s});
}

// A group apart from another only in letter case is a group of its own, offered at once.
void FunctionEditorTest::groupEditorAddsACaseVariant()
{
    m_prompts.queueText(u"erdgeschoss"_s);
    QStringList entries;
    edit(terrasse, [&] {
        whileModal(
            *m_groups, [this] { button(u"editGroups"_s)->click(); },
            [&] {
                control<QPushButton>(*m_groups, u"add"_s)->click();
                control<QPushButton>(*m_groups, u"save"_s)->click();
            });
        entries = entryTexts(groupList());
        check(u"erdgeschoss"_s);
        button(u"save"_s)->click();
    });
    QVERIFY(entries.contains(u"Erdgeschoss"_s));
    QVERIFY(entries.contains(u"erdgeschoss"_s));
    QVERIFY(lv().at(terrasse).groups.contains(u"erdgeschoss"_s));
}

void FunctionEditorTest::leavingWithoutSavingChangesNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Abbrechen") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("title-bar close") << 2;
}

void FunctionEditorTest::leavingWithoutSavingChangesNothing()
{
    QFETCH(int, how);

    const QList<FunctionEntry> rows = lv().entries();
    const QMap<QString, QByteArray> before = files();
    edit(kinderzimmer, [&] {
        kindButton(u"dimmerKind"_s)->click();
        field(u"label"_s)->setText(u"Anders"_s);
        field(u"address"_s)->setText(u"9.9"_s);
        check(u"Garten"_s);
        if (how == 0)
            button(u"close"_s)->click();
        else if (how == 1)
            QTest::keyClick(field(u"label"_s), Qt::Key_Escape);
        else
            m_item->close();
        QVERIFY(!m_item->isVisible());
    });

    QCOMPARE(lv().entries(), rows);
    QCOMPARE(files(), before);
}

void FunctionEditorTest::enterSaves()
{
    add([&] {
        kindButton(u"switchKind"_s)->click();
        field(u"address"_s)->setText(u"1.13"_s);
        field(u"label"_s)->setFocus();
        QTest::keyClicks(field(u"label"_s), u"Flur"_s);
        QTest::keyClick(field(u"label"_s), Qt::Key_Return);
        QVERIFY(!m_item->isVisible());
    });
    QCOMPARE(lv().count(), demoRows + 1);
    QCOMPARE(lv().at(demoRows).label, u"Flur"_s);
}

void FunctionEditorTest::saveFailureIsShown()
{
    const QString rules = projectFile(u"bticino.rules"_s);
    QFile::remove(rules);
    QVERIFY(QDir().mkpath(rules + u"/blocked"_s));

    add([&] {
        kindButton(u"switchKind"_s)->click();
        field(u"label"_s)->setText(u"Flur"_s);
        field(u"address"_s)->setText(u"1.13"_s);
        button(u"save"_s)->click();
        // Nothing of the save reached the project's files, so the list does not have the row
        // either; the editor stays open with what was typed, and saving again once the disk is
        // mended takes it.
        QVERIFY(m_item->isVisible());
        QCOMPARE(field(u"label"_s)->text(), u"Flur"_s);
        QCOMPARE(lv().count(), demoRows);
        QVERIFY(!items().contains(u"\"Flur\""_s));
        QVERIFY(QDir(rules).removeRecursively());
        button(u"save"_s)->click();
        QVERIFY(!m_item->isVisible());
    });

    QCOMPARE(m_prompts.shown.size(), 1);
    QVERIFY2(m_prompts.shown.constFirst().startsWith(u"error: Datei "_s) &&
                 m_prompts.shown.constFirst().contains(rules),
             qPrintable(m_prompts.shown.constFirst()));
    QCOMPARE(lv().count(), demoRows + 1);
    QVERIFY(items().contains(u"\"Flur\""_s));
}

// After adds, edits, a delete and a group rename, the project's files are what the generator
// writes for the resulting list.
void FunctionEditorTest::sessionLeavesWhatTheGeneratorWrites()
{
    add([&] {
        kindButton(u"dimmerKind"_s)->click();
        field(u"label"_s)->setText(u"Bad"_s);
        field(u"address"_s)->setText(u"4.2"_s);
        choice(u"bus"_s)->setCurrentIndex(4);
        check(u"Obergeschoss"_s);
        button(u"save"_s)->click();
    });
    edit(markise, [&] {
        toggle(u"voice"_s)->setChecked(true);
        toggle(u"home"_s)->setChecked(true);
        button(u"save"_s)->click();
    });
    lv().removeAt(kueche);
    m_prompts.queueText(u"Aussen"_s);
    // Terrasse is the first row now.
    edit(0, [&] {
        whileModal(
            *m_groups, [this] { button(u"editGroups"_s)->click(); },
            [&] {
                QListWidget* list = control<QListWidget>(*m_groups, u"groups"_s);
                list->setCurrentItem(list->findItems(u"Garten"_s, Qt::MatchExactly).constFirst());
                Q_EMIT list->itemDoubleClicked(list->currentItem());
                control<QPushButton>(*m_groups, u"save"_s)->click();
            });
        button(u"save"_s)->click();
    });
    add([&] {
        kindButton(u"cenKind"_s)->click();
        field(u"label"_s)->setText(u"Abend"_s);
        field(u"address"_s)->setText(u"1.15"_s);
        field(u"key"_s)->setText(u"7"_s);
        button(u"save"_s)->click();
    });
    QVERIFY(m_prompts.shown.size() == 1 && m_prompts.allAnswered());
    QCOMPARE(lv().count(), demoRows + 1);
    QCOMPARE(lv().at(0).groups, (QStringList{u"Erdgeschoss"_s, u"Aussen"_s}));

    QTemporaryDir other;
    QVERIFY(other.isValid());
    QVERIFY(QFile::copy(projectFile(u"project.ini"_s), other.filePath(u"project.ini"_s)));
    OpenHabGenerator fresh(m_stack->language(), m_stack->folder().configDir());
    fresh.projectPath = other.path() + u'/';
    fresh.projectName = m_stack->openHab().projectName;
    fresh.groupNames = m_stack->openHab().groupNames;
    QVERIFY(fresh.saveItems(lv().entries()).isEmpty());
    for (const QString& name : savedFiles)
        QVERIFY2(readBytes(projectFile(name)) == readBytes(fresh.projectPath + name), qPrintable(name));
    QVERIFY(items().contains(u"where=42#4#04"_s) && items().contains(u"*15*07*0115##"_s));
}

QTEST_MAIN(FunctionEditorTest)
#include "tst_functioneditor.moc"
