#include "functioneditor.h"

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
#include "openhab/openhabgenerator.h"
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
    int kind;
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
    lblTitle = header->titleLabel();

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(8);
    left->addWidget(buildLabelBox());
    left->addWidget(buildVoiceBox());
    left->addWidget(buildAddressBox());
    left->addWidget(buildSceneBox());
    left->addStretch();

    // The four picture boxes share one place; at most one of them is shown.
    gbActuator = new DeviceBox(QStringLiteral("device-actuator"), this);
    gbDimmer = new DeviceBox(QStringLiteral("device-dimmer"), this);
    gbController = new DeviceBox(QStringLiteral("device-controller"), this);
    gbScenario = new DeviceBox(QStringLiteral("device-scenario"), this);
    auto* pictures = new QVBoxLayout;
    pictures->setContentsMargins(0, 0, 0, 0);
    for (DeviceBox* box : {gbActuator, gbDimmer, gbController, gbScenario})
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

    btnSave = DialogLook::saveButton(this);
    btnClose = DialogLook::cancelButton(this);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(btnSave);
    closing->addWidget(btnClose);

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

    connect(edLabel, &QLineEdit::textChanged, this, &FunctionEditor::updateVoiceHint);
    // One handler for clicks, key presses and the program's own changes of the switches.
    connect(tsVoice, &ToggleSwitch::toggled, this, &FunctionEditor::updateVoiceHint);
    connect(tsHome, &ToggleSwitch::toggled, this, &FunctionEditor::updateVoiceHint);
    connect(cbAddressKind, &QComboBox::currentIndexChanged, this, &FunctionEditor::cbAdrArtChange);
    connect(cbGroupScene, &QComboBox::currentIndexChanged, this, &FunctionEditor::cbSzeneChange);
    connect(btnGroups, &QPushButton::clicked, this, &FunctionEditor::btnGroupsClick);
    connect(btnSave, &QPushButton::clicked, this, &FunctionEditor::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_kinds, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit kindChanged();
    });
    connect(edAddress, &QLineEdit::textChanged, this, &FunctionEditor::addressChanged);
    connect(edKey, &QLineEdit::textChanged, this, &FunctionEditor::addressChanged);
    for (QComboBox* list : {cbAddressKind, cbBus, cbCenVariant})
        connect(list, &QComboBox::currentIndexChanged, this, &FunctionEditor::addressChanged);
    busTools = new FunctionBusTools(program, *this, this);
    closing->insertWidget(0, busTools, 1);
    connect(this, &QDialog::finished, busTools, &FunctionBusTools::reset);
    setTabOrders();
}

