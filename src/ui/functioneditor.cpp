#include "functioneditor.h"

#include "controlnames.h"
#include "devicebox.h"
#include "dialoglook.h"
#include "filllanguage.h"
#include "functionbustools.h"
#include "groupeditor.h"
#include "headerband.h"
#include "program.h"
#include "style.h"
#include "toggleswitch.h"

#include "bus/busaddress.h"
#include "link/busdevice.h"
#include "model/captions.h"
#include "model/captiontags.h"
#include "model/functionlist.h"
#include "model/functionvocabulary.h"
#include "model/groupnames.h"
#include "model/language.h"
#include "openhab/functioncheck.h"
#include "workspace/project.h"
#include "workspace/prompts.h"
#include "workspace/workspace.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

namespace {

// The kind buttons, left to right.
struct KindButton
{
    FunctionEntry::Kind kind;
    Msg hint;
};
constexpr KindButton kindButtons[] = {
    {FunctionEntry::Switch, Msg::LightHint},
    {FunctionEntry::Dimmer, Msg::DimmerHint},
    {FunctionEntry::Automation, Msg::BlindHint},
    {FunctionEntry::GroupScene, Msg::GroupSceneHint},
    {FunctionEntry::ScenarioModule, Msg::ScenarioHint},
    {FunctionEntry::CenScene, Msg::CenHint},
};

// The address kinds in the order of AddressKind, each followed by its short form.
constexpr Msg addressKinds[] = {Msg::PointToPoint, Msg::Area, Msg::Group, Msg::General};
constexpr QStringView addressKindSuffixes[] = {u" (A.PL)", u" (AMB)", u" (GR)", u" (GEN)"};
constexpr int pointToPoint = 0;
constexpr int area = 1;
constexpr int busGroup = 2;
constexpr int general = 3;

constexpr Msg cenVariants[] = {Msg::CenStandard, Msg::CenPlusShort, Msg::CenPlusLong};
constexpr int localBuses = 9;

// The example voice command by kind.
constexpr Msg voiceCommands[] = {Msg::AlexaSwitchExample, Msg::AlexaDimExample,   Msg::AlexaBlindExample,
                                 Msg::AlexaSceneExample,  Msg::AlexaSceneExample, Msg::AlexaSwitchExample};
constexpr Msg siriCommand = Msg::SiriSwitchExample;

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// One pair of quotes around the command, whether the catalogue's text kept its own or lost them to
// the INI reading.
QString withOneQuotePair(QString text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    return quoted(text);
}

// A group's entry shows its label and keeps its item name, which the rows store.
void addGroupEntry(QListWidget* list, const QString& name, const GroupLabels& labels)
{
    auto* entry = new QListWidgetItem(groupLabel(labels, name), list);
    entry->setData(Qt::UserRole, name);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
}

QString groupName(const QListWidgetItem* entry)
{
    return entry->data(Qt::UserRole).toString();
}

QGroupBox* groupBox(const QString& title, int tag, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    setTag(box, tag);
    return box;
}

ToggleSwitch* toggle(int tag, const QString& off, const QString& on, QWidget* parent)
{
    auto* result = new ToggleSwitch(parent);
    result->setOffCaption(off);
    result->setOnCaption(on);
    result->setColours(Style::text(), Style::accent());
    setTag(result, tag);
    return result;
}

} // namespace

