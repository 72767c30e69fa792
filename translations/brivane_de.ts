<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Application</name>
    <message>
        <source>Expand</source>
        <translation>Aufklappen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Run automatically when I log in</source>
        <translation>Bei der Anmeldung automatisch starten</translation>
    </message>
</context>
<context>
    <name>ContextHelp</name>
    <message>
        <source>Press CAMERA button to take a snapshot</source>
        <translation>KAMERA-Knopf drücken, um eine Momentaufnahme zu machen</translation>
    </message>
    <message>
        <source>Move windows around to arrange them</source>
        <translation>Fenster verschieben, um sie anzuordnen</translation>
    </message>
    <message>
        <source>Press the PENCIL again to disable auto-arrangement</source>
        <translation>Den STIFT erneut drücken, um das automatische Anordnen auszuschalten</translation>
    </message>
    <message>
        <source>Press SCREEN button to restore current snapshot</source>
        <translation>BILDSCHIRM-Knopf drücken, um die aktuelle Momentaufnahme wiederherzustellen</translation>
    </message>
    <message>
        <source>Press PUZZLE button to automatically arrange windows</source>
        <translation>PUZZLE-Knopf drücken, um die Fenster automatisch anzuordnen</translation>
    </message>
    <message>
        <source>Press PENCIL button to manually arrange windows</source>
        <translation>STIFT-Knopf drücken, um die Fenster von Hand anzuordnen</translation>
    </message>
    <message>
        <source>Use BACK and FORWARD buttons to cycle snapshots</source>
        <translation>Mit den Knöpfen ZURÜCK und VOR durch die Momentaufnahmen blättern</translation>
    </message>
    <message>
        <source>Press RECYCLE BIN button to delete current snapshot</source>
        <translation>PAPIERKORB-Knopf drücken, um die aktuelle Momentaufnahme zu löschen</translation>
    </message>
    <message>
        <source>(Number of snapshots / MAX snapshots) ----&gt;&gt;</source>
        <translation>(Anzahl Momentaufnahmen / höchstens) ----&gt;&gt;</translation>
    </message>
    <message>
        <source>Press GEAR button to change settings</source>
        <translation>ZAHNRAD-Knopf drücken, um die Einstellungen zu ändern</translation>
    </message>
    <message>
        <source>Press ? button for online help</source>
        <translation>?-Knopf drücken für die Online-Hilfe</translation>
    </message>
    <message>
        <source>Press GREEN buttons to move selected window</source>
        <translation>GRÜNE Knöpfe drücken, um das ausgewählte Fenster zu verschieben</translation>
    </message>
    <message>
        <source>Press 2-ARROWS button to send window to the other screen</source>
        <translation>DOPPELPFEIL-Knopf drücken, um das Fenster auf den anderen Bildschirm zu schicken</translation>
    </message>
    <message>
        <source>Press ALT+CTRL and a number on the keypad to arrange windows</source>
        <translation>ALT+STRG und eine Ziffer auf dem Ziffernblock drücken, um Fenster anzuordnen</translation>
    </message>
    <message>
        <source>Press ALT+CTRL and 0 on the keypad to send to another screen</source>
        <translation>ALT+STRG und 0 auf dem Ziffernblock drücken, um auf einen anderen Bildschirm zu schicken</translation>
    </message>
    <message>
        <source>Press ALT+CTRL and move a window to arrange it</source>
        <translation>ALT+STRG drücken und ein Fenster ziehen, um es anzuordnen</translation>
    </message>
    <message>
        <source>Move Brivane near screen edges to tabify it</source>
        <translation>Brivane an einen Bildschirmrand schieben, um es zum Reiter zu machen</translation>
    </message>
    <message>
        <source>You can change Brivane transparency in the settings</source>
        <translation>Die Transparenz von Brivane lässt sich in den Einstellungen ändern</translation>
    </message>
    <message>
        <source>You can use mouse wheel to cycle snapshots</source>
        <translation>Mit dem Mausrad durch die Momentaufnahmen blättern</translation>
    </message>
    <message>
        <source>Restoring a snapshot will launch all the closed applications</source>
        <translation>Beim Wiederherstellen einer Momentaufnahme starten alle geschlossenen Programme neu</translation>
    </message>
    <message>
        <source>You can minimize Brivane to the system tray</source>
        <translation>Brivane lässt sich in den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Click anywhere and drag to move Brivane window</source>
        <translation>Irgendwo klicken und ziehen, um das Brivane-Fenster zu verschieben</translation>
    </message>
    <message>
        <source>%1 is taken by another program: choose another key in the settings</source>
        <translation>%1 ist von einem anderen Programm belegt: in den Einstellungen eine andere Taste wählen</translation>
    </message>
    <message>
        <source>%1 hotkeys are taken by another program: choose other keys in the settings</source>
        <translation>%1 Tastenkürzel sind von einem anderen Programm belegt: in den Einstellungen andere Tasten wählen</translation>
    </message>
    <message>
        <source>The window manager tiles the windows here: placing them is its job, not Brivane&apos;s</source>
        <translation>Hier ordnet der Fenstermanager die Fenster selbst an: sie zu platzieren ist seine Aufgabe, nicht die von Brivane</translation>
    </message>
