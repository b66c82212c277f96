#pragma once
// The small modal dialog the send routines (and many desks) put a multi-line confirmation or
// result in front of the operator with: one label per line, long lines wrapped at three
// quarters of the screen width, the dialog grown to fit.

#include "framework/ui/forms/ubasedialogform.h"

#include <QStringList>

class QLabel;

namespace orders {

class TFrmEntrustConfirm : public TBaseDialogFrm {
    Q_OBJECT
public:
    explicit TFrmEntrustConfirm(QWidget* parent = nullptr);

    // Lays the text out (lines separated by carriage returns); ShowEntrustConfirm then shows it.
    void Prepare(const QString& Text, int Kind, const QString& Title, bool CancelDefault, const QString& Caption,
                 bool ShowCancel);
    const QList<QLabel*>& LineLabels() const { return lines_; }

    QLabel* imgMsg;
    QLabel* imgWar;
    QLabel* lblCaption;
    QLabel* LblConfirm;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUi();
    void LayoutOwnAreas();

    int designWidth_ = 356;
    int designHeight_ = 200;
    QList<QLabel*> lines_;
};

// True when the operator pressed OK. Kind 1 or 2: information icon, 3: warning icon. An empty
// text returns false at once, nothing shown.
bool ShowEntrustConfirm(const QString& Text, int Kind = 1, const QString& Title = QString(), bool CancelDefault = false,
                        const QString& Caption = QStringLiteral("委托确认"), bool ShowCancel = true);

// The pieces between separator characters; the last piece is always added.
void SplitTextByChar(const QString& Text, QChar Separator, QStringList& List);

}  // namespace orders