FunctionEditor::FunctionEditor(Program& program, QWidget* parent) : QDialog(parent), m_program(program)
{
    DialogLook::setUp(this, {940, 535});

    auto* header = new HeaderBand(QStringLiteral("function"), QStringLiteral("Neue Funktion"),
                                  CaptionTag::NewFunction, this);
    m_titleLabel = header->titleLabel();

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(8);
    left->addWidget(buildLabelBox());
    left->addWidget(buildVoiceBox());
    left->addWidget(buildAddressBox());
    left->addWidget(buildSceneBox());
    left->addStretch();

    // The four picture boxes share one place; at most one of them is shown.
    m_actuatorDevices = new DeviceBox(QStringLiteral("device-actuator"), this);
    m_dimmerDevices = new DeviceBox(QStringLiteral("device-dimmer"), this);
    m_controllerDevices = new DeviceBox(QStringLiteral("device-controller"), this);
    m_scenarioDevices = new DeviceBox(QStringLiteral("device-scenario"), this);
    auto* pictures = new QVBoxLayout;
    pictures->setContentsMargins(0, 0, 0, 0);
    for (DeviceBox* box : {m_actuatorDevices, m_dimmerDevices, m_controllerDevices, m_scenarioDevices})
        pictures->addWidget(box);

    // Fixed column widths keep every box in its place whichever of them the kind shows.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    for (auto [content, width] : {std::pair<QLayout*, int>{left, 374}, {pictures, 218}}) {
        auto* column = new QWidget(this);
        column->setFixedWidth(width);
        column->setLayout(content);
        columns->addWidget(column);
    }
    columns->addWidget(buildMembershipBox());
    columns->addStretch();

    m_save = DialogLook::saveButton(this);
    m_close = DialogLook::cancelButton(this);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(m_save);
    closing->addWidget(m_close);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 8, 14, 12);
    body->setSpacing(8);
    body->addWidget(buildKindBox());
    body->addLayout(columns, 1);
    body->addSpacing(2);
    body->addLayout(closing);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(header);
    window->addLayout(body, 1);

    fillAddressLists();

    connect(m_label, &QLineEdit::textChanged, this, &FunctionEditor::updateVoiceHint);
    // One handler for clicks, key presses and the program's own changes of the switches.
    connect(m_voice, &ToggleSwitch::toggled, this, &FunctionEditor::updateVoiceHint);
    connect(m_home, &ToggleSwitch::toggled, this, &FunctionEditor::updateVoiceHint);
    connect(m_addressKind, &QComboBox::currentIndexChanged, this, &FunctionEditor::applyAddressKind);
    connect(m_scene, &QComboBox::currentIndexChanged, this, &FunctionEditor::sceneChosen);
    connect(m_editGroups, &QPushButton::clicked, this, &FunctionEditor::editGroups);
    connect(m_save, &QPushButton::clicked, this, &FunctionEditor::save);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_kinds, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit kindChanged();
    });
    connect(m_address, &QLineEdit::textChanged, this, &FunctionEditor::addressChanged);
    connect(m_key, &QLineEdit::textChanged, this, &FunctionEditor::addressChanged);
    for (QComboBox* list : {m_addressKind, m_bus, m_cenVariant})
        connect(list, &QComboBox::currentIndexChanged, this, &FunctionEditor::addressChanged);
    m_busTools = new FunctionBusTools(program, *this, this);
    closing->insertWidget(0, m_busTools, 1);
    connect(this, &QDialog::finished, m_busTools, &FunctionBusTools::reset);
    setTabOrders();

    nameControls({{m_titleLabel, u"title"},
                  {m_kindBox, u"kindBox"},
                  {m_switchKind, u"switchKind"},
                  {m_dimmerKind, u"dimmerKind"},
                  {m_blindKind, u"blindKind"},
                  {m_groupSceneKind, u"groupSceneKind"},
                  {m_scenarioKind, u"scenarioKind"},
                  {m_cenKind, u"cenKind"},
                  {m_labelBox, u"labelBox"},
                  {m_label, u"label"},
                  {m_voiceBox, u"voiceBox"},
                  {m_voice, u"voice"},
                  {m_homeLabel, u"homeLabel"},
                  {m_home, u"home"},
                  {m_voiceHint, u"voiceHint"},
                  {m_addressBox, u"addressBox"},
                  {m_addressKind, u"addressKind"},
                  {m_address, u"address"},
                  {m_keyLabel, u"keyLabel"},
                  {m_key, u"key"},
                  {m_bus, u"bus"},
                  {m_cenVariant, u"cenVariant"},
                  {m_sceneBox, u"sceneBox"},
                  {m_scene, u"scene"},
                  {m_reverse, u"reverse"},
                  {m_membershipBox, u"membershipBox"},
                  {m_groups, u"groups"},
                  {m_editGroups, u"editGroups"},
                  {m_dimmerDevices, u"dimmerDevices"},
                  {m_scenarioDevices, u"scenarioDevices"},
                  {m_controllerDevices, u"controllerDevices"},
                  {m_actuatorDevices, u"actuatorDevices"},
                  {m_save, u"save"},
                  {m_close, u"close"},
                  {m_busTools, u"busTools"}});
}

