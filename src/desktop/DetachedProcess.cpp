// Detached process start through QProcess, which execs the program directly (double fork, no shell).
#include "desktop/DetachedProcess.h"

#include <QFileInfo>
#include <QProcess>

bool StartDetachedExecutable(const QString& path)
{
    const QFileInfo info(path);
    // A relative name would be looked up on PATH and could start a different program.
    if (path.isEmpty() || !info.isAbsolute() || !info.isFile() || !info.isExecutable())
        return false;
    QProcess process;
    process.setProgram(path);
    process.setArguments({});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}
