// SPDX-License-Identifier: GPL-3.0-or-later
#include "pane/RichEdit.h"

#include "gui/Colors.h"
#include "pane/RtfWriter.h"
#include "platform/CodePage.h"

QByteArray TRichEdit::StreamOutRtf() const {
    // Text without a colour of its own takes the pane's default colour when one is set;
    // otherwise it stays the reader's automatic colour.
    QTextCharFormat Default;
    const TColor Color = const_cast<TRichEdit*>(this)->DefAttributes().Color();
    if (Color != clWindowText)
        Default.setForeground(ColorToQColor(Color));
    return platform::DocumentToRtf(*document(), Default);
}

QByteArray TRichEdit::StreamOutText() const {
    const QStringList All = Lines();
    if (All.isEmpty())
        return QByteArray();
    // The whole text is converted at once rather than line by line.
    return platform::DisplayToAnsi(All.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
