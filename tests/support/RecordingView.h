// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A view of a tail session that records every call the session makes, with the lines in a
// recording sink as a window's panes would take them.

#include "platform/SysUtils.h"
#include "tail/FollowSession.h"
#include "tests/support/TestSupport.h"

#include <QStringList>

namespace testsupport {

inline QString StateName(TFollowState State) {
    switch (State) {
    case TFollowState::Idle:
        return QStringLiteral("idle");
    case TFollowState::Following:
        return QStringLiteral("following");
    case TFollowState::Ended:
        return QStringLiteral("ended");
    case TFollowState::Waiting:
        return QStringLiteral("waiting");
    }
    return QString();
}

// Records every call of the session; lines go to a recording sink, as a window's panes take
// them.
class TRecordingView : public TFollowView {
public:
    void SourceOpened(const QString& /*Name*/, const QString& DocumentName) override {
        Calls << QStringLiteral("opened ") + DocumentName;
    }
    void ClearPanes() override {
        Calls << QStringLiteral("clear");
        Lines.MainLines.clear();
    }
    void SessionStarting(std::int32_t /*MaxLines*/) override {
        if (RefuseStart)
            throw Exception(QStringLiteral("the panes refused"));
        Calls << QStringLiteral("starting");
    }
    void AddLines(const TTailBatch& Batch) override { Lines.AddLines(Batch); }
    void ShowState(TFollowState State) override { Calls << StateName(State); }
    void ShowEncoding(platform::TEncoding, platform::TEncoding) override {}
    void ShowWarning(const QString& Text) override { Calls << QStringLiteral("warning ") + Text; }
    void ShowFailure(const QString& Text) override { Calls << QStringLiteral("failure ") + Text; }

    QStringList Calls;
    testsupport::TRecordingSink Lines;
    bool RefuseStart = false;
};

} // namespace testsupport
