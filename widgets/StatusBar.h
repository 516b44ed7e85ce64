// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's status bar: fixed-width panels with their own text alignment, the last
// one reaching the right edge, and a single "simple" panel that replaces them while a hint is
// shown.

#include <QList>
#include <QWidget>

class TStatusBar : public QWidget {
    Q_OBJECT
public:
    struct TPanel {
        int Width = 50;
        Qt::Alignment Alignment = Qt::AlignLeft;
        QString Text;
    };

    explicit TStatusBar(QWidget* Parent = nullptr);

    void AddPanel(int Width, Qt::Alignment Alignment);
    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    const TPanel& Panel(int Index) const { return FPanels.at(Index); }
    QString PanelText(int Index) const { return FPanels.at(Index).Text; }
    void SetPanelText(int Index, const QString& Text);
    // Rectangle of a panel; the last panel reaches the right edge of the bar.
    QRect PanelRect(int Index) const;

    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    QString SimpleText() const { return FSimpleText; }
    void SetSimpleText(const QString& Text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QList<TPanel> FPanels;
    bool FSimplePanel = false;
    QString FSimpleText;
};