QWidget* FunctionEditor::buildKindBox()
{
    m_kindBox = groupBox(QStringLiteral("Was soll geschaltet werden?"), CaptionTag::KindBox, this);
    m_kinds = new QButtonGroup(this);
    m_kinds->setExclusive(true);
    auto* row = new QHBoxLayout(m_kindBox);
    row->setContentsMargins(10, 6, 10, 8);
    row->setSpacing(8);
    for (const KindButton& design : kindButtons) {
        auto* button = new QToolButton(m_kindBox);
        button->setText(Captions::KindButtons[design.kind].german.toString());
        button->setIcon(Style::icon(Style::kindPicture(design.kind), Style::text(), {24, 24}));
        button->setIconSize({24, 24});
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        setTag(button, Captions::KindButtons[design.kind].tag);
        m_kinds->addButton(button, design.kind);
        row->addWidget(button);
    }
    m_switchKind = static_cast<QToolButton*>(m_kinds->button(FunctionEntry::Switch));
    m_dimmerKind = static_cast<QToolButton*>(m_kinds->button(FunctionEntry::Dimmer));
    m_blindKind = static_cast<QToolButton*>(m_kinds->button(FunctionEntry::Automation));
    m_groupSceneKind = static_cast<QToolButton*>(m_kinds->button(FunctionEntry::GroupScene));
    m_scenarioKind = static_cast<QToolButton*>(m_kinds->button(FunctionEntry::ScenarioModule));
    m_cenKind = static_cast<QToolButton*>(m_kinds->button(FunctionEntry::CenScene));
    m_switchKind->setChecked(true);
    connect(m_kinds, &QButtonGroup::idClicked, this, &FunctionEditor::kindClicked);
    return m_kindBox;
}

QWidget* FunctionEditor::buildLabelBox()
{
    m_labelBox =
        groupBox(QStringLiteral("Bezeichnung (für App und Sprachsteuerung)"), CaptionTag::LabelBox, this);
    m_label = new QLineEdit(QStringLiteral("Bezeichnung"), m_labelBox);
    auto* column = new QVBoxLayout(m_labelBox);
    column->setContentsMargins(10, 4, 10, 8);
    column->addWidget(m_label);
    return m_labelBox;
}

QWidget* FunctionEditor::buildVoiceBox()
{
    m_voiceBox = groupBox(QStringLiteral("Sprachsteuerung"), CaptionTag::VoiceBox, this);
    m_voice = toggle(CaptionTag::VoiceToggle, QStringLiteral("Nein"), QStringLiteral("Ja"), m_voiceBox);
    m_voice->setChecked(true);
    m_homeLabel = new QLabel(Vocabulary::HomeVoice.toString() + u':', m_voiceBox);
    m_home = toggle(CaptionTag::HomeToggle, QStringLiteral("Nein"), QStringLiteral("Ja"), m_voiceBox);
    m_voiceHint = new QLabel(m_voiceBox);
    m_voiceHint->setWordWrap(true);
    QFont italic = m_voiceHint->font();
    italic.setItalic(true);
    m_voiceHint->setFont(italic);
    // The example keeps three lines of room whether it is shown or how long the label is, so that
    // the boxes below it never move while the user types or switches voice control.
    m_voiceHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_voiceHint->setFixedHeight(3 * QFontMetrics(italic).lineSpacing());
    QSizePolicy keepRoom = m_voiceHint->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_voiceHint->setSizePolicy(keepRoom);

    auto* switches = new QHBoxLayout;
    switches->setSpacing(10);
    switches->addWidget(m_voice);
    switches->addSpacing(16);
    switches->addWidget(m_homeLabel);
    switches->addWidget(m_home);
    switches->addStretch();
    auto* column = new QVBoxLayout(m_voiceBox);
    column->setContentsMargins(10, 4, 10, 8);
    column->setSpacing(4);
    column->addLayout(switches);
    column->addWidget(m_voiceHint);
    return m_voiceBox;
}

