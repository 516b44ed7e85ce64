// The main window's settings: loaded from the settings file at creation, written back when the
// window closes, and the command that edits the tail options.

#include "app/remain.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "settings/IniFileCtrls.h"
#include "settings/IntText.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "settings/reoption.h"

#include <cstdint>

namespace {

// A flag list: entry i checked when the lowest 8 bits of its number are not zero. Only the
// first 256 entries are taken; an entry that is not a number is unchecked.
void ReadFlags(const TIniFileEx& Ini, const QByteArray& Key,
               std::array<bool, MaxKeywordFlags>& Flags) {
    Flags.fill(false);
    const QList<QByteArray> Entries = CommaTextToList(Ini.ReadString("Tail", Key, QByteArray()));
    for (qsizetype i = 0; i < Entries.size() && i < MaxKeywordFlags; ++i)
        Flags[size_t(i)] = (StrToIntDef(Entries[i], 0) & 0xFF) != 0;
}

// One "1" or "0" per entry of List; entries past the 256 flags are "0".
void WriteFlags(TSettingsValues& Ini, const QByteArray& Key, const QByteArray& List,
                const std::array<bool, MaxKeywordFlags>& Flags) {
    const qsizetype Count = CommaTextToList(List).size();
    QList<QByteArray> Entries;
    Entries.reserve(Count);
    for (qsizetype i = 0; i < Count; ++i)
        Entries << QByteArray(i < MaxKeywordFlags && Flags[size_t(i)] ? "1" : "0");
    Ini.WriteString("Tail", Key, ListToCommaText(Entries));
}

// A colour key: a plain RGB value (0x00BBGGRR) or a system colour (0x80000000 plus an index up
// to 30). Any other number, such as a hand-typed -5, stands for no colour at all and would
// paint a pane black; it reads as the key's default like a value that is no number.
TColor ReadColor(const TIniFileEx& Ini, const QByteArray& Section, const QByteArray& Key,
                 TColor Default) {
    const auto Bits = static_cast<std::uint32_t>(Ini.ReadInteger(Section, Key, Default));
    const bool Rgb = (Bits & 0xFF000000u) == 0;
    const bool System = (Bits & 0xFFFFFF00u) == 0x80000000u && (Bits & 0xFFu) <= 30;
    return Rgb || System ? TColor(Bits) : Default;
}

} // namespace

void TMainForm::LoadSettings() {
    const QString Name = SettingsFileName();
    if (!platform::FileExists(Name)) {
        // First run: the options the file would give for missing keys; panes as laid out.
        FTailOptions = DefaultTailOptions();
        FSettingsBaseline = CurrentSettings();
        return;
    }
    const TIniFileEx Ini(Name);
    FTailOptions.OutCounter = Ini.ReadBool("Tail", "OutCounter", false);
    FTailOptions.OutDateTime = Ini.ReadBool("Tail", "OutDateTime", false);
    FTailOptions.CheckTimeStamp = Ini.ReadBool("Tail", "CheckTimeStamp", false);
    FTailOptions.CheckFileSize = Ini.ReadBool("Tail", "CheckFileSize", DefCheckFileSize);
    FTailOptions.SleepTime = Ini.ReadInteger("Tail", "SleepTime", DefSleepTime);
    FTailOptions.Keywords = Ini.ReadString("Tail", "Keywords", QByteArray());
    FTailOptions.Filter = Ini.ReadString("Tail", "Filter", QByteArray());
    FTailOptions.UseKeyword = Ini.ReadBool("Tail", "UseKeyword", false);
    FTailOptions.UseFilter = Ini.ReadBool("Tail", "UseFilter", false);
    FTailOptions.AllOutput = Ini.ReadBool("Tail", "AllOutput", false);
    FTailOptions.Priority = Ini.ReadInteger("Tail", "Priority", DefPriority);
    FTailOptions.KeywordColor = ReadColor(Ini, "Keyword", "Color", DefKeywordColor);

    FTailOptions.KeywordStyle = 0;
    if (Ini.ReadBool("Keyword", "Bold", DefKeywordBold))
        FTailOptions.KeywordStyle |= fsBold;
    if (Ini.ReadBool("Keyword", "Underline", false))
        FTailOptions.KeywordStyle |= fsUnderline;
    if (Ini.ReadBool("Keyword", "Italic", false))
        FTailOptions.KeywordStyle |= fsItalic;

    ReadFlags(Ini, "KeywordFlags", FTailOptions.KeywordFlags);
    ReadFlags(Ini, "FilterFlags", FTailOptions.FilterFlags);
    FTailOptions.MaxLines = MaxLinesInRange(Ini.ReadInteger("Tail", "MaxLines", DefMaxLines));
    FTailOptions.HideEmptyLines = Ini.ReadBool("Tail", "HideEmptyLines", false);
    FDefaultEncoding = EncodingFromSetting(Ini.ReadString("Tail", "Encoding", QByteArray()),
                                           platform::TEncoding::Auto);
    FEncodingChoice = FDefaultEncoding;
    FLastFolder = platform::AnsiToDisplay(Ini.ReadString("Tail", "LastFolder", QByteArray()));

    MainEditor->SetBGColor(ReadColor(Ini, "Editor", "BGColor", DefBGColor));
    TTextAttributes Default = MainEditor->DefAttributes();
    Default.SetSize(Ini.ReadInteger("Editor", "FontSize", DefFontSize));
    Default.SetName(platform::AnsiToDisplay(Ini.ReadString("Editor", "FontName", QByteArray())));
    Default.SetColor(ReadColor(Ini, "Editor", "ForeColor", DefForeColor));
    SubEditor->SetBGColor(MainEditor->BGColor());
    ShareDefaultLook();

    // What this window changes from now on is what its close writes.
    FSettingsBaseline = CurrentSettings();
}

