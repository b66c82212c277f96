// The inquiry list's operations on its rows: the entry form opened for an add, a modify or a
// check, deleting a result (or requesting it under the check), completing and locking an
// inquiry version.

#include "bank/inquiry/bankinquireresult.h"
#include "bank/inquiry/inquireresultedit.h"
#include "bank/inquiry/inquireresultsave.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "bank/frame/dealgrid.h"

#include "bank/frame/toolbar.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTimer>

namespace bank {

namespace {

// A null data set, an empty one and a missing column all give an empty string, so callers can
// compare the result directly but cannot tell these cases from a blank value.
QString Field(TKwDataSet* Ds, const char* Name)
{
    if (!Ds || Ds->IsEmpty())
        return {};
    TKwField* f = Ds->FindField(QString::fromLatin1(Name));
    return f ? f->AsString().trimmed() : QString();
}

// Text that is not a number becomes 0, since toInt reports failure that way here.
int OperatorNumber()
{
    QString op;
    GetOperatorNo(op);
    return op.trimmed().toInt();
}

}  // namespace

// Tests the class before the direction, so a row of class "a" gives "3" even when its direction is
// 3 or 4. Of the rest, direction 3 gives "1" and direction 5 gives "2"; a blank direction also
// ends up as "2".
QString TfmBankInquireResult::EntryClass() const
{
    if (Current(QStringLiteral("C_BUSIN_CLASS")) == u"a")
        return QStringLiteral("3");
    const QString d = Current(QStringLiteral("C_ENTRUST_DIRECTION"));
    return d == u"3" || d == u"4" ? QStringLiteral("1") : QStringLiteral("2");
}

// Packs the current inquiry into one text for the form. Operator 12, inquiry 345, modify index 2,
// fund 7 and combination 9 give "12^345|2|7|9"; note that the first separator differs from the
// others, so a reader of the key must split on both.
QString TfmBankInquireResult::InquiryKeyText() const
{
    return Current(QStringLiteral("L_DIRECT_OPERATOR")) + QLatin1Char('^') + Current(QStringLiteral("L_INQUIRE_ID")) +
           QLatin1Char('|') + Current(QStringLiteral("L_MODIFY_INDEX")) + QLatin1Char('|') +
           Current(QStringLiteral("L_FUND_ID")) + QLatin1Char('|') + Current(QStringLiteral("L_BASECOMBI_ID"));
}

// Opens the form on the inquiry row itself, since no result row exists yet, and moves to the new
// result once the form closes with mrOk.
void TfmBankInquireResult::btnAddClick()
{
    if (queryInfo->IsEmpty())
        return;
    const QString code = Current(QStringLiteral("VC_INTER_CODE"));
    // The rights check is made per bond code, so an inquiry without a code skips it and goes
    // straight to the form.
    if (!code.isEmpty()) {
        QString msg;
        if (!CheckEntrustRights(Current(QStringLiteral("L_BASECOMBI_ID")).toInt(), code,
                                Current(QStringLiteral("C_ENTRUST_DIRECTION")), QString(), msg, QStringLiteral("2"),
                                QString())) {
            ShowMessageBox(msg);
            return;
        }
    }
    TfrmBankInquireResultEdit form(window());
    form.SourceDataSet = queryInfo;
    form.EditMode = 1;
    form.AmountInputStyle = AmountStyle;
    form.CheckRequired = CheckRequired;
    form.InquiryKey = InquiryKeyText();
    form.BusinessClass = EntryClass();
    if (form.exec() != mrOk)
        return;
    // The details are brought up to date before the search; the other way round, Locate would look
    // for the new id among the old rows.
    queryInfoAfterScroll();
    qryDetail->Locate(QStringLiteral("L_INQUIRE_RESULT_ID"), form.ResultKey);
}

// Works like the add, but needs a result row as well as an inquiry, and hands the form qryDetail
// as its source while rights, key and class still come from the current inquiry.
void TfmBankInquireResult::btnModifyClick()
{
    if (queryInfo->IsEmpty() || qryDetail->IsEmpty())
        return;
    const QString code = Current(QStringLiteral("VC_INTER_CODE"));
    if (!code.isEmpty()) {
        QString msg;
        if (!CheckEntrustRights(Current(QStringLiteral("L_BASECOMBI_ID")).toInt(), code,
                                Current(QStringLiteral("C_ENTRUST_DIRECTION")), QString(), msg, QStringLiteral("2"),
                                QString())) {
            ShowMessageBox(msg);
            return;
        }
    }
    // Taken before the dialog and the refresh, so finding the row again does not depend on where
    // the detail cursor stands afterwards.
    const QString result = Field(qryDetail, "L_INQUIRE_RESULT_ID");
    TfrmBankInquireResultEdit form(window());
    form.SourceDataSet = qryDetail;
    form.EditMode = 2;
    form.AmountInputStyle = AmountStyle;
    form.CheckRequired = CheckRequired;
    form.InquiryKey = InquiryKeyText();
    form.BusinessClass = EntryClass();
    form.ResultKey = Current(QStringLiteral("EN_RATIO"));
    if (form.exec() != mrOk)
        return;
    queryInfoAfterScroll();
    qryDetail->Locate(QStringLiteral("L_INQUIRE_RESULT_ID"), result);
}

// Opens the form for passing or refusing. Nothing happens unless the list is in mode "2" and the
// record's status is "1", which is the waiting state, so a record already dealt with does not
// open.
void TfmBankInquireResult::dbgrInquireCheckDblClick()
{
    if (Mode != u"2" || qryInquireCheck->IsEmpty() || Field(qryInquireCheck, "C_STATUS") != u"1")
        return;
    TfrmBankInquireResultEdit form(window());
    form.SourceDataSet = qryInquireCheck;
    form.EditMode = 5;
    form.AmountInputStyle = AmountStyle;
    form.InquiryKey = InquiryKeyText();
    const QString d = Field(qryInquireCheck, "C_ENTRUST_DIRECTION");
    // Same rule as EntryClass, but read from the check record's own columns: class "a" wins, then
    // direction 3 or 4 gives "1", and the remainder gives "2".
    form.BusinessClass = Field(qryInquireCheck, "C_BUSIN_CLASS") == u"a" ? QStringLiteral("3")
                         : d == u"3" || d == u"4"                        ? QStringLiteral("1")
                                                                         : QStringLiteral("2");
    form.ResultKey = Field(qryInquireCheck, "L_INQUIRE_RESULT_ID");
    if (form.exec() != mrOk)
        return;
    RefreshCheckList();
    qryInquireCheck->Locate(QStringLiteral("L_INQUIRE_RESULT_ID"), form.ResultKey);
}

// Asks the database instead of the loaded list, because another dealer may have completed the
// inquiry since the list was read. Both id and modify index are matched, so the answer concerns
// one version.
bool TfmBankInquireResult::IsInquiryCompleted(const QString& InquireId, const QString& ModifyIndex) const
{
    return SqlValue(QStringLiteral("select c_execute_status from tbankinquire where l_inquire_id = :i and "
                                   "l_modify_index = :m"),
                    {{QStringLiteral("i"), InquireId.toLongLong()}, {QStringLiteral("m"), ModifyIndex.toInt()}})
               .toString()
               .trimmed() == u"2";
}

// Acts on whichever detail page is in front: a result is deleted or its deletion requested, while
// on the other page a waiting check record is taken out of the queue by a status change.
void TfmBankInquireResult::btnDeleteClick()
{
    const bool resultPage = pgcDetail->currentWidget() == tsInquireResultDetail;
    if (resultPage) {
        if (qryDetail->IsEmpty() || !ShowYesNoBox(1, QStringLiteral("确定要删除该记录吗?")))
            return;
        const int inquiry = Current(QStringLiteral("L_INQUIRE_ID")).toInt();
        const qint64 result = Field(qryDetail, "L_INQUIRE_RESULT_ID").toLongLong();
        // Read before the block runs and used twice: it is passed to DeleteResultBlock and later
        // decides whether the cursor position is restored.
        const bool completed = Current(QStringLiteral("C_EXECUTE_STATUS")) == u"2";
        const int row = qryDetail->RecNo();
        // Under the check the result is not deleted directly; a request is recorded with the next
        // modify id and the operator's number. The repo flag is true for directions 5 and 6 unless
        // the class is "a".
        if (CheckRequired) {
            const QString d = Current(QStringLiteral("C_ENTRUST_DIRECTION"));
            const bool repo = Current(QStringLiteral("C_BUSIN_CLASS")) != u"a" && (d == u"5" || d == u"6");
            DeleteRequestBlock(inquiry, result, NextModifyId(inquiry), repo, OperatorNumber()).Run();
        } else {
            DeleteResultBlock(inquiry, result, completed).Run();
        }
        queryInfoAfterScroll();
        // RecNo counts from 1, so the old position is capped at the new count: deleting row 5 of 5
        // leaves 4 rows and selects row 4, while deleting row 2 selects the row that moved up into
        // its place.
        if (!completed && qryDetail->RecordCount() > 0)
            qryDetail->SetRecNo(std::min(row, qryDetail->RecordCount()));
        return;
    }
    if (qryInquireCheck->IsEmpty())
        return;
    // Inquiry and result alone do not name one check record, as each request carries its own
    // modify id. The same three values are bound to the status query and to the update, so both
    // address the same record.
    const QList<std::pair<QString, QVariant>> keys{
        {QStringLiteral("i"), QVariant(Field(qryInquireCheck, "L_INQUIRE_ID").toLongLong())},
        {QStringLiteral("r"), QVariant(Field(qryInquireCheck, "L_INQUIRE_RESULT_ID").toLongLong())},
        {QStringLiteral("m"), QVariant(Field(qryInquireCheck, "L_MODIFY_ID").toInt())}};
    // The status is read from the database because the grid may be out of date: a second operator
    // could have passed or refused the record since it was loaded.
    if (SqlValue(QStringLiteral("select c_status from tcheckbankinquireresult where l_inquire_id = :i and "
                                "l_inquire_result_id = :r and l_modify_id = :m"),
                 keys)
            .toString()
            .trimmed() != u"1") {
        ShowMessageBox(QStringLiteral("该条复核记录状态不是“待复核”，不能进行删除操作！"));
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("确定要删除该记录吗?")))
        return;
    TBoundBlock b;
    // The record stays in the table and merely changes to status '4', so it no longer counts among
    // the waiting ones that block completion.
    b.Add(QStringLiteral("update tcheckbankinquireresult set c_status = '4' where l_inquire_id = :i and "
                         "l_inquire_result_id = :r and l_modify_id = :m;"));
    b.Values = keys;
    b.Run();
    RefreshCheckList();
}

