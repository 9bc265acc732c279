#include "functionbustools.h"

#include "connectwait.h"
#include "controlnames.h"
#include "functioneditor.h"
#include "mainwindow.h"
#include "program.h"

#include "bus/busaddress.h"
#include "link/buslearn.h"
#include "link/bustest.h"
#include "model/language.h"
#include "openhab/bushints.h"
#include "openhab/openhabgenerator.h"
#include "workspace/project.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

BusServer projectBusServer(const Program& program)
{
    const ServerSettings settings = program.project->serverSettings();
    return BusServer{settings.address, settings.port.toUShort(), settings.password};
}

FunctionBusTools::FunctionBusTools(Program& program, FunctionEditor& editor, QWidget* parent)
    : QWidget(parent), m_program(program), m_editor(editor), m_test(new BusTest(this)),
      m_learn(new BusLearn(this))
{
    m_testButton = new QPushButton(this);
    m_testButton->setAutoDefault(false);
    m_testLevel = new QSpinBox(this);
    m_testLevel->setRange(0, 100);
    m_testLevel->setValue(50);
    m_testLevel->setSuffix(u" %"_s);
    m_learnButton = new QPushButton(this);
    m_learnButton->setAutoDefault(false);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->setMinimumWidth(300);
    m_wait = new ConnectWait(program.language, m_status, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_testButton);
    row->addWidget(m_testLevel);
    row->addWidget(m_learnButton);
    row->addWidget(m_status, 1);
    nameControls({{m_testButton, u"test"},
                  {m_testLevel, u"testLevel"},
                  {m_learnButton, u"learn"},
                  {m_status, u"busStatus"}});

    connect(m_testButton, &QPushButton::clicked, this, &FunctionBusTools::testFunction);
    connect(m_learnButton, &QPushButton::clicked, this, &FunctionBusTools::learnAddress);
    connect(m_test, &BusTest::finished, this, &FunctionBusTools::testFinished);
    connect(m_learn, &BusLearn::listening, this, [this] {
        setStatus(
            m_program.language.getMsg(Msg::PressKeyNow, QString::number(BusLearn::defaultLimitMs / 1000)));
    });
    connect(m_learn, &BusLearn::unfit, this, [this](const QByteArray& frame) {
        const QString words = frameInWords(m_program.language, frame);
        setStatus(m_program.language.getMsg(Msg::KindMismatch,
                                            words.isEmpty() ? QString::fromLatin1(frame) : words));
    });
    connect(m_learn, &BusLearn::unusable, this, [this](const QByteArray& frame, const Problem& reason) {
        setStatus(m_program.language.getMsg(Msg::BusFrameNotHeld, QString::fromLatin1(frame),
                                            reason.text(m_program.language)));
    });
    connect(m_learn, &BusLearn::learned, this, &FunctionBusTools::learned);
    connect(m_learn, &BusLearn::timedOut, this, [this] {
        setStatus(
            m_program.language.getMsg(Msg::NoKeyPress, QString::number(BusLearn::defaultLimitMs / 1000)));
        updateControls();
    });
    connect(m_learn, &BusLearn::failed, this, [this](BusError error, const QString& detail) {
        setStatus(busErrorText(m_program.language, error, detail));
        updateControls();
    });
    // Every kind changes what the tools offer.
    connect(&editor, &FunctionEditor::kindChanged, this, [this] {
        m_nextStep = 0;
        updateControls();
        showHints();
    });
    connect(&editor, &FunctionEditor::addressChanged, this, &FunctionBusTools::showHints);
}

FunctionBusTools::~FunctionBusTools() = default;

void FunctionBusTools::reset()
{
    m_test->cancel();
    m_learn->cancel();
    m_nextStep = 0;
    setStatus({});
    updateControls();
}

void FunctionBusTools::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateControls();
}

void FunctionBusTools::updateControls()
{
    const bool testing = m_test->isRunning();
    const bool learning = m_learn->isRunning();
    // Each says what it stops: the editor's own Abbrechen stands beside them.
    const Language& language = m_program.language;
    m_testButton->setText(language.getMsg(testing ? Msg::StopTest : Msg::Test));
    m_learnButton->setText(language.getMsg(learning ? Msg::StopLearning : Msg::LearnAddress));
    m_testButton->setEnabled(!learning);
    m_learnButton->setEnabled(!testing && m_editor.kind() != FunctionEntry::GroupScene);
    m_testLevel->setVisible(m_editor.kind() == FunctionEntry::Dimmer);
}