QWidget* FunctionEditor::buildAddressBox()
{
    m_addressBox = groupBox(QStringLiteral("BTicino-Adressierung"), CaptionTag::AddressBox, this);
    m_addressKind = new QComboBox(m_addressBox);
    m_address = new QLineEdit(QStringLiteral("0.0"), m_addressBox);
    m_address->setFixedWidth(90);
    m_keyLabel = new QLabel(QStringLiteral("Taste"), m_addressBox);
    setTag(m_keyLabel, CaptionTag::Key);
    m_key = new QLineEdit(QStringLiteral("1"), m_addressBox);
    m_key->setFixedWidth(60);
    m_keyLabel->setBuddy(m_key);
    m_bus = new QComboBox(m_addressBox);
    m_cenVariant = new QComboBox(m_addressBox);

    auto* address = new QHBoxLayout;
    address->addWidget(m_addressKind, 1);
    address->addWidget(m_address);
    auto* key = new QHBoxLayout;
    key->addWidget(m_cenVariant, 1);
    key->addStretch();
    key->addWidget(m_keyLabel);
    key->addWidget(m_key);
    auto* column = new QVBoxLayout(m_addressBox);
    column->setContentsMargins(10, 4, 10, 8);
    column->setSpacing(6);
    column->addLayout(address);
    column->addWidget(m_bus);
    column->addLayout(key);
    return m_addressBox;
}

QWidget* FunctionEditor::buildSceneBox()
{
    m_sceneBox = groupBox(QStringLiteral("Individuelle Szene"), CaptionTag::GroupSceneKind, this);
    m_scene = new QComboBox(m_sceneBox);
    m_reverse = toggle(
        CaptionTag::ReverseToggle, QStringLiteral("Jalousie-Schaltung normal (\"ein\" ist hochfahren)"),
        QStringLiteral("Jalousie-Schaltung umkehren (\"ein\" ist herunterfahren)"), m_sceneBox);
    m_reverse->setToolTip(QStringLiteral(
        "Bei Aktivierung werden die Jalousien bei Befehl \"ein\" heruntergefahren bzw. umgekehrt"));
    auto* column = new QVBoxLayout(m_sceneBox);
    column->setContentsMargins(10, 4, 10, 8);
    column->setSpacing(8);
    column->addWidget(m_scene);
    column->addWidget(m_reverse);
    m_sceneBox->hide();
    return m_sceneBox;
}

QWidget* FunctionEditor::buildMembershipBox()
{
    m_membershipBox = groupBox(QStringLiteral("Zugehörigkeit für individuelle Szene"),
                               CaptionTag::SceneMembershipBox, this);
    m_membershipBox->setFixedWidth(296);
    m_groups = new QListWidget(m_membershipBox);
    m_editGroups = DialogLook::button(QStringLiteral("Schaltgruppen bearbeiten"), CaptionTag::EditGroups,
                                      QStringLiteral("groups"), m_membershipBox);
    auto* column = new QVBoxLayout(m_membershipBox);
    column->setContentsMargins(10, 4, 10, 10);
    column->setSpacing(8);
    column->addWidget(m_groups, 1);
    column->addWidget(m_editGroups);
    return m_membershipBox;
}

