// Fixture: the program started on a fake desktop (one 1920x1080 screen with a 40-pixel task bar) in
// a private data folder, as `Init` starts it.
#pragma once

#include "app/Application.h"
#include "desktop/fake/FakeWindowSystem.h"
#include "snapshots/Model.h"
#include "ui_DialogSettings.h"
#include "ui_MainWindow.h"

#include <QCursor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class ShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The Model and the start-up are once per process; ctest runs every case in its own.
        static bool started = false;
        if (started)
            GTEST_SKIP() << "one case per process: run through ctest or with --gtest_filter";
        started = true;
        ASSERT_TRUE(session.isValid());
        qputenv("XDG_DATA_HOME", session.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", session.filePath(QStringLiteral("config")).toUtf8());
        Desktop().AddScreen(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
        Desktop().SetKeyDown(kVkControl, false);
        WindowSystem::SetCurrent(&Desktop());
        BeforeInit();
        ASSERT_TRUE(app().Init());
        // The window away from every edge and the pointer away from the window, so that the
        // pointer neither folds nor unfolds it unless a test means to.
        window().move(1100, 600);
        QCursor::setPos(1900, 1000);
        QCoreApplication::processEvents();
    }

    /// Runs after the desktop exists and before the program starts.
    virtual void BeforeInit() {}

    /// The desktop lives as long as the process: the program keeps it until its end.
    static FakeWindowSystem& Desktop()
    {
        static FakeWindowSystem* desktop = new FakeWindowSystem();
        return *desktop;
    }
    static Application& app() { return *static_cast<Application*>(QCoreApplication::instance()); }
    static Model& model() { return Model::Instance(); }
    static MyMainWindow& window() { return app().GetMainWindow(); }
    static Ui::MainWindow& ui() { return app().GetMainUi(); }

    QTemporaryDir session;
};
