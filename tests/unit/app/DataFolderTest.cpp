// The per-user data folder.
#include "app/Application.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DataFolder, IsCreatedWithMissingParentsUnderTheUserDataLocation)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString dataHome = home.filePath(QStringLiteral("deep/data"));
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());

    const QString path = Application::DataFolderPath();
    EXPECT_EQ(path, dataHome + QStringLiteral("/VarnelStudio/Brivane/"));
    EXPECT_FALSE(QDir(path).exists());
    Application::MakeDataFolder();
    EXPECT_TRUE(QDir(path).exists());
    Application::MakeDataFolder(); // an existing folder is fine
    EXPECT_TRUE(QDir(path).exists());
}

} // namespace