bool FunctionBusTools::typedFunction(FunctionEntry& v, bool quiet)
{
    const FunctionEditor::Typed typed = m_editor.typed();
    v = typed.row;
    if (v.kind == FunctionEntry::GroupScene)
        return !v.groups.isEmpty();
    const Result<QString> stored = BusAddress::check(v.address, v.key, v.kind, typed.addressKind);
    if (!stored) {
        if (!quiet)
            setStatus(stored.problem().text(m_program.language));
        return false;
    }
    v.address = *stored;
    return true;
}

void FunctionBusTools::testFunction()
{
    if (m_test->isRunning()) {
        m_test->cancel();
        return;
    }
    FunctionEntry v;
    if (!typedFunction(v))
        return;
    // The editor switches one way per press: a light on, then off; a blind up, stop, down, stop.
    TestCommand command;
    if (v.kind == FunctionEntry::Switch) {
        command.word = m_nextStep % 2 == 0 ? TestCommand::On : TestCommand::Off;
    } else if (v.kind == FunctionEntry::Dimmer) {
        command = {TestCommand::Level, m_testLevel->value()};
    } else if (v.kind == FunctionEntry::Automation) {
        static constexpr TestCommand::Word blindSteps[] = {TestCommand::Up, TestCommand::Stop,
                                                           TestCommand::Down, TestCommand::Stop};
        command.word = blindSteps[m_nextStep % 4];
    }
    const QList<FunctionEntry> rows =
        m_program.mainWindow ? m_program.mainWindow->items().entries() : QList<FunctionEntry>();
    const auto steps = testSteps(v, rows, command);
    if (!steps || steps->isEmpty())
        return;
    ++m_nextStep;
    const BusServer server = projectBusServer(m_program);
    // First the count, so that a failure at once replaces it.
    m_wait->start(server);
    m_test->start(server, *steps);
    updateControls();
}

void FunctionBusTools::testFinished(BusError error, const QString& detail)
{
    setStatus(testResultText(m_program.language, error, detail, m_editor.kind()));
    updateControls();
}

void FunctionBusTools::showHints()
{
    // A running tool's progress, and a learned address's result, stay in the line.
    if (m_filling || m_test->isRunning() || m_learn->isRunning())
        return;
    FunctionEntry v;
    // An address still being typed is not valid yet; saving says why, the line only stays empty.
    if (m_editor.kind() == FunctionEntry::GroupScene || !typedFunction(v, true)) {
        setStatus({});
        return;
    }
    const QList<FunctionEntry> rows =
        m_program.mainWindow ? m_program.mainWindow->items().entries() : QList<FunctionEntry>();
    const BusHints hints(m_program.openHab, rows);
    const QString name = u'"' + v.label + u'"';
    QStringList lines = hints.forFunction(v, name, m_editor.editedRow());
    // "12" is point 2 of room 1: the stored form says so while the user types.
    if (v.address != m_editor.typed().row.address.trimmed())
        lines.prepend(m_program.language.getMsg(Msg::AddressStoredAs, v.address));
    setStatus(lines.join(u'\n'));
}

void FunctionBusTools::learnAddress()
{
    if (m_learn->isRunning()) {
        m_learn->cancel();
        return;
    }
    const BusServer server = projectBusServer(m_program);
    // First the count, so that a failure at once replaces it.
    m_wait->start(server);
    m_learn->start(server, m_editor.kind());
    updateControls();
}

void FunctionBusTools::learned(const BusDevice& device)
{
    m_filling = true;
    m_editor.showDevice(device);
    m_filling = false;
    // Named as the editor now holds it: a light point learned for a dimmer is the dimmer.
    BusDevice named = device;
    named.kind = m_editor.kind();
    setStatus(m_program.language.getMsg(Msg::BusLearnedAs, deviceInWords(m_program.language, named)));
    updateControls();
}

void FunctionBusTools::setStatus(const QString& text)
{
    m_wait->stop();
    m_status->setText(text);
}
