// Replacing a file's contents so that a crash never leaves a mixture of old and new.
#pragma once

#include <QByteArray>
#include <QString>

/// Replaces `path` with `bytes` in one rename: a crash, a kill or a full disk leaves either the old
/// file or the new one, never a mixture. The file is readable and writable by the user only.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