// Reading order: the kinds above, the boxes from top to bottom and left to right, then the bottom
// row from the bus tools on the left to Speichern and Abbrechen on the right.
void FunctionEditor::setTabOrders()
{
    QList<QWidget*> order = {
        m_switchKind, m_dimmerKind, m_blindKind, m_groupSceneKind, m_scenarioKind, m_cenKind,
        m_label,      m_voice,      m_home,      m_addressKind,    m_address,      m_bus,
        m_cenVariant, m_key,        m_scene,     m_reverse,        m_groups,       m_editGroups};
    order << m_busTools->buttons() << m_save << m_close;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

FunctionEntry::Kind FunctionEditor::kind() const
{
    return FunctionEntry::Kind(m_kinds->checkedId());
}

FunctionEditor::Typed FunctionEditor::typed() const
{
    Typed typed;
    FunctionEntry& row = typed.row;
    row.kind = kind();
    row.label = m_label->text();
    row.address = m_address->text();
    row.key = m_key->text();
    row.bus = m_bus->currentIndex();
    row.cen = m_cenVariant->currentIndex();
    if (row.kind == FunctionEntry::GroupScene && m_scene->currentIndex() >= 0) {
        row.groups = {chosenSceneGroup()};
        row.reverse = m_reverse->isChecked();
    }
    typed.addressKind = AddressKind(m_addressKind->currentIndex());
    return typed;
}

void FunctionEditor::showDevice(const BusDevice& device)
{
    if (device.kind == FunctionEntry::Dimmer)
        m_dimmerKind->click();
    const BusAddress::Form edit = BusAddress::editForm(device.address, device.kind);
    const int kindAt = int(edit.kind);
    m_addressKind->setCurrentIndex(kindAt < m_addressKind->count() ? kindAt : 0);
    m_address->setText(edit.text);
    m_bus->setCurrentIndex(device.bus);
    if (device.kind == FunctionEntry::CenScene || device.kind == FunctionEntry::ScenarioModule)
        m_key->setText(device.key);
    if (device.kind == FunctionEntry::CenScene)
        m_cenVariant->setCurrentIndex(device.cen);
}

void FunctionEditor::pressKind(FunctionEntry::Kind kind)
{
    if (QAbstractButton* button = m_kinds->button(kind))
        button->setChecked(true);
}

void FunctionEditor::doAdd(Project& project)
{
    m_project = &project;
    m_editedRow = -1;
    // A new function starts as the editor's first use does, never from what the last edit left in
    // the window: a light or switch, reachable by voice.
    pressKind(FunctionEntry::Switch);
    m_reverse->setChecked(false);
    m_voice->setChecked(true);
    m_home->setChecked(false);
    m_label->clear();
    m_address->setText(QStringLiteral("0.0"));
    m_key->clear();
    fillGroupList();
    fillSceneList();
    fillAddressLists();
    m_addressKind->setCurrentIndex(m_addressKind->count() > 0 ? 0 : -1);
    applyAddressKind();
    m_bus->setCurrentIndex(0);
    m_cenVariant->setCurrentIndex(0);
    m_title = m_program.language.getMsg(Msg::NewFunction);
    exec();
}

void FunctionEditor::doEdit(int row, Project& project)
{
    m_project = &project;
    m_editedRow = row;
    const FunctionEntry& v = project.functions().at(row);
    pressKind(v.kind);
    fillGroupList();
    fillSceneList();
    if (v.kind == FunctionEntry::GroupScene) {
        if (v.sceneGroup() == Vocabulary::StopAllBlinds)
            m_scene->setCurrentIndex(0);
        else
            selectSceneGroup(v.sceneGroup());
    }
    markRowGroups();
    m_reverse->setChecked(v.reverse);
    sceneChosen();
    m_label->setText(v.label);

    fillAddressLists();
    const FunctionCheck::Input edited = FunctionCheck::editedAddress(v.address, v.kind);
    m_address->setText(edited.address);
    const int kindAt = int(edited.addressKind);
    m_addressKind->setCurrentIndex(kindAt < m_addressKind->count() ? kindAt : 0);
    applyAddressKind();

    m_bus->setCurrentIndex(v.bus >= 0 && v.bus < m_bus->count() ? v.bus : 0);
    m_cenVariant->setCurrentIndex(v.cen >= 0 && v.cen < m_cenVariant->count() ? v.cen : 0);
    m_key->setText(v.key);
    m_voice->setChecked(v.voiceOn());
    m_home->setChecked(v.homeVoice());
    m_title = m_program.language.getMsg(Msg::EditFunction);
    exec();
}

void FunctionEditor::showEvent(QShowEvent* event)
{
    formShow();
    QDialog::showEvent(event);
}

void FunctionEditor::formShow()
{
    const bool scenarios = m_program.workspace && m_program.workspace->scenarioEnabled();
    m_scenarioKind->setVisible(scenarios);
    m_cenKind->setVisible(scenarios);

    fillLanguage(this, m_program.language);
    m_titleLabel->setText(m_title);
    setWindowTitle(m_title);

    for (const KindButton& design : kindButtons)
        m_kinds->button(design.kind)->setToolTip(m_program.language.getMsg(design.hint));
    m_voice->setToolTip(m_program.language.getMsg(Msg::VoiceHint));
    m_home->setToolTip(m_program.language.getMsg(Msg::BlindVoiceHint));

    applyKind();
    DialogLook::centre(this);
    m_label->setFocus();
}

void FunctionEditor::kindClicked()
{
    applyKind();
}

void FunctionEditor::applyKind()
{
    const FunctionEntry::Kind kind = this->kind();
    const bool keyDriven = kind == FunctionEntry::CenScene || kind == FunctionEntry::ScenarioModule;
    m_keyLabel->setVisible(keyDriven);
    m_key->setVisible(keyDriven);
    m_cenVariant->setVisible(kind == FunctionEntry::CenScene);
    m_membershipBox->setVisible(kind != FunctionEntry::GroupScene);
    m_sceneBox->setVisible(kind == FunctionEntry::GroupScene);
    m_addressBox->setVisible(kind != FunctionEntry::GroupScene);

    fillAddressLists();
    updateVoiceHint();

    m_scenarioDevices->setVisible(kind == FunctionEntry::ScenarioModule);
    m_scenarioDevices->setCaption(m_program.language.getMsg(Msg::ScenarioExample));
    m_controllerDevices->setVisible(kind == FunctionEntry::CenScene);
    m_controllerDevices->setCaption(m_program.language.getMsg(Msg::CenExample));
    m_dimmerDevices->setVisible(kind == FunctionEntry::Dimmer);
    m_dimmerDevices->setCaption(m_program.language.getMsg(Msg::DimmerExample));
    m_actuatorDevices->setVisible(kind == FunctionEntry::Switch || kind == FunctionEntry::Automation);
    m_actuatorDevices->setCaption(m_program.language.getMsg(Msg::LightExample));
}

void FunctionEditor::fillAddressLists()
{
    const int adrArt = m_addressKind->currentIndex();
    const int bus = m_bus->currentIndex();
    const int cen = m_cenVariant->currentIndex();
    const FunctionEntry::Kind kind = this->kind();

    {
        // The list is rebuilt in steps; only the final selection counts.
        const QSignalBlocker quiet(m_addressKind);
        m_addressKind->clear();
        const int entries = kind == FunctionEntry::GroupScene ? 0
                            : kind == FunctionEntry::CenScene || kind == FunctionEntry::ScenarioModule
                                ? 1
                                : int(std::size(addressKinds));
        for (int entry = 0; entry < entries; ++entry)
            m_addressKind->addItem(m_program.language.getMsg(addressKinds[entry]) +
                                   addressKindSuffixes[entry].toString());
        if (kind == FunctionEntry::GroupScene)
            return;
        m_addressKind->setCurrentIndex(adrArt >= 0 && adrArt < entries ? adrArt : 0);
    }
    applyAddressKind();

    m_bus->clear();
    m_bus->addItem(m_program.language.getMsg(Msg::PrivateRiser));
    for (int n = 1; n <= localBuses; ++n)
        m_bus->addItem(m_program.language.getMsg(Msg::LocalBus) + QLatin1Char(' ') + QString::number(n));
    m_bus->setCurrentIndex(bus >= 0 ? bus : 0);

    m_cenVariant->clear();
    for (const Msg variant : cenVariants)
        m_cenVariant->addItem(m_program.language.getMsg(variant));
    m_cenVariant->setCurrentIndex(cen >= 0 ? cen : 0);
}

void FunctionEditor::applyAddressKind()
{
    const int adrArt = m_addressKind->currentIndex();
    m_address->setVisible(adrArt != general);
    if (adrArt == pointToPoint && m_address->text() == QStringLiteral("0"))
        m_address->setText(QStringLiteral("0.0"));
    else if ((adrArt == area || adrArt == busGroup) && m_address->text() == QStringLiteral("0.0"))
        m_address->setText(QStringLiteral("0"));
}

void FunctionEditor::fillGroupList()
{
    m_groups->clear();
    for (const QString& name : m_project->groupNames())
        addGroupEntry(m_groups, name, m_project->groupLabels());
}

void FunctionEditor::fillSceneList()
{
    m_stopAllBlinds = m_program.language.getMsg(Msg::StopAllBlinds);
    const QSignalBlocker quiet(m_scene);
    m_scene->clear();
    m_scene->addItem(m_stopAllBlinds);
    for (int entry = 0; entry < m_groups->count(); ++entry)
        m_scene->addItem(m_groups->item(entry)->text(), groupName(m_groups->item(entry)));
    m_scene->setCurrentIndex(0);
    sceneChosen();
}

void FunctionEditor::sceneChosen()
{
    m_reverse->setVisible(m_scene->currentIndex() > 0);
}

// Membership and the rules compare group names exactly, so a scene keeps the very group it names
// even beside one apart only in letter case; letter case is ignored only when no group is spelled
// exactly so. No selection when there is no such group at all.
void FunctionEditor::selectSceneGroup(const QString& name)
{
    int found = -1;
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int entry = 1; entry < m_scene->count() && found < 0; ++entry) {
            if (m_scene->itemData(entry).toString().compare(name, cs) == 0)
                found = entry;
        }
    }
    m_scene->setCurrentIndex(found);
}

