// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pane's "stream out": a rich-text document written as one RTF document with a font
// table, a colour table, character formats (face, size, colour, bold, italic, underline,
// strike-out), paragraph alignment and indents, and bullets. Text outside ASCII is written as
// Unicode escapes with a one-character code page 932 fallback for old readers.

#include <QByteArray>
#include <QTextCharFormat>

class QTextDocument;

namespace platform {

// Writes Document as RTF. Default is the format of text that carries none of its own (the
// pane's default character format); a fragment's own properties take precedence over it.
QByteArray DocumentToRtf(const QTextDocument& Document,
                         const QTextCharFormat& Default = QTextCharFormat());

// Pixels of the document's layout (96 per inch) in twips (1440 per inch).
int PixelsToTwips(qreal Pixels);

} // namespace platform