// Completes the current inquiry after three conditions, tested in this order: it has a result, no
// check record is waiting, and nobody else has completed it already.
void TfmBankInquireResult::btnCompleteClick()
{
    if (queryInfo->IsEmpty())
        return;
    if (qryDetail->IsEmpty()) {
        ShowMessageBox(QStringLiteral("请先输入询价结果信息"));
        return;
    }
    const QString inquiry = Current(QStringLiteral("L_INQUIRE_ID")), index = Current(QStringLiteral("L_MODIFY_INDEX"));
    // Counted by inquiry id without the modify index, so a waiting record under any version of the
    // inquiry stops the completion.
    if (SqlValue(QStringLiteral("select count(*) from tcheckbankinquireresult where l_inquire_id = :i and c_status = '1'"),
                 {{QStringLiteral("i"), inquiry.toLongLong()}})
            .toString()
            .trimmed()
            .toInt() > 0) {
        ShowMessageBox(QStringLiteral("存在未复核的询价结果，无法完成询价指令。"));
        return;
    }
    if (IsInquiryCompleted(inquiry, index)) {
        ShowMessageBox(QStringLiteral("该询价指令其他交易员已经置为完成"));
        RefreshList();
        return;
    }
    // A failure is reported here and not passed on, so the list is reloaded and the cursor put
    // back whether or not the block succeeded.
    try {
        CompleteBlock(inquiry.toInt()).Run();
    } catch (const KwError&) {
        ShowMessageBox(QStringLiteral("置当前询价指令为完成状态失败"));
    }
    RefreshList();
    // Both columns are needed because several versions can share one inquiry id; the id alone
    // could land on a different version.
    queryInfo->Locate(QStringLiteral("L_INQUIRE_ID;L_MODIFY_INDEX"), QVariantList{inquiry, index});
}