</context>
<context>
    <name>Controller</name>
    <message>
        <source>&lt; Press the new shortcut key on keyboard &gt;</source>
        <translation>&lt; Neue Kurzbefehl-Taste auf der Tastatur drücken &gt;</translation>
    </message>
    <message>
        <source>Not assigned</source>
        <translation>Nicht belegt</translation>
    </message>
    <message>
        <source>No window selected: click the window to move, then try again</source>
        <translation>Kein Fenster ausgewählt: das zu verschiebende Fenster anklicken, dann noch einmal versuchen</translation>
    </message>
    <message>
        <source>No browser could open the help: here it is in a window</source>
        <translation>Kein Browser konnte die Hilfe öffnen: hier ist sie in einem Fenster</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Nichts rückgängig zu machen</translation>
    </message>
    <message>
        <source>1 window</source>
        <translation>1 Fenster</translation>
    </message>
    <message>
        <source>%1 windows</source>
        <translation>%1 Fenster</translation>
    </message>
    <message>
        <source>The store is full (%1 of %1): delete a snapshot to take another</source>
        <translation>Der Speicher ist voll (%1 von %1): eine Momentaufnahme löschen, um eine weitere zu machen</translation>
    </message>
    <message>
        <source>Restored: %1 placed, %2 started again, %3 minimised</source>
        <translation>Wiederhergestellt: %1 platziert, %2 neu gestartet, %3 minimiert</translation>
    </message>
    <message>
        <source>Arranged: %1 tiled, %2 minimised</source>
        <translation>Angeordnet: %1 gekachelt, %2 minimiert</translation>
    </message>
    <message>
        <source>Undone: %1 put back</source>
        <translation>Rückgängig gemacht: %1 zurückgesetzt</translation>
    </message>
    <message>
        <source>Sends: no window yet, click the window to move first</source>
        <translation>Schickt: noch kein Fenster, zuerst das zu verschiebende Fenster anklicken</translation>
    </message>
    <message>
        <source>Sends: %1</source>
        <translation>Schickt: %1</translation>
    </message>
    <message>
        <source>%1: taken by another program</source>
        <translation>%1: von einem anderen Programm belegt</translation>
    </message>
