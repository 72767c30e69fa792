// One subcommand of brivanectl: its name, its arguments and help for the usage text, and what it runs.
#pragma once

#include <QStringList>
#include <QVector>

// Exit codes of every command.
constexpr int kCtlSuccess = 0;
constexpr int kCtlFailure = 1;
constexpr int kCtlBadUsage = 2;

struct CtlCommand
{
    const char* name;      // the first word on the command line, e.g. "place"
    const char* arguments; // the rest of its usage line, e.g. "HANDLE LEFT TOP RIGHT BOTTOM"
    const char* summary;   // one line for the command list of --help
    const char* details;   // what `help NAME` prints below the usage line; lines end in '\n'
    /// Runs with the words after the name. Prints results on stdout, errors on stderr; answers an exit
    /// code. The window system is connected and installed before it runs.
    int (*run)(const QStringList& args);
};

/// A group of commands in a file of its own; main.cpp lists every group once.
using CtlCommandGroup = QVector<CtlCommand>;