QWidget* FunctionEditor::buildKindBox()
{
    gbKind = groupBox(QStringLiteral("Was soll geschaltet werden?"), CaptionTag::KindBox, this);
    m_kinds = new QButtonGroup(this);
    m_kinds->setExclusive(true);
    auto* row = new QHBoxLayout(gbKind);
    row->setContentsMargins(10, 6, 10, 8);
    row->setSpacing(8);
    for (const KindButton& design : kindButtons) {
        auto* button = new QToolButton(gbKind);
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
    btnSwitch = static_cast<QToolButton*>(m_kinds->button(FunctionEntry::Switch));
    btnDimmer = static_cast<QToolButton*>(m_kinds->button(FunctionEntry::Dimmer));
    btnAutomation = static_cast<QToolButton*>(m_kinds->button(FunctionEntry::Automation));
    btnGroupScene = static_cast<QToolButton*>(m_kinds->button(FunctionEntry::GroupScene));
    btnScenario = static_cast<QToolButton*>(m_kinds->button(FunctionEntry::ScenarioModule));
    btnCEN = static_cast<QToolButton*>(m_kinds->button(FunctionEntry::CenScene));
    btnSwitch->setChecked(true);
    connect(m_kinds, &QButtonGroup::idClicked, this, &FunctionEditor::btnArtClick);
    return gbKind;
}

QWidget* FunctionEditor::buildLabelBox()
{
    gbLabel =
        groupBox(QStringLiteral("Bezeichnung (für App und Sprachsteuerung)"), CaptionTag::LabelBox, this);
    edLabel = new QLineEdit(QStringLiteral("Bezeichnung"), gbLabel);
    auto* column = new QVBoxLayout(gbLabel);
    column->setContentsMargins(10, 4, 10, 8);
    column->addWidget(edLabel);
    return gbLabel;
}

QWidget* FunctionEditor::buildVoiceBox()
{
    gbVoice = groupBox(QStringLiteral("Sprachsteuerung"), CaptionTag::VoiceBox, this);
    tsVoice = toggle(CaptionTag::VoiceToggle, QStringLiteral("Nein"), QStringLiteral("Ja"), gbVoice);
    tsVoice->setChecked(true);
    lblHome = new QLabel(Vocabulary::HomeVoice.toString() + u':', gbVoice);
    tsHome = toggle(CaptionTag::HomeToggle, QStringLiteral("Nein"), QStringLiteral("Ja"), gbVoice);
    lblVoiceHint = new QLabel(gbVoice);
    lblVoiceHint->setWordWrap(true);
    QFont italic = lblVoiceHint->font();
    italic.setItalic(true);
    lblVoiceHint->setFont(italic);
    // The example keeps three lines of room whether it is shown or how long the label is, so that
    // the boxes below it never move while the user types or switches voice control.
    lblVoiceHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblVoiceHint->setFixedHeight(3 * QFontMetrics(italic).lineSpacing());
    QSizePolicy keepRoom = lblVoiceHint->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    lblVoiceHint->setSizePolicy(keepRoom);

    auto* switches = new QHBoxLayout;
    switches->setSpacing(10);
    switches->addWidget(tsVoice);
    switches->addSpacing(16);
    switches->addWidget(lblHome);
    switches->addWidget(tsHome);
    switches->addStretch();
    auto* column = new QVBoxLayout(gbVoice);
    column->setContentsMargins(10, 4, 10, 8);
    column->setSpacing(4);
    column->addLayout(switches);
    column->addWidget(lblVoiceHint);
    return gbVoice;
}

QWidget* FunctionEditor::buildAddressBox()
{
    gbAddress = groupBox(QStringLiteral("BTicino-Adressierung"), CaptionTag::AddressBox, this);
    cbAddressKind = new QComboBox(gbAddress);
    edAddress = new QLineEdit(QStringLiteral("0.0"), gbAddress);
    edAddress->setFixedWidth(90);
    lblKey = new QLabel(QStringLiteral("Taste"), gbAddress);
    setTag(lblKey, CaptionTag::Key);
    edKey = new QLineEdit(QStringLiteral("1"), gbAddress);
    edKey->setFixedWidth(60);
    lblKey->setBuddy(edKey);
    cbBus = new QComboBox(gbAddress);
    cbCenVariant = new QComboBox(gbAddress);

    auto* address = new QHBoxLayout;
    address->addWidget(cbAddressKind, 1);
    address->addWidget(edAddress);
    auto* key = new QHBoxLayout;
    key->addWidget(cbCenVariant, 1);
    key->addStretch();
    key->addWidget(lblKey);
    key->addWidget(edKey);
    auto* column = new QVBoxLayout(gbAddress);
    column->setContentsMargins(10, 4, 10, 8);
    column->setSpacing(6);
    column->addLayout(address);
    column->addWidget(cbBus);
    column->addLayout(key);
    return gbAddress;
}

QWidget* FunctionEditor::buildSceneBox()
{
    gbGroupScene = groupBox(QStringLiteral("Individuelle Szene"), CaptionTag::GroupSceneKind, this);
    cbGroupScene = new QComboBox(gbGroupScene);
    tsReverse = toggle(
        CaptionTag::ReverseToggle, QStringLiteral("Jalousie-Schaltung normal (\"ein\" ist hochfahren)"),
        QStringLiteral("Jalousie-Schaltung umkehren (\"ein\" ist herunterfahren)"), gbGroupScene);
    tsReverse->setToolTip(QStringLiteral(
        "Bei Aktivierung werden die Jalousien bei Befehl \"ein\" heruntergefahren bzw. umgekehrt"));
    auto* column = new QVBoxLayout(gbGroupScene);
    column->setContentsMargins(10, 4, 10, 8);
    column->setSpacing(8);
    column->addWidget(cbGroupScene);
    column->addWidget(tsReverse);
    gbGroupScene->hide();
    return gbGroupScene;
}

QWidget* FunctionEditor::buildMembershipBox()
{
    gbScenes = groupBox(QStringLiteral("Zugehörigkeit für individuelle Szene"),
                        CaptionTag::SceneMembershipBox, this);
    gbScenes->setFixedWidth(296);
    lbGroups = new QListWidget(gbScenes);
    btnGroups = DialogLook::button(QStringLiteral("Schaltgruppen bearbeiten"), CaptionTag::EditGroups,
                                   QStringLiteral("groups"), gbScenes);
    auto* column = new QVBoxLayout(gbScenes);
    column->setContentsMargins(10, 4, 10, 10);
    column->setSpacing(8);
    column->addWidget(lbGroups, 1);
    column->addWidget(btnGroups);
    return gbScenes;
}

// Reading order: the kinds above, the boxes from top to bottom and left to right, then the bottom
// row from the bus tools on the left to Speichern and Abbrechen on the right.
void FunctionEditor::setTabOrders()
{
    const QList<QWidget*> order = {btnSwitch,    btnDimmer,     btnAutomation,     btnGroupScene,
                                   btnScenario,  btnCEN,        edLabel,           tsVoice,
                                   tsHome,       cbAddressKind, edAddress,         cbBus,
                                   cbCenVariant, edKey,         cbGroupScene,      tsReverse,
                                   lbGroups,     btnGroups,     busTools->btnTest, busTools->btnLearn,
                                   btnSave,      btnClose};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

int FunctionEditor::kind() const
{
    return m_kinds->checkedId();
}

FunctionEditor::Typed FunctionEditor::typed() const
{
    Typed typed;
    FunctionEntry& row = typed.row;
    row.kind = kind();
    row.label = edLabel->text();
    row.address = edAddress->text();
    row.key = edKey->text();
    row.bus = cbBus->currentIndex();
    row.cen = cbCenVariant->currentIndex();
    if (row.kind == FunctionEntry::GroupScene && cbGroupScene->currentIndex() >= 0) {
        row.groups = cbGroupScene->currentIndex() == 0 ? Vocabulary::StopAllBlinds.toString()
                                                       : cbGroupScene->currentData().toString();
        row.reverse = tsReverse->isChecked();
    }
    typed.addressKind = AddressKind(cbAddressKind->currentIndex());
    return typed;
}

void FunctionEditor::showDevice(const BusDevice& device)
{
    if (device.kind == FunctionEntry::Dimmer)
        btnDimmer->click();
    const BusAddress::Form edit = BusAddress::editForm(device.address, device.kind);
    const int kindAt = int(edit.kind);
    cbAddressKind->setCurrentIndex(kindAt < cbAddressKind->count() ? kindAt : 0);
    edAddress->setText(edit.text);
    cbBus->setCurrentIndex(device.bus);
    if (device.kind == FunctionEntry::CenScene || device.kind == FunctionEntry::ScenarioModule)
        edKey->setText(device.key);
    if (device.kind == FunctionEntry::CenScene)
        cbCenVariant->setCurrentIndex(device.cen);
}

void FunctionEditor::pressKind(int kind)
{
    if (QAbstractButton* button = m_kinds->button(kind))
        button->setChecked(true);
}

void FunctionEditor::doAdd(Project& project)
{
    m_project = &project;
    liEdit = -1;
    // A new function starts as the editor's first use does, never from what the last edit left in
    // the window: a light or switch, reachable by voice.
    pressKind(FunctionEntry::Switch);
    tsReverse->setChecked(false);
    tsVoice->setChecked(true);
    tsHome->setChecked(false);
    edLabel->clear();
    edAddress->setText(QStringLiteral("0.0"));
    edKey->clear();
    fillGroupList();
    fillSceneList();
    fillAddressLists();
    cbAddressKind->setCurrentIndex(cbAddressKind->count() > 0 ? 0 : -1);
    cbAdrArtChange();
    cbBus->setCurrentIndex(0);
    cbCenVariant->setCurrentIndex(0);
    m_title = m_program.language.getMsg(Msg::NewFunction);
    exec();
}

void FunctionEditor::doEdit(int row, Project& project)
{
    m_project = &project;
    liEdit = row;
    const FunctionEntry& v = project.functions().at(row);
    pressKind(v.kind);
    fillGroupList();
    fillSceneList();
    if (v.kind == FunctionEntry::GroupScene) {
        if (v.groups == Vocabulary::StopAllBlinds)
            cbGroupScene->setCurrentIndex(0);
        else
            selectSceneGroup(v.groups);
    }
    markRowGroups();
    tsReverse->setChecked(v.reverse);
    cbSzeneChange();
    edLabel->setText(v.label);

    fillAddressLists();
    const FunctionCheck::Input edited = FunctionCheck::editedAddress(v.address, v.kind);
    edAddress->setText(edited.address);
    const int kindAt = int(edited.addressKind);
    cbAddressKind->setCurrentIndex(kindAt < cbAddressKind->count() ? kindAt : 0);
    cbAdrArtChange();

    cbBus->setCurrentIndex(v.bus >= 0 && v.bus < cbBus->count() ? v.bus : 0);
    cbCenVariant->setCurrentIndex(v.cen >= 0 && v.cen < cbCenVariant->count() ? v.cen : 0);
    edKey->setText(v.key);
    tsVoice->setChecked(v.voiceOn());
    tsHome->setChecked(v.homeVoice());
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
    btnScenario->setVisible(scenarios);
    btnCEN->setVisible(scenarios);

    fillLanguage(this, m_program.language);
    lblTitle->setText(m_title);
    setWindowTitle(m_title);

    for (const KindButton& design : kindButtons)
        m_kinds->button(design.kind)->setToolTip(m_program.language.getMsg(design.hint));
    tsVoice->setToolTip(m_program.language.getMsg(Msg::VoiceHint));
    tsHome->setToolTip(m_program.language.getMsg(Msg::BlindVoiceHint));

    applyKind();
    DialogLook::centre(this);
    edLabel->setFocus();
}

void FunctionEditor::btnArtClick()
{
    applyKind();
}

void FunctionEditor::applyKind()
{
    const int kind = this->kind();
    const bool keyDriven = kind == FunctionEntry::CenScene || kind == FunctionEntry::ScenarioModule;
    lblKey->setVisible(keyDriven);
    edKey->setVisible(keyDriven);
    cbCenVariant->setVisible(kind == FunctionEntry::CenScene);
    gbScenes->setVisible(kind != FunctionEntry::GroupScene);
    gbGroupScene->setVisible(kind == FunctionEntry::GroupScene);
    gbAddress->setVisible(kind != FunctionEntry::GroupScene);

    fillAddressLists();
    updateVoiceHint();

    gbScenario->setVisible(kind == FunctionEntry::ScenarioModule);
    gbScenario->setCaption(m_program.language.getMsg(Msg::ScenarioExample));
    gbController->setVisible(kind == FunctionEntry::CenScene);
    gbController->setCaption(m_program.language.getMsg(Msg::CenExample));
    gbDimmer->setVisible(kind == FunctionEntry::Dimmer);
    gbDimmer->setCaption(m_program.language.getMsg(Msg::DimmerExample));
    gbActuator->setVisible(kind == FunctionEntry::Switch || kind == FunctionEntry::Automation);
    gbActuator->setCaption(m_program.language.getMsg(Msg::LightExample));
}

void FunctionEditor::fillAddressLists()
{
    const int adrArt = cbAddressKind->currentIndex();
    const int bus = cbBus->currentIndex();
    const int cen = cbCenVariant->currentIndex();
    const int kind = this->kind();

    {
        // The list is rebuilt in steps; only the final selection counts.
        const QSignalBlocker quiet(cbAddressKind);
        cbAddressKind->clear();
        const int entries = kind == FunctionEntry::GroupScene ? 0
                            : kind == FunctionEntry::CenScene || kind == FunctionEntry::ScenarioModule
                                ? 1
                                : int(std::size(addressKinds));
        for (int entry = 0; entry < entries; ++entry)
            cbAddressKind->addItem(m_program.language.getMsg(addressKinds[entry]) +
                                   addressKindSuffixes[entry].toString());
        if (kind == FunctionEntry::GroupScene)
            return;
        cbAddressKind->setCurrentIndex(adrArt >= 0 && adrArt < entries ? adrArt : 0);
    }
    cbAdrArtChange();

    cbBus->clear();
    cbBus->addItem(m_program.language.getMsg(Msg::PrivateRiser));
    for (int n = 1; n <= localBuses; ++n)
        cbBus->addItem(m_program.language.getMsg(Msg::LocalBus) + QLatin1Char(' ') + QString::number(n));
    cbBus->setCurrentIndex(bus >= 0 ? bus : 0);

    cbCenVariant->clear();
    for (const Msg variant : cenVariants)
        cbCenVariant->addItem(m_program.language.getMsg(variant));
    cbCenVariant->setCurrentIndex(cen >= 0 ? cen : 0);
}

void FunctionEditor::cbAdrArtChange()
{
    const int adrArt = cbAddressKind->currentIndex();
    edAddress->setVisible(adrArt != general);
    if (adrArt == pointToPoint && edAddress->text() == QStringLiteral("0"))
        edAddress->setText(QStringLiteral("0.0"));
    else if ((adrArt == area || adrArt == busGroup) && edAddress->text() == QStringLiteral("0.0"))
        edAddress->setText(QStringLiteral("0"));
}

void FunctionEditor::fillGroupList()
{
    lbGroups->clear();
    for (const QString& name : std::as_const(m_program.openHab.groupNames))
        addGroupEntry(lbGroups, name, m_program.openHab.groupLabels);
}

void FunctionEditor::fillSceneList()
{
    czSTOP = m_program.language.getMsg(Msg::StopAllBlinds);
    const QSignalBlocker quiet(cbGroupScene);
    cbGroupScene->clear();
    cbGroupScene->addItem(czSTOP);
    for (int entry = 0; entry < lbGroups->count(); ++entry)
        cbGroupScene->addItem(lbGroups->item(entry)->text(), groupName(lbGroups->item(entry)));
    cbGroupScene->setCurrentIndex(0);
    cbSzeneChange();
}

void FunctionEditor::cbSzeneChange()
{
    tsReverse->setVisible(cbGroupScene->currentIndex() > 0);
}

// Membership and the rules compare group names exactly, so a scene keeps the very group it names
// even beside one apart only in letter case; letter case is ignored only when no group is spelled
// exactly so. No selection when there is no such group at all.
void FunctionEditor::selectSceneGroup(const QString& name)
{
    int found = -1;
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int entry = 1; entry < cbGroupScene->count() && found < 0; ++entry) {
            if (cbGroupScene->itemData(entry).toString().compare(name, cs) == 0)
                found = entry;
        }
    }
    cbGroupScene->setCurrentIndex(found);
}