</context>
<context>
    <name>DialogSettings</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Always on top of other windows</source>
        <translation>Immer über anderen Fenstern</translation>
    </message>
    <message>
        <source>Run automatically when Windows starts</source>
        <translation>Beim Start von Windows automatisch ausführen</translation>
    </message>
    <message>
        <source>Send to system tray when close button is pressed</source>
        <translation>Beim Schließen-Knopf in den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>Main window not active:</source>
        <translation>Hauptfenster nicht aktiv:</translation>
    </message>
    <message>
        <source>Nearly invisible</source>
        <translation>Fast unsichtbar</translation>
    </message>
    <message>
        <source>Opaque</source>
        <translation>Deckend</translation>
    </message>
    <message>
        <source>New position during manual arrangement:</source>
        <translation>Neue Position beim Anordnen von Hand:</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Kurzbefehle</translation>
    </message>
    <message>
        <source>To place selected window on the screen press ALT+CTRL and one of the keys below</source>
        <translation>Um das ausgewählte Fenster auf dem Bildschirm zu platzieren, ALT+STRG und eine der folgenden Tasten drücken</translation>
    </message>
    <message>
        <source>Windows placement</source>
        <translation>Fensterplatzierung</translation>
    </message>
    <message>
        <source>Send up left:</source>
        <translation>Nach oben links:</translation>
    </message>
    <message>
        <source>Change...</source>
        <translation>Ändern …</translation>
    </message>
    <message>
        <source>Send up:</source>
        <translation>Nach oben:</translation>
    </message>
    <message>
        <source>Send up right:</source>
        <translation>Nach oben rechts:</translation>
    </message>
    <message>
        <source>Send left:</source>
        <translation>Nach links:</translation>
    </message>
    <message>
        <source>Send to center:</source>
        <translation>In die Mitte:</translation>
    </message>
    <message>
        <source>Send right:</source>
        <translation>Nach rechts:</translation>
    </message>
    <message>
        <source>Send down left:</source>
        <translation>Nach unten links:</translation>
    </message>
    <message>
        <source>Send down:</source>
        <translation>Nach unten:</translation>
    </message>
    <message>
        <source>Send down right:</source>
        <translation>Nach unten rechts:</translation>
    </message>
    <message>
        <source>Send to next screen</source>
        <translation>Auf den nächsten Bildschirm</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Keep in touch</source>
        <translation>In Verbindung bleiben</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Give every action its key on the numeric keypad again (applied with Ok or Apply)</source>
        <translation>Jeder Aktion wieder ihre Taste auf dem Ziffernblock geben (wirksam mit OK oder Anwenden)</translation>
    </message>
    <message>
        <source>Default keys</source>
        <translation>Standardtasten</translation>
    </message>
    <message>
        <source>Change the key that sends the window up left</source>
        <translation>Die Taste ändern, die das Fenster nach oben links schickt</translation>
    </message>
    <message>
        <source>Change the key that sends the window up</source>
        <translation>Die Taste ändern, die das Fenster nach oben schickt</translation>
    </message>
    <message>
        <source>Change the key that sends the window up right</source>
        <translation>Die Taste ändern, die das Fenster nach oben rechts schickt</translation>
    </message>
    <message>
        <source>Change the key that sends the window left</source>
        <translation>Die Taste ändern, die das Fenster nach links schickt</translation>
    </message>
    <message>
        <source>Change the key that sends the window to the centre</source>
        <translation>Die Taste ändern, die das Fenster in die Mitte schickt</translation>
    </message>
    <message>
        <source>Change the key that sends the window right</source>
        <translation>Die Taste ändern, die das Fenster nach rechts schickt</translation>
    </message>
    <message>
        <source>Change the key that sends the window down left</source>
        <translation>Die Taste ändern, die das Fenster nach unten links schickt</translation>
    </message>
    <message>
        <source>Change the key that sends the window down</source>
        <translation>Die Taste ändern, die das Fenster nach unten schickt</translation>
    </message>
    <message>
        <source>Change the key that sends the window down right</source>
        <translation>Die Taste ändern, die das Fenster nach unten rechts schickt</translation>
    </message>
    <message>
        <source>Change the key that sends the window to the next screen</source>
        <translation>Die Taste ändern, die das Fenster auf den nächsten Bildschirm schickt</translation>
    </message>
    <message>
        <source>Share Brivane on Facebook</source>
        <translation>Brivane auf Facebook teilen</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Not assigned</source>
        <translation>Nicht belegt</translation>
    </message>
    <message>
        <source>key %1</source>
        <translation>Taste %1</translation>
    </message>
    <message>
        <source>Brivane help</source>
        <translation>Brivane-Hilfe</translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation>Knöpfe</translation>
    </message>
    <message>
        <source>Camera (Space)</source>
        <translation>Kamera (Space)</translation>
    </message>
    <message>
        <source>takes a snapshot of the desktop&apos;s windows (at most eight)</source>
        <translation>macht eine Momentaufnahme der Fenster auf dem Desktop (höchstens acht)</translation>
    </message>
    <message>
        <source>Screen (Enter)</source>
        <translation>Bildschirm (Enter)</translation>
    </message>
    <message>
        <source>restores the snapshot in the middle: windows go back to their places, closed applications start again, other windows are minimised</source>
        <translation>stellt die mittlere Momentaufnahme wieder her: Fenster kehren an ihre Plätze zurück, geschlossene Programme starten neu, andere Fenster werden minimiert</translation>
    </message>
    <message>
        <source>Pencil (M)</source>
        <translation>Bleistift (M)</translation>
    </message>
    <message>
        <source>manual arrangement: a window you move snaps into the cell under the pointer</source>
        <translation>Anordnen von Hand: ein verschobenes Fenster rastet in der Zelle unter dem Mauszeiger ein</translation>
    </message>
    <message>
        <source>Puzzle (A)</source>
        <translation>Puzzle (A)</translation>
    </message>
    <message>
        <source>tiles all windows over the screens</source>
        <translation>kachelt alle Fenster über die Bildschirme</translation>
    </message>
    <message>
        <source>Back and forward (arrows)</source>
        <translation>Zurück und vor (Pfeiltasten)</translation>
    </message>
    <message>
        <source>show the previous or next snapshot</source>
        <translation>zeigen die vorige oder nächste Momentaufnahme</translation>
    </message>
    <message>
        <source>Recycle bin (Del)</source>
        <translation>Papierkorb (Del)</translation>
    </message>
    <message>
        <source>deletes the snapshot in the middle</source>
        <translation>löscht die mittlere Momentaufnahme</translation>
    </message>
    <message>
        <source>Gear (S)</source>
        <translation>Zahnrad (S)</translation>
    </message>
    <message>
        <source>settings, including the hotkeys</source>
        <translation>Einstellungen, auch der Tastenkürzel</translation>
    </message>
    <message>
        <source>? (H)</source>
        <translation>? (H)</translation>
    </message>
    <message>
        <source>this help</source>
        <translation>diese Hilfe</translation>
    </message>
    <message>
        <source>Green arrows</source>
        <translation>Grüne Pfeile</translation>
    </message>
    <message>
        <source>send the selected window (the last other window you used) to a part of its screen; pressing again steps through the sizes</source>
        <translation>schicken das ausgewählte Fenster (das zuletzt benutzte andere Fenster) in einen Teil seines Bildschirms; erneutes Drücken schaltet durch die Größen</translation>
    </message>
    <message>
        <source>Two arrows</source>
        <translation>Zwei Pfeile</translation>
    </message>
    <message>
        <source>send the selected window to the next screen</source>
        <translation>schicken das ausgewählte Fenster auf den nächsten Bildschirm</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>undoes the last arrange, restore, placement or snap</source>
        <translation>macht das letzte Anordnen, Wiederherstellen, Platzieren oder Einrasten rückgängig</translation>
    </message>
    <message>
        <source>Alt+Ctrl and drag</source>
        <translation>Alt+Ctrl und ziehen</translation>
    </message>
    <message>
        <source>snaps the dragged window into the cell under the pointer</source>
        <translation>lässt das gezogene Fenster in der Zelle unter dem Mauszeiger einrasten</translation>
    </message>
    <message>
        <source>Up left</source>
        <translation>Oben links</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Up right</source>
        <translation>Oben rechts</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Down left</source>
        <translation>Unten links</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Down right</source>
        <translation>Unten rechts</translation>
    </message>
    <message>
        <source>Next screen</source>
        <translation>Nächster Bildschirm</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Momentaufnahmen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Start at log-on</source>
        <translation>Start bei der Anmeldung</translation>
    </message>
    <message>
        <source>More on the web:</source>
        <translation>Mehr im Web:</translation>
    </message>
