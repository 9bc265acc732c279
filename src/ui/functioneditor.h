#pragma once

#include "bus/busaddress.h"
#include "model/functionentry.h"

#include <QDialog>
#include <QString>

class DeviceBox;
class Project;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class ToggleSwitch;
class FunctionBusTools;

struct BusDevice;
struct Program;

// The function editor: creates a new function of the open project or changes one. Saving writes
// the row into the function list, gives every row its alias by position and rewrites the
// project's openHAB files.
//
// The window is created once and reused: the kind and the three switches are left as the previous
// use left them when a new function is started.
class FunctionEditor : public QDialog
{
    Q_OBJECT

public:
    explicit FunctionEditor(Program& program, QWidget* parent = nullptr);

    // Prepares the editor for a new function of project and shows it modally; saving adds it.
    void doAdd(Project& project);
    // Loads row of project into the editor and shows it modally; saving replaces the row.
    void doEdit(int row, Project& project);

    // The pressed kind button's kind (FunctionEntry::Kind).
    int kind() const;
    // The row being edited in the list, -1 while a function is added.
    int editedRow() const { return liEdit; }

    // The function as the controls hold it now: the address as typed, not yet checked, with the
    // address kind chosen; a scene's group is empty while none is chosen.
    struct Typed
    {
        FunctionEntry row;
        AddressKind addressKind = AddressKind::PointToPoint;
    };
    Typed typed() const;
    // Fills kind, address, bus and key with a device learned on the bus: a dim level makes the
    // function a dimmer, any other light point keeps the kind chosen.
    void showDevice(const BusDevice& device);

Q_SIGNALS:
    // The user (or showDevice) chose another kind.
    void kindChanged();
    // Address, address kind, bus, key or CEN variant changed.
    void addressChanged();

public:
    // The window's controls, by their design names, for the tests' use.
    QLabel* lblTitle = nullptr;
    QGroupBox* gbKind = nullptr;
    QToolButton* btnSwitch = nullptr;
    QToolButton* btnDimmer = nullptr;
    QToolButton* btnAutomation = nullptr;
    QToolButton* btnGroupScene = nullptr;
    QToolButton* btnScenario = nullptr;
    QToolButton* btnCEN = nullptr;
    QGroupBox* gbLabel = nullptr;
    QLineEdit* edLabel = nullptr;
    QGroupBox* gbVoice = nullptr;
    ToggleSwitch* tsVoice = nullptr;
    // Names the switch beside it, whose own captions are only "Ja" and "Nein"; shown with it.
    QLabel* lblHome = nullptr;
    ToggleSwitch* tsHome = nullptr;
    QLabel* lblVoiceHint = nullptr;
    QGroupBox* gbAddress = nullptr;
    QComboBox* cbAddressKind = nullptr;
    QLineEdit* edAddress = nullptr;
    QLabel* lblKey = nullptr;
    QLineEdit* edKey = nullptr;
    QComboBox* cbBus = nullptr;
    QComboBox* cbCenVariant = nullptr;
    QGroupBox* gbGroupScene = nullptr;
    QComboBox* cbGroupScene = nullptr;
    ToggleSwitch* tsReverse = nullptr;
    QGroupBox* gbScenes = nullptr;
    QListWidget* lbGroups = nullptr;
    QPushButton* btnGroups = nullptr;
    DeviceBox* gbDimmer = nullptr;
    DeviceBox* gbScenario = nullptr;
    DeviceBox* gbController = nullptr;
    DeviceBox* gbActuator = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    // "Testen" and "Adresse lernen" on the installation's bus.
    FunctionBusTools* busTools = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildKindBox();
    QWidget* buildLabelBox();
    QWidget* buildVoiceBox();
    QWidget* buildAddressBox();
    QWidget* buildSceneBox();
    QWidget* buildMembershipBox();
    void setTabOrders();

    void formShow();
    void btnArtClick();
    void applyKind();
    void fillAddressLists();
    void cbAdrArtChange();
    void fillSceneList();
    void cbSzeneChange();
    void selectSceneGroup(const QString& name);
    void updateVoiceHint();
    void fillGroupList();
    void markRowGroups();
    int groupEntry(const QString& name, int from) const;
    void btnGroupsClick();
    QString validateInput(int kind);
    void btnSaveClick();

    void pressKind(int kind);
    QString checkedGroups() const;

    Program& m_program;
    QButtonGroup* m_kinds = nullptr;
    // The project being edited and its edited row (-1 when adding).
    Project* m_project = nullptr;
    int liEdit = -1;
    // The first entry of the scene list: the scene that stops every blind.
    QString czSTOP;
    // The title that doAdd or doEdit chose.
    QString m_title;
};