void FunctionEditor::updateVoiceHint()
{
    const int kind = this->kind();
    lblVoiceHint->setVisible(tsVoice->isChecked());
    const Msg command =
        kind == FunctionEntry::Automation && tsHome->isChecked() ? siriCommand : voiceCommands[kind];
    lblVoiceHint->setText(withOneQuotePair(m_program.language.getMsg(command, edLabel->text())));
    // A label too long for the reserved lines is read whole in the tooltip.
    lblVoiceHint->setToolTip(lblVoiceHint->text());
    const bool siriChoice = kind == FunctionEntry::Automation && tsVoice->isChecked();
    tsHome->setVisible(siriChoice);
    lblHome->setVisible(siriChoice);
}

void FunctionEditor::markRowGroups()
{
    if (!m_project || liEdit < 0 || liEdit >= m_project->functions().count())
        return;
    // A group listed twice is checked as often as the row names it: checking every entry of that
    // name would add it to the row a second time on saving. The row names its groups in list order,
    // so each name is looked for behind the one before it first.
    const QStringList names = editorGroupNames(m_project->functions().at(liEdit).groups);
    int from = 0;
    for (const QString& name : names) {
        int entry = groupEntry(name, from);
        if (entry < 0)
            entry = groupEntry(name, 0);
        if (entry >= 0) {
            lbGroups->item(entry)->setCheckState(Qt::Checked);
            from = entry + 1;
        }
    }
}