</context>
<context>
    <name>HotKeyConfiguration</name>
    <message>
        <source>Left mouse button</source>
        <translation>Linke Maustaste</translation>
    </message>
    <message>
        <source>Right mouse button</source>
        <translation>Rechte Maustaste</translation>
    </message>
    <message>
        <source>Control-break processing</source>
        <translation>Abbruch (Strg+Pause)</translation>
    </message>
    <message>
        <source>Middle mouse button</source>
        <translation>Mittlere Maustaste</translation>
    </message>
    <message>
        <source>X1 mouse button</source>
        <translation>Maustaste X1</translation>
    </message>
    <message>
        <source>X2 mouse button</source>
        <translation>Maustaste X2</translation>
    </message>
    <message>
        <source>BACKSPACE key</source>
        <translation>RÜCKTASTE</translation>
    </message>
    <message>
        <source>TAB key</source>
        <translation>TABULATORTASTE</translation>
    </message>
    <message>
        <source>CLEAR key</source>
        <translation>ENTFERNEN-TASTE (CLEAR)</translation>
    </message>
    <message>
        <source>ENTER key</source>
        <translation>EINGABETASTE</translation>
    </message>
    <message>
        <source>SHIFT key</source>
        <translation>UMSCHALTTASTE</translation>
    </message>
    <message>
        <source>CTRL key</source>
        <translation>STRG-TASTE</translation>
    </message>
    <message>
        <source>ALT ke</source>
        <translation>ALT-TASTE</translation>
    </message>
    <message>
        <source>PAUSE key</source>
        <translation>PAUSE-TASTE</translation>
    </message>
    <message>
        <source>CAPS LOCK key</source>
        <translation>FESTSTELLTASTE</translation>
    </message>
    <message>
        <source>IME Hangul mode</source>
        <translation>IME-Hangul-Modus</translation>
    </message>
    <message>
        <source>IME Junja mode</source>
        <translation>IME-Junja-Modus</translation>
    </message>
    <message>
        <source>IME final mode</source>
        <translation>IME-Endmodus</translation>
    </message>
    <message>
        <source>IME Kanji mode</source>
        <translation>IME-Kanji-Modus</translation>
    </message>
    <message>
        <source>ESC key</source>
        <translation>ESC-TASTE</translation>
    </message>
    <message>
        <source>IME convert</source>
        <translation>IME umwandeln</translation>
    </message>
    <message>
        <source>IME nonconvert</source>
        <translation>IME nicht umwandeln</translation>
    </message>
    <message>
        <source>IME accept</source>
        <translation>IME übernehmen</translation>
    </message>
    <message>
        <source>IME mode change request</source>
        <translation>IME-Moduswechsel</translation>
    </message>
    <message>
        <source>SPACEBAR</source>
        <translation>LEERTASTE</translation>
    </message>
    <message>
        <source>PAGE UP key</source>
        <translation>BILD-AUF-TASTE</translation>
    </message>
    <message>
        <source>PAGE DOWN key</source>
        <translation>BILD-AB-TASTE</translation>
    </message>
    <message>
        <source>END key</source>
        <translation>ENDE-TASTE</translation>
    </message>
    <message>
        <source>HOME key</source>
        <translation>POS1-TASTE</translation>
    </message>
    <message>
        <source>LEFT ARROW key</source>
        <translation>PFEILTASTE LINKS</translation>
    </message>
    <message>
        <source>UP ARROW key</source>
        <translation>PFEILTASTE OBEN</translation>
    </message>
    <message>
        <source>RIGHT ARROW key</source>
        <translation>PFEILTASTE RECHTS</translation>
    </message>
    <message>
        <source>DOWN ARROW key</source>
        <translation>PFEILTASTE UNTEN</translation>
    </message>
    <message>
        <source>SELECT key</source>
        <translation>AUSWAHLTASTE</translation>
    </message>
    <message>
        <source>PRINT key</source>
        <translation>DRUCKTASTE</translation>
    </message>
    <message>
        <source>EXECUTE key</source>
        <translation>AUSFÜHREN-TASTE</translation>
    </message>
    <message>
        <source>PRINT SCREEN key</source>
        <translation>DRUCK-TASTE</translation>
    </message>
    <message>
        <source>INS key</source>
        <translation>EINFG-TASTE</translation>
    </message>
    <message>
        <source>DEL key</source>
        <translation>ENTF-TASTE</translation>
    </message>
    <message>
        <source>HELP key</source>
        <translation>HILFE-TASTE</translation>
    </message>
    <message>
        <source>Left Windows key</source>
        <translation>Linke Windows-Taste</translation>
    </message>
    <message>
        <source>Right Windows key</source>
        <translation>Rechte Windows-Taste</translation>
    </message>
    <message>
        <source>Left Super key</source>
        <translation>Linke Super-Taste</translation>
    </message>
    <message>
        <source>Right Super key</source>
        <translation>Rechte Super-Taste</translation>
    </message>
    <message>
        <source>Applications key</source>
        <translation>Menütaste</translation>
    </message>
    <message>
        <source>Computer Sleep key</source>
        <translation>Standby-Taste</translation>
    </message>
    <message>
        <source>Multiply key</source>
        <translation>Maltaste</translation>
    </message>
    <message>
        <source>Add key</source>
        <translation>Plustaste</translation>
    </message>
    <message>
        <source>Separator key</source>
        <translation>Trennzeichentaste</translation>
    </message>
    <message>
        <source>Subtract key</source>
        <translation>Minustaste</translation>
    </message>
    <message>
        <source>Decimal key</source>
        <translation>Kommataste</translation>
    </message>
    <message>
        <source>Not assigned</source>
        <translation>Nicht belegt</translation>
    </message>
    <message>
        <source>%1 key</source>
        <translation>Taste %1</translation>
    </message>
    <message>
        <source>Numeric keypad %1 key</source>
        <translation>Ziffernblock-Taste %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Exit Brivane</source>
        <translation>Brivane beenden</translation>
    </message>
    <message>
        <source>Take a snapshot (SPACE)</source>
        <translation>Momentaufnahme machen (LEERTASTE)</translation>
    </message>
    <message>
        <source>Restore current snapshot (ENTER)</source>
        <translation>Aktuelle Momentaufnahme wiederherstellen (EINGABE)</translation>
    </message>
    <message>
        <source>Arrange manually (M)</source>
        <translation>Von Hand anordnen (M)</translation>
    </message>
    <message>
        <source>Arrange automatically (A)</source>
        <translation>Automatisch anordnen (A)</translation>
    </message>
    <message>
        <source>Previous snapshot (LEFT ARROW)</source>
        <translation>Vorige Momentaufnahme (PFEIL LINKS)</translation>
    </message>
    <message>
        <source>Next snapshot (RIGHT ARROW)</source>
        <translation>Nächste Momentaufnahme (PFEIL RECHTS)</translation>
    </message>
    <message>
        <source>Delete current snapshot (DEL)</source>
        <translation>Aktuelle Momentaufnahme löschen (ENTF)</translation>
    </message>
    <message>
        <source>Settings (S)</source>
        <translation>Einstellungen (S)</translation>
    </message>
    <message>
        <source>Show help (H)</source>
        <translation>Hilfe zeigen (H)</translation>
    </message>
    <message>
        <source>Send to next screen</source>
        <translation>Auf den nächsten Bildschirm</translation>
    </message>
    <message>
        <source>Up left: the top-left quarter of the screen</source>
        <translation>Oben links: das obere linke Viertel des Bildschirms</translation>
    </message>
    <message>
        <source>Up: the top half of the screen, then its top third, then two thirds</source>
        <translation>Oben: die obere Hälfte des Bildschirms, dann sein oberes Drittel, dann zwei Drittel</translation>
    </message>
    <message>
        <source>Up right: the top-right quarter of the screen</source>
        <translation>Oben rechts: das obere rechte Viertel des Bildschirms</translation>
    </message>
    <message>
        <source>Left: the left half of the screen, then its left third, then two thirds</source>
        <translation>Links: die linke Hälfte des Bildschirms, dann sein linkes Drittel, dann zwei Drittel</translation>
    </message>
    <message>
        <source>Center: the whole screen, then its middle column, then its middle row</source>
        <translation>Mitte: der ganze Bildschirm, dann seine mittlere Spalte, dann seine mittlere Zeile</translation>
    </message>
    <message>
        <source>Right: the right half of the screen, then its right third, then two thirds</source>
        <translation>Rechts: die rechte Hälfte des Bildschirms, dann sein rechtes Drittel, dann zwei Drittel</translation>
    </message>
    <message>
        <source>Down left: the bottom-left quarter of the screen</source>
        <translation>Unten links: das untere linke Viertel des Bildschirms</translation>
    </message>
    <message>
        <source>Down: the bottom half of the screen, then its bottom third, then two thirds</source>
        <translation>Unten: die untere Hälfte des Bildschirms, dann sein unteres Drittel, dann zwei Drittel</translation>
    </message>
    <message>
        <source>Down right: the bottom-right quarter of the screen</source>
        <translation>Unten rechts: das untere rechte Viertel des Bildschirms</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Momentaufnahmen</translation>
    </message>