// Writes the new lock state for the current inquiry version: "1" locks, and any other value
// unlocks. Errors end in a message box here, so the tick handler needs no handling of its own.
void TfmBankInquireResult::queryInfoC_LOCK_FLAGChange(const QString& Value)
{
    if (queryInfo->IsEmpty())
        return;
    const int inquiry = Current(QStringLiteral("L_INQUIRE_ID")).toInt(),
              index = Current(QStringLiteral("L_MODIFY_INDEX")).toInt();
    const QString refused = QStringLiteral("提示：锁定银行间指令失败，指令可能已被修改、转发或撤销。");
    if (Value == u"1") {
        if (Current(QStringLiteral("C_INQUIRE_STATUS")) != u"1") {
            ShowMessageBox(refused);
            return;
        }
        try {
            LockBlock(inquiry, index, true).Run();
            // A run without an exception is not taken as proof of the lock. The flag is read back
            // for the version while its status is still '1'; if the answer is not "1", the local
            // throw sends this case to the same message as a database error.
            if (SqlValue(QStringLiteral("select c_lock_flag from tbankinquire where l_inquire_id = :i and l_modify_index "
                                        "= :m and c_inquire_status = '1'"),
                         {{QStringLiteral("i"), inquiry}, {QStringLiteral("m"), index}})
                    .toString()
                    .trimmed() != u"1")
                throw KwError(QStringLiteral("锁定银行间指令失败"));
        } catch (const KwError& e) {
            ShowMessageBox(e.message() + QStringLiteral("\r\n") + refused);
        }
        return;
    }
    try {
        LockBlock(inquiry, index, false).Run();
    } catch (const KwError& e) {
        ShowMessageBox(e.message() + QStringLiteral("\r\n提示：解除锁定银行间指令失败。"));
    }
}

