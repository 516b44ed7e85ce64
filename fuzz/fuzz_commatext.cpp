// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for comma text, the list form of keywords, filters and flags in the settings file,
// which users edit by hand. Properties, in each code page:
// - any list of entries, written as comma text and read back, is the same list;
// - any text read as comma text, written and read again, gives the same entries.

#include "fuzz/FuzzCheck.h"
#include "platform/CodePage.h"
#include "tail/TailOptions.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using platform::TCodePage;
    FuzzedDataProvider Input(Data, Size);
    platform::SetAnsiCodePage(
        Input.PickValueInArray({TCodePage::Utf8, TCodePage::Cp932, TCodePage::SingleByte}));

    QList<QByteArray> Entries;
    const int Count = Input.ConsumeIntegralInRange(0, 6);
    for (int I = 0; I < Count; ++I)
        Entries.append(fuzz::Bytes(Input.ConsumeRandomLengthString(24)));
    const QByteArray Written = ListToCommaText(Entries);
    fuzz::Check(CommaTextToList(Written) == Entries, "a written list reads back the same",
                "list " + fuzz::Quoted(Entries) + "\nwritten " + fuzz::Quoted(Written) + "\nread " +
                    fuzz::Quoted(CommaTextToList(Written)));

    const QByteArray Text = fuzz::Bytes(Input.ConsumeRemainingBytesAsString());
    const QList<QByteArray> Read = CommaTextToList(Text);
    const QByteArray Rewritten = ListToCommaText(Read);
    fuzz::Check(CommaTextToList(Rewritten) == Read, "a text read and written reads back the same",
                "text " + fuzz::Quoted(Text) + "\nread " + fuzz::Quoted(Read) + "\nwritten " +
                    fuzz::Quoted(Rewritten) + "\nread again " +
                    fuzz::Quoted(CommaTextToList(Rewritten)));
    return 0;
}
