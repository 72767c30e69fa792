// The help window's text.
#include "ui/HelpWindow.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
QString Row(const QString& what, const QString& does)
{
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(what.toHtmlEscaped(), does.toHtmlEscaped());
}

QString HotkeyName(const HotKeyConfiguration& hotkeys, int action)
{
    const int key = hotkeys.KeyForAction(action);
    if (key == 0)
        return QStringLiteral("Not assigned");
    const QString name = HotKeyConfiguration::KeyName(key);
    return QStringLiteral("Alt+Ctrl+") + (name.isEmpty() ? QStringLiteral("key %1").arg(key) : name);
}
} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Brivane help"));
    browser->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    resize(560, 600);
}

void HelpWindow::SetContent(const HotKeyConfiguration& hotkeys, const Files& files, const QUrl& webHelp)
{
    browser->setHtml(Html(hotkeys, files, webHelp));
}

QString HelpWindow::PlainText() const
{
    return browser->toPlainText();
}

QString HelpWindow::Html(const HotKeyConfiguration& hotkeys, const Files& files, const QUrl& webHelp)
{
    QString html = QStringLiteral("<h3>Buttons</h3><table cellspacing=\"4\">");
    html += Row(QStringLiteral("Camera (Space)"), QStringLiteral("takes a snapshot of the desktop's windows (at most eight)"));
    html += Row(QStringLiteral("Screen (Enter)"), QStringLiteral("restores the snapshot in the middle: windows go back to their places, closed applications start again, other windows are minimised"));
    html += Row(QStringLiteral("Pencil (M)"), QStringLiteral("manual arrangement: a window you move snaps into the cell under the pointer"));
    html += Row(QStringLiteral("Puzzle (A)"), QStringLiteral("tiles all windows over the screens"));
    html += Row(QStringLiteral("Back and forward (arrows)"), QStringLiteral("show the previous or next snapshot"));
    html += Row(QStringLiteral("Recycle bin (Del)"), QStringLiteral("deletes the snapshot in the middle"));
    html += Row(QStringLiteral("Gear (S)"), QStringLiteral("settings, including the hotkeys"));
    html += Row(QStringLiteral("? (H)"), QStringLiteral("this help"));
    html += Row(QStringLiteral("Green arrows"), QStringLiteral("send the selected window (the last other window you used) to a part of its screen; pressing again steps through the sizes"));
    html += Row(QStringLiteral("Two arrows"), QStringLiteral("send the selected window to the next screen"));
    html += Row(QStringLiteral("Ctrl+Z"), QStringLiteral("undoes the last arrange, restore, placement or snap"));
    html += Row(QStringLiteral("Alt+Ctrl and drag"), QStringLiteral("snaps the dragged window into the cell under the pointer"));
    html += QStringLiteral("</table>");

    static const char* const kActions[] = {"Up left", "Up", "Up right", "Left", "Center",
                                           "Right", "Down left", "Down", "Down right", "Next screen"};
    html += QStringLiteral("<h3>Hotkeys</h3><table cellspacing=\"4\">");
    for (int action = 1; action <= HotKeyConfiguration::kNextScreenAction; ++action)
        html += Row(QLatin1String(kActions[action - 1]), HotkeyName(hotkeys, action));
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h3>Files</h3><table cellspacing=\"4\">");
    html += Row(QStringLiteral("Snapshots"), files.snapshots);
    html += Row(QStringLiteral("Settings"), files.configuration);
    html += Row(QStringLiteral("Start at log-on"), files.autostart);
    html += QStringLiteral("</table>");

    const QString address = webHelp.toString(QUrl::FullyEncoded);
    html += QStringLiteral("<p>More on the web: <a href=\"%1\">%2</a></p>").arg(address.toHtmlEscaped(), address.toHtmlEscaped());
    return html;
}
