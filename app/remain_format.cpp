// The formatting tool bar, the ruler and the caret panel, all following MainEditor.

#include "app/remain.h"

void TMainForm::SelectionChange(QObject* /*Sender*/) {}

TTextAttributes TMainForm::FormattingTarget() {
    return MainEditor->SelLength() > 0 ? MainEditor->SelAttributes() : MainEditor->DefAttributes();
}

void TMainForm::BoldButtonClick(QObject* /*Sender*/) {}

void TMainForm::ItalicButtonClick(QObject* /*Sender*/) {}

void TMainForm::UnderlineButtonClick(QObject* /*Sender*/) {}

void TMainForm::AlignButtonClick(QObject* /*Sender*/) {}

void TMainForm::BulletsButtonClick(QObject* /*Sender*/) {}

void TMainForm::FontNameChange(QObject* /*Sender*/) {}

void TMainForm::FontSizeChange(QObject* /*Sender*/) {}

void TMainForm::RulerResize(QObject* /*Sender*/) {}

void TMainForm::RulerItemMouseDown(QObject* /*Sender*/, Qt::MouseButton /*Button*/,
                                   Qt::KeyboardModifiers /*Shift*/, int /*X*/, int /*Y*/) {}

void TMainForm::RulerItemMouseMove(QObject* /*Sender*/, Qt::KeyboardModifiers /*Shift*/, int /*X*/,
                                   int /*Y*/) {}

void TMainForm::FirstIndMouseUp(QObject* /*Sender*/, Qt::MouseButton /*Button*/,
                                Qt::KeyboardModifiers /*Shift*/, int /*X*/, int /*Y*/) {}

void TMainForm::LeftIndMouseUp(QObject* /*Sender*/, Qt::MouseButton /*Button*/,
                               Qt::KeyboardModifiers /*Shift*/, int /*X*/, int /*Y*/) {}

void TMainForm::RightIndMouseUp(QObject* /*Sender*/, Qt::MouseButton /*Button*/,
                                Qt::KeyboardModifiers /*Shift*/, int /*X*/, int /*Y*/) {}

void TMainForm::ApplyTextMargins() {}

void TMainForm::ShowCaretPosition() {}

void TMainForm::LoadFontNames() {}

void TMainForm::FormResize(QObject* /*Sender*/) {}

void TMainForm::FormPaint(QObject* /*Sender*/) {}