// The first entry from position from on that is spelled exactly name, or -1.
int FunctionEditor::groupEntry(const QString& name, int from) const
{
    for (int entry = from; entry < lbGroups->count(); ++entry) {
        if (groupName(lbGroups->item(entry)) == name)
            return entry;
    }
    return -1;
}

void FunctionEditor::btnGroupsClick()
{
    if (!m_program.groupEditor || !m_project)
        return;
    const int sceneEntry = cbGroupScene->currentIndex();
    const QString sceneGroup = cbGroupScene->currentData().toString();
    m_program.groupEditor->doEdit(*m_project);

    // Names apart only in letter case are different groups: a new "keller" beside "Keller" is
    // offered, and an entry renamed in letter case only does not live on under its old spelling.
    const QStringList& groups = m_program.openHab.groupNames;
    const GroupLabels& labels = m_program.openHab.groupLabels;
    for (const QString& name : groups) {
        if (groupEntry(name, 0) < 0)
            addGroupEntry(lbGroups, name, labels);
    }
    for (int entry = lbGroups->count() - 1; entry >= 0; --entry) {
        const QString name = groupName(lbGroups->item(entry));
        if (groups.contains(name))
            lbGroups->item(entry)->setText(groupLabel(labels, name));
        else
            delete lbGroups->takeItem(entry);
    }
    markRowGroups();
    fillSceneList();
    // The scene keeps switching the group it switched, as long as that group is still there; a
    // group that went leaves the choice to the user rather than falling back to stopping all blinds.
    if (sceneEntry > 0)
        selectSceneGroup(sceneGroup);
}