void FunctionEditor::updateVoiceHint()
{
    const FunctionEntry::Kind kind = this->kind();
    m_voiceHint->setVisible(m_voice->isChecked());
    const Msg command =
        kind == FunctionEntry::Automation && m_home->isChecked() ? siriCommand : voiceCommands[kind];
    m_voiceHint->setText(withOneQuotePair(m_program.language.getMsg(command, m_label->text())));
    // A label too long for the reserved lines is read whole in the tooltip.
    m_voiceHint->setToolTip(m_voiceHint->text());
    const bool siriChoice = kind == FunctionEntry::Automation && m_voice->isChecked();
    m_home->setVisible(siriChoice);
    m_homeLabel->setVisible(siriChoice);
}

void FunctionEditor::markRowGroups()
{
    if (!m_project || m_editedRow < 0 || m_editedRow >= m_project->functions().count())
        return;
    // A group listed twice is checked as often as the row names it: checking every entry of that
    // name would add it to the row a second time on saving. The row names its groups in list order,
    // so each name is looked for behind the one before it first.
    const QStringList& names = m_project->functions().at(m_editedRow).groups;
    int from = 0;
    for (const QString& name : names) {
        int entry = groupEntry(name, from);
        if (entry < 0)
            entry = groupEntry(name, 0);
        if (entry >= 0) {
            m_groups->item(entry)->setCheckState(Qt::Checked);
            from = entry + 1;
        }
    }
}

