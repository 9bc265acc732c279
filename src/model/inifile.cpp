#include "inifile.h"

#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

IniText IniFile::read() const
{
    QFile file(m_fileName);
    return IniText(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

std::optional<FileError> IniFile::setValueAsGiven(const QString& section, const QString& key,
                                                  const QString& value)
{
    const bool keepsShape = readValue(value) == value;
    return setValue(section, key, keepsShape ? value : QLatin1Char('"') + value + QLatin1Char('"'));
}

std::optional<FileError> IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const auto failed = [&](const QString& reason) {
        return FileError{QDir::toNativeSeparators(m_fileName), reason};
    };
    // A file that is there but cannot be read is not rewritten from the one value: every other
    // setting in it would be lost.
    QByteArray old;
    const bool exists = QFileInfo::exists(m_fileName);
    if (exists) {
        if (const std::optional<QString> failure = readWholeFile(m_fileName, old))
            return failed(*failure);
    }
    IniText text(old);
    if (!text.setValue(section, key, value))
        return failed(QStringLiteral("Invalid INI entry"));
    const QByteArray updated = text.toBytes();
    // Settings are set again and again with the values they have (the last project at every
    // start); the file then stays as it is.
    if (exists && updated == old)
        return std::nullopt;
    if (const std::optional<QString> failure = writeWholeFile(m_fileName, updated))
        return failed(*failure);
    return std::nullopt;
}