void TMainForm::SaveSettings() {
    const TSettingsValues Current = CurrentSettings();
    SaveChangedSettings(SettingsFileName(), Current, FSettingsBaseline);
    FSettingsBaseline = Current;
}

TSettingsValues TMainForm::CurrentSettings() const {
    TSettingsValues Ini;
    Ini.WriteBool("Tail", "OutCounter", FTailOptions.OutCounter);
    Ini.WriteBool("Tail", "OutDateTime", FTailOptions.OutDateTime);
    Ini.WriteBool("Tail", "CheckTimeStamp", FTailOptions.CheckTimeStamp);
    Ini.WriteBool("Tail", "CheckFileSize", FTailOptions.CheckFileSize);
    Ini.WriteInteger("Tail", "SleepTime", FTailOptions.SleepTime);
    Ini.WriteString("Tail", "Keywords", FTailOptions.Keywords);
    Ini.WriteString("Tail", "Filter", FTailOptions.Filter);
    Ini.WriteBool("Tail", "UseKeyword", FTailOptions.UseKeyword);
    Ini.WriteBool("Tail", "UseFilter", FTailOptions.UseFilter);
    Ini.WriteBool("Tail", "AllOutput", FTailOptions.AllOutput);
    Ini.WriteInteger("Tail", "Priority", FTailOptions.Priority);
    WriteFlags(Ini, "KeywordFlags", FTailOptions.Keywords, FTailOptions.KeywordFlags);
    WriteFlags(Ini, "FilterFlags", FTailOptions.Filter, FTailOptions.FilterFlags);
    Ini.WriteInteger("Tail", "MaxLines", FTailOptions.MaxLines);
    Ini.WriteBool("Tail", "HideEmptyLines", FTailOptions.HideEmptyLines);
    Ini.WriteString("Tail", "Encoding", EncodingSettingName(FDefaultEncoding));
    // Written when a folder is known (loaded, or a file followed in this run). A folder name
    // with a line break cannot be a value of the file: it is not kept, the other keys are.
    if (!FLastFolder.isEmpty() && !FLastFolder.contains(u'\n') && !FLastFolder.contains(u'\r'))
        Ini.WriteString("Tail", "LastFolder", platform::DisplayToAnsi(FLastFolder));

    Ini.WriteInteger("Keyword", "Color", FTailOptions.KeywordColor);
    Ini.WriteBool("Keyword", "Bold", FTailOptions.KeywordStyle & fsBold);
    Ini.WriteBool("Keyword", "Underline", FTailOptions.KeywordStyle & fsUnderline);
    Ini.WriteBool("Keyword", "Italic", FTailOptions.KeywordStyle & fsItalic);

    // The panes' default text as the user set it (face, size, colour; the automatic colour
    // and other system colours stay system colours), which both panes share.
    const TTextAttributes Default = MainEditor->DefAttributes();
    Ini.WriteInteger("Editor", "BGColor", MainEditor->BGColor());
    Ini.WriteInteger("Editor", "FontSize", Default.Size());
    Ini.WriteString("Editor", "FontName", platform::DisplayToAnsi(Default.Name()));
    Ini.WriteInteger("Editor", "ForeColor", Default.Color());
    return Ini;
}

void TMainForm::miTailOptionsClick(QObject* /*Sender*/) {
    if (!frmTailOption)
        CreateTailOptionForm(this);
    frmTailOption->LoadOptions(FTailOptions);
    if (frmTailOption->ShowModal() != QDialog::Accepted)
        return;
    // Replaces the options as a whole; a running worker keeps its own copy until the next start.
    TTailOptions Options;
    frmTailOption->StoreOptions(Options);
    FTailOptions = Options;
}
