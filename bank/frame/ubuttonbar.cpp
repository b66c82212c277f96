/*
 * Builds a row of command buttons and decides which are shown, enabled, placed and reachable by
 * Tab. The constructor fills order_, the list behind both the Tab order and the search in
 * FocusFirstButton. Setup takes the state of form and record and goes one of two ways: deal states
 * show a few buttons and line them up with ArrangeDealButtons, the rest start from a common set
 * that ApplyRightsAndArrange finishes unless the state ends Setup early. BusinClass, RecordStatus,
 * PrintAllowed and TreatyPrintFlag are read on the way, so they must be set before Setup is
 * called.
 */
#include "bank/frame/ubuttonbar.h"

#include "bank/instr/formstate/bondformstate.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwbutton.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace bank {
namespace {

QString Operator()
{
    QString no;
    GetOperatorNo(no);
    return no;
}

QString OperatorParam(const QString& Section, const QString& Key, const QString& Default)
{
    QString value;
    GetOperatorParam(Section, Key, Default, value);
    return value;
}

bool OneOf(const QString& Value, std::initializer_list<const char*> Values)
{
    for (const char* v : Values)
        if (Value == QLatin1String(v))
            return true;
    return false;
}

void Enable(std::initializer_list<QWidget*> Buttons, bool On)
{
    for (QWidget* b : Buttons)
        b->setEnabled(On);
}

// Right is the edge where the button ends: with Right 885 and a width of 75 it starts at 810.
// Callers work leftwards, taking that x less a gap as the next Right.
void Place(QWidget* Button, int Right, int Top)
{
    Button->move(Right - Button->width(), Top);
}

}  // namespace

TButtonBar::TButtonBar(QWidget* Owner) : TBaseFrame(Owner)
{
    setObjectName(QStringLiteral("ButtonBar"));
    setMinimumHeight(37);
    resize(900, 37);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new TKwButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->resize(75, 25);
        // Joining order_ gives the button its place in the Tab order. The tool buttons made by
        // speed stay out, so FocusFirstButton passes them by.
        order_ << b;
        return b;
    };
    btnNew = button("btnNew", QStringLiteral("新建"));
    btnEdit = button("btnEdit", QStringLiteral("编辑"));
    btnCopy = button("btnCopy", QStringLiteral("复制"));
    btnSave = button("btnSave", QStringLiteral("确定"));
    btnCheckRisk = button("btnCheckRisk", QStringLiteral("试算风控"));
    btnPrint = button("btnPrint", QStringLiteral("打印"));
    btnSubmitPrint = button("btnSubmitPrint", QStringLiteral("提交打印"));
    btnDeal = button("btnDeal", QStringLiteral("成交确认"));
    btnCancel = button("btnCancel", QStringLiteral("撤销成交"));
    btnConn = button("btnConn", QStringLiteral("关联"));
    btnBail = button("btnBail", QStringLiteral("保证品"));
    btnCheckOK = button("btnCheckOK", QStringLiteral("复核通过"));
    btnCheckCancel = button("btnCheckCancel", QStringLiteral("复核拒绝"));
    btnModify = button("btnModify", QStringLiteral("修改"));
    btnLayoutSetUp = button("btnLayoutSetUp", QStringLiteral("布局设置"));
    btnLayoutSetUp->hide();
    btnClose = new TKwBitBtn(QStringLiteral("取消"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->resize(75, 25);
    order_ << btnClose;
    auto speed = [this](const char* name, const QString& caption) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        return b;
    };
    btnSetParam = speed("btnSetParam", QStringLiteral("参数定制"));
    btnPrintMenu = speed("btnPrintMenu", QString());
    btnPrintMenu->setArrowType(Qt::DownArrow);
    btnPrintMenu->hide();
    btnConnMenu = speed("btnConnMenu", QString());
    btnConnMenu->setArrowType(Qt::DownArrow);
    btnConnMenu->hide();
    popPrint = new QMenu(this);
    popPrint->setObjectName(QStringLiteral("popPrint"));
    nInstr = popPrint->addAction(QStringLiteral("指令单"));
    nInstr->setObjectName(QStringLiteral("nInstr"));
    nTreaty = popPrint->addAction(QStringLiteral("协议单"));
    nTreaty->setObjectName(QStringLiteral("nTreaty"));
    connect(btnPrintMenu, &QToolButton::clicked, this, [this] { btnPrintMenuClick(); });
    // As designed: a row from the left, the close button at the right.
    int x = 5;
    for (TKwButton* b : order_) {
        b->move(x, 6);
        x += b->width() + 5;
    }
}

