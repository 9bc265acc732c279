#include "inifile.h"

#include "safefile.h"

#include <QDir>
#include <QFile>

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
    IniText text = read();
    std::optional<QString> failure;
    if (!text.setValue(section, key, value))
        failure = QStringLiteral("Invalid INI entry");
    else
        failure = writeWholeFile(m_fileName, text.toBytes());
    if (failure)
        return FileError{QDir::toNativeSeparators(m_fileName), *failure};
    return std::nullopt;
}
