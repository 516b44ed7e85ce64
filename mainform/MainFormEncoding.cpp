// SPDX-License-Identifier: GPL-3.0-or-later
// The encoding the followed file is read in: the 文字コード menu, the choice handed to the
// worker, and status panel 3, which shows the encoding in use.

#include "mainform/MainForm.h"
#include "widgets/StatusBar.h"

#include <QActionGroup>
#include <QMenu>

using platform::TEncoding;

// Adds the encoding submenu under the file menu. Each item keeps its encoding as int data in one
// exclusive group, so checking one item unchecks the others.
void TMainForm::CreateEncodingMenu() {
    EncodingMenu = FileMenu->addMenu(QStringLiteral("文字コード"));
    EncodingMenu->setObjectName(QStringLiteral("EncodingMenu"));
    EncodingMenu->menuAction()->setObjectName(QStringLiteral("EncodingMenu"));
    EncodingGroup = new QActionGroup(this);
    EncodingGroup->setObjectName(QStringLiteral("EncodingGroup"));
    EncodingGroup->setExclusive(true);
    // Makes one checkable item captioned with the encoding's display name. miEncodingClick and
    // ShowEncoding both read the encoding back from the item's data.
    auto Item = [this](const QString& Name, TEncoding Encoding) {
        TAction* Result = NewItem(EncodingMenu, Name, nullptr);
        Result->SetCaption(platform::EncodingDisplayName(Encoding));
        Result->setCheckable(true);
        Result->setData(static_cast<int>(Encoding));
        Result->OnExecute = [this](QObject* Sender) { miEncodingClick(Sender); };
        EncodingGroup->addAction(Result);
        return Result;
    };
    miEncodingAuto = Item(QStringLiteral("miEncodingAuto"), TEncoding::Auto);
    miEncodingUtf8 = Item(QStringLiteral("miEncodingUtf8"), TEncoding::Utf8);
    miEncodingShiftJis = Item(QStringLiteral("miEncodingShiftJis"), TEncoding::ShiftJis);
    miEncodingEucJp = Item(QStringLiteral("miEncodingEucJp"), TEncoding::EucJp);
    miEncodingUtf16LE = Item(QStringLiteral("miEncodingUtf16LE"), TEncoding::Utf16LE);
    miEncodingUtf16BE = Item(QStringLiteral("miEncodingUtf16BE"), TEncoding::Utf16BE);
    miEncodingSystem = Item(QStringLiteral("miEncodingSystem"), TEncoding::System);
    // Auto carries the mark at start; ShowEncoding later moves it to the session's choice.
    miEncodingAuto->setChecked(true);
}

void TMainForm::miEncodingClick(QObject* Sender) {
    // A sender that is not an action carries no encoding, so it is ignored.
    const auto* Item = qobject_cast<const QAction*>(Sender);
    if (Item == nullptr)
        return;
    // The lines read from now on are read in the choice.
    FSession.SetEncodingChoice(static_cast<TEncoding>(Item->data().toInt()));
}

// Panel 3 shows InUse, while the menu mark follows Choice. With Choice Auto, for example, the Auto
// item stays marked and the panel names InUse. A Choice that matches no item leaves the mark
// unchanged.
void TMainForm::ShowEncoding(TEncoding InUse, TEncoding Choice) {
    StatusBar->SetPanelText(3, platform::EncodingDisplayName(InUse));
    for (QAction* Item : EncodingGroup->actions())
        if (Item->data().toInt() == static_cast<int>(Choice))
            Item->setChecked(true);
}