</context>
<context>
    <name>MainWindowHost</name>
    <message>
        <source>Brivane has been minimized to system tray!</source>
        <translation>Brivane wurde in den Infobereich minimiert!</translation>
    </message>
    <message>
        <source>To quit Brivane please click on its icon and select &quot;Quit&quot;</source>
        <translation>Zum Beenden von Brivane auf sein Symbol klicken und „Beenden“ wählen</translation>
    </message>
</context>
<context>
    <name>Model</name>
    <message>
        <source>Varnel Studio Brivane version %1 - Copyright (C) Varnel Studio. All rights reserved.</source>
        <translation>Varnel Studio Brivane Version %1 – Copyright (C) Varnel Studio. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>MyMainWindow</name>
    <message>
        <source>Application exit</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>Are you sure you want to exit?</source>
        <translation>Wirklich beenden?</translation>
    </message>
</context>
<context>
    <name>X11WindowSystem</name>
    <message>
        <source>Cannot connect to the X display &quot;%1&quot;.</source>
        <translation>Keine Verbindung zur X-Anzeige „%1“ möglich.</translation>
    </message>
    <message>
        <source>The X display has no screen %1.</source>
        <translation>Die X-Anzeige hat keinen Bildschirm %1.</translation>
    </message>
</context>
</TS>