// Connects the tick column to the data both ways: every data set change rebuilds the ticks from
// C_LOCK_FLAG, and a click on a tick goes through queryInfoC_LOCK_FLAGChange to the database.
void TfmBankInquireResult::BindLockColumn()
{
    dsInfo->TickField = QStringLiteral("C_LOCK_FLAG");
    connect(queryInfo, &TKwDataSet::DataSetChanged, this, [this] {
        QList<bool> ticks;
        TKwField* f = queryInfo->FindField(QStringLiteral("C_LOCK_FLAG"));
        // Without the column the row count is taken as 0, which clears the ticks and keeps the
        // loop from using a null field.
        const int rows = f ? queryInfo->RecordCount() : 0;
        ticks.reserve(rows);
        // The stored bytes where the row has them: a list of thousands makes no text a row.
        QByteArrayView stored;
        for (int r = 0; r < rows; ++r)
            ticks << (queryInfo->StoredBytesAt(r, f->Index(), stored) ? stored.trimmed() == "1"
                                                                      : queryInfo->TextAt(r, f->Index()).trimmed() == u"1");
        dsInfo->Ticked = ticks;
    });
    dsInfo->OnTick = [this](int Row, bool On) {
        // The lock's checks and boxes run after the click has ended.
        QTimer::singleShot(0, this, [this, Row, On] {
            // Checked when the timer fires, not at the click, because the rows may have been
            // reloaded in between and the row number may no longer exist.
            if (Mode != u"1" || Row < 0 || Row >= queryInfo->RecordCount())
                return;
            // Grid rows count from 0 and record numbers from 1, so row 0 is record 1. The move
            // must come first, as the lines below read the current record.
            queryInfo->SetRecNo(Row + 1);
            // The tick is taken back at once for an inquiry that cannot be locked, and the change
            // handler is still called because it shows the refusal.
            if (On && Current(QStringLiteral("C_INQUIRE_STATUS")) != u"1")
                dsInfo->SetTick(Row, false);
            queryInfoC_LOCK_FLAGChange(On ? QStringLiteral("1") : QStringLiteral("0"));
        });
    };
}