void TButtonBar::btnPrintMenuClick()
{
    popPrint->popup(btnPrintMenu->mapToGlobal(QPoint(0, btnPrintMenu->height())));
}

// Moves the button within order_ and links the whole chain again from the front, since Qt joins
// two widgets per call. The range is taken after the removal, so with 16 buttons any Position over
// 15 means last. Hidden buttons count too, and the new order outlasts the call: Setup does not
// restore it.
void TButtonBar::SetTabOrder(TKwButton* Button, int Position)
{
    order_.removeOne(Button);
    order_.insert(std::clamp<qsizetype>(Position, 0, order_.size()), Button);
    for (qsizetype i = 1; i < order_.size(); ++i)
        QWidget::setTabOrder(order_[i - 1], order_[i]);
}

// Without a tab stop the button still takes focus by mouse. FocusFirstButton looks for the Tab
// bit, so this also influences which button gets the focus first.
void TButtonBar::SetTabStop(QWidget* Button, bool On)
{
    Button->setFocusPolicy(On ? Qt::StrongFocus : Qt::ClickFocus);
}

void TButtonBar::HideAll()
{
    for (QWidget* b : std::initializer_list<QWidget*>{btnPrint, btnPrintMenu, btnSetParam, btnCopy, btnNew, btnEdit, btnSave,
                                                      btnCheckRisk, btnSubmitPrint, btnDeal, btnCancel, btnBail, btnCheckOK,
                                                      btnCheckCancel, btnModify})
        b->hide();
    if (BusinClass == QLatin1String("D"))
        btnLayoutSetUp->hide();
}