// The first entry from position from on that is spelled exactly name, or -1.
int FunctionEditor::groupEntry(const QString& name, int from) const
{
    for (int entry = from; entry < m_groups->count(); ++entry) {
        if (groupName(m_groups->item(entry)) == name)
            return entry;
    }
    return -1;
}

void FunctionEditor::editGroups()
{
    if (!m_project)
        return;
    const int sceneEntry = m_scene->currentIndex();
    const QString sceneGroup = m_scene->currentData().toString();
    m_program.groupEditor().doEdit(*m_project);

    // Names apart only in letter case are different groups: a new "keller" beside "Keller" is
    // offered, and an entry renamed in letter case only does not live on under its old spelling.
    const QStringList& groups = m_project->groupNames();
    const GroupLabels& labels = m_project->groupLabels();
    for (const QString& name : groups) {
        if (groupEntry(name, 0) < 0)
            addGroupEntry(m_groups, name, labels);
    }
    for (int entry = m_groups->count() - 1; entry >= 0; --entry) {
        const QString name = groupName(m_groups->item(entry));
        if (groups.contains(name))
            m_groups->item(entry)->setText(groupLabel(labels, name));
        else
            delete m_groups->takeItem(entry);
    }
    markRowGroups();
    fillSceneList();
    // The scene keeps switching the group it switched, as long as that group is still there; a
    // group that went leaves the choice to the user rather than falling back to stopping all blinds.
    if (sceneEntry > 0)
        selectSceneGroup(sceneGroup);
}