// Adds the export and print buttons to the result toolbar and leaves everything unbuilt if that
// toolbar is not found.
void TfmBankInquireResult::SetupExport()
{
    auto* bar = findChild<TToolBar*>(QStringLiteral("tbrResult"));
    if (!bar)
        return;
    btnFixPrint = AddToolBarButton(bar, "btnFixPrint", QStringLiteral("导出(&E)"));
    pmExport = new QMenu(btnFixPrint);
    pmExport->setObjectName(QStringLiteral("pmExport"));
    // An action group is exclusive by default, so checking one of the two export choices unchecks
    // the other.
    auto* group = new QActionGroup(pmExport);
    QAction* now = pmExport->addAction(QStringLiteral("导出当前询价指令结果"));
    now->setObjectName(QStringLiteral("mniPrintNow"));
    QAction* all = pmExport->addAction(QStringLiteral("批量导出所有询价结果"));
    all->setObjectName(QStringLiteral("mniPrintAll"));
    for (QAction* a : {now, all}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    // setChecked does not emit triggered, so preselecting the choice starts no export.
    now->setChecked(true);
    btnFixPrint->setMenu(pmExport);
    // With this mode the button face exports directly and only the arrow opens the menu.
    btnFixPrint->setPopupMode(QToolButton::MenuButtonPopup);
    btnPrint = AddToolBarButton(bar, "btnPrint", QStringLiteral("打印(&P)"));
    prntdbgrdh = new TGridPrinter(this);
    prntdbgrdh->Title = {QStringLiteral("交易员询价结果")};
    connect(btnPrint, &QToolButton::clicked, this, [this] { btnPrintClick(); });
    bar->Relayout();
    bar->setFixedWidth(btnComplete->sizeHint().width() + btnFixPrint->sizeHint().width() + btnPrint->sizeHint().width() + 8);
    // Picking a menu entry both stores the mode and exports at once; later clicks on the button
    // face reuse the stored mode.
    const auto choose = [this](const char* Mode) {
        ExportMode = QLatin1String(Mode);
        btnFixPrintClick();
    };
    connect(now, &QAction::triggered, this, [choose] { choose("1"); });
    connect(all, &QAction::triggered, this, [choose] { choose("2"); });
    connect(btnFixPrint, &QToolButton::clicked, this, [this] {
        try {
            btnFixPrintClick();
        } catch (const KwError& e) {
            ShowErrorBox(e.message());
        }
    });
    // The grid the export works on is the one the dealer was in last.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
        // Focus often sits in a child of the grid, such as a cell editor, hence the ancestor test.
        // When focus moves to a button no grid matches and the last one is kept, which is what
        // lets the toolbar act on it.
        for (QTableView* g : {dbgridEhInfo, grdDetail, dbgrInquireCheck})
            if (Now == g || (Now && g->isAncestorOf(Now)))
                FocusedGrid = g;
    });
}

// Previews the grid last used, or the inquiry list if none has had focus yet.
void TfmBankInquireResult::btnPrintClick()
{
    QTableView* grid = FocusedGrid ? FocusedGrid : dbgridEhInfo;
    QItemSelectionModel* selection = grid->selectionModel();
    const bool multi = grid->selectionMode() == QAbstractItemView::ExtendedSelection ||
                       grid->selectionMode() == QAbstractItemView::MultiSelection;
    const QModelIndexList rows = selection ? selection->selectedRows() : QModelIndexList{};
    // In a grid with multiple selection, 0 or 1 selected rows count as no deliberate choice and
    // the whole grid is selected for the preview; 2 or more are left as they are.
    const bool all = multi && rows.size() <= 1;
    if (all)
        grid->selectAll();
    prntdbgrdh->DBGridEh = grid;
    prntdbgrdh->Preview(this);
    // Undoes the temporary selection and, if exactly one row was selected before, makes it current
    // again.
    if (all && selection) {
        selection->clearSelection();
        if (rows.size() == 1)
            grid->setCurrentIndex(rows.front());
    }
}

