#pragma once
// The host the menu opens: the dispense desk on the page "指令分发" (created once), beside a
// hidden page "指令查询"; shortcut keys pressed in the host reach the desk.

#include "framework/ui/forms/kwforms.h"

#include <QPointer>

class TPageControl;
class TTabSheet;

namespace instructions {

class TfrmInstrDispense;

class TDispenseForm : public TKwForm {
    Q_OBJECT
public:
    explicit TDispenseForm(QWidget* Owner = nullptr);
    ~TDispenseForm() override;

    TPageControl* pgMain;
    TTabSheet *tsDispense, *tsMgnt;
    TfrmInstrDispense* Desk() const { return desk_; }

    void pgMainChange();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    QPointer<TfrmInstrDispense> desk_;
};

}  // namespace instructions