// Outside the deal states the steps build on each other and the later one wins: the form state
// enables, deal status and record kind correct that, then lock, creator, trader, date and rights
// take away. In state 11 with check status 2 and deal status 2 both deal buttons come on, and go
// off again when TraderNo is not the present operator.
void TButtonBar::Setup(const QString& FormState, const QString& RecordKind, bool Locked, const QString& DealStatus,
                       const QString& CheckStatus, const QString& CreatorNo, int DealDate, const QString& TraderNo,
                       int OrderDate, const QString& OrderMark)
{
    formState_ = FormState;
    recordKind_ = RecordKind;
    locked_ = Locked;
    const QString me = Operator();
    const bool beforeDeal = GetBusinessDate() < DealDate;
    // A former call may have switched tab stops off, so they start on again before the settings
    // choose.
    for (TKwButton* b : order_)
        SetTabStop(b, true);
    btnClose->show();
    btnClose->setEnabled(true);
    btnClose->SetModalResult(mrNone);
    if (IsDealFormState(FormState)) {
        HideAll();
        btnClose->SetModalResult(mrCancel);
        if (FormState == QLatin1String("3")) {
            btnDeal->show();
            btnDeal->setEnabled(true);
            SetTabOrder(btnDeal, 0);
            if (OneOf(BusinClass, {"2", "K", "S", "f", "g"})) {
                btnCheckRisk->show();
                btnCheckRisk->setEnabled(BusinClass != QLatin1String("g"));
                // Two things must meet to block the deal: the system parameter is 1 and the
                // operator's UseDealOp is not 1. If either is at its default, 0 or 1 respectively,
                // the button stays enabled here.
                if (GetSysParameterText(40503, QStringLiteral("0")) == QLatin1String("1") &&
                    OperatorParam(QStringLiteral("OutMarket"), QStringLiteral("UseDealOp"), QStringLiteral("1")) !=
                        QLatin1String("1"))
                    btnDeal->setEnabled(false);
                if (OperatorParam(QStringLiteral("OutMarket"), QStringLiteral("AutoCanEdit"), QStringLiteral("1")) ==
                    QLatin1String("0")) {
                    btnModify->show();
                    btnModify->setEnabled(true);
                }
                // FocusSet picks the button put first in order_: 0 takes btnDeal, 2 btnModify, any
                // other value btnCheckRisk. With 2 and btnModify hidden, FocusFirstButton passes
                // it over and comes to btnDeal, which was put in front earlier.
                const QString focus = OperatorParam(QStringLiteral("OutMarket"), QStringLiteral("FocusSet"),
                                                    QStringLiteral("0"));
                if (focus == QLatin1String("0")) {
                    SetTabStop(btnCheckRisk, false);
                    SetTabStop(btnModify, false);
                    SetTabOrder(btnDeal, 0);
                } else if (focus == QLatin1String("2")) {
                    SetTabStop(btnCheckRisk, false);
                    SetTabOrder(btnModify, 0);
                } else {
                    SetTabOrder(btnCheckRisk, 0);
                }
            } else if (BusinClass == QLatin1String("O")) {
                btnBail->show();
                btnBail->setEnabled(GetSysParameterText(10503, QStringLiteral("9")).contains(QLatin1Char('9')));
            }
        } else if (FormState == QLatin1String("4")) {
            SetTabOrder(btnClose, 0);
        } else {
            btnCheckOK->show();
            btnCheckCancel->show();
            btnCheckOK->setEnabled(true);
            btnCheckCancel->setEnabled(true);
            // The positions are filled from 0 upwards because an insert pushes back what stands
            // behind it; filled from 2 downwards, btnClose would slip further back.
            SetTabOrder(btnCheckOK, 0);
            SetTabOrder(btnCheckCancel, 1);
            SetTabOrder(btnClose, 2);
        }
        if (beforeDeal)
            Enable({btnDeal, btnCancel}, false);
        ArrangeDealButtons();
    } else {
        for (QWidget* b : std::initializer_list<QWidget*>{btnCopy, btnNew, btnEdit, btnSave, btnCheckRisk, btnPrint,
                                                          btnSubmitPrint, btnDeal, btnCancel})
            b->show();
        // btnClose goes off with the others, so each branch for a form state has to bring it back.
        Enable({btnCopy, btnNew, btnEdit, btnClose, btnSave, btnCheckRisk, btnPrint, btnPrintMenu, btnSubmitPrint, btnDeal,
                btnCancel, btnConn},
               false);
        btnConn->setEnabled(true);
        btnSetParam->hide();
        btnBail->setVisible(BusinClass == QLatin1String("O"));
        btnCheckOK->hide();
        btnCheckCancel->hide();
        btnModify->hide();
        if (FormState == QLatin1String("0")) {
            Enable({btnCopy, btnNew, btnEdit, btnClose, btnPrint, btnSubmitPrint}, true);
        } else if (FormState == QLatin1String("1")) {
            Enable({btnClose, btnSave, btnCheckRisk}, true);
        } else if (FormState == QLatin1String("2")) {
            Enable({btnCopy, btnNew, btnClose, btnSave, btnCheckRisk, btnPrint, btnSubmitPrint}, true);
        } else if (FormState == QLatin1String("11")) {
            Enable({btnDeal, btnCancel, btnClose}, true);
        } else if (FormState == QLatin1String("5")) {
            btnPrint->setEnabled(CreatorNo == me && !Locked);
            btnPrintMenu->setEnabled(btnPrint->isEnabled());
            btnClose->setEnabled(true);
            // State 5 ends here and state 6 does likewise below: the later rules, the arranging
            // and the check of the order date don't run for them.
            return;
        } else if (FormState == QLatin1String("6")) {
            Enable({btnClose, btnSave}, true);
            return;
        } else {
            btnClose->setEnabled(true);
        }
        // Without check status 2 neither deal button works. Otherwise deal status 3 leaves the
        // cancel, 1 the deal and 2 both; a different status keeps what the form state gave, which
        // in state 11 is both.
        if (CheckStatus != QLatin1String("2")) {
            Enable({btnCancel, btnDeal}, false);
        } else if (DealStatus == QLatin1String("3")) {
            btnCancel->setEnabled(true);
            btnDeal->setEnabled(false);
            if (BusinClass == QLatin1String("P"))
                Enable({btnSave, btnCheckRisk}, false);
        } else if (DealStatus == QLatin1String("2")) {
            Enable({btnCancel, btnDeal}, true);
        } else if (DealStatus == QLatin1String("1")) {
            btnCancel->setEnabled(false);
            btnDeal->setEnabled(true);
        }
        if (RecordKind == QLatin1String("7")) {
            const bool entering = FormState == QLatin1String("1") || FormState == QLatin1String("0");
            btnSave->setText(entering ? QStringLiteral("保存") : QStringLiteral("确定"));
            btnClose->setText(entering ? QStringLiteral("关闭") : QStringLiteral("取消"));
            btnConn->setEnabled(false);
            Enable({btnNew, btnCopy}, true);
            if (FormState == QLatin1String("0"))
                btnEdit->setEnabled(false);
        } else if (RecordKind == QLatin1String("9")) {
            Enable({btnCopy, btnNew}, true);
            btnEdit->setEnabled(false);
        }
        if (Locked)
            Enable({btnEdit, btnDeal, btnCancel, btnPrint}, false);
        if (!RecordKind.isEmpty()) {
            if (DealStatus == QLatin1String("3") && GetSysParameterText(10121, QStringLiteral("1")) == QLatin1String("3"))
                btnSave->setEnabled(false);
            if (PrintAllowed == 0)
                btnPrint->setEnabled(false);
            if (CreatorNo != me)
                Enable({btnEdit, btnSave, btnCheckRisk, btnPrint, btnSubmitPrint}, false);
        }
        if (TraderNo != me)
            Enable({btnDeal, btnCancel}, false);
        if (beforeDeal)
            Enable({btnDeal, btnCancel}, false);
        // Copied after the last rule that touches btnPrint, so the arrow can't offer printing that
        // the button refuses.
        btnPrintMenu->setEnabled(btnPrint->isEnabled());
        if (BusinClass == QLatin1String("K") || BusinClass == QLatin1String("f")) {
            nInstr->setEnabled(true);
            nTreaty->setEnabled(!(BusinClass == QLatin1String("f") && TreatyPrintFlag == 1));
        } else if (BusinClass == QLatin1String("D")) {
            nInstr->setEnabled(false);
            nTreaty->setEnabled(true);
        } else {
            nInstr->setEnabled(true);
            nTreaty->setEnabled(false);
        }
        if (OneOf(BusinClass, {"2", "g", "K", "f", "O", "D", "P"}))
            btnSetParam->show();
        if (BusinClass == QLatin1String("O"))
            btnBail->setEnabled(!(DealStatus == QLatin1String("3") &&
                                  GetSysParameterText(10121, QStringLiteral("1")) == QLatin1String("3")));
        ApplyRightsAndArrange(CreatorNo);
    }
    // Stands behind both branches so that it overrides what they enabled. An OrderDate of 0 counts
    // as not given and blocks nothing.
    if (OrderMark == QLatin1String("B") && OrderDate > 0 && OrderDate != GetBusinessDate())
        Enable({btnDeal, btnCancel}, false);
}

