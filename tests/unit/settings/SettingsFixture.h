// Fixture: a fake desktop, a Model with a recording host, and private data and config folders.
#pragma once

#include "snapshots/Model.h"
#include "support/FakeDesktopTest.h"
#include "support/RecordingModelHost.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

class SettingsFixture : public FakeDesktopTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        savedXdg = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(temp.filePath(QStringLiteral("xdg-config"))));
        QDir().mkpath(temp.filePath(QStringLiteral("data")));
        configPath = temp.filePath(QStringLiteral("data/config.ini"));
        AddPrimaryScreen();
        desktop.SetOwnExecutablePath(QStringLiteral("/opt/brivane/bin/brivane"));
        model = std::make_unique<Model>();
        model->SetApplication(&host);
        model->SetConfigurationFile(configPath);
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", savedXdg); }

    /// Makes the next settings object read the file again: Qt keeps a parsed copy of every file
    /// it has seen and parses anew only when its size or time changed.
    void ForgetParsedCopy() const
    {
        QFile file(configPath);
        if (QFileInfo(configPath).isFile() && file.open(QIODevice::ReadWrite))
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }

    QString AutostartPath() const { return temp.filePath(QStringLiteral("xdg-config/autostart/brivane.desktop")); }

    QTemporaryDir temp;
    QByteArray savedXdg;
    QString configPath;
    RecordingModelHost host;
    std::unique_ptr<Model> model;
};
