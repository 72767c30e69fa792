// The configuration file: the settings kept between runs, in an INI file of one group: four
// values and the key of each of the ten hotkey actions.
#pragma once

#include "desktop/HotKeyConfiguration.h"

#include <QString>

class ConfigurationFile
{
public:
    /// What the file holds.
    struct Values
    {
        bool alwaysOnTop = true;
        float overlayOpacity = 0.0f;
        float notActiveOpacity = 0.0f;
        bool sendToSystemTray = false;
        /// The hotkey assignment. A file without hotkey keys gives the default assignment; an
        /// action whose key is missing keeps its default key unless a stored action took it.
        HotKeyConfiguration hotkeys = HotKeyConfiguration::Default();
    };

    /// The values a first start writes.
    static Values FirstStart();

    void SetPath(const QString& newPath) { path = newPath; }
    QString Path() const { return path; }

    /// Reads the file; a missing key reads as false or 0.0. False, with `values` untouched, when
    /// the file is missing, unreadable or malformed.
    bool Read(Values& values) const;
    /// Writes every value, keeping nothing of a broken old content. False when the file could not
    /// be written.
    bool Write(const Values& values) const;

private:
    QString path;
};