// Lines up the shown buttons from the right and leaves no gap for hidden ones. In a bar 900 wide
// btnClose ends at 885 and starts at 810; if just btnDeal and btnBail are shown besides, they
// start at 730 and 650.
void TButtonBar::ArrangeDealButtons()
{
    const int top = btnClose->y();
    int right = width() - 15;
    Place(btnClose, right, top);
    right = btnClose->x() - 5;
    for (QWidget* b :
         std::initializer_list<QWidget*>{btnCheckCancel, btnCheckOK, btnDeal, btnModify, btnCheckRisk, btnBail}) {
        // isHidden tells whether the button itself was hidden. isVisible would also be false while
        // the bar is not yet on screen, and then no button but btnClose would be placed.
        if (b->isHidden())
            continue;
        Place(b, right, top);
        right = b->x() - 5;
    }
}

// With a RecordKind and a RecordStatus other than 3, missing rights disable buttons and the
// positions stay. Otherwise a missing right hides the risk trial, and the row is laid out anew
// from the right.
void TButtonBar::ApplyRightsAndArrange(const QString&)
{
    if (!recordKind_.isEmpty() && RecordStatus != QLatin1String("3")) {
        if (!HasOperatorMenuRight(QStringLiteral("9507"), QStringLiteral("e")))
            Enable({btnSave, btnNew, btnCopy}, false);
        if (!HasOperatorMenuRight(QStringLiteral("9507"), QStringLiteral("d")))
            btnCheckRisk->setEnabled(false);
    } else {
        if (GetFormStateKind(formState_) == 1) {
            btnDeal->hide();
            btnCancel->hide();
        }
        if (OneOf(BusinClass, {"2", "K", "g", "O", "f"}) &&
            !HasOperatorMenuRight(QStringLiteral("1507"), QStringLiteral("d")))
            btnCheckRisk->hide();
        if (BusinClass == QLatin1String("D") && !HasOperatorMenuRight(QStringLiteral("1530"), QStringLiteral("b")))
            btnCheckRisk->hide();
        const int top = btnClose->y();
        // Starting points at a width of 900 with the deal buttons shown: close 725, cancel 645,
        // deal 565, risk trial 485, save 405, new 325, copy 245. With btnDeal hidden the last four
        // move 160 to the right.
        Place(btnClose, width() - 100, top);
        int right = btnClose->x() - 5;
        if (!btnDeal->isHidden()) {
            for (QWidget* b : {static_cast<QWidget*>(btnCancel), static_cast<QWidget*>(btnDeal)}) {
                Place(b, right, top);
                right = b->x() - 5;
            }
        }
        // A hidden risk trial still keeps its place: the save button ends where it would.
        Place(btnCheckRisk, right, top);
        right = btnCheckRisk->x() - 5;
        Place(btnSave, right, top);
        right = btnSave->x() - 5;
        for (QWidget* b : {static_cast<QWidget*>(btnNew), static_cast<QWidget*>(btnCopy)}) {
            Place(b, right, top);
            right = b->x() - 5;
        }
        Place(btnBail, btnCopy->x() - 10, top);
    }
    SetDefaultTabStops();
}

