// The program's own help, in a window of its own: what each button does, the hotkeys in force,
// where the files are, and the address of the help on the web. Shown when no browser can open
// that address.
#pragma once

#include "desktop/HotKeyConfiguration.h"

#include <QDialog>
#include <QString>
#include <QUrl>

class QTextBrowser;

class HelpWindow : public QDialog
{
    Q_OBJECT

public:
    /// The files the help names.
    struct Files
    {
        QString snapshots;
        QString configuration;
        QString autostart;
    };

    explicit HelpWindow(QWidget* parent = nullptr);

    /// Fills the window for `hotkeys` and `files`, with a link to `webHelp`.
    void SetContent(const HotKeyConfiguration& hotkeys, const Files& files, const QUrl& webHelp);
    /// The help as HTML (what `SetContent` shows).
    static QString Html(const HotKeyConfiguration& hotkeys, const Files& files, const QUrl& webHelp);
    /// The text the window shows now, without markup.
    QString PlainText() const;

private:
    QTextBrowser* browser;
};
