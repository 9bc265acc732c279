#include "saveproject.h"

#include "openhab/openhabgenerator.h"
#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString projectParent()
{
    const QFileInfo shm(u"/dev/shm"_s);
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

} // namespace

TestSaveProject::TestSaveProject() : m_dir(projectParent() + u"/varuno-project-XXXXXX"_s) {}

bool TestSaveProject::open(OpenHabGenerator& openHab, const TestProgramFolder& folder) const
{
    if (!m_dir.isValid())
        return false;
    openHab.projectName = u"Haus"_s;
    openHab.projectPath = m_dir.path() + u'/';
    for (const QString& name : {openHab.CfgFile, openHab.MqttFile}) {
        if (!QFile::copy(folder.configDir() + name, openHab.projectPath + name))
            return false;
    }
    return writeBytes(openHab.projectPath + openHab.UuidFile, "uuid\r\n") &&
           writeBytes(openHab.projectPath + openHab.SecretFile, "secret\r\n");
}
