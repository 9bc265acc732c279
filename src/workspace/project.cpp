#include "project.h"

#include "model/functionvocabulary.h"
#include "openhab/openhabgenerator.h"

Project::Project(OpenHabGenerator& openHab) : m_openHab(openHab) {}

ProjectState Project::state() const
{
    return {m_functions.entries(), m_openHab.groupNames, m_openHab.groupLabels};
}

const QStringList& Project::groupNames() const
{
    return m_openHab.groupNames;
}

const GroupLabels& Project::groupLabels() const
{
    return m_openHab.groupLabels;
}

FileErrors Project::addFunctions(const QList<FunctionEntry>& rows)
{
    return change([&] {
        for (const FunctionEntry& row : rows)
            m_functions.append(row);
        Vocabulary::renumberAliases(m_functions);
    });
}

FileErrors Project::replaceFunction(int row, FunctionEntry entry)
{
    if (row < 0 || row >= m_functions.count())
        return addFunctions({entry});
    return change([&] {
        entry.checked = m_functions.at(row).checked;
        m_functions.replace(row, entry);
        Vocabulary::renumberAliases(m_functions);
    });
}

FileErrors Project::removeChecked()
{
    return change([this] { m_functions.removeChecked(); });
}

FileErrors Project::removeFunction(int row)
{
    if (row < 0 || row >= m_functions.count())
        return {};
    return change([&] { m_functions.removeAt(row); });
}

FileErrors Project::exchangeFunctions(int first, int second)
{
    const int count = m_functions.count();
    if (first < 0 || first >= count || second < 0 || second >= count)
        return {};
    return change([&] {
        const FunctionEntry moved = m_functions.at(first);
        m_functions.replace(first, m_functions.at(second));
        m_functions.replace(second, moved);
    });
}

FileErrors Project::sortByLabel()
{
    return change([this] { m_functions.sortByLabel(); });
}

FileErrors Project::setGroups(const QStringList& names, const GroupLabels& labels,
                              const QList<FunctionEntry>& rows)
{
    return restore({rows, names, labels});
}

FileErrors Project::setFunctions(const QList<FunctionEntry>& rows)
{
    return change([&] { m_functions.setEntries(rows); });
}

FileErrors Project::regenerate()
{
    return change([] {});
}

FileErrors Project::restore(const ProjectState& state)
{
    return change([&] { apply(state); });
}

ServerSettings Project::serverSettings() const
{
    return {.address = m_openHab.serverIP,
            .port = m_openHab.serverPort,
            .password = m_openHab.serverPass,
            .pollSeconds = m_openHab.serverRescan,
            .uuid = m_openHab.uuid,
            .secret = m_openHab.secret,
            .hmac = m_openHab.hmac,
            .setTime = m_openHab.settime};
}

FileErrors Project::setServerSettings(const ServerSettings& settings)
{
    return changeSettings([&] {
        m_openHab.serverIP = settings.address;
        m_openHab.serverPort = settings.port;
        m_openHab.serverPass = settings.password;
        m_openHab.serverRescan = settings.pollSeconds;
        m_openHab.uuid = settings.uuid;
        m_openHab.secret = settings.secret;
        m_openHab.hmac = settings.hmac;
        m_openHab.settime = settings.setTime;
        m_openHab.reboot = true;
    });
}

bool Project::restartPending() const
{
    return m_openHab.reboot;
}

// When bticino.cfg cannot take the change, the flag stays as the file has it: the next send asks
// for one more restart, as it would after the project is opened again.
FileErrors Project::restartQueued()
{
    return changeSettings([this] { m_openHab.reboot = false; });
}

FileErrors Project::setGatewayAddress(const QString& address)
{
    return m_openHab.saveHomekit(address);
}

FileErrors Project::changeSettings(const std::function<void()>& apply)
{
    const ProjectValues before = m_openHab.projectValues();
    apply();
    FileErrors errors = m_openHab.saveCfg();
    if (!errors.isEmpty())
        m_openHab.setProjectValues(before);
    return errors;
}

FileErrors Project::change(const std::function<void()>& apply)
{
    const ProjectState before = state();
    apply();
    FileErrors errors = m_openHab.saveItems(m_functions.entries());
    if (!errors.isEmpty())
        this->apply(before);
    return errors;
}

void Project::apply(const ProjectState& state)
{
    m_openHab.groupNames = state.groups;
    m_openHab.groupLabels = state.groupLabels;
    m_functions.setGroupLabels(state.groupLabels);
    // A list of the same length changes row by row, so that the view keeps its selection and a
    // row that an editor holds stays the same row.
    if (m_functions.count() != state.rows.size()) {
        m_functions.setEntries(state.rows);
        return;
    }
    for (int row = 0; row < m_functions.count(); ++row) {
        if (!(m_functions.at(row) == state.rows.at(row)))
            m_functions.replace(row, state.rows.at(row));
    }
}
