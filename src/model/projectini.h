#pragma once

#include "model/fileerror.h"
#include "model/inifile.h"

#include <QString>

#include <utility>

// project.ini in a project folder, section CFG: the gateway's serial number, the sitemap layout and
// the gateway's last known address. Opened for each access only; a missing file or key reads as the
// default. Values are written so that they read back as given.
class ProjectIni
{
public:
    static inline const QString FileName = QStringLiteral("project.ini");

    // projPath: the project folder, ending with "/".
    explicit ProjectIni(const QString& projPath);
    // The file by its own name, wherever it lies.
    static ProjectIni atFile(const QString& fileName);

    // SERIAL, free text as typed. Default empty.
    QString serial() const;
    std::optional<FileError> setSerial(const QString& serial);
    // SITEMAP: "1" groups the sitemap by kind of switch, every other value by rooms and groups.
    // Default "1".
    bool groupByRooms() const;
    std::optional<FileError> setGroupByRooms(bool byRooms);
    // IP: the gateway's address on the local network. Default empty.
    QString ip() const;
    std::optional<FileError> setIP(const QString& ip);

    const IniFile& inif() const { return m_inif; }

private:
    explicit ProjectIni(IniFile inif) : m_inif(std::move(inif)) {}

    IniFile m_inif;
};