// Makes either save or the risk trial the Tab stop: save for FocusSet 0 or 2, the risk trial for
// another value such as 1. With save hidden the setting is passed over and the risk trial gets the
// stop. Class P keeps the stops Setup switched on.
void TButtonBar::SetDefaultTabStops()
{
    if (BusinClass == QLatin1String("P"))
        return;
    const QString section = BusinClass == QLatin1String("D") ? QStringLiteral("Instruction_Direct")
                                                             : QStringLiteral("OutMarket");
    const QString focus = OperatorParam(section, QStringLiteral("FocusSet"), QStringLiteral("0"));
    if (btnSave->isHidden()) {
        SetTabStop(btnCheckRisk, true);
        return;
    }
    const bool riskFirst = focus != QLatin1String("0") && focus != QLatin1String("2");
    SetTabStop(btnCheckRisk, riskFirst);
    SetTabStop(btnSave, !riskFirst);
}

// Depends on the bar being on screen, since isVisible is false before that and the result is then
// false. The fallback to btnClose matters when that button has lost its tab stop, because the loop
// skips it then.
bool TButtonBar::FocusFirstButton()
{
    for (TKwButton* b : order_)
        if ((b->focusPolicy() & Qt::TabFocus) && b->isVisible() && b->isEnabled()) {
            b->setFocus();
            return true;
        }
    if (!btnClose->isVisible() || !btnClose->isEnabled())
        return false;
    btnClose->setFocus();
    return true;
}

}  // namespace bank