// Builds the query text for a number of date and inquiry pairs, with bind names and no values. Two
// pairs give conditions on :d0, :i0 and :d1, :i1 joined by "or"; one arg call fills both places of
// a pair. The caller must bind the same names.
QString TfmBankInquireResult::ExportAllSql(int Pairs)
{
    QStringList pairs;
    for (int i = 0; i < Pairs; ++i)
        pairs << QStringLiteral("(a.l_date = :d%1 and a.l_inquire_id = :i%1)").arg(i);
    // With no pairs the brackets would be empty and the SQL invalid; "1 = 0" keeps it valid and
    // returns no rows.
    if (pairs.isEmpty())
        pairs << QStringLiteral("1 = 0");
    // Repo and lending codes have no bond property: the join is outer so that they stay.
    return QStringLiteral("select a.l_inquire_id, a.l_inquire_result_id, b.vc_report_code, b.vc_stock_name, "
                          "a.c_entrust_direction, a.en_price, a.l_amount / 100 l_amount, a.en_balance, "
                          "a.en_profit_ratio, a.l_liquidate_speed, a.l_first_settle_date, a.l_second_settle_date, "
                          "a.l_hg_days, a.vc_rival_operator, a.vc_summary, d.c_yield_ratio_type from "
                          "tbankinquireresult a, tstockinfo b, tbankinquire c, tbondproperty d where a.vc_inter_code = "
                          "b.vc_inter_code and a.l_date = c.l_date and a.l_inquire_id = c.l_inquire_id and "
                          "a.vc_inter_code = d.vc_inter_code(+) and a.c_status in ('1', '4') and (") +
           pairs.join(QStringLiteral(" or ")) + QStringLiteral(") order by a.l_date, a.l_inquire_id");
}

// The batch mode applies only while the result grid is the one last used; from any other grid the
// visible rows are exported, whatever the mode.
void TfmBankInquireResult::btnFixPrintClick()
{
    QTableView* grid = FocusedGrid ? FocusedGrid : dbgridEhInfo;
    if (grid == grdDetail && ExportMode == u"2") {
        ExportAllResults();
        return;
    }
    // An empty grid ends here, before the user is asked for a file name.
    if (!grid->model() || grid->model()->rowCount() == 0)
        return;
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (ChooseGridExportFile(this, file, kind))
        ExportGridToFile(grid, file, kind);
}

// Exports the results of all inquiries in the list through one query of its own, leaving the data
// set behind the result grid alone.
void TfmBankInquireResult::ExportAllResults()
{
    if (queryInfo->IsEmpty())
        return;
    const QString date = Current(QStringLiteral("L_DATE")), inquiry = Current(QStringLiteral("L_INQUIRE_ID"));
    // The form is marked as exporting and disabled for the duration, so both must be undone on
    // every way out; restore does that and returns to the inquiry noted above.
    Exporting = true;
    setEnabled(false);
    const auto restore = [this, date, inquiry] {
        Exporting = false;
        setEnabled(true);
        queryInfo->Locate(QStringLiteral("L_DATE;L_INQUIRE_ID"), QVariantList{date, inquiry});
    };
    try {
        TKwField* d = queryInfo->FindField(QStringLiteral("L_DATE"));
        TKwField* i = queryInfo->FindField(QStringLiteral("L_INQUIRE_ID"));
        QList<std::pair<QString, QString>> pairs;
        // If either column is missing the loop does not run, and the query is built for zero
        // pairs.
        for (int r = 0; d && i && r < queryInfo->RecordCount(); ++r) {
            const std::pair<QString, QString> p{queryInfo->TextAt(r, d->Index()).trimmed(),
                                                queryInfo->TextAt(r, i->Index()).trimmed()};
            // Versions of one inquiry share date and id, so rows with modify index 1 and 2 give
            // one pair; this keeps repeated conditions and binds out of the query.
            if (!pairs.contains(p))
                pairs << p;
        }
        TKwDataSet kwqryExport;
        kwqryExport.SetSyncReq(true);
        kwqryExport.SetSQLText(ExportAllSql(static_cast<int>(pairs.size())));
        for (int k = 0; k < pairs.size(); ++k) {
            kwqryExport.ParamByName(QStringLiteral("d%1").arg(k)).Value = pairs[k].first.toInt();
            kwqryExport.ParamByName(QStringLiteral("i%1").arg(k)).Value = pairs[k].second.toLongLong();
        }
        kwqryExport.Open();
        // The view is never shown and serves only as the source for the exporter. The data set is
        // declared before the model that points to it, so it is destroyed after it.
        QTableView view;
        TKwDataSetModel model(&kwqryExport);
        view.setModel(&model);
        QString file;
        TGridExportKind kind = TGridExportKind::Xlsx;
        if (ChooseGridExportFile(this, file, kind))
            ExportGridToFile(&view, file, kind);
    } catch (...) {
        // Restores the form first and then passes the error on, so the button's handler can show
        // it with the form enabled again.
        restore();
        throw;
    }
    restore();
}

}  // namespace bank
