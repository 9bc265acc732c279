#pragma once

#include "model/fileerror.h"
#include "model/functionentry.h"
#include "model/functionlist.h"
#include "projecthistory.h"

#include <QList>

#include <functional>

class OpenHabGenerator;

// How the gateway reaches the bus server, and the project's identity at the cloud service.
struct ServerSettings
{
    QString address;
    QString port;
    QString password;
    QString pollSeconds;
    QString uuid;
    QString secret;
    bool hmac = false;
    bool setTime = false;

    bool operator==(const ServerSettings&) const = default;
};

// The open project's functions, groups and settings, and every change the user makes to them. Each
// change is one operation that ends in one save of the files it touches (all of them or none).
// When that save fails, what the change touched is put back as it was: what the program shows
// and sends is always what the project's files hold, and the failure is returned for the caller
// to show. Whoever calls an operation on the list has checked that the items file may be written
// (ItemsSave::prepare).
class Project
{
public:
    explicit Project(OpenHabGenerator& openHab);
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    // The generator that writes and reads the project's files, with the values it read.
    const OpenHabGenerator& generator() const { return m_openHab; }

    // The list as the views show it. Loading a project fills it, and marking rows for deletion goes
    // through it directly: a mark is never saved.
    FunctionList& functions() { return m_functions; }
    const FunctionList& functions() const { return m_functions; }
    // The functions and groups, as undo and redo keep them.
    ProjectState state() const;
    // The group names in the order of the items file, and their labels.
    const QStringList& groupNames() const;
    const GroupLabels& groupLabels() const;

    // Adds rows at the end of the list. Adding and replacing give every row the alias of its kind
    // and place; the other changes keep the aliases the rows have.
    FileErrors addFunctions(const QList<FunctionEntry>& rows);
    // Replaces one row; the row keeps its mark for deletion.
    FileErrors replaceFunction(int row, FunctionEntry entry);
    // Removes the rows marked for deletion, or one row.
    FileErrors removeChecked();
    FileErrors removeFunction(int row);
    // Exchanges two rows; nothing happens (and nothing is saved) when one of them does not exist.
    FileErrors exchangeFunctions(int first, int second);
    FileErrors sortByLabel();
    // Takes the groups and the rows that the group editor changed with them.
    FileErrors setGroups(const QStringList& names, const GroupLabels& labels,
                         const QList<FunctionEntry>& rows);
    // Takes a whole new list, as an import gives it; the groups stay.
    FileErrors setFunctions(const QList<FunctionEntry>& rows);
    // Writes the files again from the list as it is.
    FileErrors regenerate();
    // Brings back a whole state: a step of undo or redo, or an import's list.
    FileErrors restore(const ProjectState& state);

    ServerSettings serverSettings() const;
    // Takes new settings. The gateway has to restart openHAB to take them, so the next send asks
    // it to.
    FileErrors setServerSettings(const ServerSettings& settings);
    // Whether the next send asks the gateway to restart openHAB.
    bool restartPending() const;
    // A send has asked the gateway to restart openHAB.
    FileErrors restartQueued();
    // Writes homekit.cfg for the address the gateway is reached at.
    FileErrors setGatewayAddress(const QString& address);

private:
    // Applies change and saves; puts everything back when the save fails.
    FileErrors change(const std::function<void()>& apply);
    // Changes the values that bticino.cfg, uuid and secret hold and saves them; puts them back
    // when the save fails.
    FileErrors changeSettings(const std::function<void()>& apply);
    void apply(const ProjectState& state);

    OpenHabGenerator& m_openHab;
    FunctionList m_functions;
};
