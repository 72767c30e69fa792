// The help window's text.
#include "ui/HelpWindow.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
QString Row(const QString& what, const QString& does)
{
    // Both cells are escaped, so a file path or translation containing < or & shows as text.
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(what.toHtmlEscaped(), does.toHtmlEscaped());
}

QString HotkeyName(const HotKeyConfiguration& hotkeys, int action)
{
    const int key = hotkeys.KeyForAction(action);
    // A key of 0 is shown as not assigned.
    if (key == 0)
        return HelpWindow::tr("Not assigned");
    const QString name = HotKeyConfiguration::KeyName(key);
    // The prefix is always Alt+Ctrl; when KeyName gives no name for the key, the numeric code is
    // shown instead.
    return QStringLiteral("Alt+Ctrl+") + (name.isEmpty() ? HelpWindow::tr("key %1").arg(key) : name);
}
} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser(new QTextBrowser(this))
{
    setWindowTitle(tr("Brivane help"));
    // Links in the text open in the system's browser instead of inside the viewer.
    browser->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close hides the dialog rather than destroying it, so the object and its text stay for the
    // next showing.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    resize(560, 600);
}

void HelpWindow::SetContent(const HotKeyConfiguration& hotkeys, const Files& files, const QUrl& webHelp)
{
    // Each call replaces the whole text; PlainText reads back what is shown.
    browser->setHtml(Html(hotkeys, files, webHelp));
}

QString HelpWindow::PlainText() const
{
    return browser->toPlainText();
}

QString HelpWindow::Html(const HotKeyConfiguration& hotkeys, const Files& files, const QUrl& webHelp)
{
    QString html = QStringLiteral("<h3>%1</h3><table cellspacing=\"4\">").arg(tr("Buttons"));
    html += Row(tr("Camera (Space)"), tr("takes a snapshot of the desktop's windows (at most eight)"));
    html += Row(tr("Screen (Enter)"), tr("restores the snapshot in the middle: windows go back to their places, closed applications start again, other windows are minimised"));
    html += Row(tr("Pencil (M)"), tr("manual arrangement: a window you move snaps into the cell under the pointer"));
    html += Row(tr("Puzzle (A)"), tr("tiles all windows over the screens"));
    html += Row(tr("Back and forward (arrows)"), tr("show the previous or next snapshot"));
    html += Row(tr("Recycle bin (Del)"), tr("deletes the snapshot in the middle"));
    html += Row(tr("Gear (S)"), tr("settings, including the hotkeys"));
    html += Row(tr("? (H)"), tr("this help"));
    html += Row(tr("Green arrows"), tr("send the selected window (the last other window you used) to a part of its screen; pressing again steps through the sizes"));
    html += Row(tr("Two arrows"), tr("send the selected window to the next screen"));
    html += Row(tr("Ctrl+Z"), tr("undoes the last arrange, restore, placement or snap"));
    html += Row(tr("Alt+Ctrl and drag"), tr("snaps the dragged window into the cell under the pointer"));
    html += QStringLiteral("</table>");

    // QT_TR_NOOP only marks these names for translation, and tr translates them where they are
    // used. Entry action - 1 names action, so this order has to follow the action numbers, and the
    // array must hold kNextScreenAction names.
    static const char* const kActions[] = {
        QT_TR_NOOP("Up left"), QT_TR_NOOP("Up"),   QT_TR_NOOP("Up right"),   QT_TR_NOOP("Left"),
        QT_TR_NOOP("Center"),  QT_TR_NOOP("Right"), QT_TR_NOOP("Down left"), QT_TR_NOOP("Down"),
        QT_TR_NOOP("Down right"), QT_TR_NOOP("Next screen")};
    html += QStringLiteral("<h3>%1</h3><table cellspacing=\"4\">").arg(tr("Hotkeys"));
    // Actions are numbered from 1, so 0 is not listed.
    for (int action = 1; action <= HotKeyConfiguration::kNextScreenAction; ++action)
        html += Row(tr(kActions[action - 1]), HotkeyName(hotkeys, action));
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h3>%1</h3><table cellspacing=\"4\">").arg(tr("Files"));
    // The paths pass through Row and are escaped there.
    html += Row(tr("Snapshots"), files.snapshots);
    html += Row(tr("Settings"), files.configuration);
    html += Row(tr("Start at log-on"), files.autostart);
    html += QStringLiteral("</table>");

    const QString address = webHelp.toString(QUrl::FullyEncoded);
    // The encoded address is HTML-escaped because it fills both the href attribute and the link
    // text through the same %2.
    html += QStringLiteral("<p>%1 <a href=\"%2\">%2</a></p>").arg(tr("More on the web:").toHtmlEscaped(), address.toHtmlEscaped());
    return html;
}
