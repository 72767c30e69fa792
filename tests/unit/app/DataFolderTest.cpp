// The per-user data folder.
#include "app/Application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(DataFolder, IsCreatedWithMissingParentsUnderTheUserDataLocation)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Setting XDG_DATA_HOME to a folder two levels below the temporary directory means that
    // neither "deep" nor "data" exists yet. MakeDataFolder must create the missing parents as well
    // as the data folder itself.
    const QString dataHome = home.filePath(QStringLiteral("deep/data"));
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());

    const QString path = Application::DataFolderPath();
    EXPECT_EQ(path, dataHome + QStringLiteral("/VarnelStudio/Brivane/"));
    EXPECT_FALSE(QDir(path).exists());
    Application::MakeDataFolder();
    EXPECT_TRUE(QDir(path).exists());
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // Masking with 0777 drops the file-type bits from st_mode, so only the permission bits are
    // compared, and 0700 allows access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u); // it holds the user's snapshots and settings
    Application::MakeDataFolder(); // an existing folder is fine
    EXPECT_TRUE(QDir(path).exists());
}

} // namespace