QString FunctionEditor::validateInput(FunctionEntry::Kind kind)
{
    FunctionCheck::Input input{kind,
                               m_label->text(),
                               m_address->text(),
                               m_key->text(),
                               AddressKind(m_addressKind->currentIndex()),
                               m_scene->currentIndex() >= 0};
    const std::optional<Problem> problem = FunctionCheck::validate(input);
    const QString error = problem ? problem->text(m_program.language) : QString();
    if (kind != FunctionEntry::GroupScene) {
        m_key->setText(input.key);
        if (error.isEmpty())
            m_address->setText(input.address);
    }
    return error;
}

QStringList FunctionEditor::checkedGroups() const
{
    QStringList names;
    for (int entry = 0; entry < m_groups->count(); ++entry) {
        if (m_groups->item(entry)->checkState() == Qt::Checked)
            names << groupName(m_groups->item(entry));
    }
    return names;
}

QString FunctionEditor::chosenSceneGroup() const
{
    return m_scene->currentIndex() == 0 ? Vocabulary::StopAllBlinds.toString()
                                        : m_scene->currentData().toString();
}

void FunctionEditor::save()
{
    const FunctionEntry::Kind kind = this->kind();
    const QString error = validateInput(kind);
    if (!error.isEmpty()) {
        m_program.prompts.error(error);
        return;
    }

    const QStringList rowGroups =
        kind == FunctionEntry::GroupScene ? QStringList{chosenSceneGroup()} : checkedGroups();

    using Voice = FunctionEntry::Voice;
    Voice voice = Voice::None;
    if (m_voice->isChecked() && kind == FunctionEntry::Automation)
        voice = m_home->isChecked() ? Voice::Home : Voice::Alexa;
    else if (m_voice->isChecked())
        voice = Voice::On;

    // The alias follows from the row's place, given to all rows below.
    FunctionEntry row = FunctionEntry{.label = m_label->text(),
                                      .address = m_address->text(),
                                      .groups = rowGroups,
                                      .key = m_key->text(),
                                      .kind = kind,
                                      .bus = m_bus->currentIndex(),
                                      .cen = m_cenVariant->currentIndex(),
                                      .voice = voice,
                                      .reverse = m_reverse->isChecked()}
                            .normalized();
    // The row is only taken when the project saved it; otherwise the editor stays open with what
    // the user typed, to try again or to cancel.
    const FileErrors failures = m_project->replaceFunction(m_editedRow, row);
    for (const FileError& failure : failures)
        m_program.prompts.error(failure.text(m_program.language));
    if (failures.isEmpty())
        accept();
}
