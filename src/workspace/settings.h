#pragma once

#include "model/fileerror.h"
#include "model/inifile.h"

#include <QString>

#include <optional>

// config/settings.ini, section CFG: the program-wide settings. A missing file or key reads as the
// default; every write goes to the file at once, so the choices survive an abnormal end.
class Settings
{
public:
    explicit Settings(const QString& fileName);

    // Base address of the gateway lookup service; empty: no lookup offered. Default empty.
    QString cloudserver() const;
    // The scenario kinds are offered exactly when Scenario is "1". Default "0".
    bool scenario() const;
    // Name of the project that was open last. Default empty.
    QString lastProject() const;
    std::optional<FileError> setLastProject(const QString& name);
    // Display name of the chosen language (a section of language.ini). Default empty.
    QString language() const;
    std::optional<FileError> setLanguage(const QString& name);
    // Group view is on exactly when Groupview is "1". Default "1".
    bool groupview() const;
    std::optional<FileError> setGroupview(bool on);

    const IniFile& inif() const { return m_inif; }

private:
    QString read(const QString& key, const QString& defaultValue = {}) const;
    std::optional<FileError> write(const QString& key, const QString& value);

    IniFile m_inif;
};
