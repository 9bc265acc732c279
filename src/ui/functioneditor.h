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
class Program;

// The function editor: creates a new function of the open project or changes one. Saving writes
// the row into the function list, gives every row its alias by position and rewrites the
// project's openHAB files.
//
// The window is made the first time it is needed and then reused: the kind and the three switches
// are left as the previous use left them when a new function is started.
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
    FunctionEntry::Kind kind() const;
    // The row being edited in the list, -1 while a function is added.
    int editedRow() const { return m_editedRow; }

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
    void kindClicked();
    void applyKind();
    void fillAddressLists();
    void applyAddressKind();
    void fillSceneList();
    void sceneChosen();
    void selectSceneGroup(const QString& name);
    void updateVoiceHint();
    void fillGroupList();
    void markRowGroups();
    int groupEntry(const QString& name, int from) const;
    void editGroups();
    QString validateInput(FunctionEntry::Kind kind);
    void save();

    void pressKind(FunctionEntry::Kind kind);
    QStringList checkedGroups() const;
    // The group the scene list names: "_STOP_" for its first entry, which stops every blind.
    QString chosenSceneGroup() const;

    Program& m_program;
    QButtonGroup* m_kinds = nullptr;
    // The project being edited and its edited row (-1 when adding).
    Project* m_project = nullptr;
    int m_editedRow = -1;
    // The first entry of the scene list: the scene that stops every blind.
    QString m_stopAllBlinds;
    // The title that doAdd or doEdit chose.
    QString m_title;

    QLabel* m_titleLabel = nullptr;
    QGroupBox* m_kindBox = nullptr;
    QToolButton* m_switchKind = nullptr;
    QToolButton* m_dimmerKind = nullptr;
    QToolButton* m_blindKind = nullptr;
    QToolButton* m_groupSceneKind = nullptr;
    QToolButton* m_scenarioKind = nullptr;
    QToolButton* m_cenKind = nullptr;
    QGroupBox* m_labelBox = nullptr;
    QLineEdit* m_label = nullptr;
    QGroupBox* m_voiceBox = nullptr;
    ToggleSwitch* m_voice = nullptr;
    // Names the switch beside it, whose own captions are only "Ja" and "Nein"; shown with it.
    QLabel* m_homeLabel = nullptr;
    ToggleSwitch* m_home = nullptr;
    QLabel* m_voiceHint = nullptr;
    QGroupBox* m_addressBox = nullptr;
    QComboBox* m_addressKind = nullptr;
    QLineEdit* m_address = nullptr;
    QLabel* m_keyLabel = nullptr;
    QLineEdit* m_key = nullptr;
    QComboBox* m_bus = nullptr;
    QComboBox* m_cenVariant = nullptr;
    QGroupBox* m_sceneBox = nullptr;
    QComboBox* m_scene = nullptr;
    ToggleSwitch* m_reverse = nullptr;
    QGroupBox* m_membershipBox = nullptr;
    QListWidget* m_groups = nullptr;
    QPushButton* m_editGroups = nullptr;
    DeviceBox* m_dimmerDevices = nullptr;
    DeviceBox* m_scenarioDevices = nullptr;
    DeviceBox* m_controllerDevices = nullptr;
    DeviceBox* m_actuatorDevices = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    // "Testen" and "Adresse lernen" on the installation's bus.
    FunctionBusTools* m_busTools = nullptr;
};