QString FunctionEditor::validateInput(int kind)
{
    FunctionCheck::Input input{kind,
                               edLabel->text(),
                               edAddress->text(),
                               edKey->text(),
                               AddressKind(cbAddressKind->currentIndex()),
                               cbGroupScene->currentIndex() >= 0};
    const std::optional<Problem> problem = FunctionCheck::validate(input);
    const QString error = problem ? problem->text(m_program.language) : QString();
    if (kind != FunctionEntry::GroupScene) {
        edKey->setText(input.key);
        if (error.isEmpty())
            edAddress->setText(input.address);
    }
    return error;
}

QString FunctionEditor::checkedGroups() const
{
    QStringList names;
    for (int entry = 0; entry < lbGroups->count(); ++entry) {
        if (lbGroups->item(entry)->checkState() == Qt::Checked)
            names << groupName(lbGroups->item(entry));
    }
    return names.join(GroupSeparator);
}

void FunctionEditor::btnSaveClick()
{
    const int kind = this->kind();
    const QString error = validateInput(kind);
    if (!error.isEmpty()) {
        m_program.prompts.error(error);
        return;
    }

    QString rowGroups;
    if (kind == FunctionEntry::GroupScene)
        rowGroups = cbGroupScene->currentIndex() == 0 ? Vocabulary::StopAllBlinds.toString()
                                                      : cbGroupScene->currentData().toString();
    else
        rowGroups = checkedGroups();

    using Voice = FunctionEntry::Voice;
    Voice voice = Voice::None;
    if (tsVoice->isChecked() && kind == FunctionEntry::Automation)
        voice = tsHome->isChecked() ? Voice::Home : Voice::Alexa;
    else if (tsVoice->isChecked())
        voice = Voice::On;

    // The alias follows from the row's place, given to all rows below.
    FunctionEntry row = FunctionEntry{.label = edLabel->text(),
                                      .address = edAddress->text(),
                                      .groups = rowGroups,
                                      .key = edKey->text(),
                                      .kind = kind,
                                      .bus = cbBus->currentIndex(),
                                      .cen = cbCenVariant->currentIndex(),
                                      .voice = voice,
                                      .reverse = tsReverse->isChecked()}
                            .normalized();
    // The row is only taken when the project saved it; otherwise the editor stays open with what
    // the user typed, to try again or to cancel.
    const FileErrors failures = m_project->replaceFunction(liEdit, row);
    for (const FileError& failure : failures)
        m_program.prompts.error(failure.text(m_program.language));
    if (failures.isEmpty())
        accept();
}
